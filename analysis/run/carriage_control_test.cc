#include "analysis/run/carriage_control.h"

#include <gtest/gtest.h>

namespace korvant {
namespace {

TEST(CarriageControl, ColumnOneBecomesALineBreakOrANewPage) {
  EXPECT_EQ(printedForm(" =>"), "\n=>");
  EXPECT_EQ(printedForm(" "), "\n");
  EXPECT_EQ(printedForm(""), "\n");
  EXPECT_EQ(printedForm("1"), "\f");
  EXPECT_EQ(printedForm("1 * FRAME"), "\f * FRAME");
}

}  // namespace
}  // namespace korvant
