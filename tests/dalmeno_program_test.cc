// The built dalmeno program, run by the shell with its console answers piped
// in, in a fresh working folder so that the sheet file "xx" lands there.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dimensioning/result_sheet.h"
#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace dalmeno {
namespace {

namespace fs = std::filesystem;

using test_support::readFile;

std::string data(const std::string& file) {
  return test_support::expectedFile(fs::path(DALMENO_DATA) / file);
}

struct DalmenoProgram : testing::Test {
  test_support::ScratchDir scratch;
  fs::path dir = scratch.path();
  std::string console, errors;
  std::string dayBefore, dayAfter;

  // Returns the exit status.
  int run(const std::string& answersFile, const std::string& arguments = "") {
    const std::string command = "cd '" + dir.string() + "' && '" DALMENO_PROGRAM "' " + arguments +
                                " < '" + DALMENO_DATA + "/" + answersFile + "' > console 2> errors";
    dayBefore = todaysDate();
    const int status = test_support::shellStatus(command);
    dayAfter = todaysDate();
    console = readFile(dir / "console");
    errors = readFile(dir / "errors");
    return status;
  }

  // Whether `text` is `expected` with the sheet's date (also on the console,
  // which shows the sheet) as the day the run started or ended.
  bool dated(const std::string& text, const std::string& expected) const {
    const std::string fixedDate = "03-21-1997";
    std::string a = expected, b = expected;
    a.replace(a.find(fixedDate), fixedDate.size(), dayBefore);
    b.replace(b.find(fixedDate), fixedDate.size(), dayAfter);
    return text == a || text == b;
  }
};

TEST_F(DalmenoProgram, WritesTheSheetFileXxInTheWorkingFolder) {
  EXPECT_EQ(run("start_values.answers"), 0);
  EXPECT_TRUE(dated(console, data("start_values.console")))
      << console;  // no screen clearing into a file
  EXPECT_TRUE(dated(readFile(dir / "xx"), data("start_values.sheet"))) << readFile(dir / "xx");
  EXPECT_EQ(errors, "");
}

TEST_F(DalmenoProgram, HelpVersionAndStrayArguments) {
  EXPECT_EQ(run("end_at_question.answers", "--help"), 0);
  EXPECT_EQ(console.rfind("usage: dalmeno\n", 0), 0u) << console;
  const std::string help = console;
  EXPECT_EQ(run("end_at_question.answers", "-h"), 0);
  EXPECT_EQ(console, help);
  EXPECT_EQ(run("end_at_question.answers", "--version"), 0);
  EXPECT_EQ(console, "dalmeno " KORVANT_VERSION "\n");
  // Any other argument draws a note and the run goes on as without it.
  EXPECT_EQ(run("end_at_question.answers", "datos.dat"), 0);
  EXPECT_EQ(console, data("end_at_question.console"));
  EXPECT_EQ(errors, "dalmeno: the program takes no arguments; ignored\n");
}

}  // namespace
}  // namespace dalmeno
