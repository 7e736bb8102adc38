// The reference itself, on figures worked out by hand: if it were wrong the
// same way as a program's writer, the comparisons would agree on the fault.

#include "verify/reference_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace verify {
namespace {

std::string expansion(float value) {
  const ExactDecimal x = exactDecimal(value);
  return "0." + std::string(x.digits, static_cast<std::size_t>(x.count)) + "e" +
         std::to_string(x.point);
}

TEST(ReferenceExpansion, ExactDigitsOfTheBinaryValue) {
  EXPECT_EQ(expansion(0.0f), "0.e0");
  EXPECT_EQ(expansion(-0.0f), "0.e0");
  EXPECT_EQ(expansion(1.0f), "0.1e1");
  EXPECT_EQ(expansion(-0.5f), "0.5e0");
  EXPECT_EQ(expansion(0.1f), "0.100000001490116119384765625e0");
  EXPECT_EQ(expansion(13.2f), "0.1319999980926513671875e2");
  EXPECT_EQ(expansion(16777216.0f), "0.16777216e8");
  EXPECT_EQ(expansion(std::numeric_limits<float>::max()),
            "0.34028234663852885981170418348451692544e39");

  // The smallest subnormal, 2^-149: the 105 digits of 5^149 behind 44 zeros.
  const ExactDecimal tiny = exactDecimal(std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(tiny.point, -44);
  EXPECT_EQ(tiny.count, 105);
  EXPECT_EQ(std::string(tiny.digits, 12), "140129846432");
  EXPECT_EQ(std::string(tiny.digits + 93, 12), "212158203125");

  // The largest subnormal has the most digits of any float.
  EXPECT_EQ(exactDecimal(floatFromBits(0x007fffff)).count, 112);
}

struct FieldCase {
  float value;
  int width, decimals;
  const char* expected;
};

TEST(ReferenceFields, FixedPointRules) {
  const float inf = std::numeric_limits<float>::infinity();
  const FieldCase cases[] = {
      {24.2424242f, 16, 6, "       24.242420"},  // seven significant digits, then zeros
      {123.456789f, 16, 6, "      123.456800"},
      {0.04125f, 16, 6, "         .041250"},  // no digit before the point
      {-0.5f, 10, 3, "     -.500"},
      {0.0f, 10, 3, "      .000"},
      {-0.0f, 10, 3, "      .000"},              // negative zero is zero
      {-0.0004f, 10, 3, "     -.000"},           // the minus stays when every digit is 0
      {0.99999994f, 16, 6, "        1.000000"},  // carry into a digit before the point
      {0.0625f, 10, 3, "      .063"},            // an exact half goes away from zero
      {-0.0625f, 10, 3, "     -.063"},
      {1.0005f, 10, 3, "     1.000"},           // the float lies just below 1.0005
      {0.0005f, 10, 3, "      .001"},           // and this one just above 0.0005
      {123456.75f, 16, 6, "   123456.800000"},  // exact half at the seventh digit
      {999999.9f, 10, 3, "999999.900"},         // fills the field
      {-99999.99f, 10, 3, "-99999.990"},
      {-999999.9f, 10, 3, "**********"},
      {9999999.0f, 10, 3, "**********"},
      {999999936.0f, 16, 6, "999999900.000000"},
      {inf, 10, 3, "**********"},
      {std::nanf(""), 16, 6, "****************"},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(referenceFixed(c.value, c.width, c.decimals).view(), c.expected)
        << c.value << " in F" << c.width << "." << c.decimals;
  }
}

TEST(ReferenceFields, ExponentRules) {
  const FieldCase cases[] = {
      {0.0f, 12, 5, " 0.00000E+00"},
      {-0.0f, 12, 5, " 0.00000E+00"},
      {123.456f, 12, 5, " 1.23456E+02"},
      {-123.456f, 12, 5, "-1.23456E+02"},
      {9.999996f, 12, 5, " 1.00000E+01"},  // carry raises the exponent
      {0.03125f, 12, 5, " 3.12500E-02"},
      {1.5e-45f, 12, 5, " 1.40130E-45"},
      {3.4028235e38f, 12, 5, " 3.40282E+38"},
      {1.0f, 11, 5, "1.00000E+00"},  // no room for the blank, still fits
      {-1.0f, 11, 5, "***********"},
      {-std::numeric_limits<float>::infinity(), 12, 5, "************"},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(referenceExponent(c.value, c.width, c.decimals).view(), c.expected)
        << c.value << " in 1PE" << c.width << "." << c.decimals;
  }
}

TEST(ReferenceNumberText, FixedAndExponentForms) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {13.2f, " 13.2 "},
      {1.05f, " 1.05 "},
      {-0.25f, "-.25 "},
      {0.5f, " .5 "},
      {100.0f, " 100 "},
      {1000000.0f, " 1000000 "},
      {0.001f, " .001 "},
      {218.69331f, " 218.6933 "},
      {123456.75f, " 123456.8 "},  // half up on the eighth digit
      {0.012f, " .012 "},
      {0.012345678f, " 1.234568E-02 "},
      {0.0000001f, " .0000001 "},
      {0.00000012f, " 1.2E-07 "},
      {0.00000015f, " 1.5E-07 "},
      {1234567.4f, " 1234567 "},
      {12345674.0f, " 1.234567E+07 "},
      {10000000.0f, " 1E+07 "},
      {9999999.0f, " 9999999 "},
      {99999992.0f, " 9.999999E+07 "},
      {floatFromBits(0x1e3ce508), " 1E-20 "},  // 9.9999996827e-21: carry out of the seventh digit
      {-3.4028235e38f, "-3.402823E+38 "},
      {1.4e-45f, " 1.401298E-45 "},
  };
  for (const auto& c : cases) EXPECT_EQ(referenceNumberText(c.value).view(), c.text) << c.value;
}

TEST(ReferenceRounding, ExactValueNotAShortenedText) {
  // 0x0269fa95 is 1.719004999999993998...e-37: its ninth-digit text reads
  // 1.71900500e-37, but the exact value rounds down at the sixth digit.
  EXPECT_EQ(referenceExponent(floatFromBits(0x0269fa95), 12, 5).view(), " 1.71900E-37");
  EXPECT_EQ(referenceExponent(floatFromBits(0x8269fa95), 12, 5).view(), "-1.71900E-37");
}

}  // namespace
}  // namespace verify
