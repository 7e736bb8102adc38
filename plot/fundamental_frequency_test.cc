#include "plot/fundamental_frequency.h"

#include <gtest/gtest.h>

namespace plot {
namespace {

results::BranchRow branch(double C, double L, double N) {
  results::BranchRow b;
  b.filter = true;
  b.C = C, b.L = L, b.N = N;
  return b;
}

// plant13's branches as its results file prints them: 60 Hz by hand,
// 1 / (2π · 4.7 · √(7.620 mH · 41.800 µF)) = 60.00 Hz; a 50 Hz branch of
// the same bank, L · (60/50)².
TEST(FundamentalFrequency, TheTuningOfEveryBranchGivesItBack) {
  const results::BranchRow b1 = branch(41.8, 7.62, 4.7), b2 = branch(27.9, 5.618, 6.7);
  EXPECT_EQ(fundamentalFrequency({b1, b2}), 60.0);
  EXPECT_EQ(fundamentalFrequency({branch(41.8, 7.62 * 1.44, 4.7)}), 50.0);
  // Branches that disagree, one that is not tuned, none at all.
  EXPECT_EQ(fundamentalFrequency({b1, branch(41.8, 7.62 * 1.44, 4.7)}), std::nullopt);
  EXPECT_EQ(fundamentalFrequency({branch(41.8, 7.62 * 1.2, 4.7)}), std::nullopt);
  EXPECT_EQ(fundamentalFrequency({branch(0, 84.193, 1)}), std::nullopt);
  EXPECT_EQ(fundamentalFrequency({}), std::nullopt);
}

}  // namespace
}  // namespace plot
