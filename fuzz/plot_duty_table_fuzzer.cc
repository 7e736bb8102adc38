// korvant-plot over an arbitrary duty table of korvant-duty: the table is
// read as the program reads it (--duty) and, when it reads, its panel drawn
// on a fixed study. The picture must be well-formed XML with every
// coordinate finite; a table that does not read must name its line. A hang
// (an axis whose ticks cannot step, as on a limit of 1e308) is caught by the
// fuzzer's timeout.

#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/plot_tables_study.h"
#include "plot/duty_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  plot::DutyPicture duty;
  plot::DutyTableError error;
  if (!plot::readDutyTable(in, "fuzz.duty.csv", &duty, &error)) {
    fuzz_check::checkTableError(error.message, {"fuzz.duty.csv"});
    return 0;
  }
  fuzz_check::drawWithTables(duty);
  return 0;
}
