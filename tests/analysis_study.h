#pragma once
// Running korvant in-process on a data file, in a fresh directory: the
// console answers name study.dat, res.txt and lst.txt and ask report type 0,
// so that neither output file carries a banner.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "analysis/run/korvant.h"

namespace korvant {

inline std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An expected file of data/analysis/.
inline std::string expected(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(KORVANT_ANALYSIS_DATA) / name;
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  return readText(path);
}

struct StudyRun {
  int status = -1;
  std::string console, errors, results, listing;
};

inline StudyRun runStudy(const std::string& data) {
  namespace fs = std::filesystem;
  std::random_device random;
  fs::path dir;
  do {
    dir = fs::temp_directory_path() / ("korvant-study-" + std::to_string(random()));
  } while (!fs::create_directory(dir));
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  std::ofstream(dir / "study.dat", std::ios::binary) << data;
  std::istringstream answers("study.dat\nres.txt\nlst.txt\n0\n");
  std::ostringstream console, errors;
  StudyRun run;
  run.status = runKorvant(answers, console, errors);
  run.console = console.str();
  run.errors = errors.str();
  run.results = readText(dir / "res.txt");
  run.listing = readText(dir / "lst.txt");
  fs::current_path(previous);
  fs::remove_all(dir);
  return run;
}

}  // namespace korvant
