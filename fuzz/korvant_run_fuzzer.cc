// A whole korvant run over an arbitrary data file, with fixed answers: the
// data file, the results and the listing are disk files in a scratch folder
// of this process; the report type is the file's length modulo 3, so that all
// three kinds of report are exercised. No printer is configured.
//
// What must hold for every file: the exit status is 0, 1 or 2; a normal end
// and a stop show the Stop line, an error never does; an error is one line
// "korvant: ..." on the error output, free of control characters, and a
// normal end writes nothing there. Unless the data file holds them itself,
// "inf" and "nan" appear in no output: a value that is not finite prints as
// asterisks.
//
// Output files are limited to a megabyte (a scan of a billion points is
// a valid request that would take hours): a write beyond the limit fails
// like a full disk, which the run must report as an error.

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/run/korvant.h"

namespace {

std::string& folder() {
  static std::string path;
  return path;
}

void removeFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder(), ignored);
}

[[noreturn]] void fault(const char* what, const std::string& console, const std::string& errors) {
  std::fprintf(stderr, "%s\n--- console:\n%s\n--- errors:\n%s\n", what, console.c_str(),
               errors.c_str());
  std::abort();
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every line of an error report starts with the program's name and holds no
// control byte: a warning (an enormous scan) may come before the error.
bool printableReport(const std::string& text) {
  if (text.empty() || text.back() != '\n') return false;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (text.compare(start, 9, "korvant: ") != 0) return false;
    for (std::size_t i = start; i < end; ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c < 0x20 || c == 0x7f) return false;
    }
    start = end + 1;
  }
  return true;
}

// The error report without the note that an enormous scan draws before it
// starts, which a normal end may also carry.
std::string withoutScanNotes(const std::string& text) {
  std::string kept;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(start, end - start);
    if (line.find(" rows to the results file, about ") == std::string::npos) kept += line;
    start = end;
  }
  return kept;
}

std::string fileText(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool holdsNonFinite(const std::string& text) {
  return text.find("inf") != std::string::npos || text.find("nan") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Short and absolute: the dialogue takes names of up to 36 characters.
  char pattern[] = "/tmp/kfzXXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  folder() = pattern;
  std::atexit(removeFolder);
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = 1 << 20;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Set here rather than at initialisation, where libFuzzer would put its own
  // handler in its place: a write beyond the limit must fail, not kill.
  static const bool ignoring = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
  (void)ignoring;
  const std::string dataName = folder() + "/data.dat";
  {
    std::ofstream file(dataName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::istringstream in(dataName + "\n" + folder() + "/res.txt\n" + folder() + "/lst.txt\n" +
                        std::to_string(size % 3) + "\n");
  std::ostringstream out;
  std::ostringstream err;
  korvant::KorvantOptions options;
  options.printerDevices = {};
  const int status = korvant::runKorvant(in, out, err, options);

  const std::string console = out.str();
  const std::string errors = err.str();
  const bool stopped = endsWith(console, "\nStop - Program terminated.\n");
  switch (status) {
    case 0:
      if (!stopped || !withoutScanNotes(errors).empty()) fault("normal end", console, errors);
      break;
    case 1:
      if (!stopped || errors.rfind("korvant: branch ", 0) != 0) fault("stop", console, errors);
      break;
    case 2:
      if (console.find("Stop - Program terminated.") != std::string::npos) {
        fault("an error shows the Stop line", console, errors);
      }
      if (!printableReport(errors)) {
        fault("error report", console, errors);
      }
      break;
    default:
      fault("exit status", console, errors);
  }
  const std::string typed(reinterpret_cast<const char*>(data), size);
  if (!holdsNonFinite(typed)) {
    for (const char* output : {"/res.txt", "/lst.txt"}) {
      if (holdsNonFinite(fileText(folder() + output))) {
        fault("a value that is not finite printed as text", console, output);
      }
    }
  }
  return 0;
}
