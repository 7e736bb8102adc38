#include "analysis/harmonics/scan_kernel.h"

#include <algorithm>
#include <stdexcept>

#include "analysis/harmonics/frequency_scan.h"

namespace korvant {
namespace {

constexpr std::size_t widthOf(ScanIsa isa) {
  switch (isa) {
    case ScanIsa::kSse2:
      return 2;
    case ScanIsa::kAvx2:
      return 4;
    case ScanIsa::kAvx512:
      return 8;
    case ScanIsa::kScalar:
      break;
  }
  return 1;
}

using Routine = void (*)(const ScanElements&, const float*, std::size_t, ScanPoint*);

Routine routineOf(ScanIsa isa) {
  switch (isa) {
    case ScanIsa::kSse2:
      return evaluateScanPointsSse2;
    case ScanIsa::kAvx2:
      return evaluateScanPointsAvx2;
    case ScanIsa::kAvx512:
      return evaluateScanPointsAvx512;
    case ScanIsa::kScalar:
      break;
  }
  throw std::logic_error("the scalar scan is ScanBus::at");
}

}  // namespace

bool scanIsaAvailable(ScanIsa isa) {
  switch (isa) {
    case ScanIsa::kScalar:
      return true;
    case ScanIsa::kSse2:
      return scanRoutineSse2Built();
    case ScanIsa::kAvx2:
#if defined(__GNUC__) || defined(__clang__)
      return scanRoutineAvx2Built() && __builtin_cpu_supports("avx2");
#else
      return false;
#endif
    case ScanIsa::kAvx512:
#if defined(__GNUC__) || defined(__clang__)
      return scanRoutineAvx512Built() && __builtin_cpu_supports("avx512f");
#else
      return false;
#endif
  }
  return false;
}

ScanIsa bestScanIsa() {
  static const ScanIsa best = [] {
    for (ScanIsa isa : {ScanIsa::kAvx512, ScanIsa::kAvx2, ScanIsa::kSse2}) {
      if (scanIsaAvailable(isa)) return isa;
    }
    return ScanIsa::kScalar;
  }();
  return best;
}

const char* scanIsaName(ScanIsa isa) {
  switch (isa) {
    case ScanIsa::kSse2:
      return "SSE2";
    case ScanIsa::kAvx2:
      return "AVX2";
    case ScanIsa::kAvx512:
      return "AVX-512";
    case ScanIsa::kScalar:
      break;
  }
  return "scalar";
}

void evaluateScanPoints(ScanIsa isa, const ScanElements& bus, const float* h, std::size_t count,
                        ScanPoint* out) {
  const Routine routine = routineOf(isa);
  const std::size_t width = widthOf(isa);
  const std::size_t whole = count - count % width;
  routine(bus, h, whole, out);
  if (whole == count) return;
  // The last few points go through one more group, padded with the last
  // order: the lanes do not meet, so the padding changes nothing.
  float orders[8];
  ScanPoint points[8];
  std::fill(orders, orders + width, h[count - 1]);
  std::copy(h + whole, h + count, orders);
  routine(bus, orders, width, points);
  std::copy(points, points + (count - whole), out + whole);
}

}  // namespace korvant
