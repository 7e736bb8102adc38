#pragma once
// One output of the run, the results file or the data listing file: a disk
// file or one of the devices. Records written to it are final only once it
// has been closed without error.

#include "analysis/records/sink.h"

namespace korvant {

class OutputFile : public Sink {
 public:
  // Called once every output of the run has opened: a disk file drops what
  // it held before only then, so that a later output that cannot be opened
  // leaves an earlier study whole. Throws RunError.
  virtual void begin() {}

  // Throws RunError when what was written cannot be delivered. Closing twice
  // is harmless, so that two names of the same device can share one output.
  virtual void close() {}
};

// "NUL": everything written is discarded.
class NullFile : public OutputFile {
 public:
  void record(std::string_view) override {}
  void records(std::string_view) override {}
};

}  // namespace korvant
