#pragma once
// Running a built program, or any other, through the shell. The Windows
// build compiles these too, but its tests find no programs to run: the
// commands are written for a POSIX shell.

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>

namespace test_support {

// The exit status of what std::system or pclose returned; -1 when the
// command did not exit normally.
inline int exitStatus(int status) {
#ifdef _WIN32
  return status;
#else
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// The exit status of a shell command; -1 when it did not exit normally.
inline int shellStatus(const std::string& command) {
  return exitStatus(std::system(command.c_str()));
}

// Runs a shell command; returns its standard output and sets *status to its
// exit status (-1 when it did not exit normally).
inline std::string shellOutput(const std::string& command, int* status) {
  std::string out;
#ifdef _WIN32
  FILE* pipe = _popen(command.c_str(), "r");
#else
  FILE* pipe = popen(command.c_str(), "r");
#endif
  if (!pipe) {
    *status = -1;
    return out;
  }
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
#ifdef _WIN32
  *status = exitStatus(_pclose(pipe));
#else
  *status = exitStatus(pclose(pipe));
#endif
  return out;
}

// Single quotes for the shell.
inline std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The program's path when one of `names` is found on the PATH, else "".
inline std::string findProgram(std::initializer_list<const char*> names) {
#ifdef _WIN32
  (void)names;
  return {};
#endif
  const char* path = std::getenv("PATH");
  if (!path) return {};
  for (const char* name : names) {
    std::stringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
      const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
#ifndef _WIN32
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
#endif
    }
  }
  return {};
}

// Debian's python3 when it has the modules `imports` ("openpyxl, pandas"),
// else "": looked up when the test runs, so that a package installed after
// the build is found.
inline std::string pythonWith(const std::string& imports) {
#ifdef _WIN32
  (void)imports;
  return {};  // the checks are POSIX shell commands
#endif
  for (const std::string& python : {std::string("/usr/bin/python3"), findProgram({"python3"})}) {
    if (python.empty()) continue;
    const std::string check =
        quoted(python) + " -c " + quoted("import " + imports) + " 2>/dev/null";
    if (shellStatus(check) == 0) return python;
  }
  return {};
}

inline constexpr const char* kNoReaderPython =
    "python3 with openpyxl and pandas not found (Debian packages python3-openpyxl, python3-pandas)";

}  // namespace test_support
