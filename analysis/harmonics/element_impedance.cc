#include "element_impedance.h"

#include "damped_branch.h"

namespace korvant {

Complex32 filterImpedance(const Branch& branch, float W) {
  if (branch.RP > 0.0f) return dampedImpedance(branch, W).Z;
  const double w = W;
  return {branch.RS, f32(w * branch.L / 1000 - 1000000 / (w * branch.C))};
}

Complex32 elementImpedance(const BranchTable& table, int J, float W) {
  const Branch& entry = table[J];
  if (J <= table.NB) return filterImpedance(entry, W);
  return {entry.RS, f32(double(W) * entry.L / 1000)};
}

}  // namespace korvant
