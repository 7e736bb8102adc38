#pragma once
// The range rules of reading a decimal number into a float, shared by the
// analysis's free-format reader and the calculator's answers: a number may be
// millions of digits long, yet whether it is beyond the range or reads as 0
// depends only on its exponent and on where its first digit stands.

#include <string_view>

namespace decimal {

// Beyond any digit count a line can hold: an exponent is saturated here, so
// that the sign of leading position + exponent stays right however long the
// mantissa is.
inline constexpr long long kExponentLimit = 1'000'000'000'000'000;

// Appends a decimal digit to the magnitude of an exponent being read.
inline void addExponentDigit(long long& exponent, char digit) {
  if (exponent < kExponentLimit) exponent = exponent * 10 + (digit - '0');
}

// For a number that std::from_chars finds beyond the float range: whether it
// is too large (an overflow) rather than too small (it reads as 0). The
// mantissa is digits with at most one point, not all zero (zero always fits);
// `exponent` is the power of ten applied to it.
bool tooLarge(std::string_view mantissa, long long exponent);

}  // namespace decimal
