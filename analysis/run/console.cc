#include "analysis/run/console.h"

#include <cerrno>
#include <cstring>

#include "analysis/run/carriage_control.h"
#include "analysis/run/run_error.h"

namespace korvant {

void Console::record(std::string_view text) {
  out_ << printedForm(text);
  noteFailure();
}

std::string Console::answer(std::string_view awaited) {
  flush();
  std::string line;
  if (!std::getline(in_, line)) {
    throw RunError("end of console input while waiting for the " + std::string(awaited));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void Console::stop() {
  out_ << "\nStop - Program terminated.\n";
  flush();
}

void Console::flush() {
  out_.flush();
  noteFailure();
}

// Right after the write that failed, errno still says why.
void Console::noteFailure() {
  if (!out_.fail() || !write_error_.empty()) return;
  write_error_ = errno != 0 ? std::strerror(errno) : "the output failed";
}

}  // namespace korvant
