// The errors of a run: each ends it with exit status 2 and a report on the
// error output, never with the Stop line of a normal end.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/run_support.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Gives runs faulty answers, files or outputs and checks the exact report, the exit status and
// which files exist afterwards. The checks on files fix the order of a run: the answers are all
// read first, then the data file is opened, and only then the outputs, so an early error leaves
// nothing behind. Two tests expect status 0 instead, and mark where the refusals end: outputs with
// nothing to receive and repeated devices.
void expectError(const ConsoleRun& run, const std::string& report) {
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "korvant: " + report + "\n");
  EXPECT_EQ(run.console.find("Stop"), std::string::npos);
}

TEST(RunErrors, MissingDataFileIsNotCreatedAndNoOutputIsOpened) {
  ScratchDir dir;
  expectError(runWithAnswers("nada.dat\nres.txt\nlis.txt\n1\n"),
              "cannot open data file \"nada.dat\": No such file or directory");
  EXPECT_FALSE(fs::exists("nada.dat"));
  EXPECT_FALSE(fs::exists("res.txt"));
  EXPECT_FALSE(fs::exists("lis.txt"));
}

TEST(RunErrors, DataFileThatIsAFolder) {
  ScratchDir dir;
  fs::create_directory("estudio");
  // On Linux a folder can be opened for reading and fails only when read, so the run has to notice
  // this before it creates the results file.
  expectError(runWithAnswers("estudio\nres.txt\nlis.txt\n1\n"),
              "cannot open data file \"estudio\": Is a directory");
  EXPECT_FALSE(fs::exists("res.txt"));
}

TEST(RunErrors, OutputsAreEmptiedEvenWhenNothingIsWritten) {
  ScratchDir dir;
  ScratchDir::write("d.dat", "* nada\n");
  ScratchDir::write("res.txt", "resultados de otro estudio\n");
  ScratchDir::write("lis.txt", "listado de otro estudio\n");
  const ConsoleRun run = runWithAnswers("d.dat\nres.txt\nlis.txt\n2\n");
  EXPECT_EQ(run.status, 0);
  // A run without errors still replaces the old contents, unlike the refused runs below, which
  // leave files as they were.
  EXPECT_EQ(ScratchDir::read("res.txt"), "");
  EXPECT_EQ(ScratchDir::read("lis.txt"), "");
}

TEST(RunErrors, OutputNamesOfTheDataFileOrOfEachOtherAreRefused) {
  struct Case {
    const char* results;
    const char* listing;
    const char* report;
  };
  // Files are compared by where the names lead, not by spelling: "./" and "sub/.." are resolved,
  // leading blanks dropped, and alias is a link to sub. The outputs do not exist yet, so their
  // folders have to settle the question.
  for (const Case& c : {
           Case{"./d.dat", "lis.txt",
                "results file \"./d.dat\" is the data file; nothing was written"},
           Case{"res.txt", "sub/../d.dat",
                "data listing file \"sub/../d.dat\" is the data file; nothing was written"},
           Case{"  res.txt", "./res.txt",
                "results file \"res.txt\" and data listing file \"./res.txt\" are the same file; "
                "nothing was written"},
           Case{"sub/r.txt", "alias/r.txt",
                "results file \"sub/r.txt\" and data listing file \"alias/r.txt\" are the same "
                "file; nothing was written"},
       }) {
    // Each case needs a new folder, since creating the link alias a second time would throw.
    ScratchDir dir;
    fs::create_directory("sub");
    fs::create_directory_symlink("sub", "alias");
    ScratchDir::write("d.dat", std::string(kHeadingLine));
    expectError(runWithAnswers(std::string("d.dat\n") + c.results + "\n" + c.listing + "\n2\n"),
                c.report);
    // Opening d.dat as an output would have emptied it, so its unchanged heading shows that the
    // refusal came first.
    EXPECT_EQ(ScratchDir::read("d.dat"), kHeadingLine);
    EXPECT_FALSE(fs::exists("res.txt")) << c.results;
    EXPECT_FALSE(fs::exists("sub/r.txt")) << c.results;
    EXPECT_FALSE(fs::exists("lis.txt")) << c.results;
  }
}

TEST(RunErrors, DevicesMayRepeat) {
  for (const char* answers : {"d.dat\nCON\nCON\n0\n", "d.dat\nNUL\nNUL.TXT\n0\n"}) {
    ScratchDir dir;
    ScratchDir::write("d.dat", "* nada\n");
    EXPECT_EQ(runWithAnswers(answers).status, 0) << answers;
  }
}

TEST(RunErrors, FailedOpensNameTheOperationAndTheFile) {
  ScratchDir dir;
  ScratchDir::write("d.dat", "* nada\n");
  expectError(runWithAnswers("d.dat\nno/such/res.txt\nlis.txt\n0\n"),
              "cannot open results file \"no/such/res.txt\": No such file or directory");
  // The results file is opened before the listing, so its failure leaves no lis.txt.
  EXPECT_FALSE(fs::exists("lis.txt"));
  expectError(runWithAnswers("d.dat\nres.txt\nno/lis.txt\n0\n"),
              "cannot open data listing file \"no/lis.txt\": No such file or directory");
  // The report names each printer path tried, with its own reason.
  expectError(runWithAnswers("d.dat\nPRN\n\n0\n", printerAt("no/lp0")),
              "cannot open results file \"PRN\"; no/such/printer: No such file or directory; "
              "no/lp0: No such file or directory");
}

TEST(RunErrors, EndOfConsoleInputEndsTheRunWithNothingOpened) {
  struct Case {
    const char* answers;
    const char* awaited;
  };
  // Blank data file names and the report types x and * are asked for again, so input runs out at
  // the same question. The unterminated "res.txt" still counts as an answer: the run is already
  // waiting for the listing name.
  for (const Case& c : {Case{"\n\n", "data file name"}, Case{"d.dat\n", "results file name"},
                        Case{"d.dat\nres.txt", "data listing file name"},
                        Case{"d.dat\nres.txt\nlis.txt\nx\n*\n", "report type"}}) {
    ScratchDir dir;
    ScratchDir::write("d.dat", "* nada\n");
    expectError(runWithAnswers(c.answers),
                std::string("end of console input while waiting for the ") + c.awaited);
    EXPECT_FALSE(fs::exists("res.txt")) << c.answers;
  }
}

TEST(RunErrors, FullDiskIsAFailedWriteNotANormalEnd) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  ScratchDir dir;
  ScratchDir::write("d.dat", std::string(kHeadingLine));
  // Opening /dev/full succeeds and writing to it fails, so the fault shows only once the banner of
  // report type 1 is written out.
  const ConsoleRun run = runWithAnswers("d.dat\n/dev/full\n\n1\n");
  expectError(run, "cannot write results file \"/dev/full\": No space left on device");
  // expectError looks only for the Stop line; the closing report must be missing too.
  EXPECT_EQ(run.console.find("FIN DE LA EJECUCION"), std::string::npos);
}

}  // namespace
}  // namespace korvant
