#pragma once
// Comparisons of the programs' number formats with the reference, shared by
// the exhaustive run over all 2^32 bit patterns and the sampled test.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace verify {

enum class Format {
  Fixed10_3,      // F10.3 of the report files
  Fixed16_6,      // F16.6
  Exponent12_5,   // 1PE12.5
  NumberText,     // the calculator's number text, finite values
  FreeFormatRead  // the free-format reader reading back the shortest text of a finite value
};

std::span<const Format> allFormats();
const char* formatName(Format format);

// Whether the format is checked on this bit pattern (some take finite values only).
bool appliesTo(Format format, std::uint32_t bits);

struct Mismatch {
  std::uint32_t bits;
  std::string expected;
  std::string actual;
};

// Counts of one format, with the mismatches of the lowest bit patterns.
struct Tally {
  static constexpr std::size_t kKept = 8;

  std::uint64_t checked = 0;
  std::uint64_t mismatches = 0;
  std::vector<Mismatch> first;  // ascending bit patterns, at most kKept

  void add(Mismatch mismatch);  // counts it and keeps it if among the lowest
  void merge(const Tally& other);
};

// Checks the format on each pattern it applies to.
void checkPatterns(Format format, std::span<const std::uint32_t> patterns, Tally& tally);

// Checks the format on every pattern in [begin, end), end <= 2^32.
void checkRange(Format format, std::uint64_t begin, std::uint64_t end, Tally& tally);

// "0x3f800000 (1)": a bit pattern and its shortest text.
std::string describe(std::uint32_t bits);

}  // namespace verify
