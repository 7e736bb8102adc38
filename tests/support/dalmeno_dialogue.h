#pragma once
// A calculator dialogue over typed answers, its console in memory: 80
// columns, lines ended by LF.

#include <sstream>
#include <string>

#include "dimensioning/answers.h"
#include "dimensioning/print_zones.h"

namespace test_support {

struct TypedDialogue {
  std::istringstream in;
  std::ostringstream out;
  dalmeno::Console screen{out, 80, "\n"};
  dalmeno::Dialogue d{in, screen};

  // The answers still to be read, one a line.
  void answers(const std::string& lines) {
    in.clear();
    in.str(lines);
  }
};

}  // namespace test_support
