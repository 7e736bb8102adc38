#pragma once
// Completion and fundamental-frequency ratings of the filter branches, the
// three equivalent elements, and the DAT table on the results file.

#include "analysis/bank/branch_table.h"
#include "analysis/records/sink.h"

namespace korvant {

struct BranchTableResult {
  float W1 = 0.0f;           // fundamental angular frequency, rad/s
  int incompleteBranch = 0;  // 0, or the number of the branch that stopped the run
};

// Writes the DAT1 line and the DAT2 rows, completing table entries 1..NB and
// setting NB+1..NB+3. Stops at the first incomplete branch (its number is
// returned; the rows before it are written).
BranchTableResult writeBranchTable(Sink& results, BranchTable& table, const Load& load,
                                   const Network& network);

// W1 = PI·FHZ·2, rad/s.
float angularFrequency(float FHZ);

// Computes the missing one of C, L and N from the other two (with C and L
// both given, N is recomputed) and applies the default RS of a tenth of the
// reactor's reactance. False when no two of them are given: the branch
// cannot be completed and is left unchanged.
bool completeBranch(Branch& branch, float W1);

// The ratings of a completed branch at the fundamental, on a bus of UKV kV.
struct BranchRating {
  float PERD = 0.0f;  // MW, real part of UKV²/Z
  float Qf = 0.0f;    // Mvar, imaginary part of UKV²/Z
  float UC = 0.0f;    // capacitor voltage, per unit of the bus voltage
  float UL = 0.0f;    // reactor voltage, per unit of the bus voltage
  float Qc = 0.0f;    // MVA, Re((UKV/Z)²)·XC
};
BranchRating rateBranch(const Branch& branch, float UKV, float W1);

// Sets RS and L of entries NB+1 (load resistance), NB+2 (load reactance) and
// NB+3 (network); an absent element gets 0 for both.
void setEquivalentElements(BranchTable& table, const Load& load, const Network& network, float W1);

}  // namespace korvant
