#include "dimensioning/faulting_float.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "dimensioning/fault.h"
#include "tests/support/expect_throw.h"

namespace dalmeno {
namespace {

using test_support::expectThrowMessage;

TEST(DalmenoSinglePrecision, StoresTheNearestFloatUpToTheRangeLimit) {
  EXPECT_EQ(f32(0.1), 0.1f);
  EXPECT_EQ(f32(-1e-45), -1e-45f);  // underflow to a subnormal is no fault
  EXPECT_EQ(f32(1e-50), 0.0f);
  EXPECT_EQ(f32(FLT_MAX), FLT_MAX);
  // Still rounds down to FLT_MAX: less than half a unit above it.
  EXPECT_EQ(f32(static_cast<double>(FLT_MAX) * (1 + 1e-9)), FLT_MAX);
}

TEST(DalmenoSinglePrecision, FaultsBeyondTheRangeAndOnAZeroDivisor) {
  expectThrowMessage<Fault>([] { f32(3.5e38); }, "Overflow");
  expectThrowMessage<Fault>([] { f32(-3.5e38); }, "Overflow");
  expectThrowMessage<Fault>([] { quot(1.0, 0.0); }, "Division by zero");
  expectThrowMessage<Fault>([] { quot(0.0, -0.0); }, "Division by zero");
  EXPECT_EQ(quot(-1.0, 4.0), -0.25);
}

}  // namespace
}  // namespace dalmeno
