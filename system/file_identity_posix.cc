#include <sys/stat.h>

#include "system/file_identity.h"

namespace sys {
namespace {

std::string identityText(const struct stat& file) {
  return std::to_string(file.st_dev) + " " + std::to_string(file.st_ino);
}

}  // namespace

std::string fileIdentity(const std::string& name) {
  struct stat file {};
  if (::stat(name.c_str(), &file) != 0) return {};
  return identityText(file);
}

std::string regularFileIdentityOn(int fd) {
  struct stat file {};
  if (fd < 0 || ::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) return {};
  return identityText(file);
}

}  // namespace sys
