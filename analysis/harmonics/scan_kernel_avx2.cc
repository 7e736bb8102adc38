// The scan routine for four points at once, in AVX2. This file alone is
// compiled for AVX2 (without FMA); it runs only where the processor has it.

#include "analysis/harmonics/scan_kernel.h"

#if defined(__x86_64__) && defined(__AVX2__)

#include <immintrin.h>

#include "analysis/harmonics/scan_kernel_body.h"

namespace korvant {
namespace {

struct Avx2 {
  static constexpr std::size_t kWidth = 4;
  using D = __m256d;
  using M = __m256d;  // all ones in a lane where true

  static D set(double x) { return _mm256_set1_pd(x); }
  static D loadFloats(const float* p) { return _mm256_cvtps_pd(_mm_loadu_ps(p)); }
  static D add(D a, D b) { return _mm256_add_pd(a, b); }
  static D sub(D a, D b) { return _mm256_sub_pd(a, b); }
  static D mul(D a, D b) { return _mm256_mul_pd(a, b); }
  static D div(D a, D b) { return _mm256_div_pd(a, b); }
  static D sqrt(D a) { return _mm256_sqrt_pd(a); }
  // Rounded to float and back: a quantity as it is stored.
  static D f32(D a) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(a)); }
  static M equal(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  static M greater(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
  static M andNot(M a, M b) { return _mm256_andnot_pd(a, b); }
  static D select(M m, D a, D b) { return _mm256_blendv_pd(b, a, m); }
  // Y0 Z0 Y1 Z1 Y2 Z2 Y3 Z3.
  static void storePairs(D Y, D Z, float* out) {
    const __m128 y = _mm256_cvtpd_ps(Y), z = _mm256_cvtpd_ps(Z);
    _mm_storeu_ps(out, _mm_unpacklo_ps(y, z));
    _mm_storeu_ps(out + 4, _mm_unpackhi_ps(y, z));
  }
};

}  // namespace

void evaluateScanPointsAvx2(const ScanElements& bus, const float* h, std::size_t count,
                            ScanPoint* out) {
  ScanLanes<Avx2>::evaluateAll(bus, h, count, out);
}

bool scanRoutineAvx2Built() { return true; }

}  // namespace korvant

#else

namespace korvant {
void evaluateScanPointsAvx2(const ScanElements&, const float*, std::size_t, ScanPoint*) {}
bool scanRoutineAvx2Built() { return false; }
}  // namespace korvant

#endif
