// korvant-plot over an arbitrary envelope of korvant-duty: the input is the
// envelope table, a form feed, and the band table (all of it the envelope
// table when there is no form feed), read as the program reads them
// (--envelope) and, when they read, the panel and the band drawn on a fixed
// study. The picture must be well-formed XML with every coordinate finite;
// a table that does not read must name itself and its line. A hang is caught
// by the fuzzer's timeout.

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/plot_tables_study.h"
#include "plot/duty_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = std::min(input.find('\f'), input.size());
  std::istringstream envelope(std::string(input.substr(0, split)));
  std::istringstream band(std::string(input.substr(std::min(split + 1, input.size()))));
  plot::DutyPicture duty;
  plot::DutyTableError error;
  if (!plot::readEnvelopeTables({envelope, "fuzz.envelope.csv", band, "fuzz.band.csv"}, &duty,
                                &error)) {
    fuzz_check::checkTableError(error.message, {"fuzz.envelope.csv", "fuzz.band.csv"});
    return 0;
  }
  fuzz_check::drawWithTables(duty);
  return 0;
}
