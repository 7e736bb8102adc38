#include "dimensioning/filter_dimensioning.h"

#include "dimensioning/faulting_float.h"

namespace dalmeno {

void fundamentalCurrent(const WorkingValues& w, Results& r, Console& screen) {
  Column& c1 = r.column(1);
  c1.Q = w.Qn;
  c1.Q = f32(1000000.0 * c1.Q);
  c1.I = f32(quot(c1.Q, double{kSqrt3} * w.U));
  screen.text("corriente fundamental          a");
  screen.number(c1.I, Sep::LineEnd);
}

void dimensionFilter(const WorkingValues& w, Results& r, Console& screen) {
  Column& c1 = r.column(1);
  const double n = w.n, U = w.U, k = w.k, f = w.f, Ih = w.Ih;
  const double pi = kPi, sqrt3 = kSqrt3;

  // The ratio is formed before it multiplies U, as in the hand calculation.
  r.Ufc = f32(quot(n * n, n * n + (-1.0)) * U);
  const double Ufc = r.Ufc;
  c1.Qc = f32(quot(c1.Q, 1.0 - quot(1.0, n * n)));
  c1.Xc = f32(quot(Ufc * Ufc, c1.Qc));
  c1.Uh = f32(quot(c1.Xc * Ih, n));
  c1.Ud = f32(quot(Ufc, sqrt3) + c1.Uh);
  // The overvoltage acts on the fundamental part only.
  c1.Um = f32(quot(Ufc * k, sqrt3) + c1.Uh);
  c1.XL = f32(quot(c1.Xc, n * n));
  c1.C = f32(quot(1000000.0, c1.Xc * f * pi * 2.0));
  c1.L = f32(quot(c1.XL, f * pi * 2.0) * 1000.0);
  c1.Qk = f32(quot(double{c1.Um} * c1.Um * 3.0, c1.Xc));

  auto line = [&screen](const char* text, float value) {
    screen.text(text);
    screen.number(value, Sep::LineEnd);
  };
  line("tension fund. s/capacit.      kv", f32(Ufc / 1000.0));
  line("potencia capacitiva         mvar", f32(c1.Qc / 1000000.0));
  line("reactancia capacitiva        ohm", c1.Xc);
  line("reactancia inductiva         ohm", c1.XL);
  screen.text("tension de dimensionamiento   kv");
  screen.number(f32(c1.Ud / 1000.0), Sep::Zone);
  screen.number(f32(c1.Um / 1000.0), Sep::LineEnd);
  line("corriente fundamental          a", c1.I);
  line("capacidad por fase        microf", c1.C);
  line("inductancia por fase      milihy", c1.L);
  line("potencia capacitores         mva", f32(c1.Qk / 1000000.0));
  line("tension aplicada sobre rama   kV", f32(c1.Um / 1000.0));
}

}  // namespace dalmeno
