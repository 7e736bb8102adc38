#pragma once
// The korvant-export command line.

#include <ostream>
#include <string>
#include <vector>

namespace exporting {

// Exit statuses; with several results files, the highest of them.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;     // usage, or a file that cannot be opened or written
constexpr int kExitNotResults = 2;  // an input is not a results file
constexpr int kExitStopped = 128;   // + the signal that stopped the run, as the shells report it

// Runs `korvant-export ARGS...` (without the program name).
int runExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace exporting
