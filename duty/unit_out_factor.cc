#include "duty/unit_out_factor.h"

namespace duty {

double groundedWyeFactor(int unitsInSeries, int unitsInParallel) {
  const double S = unitsInSeries, P = unitsInParallel;
  return S * P / (S * (P - 1) + 1);
}

double ungroundedWyeFactor(int unitsInSeries, int unitsInParallel) {
  const double S = unitsInSeries, P = unitsInParallel;
  return 3 * S * P / (3 * S * (P - 1) + 2);
}

double neutralShiftFactor(const BranchRatings& r) {
  if (r.connection == Connection::GroundedWye) return 1;
  return ungroundedWyeFactor(r.unitsInSeries, r.unitsInParallel) /
         groundedWyeFactor(r.unitsInSeries, r.unitsInParallel);
}

}  // namespace duty
