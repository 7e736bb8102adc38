#pragma once
// The line peek, run before every record that may begin: drops comment lines
// ("*" or a capital "C" in column 1) and leaves the line it finds unread.

#include "analysis/records/line_source.h"

namespace korvant {

// True when a data line follows, false at the end of the file.
bool linePeek(LineSource& data);

}  // namespace korvant
