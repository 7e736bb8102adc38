#include "duty/envelope_run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "analysis/records/waitable_atomic.h"
#include "duty/bus_figures.h"
#include "duty/case_evaluator.h"
#include "duty/duty_command.h"
#include "duty/duty_csv.h"
#include "duty/envelope_cases.h"
#include "duty/envelope_summary.h"
#include "duty/scan_band.h"
#include "duty/text_file.h"
#include "duty/verdict_table.h"

namespace duty {
namespace {

// The rows of a block of consecutive cases, gathered by the worker that
// evaluates them, so that the writer hands on whole blocks without copying.
struct BlockText {
  std::string duty, cases;
};

// Cases evaluated on a pool of threads and handed to the caller's thread in
// case order. The ring holds blocks of consecutive cases. The caller's thread
// draws the cases of a block (the sequence draws its samples in order), and
// writes the evaluated blocks in turn, drawing the cases a ring ahead into
// each block it frees; a worker takes the next block with one atomic step,
// no lock, so that none waits for another, and a block is handed over once
// each way. Memory stays flat, and each slot's strings keep their capacity
// from case to case. Each worker's blocks come in rising order, so what it
// folds of its cases is folded in case order.
class OrderedCases {
 public:
  OrderedCases(int threads, std::int64_t cases, std::int64_t ring)
      : threads_(threads), cases_(cases), blocks_(std::max<std::int64_t>(ring / kBlock, 2)) {}

  // `next(conditions)` runs on the caller's thread; `evaluate(worker, conditions, text)`
  // on worker 0..threads-1 appends the case's rows to the block's text;
  // `write(text)` gets the blocks' texts on the caller's thread in case
  // order, and may swap the strings for others.
  template <typename Next, typename Evaluate, typename Write>
  void run(Next next, Evaluate evaluate, Write write) {
    std::vector<Block> ring(static_cast<std::size_t>(blocks_));
    std::int64_t drawn = 0;  // cases drawn
    // Draws the cases of block `b`; false when there are none left.
    auto draw = [&](std::int64_t b) {
      Block& block = ring[b % blocks_];
      block.count = 0;
      while (block.count < kBlock && drawn < cases_) {
        if (!next(block.conditions[block.count])) {
          cases_ = drawn;
          break;
        }
        ++block.count;
        ++drawn;
      }
      if (block.count == 0) return false;
      block.state.store(drawnState(b));
      block.state.notify_all();
      return true;
    };
    for (std::int64_t b = 0; b < blocks_ && draw(b); ++b) {
    }
    std::vector<std::jthread> pool;
    try {
      for (int t = 0; t < threads_; ++t) {
        pool.emplace_back([&, t] { work(t, ring, evaluate); });
      }
      for (std::int64_t b = 0; b * kBlock < cases_ && !failed_; ++b) {
        Block& block = ring[b % blocks_];
        for (std::int64_t s = block.state.load(); s != doneState(b) && !failed_;
             s = block.state.load()) {
          block.state.wait(s);
        }
        if (failed_) break;
        write(block.text);
        draw(b + blocks_);
      }
    } catch (...) {
      stopWorkers(ring);
      throw;
    }
    stopWorkers(ring);
    pool.clear();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  static constexpr int kBlock = 16;

  struct Block {
    CaseConditions conditions[kBlock];
    BlockText text;
    int count = 0;
    // The block it holds and how far its cases are, or kStopped once the
    // workers are to go.
    korvant::WaitableAtomic<std::int64_t> state{0};  // waited on: see waitable_atomic.h
  };
  static std::int64_t drawnState(std::int64_t b) { return 2 * b + 1; }
  static std::int64_t doneState(std::int64_t b) { return 2 * b + 2; }
  static constexpr std::int64_t kStopped = -1;

  void stopWorkers(std::vector<Block>& ring) {
    stop_ = true;
    for (Block& block : ring) {
      block.state.store(kStopped);
      block.state.notify_all();
    }
  }

  template <typename Evaluate>
  void work(int worker, std::vector<Block>& ring, Evaluate& evaluate) {
    for (;;) {
      const std::int64_t b = taken_.fetch_add(1);
      if (stop_ || b * kBlock >= cases_) return;
      Block& block = ring[b % blocks_];
      // The block is drawn once the writer has freed it.
      for (std::int64_t s = block.state.load(); s != drawnState(b); s = block.state.load()) {
        if (s == kStopped || stop_) return;
        block.state.wait(s);
      }
      BlockText& text = block.text;
      text.duty.clear();
      text.cases.clear();
      // The texts grow to the largest block's size at once: a worker's heap
      // that grows page by page takes the process's memory lock each time.
      text.duty.reserve(largest_.duty.load(std::memory_order_relaxed));
      text.cases.reserve(largest_.cases.load(std::memory_order_relaxed));
      for (int k = 0; k < block.count; ++k) {
        try {
          evaluate(worker, block.conditions[k], text);
        } catch (...) {
          std::lock_guard<std::mutex> lock(failureMutex_);
          if (!failure_) failure_ = std::current_exception();
          failed_ = true;
        }
      }
      raise(largest_.duty, text.duty.size());
      raise(largest_.cases, text.cases.size());
      block.state.store(doneState(b));
      block.state.notify_all();
    }
  }

  static void raise(std::atomic<std::size_t>& largest, std::size_t size) {
    std::size_t seen = largest.load(std::memory_order_relaxed);
    while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
  }

  int threads_;
  std::atomic<std::int64_t> cases_;
  std::int64_t blocks_;
  std::mutex failureMutex_;
  std::atomic<std::int64_t> taken_{0};
  std::atomic<bool> stop_{false}, failed_{false};
  std::exception_ptr failure_;
  struct {
    std::atomic<std::size_t> duty{0}, cases{0};
  } largest_;  // the texts of the largest blocks yet
};

// What one worker folds of its cases: merged into the run's envelope and
// band once the cases are done; and the outcome of its case, whose strings
// and vectors serve from case to case. A line of its own spares the workers
// writing into each other's cache lines.
struct alignas(64) WorkerFold {
  WorkerFold(std::string_view casesHeader, const ScanRecord& scan)
      : summary(casesHeader), band(scan) {}
  EnvelopeSummary summary;
  ScanBand band;
  CaseOutcome outcome;
};

std::string withoutSuffix(const std::string& path) {
  for (const char* suffix : {".duty.csv", ".csv"}) {
    const std::string s(suffix);
    if (path.size() > s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0) {
      return path.substr(0, path.size() - s.size());
    }
  }
  return path;
}

// The tables written by a thread of their own: the writer hands on each
// block's text whole and gets an emptied string back, so that its capacity
// serves again; the system's writes overlap the cases that follow. At most
// a few blocks wait, so memory stays flat.
class BackgroundWriter {
 public:
  explicit BackgroundWriter(std::vector<Output*> files) : files_(std::move(files)) {
    thread_ = std::jthread([this] { run(); });
  }
  ~BackgroundWriter() { stop(); }

