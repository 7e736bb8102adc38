#include "plot/distortion_limits.h"

#include <gtest/gtest.h>

namespace plot {
namespace {

TEST(DistortionLimits, ByBusVoltageWithTheBandEndsIncluded) {
  struct Case {
    double kV, individual, total;
  };
  const Case cases[] = {
      {0.48, 5, 8},  {1.0, 5, 8},        {1.001, 3, 5},     {13.8, 3, 5},
      {69.0, 3, 5},  {69.001, 1.5, 2.5}, {161.0, 1.5, 2.5}, {161.001, 1, 1.5},
      {400, 1, 1.5}, {-13.8, 3, 5},  // a voltage given negative in the data file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kV);
    const DistortionLimits l = busVoltageLimits(c.kV);
    EXPECT_DOUBLE_EQ(l.individual, c.individual);
    EXPECT_DOUBLE_EQ(l.total, c.total);
  }
}

}  // namespace
}  // namespace plot
