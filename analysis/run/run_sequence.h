#pragma once
// The analysis of one study, from the first line of the data file to the
// last record the run reads. The file ending where a record would begin is
// a normal end with what has been written so far.

#include "analysis/records/line_source.h"
#include "analysis/records/sink.h"

namespace korvant {

struct RunEnd {
  int incompleteBranch = 0;  // a branch without two of C, L and N stopped the run
};

// Throws InputError for a malformed record, RunStopped for a stop asked for
// from outside, and whatever the outputs throw. `notes` receives what the
// user is told on the way without an end of the run (an enormous scan).
RunEnd runSequence(LineSource& data, Sink& results, Sink& listing, int reportType, Sink& notes);

}  // namespace korvant
