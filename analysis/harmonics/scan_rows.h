#pragma once
// The FS rows of a scan, computed and formatted a chunk of points at a time
// into a buffer per chunk and handed to the results file in point order. A
// long scan shares its chunks among several threads; the results file gets
// the same bytes whatever their number. All writing is done by the calling
// thread, so an output failure surfaces there as it would without threads.

#include "analysis/harmonics/frequency_scan.h"
#include "analysis/records/sink.h"

namespace korvant {

// The points of a scan: orders first, first + step, ... (scanOrder), n of them.
struct ScanRange {
  float first = 0.0f;
  float step = 0.0f;
  int n = 0;
};

struct ScanRowOptions {
  static constexpr int kDefaultChunkPoints = 2048;  // about 125 KiB of rows
  int threads = 1;  // threads formatting rows; 1: the calling thread alone
  int chunkPoints = kDefaultChunkPoints;
};

// A scan shorter than this is formatted on the calling thread: starting
// threads would cost more than they save.
inline constexpr int kParallelScanPoints = 16384;

// The most threads a scan uses, whatever the machine or the setting says:
// each holds two chunk buffers.
inline constexpr int kMaxScanThreads = 64;

// The threads of a long scan: KORVANT_THREADS when it holds a whole number
// from 1 to kMaxScanThreads, else the machine's hardware threads (no more than
// the processors the run may use).
int scanThreads();

// Writes the FS rows of `range` to `results`. At most 2·threads chunks are
// held at a time. When a write fails, the rows before it stay written, the
// threads stop and the error propagates.
void writeScanRows(Sink& results, const ScanBus& bus, const ScanRange& range,
                   const ScanRowOptions& options);

}  // namespace korvant
