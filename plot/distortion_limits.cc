#include "plot/distortion_limits.h"

#include <cmath>

namespace plot {

DistortionLimits busVoltageLimits(double kV) {
  const double v = std::fabs(kV);
  if (v <= 1.0) return {5.0, 8.0, "V \xE2\x89\xA4 1 kV"};
  if (v <= 69.0) return {3.0, 5.0, "1 kV < V \xE2\x89\xA4 69 kV"};
  if (v <= 161.0) return {1.5, 2.5, "69 kV < V \xE2\x89\xA4 161 kV"};
  return {1.0, 1.5, "V > 161 kV"};
}

}  // namespace plot
