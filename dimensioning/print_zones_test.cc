#include "dimensioning/print_zones.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace dalmeno {
namespace {

const std::string kLabel(28, 'L');

// A label and values as one value list: zone separators between the values,
// a line end after the last.
std::string row(int width, const std::vector<float>& values) {
  std::ostringstream out;
  Console c(out, width, "|\n");
  c.text(kLabel);
  for (std::size_t i = 0; i < values.size(); ++i)
    c.number(values[i], i + 1 < values.size() ? Sep::Zone : Sep::LineEnd);
  return out.str();
}

TEST(DalmenoPrintZones, ValuesStartAtColumns29_43_57) {
  // Zones of 14 columns from column 29 (28 counted from 0).
  const std::string expected =
      kLabel + " 13.2 " + std::string(8, ' ') + " 13.86 " + std::string(7, ' ') + "-.25 |\n";
  EXPECT_EQ(row(80, {13.2f, 13.86f, -0.25f}), expected);
  EXPECT_EQ(row(Console::kUnlimited, {13.2f, 13.86f, -0.25f}), expected);
}

TEST(DalmenoPrintZones, AFourteenCharacterNumberPushesTheNextValueOneZoneOn) {
  // " 1.234568E+07 " ends exactly at column 42, a zone start.
  const std::string wide = kLabel + " 1.234568E+07 " + std::string(14, ' ') + " 5 ";
  EXPECT_EQ(row(80, {12345678.0f, 5.0f}), wide + "|\n");
  // The third value would start in column 71: the console ends the line
  // instead, the sheet file carries the zone separator out.
  EXPECT_EQ(row(80, {12345678.0f, 5.0f, 6.0f}), wide + "|\n 6 |\n");
  EXPECT_EQ(row(Console::kUnlimited, {12345678.0f, 5.0f, 6.0f}),
            wide + std::string(11, ' ') + " 6 |\n");
}

TEST(DalmenoPrintZones, ConsoleEndsTheLineAtAZoneSeparatorFromColumn57On) {
  struct Case {
    int column;  // counted from 0
    const char* expected;
  };
  const Case cases[] = {
      {0, "              x"},  // a zone start advances a whole zone
      {41, " x"},
      {42, "              x"},
      {55, " x"},
      {56, "|\nx"},
      {60, "|\nx"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    Console console(out, 80, "|\n");
    console.text(std::string(static_cast<std::size_t>(c.column), '.'), Sep::Zone);
    console.text("x");
    EXPECT_EQ(out.str(), std::string(static_cast<std::size_t>(c.column), '.') + c.expected)
        << c.column;
  }
}

TEST(DalmenoPrintZones, ALongItemStartsANewLineUnlessAtColumn0) {
  std::ostringstream out;
  Console c(out, 80, "|\n");
  const std::string head = " TRALVEK          ";  // 18 columns
  c.text(head);
  c.text(std::string(62, 't'), Sep::LineEnd);  // fits exactly
  c.text(head);
  c.text(std::string(63, 't'), Sep::LineEnd);
  c.text(std::string(113, 'w'), Sep::LineEnd);  // written whole at column 0
  EXPECT_EQ(out.str(), head + std::string(62, 't') + "|\n" + head + "|\n" + std::string(63, 't') +
                           "|\n" + std::string(113, 'w') + "|\n");

  std::ostringstream sheet;
  Console file(sheet, Console::kUnlimited, "\r\n");
  file.text(head);
  file.text(std::string(300, 't'), Sep::LineEnd);
  EXPECT_EQ(sheet.str(), head + std::string(300, 't') + "\r\n");
}

TEST(DalmenoPrintZones, AnAnswerPutsTheColumnBackTo0) {
  std::ostringstream out;
  Console c(out, 80, "\n");
  c.text("? ");
  c.answered();
  c.text(std::string(80, 'a'));  // would not fit behind the prompt
  EXPECT_EQ(out.str(), "? " + std::string(80, 'a'));
}

}  // namespace
}  // namespace dalmeno
