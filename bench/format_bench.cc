// The number formats: the F-field writer of the report files and the
// calculator's number text, each beside a baseline built on snprintf("%.6e")
// that yields the same text.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "analysis/records/field.h"
#include "bench/bench_values.h"
#include "dimensioning/number_text.h"

namespace {

using korvant::bench::reportValues;

// The 7 significant digits and the decimal exponent of a value, from "%.6e".
struct SnprintfDigits {
  bool negative;
  char digits[7];
  int exponent;  // of the first digit
};

SnprintfDigits snprintfDigits(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6e", static_cast<double>(value));
  SnprintfDigits d;
  const char* p = text;
  d.negative = *p == '-';
  if (d.negative) ++p;
  d.digits[0] = p[0];
  std::memcpy(d.digits + 1, p + 2, 6);
  d.exponent = std::atoi(p + 9);
  return d;
}

// Fw.d through snprintf: "%.*f" at d decimals while that shows at most 7
// significant digits, else "%.6e" for the 7 digits, placed with zeros for
// the further places. Then right-aligned in the field.
char* snprintfFixedField(char* out, float value, int width, int decimals) {
  static constexpr double kPowerOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
  char text[48];
  int length = 0;
  if (std::fabs(value) < kPowerOfTen[7 - decimals]) {
    length = std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    char* unit = text + (text[0] == '-' ? 1 : 0);  // "0.5" is written ".5"
    if (unit[0] == '0' && unit[1] == '.') {
      std::memmove(unit, unit + 1, static_cast<std::size_t>(length - (unit - text)));
      --length;
    }
  } else {
    const SnprintfDigits d = snprintfDigits(value);
    if (d.negative) text[length++] = '-';
    const int before = d.exponent + 1;  // digits before the point, 7 - decimals or more
    for (int i = 0; i < before; ++i) text[length++] = i < 7 ? d.digits[i] : '0';
    text[length++] = '.';
    for (int i = before; i < before + decimals; ++i) text[length++] = i < 7 ? d.digits[i] : '0';
  }
  if (length > width) {
    std::memset(out, '*', static_cast<std::size_t>(width));
  } else {
    std::memset(out, ' ', static_cast<std::size_t>(width - length));
    std::memcpy(out + width - length, text, static_cast<std::size_t>(length));
  }
  return out + width;
}

// Whether the exact value lies halfway between two texts of `kept`
// significant digits: ours rounds such a tie up, snprintf to even, and that
// difference is a rule of the reports, not a fault of the baseline.
bool exactTie(float value, int kept) {
  char text[128];
  std::snprintf(text, sizeof text, "%.100e", std::fabs(static_cast<double>(value)));
  const char* digits = text;  // d.ddd...: digit i (0-based) at position i, or i + 1 past the point
  auto digit = [&](int i) { return digits[i == 0 ? 0 : i + 1]; };
  if (kept < 0 || kept > 90 || digit(kept) != '5') return false;
  for (int i = kept + 1; i <= 100 && digit(i) != 'e'; ++i) {
    if (digit(i) != '0') return false;
  }
  return true;
}

// The calculator's number text from the snprintf digits, put together as
// the calculator does.
std::string snprintfNumberText(float value) {
  if (value == 0.0f) return " 0 ";
  const SnprintfDigits d = snprintfDigits(value);
  int m = 7;
  while (m > 1 && d.digits[m - 1] == '0') --m;
  return dalmeno::numberTextOfDigits(
      d.negative, std::string_view(d.digits, static_cast<std::size_t>(m)), d.exponent - (m - 1));
}

using FieldWriter = char* (*)(char*, float, int, int);

// How many of the values the two writers put differently, ties apart: the
// baseline is only fair while this stays 0.
int fieldMismatches(int width, int decimals) {
  int mismatches = 0;
  for (const float v : reportValues()) {
    char ours[32], theirs[32];
    korvant::writeFixedField(ours, v, width, decimals);
    snprintfFixedField(theirs, v, width, decimals);
    if (std::memcmp(ours, theirs, static_cast<std::size_t>(width)) == 0) continue;
    const int exponent = snprintfDigits(v).exponent;
    const int kept = exponent + 1 + decimals < 7 ? exponent + 1 + decimals : 7;
    if (!exactTie(v, kept)) ++mismatches;
  }
  return mismatches;
}

void fixedFieldLoop(benchmark::State& state, FieldWriter writer) {
  const int width = static_cast<int>(state.range(0));
  const int decimals = static_cast<int>(state.range(1));
  const std::vector<float> values = reportValues();
  char field[32];
  std::size_t i = 0;
  for (auto _ : state) {
    writer(field, values[i], width, decimals);
    benchmark::DoNotOptimize(field);
    benchmark::ClobberMemory();
    i = (i + 1) % values.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["mismatches"] = fieldMismatches(width, decimals);
}

void BM_FixedField(benchmark::State& state) { fixedFieldLoop(state, korvant::writeFixedField); }
void BM_SnprintfFixedField(benchmark::State& state) { fixedFieldLoop(state, snprintfFixedField); }
BENCHMARK(BM_FixedField)->Name("fixed_field/F10.3")->Args({10, 3});
BENCHMARK(BM_SnprintfFixedField)->Name("snprintf_field/F10.3")->Args({10, 3});
BENCHMARK(BM_FixedField)->Name("fixed_field/F16.6")->Args({16, 6});
BENCHMARK(BM_SnprintfFixedField)->Name("snprintf_field/F16.6")->Args({16, 6});

template <std::string (*Text)(float)>
void numberTextLoop(benchmark::State& state) {
  const std::vector<float> values = reportValues();
  std::size_t i = 0;
  for (auto _ : state) {
    std::string text = Text(values[i]);
    benchmark::DoNotOptimize(text);
    i = (i + 1) % values.size();
  }
  state.SetItemsProcessed(state.iterations());
  int mismatches = 0;  // ties apart, as for the fields
  for (const float v : values) {
    mismatches += dalmeno::numberText(v) != snprintfNumberText(v) && !exactTie(v, 7);
  }
  state.counters["mismatches"] = mismatches;
}
BENCHMARK(numberTextLoop<dalmeno::numberText>)->Name("number_text");
BENCHMARK(numberTextLoop<snprintfNumberText>)->Name("snprintf_number_text");

}  // namespace
