// The comparisons of the exhaustive run, on a sample that CI can afford:
// every boundary of the formats' rounding and width rules, then random bit
// patterns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "verify/format_checks.h"
#include "verify/reference_format.h"

namespace verify {

void PrintTo(Format format, std::ostream* out) { *out << formatName(format); }

namespace {

void addAround(std::vector<std::uint32_t>& patterns, std::uint32_t bits, int ulps) {
  for (int k = -ulps; k <= ulps; ++k) patterns.push_back(bits + static_cast<std::uint32_t>(k));
}

// The float nearest to a decimal text, with its neighbours, both signs.
void addNearDecimal(std::vector<std::uint32_t>& patterns, const std::string& text) {
  float value = 0.0f;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || value == 0.0f) return;  // beyond the range, or below it
  addAround(patterns, bitsOf(value), 3);
  addAround(patterns, bitsOf(-value), 3);
}

// Values whose exact expansion holds a 4 followed by eight or more nines
// within its first twelve digits (from a search over all positive floats,
// e.g. 0x0269fa95 = 1.719004999999993998...e-37): a writer that rounds a
// shortened decimal text instead of the exact value rounds them up there.
constexpr std::uint32_t kHardCases[] = {0x026398e9, 0x0269fa95, 0x02c007f9, 0x065190eb, 0x08da7dea,
                                        0x0cf38bfc, 0x0db6a8fd, 0x18416d9a, 0x18c16d9a, 0x29d3d951,
                                        0x5e8ac723, 0x75ebac15, 0x766bac15};

std::vector<std::uint32_t> boundaryPatterns() {
  std::vector<std::uint32_t> patterns;

  // Halves at every decimal place, and the carries that run through 1 to 8
  // nines (the 7-digit carry among them), at every decimal exponent: these
  // hold the rounding positions of F10.3 and F16.6, their widest values
  // (999999.95, 99999.995, 999999950 ...), the 1PE12.5 carry 9.999995, and
  // the number text's switch between fixed and exponent form (1E+07, 1E-07).
  const char* mantissas[] = {"1",          "5",         "1.5",       "2.5",        "1.05",
                             "1.005",      "1.0005",    "1.00005",   "1.000005",   "1.0000005",
                             "1.00000005", "1.23455",   "1.234565",  "1.2345675",  "1.23456785",
                             "4.9999995",  "9.5",       "9.95",      "9.995",      "9.9995",
                             "9.99995",    "9.999995",  "9.9999995", "9.99999995", "9.999999",
                             "1.0000001",  "3.4028235", "1.1754944", "1.4012985"};
  for (const char* m : mantissas) {
    for (int e = -46; e <= 39; ++e)
      addNearDecimal(patterns, std::string(m) + "e" + std::to_string(e));
  }

  // Each binade's first and last values: powers of two, the subnormal and
  // normal boundary, the largest finite value.
  for (std::uint32_t biased = 0; biased <= 0xff; ++biased) {
    addAround(patterns, biased << 23, 2);
    addAround(patterns, (biased << 23) | 0x80000000u, 2);
  }
  // Subnormals: the smallest ones, and those below the normal range.
  for (std::uint32_t bits = 0; bits < 0x400; ++bits) {
    patterns.push_back(bits);
    patterns.push_back(bits | 0x80000000u);
    patterns.push_back(0x007fffffu - bits);
    patterns.push_back((0x007fffffu - bits) | 0x80000000u);
  }
  // Zeros, infinities and NaNs (quiet, signalling, with payloads, negative).
  for (const std::uint32_t bits :
       {0x00000000u, 0x80000000u, 0x7f800000u, 0xff800000u, 0x7fc00000u, 0xffc00000u, 0x7f800001u,
        0x7fbfffffu, 0x7fffffffu, 0xffffffffu, 0x7f7fffffu, 0xff7fffffu}) {
    patterns.push_back(bits);
  }

  for (const std::uint32_t bits : kHardCases) {
    patterns.push_back(bits);
    patterns.push_back(bits | 0x80000000u);
  }

  std::sort(patterns.begin(), patterns.end());
  patterns.erase(std::unique(patterns.begin(), patterns.end()), patterns.end());
  return patterns;
}

std::string report(Format format, const Tally& tally) {
  std::string text = std::string(formatName(format)) + ": " + std::to_string(tally.mismatches) +
                     " of " + std::to_string(tally.checked) + " differ from the reference";
  for (const Mismatch& m : tally.first)
    text += "\n  " + describe(m.bits) + ": expected " + m.expected + ", got " + m.actual;
  return text;
}

class SampledFormats : public ::testing::TestWithParam<Format> {};

TEST_P(SampledFormats, BoundariesAgreeWithTheReference) {
  Tally tally;
  checkPatterns(GetParam(), boundaryPatterns(), tally);
  EXPECT_GT(tally.checked, 10000u);
  EXPECT_EQ(tally.mismatches, 0u) << report(GetParam(), tally);
}

// An unoptimised or sanitized build runs the reference many times slower.
#if defined(__SANITIZE_ADDRESS__)
#define VERIFY_SLOW_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VERIFY_SLOW_BUILD 1
#endif
#endif
#if !defined(__OPTIMIZE__)
#define VERIFY_SLOW_BUILD 1
#endif
#ifdef VERIFY_SLOW_BUILD
constexpr int kRandomPatterns = 300000;
#else
constexpr int kRandomPatterns = 3000000;
#endif

TEST_P(SampledFormats, RandomPatternsAgreeWithTheReference) {
  std::mt19937 random(20240611u + static_cast<unsigned>(GetParam()));
  std::vector<std::uint32_t> patterns(kRandomPatterns);
  for (std::uint32_t& bits : patterns) bits = static_cast<std::uint32_t>(random());
  Tally tally;
  checkPatterns(GetParam(), patterns, tally);
  EXPECT_EQ(tally.mismatches, 0u) << report(GetParam(), tally);
}

INSTANTIATE_TEST_SUITE_P(AllFormats, SampledFormats,
                         ::testing::ValuesIn(allFormats().begin(), allFormats().end()),
                         [](const ::testing::TestParamInfo<Format>& info) {
                           std::string name;
                           for (const char c : std::string(formatName(info.param))) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace verify
