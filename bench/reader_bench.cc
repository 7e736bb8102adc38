// The free-format reader over a large data file, beside std::strtof over the
// same bytes (the reading the reader's own rules are added to).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "analysis/records/free_format.h"
#include "analysis/records/line_source.h"
#include "bench/bench_values.h"

namespace {

constexpr int kRecords = 200000;
constexpr int kValuesPerRecord = 5;

// Removed when the benchmarks end.
struct TemporaryFile {
  std::filesystem::path path;
  ~TemporaryFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

// Branch-like records in the styles engineers write: blanks, commas, reals
// with and without exponents, integers.
const std::filesystem::path& dataFile() {
  static const TemporaryFile file = [] {
    const std::filesystem::path p =
        std::filesystem::temp_directory_path() / "korvant-bench-records.dat";
    std::ofstream out(p, std::ios::binary);
    const std::vector<float> values = korvant::bench::reportValues();
    std::size_t k = 0;
    for (int r = 0; r < kRecords; ++r) {
      for (int v = 0; v < kValuesPerRecord; ++v) {
        char text[32];
        const float x = values[k++ % values.size()];
        switch ((r + v) % 4) {
          case 0:
            std::snprintf(text, sizeof text, "%.6g", double(x));
            break;
          case 1:
            std::snprintf(text, sizeof text, "%.4E", double(x));
            break;
          case 2:
            std::snprintf(text, sizeof text, "%d", int(x));
            break;
          default:
            std::snprintf(text, sizeof text, "%.3f", double(x));
            break;
        }
        out << text << (v + 1 < kValuesPerRecord ? (r % 2 ? ", " : "   ") : "\n");
      }
    }
    return TemporaryFile{p};
  }();
  return file.path;
}

void BM_FreeFormatRead(benchmark::State& state) {
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(dataFile()));
  float slot[kValuesPerRecord];
  float* const slots[kValuesPerRecord] = {&slot[0], &slot[1], &slot[2], &slot[3], &slot[4]};
  for (auto _ : state) {
    std::ifstream in(dataFile(), std::ios::binary);
    korvant::LineSource source(in, "records");
    for (int r = 0; r < kRecords; ++r) {
      korvant::readFreeFormat(source, slots);
      benchmark::DoNotOptimize(slot);
    }
  }
  state.SetBytesProcessed(bytes * state.iterations());
}
BENCHMARK(BM_FreeFormatRead)->Name("free_format_read")->Unit(benchmark::kMillisecond);

void BM_StrtofRead(benchmark::State& state) {
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(dataFile()));
  for (auto _ : state) {
    std::ifstream in(dataFile(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      const char* p = line.c_str();
      for (int v = 0; v < kValuesPerRecord; ++v) {
        char* end;
        float x = std::strtof(p, &end);
        benchmark::DoNotOptimize(x);
        p = end;
        while (*p == ',' || *p == ' ') ++p;
      }
    }
  }
  state.SetBytesProcessed(bytes * state.iterations());
}
BENCHMARK(BM_StrtofRead)->Name("strtof_read")->Unit(benchmark::kMillisecond);

}  // namespace
