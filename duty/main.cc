#include <iostream>
#include <string>
#include <vector>

#include "analysis/run/platform.h"
#include "duty/duty_command.h"

int main(int argc, char** argv) {
  // The console text as on Linux: the run library's platform layer, which
  // the program links.
  korvant::platform::writeConsoleBytesAsGiven();
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = duty::runDutyCommand(args, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