  // Takes `text` for `file`, leaving an empty string in its place.
  void give(std::size_t file, std::string& text) {
    if (text.empty()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [&] { return queue_.size() < kWaiting; });
    queue_.push_back({file, std::move(text)});
    if (spare_.empty()) {
      text = std::string();
    } else {
      text = std::move(spare_.back());
      spare_.pop_back();
    }
    ready_.notify_one();
  }

  // Everything written; throws what a write met.
  void finish() {
    stop();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  static constexpr std::size_t kWaiting = 64;

  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    ready_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  void run() {
    for (;;) {
      std::pair<std::size_t, std::string> text;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return done_ || !queue_.empty(); });
        if (queue_.empty()) return;
        text = std::move(queue_.front());
        queue_.pop_front();
      }
      room_.notify_one();
      if (!failure_) {  // the first failure is the one reported
        try {
          files_[text.first]->write(text.second);
        } catch (...) {
          failure_ = std::current_exception();
        }
      }
      text.second.clear();
      std::lock_guard<std::mutex> lock(mutex_);
      spare_.push_back(std::move(text.second));
    }
  }

  std::vector<Output*> files_;
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  std::deque<std::pair<std::size_t, std::string>> queue_;
  std::vector<std::string> spare_;  // texts written, to be filled again
  bool done_ = false;
  std::exception_ptr failure_;
  std::jthread thread_;
};

}  // namespace

EnvelopeFiles envelopeFiles(const std::string& dutyPath, const EnvelopeOptions& options) {
  EnvelopeFiles files;
  const std::string base = withoutSuffix(dutyPath);
  if (options.shards > 1) {
    const std::string shard =
        base + ".shard-" + std::to_string(options.shard) + "-of-" + std::to_string(options.shards);
    files.duty = shard + ".duty.csv";
    files.cases = shard + ".cases.csv";
    files.band = shard + ".band.csv";
    return files;
  }
  files.duty = options.caseRows ? base + ".case-duty.csv" : "";
  files.cases = base + ".cases.csv";
  files.envelope = base + ".envelope.csv";
  files.band = base + ".band.csv";
  files.verdict = base + ".verdict.csv";
  return files;
}

