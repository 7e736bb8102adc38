#include "analysis/run/stop_signals.h"

#include "analysis/records/stop_request.h"
#include "analysis/run/platform.h"

namespace korvant {
namespace {

extern "C" void onStopSignal(int signal) { requestStop(signal); }

}  // namespace

StopSignals::StopSignals() {
  clearStopRequest();  // a stop asked of an earlier study is not this one's
  platform::catchStopSignals(onStopSignal);
}

StopSignals::~StopSignals() { platform::releaseStopSignals(); }

}  // namespace korvant
