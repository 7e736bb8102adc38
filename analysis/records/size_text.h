#pragma once
// A count of bytes as a run's warning tells it: "620 MB", "1.2 GB", "2375.0
// TB". Said before a run that will write much, so that a mistyped count is
// seen before the disk fills.

#include <string>

namespace korvant {

std::string approximateSize(double bytes);

}  // namespace korvant
