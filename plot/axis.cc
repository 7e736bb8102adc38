#include "plot/axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plot {

double Scale::at(double value) const {
  double t;
  if (logarithmic) {
    t = (std::log10(value) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
  } else {
    t = (value - lo) / (hi - lo);
  }
  return from + t * (to - from);
}

LinearTicks linearTicks(double lo, double hi, int maxTicks) {
  LinearTicks ticks;
  const double span = hi - lo;
  // An infinite span (or end) has no step: one tick, where the search for a
  // step would go on for ever.
  if (!(span > 0) || !std::isfinite(span) || maxTicks < 2) {
    ticks.values.push_back(lo);
    return ticks;
  }
  // The first step tried gives at most ten times too many ticks, so that the
  // search ends within two powers of ten; the bound keeps it finite even so.
  double power = std::pow(10.0, std::floor(std::log10(span / maxTicks)));
  for (int tries = 0; tries < 8 && std::isfinite(power); ++tries, power *= 10) {
    for (double m : {1.0, 2.0, 5.0}) {
      const double step = m * power;
      // A little slack keeps an end that is a multiple of the step.
      const double first = std::ceil(lo / step - 1e-9);
      const double last = std::floor(hi / step + 1e-9);
      if (last - first + 1 <= maxTicks) {
        ticks.step = step;
        // Counted, not stepped: beyond 2^53 a multiple plus one is itself.
        const int count = static_cast<int>(last - first) + 1;
        for (int k = 0; k < count; ++k) ticks.values.push_back((first + k) * step);
        return ticks;
      }
    }
  }
  ticks.values.push_back(lo);
  return ticks;
}

double roundUp(double value) {
  const double step = linearTicks(0, value, 5).step;
  return std::ceil(value / step - 1e-9) * step;
}

Decades decadesAround(double lo, double hi) {
  // Within the decades a double holds, whatever lo and hi are.
  constexpr double kFirst = -300, kLast = 300;
  Decades d;
  d.first = static_cast<int>(std::clamp(std::floor(std::log10(lo) + 1e-9), kFirst, kLast - 1));
  d.last = static_cast<int>(std::clamp(std::ceil(std::log10(hi) - 1e-9), kFirst, kLast));
  if (d.last <= d.first) d.last = d.first + 1;
  return d;
}

std::string tickLabel(double value, double step) {
  int decimals = 0;
  while (decimals < 6 && std::fabs(step * std::pow(10.0, decimals) -
                                   std::round(step * std::pow(10.0, decimals))) > 1e-6) {
    ++decimals;
  }
  return fixed(value, decimals);
}

std::string fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string s = buffer;
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

}  // namespace plot
