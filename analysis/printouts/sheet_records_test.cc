/*
 * Feeds short texts through a LineSource to the sheet record reader and checks the fields, the
 * date and the errors. The good pair is followed by a further line, which shows how much input the
 * reader takes. The error cases compare only the start of the message, its source name and line
 * number.
 */
#include "analysis/printouts/sheet_records.h"

#include <gtest/gtest.h>

#include <sstream>

#include "analysis/records/input_error.h"
#include "tests/support/expect_throw.h"

namespace korvant {
namespace {

using test_support::thrownMessage;

TEST(SheetRecords, FixedColumnsOfThePairAndTheDate) {
  // The x stands in the skipped column 4 and "tail" lies beyond column 80, so neither may reach a
  // field; -99 is a valid number that is dropped.
  std::istringstream in(
      " 12xINFORME TECNICO CALCULO DE FILTROS            PLANTA NORTE 13.8 KV          tail\n"
      "-99 RULE\n"
      "next\n");
  LineSource source(in, "s.dat");
  SheetValues sheet;
  readSheetRecords(source, sheet, {3, 4, 126});
  EXPECT_EQ(sheet.sheetNumber, 12);
  EXPECT_EQ(sheet.sheetTag, "INFORME TECNICO ");
  EXPECT_EQ(sheet.title1, "CALCULO DE FILTROS            ");
  EXPECT_EQ(sheet.title2, "PLANTA NORTE 13.8 KV          ");
  EXPECT_EQ(sheet.ruleTag, "RULE            ");
  EXPECT_EQ(sheet.day, 3);
  EXPECT_EQ(sheet.month, 4);
  EXPECT_EQ(sheet.shortYear, 126);
  // Exactly two records are consumed, so the next line is still there for the caller.
  std::string_view line;
  ASSERT_TRUE(source.next(line));
  EXPECT_EQ(line, "next");
}

TEST(SheetRecords, TodaysDateIsACalendarDate) {
  const SheetDate today = todaysDate();
  EXPECT_GE(today.day, 1);
  EXPECT_LE(today.day, 31);
  EXPECT_GE(today.month, 1);
  EXPECT_LE(today.month, 12);
  EXPECT_GE(today.shortYear, 120);
}

TEST(SheetRecords, MissingRecordsAndBadNumbersAreInputErrors) {
  struct Case {
    const char* text;
    int line;
  };
  // The line number is that of the last line read: 0 for empty input, 1 when the second record is
  // missing.
  for (const Case& c : {Case{"", 0}, Case{"  1 TAG\n", 1}, Case{"1.5 TAG\n  2 RULE\n", 1},
                        Case{"  1 TAG\n  x RULE\n", 2}}) {
    std::istringstream in(c.text);
    LineSource source(in, "s.dat");
    SheetValues sheet;
    const std::string error = thrownMessage<InputError>([&] {
      readSheetRecords(source, sheet, {1, 1, 100});
    });
    EXPECT_EQ(error.rfind("s.dat:" + std::to_string(c.line) + ": ", 0), 0u) << error;
  }
}

}  // namespace
}  // namespace korvant
