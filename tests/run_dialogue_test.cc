// The dialogue as a user sees it, the report types on both files, and the
// devices as outputs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/korvant_run.h"
#include "tests/support/scratch_dir.h"

namespace korvant {
namespace {

// Plays whole dialogues, from the data file name to the report type, and compares the console, the
// results and the listing with expected files. The cases cover blank, overlong and refused
// answers, the effect of the report type on each output, and device names in place of files. Where
// a device is named, the tests also look for a disk file of that name, which must not appear, or
// check that naming it twice is accepted.
TEST(RunDialogue, TranscriptWithBlankAnswersALongNameAndAnAnswerAskedAgain) {
  ScratchDir dir;
  writeFile("planta_norte_filtros_5_7_11_2026.dat", "* estudio pendiente\nC sin datos\n");
  // The blank first answer makes the program ask for the data file again. The next name has 40
  // characters; its first 36 are exactly the file written above, so the run goes on. The two
  // blanks take the default outputs, x is refused and 7 is accepted.
  const ConsoleRun run = runWithAnswers("\nplanta_norte_filtros_5_7_11_2026.dat.bak\n\n\nx\n7\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors,
            "korvant: the data file name is cut to 36 characters: "
            "\"planta_norte_filtros_5_7_11_2026.dat\" is used\n");
  EXPECT_EQ(run.console, expectedRunFile("dialogue.console"));
  EXPECT_EQ(readFile("XX.TXT"), "");
  EXPECT_FALSE(std::filesystem::exists("NUL"));
}

TEST(RunDialogue, ReportTypeDecidesTheBannersOfBothFiles) {
  struct Case {
    const char* answer;
    const char* results;
    const char* listing;  // expected file, or "" for an empty file
  };
  // The first character decides: "12" acts as 1, while " 2" acts as 0, as do "-" and an empty
  // answer. After the refused x, 7 gives the same banners as 2.
  for (const Case& c : {Case{"0", "note_only.txt", ""}, Case{"1", "banner_and_note.txt", ""},
                        Case{"12", "banner_and_note.txt", ""}, Case{" 2", "note_only.txt", ""},
                        Case{"", "note_only.txt", ""}, Case{"-", "note_only.txt", ""},
                        Case{"2", "banner_and_note.txt", "banner.txt"},
                        Case{"x\n7", "banner_and_note.txt", "banner.txt"}}) {
    ScratchDir dir;
    writeFile("report.dat", std::string(kHeadingLine) + kNoteLine + " \n");
    const ConsoleRun run =
        runWithAnswers(std::string("report.dat\nres.txt\nlis.txt\n") + c.answer + "\n");
    EXPECT_EQ(run.status, 0) << c.answer;
    EXPECT_EQ(readFile("res.txt"), expectedRunFile(c.results)) << '"' << c.answer << '"';
    EXPECT_EQ(readFile("lis.txt"), *c.listing ? expectedRunFile(c.listing) : "")
        << '"' << c.answer << '"';
  }
}

TEST(RunDialogue, ResultsOnTheConsoleBetweenDialogueAndClosingReport) {
  ScratchDir dir;
  writeFile("report.dat", std::string(kHeadingLine) + kNoteLine + " \n");
  // The answers end in CR LF; the CR must not become part of the name, or CON would not be taken
  // as the console.
  const ConsoleRun run = runWithAnswers("report.dat\r\nCON\r\n\r\n2\r\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, expectedRunFile("con_results.console"));
}

TEST(RunDialogue, BothOutputsOnOnePrinterInTheOrderWritten) {
  ScratchDir dir;
  writeFile("report.dat", std::string(kHeadingLine) + kNoteLine + " \n");
  writeFile("printer.out", "");  // stands for the device node
  // PRN.LST names the same printer as PRN, extension or not, so both outputs go to printer.out.
  const ConsoleRun run = runWithAnswers("report.dat\nPRN\nPRN.LST\n2\n", printerAt("printer.out"));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(readFile("printer.out"), expectedRunFile("printer.txt"));
  EXPECT_FALSE(std::filesystem::exists("PRN"));
  EXPECT_FALSE(std::filesystem::exists("PRN.LST"));
}

TEST(RunDialogue, DevicesMayRepeat) {
  // Two outputs on one disk file are refused, but a device may take both.
  for (const char* answers : {"d.dat\nCON\nCON\n0\n", "d.dat\nNUL\nNUL.TXT\n0\n"}) {
    ScratchDir dir;
    writeFile("d.dat", "* nada\n");
    EXPECT_EQ(runWithAnswers(answers).status, 0) << answers;
  }
}

}  // namespace
}  // namespace korvant
