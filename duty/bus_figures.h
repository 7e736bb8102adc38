#pragma once
// Figures of the bus in a study: the highest parallel resonance of its
// frequency scan and the voltage distortion of its harmonic currents, with
// the limits of IEEE Std 519-2014 (Table 1) for the system's nominal voltage.

#include <vector>

#include "analysis/harmonics/distribution.h"
#include "analysis/harmonics/frequency_scan.h"
#include "duty/study.h"

namespace duty {

struct Resonance {
  bool found = false;  // a scan point higher than both its neighbours
  double order = 0;
  double Z = 0;  // ohm
};

// The highest scan point whose neighbours are both lower, as korvant-plot
// labels it.
Resonance parallelResonance(const Study& study);

// The number of points of the study's frequency scan (its fraction dropped).
int scanPoints(const ScanRecord& scan);

// What scanImpedances works in, kept by its caller from case to case so that
// a scan allocates nothing once warm; one for each thread that scans.
struct ScanScratch {
  std::vector<float> orders;
  std::vector<korvant::ScanPoint> points;
};

// |Z| at each point of the study's frequency scan, as the FS table has it.
void scanImpedances(const Study& study, std::vector<float>& Z, ScanScratch& scratch);

// The resonance of a scan's |Z| (point i at the order of point i).
Resonance parallelResonance(const ScanRecord& scan, const std::vector<float>& Z);

struct Distortion {
  double thdv = 0;       // 100·√(Σ DU²)/UF, percent
  double largestDu = 0;  // the largest DU/UF, percent
  double thdvLimit = 0;  // percent
  double duLimit = 0;    // percent, each harmonic
};
// The limits are the class of `nominalKv`, the system's nominal voltage (a
// case at 1.05 pu stays in its system's class).
Distortion busDistortion(const Study& study, const std::vector<korvant::HarmonicBus>& buses,
                         double nominalKv);
// The study's own voltage as the nominal one.
Distortion busDistortion(const Study& study, const std::vector<korvant::HarmonicBus>& buses);

}  // namespace duty
