#include "decimal/decimal_range.h"

#include <gtest/gtest.h>

#include <string>

namespace decimal {
namespace {

TEST(DecimalRange, TooLargeByTheLeadingDigitAndTheExponent) {
  struct Case {
    const char* mantissa;
    long long exponent;
    bool tooLarge;
  } const cases[] = {
      {"1", 39, true},     {"1", -46, false},    {"123.4", 36, true}, {"123.4", -3, false},
      {"0.001", 42, true}, {"0.001", 2, false},  {".5", 0, false},    {"00012", 0, true},
      {"9.", -1, false},   {"0.0009", 3, false}, {"0.0009", 4, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tooLarge(c.mantissa, c.exponent), c.tooLarge) << c.mantissa << "e" << c.exponent;
  }
  const std::string zeros(2'000'000, '0');
  EXPECT_TRUE(tooLarge("0." + zeros + "1", 3'000'000));
  EXPECT_FALSE(tooLarge("1" + zeros, -3'000'000));
}

TEST(DecimalRange, ExponentSaturatesBeyondAnyLine) {
  long long exponent = 0;
  for (char digit : std::string("123")) addExponentDigit(exponent, digit);
  EXPECT_EQ(exponent, 123);
  for (int i = 0; i < 40; ++i) addExponentDigit(exponent, '9');
  EXPECT_GE(exponent, kExponentLimit);
  EXPECT_LT(exponent, 100 * kExponentLimit);
}

}  // namespace
}  // namespace decimal
