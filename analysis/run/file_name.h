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

// An output name designates a device when the part before its last dot (the
// whole name when it has none) is PRN, CON or NUL in capitals, so PRN.TXT is
// the printer too; "dir/CON" is a disk file in dir.
Device deviceNamed(std::string_view opened);

}  // namespace korvant
