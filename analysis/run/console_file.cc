#include "analysis/run/console_file.h"

#include "analysis/run/run_error.h"

namespace korvant {

void ConsoleFile::record(std::string_view text) {
  console_.record(text);
  check();
}

void ConsoleFile::close() {
  console_.flush();
  check();
}

void ConsoleFile::check() {
  if (!console_.failed()) return;
  const std::string& reason = console_.writeError();
  throw RunError("cannot write " + description_ + (reason.empty() ? "" : ": " + reason));
}

}  // namespace korvant
