#pragma once
// Whole files in and out through the C library, which every platform of the
// tools has. Errors come back as the system's message.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace duty {

// The bytes of the file, or nothing with `error` set.
std::optional<std::string> readWholeFile(const std::string& path, std::string& error);

// A file written front to back; every write is checked, and close() tells
// whether all of it reached the file.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  bool open(const std::string& path, std::string& error);
  bool write(std::string_view text, std::string& error);
  bool close(std::string& error);

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace duty
