// What a run makes of its data file: the banner of a heading alone, the note
// lines, the outputs emptied, and the stop at an incomplete branch. Where the
// file may end is in analysis_run_test.cc; its faults in
// reliability_korvant_test.cc.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/files.h"
#include "tests/support/korvant_run.h"
#include "tests/support/scratch_dir.h"

namespace korvant {
namespace {

// Feeds small data files to a run through the dialogue and compares the results file, the listing
// and the end of the console output with what is expected. The answers here name the data, results
// and listing files in the order they are asked for; a test appends the report type, the last
// answer. A normal end is recognised by endsNormally, while the incomplete branch has its own
// status, message and console ending.
const char kAnswers[] = "d.dat\nres.txt\nlis.txt\n";

bool endsNormally(const ConsoleRun& run) {
  // The listing name is padded to 36 columns: 7 characters and 29 blanks.
  const std::string tail =
      "\nRESULTADOS: lis.txt" + std::string(29, ' ') + "\nStop - Program terminated.\n";
  // The size test comes first because the subtraction is unsigned and would wrap on a console
  // shorter than the tail.
  return run.status == 0 && run.errors.empty() && run.console.size() > tail.size() &&
         run.console.compare(run.console.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(RunData, HeadingAloneBetweenCommentsWritesTheBanner) {
  ScratchDir dir;
  writeFile("d.dat", std::string("* comentario\n") + kHeadingLine + "* tail\n");
  const ConsoleRun run = runWithAnswers(std::string(kAnswers) + "2\n");
  EXPECT_TRUE(endsNormally(run)) << run.console << run.errors;
  EXPECT_EQ(readFile("res.txt"), expectedRunFile("banner.txt"));
  EXPECT_EQ(readFile("lis.txt"), "");
}

TEST(RunData, OutputsAreEmptiedEvenWhenNothingIsWritten) {
  ScratchDir dir;
  writeFile("d.dat", "* nada\n");
  // Old contents make the check meaningful: the comment line in d.dat gives the run nothing to
  // write, so only emptying the files can remove them.
  writeFile("res.txt", "resultados de otro estudio\n");
  writeFile("lis.txt", "listado de otro estudio\n");
  const ConsoleRun run = runWithAnswers("d.dat\nres.txt\nlis.txt\n2\n");
  EXPECT_TRUE(endsNormally(run)) << run.console << run.errors;
  EXPECT_EQ(readFile("res.txt"), "");
  EXPECT_EQ(readFile("lis.txt"), "");
}

TEST(RunData, NoteLinesAreCopiedInEightyColumns) {
  ScratchDir dir;
  // In the long line the bar stands in column 80 (1 + 78 + 1), with 20 more characters past the
  // limit. The accented letters are single bytes above 127. A hex escape takes in every hex digit
  // after it, so these work only because 'o' and 'r' are not hex digits.
  writeFile("d.dat",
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
  EXPECT_EQ(readFile("res.txt"), expectedRunFile("notes.txt"));
  EXPECT_EQ(readFile("lis.txt"), "");
}

TEST(RunData, IncompleteBranchStopsWithoutTheClosingReport) {
  ScratchDir dir;
  writeFile("d.dat", std::string(kHeadingLine) +
                         " \n 10.0 0 0 0 0\n 0 0 0 0 0\n 0 0\n"
                         " 500 10 13.8 0\n 1 1 3\n 5 100\n 0 0\n");
  const ConsoleRun run = runWithAnswers(std::string(kAnswers) + "0\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "korvant: branch 1 needs two of C, L and N; the run stopped there\n");
  const std::string tail = "\n=>\n...\nStop - Program terminated.\n";
  ASSERT_GE(run.console.size(), tail.size());
  EXPECT_EQ(run.console.substr(run.console.size() - tail.size()), tail);
  // The listing holds the lines read up to the stop. The first branch gives C = 10 but zero for L
  // and N, one value short of the two it needs.
  EXPECT_EQ(readFile("lis.txt"),
            " C        10.000000 L          .000000 N          .000000 R          .000000"
            " P          .000000\n"
            " C          .000000 L          .000000 N          .000000 R          .000000"
            " P          .000000\n"
            " P          .000000 Q          .000000\n"
            " S       500.000000 X        10.000000 U        13.800000 F          .000000\n");
}

}  // namespace
}  // namespace korvant
