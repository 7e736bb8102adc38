#pragma once
// What the console and the printer receive for a record: column 1 is consumed
// as the carriage-control character ("1" a new page, anything else a new
// line) and the line proper follows. Disk files store the record as it is.

#include <string>
#include <string_view>

namespace korvant {

std::string printedForm(std::string_view record);

}  // namespace korvant
