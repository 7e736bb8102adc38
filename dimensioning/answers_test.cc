#include "dimensioning/answers.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/dalmeno_dialogue.h"

namespace dalmeno {
namespace {

using Kind = NumberAnswer::Kind;

TEST(DalmenoReadNumber, NumbersAndWhatIsAskedAgain) {
  struct Case {
    const char* line;
    Kind kind;
    float value;
  } const cases[] = {
      {"", Kind::Number, 0.0f},
      {"   ", Kind::Number, 0.0f},
      {"0", Kind::Number, 0.0f},
      {"-3", Kind::Number, -3.0f},
      {"+3", Kind::Number, 3.0f},
      {"  33  ", Kind::Number, 33.0f},
      {"5.", Kind::Number, 5.0f},
      {".5", Kind::Number, 0.5f},
      {"13.2", Kind::Number, 13.2f},
      {"1.5e3", Kind::Number, 1500.0f},
      {"2E-2", Kind::Number, 0.02f},
      {"1e+2", Kind::Number, 100.0f},
      {"1e-50", Kind::Number, 0.0f},  // too small reads as 0
      {"0.000e999", Kind::Number, 0.0f},
      {"abc", Kind::Redo, 0.0f},
      {"12abc", Kind::Redo, 0.0f},
      {"5,6", Kind::Redo, 0.0f},
      {".", Kind::Redo, 0.0f},
      {"-", Kind::Redo, 0.0f},
      {"5e", Kind::Redo, 0.0f},
      {"5e+", Kind::Redo, 0.0f},
      {"1 2", Kind::Redo, 0.0f},
      {"\t5", Kind::Redo, 0.0f},  // only blanks are skipped
      {"5\t", Kind::Redo, 0.0f},
      {"1d3", Kind::Redo, 0.0f},
      {"1e39", Kind::Overflow, 0.0f},
      {"-1e39", Kind::Overflow, 0.0f},
      {"340282357000000000000000000000000000000", Kind::Overflow, 0.0f},
      {"0.0000001e46", Kind::Overflow, 0.0f},
      {"1e99999999999999", Kind::Overflow, 0.0f},
  };
  for (const Case& c : cases) {
    const NumberAnswer a = readNumber(c.line);
    EXPECT_EQ(a.kind, c.kind) << '"' << c.line << '"';
    if (c.kind == Kind::Number) {
      EXPECT_EQ(a.value, c.value) << '"' << c.line << '"';
    }
  }
}

// Overflow or 0 depends on the exponent and on where the first digit stands,
// however many digits that takes.
TEST(DalmenoReadNumber, RangeOfAVeryLongNumberIsJudgedWhole) {
  const std::string zeros(2'000'000, '0');
  EXPECT_EQ(readNumber("0." + zeros + "1e3000000").kind, Kind::Overflow);  // 10^999999
  const NumberAnswer small = readNumber("1" + zeros + "e-3000000");        // 10^-1000000
  EXPECT_EQ(small.kind, Kind::Number);
  EXPECT_EQ(small.value, 0.0f);
  const NumberAnswer fits = readNumber("0." + zeros + "1e2000005");
  EXPECT_EQ(fits.kind, Kind::Number);
  EXPECT_EQ(fits.value, 10000.0f);
}

TEST(DalmenoReadText, QuotesCommasAndBlanks) {
  struct Case {
    const char* line;
    std::optional<std::string> text;
  } const cases[] = {
      {"", ""},
      {"s", "s"},
      {" s ", "s"},
      {"\t s", "s"},
      {"si", "si"},
      {"hoja 2  ", "hoja 2"},
      {"s,n", std::nullopt},
      {"s,", std::nullopt},
      {"\"a, b\"", "a, b"},
      {"  \"  lead, blanks \"  ", "  lead, blanks "},
      {"\"no closing quote, fine", "no closing quote, fine"},
      {"\"q\"x", std::nullopt},
      {"\"q\",x", std::nullopt},
      {"it\"s", "it\"s"},
  };
  for (const Case& c : cases) EXPECT_EQ(readText(c.line), c.text) << '"' << c.line << '"';
}

struct DalmenoDialogue : testing::Test, test_support::TypedDialogue {};

TEST_F(DalmenoDialogue, AskValueKeepsTheValueForZeroNegativeAndEmptyAnswers) {
  answers("0\n-3\n\n2.5\n");
  float v = 7;
  askValue(d, v, "orden de sintonia               ");
  EXPECT_EQ(v, 7.0f);
  askValue(d, v, "orden");
  askValue(d, v, "orden");
  EXPECT_EQ(v, 7.0f);
  askValue(d, v, "orden");
  EXPECT_EQ(v, 2.5f);
  EXPECT_EQ(out.str(),
            " 7 orden de sintonia               \n?  7 orden\n?  7 orden\n?  7 orden\n? ");
}

TEST_F(DalmenoDialogue, AskValueRedoesWithThePromptOnly) {
  answers("abc\n12abc\n5,6\n1e39\n6\r\n");
  float v = 7;
  askValue(d, v, "orden");
  EXPECT_EQ(v, 6.0f);
  EXPECT_EQ(out.str(),
            " 7 orden\n? Redo from start\n? Redo from start\n? Redo from start\n? Overflow\nRedo "
            "from start\n? ");
}

TEST_F(DalmenoDialogue, YesIsExactlySOrCapitalS) {
  answers("S\ns\n s \n\"s\"\nsi\nSi\ny\nn\n\n");
  const bool expected[] = {true, true, true, true, false, false, false, false, false};
  for (bool e : expected) EXPECT_EQ(askYesNo(d, "desea otro calculo s/n   "), e);
  EXPECT_EQ(in.peek(), EOF);
}

TEST_F(DalmenoDialogue, AskYesNoRedoesWithTheQuestion) {
  answers("s,n\ns\n");
  EXPECT_TRUE(askYesNo(d, "confirma imprimir s/n   "));
  EXPECT_EQ(out.str(), "confirma imprimir s/n   Redo from start\nconfirma imprimir s/n   ");
}

TEST_F(DalmenoDialogue, EndOfInputAtAQuestion) {
  answers("5");  // a last line without line end is still an answer
  float v = 1;
  askValue(d, v, "q");
  EXPECT_EQ(v, 5.0f);
  EXPECT_THROW(askValue(d, v, "q"), EndOfInput);
  EXPECT_THROW(askYesNo(d, "q"), EndOfInput);
}

}  // namespace
}  // namespace dalmeno
