#pragma once
// A second, deliberately plain implementation of the number formats, kept
// apart from the programs' own writers so that the two can be compared over
// every single-precision value. It works from the exact decimal expansion of
// the float (integer arithmetic only) and applies each rounding rule digit by
// digit, without shortcuts: speed comes second to being obviously right.

#include <cstdint>
#include <string_view>

namespace verify {

// The exact decimal value of a finite float's magnitude:
// |value| = 0.d1 d2 ... d(count) x 10^point, with d1 != 0 and no trailing zeros.
// Zero has count 0. A float needs at most 112 significant digits.
struct ExactDecimal {
  char digits[128];
  int count = 0;
  int point = 0;

  // The digit at 0-based index i, with the implied zeros on either side.
  char at(int i) const { return i >= 0 && i < count ? digits[i] : '0'; }
};

ExactDecimal exactDecimal(float value);

// A short text of at most 31 bytes.
struct Text {
  char bytes[32];
  int length = 0;

  std::string_view view() const { return {bytes, static_cast<std::size_t>(length)}; }
};

// Fw.d of the analysis program's reports.
Text referenceFixed(float value, int width, int decimals);

// 1PEw.d of the analysis program's reports.
Text referenceExponent(float value, int width, int decimals);

// The calculator's number text (finite values).
Text referenceNumberText(float value);

float floatFromBits(std::uint32_t bits);
std::uint32_t bitsOf(float value);

}  // namespace verify
