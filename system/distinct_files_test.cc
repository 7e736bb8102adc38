#include "system/distinct_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace sys {
namespace {

using test_support::ScratchDir;
using test_support::writeFile;

TEST(DistinctFiles, AnOutputMayBeNeitherAnInputNorAnEarlierOutput) {
  if (!test_support::symlinksWork()) GTEST_SKIP() << test_support::kNoSymlinks;
  ScratchDir dir;
  writeFile("study.dat", "x\n");
  std::filesystem::create_symlink("missing.csv", "dangling.csv");
  DistinctFiles files;
  files.addInput("study.dat");
  EXPECT_FALSE(files.addOutput("out.csv"));
  EXPECT_FALSE(files.addOutput("missing-too.csv"));

  const std::optional<FileCollision> input = files.addOutput("./study.dat");
  ASSERT_TRUE(input);
  EXPECT_EQ(input->other, "study.dat");
  EXPECT_TRUE(input->input);

  EXPECT_FALSE(files.addOutput("dangling.csv"));
  const std::optional<FileCollision> output = files.addOutput("missing.csv");
  ASSERT_TRUE(output);
  EXPECT_EQ(output->other, "dangling.csv");
  EXPECT_FALSE(output->input);
}

TEST(DistinctFiles, TheConsoleCountsWhenItGoesToARegularFile) {
  ScratchDir dir;
  std::FILE* console = std::fopen("console.txt", "w");
  ASSERT_NE(console, nullptr);
  DistinctFiles files;
  files.addConsole(fileno(console), "the console output");
  const std::optional<FileCollision> collision = files.addOutput("console.txt");
  std::fclose(console);
  ASSERT_TRUE(collision);
  EXPECT_EQ(collision->other, "the console output");
}

}  // namespace
}  // namespace sys
