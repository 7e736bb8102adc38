#pragma once
// The signals that stop a run from outside, caught as for every program of
// the project (system/stop_signals.h): while a StopSignals lives they only
// ask for the stop, so that the run ends at its next data line or scan point
// with the outputs delivered, whole records only; a second signal ends the
// program at once, should the run be stuck in a read or a write that does
// not come back.

#include "system/stop_signals.h"

namespace korvant {

// A stop asked of an earlier study is not this one's: the request is cleared
// when the signals are caught.
using StopSignals = sys::StopSignals;

}  // namespace korvant
