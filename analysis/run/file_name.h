#pragma once
// How a file name answered in the dialogue designates a file. Names are
// stored as typed (36 columns, blank-filled); the blanks around them are not
// part of the name that is opened.

#include <string>
#include <string_view>

namespace korvant {

std::string openingName(std::string_view stored);

enum class Device { kNone, kPrinter, kConsole, kNull };

// An output name designates a device when the part before its last dot (the
// whole name when it has none) is PRN, CON or NUL in capitals, so PRN.TXT is
// the printer too; "dir/CON" is a disk file in dir.
Device deviceNamed(std::string_view stored);

}  // namespace korvant
