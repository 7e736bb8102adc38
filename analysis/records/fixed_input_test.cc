#include "analysis/records/fixed_input.h"

#include <gtest/gtest.h>

namespace korvant {
namespace {

TEST(FixedInput, TextFieldPadsShortLines) {
  EXPECT_EQ(textField("TITLE", 0, 8), "TITLE   ");
  EXPECT_EQ(textField("abcdef", 2, 3), "cde");
  EXPECT_EQ(textField("ab", 5, 3), "   ");
}

TEST(FixedInput, IntegerFieldIgnoresBlanks) {
  struct Case {
    const char* columns;
    std::optional<int> expected;
  } cases[] = {
      {"1", 1},
      {" ", 0},
      {"", 0},
      {"+", 0},
      {"-", 0},
      {"  7", 7},
      {"1 2", 12},
      {"-12", -12},
      {"*", std::nullopt},
      {"C", std::nullopt},
      {"\t", std::nullopt},
      {"1-", std::nullopt},
      {"99999999999", std::nullopt},
      {"-2147483648", -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(readIntegerField(c.columns), c.expected) << c.columns;
}

}  // namespace
}  // namespace korvant
