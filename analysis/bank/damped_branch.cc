#include "damped_branch.h"

namespace korvant {

DampedImpedance dampedImpedance(const Branch& branch, float W) {
  const double w = W;
  DampedImpedance d;
  d.XL = f32(w * branch.L / 1000);
  d.ZL = {branch.RS, d.XL};
  d.XC = f32(1000000 / (w * branch.C));
  d.Z2 = f32(1.0 / (1.0 / d.ZL + 1.0 / Complex64(branch.RP)));
  d.Z = {d.Z2.re, f32(double(d.Z2.im) - d.XC)};
  return d;
}

double reactorVoltageRatio(const DampedImpedance& d) {
  return ((d.XL / modulus(d.Z)) * Complex64(d.Z2) / d.ZL).re;
}

}  // namespace korvant
