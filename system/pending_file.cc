#include "system/pending_file.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "system/same_file.h"

namespace sys {
namespace {

namespace fs = std::filesystem;

// A name beside `target` that no other run picks: a random suffix, drawn
// anew by every run.
std::string temporaryBeside(const fs::path& target) {
  std::random_device random;
  const unsigned long long suffix = (static_cast<unsigned long long>(random()) << 32) ^ random();
  char hex[17];
  constexpr char kDigits[] = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) hex[i] = kDigits[(suffix >> (4 * (15 - i))) & 15];
  hex[16] = '\0';
  fs::path name = target;
  name += std::string(".part-") + hex;
  return name.string();
}

}  // namespace

PendingFile::PendingFile(const std::string& name) : name_(name) {
  // A link to the output is followed, as opening it would: the file at its
  // end is replaced, the link stays.
  std::error_code error;
  const fs::file_status status = fs::status(name, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) return;
  const fs::path target = writtenPath(name);
  name_ = target.string();
  temporary_ = temporaryBeside(target);
}

PendingFile::~PendingFile() { discard(); }

bool PendingFile::putInPlace(std::string& error) {
  if (temporary_.empty()) return true;
  std::error_code code;
  fs::rename(temporary_, name_, code);
  if (code) {
    error = code.message();
    return false;
  }
  temporary_.clear();
  return true;
}

void PendingFile::discard() {
  if (temporary_.empty()) return;
  std::error_code ignored;
  fs::remove(temporary_, ignored);
}

}  // namespace sys
