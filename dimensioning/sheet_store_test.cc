#include "dimensioning/sheet_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dimensioning/fault.h"

namespace dalmeno {
namespace {

namespace fs = std::filesystem;

struct DalmenoFileStore : testing::Test {
  fs::path dir = fs::temp_directory_path() / ("dalmeno_store_" + std::to_string(getpid()));
  FileSheetStore store;

  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  std::string faultOf(auto operation) {
    try {
      operation();
    } catch (const Fault& fault) {
      return fault.name;
    }
    return "";
  }
};

TEST_F(DalmenoFileStore, WritesOverAnExistingSheetAndReadsItBack) {
  const std::string name = (dir / "xx").string();
  store.write(name, "a much longer first sheet\r\n");
  store.write(name, "sheet\r\n");
  EXPECT_EQ(store.read(name), "sheet\r\n");
  EXPECT_EQ(fs::file_size(name), 7u);
}

TEST_F(DalmenoFileStore, ErrorsCarryTheirConsoleNames) {
  const std::string missing = (dir / "no" / "xx").string();
  EXPECT_EQ(faultOf([&] { store.write(missing, "x"); }), "Path not found");
  EXPECT_EQ(faultOf([&] { store.read(missing); }), "Path not found");
  EXPECT_EQ(faultOf([&] { store.write(dir.string(), "x"); }), "Path/File access error");
  EXPECT_EQ(faultOf([&] { store.write(std::string("x\0y", 3), "x"); }), "Bad file name");
  EXPECT_EQ(faultOf([&] { store.write(std::string(5000, 'n'), "x"); }), "Bad file name");
  if (fs::exists("/dev/full")) {
    EXPECT_EQ(faultOf([&] { store.write("/dev/full", "x"); }), "Disk full");
  }
}

TEST(DalmenoMemoryStore, KeepsSheetsByTheirNames) {
  MemorySheetStore store;
  store.write("a/b", "1");
  store.write("a/b", "2");
  EXPECT_EQ(store.read("a/b"), "2");
  EXPECT_THROW(store.read("c"), Fault);
}

}  // namespace
}  // namespace dalmeno
