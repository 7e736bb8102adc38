// The installed program: its options, its note on other arguments, and the
// install rule.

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
constexpr auto shell = test_support::shellStatus;

TEST(RunBinary, HelpAndVersion) {
  ScratchDir dir;
  EXPECT_EQ(shell(std::string(KORVANT_BINARY) + " --help < /dev/null > help.txt 2> err.txt"), 0);
  EXPECT_EQ(readFile("help.txt").rfind("usage: korvant\n", 0), 0u);
  EXPECT_EQ(readFile("err.txt"), "");
  EXPECT_EQ(shell(std::string(KORVANT_BINARY) + " --version < /dev/null > version.txt"), 0);
  EXPECT_EQ(readFile("version.txt"), std::string("korvant ") + KORVANT_VERSION + "\n");
}

TEST(RunBinary, OtherArgumentsDrawANoteAndTheRunGoesOn) {
  ScratchDir dir;
  writeFile("d.dat", "* nada\n");
  writeFile("answers", "d.dat\nres.txt\nlis.txt\n0\n");
  EXPECT_EQ(shell(std::string(KORVANT_BINARY) + " d.dat -x < answers > out.txt 2> err.txt"), 0);
  EXPECT_EQ(readFile("err.txt"),
            "korvant: takes no arguments; it asks for its files on the console\n");
  const std::string console = readFile("out.txt");
  EXPECT_EQ(console.substr(console.size() - 28), "\nStop - Program terminated.\n");
  EXPECT_TRUE(std::filesystem::exists("res.txt"));
}

TEST(RunBinary, StatusOfAnErrorReachesTheShell) {
  ScratchDir dir;
  EXPECT_EQ(shell(std::string(KORVANT_BINARY) + " < /dev/null > out.txt 2> err.txt"), 2);
  EXPECT_EQ(readFile("err.txt"),
            "korvant: end of console input while waiting for the data file name\n");
}

TEST(RunBinary, InstallPutsTheProgramInBin) {
  ScratchDir dir;
  ASSERT_EQ(shell(std::string(KORVANT_CMAKE) + " --install " + KORVANT_BUILD_DIR +
                  " --component korvant --prefix prefix > install.log 2>&1"),
            0)
      << readFile("install.log");
  EXPECT_TRUE(std::filesystem::exists("prefix/bin/korvant"));
}

}  // namespace
}  // namespace korvant
