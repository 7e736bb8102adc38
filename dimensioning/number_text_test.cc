#include "dimensioning/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace dalmeno {
namespace {

struct Case {
  float value;
  const char* text;
};

TEST(DalmenoNumberText, FixedForm) {
  const Case cases[] = {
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
      {1234567.4f, " 1234567 "},   // seven digits before the point
      {9999999.0f, " 9999999 "},
      {-0.1234567f, "-.1234567 "},  // the longest fixed text, ten characters
  };
  for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(DalmenoNumberText, ExponentForm) {
  const Case cases[] = {
      {10000000.0f, " 1E+07 "},
      {12345674.0f, " 1.234567E+07 "},
      {0.00000015f, " 1.5E-07 "},
      {0.00000012f, " 1.2E-07 "},
      {-0.00000015f, "-1.5E-07 "},
      {0.012345678f, " 1.234568E-02 "},  // eight digits would be needed in fixed form
      {1e-8f, " 1E-08 "},
      {FLT_MAX, " 3.402823E+38 "},
      {-FLT_MAX, "-3.402823E+38 "},
      {1e-45f, " 1.401298E-45 "},  // the smallest subnormal
  };
  for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(DalmenoNumberText, RoundsHalfUpOnTheEighthOfSixteenDigits) {
  const Case cases[] = {
      {123456.75f, " 123456.8 "},   // 1.234567500000000e5
      {1234567.4f, " 1234567 "},    // 1.234567375000000e6
      {999999.94f, " 999999.9 "},   // 9.999999375000000e5 stays below the carry
      {0.01f, " .01 "},             // 9.999999776482582e-3 carries into "1"
      {0.99999994f, " .9999999 "},  // 9.999999403953552e-1
      {9.999999f, " 9.999999 "},    // 9.999999046325684
      {99999992.0f, " 9.999999E+07 "},
  };
  for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace dalmeno
