#include "analysis/records/field.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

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

struct FixedCase {
  float value;
  int width, decimals;
  const char* expected;
};

TEST(FixedField, RoundsAtDecimalsOrSevenSignificantDigits) {
  const float inf = std::numeric_limits<float>::infinity();
  const FixedCase cases[] = {
      {24.2424242f, 16, 6, "       24.242420"},
      {123.456789f, 16, 6, "      123.456800"},
      {0.04125f, 16, 6, "         .041250"},
      {2.5f, 16, 6, "        2.500000"},
      {-0.5f, 10, 3, "     -.500"},
      {0.0f, 10, 3, "      .000"},
      {-0.0f, 10, 3, "      .000"},
      {-0.0004f, 10, 3, "     -.000"},
      {0.99999994f, 16, 6, "        1.000000"},
      {0.0005f, 10, 3, "      .001"},  // the float is just above 0.0005
      {0.0625f, 10, 3, "      .063"},  // an exact half rounds away from zero
      {-0.0625f, 10, 3, "     -.063"},
      {2.5f, 5, 0, "   3."},
      {1234567.0f, 10, 3, "**********"},  // 1234567.000 needs 11 columns
      {123456.7f, 10, 3, "123456.700"},
      {99999.99f, 10, 3, " 99999.990"},
      {9999999.0f, 16, 6, "  9999999.000000"},
      {123456789.0f, 16, 6, "123456800.000000"},
      {1e20f, 16, 6, "****************"},
      {inf, 10, 3, "**********"},
      {-inf, 10, 3, "**********"},
      {std::nanf(""), 16, 6, "****************"},
      {1e-30f, 10, 3, "      .000"},
      {-1e-30f, 10, 3, "     -.000"},
      {1.4e-45f, 16, 6, "         .000000"},
      {13.2f, 10, 3, "    13.200"},
      {-1.048f, 10, 3, "    -1.048"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(fixed(c.value, c.width, c.decimals), c.expected)
        << c.value << " in F" << c.width << "." << c.decimals;
  }
}

TEST(FixedField, HalvesAndCarriesAtTheSeventhDigit) {
  // 123456.75 is exact: a half at the seventh digit goes away from zero.
  EXPECT_EQ(fixed(123456.75f, 16, 6), "   123456.800000");
  EXPECT_EQ(fixed(-123456.75f, 16, 6), "  -123456.800000");
  EXPECT_EQ(fixed(99999.99f, 16, 6), "    99999.990000");
  EXPECT_EQ(fixed(0.99999994f, 10, 3), "     1.000");
}

TEST(ExponentField, OneDigitBeforeThePoint) {
  const FixedCase cases[] = {
      {0.0f, 12, 5, " 0.00000E+00"},
      {123.456f, 12, 5, " 1.23456E+02"},
      {-123.456f, 12, 5, "-1.23456E+02"},
      {9.999996f, 12, 5, " 1.00000E+01"},
      {1.0e-40f, 12, 5, " 9.99995E-41"},
      {3.4028235e38f, 12, 5, " 3.40282E+38"},
      {0.125f, 11, 2, "   1.25E-01"},
      {0.125f, 8, 1, " 1.3E-01"},
      {-0.125f, 7, 1, "*******"},
      {-0.125f, 8, 1, "-1.3E-01"},
      {0.125f, 7, 1, "1.3E-01"},
      {std::numeric_limits<float>::infinity(), 12, 5, "************"},
  };
  for (const FixedCase& c : cases) {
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
    std::string s(static_cast<std::size_t>(c.width) + 1, '?');  // the byte after stays
    EXPECT_EQ(writeIntegerField(s.data(), c.value, c.width), s.data() + c.width);
    EXPECT_EQ(s, std::string(c.expected) + "?") << c.value << " in I" << c.width;
  }
}

}  // namespace
}  // namespace korvant
