#pragma once
// The korvant program as a function, so that tests and fuzzers run it
// in-process with the console as streams.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace korvant {

struct KorvantOptions {
  // The printer behind the device name PRN: the first of these that opens
  // for writing.
  std::vector<std::string> printerDevices = {"/dev/usb/lp0", "/dev/lp0"};
  // The descriptor behind `console_out`, when there is one: an output that
  // names the file it is redirected to is refused.
  int consoleOutputFd = -1;
  // Whether SIGINT, SIGTERM and SIGHUP stop the run with what was written
  // delivered, once the files are open (the program; a run in-process leaves
  // the signals alone).
  bool stopOnSignals = false;
};

// Runs the dialogue and the analysis. Returns the exit status: 0 normal end,
// 1 a stop for insufficient branch data, 2 an input, open or write error
// (a failed console write included), 128 + the signal for a run stopped by
// one.
int runKorvant(std::istream& console_in, std::ostream& console_out, std::ostream& console_err,
               const KorvantOptions& options = {});

}  // namespace korvant
