#include "system/pending_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace sys {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::ScratchDir;
using test_support::writeFile;

int filesIn(const fs::path& folder) {
  return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(PendingFile, TheEarlierFileStaysUntilTheNewOneIsPutInPlace) {
  ScratchDir dir;
  writeFile("out.csv", "earlier\n");
  PendingFile file("out.csv");
  ASSERT_NE(file.writeName(), "out.csv");
  writeFile(file.writeName(), "new\n");
  EXPECT_EQ(readFile("out.csv"), "earlier\n");
  std::string error;
  ASSERT_TRUE(file.putInPlace(error)) << error;
  EXPECT_EQ(readFile("out.csv"), "new\n");
  EXPECT_EQ(filesIn("."), 1);
}

TEST(PendingFile, AFileNotPutInPlaceLeavesNothing) {
  ScratchDir dir;
  writeFile("kept.csv", "earlier\n");
  {
    PendingFile kept("kept.csv");
    writeFile(kept.writeName(), "cut");
    PendingFile fresh("fresh.csv");
    writeFile(fresh.writeName(), "cut");
  }
  EXPECT_EQ(readFile("kept.csv"), "earlier\n");
  EXPECT_FALSE(fs::exists("fresh.csv"));
  EXPECT_EQ(filesIn("."), 1);
}

TEST(PendingFile, ALinkStaysAndTheFileAtItsEndIsReplaced) {
  if (!test_support::symlinksWork()) GTEST_SKIP() << test_support::kNoSymlinks;
  ScratchDir dir;
  fs::create_directory("sub");
  writeFile("sub/target.csv", "earlier\n");
  fs::create_symlink("sub/target.csv", "link.csv");
  PendingFile file("link.csv");
  writeFile(file.writeName(), "new\n");
  std::string error;
  ASSERT_TRUE(file.putInPlace(error)) << error;
  EXPECT_TRUE(fs::is_symlink("link.csv"));
  EXPECT_EQ(readFile("sub/target.csv"), "new\n");
}

TEST(PendingFile, ADeviceIsWrittenUnderItsOwnName) {
#ifdef _WIN32
  GTEST_SKIP() << "no /dev/null on Windows";
#endif
  PendingFile file("/dev/null");
  EXPECT_EQ(file.writeName(), "/dev/null");
  std::string error;
  EXPECT_TRUE(file.putInPlace(error));
  EXPECT_TRUE(fs::exists("/dev/null"));
}

}  // namespace
}  // namespace sys
