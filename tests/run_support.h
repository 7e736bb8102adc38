#pragma once
// Runs korvant in-process in a fresh scratch folder with the console answers
// given, and reads the expected files of tests/data/run.

#include <sstream>
#include <string>

#include "analysis/run/korvant.h"
#include "analysis/run/scratch_dir.h"

namespace korvant {

struct ConsoleRun {
  int status;
  std::string console;
  std::string errors;
};

inline ConsoleRun runWithAnswers(const std::string& answers, const KorvantOptions& options = {}) {
  std::istringstream in(answers);
  std::ostringstream out;
  std::ostringstream err;
  const int status = runKorvant(in, out, err, options);
  return {status, out.str(), err.str()};
}

inline std::string expectedFile(const std::string& name) {
  return ScratchDir::read(std::string(KORVANT_RUN_DATA) + "/" + name);
}

// A printer of the tests' own, never a real one.
inline KorvantOptions printerAt(const std::string& path) {
  KorvantOptions options;
  options.printerDevices = {"no/such/printer", path};
  return options;
}

inline const char kHeadingLine[] =
    "FILTROS PLANTA NORTE          EST-2026  BARRA 13.8 KV                 REV. 3\n";
inline const char kNoteLine[] = "1 Estudio de armonicos, caso base\n";

}  // namespace korvant
