#include "analysis/run/heading_record.h"

#include "analysis/records/fixed_input.h"
#include "analysis/records/input_error.h"

namespace korvant {

Heading readHeadingRecord(LineSource& data) {
  std::string_view line;
  if (!data.next(line)) {
    throw InputError(data.name(), data.lineNumber(), "end of file where the heading record begins");
  }
  return {textField(line, 0, 30), textField(line, 30, 10), textField(line, 40, 30),
          textField(line, 70, 10)};
}

}  // namespace korvant
