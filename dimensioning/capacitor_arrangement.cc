#include "dimensioning/capacitor_arrangement.h"

#include <cmath>

#include "dimensioning/faulting_float.h"

namespace dalmeno {

namespace {

// A suggestion replaces the value in force only when the two differ by more
// than about 22%: |a - b| / (a + b) > 0.1. The deviation is never stored, so
// a ratio of exactly 11/9 keeps the value.
bool farApart(float a, float b) { return quot(std::fabs(double{a} - b), double{a} + b) > 0.1; }

}  // namespace

void arrangeCapacitors(WorkingValues& w, Results& r, Dialogue& d) {
  Column& c1 = r.column(1);

  r.Nsc = f32(quot(c1.Um, double{w.Uu} * 1000.0));
  if (farApart(w.Ns, r.Nsc)) w.Ns = r.Nsc;
  askValue(d, w.Ns, "numero de capacitores en serie ");

  r.Uuc = f32(quot(c1.Um, double{w.Ns} * 1000.0));
  if (farApart(r.Uuc, w.Uu)) w.Uu = r.Uuc;
  askValue(d, w.Uu, "tension de dimensionamiento de cada capacitor  kv ");
  askValue(d, w.Su, "tamano de los capacitores kvar  ");

  // The range holds for the value offered only; an answer outside it is
  // used as typed for this calculation.
  if (w.delta < 1) w.delta = 1;
  if (w.delta > 2) w.delta = 2;
  askValue(d, w.delta, "cantidad incremental entre alternativas 1 o 2");

  Column& c2 = r.column(2);
  Column& c3 = r.column(3);
  c1.Sv = f32(quot(c1.Um, w.Ns));
  c2.Sv = f32(1000.0 * w.Uu);
  c3.Sv = c2.Sv;
  // The rated voltage in V squared over the rated power in var.
  r.Xu = f32(quot(double{c2.Sv} * c2.Sv * 0.001, w.Su));

  c1.Np = f32(quot(double{w.Ns} * r.Xu, c1.Xc));
  c2.Np = std::floor(c1.Np);
  if (c2.Np <= 0) c2.Np = 1;
  c3.Np = f32(double{c2.Np} + w.delta);
  c1.Nt = f32(3.0 * c1.Np * w.Ns);

  evaluateAlternative(2, w, r);
  evaluateAlternative(3, w, r);
}

void evaluateAlternative(int j, const WorkingValues& w, Results& r) {
  Column& c = r.column(j);
  const double n = w.n, Ns = w.Ns, U = w.U, k = w.k, f = w.f, Ih = w.Ih;
  const double pi = kPi, sqrt3 = kSqrt3, Ufc = r.Ufc;

  c.Nt = f32(c.Np * Ns * 3.0);
  c.Xc = f32(quot(Ns, c.Np) * r.Xu);
  c.XL = f32(quot(c.Xc, n * n));
  c.C = f32(quot(500000.0, c.Xc * f * pi));
  c.L = f32(quot(c.XL, f * pi * 2.0) * 1000.0);
  const double stringVoltage = c.Sv * Ns;
  c.Qk = f32(quot(stringVoltage * stringVoltage, c.Xc) * 3.0);
  c.Uh = f32(quot(c.Xc * Ih, n));
  c.Ud = f32(quot(Ufc, sqrt3) + c.Uh);
  c.Um = f32(quot(Ufc * k, sqrt3) + c.Uh);
  c.Qc = f32(quot(Ufc * Ufc, c.Xc));
  c.Q = f32((1.0 - quot(1.0, n * n)) * c.Qc);
  c.I = f32(quot(U, sqrt3 * (double{c.Xc} - c.XL)));
}

}  // namespace dalmeno
