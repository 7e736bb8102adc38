// korvant-export: the tables of korvant results files as a workbook and as
// CSV files.

#include <iostream>
#include <string>
#include <vector>

#include "export/export_command.h"
#include "system/stop_signals.h"

int main(int argc, char** argv) {
  const sys::StopSignals signals;
  return exporting::runExportCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                     std::cerr);
}
