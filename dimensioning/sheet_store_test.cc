#include "dimensioning/sheet_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dimensioning/fault.h"
#include "tests/support/expect_throw.h"
#include "tests/support/scratch_dir.h"

namespace dalmeno {
namespace {

namespace fs = std::filesystem;
using test_support::expectThrowMessage;

struct DalmenoFileStore : testing::Test {
  test_support::ScratchDir scratch;
  fs::path dir = scratch.path();
  FileSheetStore store;
};

TEST_F(DalmenoFileStore, WritesOverAnExistingSheetAndReadsItBack) {
  const std::string name = (dir / "xx").string();
  store.write(name, "a much longer first sheet\r\n");
  store.write(name, "sheet\r\n");
  EXPECT_EQ(store.read(name, 30, 1000), "sheet\r\n");
  EXPECT_EQ(fs::file_size(name), 7u);
  // No more than asked for comes back, the lines or the bytes.
  store.write(name, "1\r\n2\r\n3\r\n");
  EXPECT_EQ(store.read(name, 2, 1000), "1\r\n2\r\n");
  EXPECT_EQ(store.read(name, 30, 4), "1\r\n2");
  if (fs::exists("/dev/zero")) {
    EXPECT_EQ(store.read("/dev/zero", 30, 100'000), std::string(100'000, '\0'));
  }
}

TEST_F(DalmenoFileStore, ErrorsCarryTheirConsoleNames) {
  const std::string missing = (dir / "no" / "xx").string();
  expectThrowMessage<Fault>([&] { store.write(missing, "x"); }, "Path not found");
  expectThrowMessage<Fault>([&] { store.read(missing, 30, 1000); }, "Path not found");
  expectThrowMessage<Fault>([&] { store.write(dir.string(), "x"); }, "Path/File access error");
  expectThrowMessage<Fault>([&] { store.write(std::string("x\0y", 3), "x"); }, "Bad file name");
#ifdef _WIN32  // which reports a name too long as one not found
  expectThrowMessage<Fault>([&] { store.write(std::string(5000, 'n'), "x"); }, "Path not found");
#else
  expectThrowMessage<Fault>([&] { store.write(std::string(5000, 'n'), "x"); }, "Bad file name");
#endif
  if (fs::exists("/dev/full")) {
    expectThrowMessage<Fault>([&] { store.write("/dev/full", "x"); }, "Disk full");
  }
}

TEST(DalmenoMemoryStore, KeepsSheetsByTheirNames) {
  MemorySheetStore store;
  store.write("a/b", "1");
  store.write("a/b", "2");
  EXPECT_EQ(store.read("a/b", 30, 1000), "2");
  EXPECT_THROW(store.read("c", 30, 1000), Fault);
}

}  // namespace
}  // namespace dalmeno
