#pragma once
// The panel of korvant-duty's checks: for each filter branch the percent of
// rating of each check as a bar, its limit marked across it, over-limit bars
// in red.

#include <vector>

#include "plot/duty_tables.h"
#include "plot/svg_canvas.h"

namespace plot {

// Draws the panel from `top` down; returns its bottom.
double drawRatingPanel(SvgCanvas& svg, const DutyPicture& duty, double top);

}  // namespace plot
