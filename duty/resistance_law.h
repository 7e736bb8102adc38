#pragma once
// A reactor's series resistance over the harmonic orders: RS at the
// fundamental, RS·k(h) at order h by the branch's `resistance_law` (skin and
// proximity effect). The duty tool applies it wherever it forms a branch's
// impedance, so that its flows, losses, band and resonances describe the
// same reactor; korvant's own tables keep a constant RS.

#include <vector>

#include "analysis/bank/branch_table.h"
#include "duty/bus_figures.h"
#include "duty/ratings.h"
#include "duty/study.h"

namespace duty {

// k(h): 1, √h or h.
double resistanceFactor(ResistanceLaw law, double h);

// Whether every filter branch of the study keeps its RS at every order.
bool constantResistances(const Study& study, const Ratings& ratings);

// The study's branch table at order h: each filter branch's RS times k(h)
// of its law.
korvant::BranchTable tableAtOrder(const Study& study, const Ratings& ratings, double h);

// |Z| at each point of the study's frequency scan with the laws applied
// (the FS table's own values when every RS is constant).
void scanImpedances(const Study& study, const Ratings& ratings, std::vector<float>& Z,
                    ScanScratch& scratch);

}  // namespace duty
