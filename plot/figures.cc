#include "plot/figures.h"

#include <cmath>
#include <limits>

namespace plot {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const char* const kEquivalentLabels[] = {"Load R", "Load X", "Network"};

const results::ElementBlock* blockOf(const results::ResultsFile& file, int element) {
  for (const results::ElementBlock& b : file.blocks) {
    if (b.element == element) return &b;
  }
  return nullptr;
}

}  // namespace

std::vector<TuningMark> tuningOrders(const results::ResultsFile& file) {
  std::vector<TuningMark> marks;
  for (const results::BranchRow& b : file.branches) {
    if (b.filter && std::isfinite(b.N)) marks.push_back({b.element, b.N});
  }
  return marks;
}

std::vector<double> injectedOrders(const results::ResultsFile& file) {
  std::vector<double> orders;
  if (const results::ElementBlock* first = blockOf(file, 1)) {
    for (const results::HarmonicRow& row : first->harmonics) orders.push_back(row.order);
  }
  return orders;
}

std::vector<ElementDuty> harmonicDuty(const results::ResultsFile& file) {
  std::vector<ElementDuty> duty;
  const int filters = file.filterBranchCount();
  for (const results::BranchRow& b : file.branches) {
    ElementDuty d;
    d.element = b.element;
    if (b.filter) {
      d.label = "Branch " + std::to_string(b.element);
    } else {
      const int k = b.element - filters - 1;
      d.label = (k >= 0 && k < 3) ? kEquivalentLabels[k] : "Element " + std::to_string(b.element);
      d.absent = b.L == 0 && b.RS == 0;
    }
    const results::ElementBlock* block = blockOf(file, b.element);
    d.hasHarmonic = block && block->rss.present;
    d.hasWithFundamental = block && block->rssWithFundamental.present;
    d.harmonic = d.hasHarmonic ? block->rss.CORR : kNaN;
    d.withFundamental = d.hasWithFundamental ? block->rssWithFundamental.CORR : kNaN;
    duty.push_back(d);
  }
  return duty;
}

BusDistortion busDistortion(const results::ResultsFile& file) {
  BusDistortion d;
  d.UKV = file.branches.empty() ? kNaN : file.branches.front().UKV;
  d.limitsKnown = std::isfinite(d.UKV);
  if (d.limitsKnown) d.limits = busVoltageLimits(d.UKV);
  const results::ElementBlock* first = blockOf(file, 1);
  if (first && first->hasFundamental && std::isfinite(first->fundamental.DU) &&
      first->fundamental.DU > 0) {
    d.UF = first->fundamental.DU;
  } else if (std::isfinite(d.UKV) && d.UKV != 0) {
    d.UF = std::fabs(d.UKV) * 1000 / 1.73;
    d.ufFromUkv = true;
  } else {
    return d;
  }
  d.known = true;
  if (!first) return d;
  for (const results::HarmonicRow& row : first->harmonics) {
    d.harmonics.push_back({row.order, row.DU / d.UF * 100});
  }
  d.totalPercent = first->rss.present ? first->rss.DU / d.UF * 100 : kNaN;
  return d;
}

}  // namespace plot
