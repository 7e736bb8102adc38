#include "analysis/run/stop_signals.h"

#include "analysis/records/stop_request.h"
#include "analysis/run/platform.h"

namespace korvant {
namespace {

extern "C" void onStopSignal(int signal) { requestStop(signal); }

}  // namespace

StopSignals::StopSignals() { platform::catchStopSignals(onStopSignal); }

StopSignals::~StopSignals() { platform::releaseStopSignals(); }

}  // namespace korvant
