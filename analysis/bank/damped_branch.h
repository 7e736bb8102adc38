#pragma once
// A damped filter branch: the reactor (RS in series with L) shunted by the
// damping resistance RP, the capacitor in series with the pair. The same
// rules serve the fundamental ratings and every harmonic order.

#include "analysis/bank/branch_table.h"
#include "analysis/bank/single_precision.h"

namespace korvant {

struct DampedImpedance {
  float XL = 0.0f;  // reactor reactance, ohm
  float XC = 0.0f;  // capacitor reactance, ohm
  Complex32 ZL;     // RS + jXL
  Complex32 Z2;     // ZL in parallel with RP
  Complex32 Z;      // Z2 - jXC, the whole branch
};

// 1/RP, formed as the complex reciprocal of RP + j0 like the other
// admittances of the rule. It does not depend on the order, so a scan forms
// it once per branch.
inline Complex64 dampingAdmittance(const Branch& branch) { return 1.0 / Complex64(branch.RP); }

// At angular frequency W (rad/s), for a branch with RP > 0 whose damping
// admittance is YP. Inline: a scan evaluates it at every point.
inline DampedImpedance dampedImpedance(const Branch& branch, Complex64 YP, float W) {
  const double w = W;
  DampedImpedance d;
  d.XL = f32(w * branch.L / 1000);
  d.ZL = {branch.RS, d.XL};
  d.XC = f32(1000000 / (w * branch.C));
  d.Z2 = f32(1.0 / (1.0 / d.ZL + YP));
  d.Z = {d.Z2.re, f32(double(d.Z2.im) - d.XC)};
  return d;
}

inline DampedImpedance dampedImpedance(const Branch& branch, float W) {
  return dampedImpedance(branch, dampingAdmittance(branch), W);
}

// The reactor voltage per unit of the branch voltage: Re((XL/|Z|)·Z2/ZL).
// Kept in double: it is a factor inside the formulas that use it.
double reactorVoltageRatio(const DampedImpedance& d);

}  // namespace korvant
