#include "analysis/records/free_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "analysis/records/input_error.h"
#include "tests/support/expect_throw.h"

namespace korvant {
namespace {

using test_support::expectThrowMessage;
using test_support::thrownMessage;

constexpr float kUnset = -7.0f;

// Reads one record of `count` values (all starting at kUnset) from `text`.
std::vector<float> readOne(const std::string& text, std::size_t count, int* lineAfter = nullptr) {
  std::istringstream in(text);
  LineSource source(in, "s.dat");
  std::vector<float> values(count, kUnset);
  std::vector<float*> slots;
  for (float& v : values) slots.push_back(&v);
  readFreeFormat(source, slots);
  if (lineAfter) *lineAfter = source.lineNumber();
  return values;
}

TEST(FreeFormat, SeparatorsNullsSlashAndRepeats) {
  using V = std::vector<float>;
  const float u = kUnset;
  struct Case {
    const char* text;
    V expected;
  } cases[] = {
      {"1 2\t3,4 , 5", V{1, 2, 3, 4, 5}},
      {"1,,3,4,5", V{1, u, 3, 4, 5}},
      {",2,3,4,5", V{u, 2, 3, 4, 5}},
      {"1 2 3/", V{1, 2, 3, u, u}},
      {"1 2 3 / 4 5", V{1, 2, 3, u, u}},
      {"3*1.5 2* 9", V{1.5f, 1.5f, 1.5f, u, u}},
      {"2* 9 8 7", V{u, u, 9, 8, 7}},
      {"99999999999999999999*2", V{2, 2, 2, 2, 2}},
      {"1 2 3 4 5 6 7", V{1, 2, 3, 4, 5}},
      {".5 5. -5 +5e1 2D-1", V{0.5f, 5, -5, 50, 0.2f}},
      {"1e-50 -1e-50 1e-40 3.4028235e38 0", V{0, 0, 1e-40f, 3.4028235e38f, 0}},
      {"1,\n,3 4 5", V{1, u, 3, 4, 5}},
      {"1\n,2 3 4 5", V{1, 2, 3, 4, 5}},
      {"1 2 3\n\n4 5 6", V{1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(readOne(c.text, 5), c.expected) << c.text;
}

TEST(FreeFormat, RecordContinuesOnLaterLinesAndLeavesTheRest) {
  std::istringstream in("10 0 4.8\n0 20 99\n2 3\n");
  LineSource source(in, "s.dat");
  float a[5] = {};
  readFreeFormat(source, {&a[0], &a[1], &a[2], &a[3], &a[4]});
  EXPECT_EQ(a[3], 0.0f);
  EXPECT_EQ(a[4], 20.0f);
  EXPECT_EQ(source.lineNumber(), 2);
  float b[2] = {};
  readFreeFormat(source, {&b[0], &b[1]});
  EXPECT_EQ(b[0], 2.0f);
  EXPECT_EQ(b[1], 3.0f);
}

TEST(FreeFormat, ConversionIsStraightToFloat) {
  // 1.00000005960464477539 lies exactly between two floats; going through
  // double first would round it differently from the direct conversion.
  EXPECT_EQ(readOne("1.000000059604644775390625000001", 1)[0], std::nextafter(1.0f, 2.0f));
  EXPECT_EQ(readOne("0.1", 1)[0], 0.1f);
}

// Whether a number is beyond the range or reads as 0 depends on its exponent
// and on where its first digit stands, however many digits that takes.
TEST(FreeFormat, RangeOfAVeryLongNumberIsJudgedWhole) {
  const std::string zeros(2'000'000, '0');
  const std::string beyond =
      thrownMessage<InputError>([&] { readOne("0." + zeros + "1e3000000", 1); });  // 10^999999
  EXPECT_EQ(beyond.rfind("s.dat:1: number beyond single precision '0.000", 0), 0u) << beyond;
  EXPECT_EQ(readOne("1" + zeros + "e-3000000", 1)[0], 0.0f);  // 10^-1000000
  EXPECT_EQ(readOne("0." + zeros + "1e2000005", 1)[0], 10000.0f);
}

TEST(FreeFormat, ErrorsNameTheFileLineAndText) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"1 2\n3 1.2.3", "s.dat:2: invalid number '1.2.3'"},
      {"abc", "s.dat:1: invalid number 'abc'"},
      {"1e", "s.dat:1: invalid number '1e'"},
      {"- 1", "s.dat:1: invalid number '-'"},
      {".", "s.dat:1: invalid number '.'"},
      {"0*5", "s.dat:1: invalid number '0*5'"},
      {"-2*5", "s.dat:1: invalid number '-2*5'"},
      {"*5", "s.dat:1: invalid number '*5'"},
      {"1x2", "s.dat:1: invalid number '1x2'"},
      {"1e99", "s.dat:1: number beyond single precision '1e99'"},
      {"-3.5e38", "s.dat:1: number beyond single precision '-3.5e38'"},
      {"1 2\n3\n", "s.dat:2: end of file inside a record (3 of 5 values read)"},
      {"", "s.dat:0: end of file inside a record (0 of 5 values read)"},
  };
  for (const Case& c : cases) {
    expectThrowMessage<InputError>([&] { readOne(c.text, 5); }, c.message);
  }
  expectThrowMessage<InputError>(
      [] {
        readOne(std::string("1 2\0"
                            "3",
                            5),
                5);
      },
      "s.dat:1: invalid number '2\\x003'");
}

}  // namespace
}  // namespace korvant
