#include "analysis/run/file_name.h"

#include <gtest/gtest.h>

namespace korvant {
namespace {

TEST(FileName, OpenedWithoutTheBlanksAround) {
  EXPECT_EQ(openingName("  res.txt   "), "res.txt");
  EXPECT_EQ(openingName("mi estudio.dat"), "mi estudio.dat");
  EXPECT_EQ(openingName(std::string(36, ' ')), "");
}

TEST(FileName, DevicesByThePartBeforeTheLastDot) {
  struct Case {
    const char* name;
    Device device;
  };
  for (const Case& c : {
           Case{"PRN", Device::kPrinter},
           Case{"PRN.TXT", Device::kPrinter},
           Case{"  CON                ", Device::kConsole},
           Case{"CON.", Device::kConsole},
           Case{"NUL.LST", Device::kNull},
           Case{"NUL.A.B", Device::kNone},
           Case{"con", Device::kNone},
           Case{"Prn.txt", Device::kNone},
           Case{"dir/CON", Device::kNone},
           Case{".CON", Device::kNone},
           Case{"XX.TXT", Device::kNone},
           Case{"PRNX", Device::kNone},
       }) {
    EXPECT_EQ(deviceNamed(c.name), c.device) << c.name;
  }
}

}  // namespace
}  // namespace korvant
