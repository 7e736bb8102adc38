#pragma once
// A file name as the dialogue made it, worked out once: the 36 columns stored
// as answered (what the closing report shows), the name that is opened (the
// blanks around it dropped; what error reports name) and the device it
// designates, if any.

#include <string>
#include <string_view>

namespace korvant {

inline constexpr std::size_t kFileNameWidth = 36;

enum class Device { kNone, kPrinter, kConsole, kNull };

struct FileName {
  std::string stored;  // kFileNameWidth columns, blank-filled
  std::string opened;
  Device device = Device::kNone;

  bool onDisk() const { return device == Device::kNone; }
};

// The name of an answer line: its first 36 columns.
FileName fileNameOf(std::string_view answer);

// An output name designates a device when the part of it that the system
// reads as a device name (platform::deviceSpelling) is PRN, CON or NUL. On
// Linux that is the part before its last dot in capitals, so PRN.TXT is the
// printer too and "dir/CON" a disk file in dir; on Windows every spelling
// that the system takes for the device.
Device deviceNamed(std::string_view opened);

}  // namespace korvant
