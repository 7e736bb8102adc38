#pragma once
// The signals that stop a run from outside: Ctrl-C (SIGINT), SIGTERM and a
// closed terminal (SIGHUP). While a StopSignals lives they only ask for the
// stop (requestStop), so that the run ends at its next data line or scan
// point with the outputs delivered, whole records only; a second signal ends
// the program at once, as without it, should the run be stuck in a read or a
// write that does not come back.

namespace korvant {

class StopSignals {
 public:
  StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  ~StopSignals();
};

// "SIGINT" for SIGINT: how a stop report names the signal.
const char* signalName(int signal);

// A write to a closed pipe (korvant | head) fails as a write error, reported
// like any other, instead of ending the program with nothing delivered.
void ignoreBrokenPipes();

// Standard descriptors that are closed when the program starts are taken by
// /dev/null, read-only: else the first file opened would take the place of
// the console output or of the error output, and the reports would be
// written into it. Writes to them fail, as they would on a closed descriptor.
void reserveStandardDescriptors();

}  // namespace korvant
