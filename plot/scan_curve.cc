#include "plot/scan_curve.h"

#include <algorithm>
#include <cmath>

namespace plot {
namespace {

constexpr double kNaN = NAN;

}  // namespace

bool drawable(const results::ScanPoint& p) {
  return std::isfinite(p.order) && std::isfinite(p.Z) && p.Z > 0;
}

void ScanCurve::add(const results::ScanPoint& p) {
  if (std::isfinite(p.order)) {
    orderLo_ = std::min(orderLo_, p.order), orderHi_ = std::max(orderHi_, p.order);
  }
  noteResonance(p);
  const std::int64_t index = count_++;
  if (!drawable(p)) {
    ++gaps_;
    if (entries_.empty() || !entries_.back().gap) entries_.emplace_back().gap = true;
    return;
  }
  zLo_ = std::min(zLo_, p.Z), zHi_ = std::max(zHi_, p.Z);
  Entry e;
  e.n = 1;
  e.kept[0] = {p, index};
  if (cell_ > 0 && !entries_.empty() && !entries_.back().gap &&
      cellOf(entries_.back()) == cellOf(e)) {
    join(&entries_.back(), e);
  } else {
    entries_.push_back(e);
  }
  if (entries_.size() > kExactPoints) compact();
}

void ScanCurve::noteResonance(const results::ScanPoint& p) {
  const results::ScanPoint& a = before_[0];
  const results::ScanPoint& b = before_[1];
  if (count_ >= 2 && drawable(a) && drawable(b) && drawable(p) && b.Z > a.Z && b.Z > p.Z &&
      (!hasResonance_ || b.Z > resonance_.Z)) {
    hasResonance_ = true;
    resonance_ = b;
  }
  before_[0] = b;
  before_[1] = p;
}

double ScanCurve::cellOf(const Entry& e) const {
  return std::floor((e.kept[0].p.order - origin_) / cell_);
}

// The first, the lowest, the highest and the last of both runs.
void ScanCurve::join(Entry* into, const Entry& from) {
  Kept all[8];
  int n = 0;
  for (int i = 0; i < into->n; ++i) all[n++] = into->kept[i];
  for (int i = 0; i < from.n; ++i) all[n++] = from.kept[i];
  const auto byZ = [](const Kept& a, const Kept& b) { return a.p.Z < b.p.Z; };
  const Kept chosen[] = {all[0], *std::min_element(all, all + n, byZ),
                         *std::max_element(all, all + n, byZ), all[n - 1]};
  into->n = 0;
  for (const Kept& k : chosen) {
    bool seen = false;
    for (int i = 0; i < into->n; ++i) seen = seen || into->kept[i].index == k.index;
    if (!seen) into->kept[into->n++] = k;
  }
  std::sort(into->kept, into->kept + into->n,
            [](const Kept& a, const Kept& b) { return a.index < b.index; });
}

void ScanCurve::compact() {
  if (cell_ == 0) {
    // About four intervals to a pixel column while the range stays.
    double span = orderHi_ - orderLo_;
    if (!(span > 0)) span = std::max(1.0, std::fabs(orderLo_));
    origin_ = orderLo_;
    cell_ = std::exp2(std::ceil(std::log2(span / (kExactPoints / 2))));
  } else {
    cell_ *= 2;
  }
  merge();
  while (entries_.size() > kExactPoints / 2) {
    cell_ *= 2;
    merge();
  }
}

// Joins neighbouring runs of one interval, and such runs on both sides of a
// break, which is narrower than the interval then.
void ScanCurve::merge() {
  std::size_t out = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.gap) {
      if (out == 0 || !entries_[out - 1].gap) entries_[out++] = e;
      continue;
    }
    if (out >= 1 && !entries_[out - 1].gap && cellOf(entries_[out - 1]) == cellOf(e)) {
      join(&entries_[out - 1], e);
    } else if (out >= 2 && entries_[out - 1].gap && cellOf(entries_[out - 2]) == cellOf(e)) {
      --out;
      join(&entries_[out - 1], e);
    } else {
      entries_[out++] = e;
    }
  }
  entries_.resize(out);
}

std::vector<results::ScanPoint> ScanCurve::points() const {
  std::vector<results::ScanPoint> points;
  for (const Entry& e : entries_) {
    if (e.gap) points.push_back({kNaN, kNaN, kNaN});
    for (int i = 0; i < e.n; ++i) points.push_back(e.kept[i].p);
  }
  return points;
}

}  // namespace plot
