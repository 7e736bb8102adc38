#pragma once
// The sheet file after it is written: shown on the console page by page, and
// sent to the printer line by line.

#include <string>
#include <string_view>
#include <vector>

#include "dimensioning/answers.h"
#include "dimensioning/print_zones.h"
#include "dimensioning/printer.h"
#include "dimensioning/sheet_store.h"

namespace dalmeno {

// The lines of a text file, without their line ends.
std::vector<std::string> fileLines(std::string_view content);

// The file on the console, with a pause after every 20 lines and at the end.
// No more than the lines and bytes of `written`, the sheet written there, are
// read back.
void showSheetFile(Dialogue& d, SheetStore& store, const std::string& name,
                   std::string_view written);

void printSheetFile(Console& screen, SheetStore& store, Printer& printer, const std::string& name,
                    std::string_view written);

}  // namespace dalmeno
