#include "plot/axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace plot {
namespace {

TEST(Axis, LinearTicksAreMultiplesOfARoundStepInsideTheRange) {
  struct Case {
    double lo, hi;
    int maxTicks;
    double step, first, last;
    std::size_t count;
  };
  const Case cases[] = {
      {1, 25.9, 29, 1, 1, 25, 25},  // a scan from the fundamental: every order
      {1, 49.9, 29, 2, 2, 48, 24},           {0, 32.12, 6, 10, 0, 30, 4},
      {2.35, 2.65, 10, 0.05, 2.35, 2.65, 7}, {-3, 3, 7, 1, -3, 3, 7},
      {0, 1e6, 6, 200000, 0, 1e6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
    const LinearTicks t = linearTicks(c.lo, c.hi, c.maxTicks);
    EXPECT_DOUBLE_EQ(t.step, c.step);
    ASSERT_EQ(t.values.size(), c.count);
    EXPECT_NEAR(t.values.front(), c.first, 1e-9);
    EXPECT_NEAR(t.values.back(), c.last, 1e-9);
  }
}

// Ends no step can divide (an overflowing or infinite span, a NaN) give one
// tick at once, never an endless search for a step.
TEST(Axis, RangesWithoutARoundStepEndAtOnce) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const auto& [lo, hi] :
       {std::pair{0.0, inf}, {-1.7e308, 1.7e308}, {-inf, 5.0}, {0.0, std::nan("")}}) {
    SCOPED_TRACE(testing::Message() << lo << ".." << hi);
    const LinearTicks t = linearTicks(lo, hi, 6);
    ASSERT_EQ(t.values.size(), 1u);
    EXPECT_EQ(t.values.front(), lo);
  }
  const LinearTicks widest = linearTicks(0, 1.7e308, 6);
  EXPECT_DOUBLE_EQ(widest.step, 5e307);
  EXPECT_EQ(widest.values.size(), 4u);

  const Decades extreme = decadesAround(1e-320, 1.7e308);
  EXPECT_EQ(extreme.first, -300);
  EXPECT_EQ(extreme.last, 300);
}

TEST(Axis, RoundTopsAndDecades) {
  EXPECT_DOUBLE_EQ(roundUp(5.6), 6);
  EXPECT_DOUBLE_EQ(roundUp(32.12), 40);
  EXPECT_DOUBLE_EQ(roundUp(0.79), 0.8);
  EXPECT_DOUBLE_EQ(roundUp(8), 8);

  const Decades notch = decadesAround(0.103, 11.4);
  EXPECT_EQ(notch.first, -1);
  EXPECT_EQ(notch.last, 2);
  const Decades exact = decadesAround(10, 100);  // powers of ten are their own bounds
  EXPECT_EQ(exact.first, 1);
  EXPECT_EQ(exact.last, 2);
  const Decades flat = decadesAround(5, 5);
  EXPECT_EQ(flat.first, 0);
  EXPECT_EQ(flat.last, 1);
}

TEST(Axis, ScalesMapTheRangeEnds) {
  const Scale log{0.1, 100, 500, 170, true};
  EXPECT_DOUBLE_EQ(log.at(0.1), 500);
  EXPECT_DOUBLE_EQ(log.at(100), 170);
  EXPECT_NEAR(log.at(10), 500 - 330.0 * 2 / 3, 1e-9);
  const Scale lin{1, 25, 80, 960, false};
  EXPECT_DOUBLE_EQ(lin.at(13), 520);
}

TEST(Axis, LabelsCarryTheDecimalsOfTheStep) {
  EXPECT_EQ(tickLabel(5, 1), "5");
  EXPECT_EQ(tickLabel(2.5, 0.5), "2.5");
  EXPECT_EQ(tickLabel(0.01, 0.01), "0.01");
  EXPECT_EQ(tickLabel(200000, 200000), "200000");
  EXPECT_EQ(fixed(-0.0004, 3), "0.000");
}

}  // namespace
}  // namespace plot
