#include "dimensioning/filter_dimensioning.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "dimensioning/fault.h"
#include "dimensioning/faulting_float.h"
#include "dimensioning/number_text.h"
#include "tests/support/expect_throw.h"

namespace dalmeno {
namespace {

using test_support::expectThrowMessage;

struct DalmenoDimensioning : testing::Test {
  WorkingValues w = startValues();
  Results r;
  std::ostringstream out;
  Console screen{out, 80, "\n"};

  void run() {
    w.U = f32(1000.0 * w.UkV);
    fundamentalCurrent(w, r, screen);
    dimensionFilter(w, r, screen);
  }
};

TEST_F(DalmenoDimensioning, StartValuesGiveTheFiguresOfTheHandCalculation) {
  run();
  // The first voltage ends at column 42, a zone start: the second one goes
  // a whole zone further, to column 57.
  EXPECT_EQ(out.str(),
            "corriente fundamental          a 218.6933 \n"
            "tension fund. s/capacit.      kv 13.475 \n"
            "potencia capacitiva         mvar 5.104167 \n"
            "reactancia capacitiva        ohm 35.574 \n"
            "reactancia inductiva         ohm .726 \n"
            "tension de dimensionamiento   kv 8.287994 " +
                std::string(14, ' ') +
                " 8.676984 \n"
                "corriente fundamental          a 218.6933 \n"
                "capacidad por fase        microf 89.47826 \n"
                "inductancia por fase      milihy 2.31093 \n"
                "potencia capacitores         mva 6.349304 \n"
                "tension aplicada sobre rama   kV 8.676984 \n");
  EXPECT_EQ(r.Ufc, 13475.0f);  // U·49/48
}

TEST_F(DalmenoDimensioning, OrdersBelow1GiveNegativeRatingsWithoutFault) {
  w.n = 0.5f;
  run();
  EXPECT_EQ(numberText(f32(r.Ufc / 1000.0)), "-4.4 ");  // 0.25 / -0.75 · 13200
  EXPECT_LT(r.column(1).Xc, 0);
  EXPECT_LT(r.column(1).Um, 0);
}

TEST_F(DalmenoDimensioning, Order1IsADivisionByZeroBeforeAnyRatingIsWritten) {
  w.n = 1;
  w.U = f32(1000.0 * w.UkV);
  fundamentalCurrent(w, r, screen);
  const std::string currentLine = out.str();
  expectThrowMessage<Fault>([&] { dimensionFilter(w, r, screen); }, "Division by zero");
  EXPECT_EQ(out.str(), currentLine);
}

TEST_F(DalmenoDimensioning, AResultBeyondTheFloatRangeIsAnOverflow) {
  w.Qn = 1e33f;  // 1e39 var
  expectThrowMessage<Fault>([&] { run(); }, "Overflow");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace dalmeno
