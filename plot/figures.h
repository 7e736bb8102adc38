#pragma once
// What the picture shows, worked out from the tables of a results file.

#include <string>
#include <vector>

#include "plot/distortion_limits.h"
#include "results/results_file.h"

namespace plot {

// The tuning order N of a filter branch, from the DAT table.
struct TuningMark {
  int branch = 0;
  double order = 0;
};

std::vector<TuningMark> tuningOrders(const results::ResultsFile& file);

// The orders of the injected harmonic currents: the ARM values of element 1's
// harmonic rows, which come before its first 97 row.
std::vector<double> injectedOrders(const results::ResultsFile& file);

// One element's harmonic current: the CORR of the first 98 row of its block
// (harmonics only) and of the second (fundamental included). A value printed
// as asterisks is NaN.
struct ElementDuty {
  int element = 0;
  std::string label;    // "Branch 1", "Load R", "Load X", "Network"
  bool absent = false;  // an equivalent element whose power was 0
  bool hasHarmonic = false, hasWithFundamental = false;  // the rows are in the file
  double harmonic = 0;
  double withFundamental = 0;
};

std::vector<ElementDuty> harmonicDuty(const results::ResultsFile& file);

// The bus voltage distortion: each harmonic's DU in % of the phase voltage UF
// (the DU of element 1's fundamental row), and the total (the DU of its first
// 98 row over UF), beside the limits for the bus voltage of the DAT table.
struct HarmonicDistortion {
  double order = 0;
  double percent = 0;  // NaN when DU printed as asterisks
};

struct BusDistortion {
  bool known = false;      // UF is known: the figures below hold
  double UF = 0;           // V
  bool ufFromUkv = false;  // no fundamental row: UF = UKV 1000 / 1.73
  std::vector<HarmonicDistortion> harmonics;
  double totalPercent = 0;   // NaN when the file does not hold it
  bool limitsKnown = false;  // the DAT table gives the bus voltage
  double UKV = 0;
  DistortionLimits limits{};
};

BusDistortion busDistortion(const results::ResultsFile& file);

}  // namespace plot
