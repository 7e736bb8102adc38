#pragma once
// The closing report of a run that reached its end: the files used, as
// stored by the dialogue (so a default shows as XX.TXT or NUL), and the
// closing of the three files.

#include "analysis/run/console.h"
#include "analysis/run/file_dialogue.h"
#include "analysis/run/run_files.h"

namespace korvant {

void endOfRun(Console& console, RunFiles& files, const FileChoice& choice);

}  // namespace korvant
