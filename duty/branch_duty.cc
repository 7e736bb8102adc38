#include "duty/branch_duty.h"

#include <cmath>

#include "analysis/bank/damped_branch.h"
#include "analysis/bank/single_precision.h"
#include "analysis/harmonics/totals.h"
#include "duty/resistance_law.h"
#include "duty/unit_out_factor.h"

namespace duty {
namespace {

using korvant::Complex64;
using korvant::modulus;

struct CheckText {
  const char* name;
  const char* title;
  const char* unit;
};

constexpr std::array<CheckText, kChecks> kTexts{{
    {"capacitor_rms_voltage", "capacitor rms voltage", "V"},
    {"capacitor_peak_voltage", "capacitor peak voltage", "V"},
    {"capacitor_rms_current", "capacitor rms current", "A"},
    {"capacitor_reactive_power", "capacitor reactive power", "Mvar"},
    {"reactor_rms_current", "reactor rms current", "A"},
    {"losses_reactor", "losses reactor", "kW"},
    {"losses_damping_resistor", "losses damping resistor", "kW"},
    {"losses_capacitor", "losses capacitor", "kW"},
    {"losses_total", "losses total", "kW"},
}};

// The shares of reactor and damping resistor in a damped branch's current
// I: I·|Z2/ZL| and I·|Z2/RP|.
void dampedShares(const korvant::DampedImpedance& d, double RP, double I, double& IL, double& IRP) {
  IL = I * modulus(Complex64(d.Z2) / d.ZL);
  IRP = I * modulus(d.Z2) / RP;
}

}  // namespace

const char* checkName(Check check) { return kTexts[static_cast<int>(check)].name; }
const char* checkTitle(Check check) { return kTexts[static_cast<int>(check)].title; }
const char* checkUnit(Check check) { return kTexts[static_cast<int>(check)].unit; }

BranchFundamental branchFundamental(const Study& study, int J) {
  const korvant::Branch& branch = study.table[J];
  BranchFundamental f;
  if (branch.RP <= 0.0f) {
    const korvant::FundamentalRow row = korvant::filterFundamental(branch, study.W1, study.UF);
    f.I1 = f.IL = row.q.CORR;
    f.V1 = row.q.DUC;
    return f;
  }
  const korvant::DampedImpedance d = korvant::dampedImpedance(branch, study.W1);
  f.I1 = study.UF / modulus(d.Z);
  f.V1 = f.I1 * d.XC;
  dampedShares(d, branch.RP, f.I1, f.IL, f.IRP);
  return f;
}

BranchHarmonic branchHarmonic(const Study& study, const korvant::HarmonicBus& bus, int J,
                              ResistanceLaw law) {
  korvant::Branch branch = study.table[J];
  branch.RS = korvant::f32(double(branch.RS) * resistanceFactor(law, bus.h));
  const korvant::RowQuantities q = korvant::harmonicRow(study.table, bus, J);
  BranchHarmonic h;
  h.h = bus.h;
  h.CORR = h.IL = q.CORR;
  h.DUC = q.DUC;
  if (branch.RP > 0.0f) {
    dampedShares(korvant::dampedImpedance(branch, bus.W), branch.RP, h.CORR, h.IL, h.IRP);
  }
  return h;
}

std::vector<korvant::HarmonicBus> harmonicBuses(const Study& study, const Ratings& ratings) {
  std::vector<korvant::HarmonicBus> buses;
  buses.reserve(study.harmonics.NH);
  for (int K = 1; K <= study.harmonics.NH; ++K) {
    const float h = study.harmonics.order[K];
    buses.push_back(korvant::harmonicBus(tableAtOrder(study, ratings, h), study.load, study.network,
                                         study.W1, h, study.harmonics.current[K]));
  }
  return buses;
}

std::vector<korvant::HarmonicBus> harmonicBuses(const Study& study) {
  std::vector<korvant::HarmonicBus> buses;
  buses.reserve(study.harmonics.NH);
  for (int K = 1; K <= study.harmonics.NH; ++K) {
    buses.push_back(korvant::harmonicBus(study.table, study.load, study.network, study.W1,
                                         study.harmonics.order[K], study.harmonics.current[K]));
  }
  return buses;
}

BranchStress branchStress(const Study& study, const std::vector<korvant::HarmonicBus>& buses, int J,
                          const BranchRatings& ratings) {
  const korvant::Branch& branch = study.table[J];
  const BranchFundamental f = branchFundamental(study, J);
  double V2 = f.V1 * f.V1, I2 = f.I1 * f.I1, peak = f.V1, VI = f.V1 * f.I1;
  double IL2 = f.IL * f.IL, reactorLoss = IL2, dampingLoss = f.IRP * f.IRP;
  for (const korvant::HarmonicBus& bus : buses) {
    const BranchHarmonic h = branchHarmonic(study, bus, J, ratings.resistanceLaw);
    V2 += h.DUC * h.DUC;
    I2 += h.CORR * h.CORR;
    peak += h.DUC;
    VI += h.DUC * h.CORR;
    IL2 += h.IL * h.IL;
    reactorLoss += h.IL * h.IL * resistanceFactor(ratings.resistanceLaw, h.h);
    dampingLoss += h.IRP * h.IRP;
  }
  BranchStress s;
  s.rmsVoltage = std::sqrt(V2);
  s.peakVoltage = peak;
  s.rmsCurrent = std::sqrt(I2);
  s.reactivePower = 3 * VI / 1e6;
  s.reactorCurrent = std::sqrt(IL2);
  s.lossReactor = 3 * reactorLoss * branch.RS / 1000;
  s.lossDamping = branch.RP > 0.0f ? 3 * dampingLoss * branch.RP / 1000 : 0.0;
  // W/kvar times kvar is W; times Mvar it is kW.
  s.lossCapacitor = ratings.capacitorLossWPerKvar * s.reactivePower;
  return s;
}

BankRatings bankRatings(const BranchRatings& r, bool unitOut) {
  const double S = r.unitsInSeries, p = r.unitsInParallel;
  const double q = unitOut ? p - 1 : p;  // units of the most stressed group
  const double k = (1 / q) / ((S - 1) / p + 1 / q);
  BankRatings b;
  b.Ur = r.unitKv * 1000 / k;
  b.Ir = q * r.unitKvar / r.unitKv;
  b.Qr = 3 * q * r.unitKvar / (1000 * k);
  return b;
}

BranchDuty branchDuty(const BranchStress& stress, const BranchRatings& ratings,
                      const Limits& limits, int branch, bool unitOut) {
  const BankRatings bank = bankRatings(ratings, unitOut);
  // The case's flows are those of a grounded wye; in an ungrounded one the
  // neutral shift puts more on the group that lost the unit.
  BranchStress s = stress;
  if (unitOut) {
    const double f = neutralShiftFactor(ratings);
    s.rmsVoltage *= f;
    s.peakVoltage *= f;
    s.rmsCurrent *= f;
    s.reactivePower *= f * f;
  }
  BranchDuty duty;
  duty.branch = branch;
  // `shown` scales value and rating alike as the table shows them; the
  // percent is that of the values as they are.
  auto rated = [&](Check check, double value, double rating, double limit, double shown = 1) {
    CheckRow& row = duty.rows[duty.count];
    row.check = check;
    row.value = value * shown;
    row.rated = true;
    row.rating = rating * shown;
    row.percent = 100 * value / rating;
    row.limit = limit;
    row.over = !(row.percent <= limit);
    duty.over = duty.over || row.over;
    // Ranked by utilisation: 114 % of a 120 % limit is further from harm than
    // 104 % of a 100 % one.
    const CheckRow* worst = duty.worst < 0 ? nullptr : &duty.rows[duty.worst];
    if (worst == nullptr || row.percent / row.limit > worst->percent / worst->limit) {
      duty.worst = duty.count;
    }
    ++duty.count;
  };
  auto loss = [&](Check check, double value) {
    CheckRow& row = duty.rows[duty.count++];
    row.check = check;
    row.value = value;
  };
  rated(Check::CapacitorRmsVoltage, s.rmsVoltage, bank.Ur, limits.capacitorRmsVoltage);
  // The crest: √2 times the sum of the rms values taken in phase, against
  // the crest of the rated voltage, √2·Ur.
  rated(Check::CapacitorPeakVoltage, s.peakVoltage, bank.Ur, limits.capacitorPeakVoltage,
        std::sqrt(2.0));
  rated(Check::CapacitorRmsCurrent, s.rmsCurrent, bank.Ir, limits.capacitorRmsCurrent);
  rated(Check::CapacitorReactivePower, s.reactivePower, bank.Qr, limits.capacitorReactivePower);
  if (ratings.reactorRatedA > 0) {
    rated(Check::ReactorRmsCurrent, s.reactorCurrent, ratings.reactorRatedA,
          limits.reactorRmsCurrent);
  }
  loss(Check::LossesReactor, s.lossReactor);
  loss(Check::LossesDampingResistor, s.lossDamping);
  loss(Check::LossesCapacitor, s.lossCapacitor);
  loss(Check::LossesTotal, s.lossReactor + s.lossDamping + s.lossCapacitor);
  return duty;
}

}  // namespace duty
