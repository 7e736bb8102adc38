#include "system/same_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace sys {
namespace {

using test_support::readFile;
using test_support::ScratchDir;
using test_support::writeFile;

TEST(SameFile, ExistingFilesByIdentity) {
  if (!test_support::symlinksWork()) GTEST_SKIP() << test_support::kNoSymlinks;
  ScratchDir dir;
  std::filesystem::create_directory("sub");
  writeFile("study.dat", "x\n");
  writeFile("other.dat", "x\n");
  std::filesystem::create_symlink("study.dat", "link.dat");
  std::filesystem::create_hard_link("study.dat", "hard.dat");

  EXPECT_TRUE(sameDiskFile("study.dat", "./study.dat"));
  EXPECT_TRUE(sameDiskFile("study.dat", "sub/../study.dat"));
  EXPECT_TRUE(sameDiskFile("study.dat", (dir.path() / "study.dat").string()));
  EXPECT_TRUE(sameDiskFile("study.dat", "link.dat"));
  EXPECT_TRUE(sameDiskFile("study.dat", "hard.dat"));
  EXPECT_FALSE(sameDiskFile("study.dat", "other.dat"));
  EXPECT_FALSE(sameDiskFile("study.dat", "new.txt"));
}

TEST(SameFile, FilesStillToBeCreatedByResolvedPath) {
  if (!test_support::symlinksWork()) GTEST_SKIP() << test_support::kNoSymlinks;
  ScratchDir dir;
  std::filesystem::create_directory("sub");
  std::filesystem::create_directory_symlink("sub", "alias");

  EXPECT_TRUE(sameDiskFile("res.txt", "./res.txt"));
  EXPECT_TRUE(sameDiskFile("res.txt", "sub/../res.txt"));
  EXPECT_TRUE(sameDiskFile("sub/res.txt", "alias/res.txt"));
  EXPECT_FALSE(sameDiskFile("res.txt", "lis.txt"));
  EXPECT_FALSE(sameDiskFile("res.txt", "sub/res.txt"));
}

}  // namespace
}  // namespace sys
