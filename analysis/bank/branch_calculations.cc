#include "analysis/bank/branch_calculations.h"

#include <cmath>

#include "analysis/bank/damped_branch.h"
#include "analysis/bank/equivalent_elements.h"
#include "analysis/bank/single_precision.h"
#include "analysis/records/record_writer.h"

namespace korvant {
namespace {

// Part of the fundamental ratings: Z and the reactor voltage per unit.
struct BranchImpedance {
  float XC = 0.0f;
  Complex32 Z;
  float UL = 0.0f;
};

// Not the scan's formula: the ratings round XL and XC to single precision
// each before their difference, which can move the last printed digit.
BranchImpedance undampedRatingImpedance(const Branch& branch, float W1) {
  const float XL = f32(double(branch.L) * W1 / 1000);
  const float XC = f32(1000000 / (double(branch.C) * W1));
  const Complex32 Z = {branch.RS, f32(double(XL) - XC)};
  return {XC, Z, f32(XL / modulus(Z))};
}

BranchImpedance impedanceAtFundamental(const Branch& branch, float W1) {
  if (branch.RP <= 0.0f) return undampedRatingImpedance(branch, W1);
  const DampedImpedance d = dampedImpedance(branch, W1);
  return {d.XC, d.Z, f32(reactorVoltageRatio(d))};
}

}  // namespace

float angularFrequency(float FHZ) { return f32(double(PI) * FHZ * 2); }

bool completeBranch(Branch& branch, float W1) {
  const double C = branch.C, L = branch.L, N = branch.N, W = W1;
  if (C * L > 0) {
    branch.N = f32(1 / (std::sqrt(C * L * 1e-9) * W));
  } else if (C * N > 0) {
    branch.L = f32(1e9 / ((N * W) * (N * W) * C));
  } else if (N * L > 0) {
    branch.C = f32(1e9 / ((N * W) * (N * W) * L));
  } else {
    return false;
  }
  if (branch.RS <= 0.0f) branch.RS = f32(double(branch.L) * W1 / 1e4);
  return true;
}

BranchRating rateBranch(const Branch& branch, float UKV, float W1) {
  const BranchImpedance b = impedanceAtFundamental(branch, W1);
  const double U = UKV;
  const Complex64 S = Complex64(U * U) / b.Z;
  const Complex64 I = Complex64(U) / b.Z;
  BranchRating r;
  r.PERD = f32(S.re);
  r.Qf = f32(S.im);
  r.UC = f32(b.XC / modulus(b.Z));
  r.UL = b.UL;
  r.Qc = f32((I * I).re * 1e6 / (double(branch.C) * W1));
  return r;
}

void setEquivalentElements(BranchTable& table, const Load& load, const Network& network, float W1) {
  Branch& resistance = table[table.NB + 1];
  Branch& reactance = table[table.NB + 2];
  Branch& supply = table[table.NB + 3];
  resistance.RS = resistance.L = 0.0f;
  reactance.RS = reactance.L = 0.0f;
  supply.RS = supply.L = 0.0f;
  if (hasLoadResistance(load)) resistance.RS = loadResistance(load, network);
  if (hasLoadReactance(load)) {
    const float X = harmonicLoadReactance(load, network, 1.0f);
    reactance.L = f32(double(X) * 1000 / W1);
  }
  if (hasNetworkElement(network)) {
    const NetworkElement e = networkElement(network);
    supply.RS = e.RN;
    supply.L = f32(double(e.X) * 1000 / W1);
  }
}

BranchTableResult writeBranchTable(Sink& results, BranchTable& table, const Load& load,
                                   const Network& network) {
  static const Layout kHeader(
      R"(" DAT1;RAMA;C uF;L mHy;N;RS ohm;RP ohm;U KV;PERD;Qf MVA;UC;UL;Qc MVA")");
  static const Layout kRow(R"(" DAT2;",I3,12(";",F10.3))");
  BranchTableResult result;
  result.W1 = angularFrequency(network.FHZ);
  writeRecord(results, kHeader, {});
  for (int i = 1; i <= table.NB; ++i) {
    Branch& b = table[i];
    if (!completeBranch(b, result.W1)) {
      result.incompleteBranch = i;
      return result;
    }
    const BranchRating r = rateBranch(b, network.UKV, result.W1);
    writeRecord(results, kRow,
                {i, b.C, b.L, b.N, b.RS, b.RP, network.UKV, r.PERD, r.Qf, r.UC, r.UL, r.Qc});
  }
  setEquivalentElements(table, load, network, result.W1);
  for (int j = table.NB + 1; j <= table.NB + 3; ++j) {
    writeRecord(results, kRow, {j, 0.0f, table[j].L, 1.0f, table[j].RS, 0.0f, network.UKV});
  }
  return result;
}

}  // namespace korvant
