#pragma once
// An output written through the C library: a disk file, which stores each
// record whole with a line end, or the printer device, which receives the
// printed form of each record.
//
// A disk file collects its records in a large buffer of its own and hands
// them to the C library a buffer at a time: a scan writes a million short
// records, and a call into stdio (and a system call per 4 KiB) for each of
// them cost more than formatting them. A printer gets each record as it is
// written.

#include <cstdio>
#include <string>

#include "analysis/run/output_file.h"

namespace korvant {

class StdioFile : public OutputFile {
 public:
  enum class Form { kStored, kPrinted };

  // Takes over an open `file`; `description` names it in error reports, as
  // in: results file "res.txt".
  StdioFile(std::FILE* file, std::string description, Form form);
  StdioFile(const StdioFile&) = delete;
  StdioFile& operator=(const StdioFile&) = delete;

  // A run that ends on an error still leaves everything written in the file;
  // the error that ended it is the one reported.
  ~StdioFile() override;

  void begin() override;
  void record(std::string_view text) override;
  // A disk file stores a large block straight from the caller's buffer.
  void records(std::string_view block) override;
  void close() override;

 private:
  // Hands the collected records to the file; false when the write failed.
  bool deliver();
  [[noreturn]] void fail(const char* operation) const;

  std::FILE* file_;
  std::string description_;
  Form form_;
  std::string pending_;  // records not yet delivered, each with its line end
};

}  // namespace korvant
