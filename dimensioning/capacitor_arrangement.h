#pragma once
// From the ideal bank to real capacitor units: Ns units in series per string,
// Np strings in parallel per phase. Proposes Ns and Uu, asks the unit size and
// the increment, and evaluates two banks of whole strings (columns 2 and 3).

#include "dimensioning/answers.h"
#include "dimensioning/working_values.h"

namespace dalmeno {

// Needs column 1 and Ufc from dimensionFilter.
void arrangeCapacitors(WorkingValues& w, Results& r, Dialogue& d);

// Column j (2 or 3) as a finished filter from its Np and Sv: the reactor is
// re-derived so that the branch stays tuned to n.
void evaluateAlternative(int j, const WorkingValues& w, Results& r);

}  // namespace dalmeno
