#include "duty/resistance_law.h"

#include <cmath>

#include "analysis/bank/single_precision.h"
#include "analysis/harmonics/frequency_scan.h"
#include "duty/bus_figures.h"

namespace duty {

double resistanceFactor(ResistanceLaw law, double h) {
  switch (law) {
    case ResistanceLaw::Sqrt:
      return std::sqrt(h);
    case ResistanceLaw::Linear:
      return h;
    case ResistanceLaw::Constant:
      break;
  }
  return 1;
}

namespace {

ResistanceLaw lawOf(const Study& study, const Ratings& ratings, int J) {
  return ratings.branches[study.number[J - 1] - 1].resistanceLaw;
}

}  // namespace

bool constantResistances(const Study& study, const Ratings& ratings) {
  for (int J = 1; J <= study.table.NB; ++J) {
    if (lawOf(study, ratings, J) != ResistanceLaw::Constant) return false;
  }
  return true;
}

korvant::BranchTable tableAtOrder(const Study& study, const Ratings& ratings, double h) {
  korvant::BranchTable table = study.table;
  for (int J = 1; J <= table.NB; ++J) {
    table[J].RS = korvant::f32(double(table[J].RS) * resistanceFactor(lawOf(study, ratings, J), h));
  }
  return table;
}

void scanImpedances(const Study& study, const Ratings& ratings, std::vector<float>& Z,
                    ScanScratch& scratch) {
  if (constantResistances(study, ratings)) {
    scanImpedances(study, Z, scratch);
    return;
  }
  // The resistances differ from point to point: one table per point.
  const int n = scanPoints(study.scan);
  Z.resize(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const float h = korvant::scanOrder(study.scan.first, study.scan.step, i);
    Z[i - 1] = korvant::scanPoint(tableAtOrder(study, ratings, h), study.W1, h).Z;
  }
}

}  // namespace duty
