#include "plot/fundamental_frequency.h"

#include <cmath>
#include <numbers>

namespace plot {

std::optional<double> fundamentalFrequency(const std::vector<results::BranchRow>& branches) {
  std::optional<double> found;
  for (const results::BranchRow& b : branches) {
    if (!b.filter || !(b.C > 0) || !(b.L > 0) || !(b.N > 0)) continue;
    // C in microfarads, L in millihenries.
    const double f = 1.0 / (2 * std::numbers::pi * b.N * std::sqrt(b.L * 1e-3 * b.C * 1e-6));
    std::optional<double> nominal;
    for (const double system : {50.0, 60.0}) {
      if (std::fabs(f - system) <= 0.02 * system) nominal = system;
    }
    if (!nominal || (found && *found != *nominal)) return std::nullopt;
    found = nominal;
  }
  return found;
}

}  // namespace plot
