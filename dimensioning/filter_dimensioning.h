#pragma once
// The ideal bank: a star-connected capacitor per phase in series with a
// reactor of Xc/n², so that the branch resonates at n times the fundamental.
// Fills column 1 of the results and writes each figure as soon as it is known.

#include "dimensioning/print_zones.h"
#include "dimensioning/working_values.h"

namespace dalmeno {

// Q1 and I1, written as one line; run right after the tuning order is asked.
void fundamentalCurrent(const WorkingValues& w, Results& r, Console& screen);

// Ufc and the rest of column 1, written as ten lines; run after the harmonic
// current is asked.
void dimensionFilter(const WorkingValues& w, Results& r, Console& screen);

}  // namespace dalmeno
