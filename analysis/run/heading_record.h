#pragma once
// The heading record: the first data line of the file, read in fixed
// columns. A shorter line reads as if blank-filled to 80 columns.

#include <string>

#include "analysis/records/line_source.h"

namespace korvant {

struct Heading {
  std::string TITLE1;  // columns 1-30
  std::string REF1;    // columns 31-40
  std::string TITLE2;  // columns 41-70
  std::string REF2;    // columns 71-80
};

// Throws InputError at the end of the file (the line peek before it tells
// whether there is a heading to read).
Heading readHeadingRecord(LineSource& data);

}  // namespace korvant
