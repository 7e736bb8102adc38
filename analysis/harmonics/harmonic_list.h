#pragma once
// The harmonic-injection list (entries 1..20 used, tables of 30).

#include <array>

#include "analysis/records/line_source.h"

namespace korvant {

struct HarmonicList {
  static constexpr int kMaxHarmonics = 20;
  std::array<float, 31> order{};    // harmonic order, entry[0] unused
  std::array<float, 31> current{};  // A
  int NH = 0;
};

// Reads record k (1-based) into the list. Returns true when its order is
// positive (NH becomes k), false when the record ends the list.
bool readHarmonicRecord(LineSource& data, HarmonicList& list, int k);

}  // namespace korvant
