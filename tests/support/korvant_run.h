#pragma once
// korvant run in-process: the console answers in, the exit status, console
// and error output back. Call it inside a ScratchDir. The harness is
// korvant's own, in its namespace, with the shared helpers its tests use.

#include <sstream>
#include <string>

#include "analysis/run/korvant.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace korvant {

using test_support::readFile;
using test_support::ScratchDir;
using test_support::writeFile;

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

// A printer of the tests' own, never a real one.
inline KorvantOptions printerAt(const std::string& path) {
  KorvantOptions options;
  options.printerDevices = {"no/such/printer", path};
  return options;
}

struct StudyRun {
  int status = -1;
  std::string console, errors, results, listing;
};

// A whole study in a scratch folder of its own: the answers name study.dat,
// res.txt and lst.txt and ask report type 0, so that neither output file
// carries a banner.
inline StudyRun runStudy(const std::string& data) {
  ScratchDir dir;
  writeFile("study.dat", data);
  const ConsoleRun run = runWithAnswers("study.dat\nres.txt\nlst.txt\n0\n");
  return {run.status, run.console, run.errors, readFile("res.txt"), readFile("lst.txt")};
}

// The heading record and a note line of the run tests' small data files.
inline const char kHeadingLine[] =
    "FILTROS PLANTA NORTE          EST-2026  BARRA 13.8 KV                 REV. 3\n";
inline const char kNoteLine[] = "1 Estudio de armonicos, caso base\n";

#ifdef KORVANT_RUN_DATA
// An expected file of tests/data/run/.
inline std::string expectedRunFile(const std::string& name) {
  return test_support::expectedFile(std::string(KORVANT_RUN_DATA) + "/" + name);
}
#endif

}  // namespace korvant
