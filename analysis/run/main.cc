// korvant: harmonic filter analysis, one study per data file.

#include <iostream>
#include <string>
#include <vector>

#include "analysis/run/korvant.h"
#include "analysis/run/platform.h"

int main(int argc, char** argv) {
  korvant::platform::reserveStandardDescriptors();
  korvant::platform::ignoreBrokenPipes();
  korvant::platform::writeConsoleBytesAsGiven();
  korvant::KorvantOptions options;
  options.consoleOutputFd = korvant::platform::consoleOutputFd();
  options.stopOnSignals = true;
  return korvant::runKorvantCommand(std::vector<std::string>(argv + 1, argv + argc), std::cin,
                                    std::cout, std::cerr, options);
}
