/*
 * Checks the three field writers against expected strings, from shared case tables for the fixed
 * and exponent forms and a local table for integers. Each field is written into a string prefilled
 * with "?", so a byte left unwritten shows up in the comparison. The returned pointer is checked
 * too, since it must stand just behind the field.
 */
#include "analysis/records/field.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/support/format_cases.h"

namespace korvant {
namespace {

std::string fixed(float v, int w, int d) {
  std::string s(static_cast<std::size_t>(w), '?');
  EXPECT_EQ(writeFixedField(s.data(), v, w, d), s.data() + w);
  return s;
}

std::string exponent(float v, int w, int d) {
  std::string s(static_cast<std::size_t>(w), '?');
  EXPECT_EQ(writeExponentField(s.data(), v, w, d), s.data() + w);
  return s;
}

TEST(FixedField, RoundsAtDecimalsOrSevenSignificantDigits) {
  for (const test_support::FieldCase& c : test_support::kFixedCases) {
    EXPECT_EQ(fixed(c.value, c.width, c.decimals), c.expected)
        << c.value << " in F" << c.width << "." << c.decimals;
  }
}

TEST(ExponentField, OneDigitBeforeThePoint) {
  for (const test_support::FieldCase& c : test_support::kExponentCases) {
    EXPECT_EQ(exponent(c.value, c.width, c.decimals), c.expected)
        << c.value << " in 1PE" << c.width << "." << c.decimals;
  }
}

TEST(IntegerField, RightAlignedOrAsterisks) {
  struct Case {
    int value;
    int width;
    const char* expected;
  };
  // INT_MIN has ten digits and a sign, so it fits 11 columns and turns into asterisks in 10; its
  // magnitude is one more than an int can hold.
  const Case cases[] = {
      {3, 3, "  3"},
      {0, 3, "  0"},
      {1000, 3, "***"},
      {-12, 3, "-12"},
      {-99, 3, "-99"},
      {-100, 3, "***"},  // the sign takes a column
      {INT_MIN, 11, "-2147483648"},
      {INT_MIN, 10, "**********"},
      {INT_MAX, 12, "  2147483647"},
  };
  for (const Case& c : cases) {
    // One byte longer than the field, so a write past its end would replace the last "?".
    std::string s(static_cast<std::size_t>(c.width) + 1, '?');  // the byte after stays
    EXPECT_EQ(writeIntegerField(s.data(), c.value, c.width), s.data() + c.width);
    EXPECT_EQ(s, std::string(c.expected) + "?") << c.value << " in I" << c.width;
  }
}

}  // namespace
}  // namespace korvant
