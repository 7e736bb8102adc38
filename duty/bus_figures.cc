#include "duty/bus_figures.h"

#include <cmath>

#include "analysis/harmonics/frequency_scan.h"

namespace duty {

Resonance parallelResonance(const Study& study) {
  Resonance best;
  const float points = study.scan.points;
  if (!(points >= 3.0f)) return best;
  const int n = points >= 2e9f ? 2000000000 : static_cast<int>(points);
  const korvant::ScanBus bus(study.table, study.W1);
  auto at = [&](int i) {
    const float h = korvant::scanOrder(study.scan.first, study.scan.step, i);
    return std::pair<float, float>(h, bus.at(h).Z);
  };
  auto before = at(1), here = at(2);
  for (int i = 3; i <= n; ++i) {
    const auto after = at(i);
    if (std::isfinite(here.second) && here.second > before.second && here.second > after.second &&
        (!best.found || here.second > best.Z)) {
      best = {true, here.first, here.second};
    }
    before = here;
    here = after;
  }
  return best;
}

Distortion busDistortion(const Study& study, const std::vector<korvant::HarmonicBus>& buses) {
  Distortion d;
  double sum = 0;
  for (const korvant::HarmonicBus& bus : buses) {
    sum += double(bus.DU) * bus.DU;
    d.largestDu = std::max(d.largestDu, 100.0 * bus.DU / study.UF);
  }
  d.thdv = 100 * std::sqrt(sum) / study.UF;
  const double kV = std::fabs(study.network.UKV);
  if (kV <= 1.0) {
    d.duLimit = 5.0, d.thdvLimit = 8.0;
  } else if (kV <= 69.0) {
    d.duLimit = 3.0, d.thdvLimit = 5.0;
  } else if (kV <= 161.0) {
    d.duLimit = 1.5, d.thdvLimit = 2.5;
  } else {
    d.duLimit = 1.0, d.thdvLimit = 1.5;
  }
  return d;
}

}  // namespace duty
