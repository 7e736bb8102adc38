#pragma once
// The run-wide data of a study that the data file fills: the branch table
// (entries 1 to 30; 1..NB filter branches, NB+1..NB+3 the equivalent
// elements of load resistance, load reactance and network), load, network.

#include <array>

namespace korvant {

struct Branch {
  float C = 0.0f;   // uF
  float L = 0.0f;   // mH
  float N = 0.0f;   // tuning order
  float RS = 0.0f;  // ohm
  float RP = 0.0f;  // ohm, 0 or less: undamped
};

struct BranchTable {
  static constexpr int kEntries = 30;
  static constexpr int kMaxFilterBranches = 20;
  std::array<Branch, kEntries + 1> entry{};  // entry[0] unused
  int NB = 0;

  Branch& operator[](int i) { return entry[i]; }
  const Branch& operator[](int i) const { return entry[i]; }
};

struct Load {
  float PLOAD = 0.0f;  // MW
  float QLOAD = 0.0f;  // Mvar
};

struct Network {
  float SCC = 0.0f;  // MVA
  float XR = 0.0f;
  float UKV = 0.0f;  // kV
  float FHZ = 0.0f;  // Hz
};

}  // namespace korvant
