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

// A name given on the command line, used whole: opened as given, stored
// blank-filled to 36 columns or longer, so the closing report shows it all.
FileName wholeFileName(std::string_view name);

// A name made from the data file's name (its .res or .lst), used whole and
// always a disk file: a study named NUL.dat has its results in NUL.res, not
// in the null device.
FileName derivedFileName(std::string_view name);

// A control byte in a name would reach the system cut or mangled (a NUL ends
// the name there) and the closing report raw: throws RunError naming `role`
// ("data file name") when the name holds one.
void refuseControlBytes(const FileName& name, std::string_view role);

// Whether the answer has more than its first 36 columns (blanks aside), so
// that the name is cut.
bool cutByTheDialogue(std::string_view answer);

// An output name designates a device when the part of it that the system
// reads as a device name (platform::deviceSpelling) is PRN, CON or NUL. On
// Linux that is the part before its last dot in capitals, so PRN.TXT is the
// printer too and "dir/CON" a disk file in dir; on Windows every spelling
// that the system takes for the device.
Device deviceNamed(std::string_view opened);

}  // namespace korvant
