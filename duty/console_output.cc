#include "duty/console_output.h"

#include <cerrno>
#include <cstring>

namespace duty {

ConsoleOutput::int_type ConsoleOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  errno = 0;
  if (traits_type::eq_int_type(console_.sputc(traits_type::to_char_type(c)), traits_type::eof())) {
    noteFailure();
    return traits_type::eof();
  }
  return c;
}

std::streamsize ConsoleOutput::xsputn(const char* text, std::streamsize n) {
  errno = 0;
  const std::streamsize written = console_.sputn(text, n);
  if (written < n) noteFailure();
  return written;
}

int ConsoleOutput::sync() {
  errno = 0;
  if (console_.pubsync() == 0) return 0;
  noteFailure();
  return -1;
}

void ConsoleOutput::noteFailure() {
  if (failure_.empty()) failure_ = errno != 0 ? std::strerror(errno) : "the output failed";
}

}  // namespace duty
