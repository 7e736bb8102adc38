#include "analysis/harmonics/scan_rows.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif
#if defined(__unix__) || defined(__APPLE__)
#include <pthread.h>
#include <signal.h>
#endif

#include "analysis/records/layout.h"
#include "analysis/records/record_writer.h"
#include "analysis/records/stop_request.h"
#include "analysis/records/waitable_atomic.h"

namespace korvant {
namespace {

// Five slots for the three values h, Y and Z: the record ends at the ";" of
// the fourth slot, so every row ends in ";", as stored results files have.
const Layout& fiveSlotRow() {
  static const Layout layout(R"(" FS-2;",I3,5(";",F16.6))");
  return layout;
}

// An FS row with its line end; a longer one only makes the buffer grow.
constexpr std::size_t kRowBytes = 62;

// Collects records in a chunk's text, each with its line end.
class BlockSink : public Sink {
 public:
  explicit BlockSink(std::string& text) : text_(text) {}
  void record(std::string_view line) override {
    text_.append(line);
    text_.push_back('\n');
  }

 private:
  std::string& text_;
};

// How many chunks of `chunkPoints` rows the scan's points make, the last one
// perhaps short.
int chunkCountOf(const ScanRange& range, int chunkPoints) {
  return static_cast<int>((range.n - 1LL) / chunkPoints + 1);
}

// Formats chunks of rows; one per thread, its scratch kept between chunks.
class ChunkFormatter {
 public:
  ChunkFormatter(const ScanBus& bus, const ScanRange& range, int chunkPoints)
      : bus_(bus), range_(range), chunkPoints_(chunkPoints) {
    const auto size = static_cast<std::size_t>(std::min(chunkPoints, range.n));
    orders_.resize(size);
    points_.resize(size);
  }

  int chunkCount() const { return chunkCountOf(range_, chunkPoints_); }

  // The rows of chunk `chunk` (0-based) in place of what `text` held.
  void format(int chunk, std::string& text) {
    const int from = chunk * chunkPoints_ + 1;
    const int count = std::min(chunkPoints_, range_.n - from + 1);
    const auto size = static_cast<std::size_t>(count);
    for (int k = 0; k < count; ++k) orders_[k] = scanOrder(range_.first, range_.step, from + k);
    bus_.at(orders_.data(), size, points_.data());
    text.clear();
    text.reserve(size * kRowBytes);
    BlockSink sink(text);
    for (int k = 0; k < count; ++k) {
      const ScanPoint& p = points_[k];
      writeRecord(sink, fiveSlotRow(), {from + k, orders_[k], p.Y, p.Z});
    }
  }

 private:
  const ScanBus& bus_;
  ScanRange range_;
  int chunkPoints_;
  std::vector<float> orders_;
  std::vector<ScanPoint> points_;
};

// A stop asked for from outside ends the scan between two chunks, so that
// the results file ends on a whole row.
void stopIfRequested(int chunk, const ScanRange& range, int chunkPoints) {
  const int signal = stopRequested();
  if (signal == 0) return;
  const long long written = std::min<long long>(1LL * chunk * chunkPoints, range.n);
  throw RunStopped(
      signal, "after scan point " + std::to_string(written) + " of " + std::to_string(range.n));
}

void writeOnThisThread(Sink& results, ChunkFormatter& formatter, const ScanRange& range,
                       int chunkPoints) {
  std::string text;
  for (int chunk = 0; chunk < formatter.chunkCount(); ++chunk) {
    stopIfRequested(chunk, range, chunkPoints);
    formatter.format(chunk, text);
    results.records(text);
  }
}

// While it lives, the calling thread blocks the signals sent from outside; a
// thread it starts then keeps them blocked. The workers only compute: a signal (a stop
// asked from outside) is then always taken by the thread that writes, at a
// point where the files hold whole records.
class SignalsHeldBack {
 public:
#if defined(__unix__) || defined(__APPLE__)
  SignalsHeldBack() {
    sigset_t asynchronous;
    sigfillset(&asynchronous);
    // A fault of the thread itself must still reach its handler.
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT}) {
      sigdelset(&asynchronous, fault);
    }
    held_ = pthread_sigmask(SIG_BLOCK, &asynchronous, &previous_) == 0;
  }
  ~SignalsHeldBack() {
    if (held_) pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }

 private:
  sigset_t previous_;
  bool held_ = false;
#endif
};

// Workers format chunks into a ring of buffers, chunk c into slot c mod the
// ring's size once the writer has handed the slot's previous chunk to the
// results file; the calling thread writes the slots in chunk order. Each
// slot has its own two flags to wait on, so that a handover wakes the one
// thread it concerns.
class ChunkRing {
 public:
  ChunkRing(const ScanBus& bus, const ScanRange& range, const ScanRowOptions& options)
      : bus_(bus),
        range_(range),
        options_(options),
        chunks_(chunkCountOf(range, options.chunkPoints)),
        slots_(2 * static_cast<std::size_t>(options.threads)) {
    for (std::size_t s = 0; s < slots_.size(); ++s) slots_[s].freeFor = static_cast<int>(s);
  }

