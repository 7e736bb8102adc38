#pragma once
// The HFS table: harmonic current distribution over the elements, with each
// element block closed by its totals and fundamental row.

#include "branch_table.h"
#include "harmonic_list.h"
#include "sink.h"

namespace korvant {

void writeHarmonicTable(Sink& results, const BranchTable& table, const Load& load,
                        const Network& network, float W1, const HarmonicList& list);

}  // namespace korvant
