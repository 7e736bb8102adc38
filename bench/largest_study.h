#pragma once
// The largest study korvant takes (bench/largest_study.sh writes it as a data
// file), read and completed in memory by the program's own routines so that
// every stored value is the one a run works on.

#include "analysis/bank/branch_table.h"
#include "analysis/harmonics/harmonic_list.h"

namespace korvant::bench {

struct LargestStudy {
  BranchTable table;
  Load load;
  Network network;
  HarmonicList harmonics;
  float W1 = 0.0f;
};

const LargestStudy& largestStudy();

// Order of point i (1-based) of the 1,000,000-point scan from order 0.5.
float largestScanOrder(int i);
constexpr int kLargestScanPoints = 1000000;

}  // namespace korvant::bench
