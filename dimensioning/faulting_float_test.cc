#include "dimensioning/faulting_float.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "dimensioning/fault.h"

namespace dalmeno {
namespace {

std::string faultOf(void (*f)()) {
  try {
    f();
  } catch (const Fault& fault) {
    return fault.name;
  }
  return "";
}

TEST(DalmenoSinglePrecision, StoresTheNearestFloatUpToTheRangeLimit) {
  EXPECT_EQ(f32(0.1), 0.1f);
  EXPECT_EQ(f32(-1e-45), -1e-45f);  // underflow to a subnormal is no fault
  EXPECT_EQ(f32(1e-50), 0.0f);
  EXPECT_EQ(f32(FLT_MAX), FLT_MAX);
  // Still rounds down to FLT_MAX: less than half a unit above it.
  EXPECT_EQ(f32(static_cast<double>(FLT_MAX) * (1 + 1e-9)), FLT_MAX);
}

TEST(DalmenoSinglePrecision, FaultsBeyondTheRangeAndOnAZeroDivisor) {
  EXPECT_EQ(faultOf([] { f32(3.5e38); }), "Overflow");
  EXPECT_EQ(faultOf([] { f32(-3.5e38); }), "Overflow");
  EXPECT_EQ(faultOf([] { quot(1.0, 0.0); }), "Division by zero");
  EXPECT_EQ(faultOf([] { quot(0.0, -0.0); }), "Division by zero");
  EXPECT_EQ(quot(-1.0, 4.0), -0.25);
}

}  // namespace
}  // namespace dalmeno
