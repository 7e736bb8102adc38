#include "analysis/bank/equivalent_elements.h"

#include <cmath>

#include "analysis/bank/single_precision.h"

namespace korvant {

float loadResistance(const Load& load, const Network& network) {
  const double UKV = network.UKV;
  return f32(UKV * UKV / load.PLOAD);
}

float harmonicLoadReactance(const Load& load, const Network& network, float h) {
  const double UKV = network.UKV;
  return f32(h * UKV * UKV / load.QLOAD);
}

NetworkElement networkElement(const Network& network) {
  const double UKV = network.UKV;
  const double XR = network.XR;
  const float ZCC = f32(UKV * UKV / network.SCC);
  const float X = f32(ZCC / std::sqrt(1 + 1 / (XR * XR)));
  return {f32(X / XR), X};
}

}  // namespace korvant
