#pragma once
// The korvant-duty program as a function, so that tests run it in-process
// with its console as streams.

#include <ostream>
#include <string>
#include <vector>

namespace duty {

// Exit statuses.
inline constexpr int kAllWithinLimits = 0;
inline constexpr int kUsageOrFileError = 1;
inline constexpr int kBadInput = 2;
inline constexpr int kOverLimit = 3;

// `args` without the program name.
int runDutyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace duty
