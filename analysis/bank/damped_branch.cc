#include "analysis/bank/damped_branch.h"

namespace korvant {

double reactorVoltageRatio(const DampedImpedance& d) {
  return ((d.XL / modulus(d.Z)) * Complex64(d.Z2) / d.ZL).re;
}

}  // namespace korvant
