#pragma once
// An output that takes its name only when it is whole: written under a
// temporary name in its folder and renamed onto its own name at the end, so
// that a run that is stopped or fails half-way leaves the earlier complete
// file, or none, never a cut one, and two runs writing one output leave the
// whole file of one of them. An output that is not a regular file to replace
// (a FIFO, a device, the console) is written under its own name.

#include <string>

namespace sys {

class PendingFile {
 public:
  explicit PendingFile(const std::string& name);
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  // The temporary file goes unless it was put in place.
  ~PendingFile();

  // The name to open for writing.
  const std::string& writeName() const { return temporary_.empty() ? name_ : temporary_; }
  // Gives the written file its name; false with `error` set when it cannot.
  bool putInPlace(std::string& error);
  // Removes what was written under the temporary name.
  void discard();

 private:
  std::string name_;
  std::string temporary_;
};

}  // namespace sys
