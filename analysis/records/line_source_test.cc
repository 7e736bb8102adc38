#include "analysis/records/line_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "analysis/records/input_error.h"
#include "tests/support/expect_throw.h"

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

// Every line whole, the pieces of a long one put together again.
std::vector<std::string> wholeLines(const std::string& text) {
  std::istringstream in(text);
  LineSource source(in, "f.dat");
  std::vector<std::string> lines;
  std::string_view line;
  while (source.next(line)) {
    std::string whole(line);
    for (std::string_view piece; source.more(piece);) whole += piece;
    lines.push_back(whole);
  }
  return lines;
}

TEST(LineSource, LongLinesComeInPiecesWithTheSameLineEnds) {
  using V = std::vector<std::string>;
  const std::size_t held = LineSource::kHeldBytes;
  for (const std::size_t length : {held - 2, held - 1, held, held + 1, held + 2, 3 * held + 5}) {
    SCOPED_TRACE(length);
    const std::string x(length, 'x');
    EXPECT_EQ(wholeLines(x + "\r\nnext\n"), (V{x, "next"}));
    EXPECT_EQ(wholeLines(x + "\r\x1a"), (V{x}));
    EXPECT_EQ(wholeLines(x + "\r"), (V{x}));
    EXPECT_EQ(wholeLines(x + "\ry\n"), (V{x + "\ry"}));
    EXPECT_EQ(wholeLines("\x1a" + x), V{});
  }
}

TEST(LineSource, WhatIsNotAskedOfALongLineIsPassedOver) {
  const std::string longLine = "12" + std::string(5 * LineSource::kHeldBytes, ' ') + "end";
  std::istringstream in(longLine + "\nsecond\n");
  LineSource source(in, "f.dat");
  std::string_view line;
  ASSERT_TRUE(source.next(line));
  EXPECT_EQ(line.size(), LineSource::kHeldBytes);
  EXPECT_TRUE(line.starts_with("12 "));
  source.stepBack();  // before any piece: the line is read again, cut as before
  ASSERT_TRUE(source.next(line));
  EXPECT_EQ(line.size(), LineSource::kHeldBytes);
  ASSERT_TRUE(source.next(line));
  EXPECT_EQ(line, "second");
  EXPECT_EQ(source.lineNumber(), 2);
}

TEST(LineSource, AReadThatFailsSaysWhy) {
#ifdef _WIN32
  GTEST_SKIP() << "/proc/self/mem: Linux's; Wine shows the file without its read error";
#endif
  std::ifstream in("/proc/self/mem", std::ios::binary);
  if (!in) GTEST_SKIP() << "no /proc/self/mem here";
  LineSource source(in, "mem");
  std::string_view line;
  test_support::expectThrowMessage<InputError>(
      [&] { source.next(line); }, "mem:0: cannot read the data file: Input/output error");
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
