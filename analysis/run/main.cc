// korvant: harmonic filter analysis, one study per data file.

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "analysis/run/korvant.h"
#include "analysis/run/stop_signals.h"

int main(int argc, char** argv) {
  korvant::reserveStandardDescriptors();
  korvant::ignoreBrokenPipes();
  korvant::KorvantOptions options;
  options.consoleOutputFd = STDOUT_FILENO;
  options.stopOnSignals = true;
  return korvant::runKorvantCommand(std::vector<std::string>(argv + 1, argv + argc), std::cin,
                                    std::cout, std::cerr, options);
}
