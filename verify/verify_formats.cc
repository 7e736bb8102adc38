// verify_formats: compares every number format of the two programs with the
// reference over all 2^32 single-precision bit patterns, on all cores.
//
//   verify_formats [--threads N] [FORMAT...]
//
// FORMAT is one of F10.3, F16.6, 1PE12.5, "number text", "free-format
// read-back" (all when none is named). Prints, per format, the patterns
// checked, the mismatches with the lowest of their bit patterns, and the wall
// time; exits with status 1 when any format has a mismatch.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "verify/format_checks.h"

namespace {

constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
// Divides the 2^32 patterns into 4096 equal chunks, so begin + kChunk never passes the end that
// checkRange allows.
constexpr std::uint64_t kChunk = std::uint64_t{1} << 20;

// Workers draw chunk numbers from one shared counter, so a slow chunk holds up only its own
// thread. Each writes to its own tally and failure slot, which are read only after the joins.
verify::Tally checkAllPatterns(verify::Format format, unsigned threads) {
  std::atomic<std::uint64_t> nextChunk{0};
  std::vector<verify::Tally> tallies(threads);
  std::vector<std::exception_ptr> failures(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      try {
        for (;;) {
          const std::uint64_t begin = nextChunk.fetch_add(1) * kChunk;
          if (begin >= kPatterns) break;
          verify::checkRange(format, begin, begin + kChunk, tallies[t]);
        }
      } catch (...) {
        // An exception leaving a thread's function would end the whole program, so it is stored
        // here and rethrown on the calling thread.
        failures[t] = std::current_exception();
        // The next draw then begins at 2^52 or above, which still fits 64 bits and ends the loop.
        // Chunks already under way are finished first.
        nextChunk = kPatterns;  // the others stop too
      }
    });
  }
  for (std::thread& w : workers) w.join();
  // When several workers failed, the one with the lowest index is reported.
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  verify::Tally total;
  for (const verify::Tally& t : tallies) total.merge(t);
  return total;
}

int usage() {
  std::fprintf(stderr, "usage: verify_formats [--threads N] [FORMAT...]\nformats:");
  for (const verify::Format f : verify::allFormats())
    std::fprintf(stderr, " \"%s\"", verify::formatName(f));
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned threads = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown, and with no workers nothing would
  // be checked.
  if (threads == 0) threads = 1;
  std::vector<verify::Format> formats;
  for (int i = 1; i < argc; ++i) {
    // A final --threads without a number falls through to the format names and ends in usage. Text
    // that strtoul cannot read gives 0, which is refused as well.
    if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
      threads = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
      if (threads == 0) return usage();
      continue;
    }
    bool known = false;
    for (const verify::Format f : verify::allFormats()) {
      if (std::strcmp(argv[i], verify::formatName(f)) == 0) {
        formats.push_back(f);
        known = true;
      }
    }
    if (!known) return usage();
  }
  if (formats.empty()) formats.assign(verify::allFormats().begin(), verify::allFormats().end());

#ifndef __OPTIMIZE__
  std::printf("note: built without optimisation; a Release build runs many times faster\n");
#endif
  std::printf("all 2^32 bit patterns, %u threads\n", threads);
  std::printf("%-22s %12s %12s %10s\n", "format", "checked", "mismatches", "wall time");
  // Flushed so that the heading shows before the first long run, even when the output goes to a
  // pipe.
  std::fflush(stdout);

  std::uint64_t mismatches = 0;
  const auto started = std::chrono::steady_clock::now();
  try {
    for (const verify::Format format : formats) {
      const auto begin = std::chrono::steady_clock::now();
      const verify::Tally tally = checkAllPatterns(format, threads);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
      std::printf("%-22s %12llu %12llu %8.1f s\n", verify::formatName(format),
                  static_cast<unsigned long long>(tally.checked),
                  static_cast<unsigned long long>(tally.mismatches), took.count());
      for (const verify::Mismatch& m : tally.first) {
        std::printf("    %s: expected %s, got %s\n", verify::describe(m.bits).c_str(),
                    m.expected.c_str(), m.actual.c_str());
      }
      std::fflush(stdout);
      // Adds the full count, not just the few mismatches kept for printing.
      mismatches += tally.mismatches;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "verify_formats: %s\n", error.what());
    // Status 2, shared with usage, keeps a run that could not finish apart from one that found
    // mismatches.
    return 2;
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  std::printf("%llu mismatches in all, %.1f s\n", static_cast<unsigned long long>(mismatches),
              took.count());
  return mismatches == 0 ? 0 : 1;
}
