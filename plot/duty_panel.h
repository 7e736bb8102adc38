#pragma once
// The harmonic duty panel: for each element of the bank (filter branches,
// load and network), the root-sum-square of its harmonic currents as a bar,
// and the value with the fundamental current included beside it.

#include "plot/svg_canvas.h"
#include "results/results_file.h"

namespace plot {

void drawDutyPanel(SvgCanvas& svg, const results::ResultsFile& file);

}  // namespace plot
