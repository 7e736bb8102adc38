#pragma once
// The frequency scan as the picture draws it, gathered as the FS rows stream
// in: the range of the orders and of |Z|, the parallel resonance, the points
// without a printed |Z|, and the curve itself. A scan of up to kExactPoints
// points keeps every point; a longer one keeps, for each narrow interval of
// orders (a fraction of a pixel column of the plot), the first, the lowest,
// the highest and the last point of each run of points that falls in it, so
// that the picture at screen resolution is the same while memory and the
// picture stay small whatever the number of points.

#include <cmath>
#include <cstdint>
#include <vector>

#include "results/results_reader.h"
#include "results/rows.h"

namespace plot {

// The point can be drawn on the logarithmic axis of |Z|.
bool drawable(const results::ScanPoint& p);

class ScanCurve : public results::ResultsVisitor {
 public:
  static constexpr std::size_t kExactPoints = 8192;

  void tablesBegin(std::int64_t) override { *this = ScanCurve(); }
  void scanRow(std::int64_t, int, const results::ScanPoint& p) override { add(p); }
  void add(const results::ScanPoint& p);

  // The points to draw, in file order; a point that cannot be drawn stands
  // for one or more in a row that break the curve.
  std::vector<results::ScanPoint> points() const;

  std::int64_t count() const { return count_; }
  std::int64_t gaps() const { return gaps_; }  // points that cannot be drawn
  // Over the points with a finite order, and the drawable ones for |Z|;
  // lo > hi when there are none.
  double orderLo() const { return orderLo_; }
  double orderHi() const { return orderHi_; }
  double zLo() const { return zLo_; }
  double zHi() const { return zHi_; }
  // The highest point whose neighbours in the scan are both lower.
  bool hasResonance() const { return hasResonance_; }
  const results::ScanPoint& resonance() const { return resonance_; }

 private:
  struct Kept {
    results::ScanPoint p;
    std::int64_t index = 0;
  };
  // A run of drawable points in one interval (up to four kept), or a break.
  struct Entry {
    bool gap = false;
    int n = 0;
    Kept kept[4];
  };

  void noteResonance(const results::ScanPoint& p);
  void compact();
  void merge();
  double cellOf(const Entry& e) const;
  static void join(Entry* into, const Entry& from);

  std::vector<Entry> entries_;
  double cell_ = 0;    // width of the intervals, a power of 2; 0 while every point is kept
  double origin_ = 0;  // where the first interval begins
  std::int64_t count_ = 0, gaps_ = 0;
  double orderLo_ = INFINITY, orderHi_ = -INFINITY, zLo_ = INFINITY, zHi_ = -INFINITY;
  results::ScanPoint before_[2];  // the two points before the latest, for the resonance
  bool hasResonance_ = false;
  results::ScanPoint resonance_;
};

}  // namespace plot
