#pragma once
// The signals that stop a run from outside: Ctrl-C (SIGINT), SIGTERM and a
// closed terminal (SIGHUP; Windows has Ctrl-C, Ctrl-Break and SIGTERM, see
// platform::catchStopSignals). While a StopSignals lives they only ask for the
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

}  // namespace korvant
