// The installed program: its help and version, and the install rule.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace korvant {
namespace {

using test_support::readFile;
using test_support::ScratchDir;
using test_support::writeFile;
// Runs korvant as a separate process through the shell and judges it by its exit status and by the
// files its output is redirected to, all in a scratch folder. The scan test keeps its one-thread
// results as the reference, both for more threads and for a run cut short by a file size limit.
constexpr auto shell = test_support::shellStatus;

TEST(RunBinary, HelpAndVersion) {
  ScratchDir dir;
  EXPECT_EQ(shell(std::string(KORVANT_BINARY) + " --help < /dev/null > help.txt 2> err.txt"), 0);
  EXPECT_EQ(readFile("help.txt")
                .rfind("usage: korvant [-t TYPE] [-o RESULTS] [-l LISTING] [-L] "
                       "[-q] DATA...\n       korvant\n",
                       0),
            0u);
  EXPECT_EQ(shell(std::string(KORVANT_BINARY) + " -h < /dev/null > h.txt"), 0);
  EXPECT_EQ(readFile("h.txt"), readFile("help.txt"));
  EXPECT_EQ(readFile("err.txt"), "");
  EXPECT_EQ(shell(std::string(KORVANT_BINARY) + " --version < /dev/null > version.txt"), 0);
  EXPECT_EQ(readFile("version.txt"), std::string("korvant ") + KORVANT_VERSION + "\n");
}

TEST(RunBinary, StatusOfAnErrorReachesTheShell) {
  ScratchDir dir;
  EXPECT_EQ(shell(std::string(KORVANT_BINARY) + " < /dev/null > out.txt 2> err.txt"), 2);
  EXPECT_EQ(readFile("err.txt"),
            "korvant: end of console input while waiting for the data file name\n");
}

// A scan long enough to be shared among threads, its points not a multiple
// of the chunk or of the threads.
std::string longScanStudy() {
  std::string study = readFile(std::string(KORVANT_RUN_DATA) + "/../reliability/study.dat");
  const std::string scan = "\n2 0.5 4\n";
  const std::size_t at = study.find(scan);
  // The empty string tells the caller that study.dat holds no such scan line; the test then ends
  // at ASSERT_FALSE instead of running an unchanged study.
  if (at == std::string::npos) return {};
  // Start, step and count, as the rows checked below show: point 999 is 0.5 + 998 * 0.001 = 1.498,
  // point 40001 is 0.5 + 40000 * 0.001 = 40.5.
  return study.replace(at, scan.size(), "\n0.5 0.001 40001\n");
}

TEST(RunBinary, LongScanWritesTheSameResultsOnAnyNumberOfThreads) {
  ScratchDir dir;
  const std::string study = longScanStudy();
  ASSERT_FALSE(study.empty());
  writeFile("study.dat", study);
  writeFile("answers", "study.dat\nres.txt\nlst.txt\n0\n");
  std::string single;
  for (const char* threads : {"1", "2", "7"}) {
    ASSERT_EQ(shell(std::string("KORVANT_THREADS=") + threads + " " + KORVANT_BINARY +
                    " < answers > out.txt 2> err.txt"),
              0)
        << readFile("err.txt");
    const std::string results = readFile("res.txt");
    if (single.empty()) {
      single = results;
      std::size_t rows = 0;
      for (std::size_t at = 0; (at = results.find("\n FS-2;", at)) != std::string::npos; ++at) {
        ++rows;
      }
      EXPECT_EQ(rows, 40001u);
      EXPECT_NE(results.find("\n FS-2;999;        1.498000;"), std::string::npos);
      // Point numbers too wide for three columns print as ***, so the last row is found by its
      // value.
      EXPECT_NE(results.find("\n FS-2;***;       40.500000;"), std::string::npos);
      continue;
    }
    // EXPECT_TRUE on the comparison keeps a failure from printing two files of 40001 rows.
    EXPECT_TRUE(results == single) << threads << " threads";
  }
  // A results file that cannot grow beyond 1,024,000 bytes: the run stops
  // with the error, the rows before it stay as they were written.
  ASSERT_EQ(shell(std::string("bash -c \"trap '' XFSZ; ulimit -f 1000; KORVANT_THREADS=7 ") +
                  KORVANT_BINARY + " < answers > out.txt 2> err.txt\""),
            2);
  // The ignored XFSZ signal stays ignored in korvant, so a write past the limit returns an error
  // instead of killing the process.
  EXPECT_EQ(readFile("err.txt"),
            "korvant: cannot write results file \"res.txt\": File too large\n");
  const std::string cut = readFile("res.txt");
  // An empty file would also pass the prefix check below, so the size must show that the run got
  // far.
  EXPECT_GT(cut.size(), 900000u);
  EXPECT_EQ(cut, single.substr(0, cut.size()));
}

TEST(RunBinary, InstallPutsTheProgramInBin) {
  ScratchDir dir;
  // The relative prefix puts the installed tree in the scratch folder.
  ASSERT_EQ(shell(std::string(KORVANT_CMAKE) + " --install " + KORVANT_BUILD_DIR +
                  " --component korvant --prefix prefix > install.log 2>&1"),
            0)
      << readFile("install.log");
  EXPECT_TRUE(std::filesystem::exists("prefix/bin/korvant"));
}

}  // namespace
}  // namespace korvant
