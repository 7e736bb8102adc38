#include "analysis/run/end_of_run.h"

#include <string>

namespace korvant {
namespace {

// " ",A12,A36 for the 36 columns of a dialogue answer; a longer name from the
// command line is shown whole.
void fileLine(Console& console, std::string_view label, const FileName& name) {
  console.record(" " + std::string(label) + name.stored);
}

}  // namespace

void endOfRun(Console& console, RunFiles& files, const FileChoice& choice, ClosingReport report) {
  // Closed before the report: an output that could not be completed (a full
  // disk) must end the run as an error, not after a report of a normal end.
  files.closeData();
  files.closeResults();
  files.closeListing();
  if (report == ClosingReport::kLeftOut) return;
  console.record(" ...");
  console.record(" FIN DE LA EJECUCION DEL PROGRAMA");
  fileLine(console, "     DATOS: ", choice.data);
  fileLine(console, "RESULTADOS: ", choice.results);
  fileLine(console, "RESULTADOS: ", choice.listing);
}

}  // namespace korvant
