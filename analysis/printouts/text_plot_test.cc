/*
 * Runs the text plot into a sink that keeps each record as a string, then checks whole rows or
 * single columns. Index 0 holds the axis labels and index 1 the unmarked row 0, so point n is
 * found at index n + 1. Expected rows are built from the two grid patterns, with letters set at
 * the index one below the column.
 */
#include "analysis/printouts/text_plot.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace korvant {
namespace {

class LineSink : public Sink {
 public:
  void record(std::string_view text) override { lines_.emplace_back(text); }
  std::vector<std::string> lines_;
};

// The pattern of row 0 and of every tenth row; the other rows use kGridColumns.
const std::string kGridRule =
    "+---------+---------+---------+---------+---------+---------"
    "+---------+---------+---------+---------+";
const std::string kGridColumns =
    "I         I         I         I         I         I         "
    "I         I         I         I         I";

TEST(TextPlot, NoPointsGivesTheLabelsAndTheFirstGridRow) {
  CurveTable curves{};
  LineSink out;
  writeTextPlot(out, curves, 1, 0, 60);
  ASSERT_EQ(out.lines_.size(), 2u);
  EXPECT_EQ(out.lines_[0],
            "    -40       -30       -20       -10         0        10        20        30"
            "        40        50        60      Y(1,I)");
  EXPECT_EQ(out.lines_[1], "    0" + kGridRule);
}

TEST(TextPlot, RowsNumberedEveryTenthWithTheValueOfCurveOne) {
  CurveTable curves{};
  for (int j = 0; j < 25; ++j) curves[0][j] = 50.0f;
  LineSink out;
  writeTextPlot(out, curves, 1, 25, 100);
  // The labels, row 0 and 25 points.
  ASSERT_EQ(out.lines_.size(), 27u);
  std::string row1 = kGridColumns;
  // 50 lies 50 below the right edge of 100, so it falls in column 51, index 50.
  row1[50] = 'A';
  EXPECT_EQ(out.lines_[2], "     " + row1 + "  5.00000E+01");
  std::string row10 = kGridRule;
  row10[50] = 'A';
  EXPECT_EQ(out.lines_[11], "   10" + row10 + "  5.00000E+01");
  EXPECT_EQ(out.lines_[21].substr(0, 5), "   20");
  for (int row : {1, 9, 11, 19, 21, 25}) {
    EXPECT_EQ(out.lines_[row + 1].substr(0, 6), "     I") << row;
  }
}

TEST(TextPlot, ValuesToColumnsAndBeyondTheEdges) {
  struct Case {
    float value;
    int column;  // 1 to 101
    char mark;
  };
  const int rightEdge = 100;
  // 42.4 gives 43.89999 and column 43, 42.6 gives 44.09999 and column 44. -0.5 gives 0.99999, just
  // short of column 1, and 100.6 passes 102, so both become "$".
  for (const Case& c :
       {Case{100.0f, 101, 'A'}, Case{0.0f, 1, 'A'}, Case{42.4f, 43, 'A'}, Case{42.6f, 44, 'A'},
        Case{99.5f, 100, 'A'}, Case{99.51f, 101, 'A'}, Case{-50.0f, 1, '$'}, Case{-0.5f, 1, '$'},
        Case{250.0f, 101, '$'}, Case{100.6f, 101, '$'}}) {
    CurveTable curves{};
    curves[0][0] = c.value;
    LineSink out;
    writeTextPlot(out, curves, 1, 1, rightEdge);
    // Skips the five characters before the grid.
    const std::string line = out.lines_[2].substr(5, 101);
    EXPECT_EQ(line[c.column - 1], c.mark) << c.value;
    // One mark in the row proves that nothing was drawn elsewhere; row 1 itself holds only blanks
    // and "I".
    EXPECT_EQ(std::count(line.begin(), line.end(), c.mark), 1) << c.value;
  }
}

TEST(TextPlot, LaterCurvesOverwriteAndTheValueIsAlwaysCurveOne) {
  CurveTable curves{};
  curves[0][0] = 30.0f;
  curves[1][0] = 30.0f;
  curves[2][0] = 70.0f;
  curves[3][0] = 80.0f;  // not drawn: three curves asked
  LineSink out;
  writeTextPlot(out, curves, 3, 1, 100);
  std::string expected = kGridColumns;
  // Curves 1 and 2 both fall in column 31; B replaces A, yet the printed value is still that of
  // curve 1.
  expected[30] = 'B';
  expected[70] = 'C';
  EXPECT_EQ(out.lines_[2], "     " + expected + "  3.00000E+01");
}

}  // namespace
}  // namespace korvant
