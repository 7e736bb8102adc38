#include "analysis/harmonics/totals.h"

#include <cmath>

#include "analysis/bank/equivalent_elements.h"

namespace korvant {
namespace {

template <typename Step>
void forEachColumn(RowQuantities& totals, const RowQuantities& row, Step step) {
  step(totals.CORR, row.CORR);
  step(totals.DU, row.DU);
  step(totals.DUC, row.DUC);
  step(totals.DUL, row.DUL);
}

}  // namespace

void BlockTotals::addHarmonic(const RowQuantities& row) {
  forEachColumn(sum, row, [](float& s, float x) { s = f32(double(s) + x); });
  forEachColumn(squares, row, [](float& s, float x) { s = f32(s + double(x) * x); });
}

void BlockTotals::closeHarmonics() {
  forEachColumn(squares, {}, [](float& s, float) { s = f32(std::sqrt(double(s))); });
}

void BlockTotals::addFundamental(const RowQuantities& row) {
  forEachColumn(sum, row, [](float& s, float x) { s = f32(double(s) + x); });
  forEachColumn(squares, row,
                [](float& r, float x) { r = f32(std::sqrt(double(r) * r + double(x) * x)); });
}

// The analysis has always divided by 1.73, not by the square root of 3 as the
// calculator does: every fundamental row of the HFS table follows from it.
constexpr double kRoundedRootThree = 1.73;

float phaseVoltage(float UKV) { return f32(double(UKV) * 1000 / kRoundedRootThree); }

namespace {

// Rounded once like undampedImpedanceAtOrder, but for every filter branch:
// the fundamental row takes even a damped branch in its undamped form.
Complex32 undampedFundamentalImpedance(const Branch& branch, float W1) {
  const double L = branch.L, C = branch.C, W = W1;
  return {branch.RS, f32(L * W / 1000 - 1000000 / (C * W))};
}

}  // namespace

FundamentalRow filterFundamental(const Branch& branch, float W1, float UF) {
  const double L = branch.L, C = branch.C, W = W1;
  FundamentalRow f;
  f.Z1 = undampedFundamentalImpedance(branch, W1);
  const double Z1 = modulus(f.Z1);
  f.q.CORR = f32(UF / Z1);
  f.q.DU = UF;
  f.q.DUC = f32(1000000 / (C * W) / Z1 * UF);
  f.q.DUL = f32(L * W / 1000 / Z1 * UF);
  return f;
}

float FundamentalCurrents::network() const {
  const double reactive = double(IQ) - IF;
  return f32(std::sqrt(double(IP) * IP + reactive * reactive));
}

FundamentalRow loadResistanceFundamental(const Load& load, const Network& network, float UF,
                                         FundamentalCurrents& currents) {
  FundamentalRow f;
  f.q.DU = UF;
  if (!hasLoadResistance(load)) return f;
  f.Z1 = {loadResistance(load, network), 0.0f};
  f.q.CORR = currents.IP = f32(UF / modulus(f.Z1));
  return f;
}

FundamentalRow loadReactanceFundamental(const Load& load, const Network& network, float UF,
                                        FundamentalCurrents& currents) {
  FundamentalRow f;
  f.q.DU = UF;
  if (!hasLoadReactance(load)) return f;
  f.Z1 = {0.0f, harmonicLoadReactance(load, network, 1.0f)};
  f.q.CORR = currents.IQ = f32(UF / modulus(f.Z1));
  return f;
}

FundamentalRow networkFundamental(const Network& network, float UF,
                                  const FundamentalCurrents& currents) {
  FundamentalRow f;
  f.q.DU = UF;
  if (!hasNetworkElement(network)) return f;
  const NetworkElement e = networkElement(network);
  f.Z1 = {e.RN, e.X};
  f.q.CORR = currents.network();
  return f;
}

}  // namespace korvant
