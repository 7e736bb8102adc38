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

// Linux: the part before the last dot, in capitals. Windows: every spelling
// that the system itself takes for the device.
TEST(FileName, DevicesAsTheSystemSpellsThem) {
  struct Case {
    const char* name;
    Device onLinux;
    Device onWindows;
  };
  for (const Case& c : {
           Case{"PRN", Device::kPrinter, Device::kPrinter},
           Case{"PRN.TXT", Device::kPrinter, Device::kPrinter},
           Case{"  CON                ", Device::kConsole, Device::kConsole},
           Case{"CON.", Device::kConsole, Device::kConsole},
           Case{"NUL.LST", Device::kNull, Device::kNull},
           Case{"NUL.A.B", Device::kNone, Device::kNull},
           Case{"con", Device::kNone, Device::kConsole},
           Case{"Prn.txt", Device::kNone, Device::kPrinter},
           Case{"dir/CON", Device::kNone, Device::kConsole},
           Case{"C:\\dir\\nul.res", Device::kNone, Device::kNull},
           Case{"CON  .TXT", Device::kNone, Device::kConsole},
           Case{"PRN:", Device::kNone, Device::kPrinter},
           Case{".CON", Device::kNone, Device::kNone},
           Case{"XX.TXT", Device::kNone, Device::kNone},
           Case{"PRNX", Device::kNone, Device::kNone},
           Case{"CONSOLE.TXT", Device::kNone, Device::kNone},
       }) {
#ifdef _WIN32
    EXPECT_EQ(fileNameOf(c.name).device, c.onWindows) << c.name;
#else
    EXPECT_EQ(fileNameOf(c.name).device, c.onLinux) << c.name;
#endif
  }
}

}  // namespace
}  // namespace korvant
