#pragma once
// Values for the number formats: a fixed pseudo-random spread over the
// magnitudes the reports carry (1e-3 to 1e5, both signs), the same in every
// run, small enough to stay in the first-level cache.

#include <cmath>
#include <cstdint>
#include <vector>

namespace korvant::bench {

inline std::vector<float> reportValues() {
  std::vector<float> values(4096);
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  for (float& v : values) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const double unit = double(state >> 11) / double(std::uint64_t{1} << 53);  // [0, 1)
    const double magnitude = 1e-3 * std::pow(10.0, 8.0 * unit);
    v = static_cast<float>((state >> 7) & 1 ? -magnitude : magnitude);
  }
  return values;
}

}  // namespace korvant::bench
