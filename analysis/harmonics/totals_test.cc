#include "analysis/harmonics/totals.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/bank/branch_calculations.h"

namespace korvant {
namespace {

TEST(BlockTotals, HarmonicsThenFundamental) {
  BlockTotals t;
  t.addHarmonic({3, 30, 300, 1});
  t.addHarmonic({4, 40, 400, 0});
  EXPECT_EQ(t.sum.CORR, 7.0f);
  EXPECT_EQ(t.squares.CORR, 25.0f);
  t.closeHarmonics();
  EXPECT_EQ(t.squares.CORR, 5.0f);
  EXPECT_EQ(t.squares.DU, 50.0f);
  EXPECT_EQ(t.squares.DUL, 1.0f);
  t.addFundamental({12, 120, 1200, 0});
  EXPECT_EQ(t.sum.CORR, 19.0f);
  EXPECT_EQ(t.squares.CORR, 13.0f);
  EXPECT_EQ(t.sum.DUC, 1900.0f);
  EXPECT_EQ(t.squares.DUC, 1300.0f);
}

TEST(BlockTotals, WithoutHarmonicsTheTotalsAreTheFundamental) {
  BlockTotals t;
  t.closeHarmonics();
  EXPECT_EQ(t.sum.DU, 0.0f);
  EXPECT_EQ(t.squares.DU, 0.0f);
  t.addFundamental({167.999f, 7630.058f, 7911.188f, 281.23f});
  EXPECT_EQ(t.sum.CORR, 167.999f);
  EXPECT_EQ(t.squares.CORR, 167.999f);
  EXPECT_EQ(t.squares.DUL, 281.23f);
}

TEST(Fundamental, PhaseVoltageDividesBy173) {
  EXPECT_NEAR(phaseVoltage(13.2f), 7630.0578f, 0.0005f);
  EXPECT_NEAR(phaseVoltage(13.8f), 7976.8786f, 0.0005f);
}

TEST(Fundamental, DampedBranchInItsUndampedForm) {
  const float W1 = angularFrequency(50);
  Branch damped{10, 0, 4.8f, 0, 20};
  ASSERT_TRUE(completeBranch(damped, W1));
  Branch undamped = damped;
  undamped.RP = 0;
  const float UF = phaseVoltage(13.2f);
  const FundamentalRow a = filterFundamental(damped, W1, UF);
  const FundamentalRow b = filterFundamental(undamped, W1, UF);
  EXPECT_EQ(a.Z1.re, damped.RS);
  EXPECT_EQ(a.Z1.im, b.Z1.im);
  EXPECT_EQ(a.q.CORR, b.q.CORR);
  // XL = 13.81554 and XC = 318.3099 ohm: I1 = UF/|Z1|, UC1 = XC·I1, UL1 = XL·I1.
  const double XL = 13.815535, XC = 318.309942;
  const double I1 = 7630.0578 / std::hypot(1.3815536, XL - XC);
  EXPECT_NEAR(a.Z1.im, XL - XC, 1e-4);
  EXPECT_NEAR(a.q.CORR, I1, 1e-6 * I1);
  EXPECT_NEAR(a.q.DUC, XC * I1, 1e-6 * XC * I1);
  EXPECT_NEAR(a.q.DUL, XL * I1, 1e-6 * XL * I1);
  EXPECT_EQ(a.q.DU, UF);
}

TEST(Fundamental, NetworkCurrent) {
  const Network network{500, 10, 13.2f, 50};
  const float UF = phaseVoltage(13.2f);
  const float IP = UF / 17.424f, IQ = UF / 34.848f;
  struct Case {
    Load load;
    float IF;
    double expected;
  } cases[] = {
      {{10, 5}, 0, std::hypot(IP, IQ)},
      {{10, 5}, 100, std::hypot(IP, IQ - 100)},
      {{10, 5}, 300, std::hypot(IP, IQ - 300)},
      {{10, 0}, 100, std::hypot(IP, 100)},  // the filter currents flow in the network
      {{0, 5}, 100, IQ - 100},
      {{0, 0}, 100, 100},
  };
  for (const Case& c : cases) {
    FundamentalCurrents currents;
    currents.IF = c.IF;
    const FundamentalRow r = loadResistanceFundamental(c.load, network, UF, currents);
    const FundamentalRow x = loadReactanceFundamental(c.load, network, UF, currents);
    const FundamentalRow n = networkFundamental(network, UF, currents);
    EXPECT_NEAR(n.q.CORR, c.expected, 1e-6 * c.expected) << c.load.PLOAD << " " << c.IF;
    // The load rows carry the load's own currents.
    EXPECT_EQ(r.q.CORR, c.load.PLOAD > 0 ? f32(UF / 17.424) : 0.0f);
    EXPECT_EQ(x.q.CORR, c.load.QLOAD > 0 ? f32(UF / 34.848) : 0.0f);
  }
}

TEST(Fundamental, AbsentEquivalentElements) {
  const float UF = phaseVoltage(13.2f);
  FundamentalCurrents currents;
  currents.IF = 50;
  const FundamentalRow r = loadResistanceFundamental(Load{}, Network{}, UF, currents);
  const FundamentalRow x = loadReactanceFundamental(Load{}, Network{}, UF, currents);
  const FundamentalRow n = networkFundamental(Network{0, 10, 13.2f, 50}, UF, currents);
  for (const FundamentalRow& f : {r, x, n}) {
    EXPECT_EQ(f.Z1.re, 0.0f);
    EXPECT_EQ(f.Z1.im, 0.0f);
    EXPECT_EQ(f.q.CORR, 0.0f);
    EXPECT_EQ(f.q.DU, UF);
  }
}

}  // namespace
}  // namespace korvant
