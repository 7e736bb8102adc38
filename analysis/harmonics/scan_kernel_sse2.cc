// The scan routine for two points at once, in SSE2 (every x86-64 processor).

#include "analysis/harmonics/scan_kernel.h"

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))

#include <emmintrin.h>

#include "analysis/harmonics/scan_kernel_body.h"

namespace korvant {
namespace {

struct Sse2 {
  static constexpr std::size_t kWidth = 2;
  using D = __m128d;
  using M = __m128d;  // all ones in a lane where true

  static D set(double x) { return _mm_set1_pd(x); }
  static D loadFloats(const float* p) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
  }
  static D add(D a, D b) { return _mm_add_pd(a, b); }
  static D sub(D a, D b) { return _mm_sub_pd(a, b); }
  static D mul(D a, D b) { return _mm_mul_pd(a, b); }
  static D div(D a, D b) { return _mm_div_pd(a, b); }
  static D sqrt(D a) { return _mm_sqrt_pd(a); }
  // Rounded to float and back: a quantity as it is stored.
  static D f32(D a) { return _mm_cvtps_pd(_mm_cvtpd_ps(a)); }
  static M equal(D a, D b) { return _mm_cmpeq_pd(a, b); }
  static M greater(D a, D b) { return _mm_cmpgt_pd(a, b); }
  static M andNot(M a, M b) { return _mm_andnot_pd(a, b); }
  static D select(M m, D a, D b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
  // Y0 Z0 Y1 Z1.
  static void storePairs(D Y, D Z, float* out) {
    _mm_storeu_ps(out, _mm_unpacklo_ps(_mm_cvtpd_ps(Y), _mm_cvtpd_ps(Z)));
  }
};

}  // namespace

void evaluateScanPointsSse2(const ScanElements& bus, const float* h, std::size_t count,
                            ScanPoint* out) {
  ScanLanes<Sse2>::evaluateAll(bus, h, count, out);
}

bool scanRoutineSse2Built() { return true; }

}  // namespace korvant

#else

namespace korvant {
void evaluateScanPointsSse2(const ScanElements&, const float*, std::size_t, ScanPoint*) {}
bool scanRoutineSse2Built() { return false; }
}  // namespace korvant

#endif
