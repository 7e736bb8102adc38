#pragma once
// A damped filter branch: the reactor (RS in series with L) shunted by the
// damping resistance RP, the capacitor in series with the pair. The same
// rules serve the fundamental ratings and every harmonic order.

#include "branch_table.h"
#include "single_precision.h"

namespace korvant {

struct DampedImpedance {
  float XL = 0.0f;  // reactor reactance, ohm
  float XC = 0.0f;  // capacitor reactance, ohm
  Complex32 ZL;     // RS + jXL
  Complex32 Z2;     // ZL in parallel with RP
  Complex32 Z;      // Z2 - jXC, the whole branch
};

// At angular frequency W (rad/s), for a branch with RP > 0.
DampedImpedance dampedImpedance(const Branch& branch, float W);

// The reactor voltage per unit of the branch voltage: Re((XL/|Z|)·Z2/ZL).
// Kept in double: it is a factor inside the formulas that use it.
double reactorVoltageRatio(const DampedImpedance& d);

}  // namespace korvant
