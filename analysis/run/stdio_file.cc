#include "analysis/run/stdio_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "analysis/run/carriage_control.h"
#include "analysis/run/run_error.h"

namespace korvant {
namespace {

// Large enough that the system calls are few and long, small enough that a
// run stays lean (the pages are taken only as the buffer fills).
constexpr std::size_t kDiskBuffer = 256 * 1024;

}  // namespace

StdioFile::StdioFile(std::FILE* file, std::string description, Form form)
    : file_(file), description_(std::move(description)), form_(form) {
  if (form_ == Form::kStored && file_ != nullptr) {
    // Our buffer takes the place of the C library's; a second one would only
    // copy every byte once more.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    pending_.reserve(kDiskBuffer);
  }
}

StdioFile::~StdioFile() {
  if (file_ == nullptr) return;
  deliver();
  std::fclose(file_);
}

void StdioFile::begin() {
  if (form_ != Form::kStored || file_ == nullptr) return;
  struct stat status {};
  const int fd = ::fileno(file_);
  // A FIFO or a device has nothing to drop.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return;
  if (::ftruncate(fd, 0) != 0) fail("empty");
}

void StdioFile::record(std::string_view text) {
  if (file_ == nullptr) throw std::logic_error("record written after close");
  if (form_ == Form::kPrinted) {
    const std::string printed = printedForm(text);
    if (std::fwrite(printed.data(), 1, printed.size(), file_) != printed.size()) fail("write");
    return;
  }
  if (pending_.size() + text.size() + 1 > kDiskBuffer && !deliver()) fail("write");
  if (text.size() + 1 > kDiskBuffer) {  // a record longer than the buffer goes out alone
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) fail("write");
    if (std::fputc('\n', file_) == EOF) fail("write");
    return;
  }
  pending_.append(text);
  pending_.push_back('\n');
}

void StdioFile::records(std::string_view block) {
  if (file_ == nullptr) throw std::logic_error("record written after close");
  if (form_ == Form::kPrinted) {
    Sink::records(block);
    return;
  }
  // A large block is already what the buffer is for: it goes out as it is,
  // after what the buffer holds.
  if (block.size() >= kDiskBuffer / 4) {
    if (!pending_.empty() && !deliver()) fail("write");
    if (std::fwrite(block.data(), 1, block.size(), file_) != block.size()) fail("write");
    return;
  }
  if (pending_.size() + block.size() > kDiskBuffer && !deliver()) fail("write");
  pending_.append(block);
}

bool StdioFile::deliver() {
  // Delivered or not, the records are not offered again: a second try after a
  // failure could store part of them twice.
  const bool delivered = std::fwrite(pending_.data(), 1, pending_.size(), file_) == pending_.size();
  pending_.clear();
  return delivered;
}

void StdioFile::close() {
  if (file_ == nullptr) return;
  if (!deliver()) fail("write");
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
