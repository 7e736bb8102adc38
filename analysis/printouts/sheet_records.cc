/*
 * Fills the values of a sheet header from a date and two consecutive fixed-column records. Each
 * record is fetched by nextRecord and must open with an integer, which numberInColumns1To3 checks.
 * The date is stored before any reading and the first record's fields before the second is
 * fetched, so an InputError can leave the sheet partly filled.
 */
#include "analysis/printouts/sheet_records.h"

#include <ctime>
#include <optional>

#include "analysis/records/fixed_input.h"
#include "analysis/records/input_error.h"

namespace korvant {
namespace {

std::string_view nextRecord(LineSource& in, const char* which) {
  std::string_view line;
  if (!in.next(line)) {
    throw InputError(in.name(), in.lineNumber(),
                     std::string("end of file where the ") + which + " sheet record begins");
  }
  return line;
}

int numberInColumns1To3(const LineSource& in, std::string_view line) {
  const std::string field = textField(line, 0, 3);
  const std::optional<int> value = readIntegerField(field);
  if (!value) {
    throw InputError(in.name(), in.lineNumber(), "invalid number \"" + shownBytes(field) + "\"");
  }
  return *value;
}

}  // namespace

SheetDate todaysDate() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  // Without a local time the date is all zeros.
  if (local == nullptr) return {};
  // tm_mon counts from 0, so November is 10 and becomes 11; tm_year already counts from 1900.
  return {local->tm_mday, local->tm_mon + 1, local->tm_year};
}

void readSheetRecords(LineSource& in, SheetValues& sheet, const SheetDate& date) {
  sheet.day = date.day;
  sheet.month = date.month;
  sheet.shortYear = date.shortYear;

  const std::string_view first = nextRecord(in, "first");
  sheet.sheetNumber = numberInColumns1To3(in, first);
  sheet.sheetTag = textField(first, 4, 16);
  sheet.title1 = textField(first, 20, 30);
  sheet.title2 = textField(first, 50, 30);

  const std::string_view second = nextRecord(in, "second");
  // Called only for its check: a bad number throws, a good one is dropped.
  numberInColumns1To3(in, second);
  sheet.ruleTag = textField(second, 4, 16);
}

}  // namespace korvant
