#include "analysis/run/line_peek.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace korvant {
namespace {

struct Peeked {
  bool found;
  std::string line;  // the next line read after the peek
  int lineNumber;
};

Peeked peek(const std::string& text) {
  std::istringstream in(text);
  LineSource source(in, "p.dat");
  Peeked result{linePeek(source), "", 0};
  std::string_view line;
  if (result.found && source.next(line)) result.line = line;
  result.lineNumber = source.lineNumber();
  return result;
}

TEST(LinePeek, DropsCommentLinesAndLeavesTheDataLineUnread) {
  struct Case {
    const char* text;
    bool found;
    const char* line;
    int lineNumber;
  };
  for (const Case& c : {
           Case{"10.0 5 0\n", true, "10.0 5 0", 1},
           Case{"* comment\nC COMMENT\n  1.5\n", true, "  1.5", 3},
           Case{"c lower case is data\n", true, "c lower case is data", 1},
           Case{"*\n\n", true, "", 2},
           Case{"\tdata\n", true, "\tdata", 1},
           Case{"* only\nC comments\r\n", false, "", 2},
           Case{"", false, "", 0},
       }) {
    const Peeked p = peek(c.text);
    EXPECT_EQ(p.found, c.found) << c.text;
    EXPECT_EQ(p.line, c.line) << c.text;
    EXPECT_EQ(p.lineNumber, c.lineNumber) << c.text;
  }
}

}  // namespace
}  // namespace korvant
