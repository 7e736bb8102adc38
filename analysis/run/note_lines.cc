#include "analysis/run/note_lines.h"

#include <optional>
#include <string>

#include "analysis/records/fixed_input.h"
#include "analysis/records/input_error.h"
#include "analysis/records/layout.h"
#include "analysis/records/record_writer.h"

namespace korvant {
namespace {

constexpr std::size_t kNoteWidth = 79;

int columnOneValue(const LineSource& data, std::string_view line) {
  const std::string column = textField(line, 0, 1);
  const std::optional<int> value = readIntegerField(column);
  if (!value) {
    throw InputError(data.name(), data.lineNumber(),
                     "invalid number \"" + shownBytes(column) +
                         "\" in column 1 after the heading record"
                         " (note lines start with 1; the end-of-notes line with a blank,"
                         " another digit or a sign)");
  }
  return *value;
}

}  // namespace

void copyNoteLines(LineSource& data, Sink& results, std::int64_t& noteLineCounter) {
  static const Layout noteLine(R"(" ",A79)");
  std::string_view line;
  while (data.next(line)) {
    if (columnOneValue(data, line) != 1) return;
    const std::string text = textField(line, 1, kNoteWidth);
    writeRecord(results, noteLine, {std::string_view(text)});
    ++noteLineCounter;
  }
  data.stepBack();
}

}  // namespace korvant
