#pragma once
// A request from outside the run to stop it (a signal such as Ctrl-C): made
// by a signal handler, which may only set a flag, and acted on by the loops
// that can run long (the lines of the data file, the points of a scan), which
// end the run by throwing RunStopped. The outputs then deliver what was
// written up to there, whole records only.

#include <csignal>
#include <stdexcept>
#include <string>

#include "system/stop_signals.h"

namespace korvant {

// The flag is the one that system/stop_signals.h's handler sets.
// Safe inside a signal handler.
inline void requestStop(int signal) noexcept { sys::stop_detail::requested = signal; }

// The signal that asked for the stop; 0 while none has.
inline int stopRequested() noexcept { return sys::stopRequested(); }

inline void clearStopRequest() noexcept { sys::stop_detail::requested = 0; }

class RunStopped : public std::runtime_error {
 public:
  // `where` says how far the run got, as in: after scan point 12 of 100.
  RunStopped(int signal, const std::string& where) : std::runtime_error(where), signal_(signal) {}
  int signal() const { return signal_; }

 private:
  int signal_;
};

}  // namespace korvant
