#pragma once
// A results file opened once and read from its beginning as often as the
// export asks (twice: see results/results_reader.h). A regular file is read
// again where it is; anything else (a pipe, a FIFO, a device) gives its bytes
// once only, so they are kept in a temporary file as the first reading goes,
// and the later readings read that.

#include <cstdio>
#include <fstream>
#include <string>

#include "results/results_reader.h"

namespace exporting {

class ResultsInput {
 public:
  ResultsInput() = default;
  ResultsInput(const ResultsInput&) = delete;
  ResultsInput& operator=(const ResultsInput&) = delete;
  ~ResultsInput();

  // Opens `name`; false with "cannot open NAME: reason" in *error.
  bool open(const std::string& name, std::string* error);
  // The bytes from the beginning; valid until the next call.
  results::ReadBytes bytes();

 private:
  std::ptrdiff_t readOnce(char* buffer, std::size_t size);
  bool keepTheRest();
  void openKept();

  std::ifstream in_;
  bool regular_ = false;
  std::FILE* kept_ = nullptr;  // what a stream gave, for the later readings
  std::string keptName_;       // to remove at the end, where it cannot be before
  int readings_ = 0;
};

}  // namespace exporting