  // False, with nothing written, when the system would not start a single
  // thread; fewer threads than asked for share the chunks all the same.
  bool write(Sink& results) {
    std::vector<std::jthread> workers;
    try {
      {
        [[maybe_unused]] const SignalsHeldBack held;  // the workers start with every signal blocked
        for (int t = 0; t < options_.threads; ++t) {
          try {
            workers.emplace_back([this] { work(); });
          } catch (const std::system_error&) {
            break;  // out of threads (a process limit)
          }
        }
      }
      if (workers.empty()) return false;
      for (int chunk = 0; chunk < chunks_; ++chunk) {
        stopIfRequested(chunk, range_, options_.chunkPoints);
        Slot& slot = slotOf(chunk);
        const int ready = waitFor(slot.ready, chunk);
        if (ready != chunk) std::rethrow_exception(failure_);
        results.records(slot.text);
        slot.freeFor.store(chunk + static_cast<int>(slots_.size()));
        slot.freeFor.notify_all();
      }
    } catch (...) {
      stop();
      throw;  // the workers are joined on the way out
    }
    return true;
  }

 private:
  static constexpr int kStopped = -2;  // in freeFor: the scan ends
  static constexpr int kFailed = -3;   // in ready: formatting the chunk failed

  struct Slot {
    std::string text;
    // Waited on: not std::atomic, whose wait can hang on Windows.
    WaitableAtomic<int> freeFor{-1};  // the chunk that may be formatted into `text` next
    WaitableAtomic<int> ready{-1};    // the chunk whose rows `text` holds
  };

  Slot& slotOf(int chunk) { return slots_[static_cast<std::size_t>(chunk) % slots_.size()]; }

  // Waits until `flag` holds `wanted` or a stop or failure mark; returns it.
  static int waitFor(WaitableAtomic<int>& flag, int wanted) {
    for (;;) {
      const int now = flag.load();
      if (now == wanted || now == kStopped || now == kFailed) return now;
      flag.wait(now);
    }
  }

  void stop() {
    for (Slot& slot : slots_) {
      slot.freeFor.store(kStopped);
      slot.freeFor.notify_all();
    }
  }

  void work() {
    std::optional<ChunkFormatter> formatter;  // made at the first chunk
    for (;;) {
      const int chunk = next_.fetch_add(1);
      if (chunk >= chunks_) return;
      Slot& slot = slotOf(chunk);
      if (waitFor(slot.freeFor, chunk) != chunk) return;
      try {
        if (!formatter) formatter.emplace(bus_, range_, options_.chunkPoints);
        formatter->format(chunk, slot.text);
        slot.ready.store(chunk);
      } catch (...) {
        {
          std::lock_guard lock(failureMutex_);
          if (failure_ == nullptr) failure_ = std::current_exception();
        }
        slot.ready.store(kFailed);
      }
      slot.ready.notify_all();
    }
  }

  const ScanBus& bus_;
  ScanRange range_;
  ScanRowOptions options_;
  int chunks_;
  std::vector<Slot> slots_;
  std::atomic<int> next_{0};  // the next chunk a worker takes
  std::mutex failureMutex_;
  std::exception_ptr failure_;
};

}  // namespace

int scanThreads() {
  if (const char* setting = std::getenv("KORVANT_THREADS")) {
    const std::string_view text(setting);
    int threads = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), threads);
    if (error == std::errc() && end == text.data() + text.size() && threads >= 1 &&
        threads <= kMaxScanThreads) {
      return threads;
    }
  }
  unsigned machine = std::thread::hardware_concurrency();
#if defined(__linux__)
  // A run confined to some of the processors (taskset, a container's CPU
  // set) gets no more threads than it has processors.
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const auto count = static_cast<unsigned>(CPU_COUNT(&allowed));
    if (count > 0 && (machine == 0 || count < machine)) machine = count;
  }
#endif
  if (machine == 0) return 1;
  return static_cast<int>(std::min<unsigned>(machine, kMaxScanThreads));
}

void writeScanRows(Sink& results, const ScanBus& bus, const ScanRange& range,
                   const ScanRowOptions& options) {
  if (range.n <= 0) return;
  ScanRowOptions chosen = options;
  chosen.chunkPoints = std::max(1, options.chunkPoints);
  chosen.threads = std::clamp(options.threads, 1, kMaxScanThreads);
  ChunkFormatter formatter(bus, range, chosen.chunkPoints);
  chosen.threads = std::min(chosen.threads, formatter.chunkCount());  // none without a chunk
  if (chosen.threads == 1) {
    writeOnThisThread(results, formatter, range, chosen.chunkPoints);
    return;
  }
  if (!ChunkRing(bus, range, chosen).write(results)) {
    writeOnThisThread(results, formatter, range, chosen.chunkPoints);
  }
}

}  // namespace korvant
