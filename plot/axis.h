#pragma once
// Scales and ticks of the plot axes.

#include <string>
#include <vector>

namespace plot {

// Maps data values to picture coordinates, linearly or by the logarithm.
struct Scale {
  double lo = 0, hi = 1;     // data range
  double from = 0, to = 1;   // picture coordinates of lo and hi
  bool logarithmic = false;  // lo and hi > 0

  double at(double value) const;
};

// Ticks of a linear axis over [lo, hi]: the multiples of a step of 1, 2 or 5
// times a power of ten that fall in the range, at most `maxTicks` of them.
struct LinearTicks {
  double step = 1;
  std::vector<double> values;
};
LinearTicks linearTicks(double lo, double hi, int maxTicks);

// A round top for an axis from 0 that shows `value` (> 0): the first multiple
// of a tick step of 1, 2 or 5 times a power of ten not below it, the step
// giving at most five ticks up to `value`.
double roundUp(double value);

// The powers of ten that bracket [lo, hi] (both > 0), at least one decade
// apart: 10^first <= lo and hi <= 10^last.
struct Decades {
  int first = 0, last = 1;
};
Decades decadesAround(double lo, double hi);

// A tick value written with the decimals its step needs ("5", "2.5", "0.01").
std::string tickLabel(double value, double step);

// A value with `decimals` decimals, "-0" shown as "0".
std::string fixed(double value, int decimals);

}  // namespace plot
