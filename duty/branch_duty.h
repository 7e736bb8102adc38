#pragma once
// The duty of a filter branch against its ratings: the capacitor's rms and
// crest voltage, rms current and reactive power after IEEE Std 18-2012, the
// reactor's rms current, and the losses of reactor, damping resistor and
// capacitor. Values per phase from the analysis's stored single-precision
// values, evaluated in double.

#include <array>
#include <vector>

#include "analysis/harmonics/distribution.h"
#include "duty/ratings.h"
#include "duty/study.h"

namespace duty {

enum class Check {
  CapacitorRmsVoltage,
  CapacitorPeakVoltage,
  CapacitorRmsCurrent,
  CapacitorReactivePower,
  ReactorRmsCurrent,
  LossesReactor,
  LossesDampingResistor,
  LossesCapacitor,
  LossesTotal,
};
inline constexpr int kChecks = 9;

const char* checkName(Check check);   // as the CSV names it
const char* checkTitle(Check check);  // as the console shows it
const char* checkUnit(Check check);

// The fundamental of a filter branch. Undamped: the HFS fundamental row.
// Damped: with RP, as its harmonics are (the HFS row leaves RP out).
struct BranchFundamental {
  double I1 = 0;   // branch (capacitor) current, A
  double V1 = 0;   // capacitor voltage, V
  double IL = 0;   // reactor current, A
  double IRP = 0;  // damping resistor current, A
};
BranchFundamental branchFundamental(const Study& study, int J);

// A branch's share of one harmonic: the HFS row's CORR and DUC, and the
// currents of reactor and damping resistor, its RS by `law` (the bus's
// impedances formed with the same laws: harmonicBuses).
struct BranchHarmonic {
  double h = 0;
  double CORR = 0, DUC = 0;
  double IL = 0, IRP = 0;
};
BranchHarmonic branchHarmonic(const Study& study, const korvant::HarmonicBus& bus, int J,
                              ResistanceLaw law = ResistanceLaw::Constant);

// The bus at each injected harmonic of the study, entry K-1 for harmonic K:
// each branch's RS constant, as in korvant's HFS table, or by its
// resistance law.
std::vector<korvant::HarmonicBus> harmonicBuses(const Study& study);
std::vector<korvant::HarmonicBus> harmonicBuses(const Study& study, const Ratings& ratings);

struct BranchStress {
  double rmsVoltage = 0;      // V
  double peakVoltage = 0;     // V, the rms values summed in phase: the crest / √2
  double rmsCurrent = 0;      // A
  double reactivePower = 0;   // Mvar, three phases
  double reactorCurrent = 0;  // A
  double lossReactor = 0;     // kW, three phases
  double lossDamping = 0;     // kW
  double lossCapacitor = 0;   // kW
};
BranchStress branchStress(const Study& study, const std::vector<korvant::HarmonicBus>& buses, int J,
                          const BranchRatings& ratings);

struct CheckRow {
  Check check{};
  double value = 0;
  bool rated = false;  // rating, percent, limit and verdict apply
  double rating = 0;
  double percent = 0;
  double limit = 0;
  bool over = false;
};

struct BranchDuty {
  int branch = 0;  // the study's branch number
  std::array<CheckRow, kChecks> rows{};
  int count = 0;
  int worst = -1;  // the rated row of the highest utilisation, percent / limit
  bool over = false;

  const CheckRow* begin() const { return rows.data(); }
  const CheckRow* end() const { return rows.data() + count; }
};

// The rows of one branch, the reactor current only where it is rated.
// `unitOut`: one capacitor unit of the bank is missing (see bankRatings).
BranchDuty branchDuty(const BranchStress& stress, const BranchRatings& ratings,
                      const Limits& limits, int branch, bool unitOut = false);

// Ratings of the capacitor bank: Ur V, Ir A, Qr Mvar. With all its units,
// Ur = s·unit_kv·1000, Ir = p·unit_kvar/unit_kv, Qr = 3·s·p·unit_kvar/1000.
// With one unit out of one series group, that group of p - 1 units takes
// the share k = (1/(p-1)) / ((s-1)/p + 1/(p-1)) of the bank's voltage and
// the whole current: its units are the most stressed, so the bank is rated
// as they are, Ur = unit_kv·1000/k, Ir = (p-1)·unit_kvar/unit_kv,
// Qr = 3·(p-1)·unit_kvar/(1000·k) (k = 1/s with every unit in place).
struct BankRatings {
  double Ur = 0, Ir = 0, Qr = 0;
};
BankRatings bankRatings(const BranchRatings& r, bool unitOut);

}  // namespace duty
