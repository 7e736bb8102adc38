#pragma once
// The banner at the top of a results file: ten records framing the two
// titles and the two references of the study's heading record.

#include <string>
#include <string_view>
#include <vector>

namespace results {

struct PageHeader {
  bool present = false;
  // As printed, without the blanks around them.
  std::string title1, ref1, title2, ref2;
};

// Reads the banner from the first lines of a file. A file whose first lines
// are not a banner (report type 0) has none: the result is not present.
PageHeader readPageHeader(const std::vector<std::string_view>& lines);

}  // namespace results
