// korvant: harmonic filter analysis of one study per run.

#include <unistd.h>

#include <iostream>
#include <string_view>

#include "analysis/run/korvant.h"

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
    "Exit status: 0 normal end, 1 a branch lacks two of C, L and N, 2 an error.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

}  // namespace

int main(int argc, char** argv) {
  bool otherArguments = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (argument == "--version") {
      std::cout << "korvant " << KORVANT_VERSION << "\n";
      return 0;
    }
    otherArguments = true;
  }
  if (otherArguments) {
    std::cerr << "korvant: takes no arguments; it asks for its files on the console\n";
  }
  korvant::KorvantOptions options;
  options.consoleOutputFd = STDOUT_FILENO;
  return korvant::runKorvant(std::cin, std::cout, std::cerr, options);
}
