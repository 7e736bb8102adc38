#pragma once
// Voltage distortion limits at the point of common coupling, by bus voltage,
// after Table 1 of IEEE Std 519-2014.

namespace plot {

struct DistortionLimits {
  double individual;  // % of the fundamental, each harmonic
  double total;       // % of the fundamental, total harmonic distortion
  const char* range;  // the bus voltage range the limits hold for
};

// `kV` is the line-to-line bus voltage; its sign is ignored.
DistortionLimits busVoltageLimits(double kV);

}  // namespace plot
