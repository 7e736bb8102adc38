#pragma once
// How far a long run is, on the error output. On a terminal: one line,
// rewritten in place every half second once the run has taken a second, and
// erased at the end. Elsewhere (a file, a pipe, a log), for a run that is
// expected to take more than a second (the caller says, from the size of
// its work, so that what a run writes does not depend on the machine's
// speed): one line at the end of a run that went well, saying what was done
// and in what time.

#include <chrono>
#include <ostream>
#include <string>

namespace cli {

class Progress {
 public:
  // `program` begins each line ("korvant-export").
  Progress(std::ostream& err, std::string program, bool expectedLong);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress() { finish(); }

  // Whether a line is due on the terminal; then show() it.
  bool due() {
    if (!onTerminal_) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return false;
    next_ = now + kEvery;
    return true;
  }
  void show(const std::string& text);
  // A run that went well: `summary` ("1289 cases"), with the time it took,
  // where a summary is to be said.
  void done(const std::string& summary);
  // Before an error, a stop or the run's last words: the line erased.
  void finish();

 private:
  static constexpr std::chrono::milliseconds kEvery{500};

  std::ostream& err_;
  std::string program_;
  bool onTerminal_, summary_;
  bool written_ = false;
  std::chrono::steady_clock::time_point started_, next_;
};

// Whether `err` is the program's standard error and that is a terminal.
bool isTerminalErrorOutput(const std::ostream& err);

}  // namespace cli
