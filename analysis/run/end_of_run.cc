#include "end_of_run.h"

#include "layout.h"
#include "record_writer.h"

namespace korvant {

void endOfRun(Console& console, RunFiles& files, const FileChoice& choice) {
  static const Layout fileLine(R"(" ",A12,A36)");
  console.record(" ...");
  console.record(" FIN DE LA EJECUCION DEL PROGRAMA");
  writeRecord(console, fileLine, {"     DATOS: ", std::string_view(choice.dataName)});
  writeRecord(console, fileLine, {"RESULTADOS: ", std::string_view(choice.resultsName)});
  files.closeData();
  files.closeResults();
  writeRecord(console, fileLine, {"RESULTADOS: ", std::string_view(choice.listingName)});
  files.closeListing();
}

}  // namespace korvant
