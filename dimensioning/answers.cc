#include "dimensioning/answers.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "decimal/decimal_range.h"

namespace dalmeno {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipBlanks(std::string_view s, std::size_t i) {
  while (i < s.size() && s[i] == ' ') ++i;
  return i;
}

}  // namespace

NumberAnswer readNumber(std::string_view line) {
  std::size_t i = skipBlanks(line, 0);
  if (i == line.size()) return {NumberAnswer::Kind::Number, 0.0f};
  const std::size_t start = i;
  if (line[i] == '+' || line[i] == '-') ++i;
  const std::size_t mantissaStart = i;
  std::size_t digits = 0;
  while (i < line.size() && isDigit(line[i])) ++i, ++digits;
  if (i < line.size() && line[i] == '.') {
    ++i;
    while (i < line.size() && isDigit(line[i])) ++i, ++digits;
  }
  if (digits == 0) return {NumberAnswer::Kind::Redo};
  const std::size_t mantissaEnd = i;
  long long exponent = 0;
  if (i < line.size() && (line[i] == 'E' || line[i] == 'e')) {
    std::size_t j = i + 1;
    bool negative = false;
    if (j < line.size() && (line[j] == '+' || line[j] == '-')) negative = line[j++] == '-';
    if (j < line.size() && isDigit(line[j])) {
      while (j < line.size() && isDigit(line[j])) decimal::addExponentDigit(exponent, line[j++]);
      if (negative) exponent = -exponent;
      i = j;
    }
  }
  const std::size_t end = i;
  if (skipBlanks(line, end) != line.size()) return {NumberAnswer::Kind::Redo};

  // from_chars takes no leading "+".
  const std::size_t from = line[start] == '+' ? start + 1 : start;
  float value = 0.0f;
  const auto result =
      std::from_chars(line.data() + from, line.data() + end, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    if (decimal::tooLarge(line.substr(mantissaStart, mantissaEnd - mantissaStart), exponent))
      return {NumberAnswer::Kind::Overflow};
    return {NumberAnswer::Kind::Number, 0.0f};
  }
  return {NumberAnswer::Kind::Number, value};
}

std::optional<std::string> readText(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::string answer;
  std::size_t rest;
  if (i < line.size() && line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    if (close == std::string_view::npos) return std::string(line.substr(i + 1));
    answer = line.substr(i + 1, close - i - 1);
    rest = close + 1;
  } else {
    rest = std::min(line.find(',', i), line.size());
    answer = line.substr(i, rest - i);
    answer.erase(answer.find_last_not_of(' ') + 1);
  }
  if (skipBlanks(line, rest) != line.size()) return std::nullopt;
  return answer;
}

std::string readAnswerLine(Dialogue& d) {
  std::string line;
  if (!std::getline(d.in, line)) throw EndOfInput{};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  d.screen.answered();
  return line;
}

void askValue(Dialogue& d, float& value, std::string_view question) {
  d.screen.number(value);
  d.screen.text(question, Sep::LineEnd);
  for (;;) {
    d.screen.text("? ");
    const NumberAnswer answer = readNumber(readAnswerLine(d));
    if (answer.kind == NumberAnswer::Kind::Number) {
      if (answer.value > 0) value = answer.value;
      return;
    }
    if (answer.kind == NumberAnswer::Kind::Overflow) d.screen.text("Overflow", Sep::LineEnd);
    d.screen.text("Redo from start", Sep::LineEnd);
  }
}

bool askYesNo(Dialogue& d, std::string_view question) {
  const std::string answer = askText(d, question);
  return answer == "s" || answer == "S";
}

std::string askText(Dialogue& d, std::string_view prompt) {
  for (;;) {
    d.screen.text(prompt);
    if (std::optional<std::string> answer = readText(readAnswerLine(d))) return *answer;
    d.screen.text("Redo from start", Sep::LineEnd);
  }
}

}  // namespace dalmeno
