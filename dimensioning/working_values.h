#pragma once
// What one run of the calculator keeps from one calculation to the next.

#include <array>
#include <string>

namespace dalmeno {

struct WorkingValues {
  float UkV = 0;    // line voltage of the bus, kV
  float k = 0;      // permanent overvoltage factor, p.u.
  float f = 0;      // fundamental frequency, Hz
  float Qn = 0;     // net reactive power of the filter, Mvar
  float n = 0;      // tuning order
  float Ih = 0;     // harmonic current taken by the filter, A
  float Ns = 0;     // capacitor units in series per phase
  float Su = 0;     // rated power of one unit, kvar
  float Uu = 0;     // rated voltage of one unit, kV
  float delta = 0;  // increment in parallel units between the alternatives
  float U = 0;      // line voltage, V; fixed once UkV has been asked
};

// UkV to Uu as the engineers know them from the first screen; Δ starts at 0
// and is brought into range before it is first shown.
inline constexpr const char* kStartLine = " 13.2,1.05,50,5,7,100,1,200,10";

// The nine comma-separated numbers of `line`, read as numeric answers, into
// UkV, k, f, Qn, n, Ih, Ns, Su and Uu.
WorkingValues startValues(const char* line = kStartLine);

struct TextSettings {
  std::string sheetName = "xx";
  std::string title = "----------CALCULO DEL FILTRO----------";
  std::string reference = "--prog.417-K-903--";
};

// One column of results: the ideal bank (1) or an alternative of whole units
// (2, 3). Powers in var, voltages in V, C in µF, L in mH.
struct Column {
  float Q = 0, I = 0, Qc = 0, Xc = 0, XL = 0, Uh = 0, Ud = 0, Um = 0, C = 0, L = 0, Qk = 0;
  float Sv = 0;  // voltage across one unit
  float Np = 0;  // strings in parallel per phase
  float Nt = 0;  // units in the three-phase bank
};

struct Results {
  float Ufc = 0;  // fundamental line voltage across the bank, V
  float Nsc = 0;  // series count needed with the unit voltage in force
  float Uuc = 0;  // unit voltage needed with the series count in force, kV
  float Xu = 0;   // reactance of one unit, ohm
  std::array<Column, 3> columns{};

  Column& column(int j) { return columns[static_cast<std::size_t>(j - 1)]; }
  const Column& column(int j) const { return columns[static_cast<std::size_t>(j - 1)]; }
};

}  // namespace dalmeno
