#include "stdio_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "carriage_control.h"
#include "run_error.h"

namespace korvant {

void StdioFile::record(std::string_view text) {
  if (file_ == nullptr) throw std::logic_error("record written after close");
  if (form_ == Form::kPrinted) {
    const std::string printed = printedForm(text);
    if (std::fwrite(printed.data(), 1, printed.size(), file_) != printed.size()) fail("write");
    return;
  }
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) fail("write");
  if (std::fputc('\n', file_) == EOF) fail("write");
}

void StdioFile::close() {
  if (file_ == nullptr) return;
  // A full disk usually shows only when the buffer goes out: that is a
  // failed write, whatever call it surfaces in.
  if (std::fflush(file_) != 0) fail("write");
  std::FILE* file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0) fail("close");
}

void StdioFile::fail(const char* operation) const {
  throw RunError(std::string("cannot ") + operation + " " + description_ + ": " +
                 std::strerror(errno));
}

}  // namespace korvant
