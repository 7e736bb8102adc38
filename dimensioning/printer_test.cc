#include "dimensioning/printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dimensioning/fault.h"
#include "tests/support/expect_throw.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace dalmeno {
namespace {

namespace fs = std::filesystem;

TEST(DalmenoDevicePrinter, UsesTheFirstDeviceThatOpens) {
  test_support::ScratchDir scratch;
  const fs::path dir = scratch.path();
  std::ofstream(dir / "lp0").flush();  // the device node
  {
    DevicePrinter printer(
        {(dir / "missing" / "lp0").string(), (dir / "lp0").string(), (dir / "lp1").string()});
    printer.printLine("TRALVEK");
    printer.printLine("");
  }
  EXPECT_EQ(test_support::readFile(dir / "lp0"), "TRALVEK\r\n\r\n");
  EXPECT_FALSE(fs::exists(dir / "lp1"));
}

TEST(DalmenoDevicePrinter, FaultNames) {
  test_support::ScratchDir scratch;
  const fs::path absent = scratch.path() / "lp0";
  DevicePrinter none({absent.string()});
  test_support::expectThrowMessage<Fault>([&] { none.printLine("x"); }, "Device unavailable");
  EXPECT_FALSE(fs::exists(absent));
  DevicePrinter empty({});
  test_support::expectThrowMessage<Fault>([&] { empty.printLine("x"); }, "Device unavailable");
  if (fs::exists("/dev/full")) {  // answers ENOSPC, as a port without paper
    DevicePrinter full({"/dev/full"});
    test_support::expectThrowMessage<Fault>([&] { full.printLine("x"); }, "Out of paper");
  }
}

}  // namespace
}  // namespace dalmeno
