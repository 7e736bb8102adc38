#pragma once
// The load and the supply network seen from the bus as series R-L elements:
// the load as a resistance and a reactance side by side, the network as one
// element of modulus UKV²/SCC and reactance-to-resistance ratio XR. An element
// whose power is not above 0 is absent.

#include "analysis/bank/branch_table.h"

namespace korvant {

inline bool hasLoadResistance(const Load& load) { return load.PLOAD > 0.0f; }
inline bool hasLoadReactance(const Load& load) { return load.QLOAD > 0.0f; }
inline bool hasNetworkElement(const Network& network) { return network.SCC > 0.0f; }

// UKV²/PLOAD, ohm.
float loadResistance(const Load& load, const Network& network);

// The load's reactance at harmonic order h, h·UKV²/QLOAD, ohm (h = 1 at the
// fundamental), as the harmonic table forms it; the scan forms it from the
// branch-table entry instead (tableEntryImpedance), which rounds differently.
float harmonicLoadReactance(const Load& load, const Network& network, float h);

// Resistance RN and fundamental reactance X of the network element, ohm.
struct NetworkElement {
  float RN = 0.0f;
  float X = 0.0f;
};
NetworkElement networkElement(const Network& network);

}  // namespace korvant
