#pragma once
// The 23-row result table, and the sheet: a header and the table in a file
// that is then shown page by page and, on request, printed.

#include <string>
#include <string_view>
#include <vector>

#include "dimensioning/answers.h"
#include "dimensioning/print_zones.h"
#include "dimensioning/printer.h"
#include "dimensioning/sheet_store.h"
#include "dimensioning/working_values.h"

namespace dalmeno {

// The inputs and the three result columns, one value list per row.
void printResultTable(Console& target, const WorkingValues& w, const Results& r);

// The whole sheet file: 30 lines ended by CR LF. `date` is MM-DD-YYYY.
std::string sheetText(const TextSettings& texts, const WorkingValues& w, const Results& r,
                      std::string_view date);

// The lines of a text file, without their line ends.
std::vector<std::string> fileLines(std::string_view content);

// Offers to replace `setting`; an empty answer, or blanks only, keeps it.
void askNewText(Dialogue& d, std::string& setting);

// The file on the console, with a pause after every 20 lines and at the end.
// At most the lines and bytes of `written`, the sheet written there, are read
// back.
void showSheetFile(Dialogue& d, SheetStore& store, const std::string& name,
                   std::string_view written);

void printSheetFile(Console& screen, SheetStore& store, Printer& printer, const std::string& name,
                    std::string_view written);

// Today's local date as MM-DD-YYYY.
std::string todaysDate();

struct SheetPlaces {
  SheetStore& store;
  Printer& printer;
  std::string date;  // MM-DD-YYYY; empty: todaysDate() at the writing
};

// The file dialogue, writing, showing and, if confirmed, printing the sheet.
// The settings typed here stay in force for the rest of the run.
void sheetStep(Dialogue& d, TextSettings& texts, const WorkingValues& w, const Results& r,
               SheetPlaces& places);

}  // namespace dalmeno
