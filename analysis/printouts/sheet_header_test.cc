/*
 * Checks the printed sheet header byte for byte, first as a whole and then only in its date
 * columns over several years. sheetOn supplies the values, writeSheetHeader prints them to a text
 * sink, and recordNumber cuts the date record out of the collected text. The whole-header case
 * also checks the sheet number that the call changes in the caller's struct.
 */
#include "analysis/printouts/sheet_header.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/records/text_sink.h"

namespace korvant {
namespace {

SheetValues sheetOn(int day, int month, int shortYear) {
  return {"CALCULO DE FILTROS            ",
          "PLANTA NORTE 13.8 KV          ",
          "INFORME TECNICO ",
          7,
          day,
          month,
          shortYear,
          "HOJA DE CALCULO "};
}

// Records count from 1 and n must lie within the text: a failed find gives npos, and adding 1
// wraps it to 0, back to the first record.
std::string recordNumber(const std::string& text, int n) {
  std::size_t begin = 0;
  for (int i = 1; i < n; ++i) begin = text.find('\n', begin) + 1;
  return text.substr(begin, text.find('\n', begin) - begin);
}

TEST(SheetHeader, ThirteenRecordsInTheirColumns) {
  TextSink out;
  SheetValues sheet = sheetOn(5, 11, 89);
  writeSheetHeader(out, sheet);
  const std::string blanks(110, ' ');
  EXPECT_EQ(out.text, "1" + blanks.substr(0, 74) + "!" + blanks.substr(0, 33) +
                          "!\n"
                          "   _______         >                            <\n"
                          "  !       !\n"
                          "  !___ ___!" +
                          blanks.substr(0, 43) +
                          "INFORME TECNICO \n"
                          "  *  ! !  *        CALCULO DE FILTROS            \n"
                          "  *TRALVEK*" +
                          blanks.substr(0, 43) +
                          "  HOJA N -   7\n"
                          "  *  ! !  *        PLANTA NORTE 13.8 KV          \n"
                          "  *  !_!  *" +
                          blanks.substr(0, 46) +
                          " 5/11/1989\n"
                          "  *********\n"
                          "\n"
                          "    QUELP   " +
                          std::string(42, '-') +
                          "HOJA DE CALCULO \n"
                          "\n"
                          "\n");
  EXPECT_EQ(sheet.sheetNumber, 8);
}

TEST(SheetHeader, DateColumnsWhateverTheYear) {
  struct Case {
    int day, month, shortYear;
    const char* columns58To67;
  };
  // Month 123 does not fit its two columns and turns into asterisks; short year 5 is padded with a
  // blank, not a zero.
  for (const Case& c : {Case{24, 12, 99, "24/12/1999"}, Case{1, 1, 100, " 1/ 1/2000"},
                        Case{3, 4, 126, " 3/ 4/2026"}, Case{31, 123, 5, "31/**/19 5"}}) {
    TextSink out;
    SheetValues sheet = sheetOn(c.day, c.month, c.shortYear);
    writeSheetHeader(out, sheet);
    // Column 58 is index 57, after 11 characters of the box and 46 blanks.
    EXPECT_EQ(recordNumber(out.text, 8).substr(57), c.columns58To67) << c.shortYear;
  }
}

}  // namespace
}  // namespace korvant
