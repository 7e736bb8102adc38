#pragma once
// The end of a run that reached its end: the three files closed, then the
// closing report of the files used, as stored (so a default shows as XX.TXT
// or NUL, a name from the command line whole).

#include "analysis/run/console.h"
#include "analysis/run/file_dialogue.h"
#include "analysis/run/run_files.h"

namespace korvant {

enum class ClosingReport { kShown, kLeftOut };

void endOfRun(Console& console, RunFiles& files, const FileChoice& choice,
              ClosingReport report = ClosingReport::kShown);

}  // namespace korvant
