#pragma once
// The number text of the calculator's console and sheet: a sign position
// ("-" or a blank), the value rounded to 7 significant digits in fixed or
// exponent form, and one trailing blank. At most 14 characters.

#include <string>
#include <string_view>

namespace dalmeno {

std::string numberText(float value);

// The text of a nonzero value given as its significant digits `digits` (at
// most seven, no trailing zero) and the decimal exponent of the last of them:
// value = ±digits·10^exponent. numberText() after its rounding.
std::string numberTextOfDigits(bool negative, std::string_view digits, int exponent);

}  // namespace dalmeno
