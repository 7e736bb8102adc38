#include "analysis/printouts/sheet_header.h"

#include "analysis/records/layout.h"
#include "analysis/records/record_writer.h"

namespace korvant {
namespace {

const Layout& titleRecords() {
  static const Layout layout(R"("1",T76,"!",T110,"!"/)"
                             R"(" ","  _______ ",T20,">",28X,"<"/)"
                             R"(" "," !       !"/)"
                             R"(" "," !___ ___!",T55,A16/)"
                             R"(" "," *  ! !  *",T20,A30/)"
                             R"(" "," *TRALVEK*",T55,"  HOJA N - ",I3/)"
                             R"(" "," *  ! !  *",T20,A30)");
  return layout;
}

// Columns 63 to 67 hold the year either way.
const Layout& dateBefore2000() {
  static const Layout layout(R"(" "," *  !_!  *",T58,I2,"/",I2,"/19",I2)");
  return layout;
}

const Layout& dateFrom2000() {
  static const Layout layout(R"(" "," *  !_!  *",T58,I2,"/",I2,"/",I4)");
  return layout;
}

const Layout& ruleRecords() {
  static const Layout layout(R"(" "," *********"//)"
                             R"(" ","   QUELP  ",T13,42"-",A16//)");
  return layout;
}

void writeDateRecord(Sink& out, const SheetValues& sheet) {
  if (sheet.shortYear < 100) {
    writeRecord(out, dateBefore2000(), {sheet.day, sheet.month, sheet.shortYear});
  } else {
    writeRecord(out, dateFrom2000(), {sheet.day, sheet.month, sheet.shortYear + 1900});
  }
}

}  // namespace

void writeSheetHeader(Sink& out, SheetValues& sheet) {
  writeRecord(out, titleRecords(),
              {std::string_view(sheet.sheetTag), std::string_view(sheet.title1), sheet.sheetNumber,
               std::string_view(sheet.title2)});
  writeDateRecord(out, sheet);
  writeRecord(out, ruleRecords(), {std::string_view(sheet.ruleTag)});
  ++sheet.sheetNumber;
}

}  // namespace korvant
