#pragma once
// The impedance of an element of the bus at an angular frequency: the rules
// shared by the frequency scan and the harmonic distribution.

#include "branch_table.h"
#include "single_precision.h"

namespace korvant {

// Filter branch at W (rad/s): RS + j(W·L/1000 - 1000000/(W·C)) when
// undamped, the damped combination when RP > 0.
Complex32 filterImpedance(const Branch& branch, float W);

// Entry J of the branch table at W: a filter branch for J <= NB, else an
// equivalent element RS + j·W·L/1000 (zero when the element is absent).
Complex32 elementImpedance(const BranchTable& table, int J, float W);

}  // namespace korvant
