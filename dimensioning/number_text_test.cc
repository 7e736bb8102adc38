#include "dimensioning/number_text.h"

#include <gtest/gtest.h>

#include "tests/support/format_cases.h"

namespace dalmeno {
namespace {

TEST(DalmenoNumberText, FixedOrExponentFormRoundedHalfUpOnTheEighthDigit) {
  for (const test_support::NumberTextCase& c : test_support::kNumberTextCases) {
    EXPECT_EQ(numberText(c.value), c.text) << c.value;
  }
}

}  // namespace
}  // namespace dalmeno
