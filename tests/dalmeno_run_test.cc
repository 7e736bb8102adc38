// The calculator run in-process on the answers of data/dalmeno/NAME.answers,
// with the sheet file and the printer in memory and the sheet dated
// 03-21-1997. The transcripts of faults and of early ends of the input are
// checked in reliability_dalmeno_test.cc.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "dimensioning/dalmeno.h"
#include "tests/support/files.h"

namespace dalmeno {
namespace {

std::string data(const std::string& file) {
  return test_support::expectedFile(std::string(DALMENO_DATA) + "/" + file);
}

struct Outcome {
  std::string console;
  int status = -1;
  MemorySheetStore sheets;
  MemoryPrinter printer;
};

// `options.printer` left empty takes the printer from the device list.
void run(const std::string& answersFile, Outcome& r, DalmenoOptions options) {
  std::istringstream in(data(answersFile));
  std::ostringstream out;
  options.sheetDate = "03-21-1997";
  options.sheetStore = &r.sheets;
  r.status = runDalmeno(in, out, options);
  r.console = out.str();
}

struct Case {
  const char* name;
  int status = 0;
  const char* sheetName = nullptr;  // the one sheet the run leaves, if any
  const char* sheetFile = nullptr;  // its expected text
  bool printed = false;
};

const Case kCases[] = {
    // Empty answers everywhere: the start values, the sheet "xx" shown with
    // its two pauses, not printed.
    {.name = "start_values", .sheetName = "xx", .sheetFile = "start_values.sheet"},
    {.name = "printed", .sheetName = "xx", .sheetFile = "start_values.sheet", .printed = true},
    // 33 kV: 2.359821 in series suggested; 4 makes the unit voltage
    // 5.899552, 2 keeps the 10 kV units.
    {.name = "kv33_series4"},
    {.name = "kv33_series2"},
    // Order 6, increment 5, a new name and a quoted title with a comma, then
    // a second calculation that offers them again and overwrites the sheet;
    // answers asked again after "abc" and "s,n".
    {.name = "two_calculations", .sheetName = "hoja1", .sheetFile = "two_calculations.sheet"},
    {.name = "order_1", .status = 1},
};

TEST(DalmenoRun, TranscriptsSheetsAndPrinterOutput) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Outcome r;
    DalmenoOptions options;
    options.printer = &r.printer;
    run(std::string(c.name) + ".answers", r, options);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.console, data(std::string(c.name) + ".console"));
    ASSERT_EQ(r.sheets.files.size(), c.sheetName ? 1u : 0u);
    if (c.sheetName) {
      EXPECT_EQ(r.sheets.files[c.sheetName], data(c.sheetFile));
    }
    EXPECT_EQ(r.printer.paper, c.printed ? data(c.sheetFile) : "");
  }
}

TEST(DalmenoRun, ClearsTheScreenBeforeTheTitleWhenAsked) {
  Outcome r;
  DalmenoOptions options;
  options.clearScreen = true;
  options.printer = &r.printer;
  run("end_at_question.answers", r, options);
  EXPECT_EQ(r.console, "\x1b[H\x1b[2J" + data("end_at_question.console"));
}

}  // namespace
}  // namespace dalmeno
