#include "system/same_file.h"

#include <filesystem>
#include <system_error>

#include "system/file_identity.h"

namespace sys {
namespace {

namespace fs = std::filesystem;

// As many links as the system follows in one name before it gives up.
constexpr int kMaxLinks = 40;

}  // namespace

// Through every link of the name itself, which may point at names that do
// not exist yet.
fs::path writtenPath(const fs::path& name) {
  std::error_code error;
  fs::path path = fs::absolute(name, error);
  if (error) return name.lexically_normal();
  for (int hop = 0; hop < kMaxLinks && fs::is_symlink(fs::symlink_status(path, error)); ++hop) {
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  fs::path resolved = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : resolved;
}

bool sameDiskFile(const std::string& a, const std::string& b) {
  return diskFileKey(a) == diskFileKey(b);
}

// An existing file is its identity on the system (device and inode); a name
// of a file still to be created, the path where it would be created.
std::string diskFileKey(const std::string& name) {
  const std::string identity = fileIdentity(name);
  if (!identity.empty()) return "file " + identity;
  return "path " + writtenPath(name).string();
}

std::string diskFileKeyOn(int fd) {
  const std::string identity = regularFileIdentityOn(fd);
  return identity.empty() ? std::string() : "file " + identity;
}

bool isRegularFileOn(const std::string& name, int fd) {
  const std::string open = regularFileIdentityOn(fd);
  return !open.empty() && open == fileIdentity(name);
}

}  // namespace sys
