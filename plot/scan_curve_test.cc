#include "plot/scan_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace plot {
namespace {

using results::ScanPoint;

constexpr double kNaN = NAN;

TEST(ScanCurve, AShortScanKeepsEveryPointAndOneBreakForARunOfGaps) {
  ScanCurve curve;
  const ScanPoint in[] = {{2, 0.25, 4}, {2.5, 0, kNaN}, {3, 0, 0}, {3.5, 0.5, 2}, {4, 1, 1}};
  for (const ScanPoint& p : in) curve.add(p);
  const std::vector<ScanPoint> out = curve.points();
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].Z, 4);
  EXPECT_TRUE(std::isnan(out[1].Z));
  EXPECT_EQ(out[2].Z, 2);
  EXPECT_EQ(out[3].Z, 1);
  EXPECT_EQ(curve.gaps(), 2);
  EXPECT_EQ(curve.orderLo(), 2);
  EXPECT_EQ(curve.orderHi(), 4);
  EXPECT_EQ(curve.zLo(), 1);
  EXPECT_EQ(curve.zHi(), 4);
  EXPECT_FALSE(curve.hasResonance());  // the peak at 2 is the first point
}

// |Z| of a scan with sharp resonances, as a long scan shows them.
double impedance(double h) {
  return 1 + 50 / (1 + 400 * (h - 3.9) * (h - 3.9)) + 0.1 / (0.01 + std::fabs(h - 4.7));
}

TEST(ScanCurve, ALongScanKeepsTheHighestAndLowestPointOfEveryPixelColumn) {
  constexpr int kPoints = 1'000'000;
  constexpr double kFirst = 0.5, kStep = 1e-5;
  constexpr int kColumns = 880;  // the width of the plot area
  std::vector<double> lo(kColumns, INFINITY), hi(kColumns, -INFINITY);
  const double span = (kPoints - 1) * kStep;
  const auto column = [&](double h) {
    return std::clamp(static_cast<int>((h - kFirst) / span * kColumns), 0, kColumns - 1);
  };
  ScanCurve curve;
  for (int i = 0; i < kPoints; ++i) {
    const double h = kFirst + i * kStep, z = impedance(h);
    curve.add({h, 1 / z, z});
    lo[column(h)] = std::min(lo[column(h)], z);
    hi[column(h)] = std::max(hi[column(h)], z);
  }
  const std::vector<ScanPoint> out = curve.points();
  EXPECT_LE(out.size(), 4 * ScanCurve::kExactPoints);
  EXPECT_GT(out.size(), 2u * kColumns);
  // Kept in file order; each column's extremes are kept, at most half a
  // column away (the intervals do not line up with the columns).
  for (std::size_t i = 1; i < out.size(); ++i) ASSERT_GT(out[i].order, out[i - 1].order);
  for (int c = 0; c < kColumns; ++c) {
    double keptLo = INFINITY, keptHi = -INFINITY;
    for (const ScanPoint& p : out) {
      const double x = (p.order - kFirst) / span * kColumns;
      if (x >= c - 0.5 && x <= c + 1.5) {
        keptLo = std::min(keptLo, p.Z), keptHi = std::max(keptHi, p.Z);
      }
    }
    ASSERT_LE(keptLo, lo[c]) << "column " << c;
    ASSERT_GE(keptHi, hi[c]) << "column " << c;
  }
  EXPECT_EQ(curve.count(), kPoints);
  EXPECT_EQ(curve.zHi(), *std::max_element(hi.begin(), hi.end()));
  ASSERT_TRUE(curve.hasResonance());
  EXPECT_NEAR(curve.resonance().order, 3.9, 1e-4);
}

TEST(ScanCurve, AScanThatJumpsToAndFroStaysSmall) {
  ScanCurve curve;
  for (int i = 0; i < 200'000; ++i) {
    curve.add({i % 2 ? 1e6 : -1e6, 1, 1.0 + i % 7});
    if (i % 3 == 0) curve.add({kNaN, kNaN, kNaN});
  }
  EXPECT_LE(curve.points().size(), 4 * ScanCurve::kExactPoints);
  EXPECT_EQ(curve.zLo(), 1);
  EXPECT_EQ(curve.zHi(), 7);
}

}  // namespace
}  // namespace plot
