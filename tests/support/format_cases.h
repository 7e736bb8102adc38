#pragma once
// The number formats on figures worked out by hand, one table per format,
// checked against the programs' writers and against the independent
// reference alike: if the reference were wrong the same way as a writer,
// the comparisons between them would agree on the fault.

#include <bit>
#include <cstdint>
#include <limits>

namespace test_support {

// A value in Fw.d or 1PEw.d.
struct FieldCase {
  float value;
  int width, decimals;
  const char* expected;
};

// A value as the calculator prints it.
struct NumberTextCase {
  float value;
  const char* text;
};

inline constexpr float kInf = std::numeric_limits<float>::infinity();
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float floatWithBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// Fw.d: rounded at d decimals or at seven significant digits, whichever
// comes first.
inline constexpr FieldCase kFixedCases[] = {
    {24.2424242f, 16, 6, "       24.242420"},  // seven significant digits, then zeros
    {123.456789f, 16, 6, "      123.456800"},
    {0.04125f, 16, 6, "         .041250"},  // no digit before the point
    {2.5f, 16, 6, "        2.500000"},
    {-0.5f, 10, 3, "     -.500"},
    {0.0f, 10, 3, "      .000"},
    {-0.0f, 10, 3, "      .000"},              // negative zero is zero
    {-0.0004f, 10, 3, "     -.000"},           // the minus stays when every digit is 0
    {0.99999994f, 16, 6, "        1.000000"},  // carry into a digit before the point
    {0.99999994f, 10, 3, "     1.000"},
    {0.0625f, 10, 3, "      .063"},  // an exact half goes away from zero
    {-0.0625f, 10, 3, "     -.063"},
    {1.0005f, 10, 3, "     1.000"},  // the float lies just below 1.0005
    {0.0005f, 10, 3, "      .001"},  // and this one just above 0.0005
    {2.5f, 5, 0, "   3."},
    {123456.75f, 16, 6, "   123456.800000"},  // exact half at the seventh digit
    {-123456.75f, 16, 6, "  -123456.800000"},
    {123456.7f, 10, 3, "123456.700"},
    {99999.99f, 10, 3, " 99999.990"},
    {99999.99f, 16, 6, "    99999.990000"},
    {999999.9f, 10, 3, "999999.900"},  // fills the field
    {-99999.99f, 10, 3, "-99999.990"},
    {-999999.9f, 10, 3, "**********"},
    {1234567.0f, 10, 3, "**********"},  // 1234567.000 needs 11 columns
    {9999999.0f, 10, 3, "**********"},
    {9999999.0f, 16, 6, "  9999999.000000"},
    {123456789.0f, 16, 6, "123456800.000000"},
    {999999936.0f, 16, 6, "999999900.000000"},
    {1e20f, 16, 6, "****************"},
    {kInf, 10, 3, "**********"},
    {-kInf, 10, 3, "**********"},
    {kNaN, 16, 6, "****************"},
    {1e-30f, 10, 3, "      .000"},
    {-1e-30f, 10, 3, "     -.000"},
    {1.4e-45f, 16, 6, "         .000000"},
    {13.2f, 10, 3, "    13.200"},
    {-1.048f, 10, 3, "    -1.048"},
};

// 1PEw.d: one digit before the point.
inline constexpr FieldCase kExponentCases[] = {
    {0.0f, 12, 5, " 0.00000E+00"},
    {-0.0f, 12, 5, " 0.00000E+00"},
    {123.456f, 12, 5, " 1.23456E+02"},
    {-123.456f, 12, 5, "-1.23456E+02"},
    {9.999996f, 12, 5, " 1.00000E+01"},  // carry raises the exponent
    {0.03125f, 12, 5, " 3.12500E-02"},
    {1.0e-40f, 12, 5, " 9.99995E-41"},
    {1.5e-45f, 12, 5, " 1.40130E-45"},
    {3.4028235e38f, 12, 5, " 3.40282E+38"},
    {0.125f, 11, 2, "   1.25E-01"},
    {0.125f, 8, 1, " 1.3E-01"},
    {0.125f, 7, 1, "1.3E-01"},  // no room for the blank, still fits
    {-0.125f, 8, 1, "-1.3E-01"},
    {-0.125f, 7, 1, "*******"},
    {1.0f, 11, 5, "1.00000E+00"},
    {-1.0f, 11, 5, "***********"},
    {floatWithBits(0x0269fa95), 12, 5, " 1.71900E-37"},  // the exact value rounds down,
    {floatWithBits(0x8269fa95), 12, 5, "-1.71900E-37"},  // its nine-digit text up
    {kInf, 12, 5, "************"},
    {-kInf, 12, 5, "************"},
};

// The calculator's numbers: fixed form while seven significant digits show
// the value, else the exponent form; rounded half up on the eighth of
// sixteen digits.
inline constexpr NumberTextCase kNumberTextCases[] = {
    {0.0f, " 0 "},
    {-0.0f, " 0 "},
    {13.2f, " 13.2 "},
    {1.05f, " 1.05 "},
    {-0.25f, "-.25 "},
    {0.5f, " .5 "},
    {100.0f, " 100 "},
    {1000000.0f, " 1000000 "},
    {0.001f, " .001 "},
    {0.012f, " .012 "},
    {218.69331f, " 218.6933 "},
    {-13.475f, "-13.475 "},
    {0.1234567f, " .1234567 "},  // seven digits behind the point
    {0.0000001f, " .0000001 "},  // E = -7, the smallest fixed exponent
    {1234567.4f, " 1234567 "},   // seven digits before the point; 1.234567375e6
    {9999999.0f, " 9999999 "},
    {-0.1234567f, "-.1234567 "},  // the longest fixed text, ten characters
    {10000000.0f, " 1E+07 "},
    {12345674.0f, " 1.234567E+07 "},
    {0.00000015f, " 1.5E-07 "},
    {0.00000012f, " 1.2E-07 "},
    {-0.00000015f, "-1.5E-07 "},
    {0.012345678f, " 1.234568E-02 "},  // eight digits would be needed in fixed form
    {1e-8f, " 1E-08 "},
    {3.4028235e38f, " 3.402823E+38 "},
    {-3.4028235e38f, "-3.402823E+38 "},
    {1e-45f, " 1.401298E-45 "},  // the smallest subnormal
    {123456.75f, " 123456.8 "},  // 1.234567500000000e5: half up
    {999999.94f, " 999999.9 "},  // 9.999999375000000e5 stays below the carry
    {0.01f, " .01 "},            // 9.999999776482582e-3 carries into "1"
    {0.99999994f, " .9999999 "},
    {9.999999f, " 9.999999 "},
    {99999992.0f, " 9.999999E+07 "},
    {floatWithBits(0x1e3ce508), " 1E-20 "},  // 9.9999996827e-21: carry out of the seventh digit
};

}  // namespace test_support
