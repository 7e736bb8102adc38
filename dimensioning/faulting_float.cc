#include "dimensioning/faulting_float.h"

#include <cmath>

#include "dimensioning/fault.h"

namespace dalmeno {

float f32(double value) {
  const float stored = static_cast<float>(value);
  if (!std::isfinite(stored)) throw Fault("Overflow");
  return stored;
}

double quot(double a, double b) {
  if (b == 0.0) throw Fault("Division by zero");
  return a / b;
}

}  // namespace dalmeno