int runEnvelope(const StudyRecords& records, const Study& nominal, const Ratings& ratings,
                const std::string& dataName, const std::string& ratingsName,
                const EnvelopeFiles& files, const EnvelopeOptions& options, std::ostream& out,
                std::ostream& err) {
  const CaseEvaluator evaluator(records, nominal, ratings,
                                std::filesystem::path(dataName).filename().string());
  CaseSequence sequence(*ratings.envelope, nominal.table.NB);
  const std::int64_t total = sequence.count();
  EnvelopeSummary summary(evaluator.casesHeader());
  ScanBand band(nominal.scan);
  try {
    if (!files.casesDir.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(files.casesDir, ec);
      if (ec) throw FileError{"cannot make folder \"" + files.casesDir + "\": " + ec.message()};
    }
    std::optional<Output> duty;
    if (!files.duty.empty()) {
      duty.emplace(files.duty);
      duty->write(kDutyCsvHeader);
    }
    Output cases(files.cases);
    cases.write(evaluator.casesHeader());
    const std::int64_t shardCases =
        total / options.shards + (options.shard < total % options.shards ? 1 : 0);
    auto writeCaseFile = [&](const CaseConditions& conditions) {
      if (files.casesDir.empty()) return;
      Output file(
          (std::filesystem::path(files.casesDir) / caseFileName(conditions.number)).string());
      file.write(evaluator.caseFile(conditions));
      file.close();
    };
    auto nextConditions = [&](CaseConditions& conditions) {
      while (sequence.next(conditions)) {
        if (conditions.number % options.shards == options.shard) return true;
      }
      return false;
    };
    if (options.threads <= 1) {
      CaseConditions conditions;
      CaseOutcome outcome;
      while (nextConditions(conditions)) {
        evaluator.evaluate(conditions, outcome);
        writeCaseFile(conditions);
        if (duty) duty->write(outcome.dutyRows);
        cases.write(outcome.caseRow);
        summary.add(outcome.figures);
        band.add(outcome.number, outcome.scanZ);
      }
    } else {
      // With more threads than one, the tables are written by a thread of
      // their own.
      BackgroundWriter tables({duty ? &*duty : nullptr, &cases});
      // A ring of a few thousand cases, fewer for long scans.
      const std::int64_t points = std::max(1, scanPoints(nominal.scan));
      const std::int64_t ring =
          std::clamp<std::int64_t>(4'000'000 / points, 2 * options.threads, 1024);
      std::deque<WorkerFold> folds;  // in place: an envelope keeps pointers into itself
      for (int t = 0; t < options.threads; ++t)
        folds.emplace_back(evaluator.casesHeader(), nominal.scan);
      OrderedCases pool(options.threads, shardCases, ring);
      pool.run(
          nextConditions,
          [&](int worker, const CaseConditions& conditions, BlockText& text) {
            WorkerFold& fold = folds[static_cast<std::size_t>(worker)];
            CaseOutcome& o = fold.outcome;
            evaluator.evaluate(conditions, o);
            fold.summary.add(o.figures);
            fold.band.add(o.number, o.scanZ);
            writeCaseFile(conditions);
            if (duty) text.duty += o.dutyRows;
            text.cases += o.caseRow;
          },
          [&](BlockText& text) {
            tables.give(0, text.duty);
            tables.give(1, text.cases);
          });
      for (const WorkerFold& fold : folds) {
        summary.merge(fold.summary);
        band.merge(fold.band);
      }
      tables.finish();
    }
    if (duty) duty->close();
    cases.close();
    std::string bandText;
    band.appendCsv(bandText);
    Output bandFile(files.band);
    bandFile.write(bandText);
    bandFile.close();
    out << "korvant-duty: envelope of " << dataName << " against " << ratingsName << " ("
        << ratings.standard << ")\n";
    if (options.shards > 1) {
      out << "shard " << options.shard << " of " << options.shards << ": " << summary.cases()
          << " of the " << total << " cases, " << summary.casesOver() << " over a limit\n";
      out << "Duty table: " << files.duty << "\nCases: " << files.cases
          << "\nScan band: " << files.band << "\n";
    } else {
      std::string envelope;
      summary.appendCsv(envelope);
      Output file(files.envelope);
      file.write(envelope);
      file.close();
      writeVerdictTable(files.verdict, summary.verdict());
      summary.print(out);
      if (duty) out << "Duty table: " << files.duty << "\n";
      out << "Cases: " << files.cases << "\nEnvelope: " << files.envelope
          << "\nScan band: " << files.band << "\nVerdict table: " << files.verdict << "\n";
    }
  } catch (const FileError& e) {
    err << "korvant-duty: " << e.message << "\n";
    return kUsageOrFileError;
  }
  return summary.over() ? kOverLimit : kAllWithinLimits;
}

}  // namespace duty
