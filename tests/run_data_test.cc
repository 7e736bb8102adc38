// Where the data file ends, the note lines, and the stops of a run.

#include <gtest/gtest.h>

#include "tests/run_support.h"

namespace korvant {
namespace {

const char kAnswers[] = "d.dat\nres.txt\nlis.txt\n";

bool endsNormally(const ConsoleRun& run) {
  const std::string tail =
      "\nRESULTADOS: lis.txt" + std::string(29, ' ') + "\nStop - Program terminated.\n";
  return run.status == 0 && run.errors.empty() && run.console.size() > tail.size() &&
         run.console.compare(run.console.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(RunData, CommentsOnlyOrHeadingOnly) {
  {
    ScratchDir dir;
    ScratchDir::write("d.dat", "* comentario\nC otro\n*\n");
    const ConsoleRun run = runWithAnswers(std::string(kAnswers) + "2\n");
    EXPECT_TRUE(endsNormally(run)) << run.console << run.errors;
    EXPECT_EQ(ScratchDir::read("res.txt"), "");
    EXPECT_EQ(ScratchDir::read("lis.txt"), "");
  }
  {
    ScratchDir dir;
    ScratchDir::write("d.dat", std::string("* comentario\n") + kHeadingLine + "* tail\n");
    const ConsoleRun run = runWithAnswers(std::string(kAnswers) + "2\n");
    EXPECT_TRUE(endsNormally(run)) << run.console << run.errors;
    EXPECT_EQ(ScratchDir::read("res.txt"), expectedFile("banner.txt"));
    EXPECT_EQ(ScratchDir::read("lis.txt"), "");
  }
}

TEST(RunData, NoteLinesAreCopiedInEightyColumns) {
  ScratchDir dir;
  ScratchDir::write("d.dat",
                    "NOTAS\r\n"
                    "1\r\n"
                    "1 Filtros de 5, 7 y 11\r\n"
                    "10.0 20.0 5\r\n"
                    "1" +
                        std::string(78, 'n') + "|" + std::string(20, 'x') +
                        "\r\n"
                        "1 A\xf1o 2026, \xe1rea norte\r\n"
                        "2 fin de las notas\r\n");
  const ConsoleRun run = runWithAnswers(std::string(kAnswers) + "0\n");
  EXPECT_TRUE(endsNormally(run)) << run.console << run.errors;
  EXPECT_EQ(ScratchDir::read("res.txt"), expectedFile("notes.txt"));
  EXPECT_EQ(ScratchDir::read("lis.txt"), "");
}

TEST(RunData, CommentAfterTheNotesIsAnInputErrorThatKeepsWhatWasWritten) {
  ScratchDir dir;
  ScratchDir::write("d.dat", std::string(kHeadingLine) + kNoteLine + "* comentario\n 1 2\n");
  const ConsoleRun run = runWithAnswers(std::string(kAnswers) + "1\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors,
            "korvant: d.dat:3: invalid number \"*\" in column 1 after the heading record (note "
            "lines start with 1; the end-of-notes line with a blank, another digit or a sign)\n");
  EXPECT_EQ(run.console.find("Stop"), std::string::npos);
  EXPECT_EQ(run.console.find("FIN DE LA EJECUCION"), std::string::npos);
  EXPECT_EQ(ScratchDir::read("res.txt"), expectedFile("banner_and_note.txt"));
}

TEST(RunData, BadNumberInARecordIsAnInputError) {
  ScratchDir dir;
  ScratchDir::write("d.dat", std::string(kHeadingLine) + " \n 10.0 2.5x 0\n");
  const ConsoleRun run = runWithAnswers(std::string(kAnswers) + "0\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors.rfind("korvant: d.dat:3: ", 0), 0u) << run.errors;
  EXPECT_EQ(run.console.find("Stop"), std::string::npos);
}

// The file may end where any section would begin; the run then ends normally
// with the echo lines of the records read.
TEST(RunData, FileEndingAtEachSectionEndsTheRunNormally) {
  const std::string branches = " 10.0 0 4.8 0 0\n 0 0 0 0 0\n";
  const std::string load = " 10.0 5.0\n";
  const std::string network = " 500 10 13.8 60\n";
  const std::string scan = " 1 1 3\n";
  struct Case {
    std::string records;
    int echoLines;
  };
  for (const Case& c :
       {Case{"", 0}, Case{" 10.0 0 4.8 0 0\n", 1}, Case{branches, 2}, Case{branches + load, 3},
        Case{branches + load + network, 4}, Case{branches + load + network + scan, 5},
        Case{branches + load + network + scan + " 5 100\n", 5}}) {
    ScratchDir dir;
    ScratchDir::write("d.dat", std::string(kHeadingLine) + " \n" + c.records + "* fin\n");
    const ConsoleRun run = runWithAnswers(std::string(kAnswers) + "0\n");
    EXPECT_TRUE(endsNormally(run)) << c.records << run.console << run.errors;
    const std::string listing = ScratchDir::read("lis.txt");
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), c.echoLines) << c.records;
  }
}

TEST(RunData, IncompleteBranchStopsWithoutTheClosingReport) {
  ScratchDir dir;
  ScratchDir::write("d.dat", std::string(kHeadingLine) +
                                 " \n 10.0 0 0 0 0\n 0 0 0 0 0\n 0 0\n"
                                 " 500 10 13.8 0\n 1 1 3\n 5 100\n 0 0\n");
  const ConsoleRun run = runWithAnswers(std::string(kAnswers) + "0\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "korvant: branch 1 needs two of C, L and N; the run stopped there\n");
  const std::string tail = "\n=>\n...\nStop - Program terminated.\n";
  ASSERT_GE(run.console.size(), tail.size());
  EXPECT_EQ(run.console.substr(run.console.size() - tail.size()), tail);
  EXPECT_EQ(ScratchDir::read("lis.txt"),
            " C        10.000000 L          .000000 N          .000000 R          .000000"
            " P          .000000\n"
            " C          .000000 L          .000000 N          .000000 R          .000000"
            " P          .000000\n"
            " P          .000000 Q          .000000\n"
            " S       500.000000 X        10.000000 U        13.800000 F          .000000\n");
}

}  // namespace
}  // namespace korvant
