#pragma once
// Text taken from a results file, made safe for an XML document.

#include <string>
#include <string_view>

namespace plot {

// The text as XML character data or attribute value: &, <, >, " and ' become
// entity references; control characters that XML does not allow become
// blanks; valid UTF-8 is kept, and any other byte is taken as Latin-1 (the
// data files of older machines), so the result is always valid UTF-8.
std::string xmlEscape(std::string_view text);

}  // namespace plot
