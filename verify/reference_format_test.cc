// The reference itself: the exact expansion of a float, and the hand-worked
// figures of tests/support/format_cases.h that the writers are tested on too.

#include "verify/reference_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/support/format_cases.h"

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

TEST(ReferenceFields, FixedPointRules) {
  for (const test_support::FieldCase& c : test_support::kFixedCases) {
    EXPECT_EQ(referenceFixed(c.value, c.width, c.decimals).view(), c.expected)
        << c.value << " in F" << c.width << "." << c.decimals;
  }
}

TEST(ReferenceFields, ExponentRules) {
  for (const test_support::FieldCase& c : test_support::kExponentCases) {
    EXPECT_EQ(referenceExponent(c.value, c.width, c.decimals).view(), c.expected)
        << c.value << " in 1PE" << c.width << "." << c.decimals;
  }
}

TEST(ReferenceNumberText, FixedAndExponentForms) {
  for (const test_support::NumberTextCase& c : test_support::kNumberTextCases) {
    EXPECT_EQ(referenceNumberText(c.value).view(), c.text) << c.value;
  }
}

}  // namespace
}  // namespace verify
