#pragma once
// The body of the vector scan routines, written once over a set of lane
// operations V and included by the file of each instruction set, which is
// compiled for that set. Everything here has internal linkage and calls
// nothing but V and the compiler's intrinsics: an inline function of another
// header instantiated here could be compiled with the wider instructions and
// then chosen by the linker for the plain code too.
//
// Each step is the scalar rule of ScanBus::at, operation for operation: the
// same quotients (1.0·re + 0.0·im, not re), the same order of the sums, the
// same rounding to float of each stored quantity. Lane masks take the place
// of the scalar code's branches (the order-0 skip of the filter branches, the
// connection test); the masked lanes compute values that are then dropped.

#include <cstring>

#include "analysis/harmonics/frequency_scan.h"
#include "analysis/harmonics/scan_kernel.h"

namespace korvant {
namespace {

template <class V>
struct ScanLanes {
  using D = typename V::D;
  using M = typename V::M;

  // 1/(re + j·im) as the complex quotient (1 + j0)/(re + j·im); `d` is
  // re² + im², also the connection test of an element.
  static void reciprocal(D re, D im, D d, D& outRe, D& outIm) {
    const D one = V::set(1.0), zero = V::set(0.0);
    outRe = V::div(V::add(V::mul(one, re), V::mul(zero, im)), d);
    outIm = V::div(V::sub(V::mul(zero, re), V::mul(one, im)), d);
  }
  static D squares(D re, D im) { return V::add(V::mul(re, re), V::mul(im, im)); }

  // W·L/1000, the reactance of an inductance.
  static D inductive(D W, double L) { return V::div(V::mul(W, V::set(L)), V::set(1000.0)); }
  // 1000000/(W·C), the reactance of a capacitance.
  static D capacitive(D W, double C) { return V::div(V::set(1000000.0), V::mul(W, V::set(C))); }

  // The points at orders h[0..V::kWidth).
  static void evaluate(const ScanElements& bus, const float* h, ScanPoint* out) {
    const D zero = V::set(0.0);
    const D W = V::f32(V::mul(V::set(bus.W1), V::loadFloats(h)));
    const M atDirectCurrent = V::equal(W, zero);
    D Yre = zero, Yim = zero;
    for (int j = 0; j < bus.count; ++j) {
      const ScanElement& e = bus.element[j];
      D Zre = V::set(e.RS), Zim = zero;
      switch (e.kind) {
        case ScanElement::Kind::kEquivalent:
          Zim = V::f32(inductive(W, e.L));
          break;
        case ScanElement::Kind::kUndamped:
          Zim = V::f32(V::sub(inductive(W, e.L), capacitive(W, e.C)));
          break;
        case ScanElement::Kind::kDamped: {
          const D XL = V::f32(inductive(W, e.L));
          const D XC = V::f32(capacitive(W, e.C));
          D tre, tim;
          reciprocal(Zre, XL, squares(Zre, XL), tre, tim);
          const D sre = V::add(tre, V::set(e.YPre)), sim = V::add(tim, V::set(e.YPim));
          D z2re, z2im;
          reciprocal(sre, sim, squares(sre, sim), z2re, z2im);
          Zre = V::f32(z2re);
          Zim = V::f32(V::sub(V::f32(z2im), XC));
          break;
        }
      }
      const D d = squares(Zre, Zim);
      M connected = V::greater(d, zero);
      if (e.kind != ScanElement::Kind::kEquivalent) {
        connected = V::andNot(atDirectCurrent, connected);
      }
      D rre, rim;
      reciprocal(Zre, Zim, d, rre, rim);
      Yre = V::select(connected, V::f32(V::add(Yre, rre)), Yre);
      Yim = V::select(connected, V::f32(V::add(Yim, rim)), Yim);
    }
    const D Y = V::f32(V::sqrt(squares(Yre, Yim)));
    const D Z =
        V::select(V::greater(Y, zero), V::f32(V::div(V::set(1.0), Y)), V::set(__builtin_inf()));
    float pairs[2 * V::kWidth];
    V::storePairs(Y, Z, pairs);
    std::memcpy(static_cast<void*>(out), pairs, sizeof pairs);
  }

  static void evaluateAll(const ScanElements& bus, const float* h, std::size_t count,
                          ScanPoint* out) {
    for (std::size_t k = 0; k + V::kWidth <= count; k += V::kWidth) {
      evaluate(bus, h + k, out + k);
    }
  }
};

static_assert(sizeof(ScanPoint) == 2 * sizeof(float), "ScanPoint is stored as (Y, Z) pairs");

}  // namespace
}  // namespace korvant
