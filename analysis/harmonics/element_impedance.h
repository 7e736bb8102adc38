#pragma once
// The impedance of an element of the bus at an angular frequency: the rules
// shared by the frequency scan and the harmonic distribution. Inline: a scan
// evaluates them at every point.

#include "analysis/bank/branch_table.h"
#include "analysis/bank/damped_branch.h"
#include "analysis/bank/single_precision.h"

namespace korvant {

// Undamped filter branch at W (rad/s): RS + j(W·L/1000 - 1000000/(W·C)),
// the reactance rounded once; the branch table rounds XL and XC each first
// (undampedRatingImpedance), which can move the last printed digit.
inline Complex32 undampedImpedanceAtOrder(const Branch& branch, float W) {
  const double w = W;
  return {branch.RS, f32(w * branch.L / 1000 - 1000000 / (w * branch.C))};
}

// Equivalent element at W from its branch-table entry: RS + j·W·L/1000 (zero
// when absent). The scan forms the load and network reactances this way, from
// L rounded to mH; the harmonic table forms them from UKV, QLOAD and SCC
// (harmonicLoadReactance), which rounds elsewhere: each table keeps its own digits.
inline Complex32 tableEntryImpedance(const Branch& entry, float W) {
  return {entry.RS, f32(double(W) * entry.L / 1000)};
}

// Filter branch at W: undamped, or the damped combination when RP > 0.
inline Complex32 filterImpedance(const Branch& branch, float W) {
  if (branch.RP > 0.0f) return dampedImpedance(branch, W).Z;
  return undampedImpedanceAtOrder(branch, W);
}

// Entry J of the branch table at W: a filter branch for J <= NB, else an
// equivalent element.
inline Complex32 elementImpedance(const BranchTable& table, int J, float W) {
  if (J <= table.NB) return filterImpedance(table[J], W);
  return tableEntryImpedance(table[J], W);
}

}  // namespace korvant
