#include "analysis/run/end_of_run.h"

#include "analysis/records/layout.h"
#include "analysis/records/record_writer.h"

namespace korvant {

void endOfRun(Console& console, RunFiles& files, const FileChoice& choice) {
  static const Layout fileLine(R"(" ",A12,A36)");
  // Closed before the report: an output that could not be completed (a full
  // disk) must end the run as an error, not after a report of a normal end.
  files.closeData();
  files.closeResults();
  files.closeListing();
  console.record(" ...");
  console.record(" FIN DE LA EJECUCION DEL PROGRAMA");
  writeRecord(console, fileLine, {"     DATOS: ", std::string_view(choice.data.stored)});
  writeRecord(console, fileLine, {"RESULTADOS: ", std::string_view(choice.results.stored)});
  writeRecord(console, fileLine, {"RESULTADOS: ", std::string_view(choice.listing.stored)});
}

}  // namespace korvant
