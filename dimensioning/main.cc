// dalmeno: the interactive filter dimensioning calculator.

#include <cstring>
#include <iostream>

#include "dimensioning/dalmeno.h"
#include "dimensioning/platform.h"
#include "dimensioning/result_sheet.h"

int main(int argc, char** argv) {
  dalmeno::platform::writeConsoleBytesAsGiven();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::cout << "usage: dalmeno\n"
                   "Dimensions a tuned shunt harmonic filter branch from the answers typed on\n"
                   "the console, and on request writes, shows and prints a result sheet.\n"
                   "The program takes no arguments.\n";
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::cout << "dalmeno " KORVANT_VERSION "\n";
      return 0;
    }
  }
  if (argc > 1) std::cerr << "dalmeno: the program takes no arguments; ignored\n";

  dalmeno::DalmenoOptions options;
  options.sheetDate = dalmeno::todaysDate();
  options.clearScreen = dalmeno::platform::consoleClearsScreen();
  return dalmeno::runDalmeno(std::cin, std::cout, options);
}
