// Bad input and faults, dalmeno as a whole: each case is the session of the
// start values (empty answers, a sheet "xx" written and shown, not printed)
// with some answers changed, cut short or added. It asserts the exit status,
// how the console ends (a fault's name is its last line), and the sheet file
// afterwards: kept in memory, or on disk in a scratch folder where the case
// is about the file system. The printer is never a real device.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dimensioning/dalmeno.h"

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

const char kNoSheet[] = "(no sheet)";
const char kReferenceSheet[] = "(the sheet of the start values)";

enum class Store { kMemory, kFiles };

struct Case {
  std::string what;
  std::vector<std::string> answers;
  int status;
  std::string consoleEnd;
  std::string sheet;  // exactly, or kNoSheet, or kReferenceSheet
  std::string consoleHolds = {};
  std::string sheetHolds = {};  // when the sheet is given by a part of it
  Store store = Store::kMemory;
  std::string sheetName = "xx";
  bool print = false;  // answered yes, to a printer without a device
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
    table.push_back({"end of input at answer " + std::to_string(k + 1), firstAnswers(k), 0,
                     std::string(prompts[k]) + "\n",
                     k >= kSheetWritten ? kReferenceSheet : kNoSheet});
  }
  const std::string normalEnd = "desea otro calculo s/n   ";
  const std::string title = "----------CALCULO DEL FILTRO----------";
  const std::string longTitle(100'000, 'T');
  std::vector<Case> more = {
      {"100,000-character numeric answer",
       edited(kStartAnswers, 0, {std::string(99'996, ' ') + "13.2"}), 0, normalEnd,
       kReferenceSheet},
      {"100,000-character title",
       edited(kStartAnswers, 12, {longTitle}),
       0,
       normalEnd,
       kNoSheet,
       {},
       " TRALVEK          " + longTitle + "\r\n  QUELP"},
      {"answers with tabs and CR",
       edited(edited(edited(kStartAnswers, 10, {"\ts\r"}), 3, {"\t5", "5\r"}), 0, {"13.2\r"}), 0,
       normalEnd, kReferenceSheet,
       "\n?  5 potencia neta del filtro en mvar\n? Redo from start\n? "},
      {"NUL byte in a numeric answer", edited(kStartAnswers, 0, {"13\0.2"s, ""}), 0, normalEnd,
       kReferenceSheet, "\n? Redo from start\n? "},
      {"1e39", edited(kStartAnswers, 0, {"1e39", ""}), 0, normalEnd, kReferenceSheet,
       " 13.2 tension compuesta en  kv\n? Overflow\nRedo from start\n? "},
      {"n = 1", edited(firstAnswers(6), 4, {"1"}), 1, "? Division by zero\n", kNoSheet},
      {"n = 0.5", edited(kStartAnswers, 4, {"0.5"}), 0, normalEnd, kNoSheet,
       "tension fund. s/capacit.      kv-4.4 \n",
       "orden de armonica          = .5 \r\narmonica de corriente      a 100 \r\n"},
      // The sheet file on disk.
      {"sheet in a missing folder",
       edited(kStartAnswers, 11, {"no/such/hoja"}),
       1,
       " nuevo texto Path not found\n",
       kNoSheet,
       {},
       {},
       Store::kFiles,
       "no/such/hoja"},
      {"sheet named as a folder",
       edited(kStartAnswers, 11, {"folder"}),
       1,
       " nuevo texto Path/File access error\n",
       kNoSheet,
       {},
       {},
       Store::kFiles,
       "folder/xx"},
      {"NUL byte in the sheet name",
       edited(kStartAnswers, 11, {"ho\0ja"s}),
       1,
       " nuevo texto Bad file name\n",
       kNoSheet,
       {},
       {},
       Store::kFiles,
       "ho"},
      {"sheet on a full disk",
       edited(kStartAnswers, 11, {"/dev/full"}),
       1,
       " nuevo texto Disk full\n",
       kNoSheet,
       {},
       {},
       Store::kFiles,
       "/dev/full"},
      {"printer without a device",
       edited(kStartAnswers, 16, {"s"}),
       1,
       "IMPRIMO el file :xx\nDevice unavailable\n",
       kReferenceSheet,
       {},
       {},
       Store::kFiles,
       "xx",
       true},
  };
  table.insert(table.end(), more.begin(), more.end());
  return table;
}

// A fresh empty folder that is the current directory while it lives.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(fs::current_path()) {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("dalmeno-reliability-" + std::to_string(random()));
    fs::create_directories(path_);
    fs::current_path(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
  }

 private:
  fs::path previous_, path_;
};

std::string fileText(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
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
    if (c.sheetName == "/dev/full" && !fs::is_character_file("/dev/full")) continue;
    ScratchFolder folder;
    fs::create_directory("folder");
    Session s;
    run(c.answers, &c, s);

    EXPECT_EQ(s.status, c.status);
    ASSERT_GE(s.console.size(), c.consoleEnd.size());
    EXPECT_EQ(s.console.substr(s.console.size() - c.consoleEnd.size()), c.consoleEnd);
    if (!c.consoleHolds.empty()) {
      EXPECT_NE(s.console.find(c.consoleHolds), std::string::npos);
    }

    const bool onDisk = c.store == Store::kFiles;
    const bool written =
        onDisk ? fs::is_regular_file(c.sheetName) : s.sheets.files.count("xx") == 1;
    const std::string sheet = !written ? "" : onDisk ? fileText(c.sheetName) : s.sheets.files["xx"];
    if (!onDisk) {
      EXPECT_LE(s.sheets.files.size(), 1u);
    }
    if (!c.sheetHolds.empty()) {
      EXPECT_TRUE(written);
      EXPECT_NE(sheet.find(c.sheetHolds), std::string::npos);
      EXPECT_EQ(std::count(sheet.begin(), sheet.end(), '\n'), 30);
    } else if (c.sheet == kNoSheet) {
      EXPECT_FALSE(written) << c.sheetName;
    } else {
      EXPECT_TRUE(written);
      EXPECT_EQ(sheet, c.sheet == kReferenceSheet ? referenceSheet : c.sheet);
    }
  }
}

}  // namespace
}  // namespace dalmeno
