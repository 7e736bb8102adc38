// The scan routine for eight points at once, in AVX-512 (foundation set).
// This file alone is compiled for it (without FMA); it runs only where the
// processor has it.

#include "analysis/harmonics/scan_kernel.h"

#if defined(__x86_64__) && defined(__AVX512F__)

#include <immintrin.h>

#include "analysis/harmonics/scan_kernel_body.h"

namespace korvant {
namespace {

// The conversions and the square root are written in their zero-masked form
// with every lane enabled: the same instruction, and GCC 12's plain forms
// report their unset source operand as uninitialized.
constexpr __mmask8 kAllLanes = 0xFF;

struct Avx512 {
  static constexpr std::size_t kWidth = 8;
  using D = __m512d;
  using M = __mmask8;  // a bit per lane, set where true

  static D set(double x) { return _mm512_set1_pd(x); }
  static D loadFloats(const float* p) { return widened(_mm256_loadu_ps(p)); }
  static D add(D a, D b) { return _mm512_add_pd(a, b); }
  static D sub(D a, D b) { return _mm512_sub_pd(a, b); }
  static D mul(D a, D b) { return _mm512_mul_pd(a, b); }
  static D div(D a, D b) { return _mm512_div_pd(a, b); }
  static D sqrt(D a) { return _mm512_maskz_sqrt_pd(kAllLanes, a); }
  static __m256 narrowed(D a) { return _mm512_maskz_cvtpd_ps(kAllLanes, a); }
  static D widened(__m256 a) { return _mm512_maskz_cvtps_pd(kAllLanes, a); }
  // Rounded to float and back: a quantity as it is stored.
  static D f32(D a) { return widened(narrowed(a)); }
  static M equal(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
  static M greater(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
  static M andNot(M a, M b) { return static_cast<M>(~a & b); }
  static D select(M m, D a, D b) { return _mm512_mask_blend_pd(m, b, a); }
  // Y0 Z0 Y1 Z1 ... Y7 Z7.
  static void storePairs(D Y, D Z, float* out) {
    const __m256 y = narrowed(Y), z = narrowed(Z);
    const __m256 low = _mm256_unpacklo_ps(y, z);   // Y0 Z0 Y1 Z1 | Y4 Z4 Y5 Z5
    const __m256 high = _mm256_unpackhi_ps(y, z);  // Y2 Z2 Y3 Z3 | Y6 Z6 Y7 Z7
    _mm256_storeu_ps(out, _mm256_permute2f128_ps(low, high, 0x20));
    _mm256_storeu_ps(out + 8, _mm256_permute2f128_ps(low, high, 0x31));
  }
};

}  // namespace

void evaluateScanPointsAvx512(const ScanElements& bus, const float* h, std::size_t count,
                              ScanPoint* out) {
  ScanLanes<Avx512>::evaluateAll(bus, h, count, out);
}

bool scanRoutineAvx512Built() { return true; }

}  // namespace korvant

#else

namespace korvant {
void evaluateScanPointsAvx512(const ScanElements&, const float*, std::size_t, ScanPoint*) {}
bool scanRoutineAvx512Built() { return false; }
}  // namespace korvant

#endif
