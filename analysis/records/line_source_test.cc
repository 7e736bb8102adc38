#include "analysis/records/line_source.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace korvant {
namespace {

std::vector<std::string> allLines(const std::string& text) {
  std::istringstream in(text);
  LineSource source(in, "f.dat");
  std::vector<std::string> lines;
  std::string_view line;
  while (source.next(line)) lines.emplace_back(line);
  EXPECT_FALSE(source.next(line));
  return lines;
}

TEST(LineSource, DosLineEndsAndCtrlZ) {
  using V = std::vector<std::string>;
  EXPECT_EQ(allLines("a\nb"), (V{"a", "b"}));
  EXPECT_EQ(allLines("a\r\nb\r\n"), (V{"a", "b"}));
  EXPECT_EQ(allLines("a\r\n\x1a"), (V{"a"}));
  EXPECT_EQ(allLines("a\r\nb\x1a"), (V{"a", "b"}));
  EXPECT_EQ(allLines("a\n\x1a rest\nmore\n"), (V{"a"}));
  EXPECT_EQ(allLines("a\x1a"
                     "b\n"),
            (V{"a\x1a"
               "b"}));
  EXPECT_EQ(allLines("\n\n"), (V{"", ""}));
  EXPECT_EQ(allLines(""), V{});
}

TEST(LineSource, StepBackRereadsTheLastLine) {
  std::istringstream in("one\ntwo\n");
  LineSource source(in, "f.dat");
  std::string_view line;
  ASSERT_TRUE(source.next(line));
  source.stepBack();
  ASSERT_TRUE(source.next(line));
  EXPECT_EQ(line, "one");
  EXPECT_EQ(source.lineNumber(), 1);
  ASSERT_TRUE(source.next(line));
  EXPECT_EQ(line, "two");
  EXPECT_EQ(source.lineNumber(), 2);
  EXPECT_FALSE(source.next(line));
  source.stepBack();  // at the end the end is met again
  EXPECT_FALSE(source.next(line));
  EXPECT_EQ(source.lineNumber(), 2);
}

}  // namespace
}  // namespace korvant
