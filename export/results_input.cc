#include "export/results_input.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace exporting {

namespace fs = std::filesystem;

ResultsInput::~ResultsInput() {
  if (kept_) std::fclose(kept_);
  if (!keptName_.empty()) std::remove(keptName_.c_str());
}

// In the system's temporary folder, under a name no other run picks (tmpfile()
// of the Windows C library writes in the root of the drive). Linux lets the
// open file go at once: nothing is left behind by a run that is killed.
void ResultsInput::openKept() {
  std::error_code code;
  const fs::path folder = fs::temp_directory_path(code);
  if (code) {
    errno = code.value();
    return;
  }
  std::random_device random;
  const std::string name =
      (folder / ("korvant-export-" + std::to_string(random()) + "-" + std::to_string(random())))
          .string();
  kept_ = std::fopen(name.c_str(), "w+b");
  if (kept_ && std::remove(name.c_str()) != 0) keptName_ = name;
}

bool ResultsInput::open(const std::string& name, std::string* error) {
  std::error_code code;
  const fs::file_status status = fs::status(name, code);
  if (fs::is_directory(status)) {
    *error = "cannot open " + name + ": " + std::strerror(EISDIR);
    return false;
  }
  errno = 0;
  in_.open(name, std::ios::binary);
  if (!in_) {
    *error = "cannot open " + name + ": " + (errno != 0 ? std::strerror(errno) : "cannot open");
    return false;
  }
  regular_ = fs::is_regular_file(status);
  return true;
}

results::ReadBytes ResultsInput::bytes() {
  ++readings_;
  if (regular_) {
    in_.clear();
    in_.seekg(0);
    return results::bytesOf(in_);
  }
  if (readings_ == 1) {
    openKept();
    return [this](char* buffer, std::size_t size) { return readOnce(buffer, size); };
  }
  // A reading that stopped before the end leaves the rest to be kept first.
  if (!keepTheRest() || std::fseek(kept_, 0, SEEK_SET) != 0) {
    const int reason = errno;
    return [reason](char*, std::size_t) -> std::ptrdiff_t {
      errno = reason;
      return -1;
    };
  }
  return [this](char* buffer, std::size_t size) -> std::ptrdiff_t {
    const std::size_t n = std::fread(buffer, 1, size, kept_);
    if (n == 0 && std::ferror(kept_)) return -1;
    return static_cast<std::ptrdiff_t>(n);
  };
}

// The stream's next bytes, kept as they are given.
std::ptrdiff_t ResultsInput::readOnce(char* buffer, std::size_t size) {
  if (!kept_) return -1;  // errno from openKept()
  const std::ptrdiff_t n = results::bytesOf(in_)(buffer, size);
  if (n > 0 &&
      std::fwrite(buffer, 1, static_cast<std::size_t>(n), kept_) != static_cast<std::size_t>(n)) {
    return -1;
  }
  return n;
}

bool ResultsInput::keepTheRest() {
  char buffer[65536];
  for (std::ptrdiff_t n; (n = readOnce(buffer, sizeof buffer)) != 0;) {
    if (n < 0) return false;
  }
  return std::fflush(kept_) == 0;
}

}  // namespace exporting
