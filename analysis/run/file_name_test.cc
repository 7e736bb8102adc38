#include "analysis/run/file_name.h"

#include <gtest/gtest.h>

namespace korvant {
namespace {

TEST(FileName, StoredIn36ColumnsOpenedWithoutTheBlanksAround) {
  const FileName name = fileNameOf("  res.txt   ");
  EXPECT_EQ(name.stored, "  res.txt" + std::string(27, ' '));
  EXPECT_EQ(name.opened, "res.txt");
  EXPECT_TRUE(name.onDisk());
  EXPECT_EQ(fileNameOf("mi estudio.dat").opened, "mi estudio.dat");
  EXPECT_EQ(fileNameOf("").opened, "");
  const FileName cut = fileNameOf(std::string(40, 'a') + "   PRN");
  EXPECT_EQ(cut.stored, std::string(36, 'a'));
  EXPECT_EQ(cut.opened, std::string(36, 'a'));
  EXPECT_EQ(fileNameOf("  NUL  ").device, Device::kNull);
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
    EXPECT_EQ(fileNameOf(c.name).device, c.device) << c.name;
  }
}

}  // namespace
}  // namespace korvant
