#include "analysis/run/korvant.h"

#include <optional>

#include "analysis/records/input_error.h"
#include "analysis/records/stop_request.h"
#include "analysis/run/console.h"
#include "analysis/run/end_of_run.h"
#include "analysis/run/file_dialogue.h"
#include "analysis/run/run_error.h"
#include "analysis/run/run_files.h"
#include "analysis/run/run_sequence.h"
#include "analysis/run/stop_signals.h"

namespace korvant {
namespace {

constexpr int kNormalEnd = 0;
constexpr int kIncompleteBranch = 1;
constexpr int kError = 2;
constexpr int kStoppedBySignal = 128;  // + the signal, as the shells report it

const ProgramName& programName() {
  static const ProgramName name{"KORVANT" + std::string(29, ' '), std::string(36, ' ')};
  return name;
}

// The described stop shows only the Stop line; which branch stopped the run
// goes to the error output so that a failed study never passes for a
// finished one.
int stopForIncompleteBranch(Console& console, RunFiles& files, int branch, std::ostream& err) {
  files.closeResults();
  files.closeListing();
  console.stop();
  err << "korvant: branch " << branch << " needs two of C, L and N; the run stopped there\n";
  return kIncompleteBranch;
}

// A stop from outside: the outputs deliver what was written, whole records.
int reportStop(RunFiles& files, const RunStopped& stop, std::ostream& err) {
  try {
    files.closeResults();
    files.closeListing();
  } catch (const RunError& error) {
    err << "korvant: " << error.what() << "\n";
  }
  err << "korvant: stopped by " << signalName(stop.signal()) << " " << stop.what()
      << "; the files hold what was written up to there\n";
  return kStoppedBySignal + stop.signal();
}

int reportError(Console& console, std::ostream& err, const char* message) {
  console.flush();
  err << "korvant: " << message << "\n";
  return kError;
}

// Run after the files have been closed: a console that could not be written
// makes the run an error even though the files are complete.
int withConsoleChecked(int status, Console& console, std::ostream& err) {
  if (console.writeError().empty()) return status;
  err << "korvant: cannot write the console output: " << console.writeError() << "\n";
  return kError;
}

// Notes for the user on the error output: the run goes on.
class ErrorNotes : public Sink {
 public:
  explicit ErrorNotes(std::ostream& err) : err_(err) {}
  void record(std::string_view text) override { err_ << "korvant: " << text << "\n" << std::flush; }

 private:
  std::ostream& err_;
};

int runStudy(Console& console, std::ostream& err, const KorvantOptions& options) {
  const FileChoice choice = askFiles(console, programName());
  RunFiles files(choice, console, options.printerDevices, options.consoleOutputFd);
  std::optional<StopSignals> signals;
  if (options.stopOnSignals) signals.emplace();
  RunEnd end;
  try {
    ErrorNotes notes(err);
    end = runSequence(files.data(), files.results(), files.listing(), choice.reportType, notes);
    if (const int signal = stopRequested()) throw RunStopped(signal, "after the last table");
  } catch (const RunStopped& stop) {
    return reportStop(files, stop, err);
  }
  if (end.incompleteBranch != 0) {
    return stopForIncompleteBranch(console, files, end.incompleteBranch, err);
  }
  endOfRun(console, files, choice);
  console.stop();
  return kNormalEnd;
}

}  // namespace

int runKorvant(std::istream& console_in, std::ostream& console_out, std::ostream& console_err,
               const KorvantOptions& options) {
  Console console(console_in, console_out);
  int status = kError;
  try {
    status = runStudy(console, console_err, options);
  } catch (const InputError& error) {
    status = reportError(console, console_err, error.what());
  } catch (const RunError& error) {
    status = reportError(console, console_err, error.what());
  }
  return withConsoleChecked(status, console, console_err);
}

}  // namespace korvant
