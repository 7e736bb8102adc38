#pragma once
// The arithmetic of many scan points at once. The vector routines evaluate
// two (SSE2), four (AVX2) or eight (AVX-512) points side by side, with exactly
// the operations of ScanBus::at in the same order: each lane is an IEEE
// double holding what the scalar code holds, so every stored float, and every
// printed digit, is the same. Which routine runs is chosen once, from what the processor offers.

#include <cstddef>

#include "analysis/bank/branch_table.h"

namespace korvant {

struct ScanPoint;

// One element of the bus as the vector routines read it: the stored floats
// widened to double (exactly), and for a damped branch its 1/RP.
struct ScanElement {
  enum class Kind { kEquivalent, kUndamped, kDamped };
  Kind kind = Kind::kEquivalent;
  double RS = 0.0, L = 0.0, C = 0.0;
  double YPre = 0.0, YPim = 0.0;
};

// The elements 1..NB+3 of a branch table, in the order they are summed. A
// plain array: the vector files call no inline function of a library.
struct ScanElements {
  double W1 = 0.0;
  int count = 0;
  ScanElement element[BranchTable::kMaxFilterBranches + 3]{};
};

enum class ScanIsa { kScalar, kSse2, kAvx2, kAvx512 };

// True when this processor (and this build) can run `isa`.
bool scanIsaAvailable(ScanIsa isa);
// The widest of them, found once.
ScanIsa bestScanIsa();
const char* scanIsaName(ScanIsa isa);

// out[k] = the point at order h[k], for k < count, by the routine `isa`
// (which must be available). kScalar is the reference the others match.
void evaluateScanPoints(ScanIsa isa, const ScanElements& bus, const float* h, std::size_t count,
                        ScanPoint* out);

// The vector routines, each in a file compiled for its instruction set.
// They handle whole groups of their width; evaluateScanPoints pads the rest.
// A compiler that cannot build a routine leaves an empty one, whose Built()
// says false.
void evaluateScanPointsSse2(const ScanElements& bus, const float* h, std::size_t count,
                            ScanPoint* out);
void evaluateScanPointsAvx2(const ScanElements& bus, const float* h, std::size_t count,
                            ScanPoint* out);
void evaluateScanPointsAvx512(const ScanElements& bus, const float* h, std::size_t count,
                              ScanPoint* out);
bool scanRoutineSse2Built();
bool scanRoutineAvx2Built();
bool scanRoutineAvx512Built();

}  // namespace korvant
