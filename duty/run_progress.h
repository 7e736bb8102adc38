#pragma once
// How far a long envelope run is, on a terminal: one line on the error
// output, rewritten in place every half second once the run has taken a
// second, and erased at the end. Where the error output is not a terminal
// (a file, a pipe, a test's stream) nothing is written, so that logs hold
// only what was said once.

#include <chrono>
#include <cstdint>
#include <ostream>

namespace duty {

class RunProgress {
 public:
  // `total`: the cases of the run.
  RunProgress(std::ostream& err, std::int64_t total);
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;
  ~RunProgress() { finish(); }

  // `done` cases of the run are written.
  void advance(std::int64_t done) {
    if (shown_) update(done);
  }
  // Erases the line, before the run's last words or an error.
  void finish();

 private:
  void update(std::int64_t done);

  std::ostream& err_;
  std::int64_t total_;
  bool shown_;
  bool written_ = false;
  std::chrono::steady_clock::time_point next_;
};

// Whether `err` is the program's standard error and that is a terminal.
bool isTerminalErrorOutput(const std::ostream& err);

}  // namespace duty
