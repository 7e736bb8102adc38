#include "dimensioning/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dimensioning/fault.h"

namespace dalmeno {
namespace {

namespace fs = std::filesystem;

std::string faultOf(Printer& printer) {
  try {
    printer.printLine("x");
  } catch (const Fault& fault) {
    return fault.name;
  }
  return "";
}

TEST(DalmenoDevicePrinter, UsesTheFirstDeviceThatOpens) {
  const fs::path dir = fs::temp_directory_path() / ("dalmeno_lp_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "lp0").flush();  // the device node
  {
    DevicePrinter printer(
        {(dir / "missing" / "lp0").string(), (dir / "lp0").string(), (dir / "lp1").string()});
    printer.printLine("TRALVEK");
    printer.printLine("");
  }
  std::ifstream port(dir / "lp0", std::ios::binary);
  std::stringstream paper;
  paper << port.rdbuf();
  EXPECT_EQ(paper.str(), "TRALVEK\r\n\r\n");
  EXPECT_FALSE(fs::exists(dir / "lp1"));
  fs::remove_all(dir);
}

TEST(DalmenoDevicePrinter, FaultNames) {
  const fs::path absent = fs::temp_directory_path() / ("dalmeno_no_lp_" + std::to_string(getpid()));
  DevicePrinter none({absent.string()});
  EXPECT_EQ(faultOf(none), "Device unavailable");
  EXPECT_FALSE(fs::exists(absent));
  DevicePrinter empty({});
  EXPECT_EQ(faultOf(empty), "Device unavailable");
  if (fs::exists("/dev/full")) {  // answers ENOSPC, as a port without paper
    DevicePrinter full({"/dev/full"});
    EXPECT_EQ(faultOf(full), "Out of paper");
  }
}

}  // namespace
}  // namespace dalmeno
