// A whole calculator session over an arbitrary stream of answers, with the
// sheet file and the printer in memory: no name the fuzzer types is ever
// opened, and the printer device list is empty. A session ends with status 0
// (the user's end or the end of the input) or with status 1 after an
// arithmetic fault, whose name is then the last console line; every sheet
// written is the 30 lines of its layout. A number is never shown as "inf" or
// "nan" unless the answers hold those letters themselves.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "dimensioning/dalmeno.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& console) {
  std::fprintf(stderr, "%s\n--- console:\n%s\n", what, console.c_str());
  std::abort();
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  dalmeno::MemorySheetStore sheets;
  dalmeno::MemoryPrinter printer;
  dalmeno::DalmenoOptions options;
  options.sheetDate = "03-21-1997";
  options.printerDevices = {};
  options.sheetStore = &sheets;
  options.printer = &printer;
  const int status = dalmeno::runDalmeno(in, out, options);

  const std::string console = out.str();
  if (status == 1) {
    // With piped answers (no echo) the name may follow the last prompt.
    if (!endsWith(console, "Division by zero\n") && !endsWith(console, "Overflow\n")) {
      fault("a fault that is not an arithmetic one", console);
    }
  } else if (status != 0) {
    fault("exit status", console);
  }
  const std::string typed(reinterpret_cast<const char*>(data), size);
  for (const char* word : {"inf", "nan"}) {
    if (typed.find(word) == std::string::npos && console.find(word) != std::string::npos) {
      fault("a number shown as text that is not a number", console);
    }
  }
  for (const auto& [name, sheet] : sheets.files) {
    if (!endsWith(sheet, "\r\n") || count(sheet, "\n") != 30) fault("sheet layout", console);
  }
  return 0;
}
