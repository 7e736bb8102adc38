#pragma once
// Figures of the bus in a study: the highest parallel resonance of its
// frequency scan and the voltage distortion of its harmonic currents, with
// the limits of IEEE Std 519-2014 (Table 1) for the bus voltage.

#include <vector>

#include "analysis/harmonics/distribution.h"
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

struct Distortion {
  double thdv = 0;       // 100·√(Σ DU²)/UF, percent
  double largestDu = 0;  // the largest DU/UF, percent
  double thdvLimit = 0;  // percent
  double duLimit = 0;    // percent, each harmonic
};
Distortion busDistortion(const Study& study, const std::vector<korvant::HarmonicBus>& buses);

}  // namespace duty
