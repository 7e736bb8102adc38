#include "analysis/run/korvant.h"

#include "analysis/records/input_error.h"
#include "analysis/run/console.h"
#include "analysis/run/end_of_run.h"
#include "analysis/run/file_dialogue.h"
#include "analysis/run/run_error.h"
#include "analysis/run/run_files.h"
#include "analysis/run/run_sequence.h"

namespace korvant {
namespace {

constexpr int kNormalEnd = 0;
constexpr int kIncompleteBranch = 1;
constexpr int kError = 2;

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

int reportError(Console& console, std::ostream& err, const char* message) {
  console.flush();
  err << "korvant: " << message << "\n";
  return kError;
}

}  // namespace

int runKorvant(std::istream& console_in, std::ostream& console_out, std::ostream& console_err,
               const KorvantOptions& options) {
  Console console(console_in, console_out);
  try {
    const FileChoice choice = askFiles(console, programName());
    RunFiles files(choice, console, options.printerDevices, options.consoleOutputFd);
    const RunEnd end =
        runSequence(files.data(), files.results(), files.listing(), choice.reportType);
    if (end.incompleteBranch != 0) {
      return stopForIncompleteBranch(console, files, end.incompleteBranch, console_err);
    }
    endOfRun(console, files, choice);
    console.stop();
    return kNormalEnd;
  } catch (const InputError& error) {
    return reportError(console, console_err, error.what());
  } catch (const RunError& error) {
    return reportError(console, console_err, error.what());
  }
}

}  // namespace korvant
