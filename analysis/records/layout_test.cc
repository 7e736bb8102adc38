#include "analysis/records/layout.h"

#include <gtest/gtest.h>

namespace korvant {
namespace {

TEST(Layout, ParsesEveryDescriptor) {
  const Layout layout(R"(" DAT2;",I3,12(";",F10.3),1PE12.5,A36,3X,T63,/,101A1,"a""b")");
  const auto& items = layout.items();
  ASSERT_EQ(items.size(), 10u);
  using Kind = LayoutItem::Kind;
  EXPECT_EQ(items[0].kind, Kind::Literal);
  EXPECT_EQ(items[0].literal, " DAT2;");
  EXPECT_EQ(items[1].kind, Kind::Integer);
  EXPECT_EQ(items[1].width, 3);
  EXPECT_EQ(items[2].kind, Kind::Group);
  EXPECT_EQ(items[2].repeat, 12);
  ASSERT_EQ(items[2].group.size(), 2u);
  EXPECT_EQ(items[2].group[1].kind, Kind::Fixed);
  EXPECT_EQ(items[2].group[1].width, 10);
  EXPECT_EQ(items[2].group[1].decimals, 3);
  EXPECT_EQ(items[3].kind, Kind::Exponent);
  EXPECT_EQ(items[3].width, 12);
  EXPECT_EQ(items[3].decimals, 5);
  EXPECT_EQ(items[4].kind, Kind::Text);
  EXPECT_EQ(items[4].width, 36);
  EXPECT_EQ(items[5].kind, Kind::Skip);
  EXPECT_EQ(items[5].width, 3);
  EXPECT_EQ(items[6].kind, Kind::Tab);
  EXPECT_EQ(items[6].width, 63);
  EXPECT_EQ(items[7].kind, Kind::NextRecord);
  EXPECT_EQ(items[8].kind, Kind::Text);
  EXPECT_EQ(items[8].repeat, 101);
  EXPECT_EQ(items[9].literal, "a\"b");
}

TEST(Layout, UnrollsGroupsAndJoinsTheTextInFrontOfEachField) {
  const Layout layout(R"(" HFS2;",I3,";97;",2(";",F10.3),2"ab",3X,"c",/,())");
  using Kind = LayoutItem::Kind;
  const auto& steps = layout.steps();
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0].kind, Kind::Integer);
  EXPECT_EQ(steps[0].literal, " HFS2;");
  EXPECT_EQ(steps[1].kind, Kind::Fixed);
  EXPECT_EQ(steps[1].literal, ";97;;");
  EXPECT_EQ(steps[2].kind, Kind::Fixed);
  EXPECT_EQ(steps[2].literal, ";");
  EXPECT_EQ(steps[3].kind, Kind::Literal);
  EXPECT_EQ(steps[3].literal, "abab");
  EXPECT_EQ(steps[4].kind, Kind::Skip);
  EXPECT_EQ(steps[5].literal, "c");
  EXPECT_EQ(steps[6].kind, Kind::NextRecord);
}

// A mistyped count must not cost memory or time without end: empty groups
// unroll to nothing, and a layout beyond the limit is refused.
TEST(Layout, RepeatCountsBeyondAnyRecordAreRefused) {
  EXPECT_TRUE(Layout("100000(100000(()))").steps().empty());
  EXPECT_THROW(Layout("100000(100000X)"), std::invalid_argument);
  EXPECT_THROW(Layout("100000(100000(100000(I3)))"), std::invalid_argument);
  EXPECT_EQ(Layout("65536A1").steps().size(), Layout::kMaxSteps);
}

}  // namespace
}  // namespace korvant
