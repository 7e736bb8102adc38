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
  int status;
  const char* sheetName;  // the one sheet the run leaves, or none
  const char* sheetFile;
  bool printed;
};

const Case kCases[] = {
    // Empty answers everywhere: the start values, the sheet "xx" shown with
    // its two pauses, not printed.
    {"start_values", 0, "xx", "start_values.sheet", false},
    {"printed", 0, "xx", "start_values.sheet", true},
    // 33 kV: 2.359821 in series suggested; 4 makes the unit voltage
    // 5.899552, 2 keeps the 10 kV units.
    {"kv33_series4", 0, nullptr, nullptr, false},
    {"kv33_series2", 0, nullptr, nullptr, false},
    // Order 6, increment 5, a new name and a quoted title with a comma, then
    // a second calculation that offers them again and overwrites the sheet;
    // answers asked again after "abc" and "s,n".
    {"two_calculations", 0, "hoja1", "two_calculations.sheet", false},
    {"order_1", 1, nullptr, nullptr, false},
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
