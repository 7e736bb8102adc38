#pragma once
// The files of a run, gathered before anything is opened for writing, so that
// no output replaces an input or another output: every name is compared by
// the same-file rule (identity, links and dangling links included), and the
// console counts as an output when it goes to a regular file.

#include <optional>
#include <string>
#include <unordered_map>

namespace sys {

// What an output would overwrite: the name it was given and whether it is an
// input of the run.
struct FileCollision {
  std::string other;
  bool input = false;
};

class DistinctFiles {
 public:
  void addInput(const std::string& name);
  // The console output on `fd`, named `label` in a collision (say "the
  // console output"); nothing when it is a terminal, a pipe or a device.
  void addConsole(int fd, const std::string& label);
  // Adds `name` as an output, or tells which input or earlier output it is.
  std::optional<FileCollision> addOutput(const std::string& name);

 private:
  std::optional<FileCollision> add(const std::string& key, const std::string& name, bool input);
  std::unordered_map<std::string, FileCollision> files_;
};

}  // namespace sys
