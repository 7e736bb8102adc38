#include "dimensioning/dalmeno.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "dimensioning/answers.h"
#include "dimensioning/capacitor_arrangement.h"
#include "dimensioning/fault.h"
#include "dimensioning/faulting_float.h"
#include "dimensioning/filter_dimensioning.h"
#include "dimensioning/print_zones.h"
#include "dimensioning/result_sheet.h"
#include "dimensioning/working_values.h"

namespace dalmeno {

namespace {

void start(Dialogue& d, WorkingValues& w, bool clearScreen) {
  Console& screen = d.screen;
  if (clearScreen) screen.clearScreen();
  screen.endLine();
  screen.endLine();
  screen.endLine();
  screen.text("DALMENO" + std::string(37, ' ') + "version: Quarvelintosa 97" + std::string(44, ' '),
              Sep::LineEnd);
  screen.text(std::string(70, '-'), Sep::LineEnd);
  screen.text("dimensiona filtros partiendo de la tension y de la armonica; se ", Sep::LineEnd);
  screen.text("obtienen las caracteristicas de los capacitores, y se pueden aproximar",
              Sep::LineEnd);
  screen.text("con sus valores reales de potencia y tension, el reactor surge como", Sep::LineEnd);
  screen.text("consecuencia", Sep::LineEnd);
  screen.endLine();
  askValue(d, w.UkV, "tension compuesta en  kv");
  askValue(d, w.k, "sobretension permanente en p.u.");
  askValue(d, w.f, "frecuencia fundamental en hz    ");
  w.U = f32(1000.0 * w.UkV);
}

void calculate(Dialogue& d, WorkingValues& w, Results& r) {
  askValue(d, w.Qn, "potencia neta del filtro en mvar");
  askValue(d, w.n, "orden de sintonia               ");
  fundamentalCurrent(w, r, d.screen);
  askValue(d, w.Ih, "corriente armonica en amp       ");
  dimensionFilter(w, r, d.screen);
  arrangeCapacitors(w, r, d);
  printResultTable(d.screen, w, r);
}

}  // namespace

int runDalmeno(std::istream& in, std::ostream& out, const DalmenoOptions& options) {
  Console screen(out, 80, "\n");
  Dialogue d{in, screen};
  FileSheetStore files;
  std::unique_ptr<DevicePrinter> device;
  if (!options.printer) device = std::make_unique<DevicePrinter>(options.printerDevices);
  SheetPlaces places{options.sheetStore ? *options.sheetStore : files,
                     options.printer ? *options.printer : *device, options.sheetDate};

  WorkingValues w = startValues();
  TextSettings texts;
  Results r;
  int status = 0;
  try {
    start(d, w, options.clearScreen);
    do {
      calculate(d, w, r);
      if (askYesNo(d, "desea generar un archivo s/n   ")) sheetStep(d, texts, w, r, places);
    } while (askYesNo(d, "desea otro calculo s/n   "));
  } catch (const EndOfInput&) {
    screen.endLine();
  } catch (const Fault& fault) {
    if (screen.column() != 0) screen.endLine();
    screen.text(fault.name, Sep::LineEnd);
    status = 1;
  }
  // A write that failed earlier is tried once more, for its reason.
  const bool failed = !out;
  out.clear();
  errno = 0;
  if (!out.flush() || failed) {
    return cannotWriteConsole(options.errors ? *options.errors : std::cerr, errno);
  }
  return status;
}

int cannotWriteConsole(std::ostream& errors, int reason) {
  errors << "dalmeno: cannot write to the console";
  if (reason != 0) errors << ": " << std::strerror(reason);
  errors << "\n";
  return 1;
}

}  // namespace dalmeno
