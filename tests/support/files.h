#pragma once
// Whole files in and out, byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test_support {

// The file's bytes; "" when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An expected file: a failure of the test when it is missing.
inline std::string expectedFile(const std::filesystem::path& path) {
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  return readFile(path);
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  EXPECT_TRUE(out.flush()) << path;
}

// Whether the system lets a test make symbolic links: Wine, which runs the
// Windows build's tests, does not. A test that needs them skips itself:
//   if (!test_support::symlinksWork()) GTEST_SKIP() << kNoSymlinks;
inline bool symlinksWork() {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path link = fs::temp_directory_path(error) / "korvant-symlink-probe";
  fs::remove(link, error);
  fs::create_symlink("korvant-symlink-target", link, error);
  const bool made = !error;
  fs::remove(link, error);
  return made;
}
inline constexpr const char* kNoSymlinks = "symbolic links: this system cannot make them (Wine)";

}  // namespace test_support
