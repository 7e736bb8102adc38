/*
 * Prints curves as letters on a character grid, one row per point. writeTextPlot writes the axis
 * labels and an unmarked row 0, then for each point takes a fresh gridLine, lets markCurves put
 * the letters on it, and appends the value of curve 1. plotColumn turns values into columns and
 * signals those off the grid with 0 or 102.
 */
#include "analysis/printouts/text_plot.h"

#include <string>

#include "analysis/records/layout.h"
#include "analysis/records/record_writer.h"

namespace korvant {
namespace {

constexpr int kColumns = 101;
constexpr char kCurveLetter[kPlotCurves] = {'A', 'B', 'C', 'D', 'E'};

void writeAxisLabels(Sink& out, int rightEdge) {
  static const Layout labels(R"L(3X,11(I4,6X),"Y(1,I)")L");
  std::array<Value, 11> values{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // From rightEdge - 100 to rightEdge in tens: a right edge of 60 gives -40 for i = 1 and 60 for i
  // = 11.
  for (int i = 1; i <= 11; ++i) values[i - 1] = Value(rightEdge + 10 * i - 110);
  writeRecord(out, labels, values);
}

std::string gridLine(int row) {
  std::string line(kColumns, ' ');
  for (int c = 0; c < kColumns; ++c) {
    if (row % 10 == 0) {
      line[c] = c % 10 == 0 ? '+' : '-';
    } else if (c % 10 == 0) {
      line[c] = 'I';
    }
  }
  return line;
}

// The column of a value, 1 to 101, rounded to the nearest (halves to the
// lower one); 0 or 102 beyond the left or right edge.
int plotColumn(float value, int rightEdge) {
  // Just under .5, so that halves go down: with right edge 100, 99.5 gives 100.99999 and column
  // 100.
  const float position = value - static_cast<float>(rightEdge) + 101.49999f;
  // Negated so that a NaN, which fails every comparison, also leaves here and never reaches the
  // cast to int.
  if (!(position < 102.0f)) return kColumns + 1;
  if (position < 1.0f) return 0;
  return static_cast<int>(position);
}

void markCurves(std::string& line, const CurveTable& curves, int curveCount, int point,
                int rightEdge) {
  // In curve order, so where marks meet the later curve's letter or "$" stays.
  for (int k = 0; k < curveCount; ++k) {
    const int column = plotColumn(curves[k][point - 1], rightEdge);
    if (column > kColumns) {
      line[kColumns - 1] = '$';
    } else if (column <= 0) {
      line[0] = '$';
    } else {
      line[column - 1] = kCurveLetter[k];
    }
  }
}

}  // namespace

void writeTextPlot(Sink& results, const CurveTable& curves, int curveCount, int pointCount,
                   int rightEdge) {
  static const Layout firstRow(R"(1X,I4,A101)");
  static const Layout numberedRow(R"(1X,I4,A101,1X,1PE12.5)");
  static const Layout plainRow(R"(5X,A101,1X,1PE12.5)");
  writeAxisLabels(results, rightEdge);
  writeRecord(results, firstRow, {0, std::string_view(gridLine(0))});
  for (int row = 1; row <= pointCount; ++row) {
    std::string line = gridLine(row);
    markCurves(line, curves, curveCount, row, rightEdge);
    const float value = curves[0][row - 1];
    // Both layouts put five characters before the grid, which keeps the columns aligned.
    if (row % 10 == 0) {
      writeRecord(results, numberedRow, {row, std::string_view(line), value});
    } else {
      writeRecord(results, plainRow, {std::string_view(line), value});
    }
  }
}

}  // namespace korvant
