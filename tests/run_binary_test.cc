// The installed program: its options, its note on other arguments, and the
// install rule.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "tests/run_support.h"

namespace korvant {
namespace {

int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RunBinary, HelpAndVersion) {
  ScratchDir dir;
  EXPECT_EQ(shell(std::string(KORVANT_BINARY) + " --help < /dev/null > help.txt 2> err.txt"), 0);
  EXPECT_EQ(ScratchDir::read("help.txt").rfind("usage: korvant\n", 0), 0u);
  EXPECT_EQ(ScratchDir::read("err.txt"), "");
  EXPECT_EQ(shell(std::string(KORVANT_BINARY) + " --version < /dev/null > version.txt"), 0);
  EXPECT_EQ(ScratchDir::read("version.txt"), std::string("korvant ") + KORVANT_VERSION + "\n");
}

TEST(RunBinary, OtherArgumentsDrawANoteAndTheRunGoesOn) {
  ScratchDir dir;
  ScratchDir::write("d.dat", "* nada\n");
  ScratchDir::write("answers", "d.dat\nres.txt\nlis.txt\n0\n");
  EXPECT_EQ(shell(std::string(KORVANT_BINARY) + " d.dat -x < answers > out.txt 2> err.txt"), 0);
  EXPECT_EQ(ScratchDir::read("err.txt"),
            "korvant: takes no arguments; it asks for its files on the console\n");
  const std::string console = ScratchDir::read("out.txt");
  EXPECT_EQ(console.substr(console.size() - 28), "\nStop - Program terminated.\n");
  EXPECT_TRUE(std::filesystem::exists("res.txt"));
}

TEST(RunBinary, StatusOfAnErrorReachesTheShell) {
  ScratchDir dir;
  EXPECT_EQ(shell(std::string(KORVANT_BINARY) + " < /dev/null > out.txt 2> err.txt"), 2);
  EXPECT_EQ(ScratchDir::read("err.txt"),
            "korvant: end of console input while waiting for the data file name\n");
}

TEST(RunBinary, InstallPutsTheProgramInBin) {
  ScratchDir dir;
  ASSERT_EQ(shell(std::string(KORVANT_CMAKE) + " --install " + KORVANT_BUILD_DIR +
                  " --component korvant --prefix prefix > install.log 2>&1"),
            0)
      << ScratchDir::read("install.log");
  EXPECT_TRUE(std::filesystem::exists("prefix/bin/korvant"));
}

}  // namespace
}  // namespace korvant
