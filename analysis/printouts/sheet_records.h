#pragma once
// The sheet record reader: the texts and the number of the sheet header from
// a pair of fixed-column records, and the date of the run. A library routine;
// the analysis run does not call it.
//
//   first record   I3,1X,A16,A30,A30  sheet number, sheet tag, title 1, title 2
//   second record  I3,1X,A16          a number that is dropped, rule tag

#include "analysis/printouts/sheet_header.h"
#include "analysis/records/line_source.h"

namespace korvant {

struct SheetDate {
  int day = 0;
  int month = 0;
  int shortYear = 0;  // calendar year - 1900
};

SheetDate todaysDate();

// Throws InputError when the input ends before either record, or when
// columns 1 to 3 of either are not an integer.
void readSheetRecords(LineSource& in, SheetValues& sheet, const SheetDate& date = todaysDate());

}  // namespace korvant
