// Bad input and faults, dalmeno as a whole: each case is the session of the
// start values (empty answers, a sheet "xx" written and shown, not printed)
// with some answers changed, cut short or added. It asserts the exit status,
// how the console ends (a fault's name is its last line), and the sheet file
// afterwards: kept in memory, or on disk in a scratch folder where the case
// is about the file system. The printer is never a real device.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dimensioning/dalmeno.h"
#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace dalmeno {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The answers of the start-values session, one per question.
const std::vector<std::string> kStartAnswers = {
    "",  "", "", "", "", "", "", "", "", "",  // UkV, k, f, Qn, n, Ih, Ns, Uu, Su, delta
    "s",                                      // write a sheet
    "",  "", "",                              // its name, title and reference
    "",  "",                                  // the two pauses of the showing
    "",                                       // print it
    "",                                       // another calculation
};
constexpr std::size_t kSheetWritten = 14;  // answers read before the sheet is written

const char kNormalEnd[] = "desea otro calculo s/n   ";

// The sheet file afterwards.
enum class Sheet {
  kNone,         // never written
  kStartValues,  // exactly the sheet of the start values
  kHolds,        // a sheet of 30 lines that holds `sheetHolds`
};

enum class Store { kMemory, kFiles };

struct Case {
  std::string what;
  std::vector<std::string> answers;
  int status = 0;
  std::string consoleEnd = kNormalEnd;  // the end of the console text
  Sheet sheet = Sheet::kStartValues;
  std::string consoleHolds = {};
  std::string sheetHolds = {};
  Store store = Store::kMemory;
  std::string sheetName = "xx";
  bool print = false;  // answered yes, to a printer without a device
  // The whole console, where a transcript of data/dalmeno/ shows it.
  const char* transcript = nullptr;
};

std::vector<std::string> edited(std::vector<std::string> answers, std::size_t at,
                                std::vector<std::string> instead) {
  answers.erase(answers.begin() + static_cast<long>(at));
  answers.insert(answers.begin() + static_cast<long>(at), instead.begin(), instead.end());
  return answers;
}

std::vector<std::string> firstAnswers(std::size_t count) {
  return {kStartAnswers.begin(), kStartAnswers.begin() + static_cast<long>(count)};
}

