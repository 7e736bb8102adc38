#pragma once
// An output written through the C library: a disk file, which stores each
// record whole with a line end, or the printer device, which receives the
// printed form of each record.

#include <cstdio>
#include <string>

#include "output_file.h"

namespace korvant {

class StdioFile : public OutputFile {
 public:
  enum class Form { kStored, kPrinted };

  // Takes over an open `file`; `description` names it in error reports, as
  // in: results file "res.txt".
  StdioFile(std::FILE* file, std::string description, Form form)
      : file_(file), description_(std::move(description)), form_(form) {}
  StdioFile(const StdioFile&) = delete;
  StdioFile& operator=(const StdioFile&) = delete;

  // A run that ends on an error still leaves everything written in the file;
  // the error that ended it is the one reported.
  ~StdioFile() override {
    if (file_ != nullptr) std::fclose(file_);
  }

  void record(std::string_view text) override;
  void close() override;

 private:
  [[noreturn]] void fail(const char* operation) const;

  std::FILE* file_;
  std::string description_;
  Form form_;
};

}  // namespace korvant
