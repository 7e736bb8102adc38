#include <csignal>

#include "system/stop_signals.h"

namespace sys {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGBREAK, SIGTERM};
void (*previous[3])(int);

extern "C" void onStopSignal(int signal) { stop_detail::requested = signal; }

}  // namespace

// The C library resets a handler to the default before it calls it, so the
// second signal ends the program.
StopSignals::StopSignals() {
  stop_detail::requested = 0;
  for (int i = 0; i < 3; ++i) previous[i] = std::signal(kStopSignals[i], onStopSignal);
}

StopSignals::~StopSignals() {
  for (int i = 0; i < 3; ++i) {
    if (previous[i] != SIG_ERR) std::signal(kStopSignals[i], previous[i]);
  }
}

const char* signalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGBREAK:
      return "SIGBREAK";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "a signal";
  }
}

}  // namespace sys
