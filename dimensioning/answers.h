#pragma once
// The user's answers: numeric answers to the value questions and text answers
// to the yes/no questions, the new sheet texts and the pauses. An answer that
// cannot be read is asked again after "Redo from start".

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "dimensioning/print_zones.h"

namespace dalmeno {

// The console input ended: the run ends quietly, as Ctrl-D ends a tool.
struct EndOfInput {};

struct Dialogue {
  std::istream& in;
  Console& screen;
};

struct NumberAnswer {
  enum class Kind { Number, Redo, Overflow };
  Kind kind;
  float value = 0.0f;
};

// Blanks, an optional sign, digits with an optional point (at least one
// digit), an optional exponent (E or e, optional sign, digits), blanks. An
// empty line or one of blanks only is the number 0.
NumberAnswer readNumber(std::string_view line);

// Leading blanks and tabs skipped; a double-quoted text up to the closing
// quote or the end of the line, or else the text up to a comma or the end of
// the line without trailing blanks. nullopt when anything but blanks follows.
std::optional<std::string> readText(std::string_view line);

// One line of console input without its line end. Throws EndOfInput.
std::string readAnswerLine(Dialogue& d);

// Shows `value` and the question, then reads after "? " until a number can be
// read. A number greater than 0 replaces `value`; 0 or below keeps it.
void askValue(Dialogue& d, float& value, std::string_view question);

// The question is the prompt, on the line of the answer.
bool askYesNo(Dialogue& d, std::string_view question);

// Writes `prompt` and reads a text answer, asking again until one can be read.
std::string askText(Dialogue& d, std::string_view prompt);

}  // namespace dalmeno
