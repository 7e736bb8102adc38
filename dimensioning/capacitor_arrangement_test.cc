#include "dimensioning/capacitor_arrangement.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "dimensioning/faulting_float.h"
#include "dimensioning/filter_dimensioning.h"
#include "dimensioning/number_text.h"
#include "tests/support/dalmeno_dialogue.h"

namespace dalmeno {
namespace {

// Column 1 of a calculation, then the arrangement with `answers` to its four
// questions; `asked` holds what the arrangement wrote.
struct DalmenoArrangement : testing::Test {
  WorkingValues w = startValues();
  Results r;
  std::string asked;

  void dimension() {
    std::ostringstream ignored;
    Console screen(ignored, 80, "\n");
    w.U = f32(1000.0 * w.UkV);
    fundamentalCurrent(w, r, screen);
    dimensionFilter(w, r, screen);
  }

  void arrange(const std::string& answers) {
    test_support::TypedDialogue typed;
    typed.answers(answers);
    arrangeCapacitors(w, r, typed.d);
    asked = typed.out.str();
  }

  // The question lines only, without the prompts.
  std::string questions() const {
    std::string lines;
    std::istringstream in(asked);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("? ", 0) == 0) line.erase(0, 2);
      if (!line.empty()) lines += line + "\n";
    }
    return lines;
  }

  std::string shown(int j, float Column::*q) const { return numberText(r.column(j).*q); }
};

TEST_F(DalmenoArrangement, StartValues) {
  dimension();
  arrange("\n\n\n\n");
  EXPECT_EQ(questions(),
            " 1 numero de capacitores en serie \n"
            " 10 tension de dimensionamiento de cada capacitor  kv \n"
            " 200 tamano de los capacitores kvar  \n"
            " 1 cantidad incremental entre alternativas 1 o 2\n");
  EXPECT_EQ(numberText(r.Nsc), " .8676983 ");
  EXPECT_EQ(numberText(r.Uuc), " 8.676984 ");
  EXPECT_EQ(numberText(r.Xu), " 500 ");

  struct Expected {
    float Column::*q;
    const char* values[3];
  } const table[] = {
      {&Column::Np, {" 14.05521 ", " 14 ", " 15 "}},
      {&Column::Nt, {" 42.16563 ", " 42 ", " 45 "}},
      {&Column::Xc, {" 35.574 ", " 35.71429 ", " 33.33333 "}},
      {&Column::I, {" 218.6933 ", " 217.8342 ", " 233.3938 "}},
  };
  for (const Expected& e : table)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(shown(j, e.q), e.values[j - 1]) << j;
  EXPECT_EQ(numberText(f32(r.column(2).Q / 1e6)), " 4.98036 ");
  EXPECT_EQ(numberText(f32(r.column(3).Q / 1e6)), " 5.3361 ");
  EXPECT_EQ(numberText(f32(r.column(2).Qk / 1e6)), " 8.4 ");
  EXPECT_EQ(numberText(f32(r.column(3).Qk / 1e6)), " 9 ");
}

TEST_F(DalmenoArrangement, At33kVTheSeriesCountIsSuggestedAndTheUnitVoltageFollowsTheAnswer) {
  struct Case {
    const char* seriesAnswer;
    const char* uuc;
    const char* unitQuestion;
  } const cases[] = {
      {"4", " 5.899552 ", " 5.899552 tension de dimensionamiento de cada capacitor  kv \n"},
      // 11.7991 kV is within 10% of the 10 kV in force, which stays
      // although two such units are short of the 23.59821 kV needed.
      {"2", " 11.7991 ", " 10 tension de dimensionamiento de cada capacitor  kv \n"},
  };
  for (const Case& c : cases) {
    w = startValues();
    w.UkV = 33;
    dimension();
    EXPECT_EQ(numberText(f32(r.column(1).Um / 1000.0)), " 23.59821 ");
    arrange(std::string(c.seriesAnswer) + "\n\n\n\n");
    EXPECT_EQ(numberText(r.Nsc), " 2.359821 ");
    EXPECT_EQ(numberText(r.Uuc), c.uuc);
    const std::string q = questions();
    EXPECT_EQ(q.substr(0, q.find('\n') + 1), " 2.359821 numero de capacitores en serie \n");
    EXPECT_NE(q.find(c.unitQuestion), std::string::npos) << q;
  }
}

TEST_F(DalmenoArrangement, ASuggestionNeedsMoreThanTenPercentDeviation) {
  struct Case {
    float Ns;
    const char* shown;
  } const cases[] = {
      {11.0f, " 11 "},  // 11 against 9: exactly 0.1
      {11.00001f, " 9 "},
      {7.3636365f, " 7.363636 "},  // just above 81/11, the bound from below
      {7.363636f, " 9 "},          // just under it
  };
  for (const Case& c : cases) {
    w = startValues();
    dimension();
    r.column(1).Um = 90000;  // Nsc = 9 with 10 kV units
    w.Ns = c.Ns;
    arrange("\n\n\n\n");
    EXPECT_EQ(asked.substr(0, asked.find('\n')),
              std::string(c.shown) + "numero de capacitores en serie ")
        << c.Ns;
  }
}

TEST_F(DalmenoArrangement, TheIncrementIsOfferedInRangeAndUsedAsTyped) {
  dimension();
  w.delta = 7;
  arrange("\n\n\n5\n");
  EXPECT_NE(asked.find(" 2 cantidad incremental"), std::string::npos);
  EXPECT_EQ(shown(3, &Column::Np), " 19 ");  // 14 + 5
  arrange("\n\n\n1.5\n");
  EXPECT_NE(asked.find(" 2 cantidad incremental"), std::string::npos);
  EXPECT_EQ(shown(3, &Column::Np), " 15.5 ");
}

TEST_F(DalmenoArrangement, AUnitTooLargeForTheBankStillGivesOneString) {
  dimension();
  arrange("\n\n50000\n\n");  // Xu = 2 ohm: Np1 below 1
  EXPECT_EQ(shown(1, &Column::Np), " 5.622083E-02 ");
  EXPECT_EQ(shown(2, &Column::Np), " 1 ");
  EXPECT_EQ(shown(3, &Column::Np), " 2 ");
}

TEST_F(DalmenoArrangement, AFractionalSeriesCountEntersEveryFormula) {
  w.UkV = 33;
  dimension();
  arrange("\n\n\n\n");  // 2.359821 in series and 10 kV units
  EXPECT_EQ(numberText(w.Ns), " 2.359821 ");
  EXPECT_EQ(shown(1, &Column::Sv), " 10000 ");
  EXPECT_EQ(shown(2, &Column::Nt), " 35.39731 ");  // 14 strings of 2.359821 units, three phases
}

}  // namespace
}  // namespace dalmeno
