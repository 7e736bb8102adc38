#pragma once
// The korvant-plot command line.

#include <ostream>
#include <string>
#include <vector>

namespace plot {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;     // usage, or a file that cannot be opened or written
constexpr int kExitNotResults = 2;  // the input is not a results file

// Runs `korvant-plot ARGS...` (without the program name).
int runPlotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// RESULTS with its extension replaced by .svg (or .svg added).
std::string defaultOutputName(const std::string& results);

}  // namespace plot
