#include "analysis/run/open_output.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "analysis/run/run_error.h"
#include "tests/support/expect_throw.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace korvant {
namespace {

using test_support::readFile;
using test_support::ScratchDir;
using test_support::writeFile;

class OpenOutput : public ::testing::Test {
 protected:
  std::shared_ptr<OutputFile> open(const std::string& name,
                                   const std::vector<std::string>& printers = {}) {
    std::shared_ptr<OutputFile> file =
        openOutput(fileNameOf(name), "results file", console_, printers);
    file->begin();
    return file;
  }
  void writeBanner(OutputFile& file) {
    file.record("1");
    file.record(" * FRAME");
    file.record("");
    file.close();
  }
  std::string error(const std::string& name, const std::vector<std::string>& printers = {}) {
    return test_support::thrownMessage<RunError>([&] { writeBanner(*open(name, printers)); });
  }

  ScratchDir dir_;
  std::istringstream in_;
  std::ostringstream out_;
  Console console_{in_, out_};
};

TEST_F(OpenOutput, DiskFileStoresEveryRecordWholeAndIsEmptiedOnlyAtItsBegin) {
  writeFile("res.txt", "stale results of an earlier study\n");
  openOutput(fileNameOf("res.txt"), "results file", console_, {})->close();
  EXPECT_EQ(readFile("res.txt"), "stale results of an earlier study\n");
  open("res.txt")->close();
  EXPECT_EQ(readFile("res.txt"), "");
  writeBanner(*open("  res.txt  "));
  EXPECT_EQ(readFile("res.txt"), "1\n * FRAME\n\n");
#ifndef _WIN32  // where every spelling of CON is the console
  std::filesystem::create_directory("dir");
  writeBanner(*open("dir/CON"));
  EXPECT_EQ(readFile("dir/CON"), "1\n * FRAME\n\n");
#endif
}

TEST_F(OpenOutput, Devices) {
  writeBanner(*open("NUL"));
  writeBanner(*open("CON.TXT"));
  EXPECT_EQ(out_.str(), "\f\n* FRAME\n");
  writeFile("lp1", "");  // stands for the device node
  writeBanner(*open("PRN", {"lp0", "lp1", "lp2"}));
  EXPECT_EQ(readFile("lp1"), "\f\n* FRAME\n");
  EXPECT_FALSE(std::filesystem::exists("lp0"));  // a missing device is never created
  EXPECT_FALSE(std::filesystem::exists("lp2"));
}

// A table formatted beforehand arrives as blocks of records: small ones join
// the buffer, large ones go out on their own, each in its place; a device
// prints each record of a block as if it came alone.
TEST_F(OpenOutput, BlocksOfRecordsKeepTheirPlace) {
  std::string large;
  while (large.size() < 300000) large += " FS-2;" + std::to_string(large.size()) + ";\n";
  const auto writeMixed = [&](OutputFile& file, bool asBlocks) {
    const auto put = [&](const std::string& block) {
      if (asBlocks) return file.records(block);
      for (std::size_t at = 0, end; at < block.size(); at = end + 1) {
        end = block.find('\n', at);
        file.record(std::string_view(block).substr(at, end - at));
      }
    };
    file.record("1");
    put(" FS-1;a\n FS-1;b\n");
    put(large);
    file.record(" after");
    put(large);
    file.close();
  };
  writeMixed(*open("blocks.res"), true);
  EXPECT_TRUE(readFile("blocks.res") == "1\n FS-1;a\n FS-1;b\n" + large + " after\n" + large);
  writeFile("lp0", "");
  writeFile("lp1", "");
  writeMixed(*open("PRN", {"lp0"}), true);
  writeMixed(*open("PRN", {"lp1"}), false);
  EXPECT_TRUE(readFile("lp0") == readFile("lp1"));
  writeMixed(*open("CON"), true);
  const std::string blocks = out_.str();
  out_.str("");
  writeMixed(*open("CON"), false);
  EXPECT_TRUE(blocks == out_.str());
}

TEST_F(OpenOutput, FailuresNameTheOperationAndTheFile) {
  // Windows refuses to open a folder for writing as it refuses any access.
#ifdef _WIN32
  const std::string isFolder = std::strerror(EACCES);
#else
  const std::string isFolder = std::strerror(EISDIR);
#endif
  EXPECT_EQ(error("no/such/res.txt"),
            "cannot open results file \"no/such/res.txt\": No such file or directory");
  std::filesystem::create_directory("folder");
  EXPECT_EQ(error("folder"), "cannot open results file \"folder\": " + isFolder);
  EXPECT_EQ(error("PRN.LST", {"no/lp0", "folder"}),
            "cannot open results file \"PRN.LST\"; no/lp0: No such file or directory; folder: " +
                isFolder);
  EXPECT_EQ(error("PRN", {}), "cannot open results file \"PRN\"; no printer device is configured");
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(error("/dev/full"),
              "cannot write results file \"/dev/full\": No space left on device");
  }
}

}  // namespace
}  // namespace korvant
