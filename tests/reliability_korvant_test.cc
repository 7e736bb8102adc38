// Bad input and faults, korvant as a whole: each case runs the program in a
// scratch folder on data/reliability/study.dat (or an edited copy of it) and
// asserts the exit status, the whole error output, and what the results and
// listing files hold afterwards: a run that ends early keeps exactly the lines
// a complete run writes up to the point of the fault, nothing lost, nothing
// else. The data file is never changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/run_support.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// What an output holds afterwards, as a count of the lines that the complete
// run of the unedited study writes to it, or one of these.
constexpr int kAll = 1 << 30;   // the complete file
constexpr int kAbsent = -1;     // never created
constexpr int kUnchecked = -2;  // a device

constexpr char kAnswers[] = "study.dat\nres.txt\nlst.txt\n2\n";

struct Case {
  const char* what;
  std::string data;  // the data file study.dat
  std::string answers;
  int status;
  std::string error;  // the whole error output
  int resultsLines;
  int listingLines;
  // For a file that reads normally but shows a different note: the text of
  // the complete results replaced in them.
  std::string shownFrom = {};
  std::string shownTo = {};
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string firstLines(const std::string& text, int lines) {
  std::size_t end = 0;
  for (int i = 0; i < lines && end < text.size(); ++i) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

std::string inputError(int line, const std::string& message) {
  return "korvant: study.dat:" + std::to_string(line) + ": " + message + "\n";
}

// A note line as the results show it: columns 2 to 80, behind a blank.
std::string noteRecord(const std::string& line) {
  std::string text = " " + line.substr(1, 79);
  return text + std::string(80 - text.size(), ' ');
}

const std::string kColumnOne =
    " in column 1 after the heading record (note lines start with 1; the end-of-notes line "
    "with a blank, another digit or a sign)";

std::vector<Case> cases(const std::string& study) {
  const std::string dos = replaced(
      [&] {
        std::string text;
        for (char c : study) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return text;
      }(),
      "-1 0\r\n",
      "-1 0\r\n\x1a"
      "after the end of a DOS file\r\n");
  // Every byte value once, in the start of an executable, after the
  // heading: the second line starts with 0x7F.
  const std::string garbage = [&] {
    std::string bytes = study.substr(0, study.find('\n') + 1) +
                        "\x7f"
                        "ELF\x02\x01\x01";
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
  }();
  const std::string note = "1 on a 13.2 kV 50 Hz bus with a load and a network.";
  const std::string nulNote = "1 on a\0 13.2 kV 50 Hz bus with a load and a network."s;
  const std::string longNote = "1 " + std::string(10'000'000, 'n');

  // Lines of the complete run, report type 2. Results: banner 10, notes 2,
  // branch table 7, scan 5, harmonic table. Listing: banner 10, then one
  // echo per record read: 4 branches, load, network, scan.
  const int banner = 10;
  const int notesDone = banner + 2;
  const int listingBanner = banner;
  return {
      // The data file.
      {"data file that is a folder", study, "folder\nres.txt\nlst.txt\n2\n", 2,
       "korvant: cannot open data file \"folder\": Is a directory\n", kAbsent, kAbsent},
      {"data file behind a regular file", study, "plain.txt/study.dat\nres.txt\nlst.txt\n2\n", 2,
       "korvant: cannot open data file \"plain.txt/study.dat\": Not a directory\n", kAbsent,
       kAbsent},
      {"binary garbage", garbage, kAnswers, 2,
       inputError(2, "invalid number \"\\x7F\"" + kColumnOne), banner, 0},
      {"NUL byte in a numeric field", replaced(study, "10 0 4.8 0 20", "10 0 4.8 0\0 20"s),
       kAnswers, 2, inputError(7, "invalid number '0\\x00'"), notesDone, listingBanner + 1},
      {"NUL byte in a note line", replaced(study, note, nulNote), kAnswers, 0, "", kAll, kAll,
       noteRecord(note), noteRecord(nulNote)},
      {"10 MB note line", replaced(study, note, longNote), kAnswers, 0, "", kAll, kAll,
       noteRecord(note), noteRecord(longNote)},
      {"10 MB of blanks inside a record",
       replaced(study, "10 28.145 0 0 0", "10 28.145" + std::string(10'000'000, ' ') + "0 0 0"),
       kAnswers, 0, "", kAll, kAll},
      {"CR LF lines and a Ctrl-Z", dos, kAnswers, 0, "", kAll, kAll},
      {"record cut by the end of the file", study.substr(0, study.find("10 0 4.8 0 20") + 8),
       kAnswers, 2, inputError(7, "end of file inside a record (3 of 5 values read)"), notesDone,
       listingBanner + 1},
      {"number with two points", replaced(study, "500 10 13.2 50", "500 10 13.2.2 50"), kAnswers, 2,
       inputError(13, "invalid number '13.2.2'"), notesDone, listingBanner + 5},
      {"number beyond single precision", replaced(study, "\n10 5\n", "\n1e99 5\n"), kAnswers, 2,
       inputError(11, "number beyond single precision '1e99'"), notesDone, listingBanner + 4},
      {"repeat count 0", replaced(study, "\n10 5\n", "\n0*10 5\n"), kAnswers, 2,
       inputError(11, "invalid number '0*10'"), notesDone, listingBanner + 4},
      {"huge repeat count", replaced(study, "0 0 0 0 0", "99999999999999999999999*0"), kAnswers, 0,
       "", kAll, kAll},
      {"comment line right after the notes", replaced(study, "\n \n", "\n* comment\n"), kAnswers, 2,
       inputError(4, "invalid number \"*\"" + kColumnOne), notesDone, 0},
      // The outputs.
      {"results file on a full disk", study, "study.dat\n/dev/full\nlst.txt\n2\n", 2,
       "korvant: cannot write results file \"/dev/full\": No space left on device\n", kUnchecked,
       kAll},
      {"results file in a missing folder", study, "study.dat\nno/such/res.txt\nlst.txt\n2\n", 2,
       "korvant: cannot open results file \"no/such/res.txt\": No such file or directory\n",
       kAbsent, kAbsent},
      {"results file that is the data file", study, "study.dat\n./study.dat\nlst.txt\n2\n", 2,
       "korvant: results file \"./study.dat\" is the data file; nothing was written\n", kUnchecked,
       kAbsent},
      {"printer without a device", study, "study.dat\nPRN\nlst.txt\n2\n", 2,
       "korvant: cannot open results file \"PRN\"; no/such/lp0: No such file or directory\n",
       kAbsent, kAbsent},
      // The console.
      {"end of input at the data file name", study, "", 2,
       "korvant: end of console input while waiting for the data file name\n", kAbsent, kAbsent},
      {"end of input at the results file name", study, "study.dat\n", 2,
       "korvant: end of console input while waiting for the results file name\n", kAbsent, kAbsent},
      {"end of input at the listing file name", study, "study.dat\nres.txt\n", 2,
       "korvant: end of console input while waiting for the data listing file name\n", kAbsent,
       kAbsent},
      {"end of input at the report type", study, "study.dat\nres.txt\nlst.txt\n", 2,
       "korvant: end of console input while waiting for the report type\n", kAbsent, kAbsent},
      {"100,000-character answers", study,
       "study.dat" + std::string(99'991, ' ') + "\nres.txt\nlst.txt\n2" + std::string(99'999, 'x') +
           "\n",
       0, "", kAll, kAll},
      {"answers with CR and a tab", study, "study.dat\r\nres.txt\r\nlst.txt\r\n\t2\r\n2\r\n", 0, "",
       kAll, kAll},
      {"tab in a file name", study, "\tstudy.dat\nres.txt\nlst.txt\n2\n", 2,
       "korvant: cannot open data file \"\tstudy.dat\": No such file or directory\n", kAbsent,
       kAbsent},
  };
}

struct Complete {
  std::string results, listing;
};

Complete completeRun(const std::string& study, const KorvantOptions& options) {
  ScratchDir dir;
  ScratchDir::write("study.dat", study);
  const ConsoleRun run = runWithAnswers(kAnswers, options);
  EXPECT_EQ(run.status, 0) << run.errors;
  return {ScratchDir::read("res.txt"), ScratchDir::read("lst.txt")};
}

void expectHeld(const char* file, int lines, const std::string& complete,
                const std::string& shownFrom, const std::string& shownTo) {
  if (lines == kUnchecked) return;
  if (lines == kAbsent) {
    EXPECT_FALSE(fs::exists(file)) << file;
    return;
  }
  ASSERT_TRUE(fs::exists(file)) << file;
  std::string expected = firstLines(complete, lines);
  if (!shownFrom.empty()) expected = replaced(expected, shownFrom, shownTo);
  EXPECT_EQ(ScratchDir::read(file), expected) << file;
}

TEST(ReliabilityKorvant, BadInputAndFaults) {
  const std::string study = ScratchDir::read(std::string(KORVANT_RELIABILITY_DATA) + "/study.dat");
  ASSERT_FALSE(study.empty());
  KorvantOptions options;
  options.printerDevices = {"no/such/lp0"};
  const Complete complete = completeRun(study, options);
  ASSERT_EQ(std::count(complete.results.begin(), complete.results.end(), '\n'), 73);
  ASSERT_EQ(std::count(complete.listing.begin(), complete.listing.end(), '\n'), 17);

  for (const Case& c : cases(study)) {
    SCOPED_TRACE(c.what);
    if (c.answers.find("/dev/full") != std::string::npos && !fs::is_character_file("/dev/full")) {
      continue;
    }
    ScratchDir dir;
    fs::create_directory("folder");
    ScratchDir::write("plain.txt", "a regular file\n");
    ScratchDir::write("study.dat", c.data);
    const ConsoleRun run = runWithAnswers(c.answers, options);

    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.errors, c.error);
    const bool stopped = run.console.find("Stop - Program terminated.") != std::string::npos;
    EXPECT_EQ(stopped, c.status != 2) << "the Stop line ends every run but one that fails";
    EXPECT_TRUE(ScratchDir::read("study.dat") == c.data) << "the data file changed";
    expectHeld("res.txt", c.resultsLines, complete.results, c.shownFrom, c.shownTo);
    expectHeld("lst.txt", c.listingLines, complete.listing, {}, {});
  }
}

}  // namespace
}  // namespace korvant
