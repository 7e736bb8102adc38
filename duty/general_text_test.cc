#include "duty/general_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace duty {
namespace {

std::string library(double value, int digits) {
  char text[64];
  return std::string(
      text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr);
}

std::string general(double value, int digits) {
  char text[64];
  return std::string(text, writeGeneral(text, text + sizeof text, value, digits));
}

TEST(GeneralText, TheLibrarysTextForChosenValues) {
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           0.5,
                           2.5,
                           1234567.5,
                           12345675.0,
                           1234568.5,
                           9.9999995,
                           9.9999994999,
                           99999995,
                           0.0001,
                           0.00009999,
                           0.000099999995,
                           1e-5,
                           1234567,
                           12345678,
                           123456789,
                           1e15,
                           1e21,
                           1e-300,
                           1e300,
                           5e-324,
                           1.7976931348623157e308,
                           0.1,
                           0.3,
                           2.0 / 3,
                           100.0 / 3,
                           -0.00123456789,
                           1e7,
                           9999999,
                           9999999.5,
                           0.1234565,
                           0.12345650000000001,
                           1e99,
                           9.9999999e99,
                           1e100,
                           9.99999996e-91};
  for (int digits : {1, 3, 6, 7, 8, 15, 17}) {
    for (double v : values) {
      EXPECT_EQ(general(v, digits), library(v, digits)) << v << " to " << digits << " digits";
      EXPECT_EQ(general(-v, digits), library(-v, digits)) << -v << " to " << digits;
    }
  }
  EXPECT_EQ(general(1.0 / 0.0, 7), "inf");
}

// Random bit patterns over the whole range, and values of few decimal digits,
// whose shortest text often ends on a tie.
TEST(GeneralText, TheLibrarysTextForManyValues) {
  std::mt19937_64 random(17);
  int differences = 0;
  for (int i = 0; i < 500'000 && differences < 10; ++i) {
    const std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    const int digits = 1 + static_cast<int>(random() % 16);
    if (general(value, digits) != library(value, digits)) {
      ADD_FAILURE() << value << " to " << digits << " digits: " << general(value, digits)
                    << " against " << library(value, digits);
      ++differences;
    }
    const double decimal = static_cast<double>(random() % 100'000'000) *
                           std::pow(10.0, static_cast<int>(random() % 40) - 20);
    for (int d : {6, 7}) {
      if (general(decimal, d) != library(decimal, d)) {
        ADD_FAILURE() << decimal << " to " << d << " digits: " << general(decimal, d) << " against "
                      << library(decimal, d);
        ++differences;
      }
    }
  }
}

}  // namespace
}  // namespace duty
