#include "analysis/harmonics/distribution.h"

#include "analysis/bank/damped_branch.h"
#include "analysis/bank/equivalent_elements.h"
#include "analysis/harmonics/element_impedance.h"
#include "analysis/records/record_writer.h"

namespace korvant {
namespace {

// The sum row and the root-sum-square row; an equivalent element shows only
// its CORR and DU totals.
void writeTotalRows(Sink& results, int J, bool filter, const BlockTotals& t) {
  static const Layout kSum(R"(" HFS2;",I3,";97;suma;",7(";",F10.3))");
  static const Layout kRoot(R"(" HFS2;",I3,";98;raiz suma cuadrados;",7(";",F10.3))");
  if (filter) {
    writeRecord(results, kSum, {J, t.sum.CORR, t.sum.DU, t.sum.DUC, t.sum.DUL});
    writeRecord(results, kRoot, {J, t.squares.CORR, t.squares.DU, t.squares.DUC, t.squares.DUL});
  } else {
    writeRecord(results, kSum, {J, t.sum.CORR, t.sum.DU});
    writeRecord(results, kRoot, {J, t.squares.CORR, t.squares.DU});
  }
}

// The reactor voltage: CORR times the reactor reactance when undamped; when
// damped, the bus voltage times the per-unit reactor voltage of the branch.
float reactorVoltage(const Branch& branch, const HarmonicBus& bus, float CORR) {
  if (branch.RP <= 0.0f) return f32(double(branch.L) * CORR * bus.W * 0.001);
  return f32(bus.DU * reactorVoltageRatio(dampedImpedance(branch, bus.W)));
}

class TableWriter {
 public:
  TableWriter(Sink& results, const BranchTable& table, const Load& load, const Network& network,
              float W1)
      : results_(results),
        table_(table),
        load_(load),
        network_(network),
        W1_(W1),
        UF_(phaseVoltage(network.UKV)) {}

  void writeHarmonicRow(int J, const HarmonicBus& bus, const RowQuantities& q) {
    writeRow(J, bus.h, bus.Z[J], q);
  }

  void closeBlock(int J, BlockTotals& totals) {
    totals.closeHarmonics();
    writeTotalRows(results_, J, isFilter(J), totals);
    const FundamentalRow f = fundamental(J);
    totals.addFundamental(f.q);
    writeRow(J, 1.0f, f.Z1, f.q);
    writeTotalRows(results_, J, isFilter(J), totals);
  }

 private:
  bool isFilter(int J) const { return J <= table_.NB; }

  // An equivalent element has no capacitor or reactor voltages: its row
  // ends after DU.
  void writeRow(int J, float order, Complex32 Z, const RowQuantities& q) {
    static const Layout kRow(R"(" HFS2;",I3,7(";",F10.3))");
    if (isFilter(J)) {
      writeRecord(results_, kRow, {J, order, Z.re, Z.im, q.CORR, q.DU, q.DUC, q.DUL});
    } else {
      writeRecord(results_, kRow, {J, order, Z.re, Z.im, q.CORR, q.DU});
    }
  }

  // Blocks are closed in increasing J: the filter current sum is complete
  // before the load and network blocks use it.
  FundamentalRow fundamental(int J) {
    const int NB = table_.NB;
    if (J <= NB) {
      const FundamentalRow f = filterFundamental(table_[J], W1_, UF_);
      currents_.IF = f32(double(currents_.IF) + f.q.CORR);
      return f;
    }
    if (J == NB + 1) return loadResistanceFundamental(load_, network_, UF_, currents_);
    if (J == NB + 2) return loadReactanceFundamental(load_, network_, UF_, currents_);
    return networkFundamental(network_, UF_, currents_);
  }

  Sink& results_;
  const BranchTable& table_;
  const Load& load_;
  const Network& network_;
  const float W1_;
  const float UF_;
  FundamentalCurrents currents_;
};

}  // namespace

HarmonicBus harmonicBus(const BranchTable& table, const Load& load, const Network& network,
                        float W1, float h, float current) {
  const int NB = table.NB;
  HarmonicBus bus;
  bus.h = h;
  bus.W = f32(double(h) * W1);
  Complex32 Y;
  auto connect = [&](int J, Complex32 Z) {
    bus.Z[J] = Z;
    bus.present[J] = true;
    Y = f32(Y + 1.0 / Z);
  };
  for (int M = 1; M <= NB; ++M) connect(M, filterImpedance(table[M], bus.W));
  if (hasLoadResistance(load)) connect(NB + 1, {loadResistance(load, network), 0.0f});
  if (hasLoadReactance(load)) connect(NB + 2, {0.0f, harmonicLoadReactance(load, network, h)});
  if (hasNetworkElement(network)) {
    const NetworkElement e = networkElement(network);
    connect(NB + 3, {e.RN, f32(double(h) * e.X)});
  }
  bus.DU = f32(current / modulus(Y));
  return bus;
}

RowQuantities harmonicRow(const BranchTable& table, const HarmonicBus& bus, int J) {
  RowQuantities q;
  q.DU = bus.DU;
  if (!bus.present[J]) return q;
  q.CORR = f32(bus.DU / modulus(bus.Z[J]));
  if (J > table.NB) return q;
  const Branch& branch = table[J];
  q.DUC = f32(q.CORR / (double(branch.C) * bus.W * 0.000001));
  q.DUL = reactorVoltage(branch, bus, q.CORR);
  return q;
}

void writeHarmonicTable(Sink& results, const BranchTable& table, const Load& load,
                        const Network& network, float W1, const HarmonicList& list) {
  static const Layout kHeader(R"(" HFS1;RAMA;ARM;Rz ohm;Xz ohm;CORR A;DU V;DUC V;DUL V")");
  writeRecord(results, kHeader, {});
  // The bus at a harmonic is the same in every element block.
  std::array<HarmonicBus, HarmonicList::kMaxHarmonics + 1> buses;
  for (int K = 1; K <= list.NH; ++K) {
    buses[K] = harmonicBus(table, load, network, W1, list.order[K], list.current[K]);
  }
  TableWriter writer(results, table, load, network, W1);
  for (int J = 1; J <= table.NB + 3; ++J) {
    BlockTotals totals;
    for (int K = 1; K <= list.NH; ++K) {
      const RowQuantities q = harmonicRow(table, buses[K], J);
      writer.writeHarmonicRow(J, buses[K], q);
      totals.addHarmonic(q);
    }
    writer.closeBlock(J, totals);
  }
}

}  // namespace korvant
