#include "analysis/records/layout.h"

#include <gtest/gtest.h>

#include "analysis/records/record_writer.h"

namespace korvant {
namespace {

// Every descriptor, seen in the record it writes: I3, a group of two F10.3
// behind their ";", 1PE12.5, A6 right-aligned, 3X, T60, "/", a repeated A1
// and a doubled quote.
TEST(Layout, ParsesEveryDescriptor) {
  const Layout layout(R"(" DAT2;",I3,2(";",F10.3),1PE12.5,A6,3X,"|",T60,"<",/,3A1,"a""b")");
  EXPECT_EQ(formatRecords(layout, {7, 1.5f, -2.25f, 1234.5f, "abc", "x", "y", "z"}),
            " DAT2;  7;     1.500;    -2.250 1.23450E+03   abc   |      <\n"
            "xyza\"b\n");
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
