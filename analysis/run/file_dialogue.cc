#include "analysis/run/file_dialogue.h"

#include <initializer_list>
#include <string_view>

#include "analysis/records/fixed_input.h"
#include "analysis/records/layout.h"
#include "analysis/records/record_writer.h"

namespace korvant {
namespace {

FileName answeredName(Console& console, std::string_view awaited, std::ostream& notes) {
  const std::string answer = console.answer(awaited);
  FileName name = fileNameOf(answer);
  refuseControlBytes(name, awaited);
  if (cutByTheDialogue(answer)) {
    notes << "korvant: the " << awaited << " is cut to " << kFileNameWidth << " characters: \""
          << name.opened << "\" is used\n";
  }
  return name;
}

void writeOpeningMessage(Console& console, const ProgramName& program) {
  static const Layout programLine(R"(" ",A36," ",A36)");
  static const Layout rule(R"(" ",61"-")");
  for (int i = 0; i < 4; ++i) console.record("");
  console.record(" SE EJECUTA EL PROGRAMA:");
  writeRecord(console, programLine,
              {std::string_view(program.first), std::string_view(program.second)});
  writeRecord(console, rule, {});
  console.record(" INDICAR EL ARCHIVO DE DATOS DE ENTRADA EVIDENCIANDO EL");
  console.record(" CAMINO Y EL DISKETTE SI NECESARIO,");
  console.record(" EJEMPLO => A:ENTRADA.DAT");
  console.record(" =>");
}

// A blank name gives nothing to read, so the whole opening message is shown
// again until a name comes.
FileName askDataName(Console& console, const ProgramName& program, std::ostream& notes) {
  for (;;) {
    writeOpeningMessage(console, program);
    FileName name = answeredName(console, "data file name", notes);
    if (!name.opened.empty()) return name;
  }
}

// An output's question: its lines, the "=>" prompt, and the name a blank
// answer stands for.
FileName askOutputName(Console& console, std::initializer_list<std::string_view> question,
                       std::string_view what, std::string_view blankAnswer, std::ostream& notes) {
  console.record("");
  for (std::string_view line : question) console.record(line);
  console.record(" =>");
  const FileName name = answeredName(console, what, notes);
  return name.opened.empty() ? fileNameOf(blankAnswer) : name;
}

FileName askResultsName(Console& console, std::ostream& notes) {
  return askOutputName(console,
                       {" INDICAR EL ARCHIVO DE SALIDA CAMINO Y DISKETTE",
                        " EJEMPLO => A:SALIDA.TXT, O LA IMPRESORA => PRN, O LA",
                        " PANTALLA => CON, O ARCHIVO NULO => NUL"},
                       "results file name", "XX.TXT", notes);
}

FileName askListingName(Console& console, std::ostream& notes) {
  return askOutputName(console, {" INDICAR EL SEGUNDO ARCHIVO DE SALIDA CAMINO Y DISKETTE"},
                       "data listing file name", "NUL", notes);
}

int askReportType(Console& console) {
  for (;;) {
    console.record("");
    console.record(" Fija el tipo de informe:");
    console.record("    0 tabla con valores separados por punto y coma");
    console.record("    1 texto encabezado solo en la primera hoja");
    console.record("    2 texto encabezado en todas las hojas");
    console.record(" =>");
    if (const std::optional<int> type = reportTypeOf(console.answer("report type"))) return *type;
  }
}

}  // namespace

std::optional<int> reportTypeOf(std::string_view answer) {
  return readIntegerField(textField(answer, 0, 1));
}

FileChoice askFiles(Console& console, const ProgramName& program, std::ostream& notes) {
  FileChoice choice;
  choice.data = askDataName(console, program, notes);
  choice.results = askResultsName(console, notes);
  choice.listing = askListingName(console, notes);
  choice.reportType = askReportType(console);
  console.record(" ...");
  return choice;
}

}  // namespace korvant
