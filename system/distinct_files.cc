#include "system/distinct_files.h"

#include "system/same_file.h"

namespace sys {

void DistinctFiles::addInput(const std::string& name) { add(diskFileKey(name), name, true); }

void DistinctFiles::addConsole(int fd, const std::string& label) {
  const std::string key = diskFileKeyOn(fd);
  if (!key.empty()) add(key, label, false);
}

std::optional<FileCollision> DistinctFiles::addOutput(const std::string& name) {
  return add(diskFileKey(name), name, false);
}

std::optional<FileCollision> DistinctFiles::add(const std::string& key, const std::string& name,
                                                bool input) {
  const auto [at, added] = files_.try_emplace(key, FileCollision{name, input});
  if (added) return std::nullopt;
  return at->second;
}

}  // namespace sys
