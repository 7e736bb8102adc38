#pragma once
// The three files of a run, opened from the names of the file dialogue: the
// data file first, then the outputs, once it is certain that neither of them
// would overwrite the data file, the other or the file that the console
// output goes to. The outputs are emptied only once both have opened.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analysis/records/line_source.h"
#include "analysis/run/console.h"
#include "analysis/run/file_dialogue.h"
#include "analysis/run/output_file.h"

namespace korvant {

class RunFiles {
 public:
  // Throws RunError for a data file that does not exist (it is not created:
  // a typing mistake must not look like an empty study), cannot be read or
  // is a directory; for refused output names; for a failed open.
  // `consoleOutputFd` is the descriptor that the console output is written
  // to, or -1 when it is none (a run in-process).
  RunFiles(const FileChoice& choice, Console& console,
           const std::vector<std::string>& printerDevices, int consoleOutputFd = -1);
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;

  LineSource& data() { return data_; }
  OutputFile& results() { return *results_; }
  OutputFile& listing() { return *listing_; }

  void closeData() { data_stream_.close(); }
  void closeResults() { results_->close(); }
  void closeListing() { listing_->close(); }

 private:
  std::ifstream data_stream_;
  LineSource data_;
  std::shared_ptr<OutputFile> results_;
  std::shared_ptr<OutputFile> listing_;
};

}  // namespace korvant
