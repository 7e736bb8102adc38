// korvant: harmonic filter analysis of one study per run.

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>

#include "analysis/run/korvant.h"
#include "analysis/run/stop_signals.h"

namespace {

constexpr std::string_view kUsage =
    "usage: korvant\n"
    "\n"
    "Analyses one harmonic filter study. korvant takes no arguments: it asks on\n"
    "the console for the data file, the results file, the data listing file and\n"
    "the report type, reads the data file once and writes the results and the\n"
    "listing. An output named PRN goes to the printer, CON to the screen, NUL\n"
    "nowhere.\n"
    "\n"
    "Exit status: 0 normal end, 1 a branch lacks two of C, L and N, 2 an error,\n"
    "128 + the signal for a run stopped by SIGINT, SIGTERM or SIGHUP.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

// The usage or the version on the console; a console that cannot take it is
// an error, as for a run.
int show(std::string_view text) {
  std::cout << text << std::flush;
  if (std::cout) return 0;
  std::cerr << "korvant: cannot write the console output: " << std::strerror(errno) << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  korvant::reserveStandardDescriptors();
  korvant::ignoreBrokenPipes();
  bool otherArguments = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") return show(kUsage);
    if (argument == "--version") return show("korvant " KORVANT_VERSION "\n");
    otherArguments = true;
  }
  if (otherArguments) {
    std::cerr << "korvant: takes no arguments; it asks for its files on the console\n";
  }
  korvant::KorvantOptions options;
  options.consoleOutputFd = STDOUT_FILENO;
  options.stopOnSignals = true;
  return korvant::runKorvant(std::cin, std::cout, std::cerr, options);
}
