#pragma once
// Input fields of fixed-column records (Aw and Iw).

#include <optional>
#include <string>
#include <string_view>

namespace korvant {

// Aw: `width` bytes of `line` from the 0-based `column`, blank-padded when
// the line is shorter.
std::string textField(std::string_view line, std::size_t column, std::size_t width);

// Iw over the given columns: blanks are ignored, an optional sign, digits; an
// all-blank field (or a lone sign) reads 0. Anything else, or a value beyond
// the 32-bit range, is not an integer.
std::optional<int> readIntegerField(std::string_view columns);

}  // namespace korvant
