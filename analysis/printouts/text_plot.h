#pragma once
// The text plot: up to five curves drawn with letters on a 101-column grid,
// one printed row per point, with the value of curve 1 at the right. A
// library routine; the analysis run does not call it.

#include <array>

#include "analysis/records/sink.h"

namespace korvant {

inline constexpr int kPlotCurves = 5;
inline constexpr int kPlotPoints = 400;

// curves[k][j]: the value of curve k + 1 at point j + 1.
using CurveTable = std::array<std::array<float, kPlotPoints>, kPlotCurves>;

// The grid spans rightEdge - 100 (column 1) to rightEdge (column 101); a
// value beyond either edge shows as "$" on that edge. The caller keeps
// curveCount to at most 5 and pointCount to at most 400.
void writeTextPlot(Sink& results, const CurveTable& curves, int curveCount, int pointCount,
                   int rightEdge);

}  // namespace korvant
