#include "duty/envelope_run.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <thread>
#include <vector>

#include "duty/case_evaluator.h"
#include "duty/duty_command.h"
#include "duty/duty_csv.h"
#include "duty/envelope_cases.h"
#include "duty/envelope_summary.h"
#include "duty/text_file.h"

namespace duty {
namespace {

// Runs work(i) for i in [0, n) on `threads` threads; the first failure is
// thrown again once every thread has ended.
template <typename Work>
void parallelFor(std::size_t n, int threads, Work work) {
  if (threads <= 1 || n < 2) {
    for (std::size_t i = 0; i < n; ++i) work(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::atomic<bool> failed{false};
  {
    std::vector<std::jthread> pool;
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(threads), n);
    for (std::size_t t = 0; t < count; ++t) {
      pool.emplace_back([&] {
        for (std::size_t i; !failed && (i = next++) < n;) {
          try {
            work(i);
          } catch (...) {
            if (!failed.exchange(true)) failure = std::current_exception();
          }
        }
      });
    }
  }
  if (failure) std::rethrow_exception(failure);
}

std::string withoutSuffix(const std::string& path) {
  for (const char* suffix : {".duty.csv", ".csv"}) {
    const std::string s(suffix);
    if (path.size() > s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0) {
      return path.substr(0, path.size() - s.size());
    }
  }
  return path;
}

struct FileError {
  std::string message;
};

class Output {
 public:
  Output(const std::string& path) : path_(path) {
    std::string error;
    if (!file_.open(path, error)) throw FileError{"cannot write \"" + path + "\": " + error};
  }
  void write(std::string_view text) {
    std::string error;
    if (!file_.write(text, error)) throw FileError{"cannot write \"" + path_ + "\": " + error};
  }
  void close() {
    std::string error;
    if (!file_.close(error)) throw FileError{"cannot write \"" + path_ + "\": " + error};
  }

 private:
  std::string path_;
  OutputFile file_;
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
    return files;
  }
  files.duty = dutyPath;
  files.cases = base + ".cases.csv";
  files.envelope = base + ".envelope.csv";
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
  try {
    if (!files.casesDir.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(files.casesDir, ec);
      if (ec) throw FileError{"cannot make folder \"" + files.casesDir + "\": " + ec.message()};
    }
    Output duty(files.duty), cases(files.cases);
    duty.write(kDutyCsvHeader);
    cases.write(evaluator.casesHeader());
    const std::size_t batch = std::max(64, 32 * options.threads);
    std::vector<CaseSpec> specs;
    std::vector<CaseOutcome> outcomes;
    CaseSpec spec;
    bool more = true;
    while (more) {
      specs.clear();
      while (specs.size() < batch && (more = sequence.next(spec))) {
        if (spec.number % options.shards == options.shard) specs.push_back(spec);
      }
      outcomes.assign(specs.size(), CaseOutcome{});
      parallelFor(specs.size(), options.threads, [&](std::size_t i) {
        outcomes[i] = evaluator.evaluate(specs[i]);
        if (files.casesDir.empty()) return;
        const std::string path =
            (std::filesystem::path(files.casesDir) / caseFileName(specs[i].number)).string();
        Output file(path);
        file.write(evaluator.caseFile(specs[i]));
        file.close();
      });
      std::string dutyText, casesText;
      for (const CaseOutcome& o : outcomes) {
        dutyText += o.dutyRows;
        casesText += o.caseRow;
        std::string error;
        summary.addCase(o.dutyRows, o.caseRow, error);
      }
      duty.write(dutyText);
      cases.write(casesText);
    }
    duty.close();
    cases.close();
    out << "korvant-duty: envelope of " << dataName << " against " << ratingsName << " ("
        << ratings.standard << ")\n";
    if (options.shards > 1) {
      out << "shard " << options.shard << " of " << options.shards << ": " << summary.cases()
          << " of the " << total << " cases, " << summary.casesOver() << " over a limit\n";
      out << "Duty table: " << files.duty << "\nCases: " << files.cases << "\n";
    } else {
      std::string envelope;
      summary.appendCsv(envelope);
      Output file(files.envelope);
      file.write(envelope);
      file.close();
      summary.print(out);
      out << "Duty table: " << files.duty << "\nCases: " << files.cases
          << "\nEnvelope: " << files.envelope << "\n";
    }
  } catch (const FileError& e) {
    err << "korvant-duty: " << e.message << "\n";
    return kUsageOrFileError;
  }
  return summary.over() ? kOverLimit : kAllWithinLimits;
}

}  // namespace duty
