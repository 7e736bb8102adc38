#pragma once
// The sheet header of the second style: a logo box, two titles, a sheet tag,
// the sheet number and the date, and a rule with its tag. A library routine
// beside the page header; the analysis run does not call it.

#include <string>

#include "analysis/records/sink.h"

namespace korvant {

struct SheetValues {
  std::string title1;    // 30 columns
  std::string title2;    // 30 columns
  std::string sheetTag;  // 16 columns
  int sheetNumber = 0;   // of the next sheet
  int day = 0;
  int month = 0;
  int shortYear = 0;    // calendar year - 1900
  std::string ruleTag;  // 16 columns
};

// Writes the 13 records and adds 1 to the sheet number. The date ends with
// "/19" and the two-digit short year before 2000, with "/" and the
// four-digit year from 2000 on, in the same five columns.
void writeSheetHeader(Sink& out, SheetValues& sheet);

}  // namespace korvant
