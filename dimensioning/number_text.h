#pragma once
// The number text of the calculator's console and sheet: a sign position
// ("-" or a blank), the value rounded to 7 significant digits in fixed or
// exponent form, and one trailing blank. At most 14 characters.

#include <string>

namespace dalmeno {

std::string numberText(float value);

}  // namespace dalmeno
