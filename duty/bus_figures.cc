#include "duty/bus_figures.h"

#include <cmath>

namespace duty {

int scanPoints(const ScanRecord& scan) {
  if (!(scan.points >= 1.0f)) return 0;
  return scan.points >= 2e9f ? 2000000000 : static_cast<int>(scan.points);
}

void scanImpedances(const Study& study, std::vector<float>& Z, ScanScratch& scratch) {
  const int n = scanPoints(study.scan);
  Z.resize(static_cast<std::size_t>(n));
  // Several points at a time, by the scan's vector routine: the same floats.
  std::vector<float>& h = scratch.orders;
  std::vector<korvant::ScanPoint>& points = scratch.points;
  h.resize(Z.size());
  points.resize(Z.size());
  for (int i = 1; i <= n; ++i) h[i - 1] = korvant::scanOrder(study.scan.first, study.scan.step, i);
  const korvant::ScanBus bus(study.table, study.W1);
  bus.at(h.data(), h.size(), points.data());
  for (std::size_t i = 0; i < Z.size(); ++i) Z[i] = points[i].Z;
}

Resonance parallelResonance(const ScanRecord& scan, const std::vector<float>& Z) {
  Resonance best;
  for (std::size_t i = 1; i + 1 < Z.size(); ++i) {
    const float z = Z[i];
    if (std::isfinite(z) && z > Z[i - 1] && z > Z[i + 1] && (!best.found || z > best.Z)) {
      best = {true, korvant::scanOrder(scan.first, scan.step, static_cast<int>(i) + 1), z};
    }
  }
  return best;
}

Resonance parallelResonance(const Study& study) {
  std::vector<float> Z;
  ScanScratch scratch;
  scanImpedances(study, Z, scratch);
  return parallelResonance(study.scan, Z);
}

Distortion busDistortion(const Study& study, const std::vector<korvant::HarmonicBus>& buses) {
  return busDistortion(study, buses, study.network.UKV);
}

Distortion busDistortion(const Study& study, const std::vector<korvant::HarmonicBus>& buses,
                         double nominalKv) {
  Distortion d;
  double sum = 0;
  for (const korvant::HarmonicBus& bus : buses) {
    sum += double(bus.DU) * bus.DU;
    d.largestDu = std::max(d.largestDu, 100.0 * bus.DU / study.UF);
  }
  d.thdv = 100 * std::sqrt(sum) / study.UF;
  const double kV = std::fabs(nominalKv);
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
