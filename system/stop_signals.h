#pragma once
// The signals that stop a program from outside: Ctrl-C (SIGINT), SIGTERM and
// a closed terminal (SIGHUP; on Windows Ctrl-C, Ctrl-Break and SIGTERM).
// While a StopSignals lives they only ask for the stop, which the program
// looks for between two pieces of work (stopRequested), so that it ends with
// its outputs whole or not written at all; a second signal ends the program
// at once, as without it, should it be stuck in a read or a write that does
// not come back.

#include <csignal>

namespace sys {

namespace stop_detail {
extern volatile std::sig_atomic_t requested;
}  // namespace stop_detail

class StopSignals {
 public:
  // Forgets a stop that was asked before.
  StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  // Puts the earlier handling of the signals back.
  ~StopSignals();
};

// The signal that asked for the stop; 0 while none has.
inline int stopRequested() noexcept { return stop_detail::requested; }

// "SIGINT" for SIGINT: how a stop report names the signal.
const char* signalName(int signal);

}  // namespace sys
