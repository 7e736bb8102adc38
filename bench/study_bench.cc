// The FS table of the largest study split into the arithmetic of its points
// and the formatting and writing of its rows, over the 1,000,000 points of a
// run (per point: the time over items); one whole HFS table of 20 harmonics.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "analysis/harmonics/distribution.h"
#include "analysis/harmonics/frequency_scan.h"
#include "analysis/harmonics/scan_rows.h"
#include "analysis/records/layout.h"
#include "analysis/records/record_writer.h"
#include "analysis/run/stdio_file.h"
#include "bench/largest_study.h"

namespace {

using korvant::bench::kLargestScanPoints;
using korvant::bench::largestScanOrder;
using korvant::bench::largestStudy;

const korvant::Layout& scanRow() {
  static const korvant::Layout layout(R"(" FS-2;",I3,5(";",F16.6))");
  return layout;
}

// Each iteration is a whole scan of the study's 1,000,000 points on one
// thread: one point at a time by the scalar rule (the scan's arithmetic
// before it had vector routines)...
void BM_ScanComputeScalar(benchmark::State& state) {
  const auto& study = largestStudy();
  const korvant::ScanBus bus(study.table, study.W1);  // as a run forms it, once
  for (auto _ : state) {
    for (int i = 1; i <= kLargestScanPoints; ++i) {
      benchmark::DoNotOptimize(bus.at(largestScanOrder(i)));
    }
  }
  state.SetItemsProcessed(state.iterations() * kLargestScanPoints);
}
BENCHMARK(BM_ScanComputeScalar)->Name("scan/compute_scalar")->Unit(benchmark::kMillisecond);

// ... and a chunk of points at a time by the widest vector routine, as a
// run's threads compute them.
void BM_ScanCompute(benchmark::State& state) {
  const auto& study = largestStudy();
  const korvant::ScanBus bus(study.table, study.W1);
  constexpr int kChunk = korvant::ScanRowOptions::kDefaultChunkPoints;
  std::vector<float> orders(kChunk);
  std::vector<korvant::ScanPoint> points(kChunk);
  for (auto _ : state) {
    for (int from = 1; from <= kLargestScanPoints; from += kChunk) {
      const int count = std::min(kChunk, kLargestScanPoints - from + 1);
      for (int k = 0; k < count; ++k) orders[k] = largestScanOrder(from + k);
      bus.at(orders.data(), static_cast<std::size_t>(count), points.data());
      benchmark::DoNotOptimize(points.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kLargestScanPoints);
}
BENCHMARK(BM_ScanCompute)->Name("scan/compute")->Unit(benchmark::kMillisecond);

// Scan values computed beforehand, so that the row benchmarks measure the
// rows alone: a sample spread over the scan, taken in turn.
const std::vector<korvant::ScanPoint>& scanSample() {
  static const std::vector<korvant::ScanPoint> sample = [] {
    const auto& study = largestStudy();
    std::vector<korvant::ScanPoint> points(4096);
    for (std::size_t k = 0; k < points.size(); ++k) {
      const int i = 1 + static_cast<int>(k) * (kLargestScanPoints / 4096);
      points[k] = korvant::scanPoint(study.table, study.W1, largestScanOrder(i));
    }
    return points;
  }();
  return sample;
}

void writeScanRows(korvant::Sink& sink) {
  const auto& sample = scanSample();
  for (int i = 1; i <= kLargestScanPoints; ++i) {
    const korvant::ScanPoint& p = sample[static_cast<std::size_t>(i) % sample.size()];
    korvant::writeRecord(sink, scanRow(), {i, largestScanOrder(i), p.Y, p.Z});
  }
}

struct Discard : korvant::Sink {
  void record(std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
};

void BM_ScanFormat(benchmark::State& state) {
  Discard discard;
  for (auto _ : state) writeScanRows(discard);
  state.SetItemsProcessed(state.iterations() * kLargestScanPoints);
}
BENCHMARK(BM_ScanFormat)->Name("scan/format")->Unit(benchmark::kMillisecond);

// Formatting and writing to a results file on disk through the program's own
// output file, its closing (the last of the writing) included.
void BM_ScanFormatWrite(benchmark::State& state) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "korvant-bench-scan.res";
  std::int64_t bytes = 0;
  for (auto _ : state) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
      state.SkipWithError("cannot create the results file in the temporary folder");
      break;
    }
    korvant::StdioFile file(out, "bench results file", korvant::StdioFile::Form::kStored);
    writeScanRows(file);
    file.close();
    state.PauseTiming();
    bytes += static_cast<std::int64_t>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kLargestScanPoints);
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ScanFormatWrite)->Name("scan/format_write")->Unit(benchmark::kMillisecond);

void BM_HarmonicTable(benchmark::State& state) {
  const auto& study = largestStudy();
  Discard discard;
  for (auto _ : state) {
    korvant::writeHarmonicTable(discard, study.table, study.load, study.network, study.W1,
                                study.harmonics);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HarmonicTable)->Name("hfs_table/20_harmonics")->Unit(benchmark::kMicrosecond);

}  // namespace
