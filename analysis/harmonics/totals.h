#pragma once
// The closing rows of an element block of the HFS table: sums and
// root-sum-squares over the harmonics, the fundamental row, and both totals
// again with the fundamental included.

#include "analysis/bank/branch_table.h"
#include "analysis/bank/single_precision.h"

namespace korvant {

// The quantities of an HFS row that the totals add up.
struct RowQuantities {
  float CORR = 0.0f;  // element current, A
  float DU = 0.0f;    // bus voltage, V
  float DUC = 0.0f;   // capacitor voltage, V
  float DUL = 0.0f;   // reactor voltage, V
};

// The accumulators of one element block.
struct BlockTotals {
  RowQuantities sum;
  // Sums of squares while the harmonics are added; after closeHarmonics()
  // their roots, to which each addFundamental() adds a square.
  RowQuantities squares;

  void addHarmonic(const RowQuantities& row);
  void closeHarmonics();
  void addFundamental(const RowQuantities& row);
};

// The fundamental row of an element: Z1 = RS + jX1 and its current and
// voltages at the phase voltage UF.
struct FundamentalRow {
  Complex32 Z1;
  RowQuantities q;  // I1, UF, UC1, UL1
};

// UF = UKV·1000/1.73, volts: 1.73, not the square root of 3.
float phaseVoltage(float UKV);

// A filter branch at W1, always in its undamped form: RP does not enter.
FundamentalRow filterFundamental(const Branch& branch, float W1, float UF);

// The fundamental currents of the elements as the blocks are closed: the
// network carries the load's active current IP and its reactive current IQ
// less the filter currents IF.
struct FundamentalCurrents {
  float IF = 0.0f;  // sum of the filter branch currents
  float IP = 0.0f;  // load-resistance element, 0 when absent
  float IQ = 0.0f;  // load-reactance element, 0 when absent

  float network() const;
};

// The equivalent elements at the fundamental; each sets its current in
// `currents` for the network element's row. An absent element has Z1 = 0
// and I1 = 0.
FundamentalRow loadResistanceFundamental(const Load& load, const Network& network, float UF,
                                         FundamentalCurrents& currents);
FundamentalRow loadReactanceFundamental(const Load& load, const Network& network, float UF,
                                        FundamentalCurrents& currents);
FundamentalRow networkFundamental(const Network& network, float UF,
                                  const FundamentalCurrents& currents);

}  // namespace korvant