std::vector<Case> cases() {
  std::vector<Case> table;
  // The end of the input at each question, and at each pause, ends the run
  // quietly with a line feed; a sheet written stays.
  const char* const prompts[] = {
      "? ",
      "? ",
      "? ",
      "? ",
      "? ",
      "? ",
      "? ",
      "? ",
      "? ",
      "? ",
      "desea generar un archivo s/n   ",
      " nuevo texto ",
      " nuevo texto ",
      " nuevo texto ",
      "? ",
      "? ",
      "confirma imprimir s/n   ",
      "desea otro calculo s/n   ",
  };
  for (std::size_t k = 0; k < kStartAnswers.size(); ++k) {
    table.push_back({.what = "end of input at answer " + std::to_string(k + 1),
                     .answers = firstAnswers(k),
                     .consoleEnd = std::string(prompts[k]) + "\n",
                     .sheet = k >= kSheetWritten ? Sheet::kStartValues : Sheet::kNone,
                     .transcript = k == 8    ? "end_at_question.console"
                                   : k == 14 ? "end_at_pause.console"
                                             : nullptr});
  }
  const std::string longTitle(100'000, 'T');
  std::vector<Case> more = {
      {.what = "100,000-character numeric answer",
       .answers = edited(kStartAnswers, 0, {std::string(99'996, ' ') + "13.2"})},
      {.what = "100,000-character title",
       .answers = edited(kStartAnswers, 12, {longTitle}),
       .sheet = Sheet::kHolds,
       .sheetHolds = " TRALVEK          " + longTitle + "\r\n  QUELP"},
      {.what = "answers with tabs and CR",
       .answers =
           edited(edited(edited(kStartAnswers, 10, {"\ts\r"}), 3, {"\t5", "5\r"}), 0, {"13.2\r"}),
       .consoleHolds = "\n?  5 potencia neta del filtro en mvar\n? Redo from start\n? "},
      {.what = "NUL byte in a numeric answer",
       .answers = edited(kStartAnswers, 0, {"13\0.2"s, ""}),
       .consoleHolds = "\n? Redo from start\n? "},
      {.what = "1e39",
       .answers = edited(kStartAnswers, 0, {"1e39", ""}),
       .consoleHolds = " 13.2 tension compuesta en  kv\n? Overflow\nRedo from start\n? "},
      {.what = "n = 1",
       .answers = edited(firstAnswers(6), 4, {"1"}),
       .status = 1,
       .consoleEnd = "? Division by zero\n",
       .sheet = Sheet::kNone},
      {.what = "n = 0.5",
       .answers = edited(kStartAnswers, 4, {"0.5"}),
       .sheet = Sheet::kHolds,
       .consoleHolds = "tension fund. s/capacit.      kv-4.4 \n",
       .sheetHolds = "orden de armonica          = .5 \r\narmonica de corriente      a 100 \r\n"},
      // The sheet file on disk.
      {.what = "sheet in a missing folder",
       .answers = edited(kStartAnswers, 11, {"falta/xx"}),
       .status = 1,
       .consoleEnd = " nuevo texto Path not found\n",
       .sheet = Sheet::kNone,
       .store = Store::kFiles,
       .sheetName = "falta/xx",
       .transcript = "missing_folder.console"},
      {.what = "sheet named as a folder",
       .answers = edited(kStartAnswers, 11, {"folder"}),
       .status = 1,
       .consoleEnd = " nuevo texto Path/File access error\n",
       .sheet = Sheet::kNone,
       .store = Store::kFiles,
       .sheetName = "folder/xx"},
      {.what = "NUL byte in the sheet name",
       .answers = edited(kStartAnswers, 11, {"ho\0ja"s}),
       .status = 1,
       .consoleEnd = " nuevo texto Bad file name\n",
       .sheet = Sheet::kNone,
       .store = Store::kFiles,
       .sheetName = "ho"},
      {.what = "sheet on a full disk",
       .answers = edited(kStartAnswers, 11, {"/dev/full"}),
       .status = 1,
       .consoleEnd = " nuevo texto Disk full\n",
       .sheet = Sheet::kNone,
       .store = Store::kFiles,
       .sheetName = "/dev/full"},
      {.what = "sheet named as an endless device",
       .answers = edited(kStartAnswers, 11, {"/dev/zero"}),
       .sheet = Sheet::kNone,
       .consoleHolds = "muestro el file :/dev/zero\n\n\0\0\0"s,
       .store = Store::kFiles,
       .sheetName = "/dev/zero"},
      {.what = "printer without a device",
       .answers = edited(kStartAnswers, 16, {"s"}),
       .status = 1,
       .consoleEnd = "IMPRIMO el file :xx\nDevice unavailable\n",
       .store = Store::kFiles,
       .print = true,
       .transcript = "device_unavailable.console"},
  };
  table.insert(table.end(), more.begin(), more.end());
  return table;
}

struct Session {
  int status;
  std::string console;
  MemorySheetStore sheets;
};

void run(const std::vector<std::string>& answers, const Case* c, Session& s) {
  std::string typed;
  for (const std::string& a : answers) typed += a + "\n";
  std::istringstream in(typed);
  std::ostringstream out;
  FileSheetStore files;
  MemoryPrinter paper;
  DalmenoOptions options;
  options.sheetDate = "03-21-1997";
  options.printerDevices = {"no/such/lp0"};
  options.sheetStore =
      c && c->store == Store::kFiles ? static_cast<SheetStore*>(&files) : &s.sheets;
  if (!c || !c->print) options.printer = &paper;
  s.status = runDalmeno(in, out, options);
  s.console = out.str();
  EXPECT_EQ(paper.paper, "") << "nothing is printed but where the case says so";
}

TEST(ReliabilityDalmeno, BadAnswersAndFaults) {
  Session reference;
  run(kStartAnswers, nullptr, reference);
  ASSERT_EQ(reference.status, 0);
  const std::string referenceSheet = reference.sheets.files["xx"];
  ASSERT_EQ(std::count(referenceSheet.begin(), referenceSheet.end(), '\n'), 30);

  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    if (c.sheetName.starts_with("/dev/") && !fs::is_character_file(c.sheetName)) continue;
    test_support::ScratchDir folder;
    fs::create_directory("folder");
    const auto entries = [] {
      std::vector<std::string> names;
      for (const auto& e : fs::recursive_directory_iterator("."))
        names.push_back(e.path().string());
      std::sort(names.begin(), names.end());
      return names;
    };
    const std::vector<std::string> before = entries();
    Session s;
    run(c.answers, &c, s);

    EXPECT_EQ(s.status, c.status);
    ASSERT_GE(s.console.size(), c.consoleEnd.size());
    EXPECT_EQ(s.console.substr(s.console.size() - c.consoleEnd.size()), c.consoleEnd);
    if (!c.consoleHolds.empty()) {
      EXPECT_NE(s.console.find(c.consoleHolds), std::string::npos);
    }
    if (c.transcript) {
      EXPECT_EQ(s.console,
                test_support::expectedFile(std::string(DALMENO_DATA) + "/" + c.transcript));
    }

    const bool onDisk = c.store == Store::kFiles;
    const bool written =
        onDisk ? fs::is_regular_file(c.sheetName) : s.sheets.files.count("xx") == 1;
    const std::string sheet = !written ? ""
                              : onDisk ? test_support::readFile(c.sheetName)
                                       : s.sheets.files["xx"];
    if (!onDisk) {
      EXPECT_LE(s.sheets.files.size(), 1u);
    }
    std::vector<std::string> created = entries();
    std::erase_if(created, [&](const std::string& name) {
      return name == (fs::path(".") / c.sheetName).string() ||
             std::find(before.begin(), before.end(), name) != before.end();
    });
    EXPECT_TRUE(created.empty()) << "created " << created.front();
    switch (c.sheet) {
      case Sheet::kNone:
        EXPECT_FALSE(written) << c.sheetName;
        break;
      case Sheet::kStartValues:
        EXPECT_TRUE(written);
        EXPECT_EQ(sheet, referenceSheet);
        break;
      case Sheet::kHolds:
        EXPECT_TRUE(written);
        EXPECT_NE(sheet.find(c.sheetHolds), std::string::npos);
        EXPECT_EQ(std::count(sheet.begin(), sheet.end(), '\n'), 30);
        break;
    }
  }
}

// The console itself cannot be written: the program as installed, its
// standard output on a full disk or closed.
TEST(ReliabilityDalmeno, AConsoleThatCannotBeWrittenIsAnError) {
#ifdef _WIN32
  GTEST_SKIP() << "runs dalmeno through a POSIX shell, with /dev/full and a closed descriptor";
#endif
  struct ConsoleCase {
    std::string what;
    std::string arguments;  // with the redirection of the standard output
    bool session;           // the start-values session typed in
    std::string error;
    bool sheetWritten;
  };
  const ConsoleCase cases[] = {
      {"a session on a full disk", "> /dev/full", true,
       "dalmeno: cannot write to the console: No space left on device\n", true},
      {"a session with the output closed", ">&-", true,
       "dalmeno: cannot write to the console: Bad file descriptor\n", false},
      {"--help on a full disk", "--help > /dev/full", false,
       "dalmeno: cannot write to the console: No space left on device\n", false},
      {"--version with the output closed", "--version >&-", false,
       "dalmeno: cannot write to the console: Bad file descriptor\n", false},
  };
  for (const ConsoleCase& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::ScratchDir folder;
    std::string typed;
    for (const std::string& a : kStartAnswers) typed += a + "\n";
    test_support::writeFile("answers", c.session ? typed : "");
    const int status = test_support::shellStatus(test_support::quoted(DALMENO_PROGRAM) + " " +
                                                 c.arguments + " < answers 2> errors");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(test_support::readFile("errors"), c.error);
    // The sheet written before the end is whole.
    const std::string sheet = test_support::readFile("xx");
    EXPECT_EQ(std::count(sheet.begin(), sheet.end(), '\n'), c.sheetWritten ? 30 : 0);
  }
}

}  // namespace
}  // namespace dalmeno
