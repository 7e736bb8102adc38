#include "duty/run_progress.h"

#include <cstdio>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace duty {
namespace {

constexpr std::chrono::milliseconds kFirstAfter{1000};
constexpr std::chrono::milliseconds kEvery{500};
constexpr std::size_t kLineWidth = 72;

}  // namespace

bool isTerminalErrorOutput(const std::ostream& err) {
  if (err.rdbuf() != std::cerr.rdbuf()) return false;
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return ::isatty(STDERR_FILENO) != 0;
#endif
}

RunProgress::RunProgress(std::ostream& err, std::int64_t total)
    : err_(err),
      total_(total),
      shown_(isTerminalErrorOutput(err)),
      next_(std::chrono::steady_clock::now() + kFirstAfter) {}

void RunProgress::update(std::int64_t done) {
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return;
  next_ = now + kEvery;
  char line[kLineWidth + 1];
  std::snprintf(line, sizeof line, "korvant-duty: case %lld of %lld (%.1f %%)",
                static_cast<long long>(done), static_cast<long long>(total_),
                total_ > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total_) : 0.0);
  err_ << '\r' << line << std::flush;
  written_ = true;
}

void RunProgress::finish() {
  if (!written_) return;
  written_ = false;
  err_ << '\r' << std::string(kLineWidth, ' ') << '\r' << std::flush;
}

}  // namespace duty
