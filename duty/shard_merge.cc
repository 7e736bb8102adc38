#include "duty/shard_merge.h"

#include <fstream>
#include <memory>
#include <optional>
#include <regex>

#include "duty/duty_command.h"
#include "duty/duty_csv.h"
#include "duty/envelope_summary.h"
#include "duty/number_text.h"
#include "duty/output_collisions.h"
#include "duty/scan_band.h"
#include "duty/text_file.h"

namespace duty {
namespace {

constexpr const char* kMergeUsage =
    "usage: korvant-duty merge [-o OUT.duty.csv] SHARD.duty.csv...\n"
    "Joins the shards of an envelope run (BASE.shard-K-of-N.duty.csv, each beside its\n"
    ".cases.csv) into OUT.duty.csv, OUT.cases.csv and OUT.envelope.csv (default\n"
    "BASE.duty.csv and so on).\n";

struct MergeError {
  int status;
  std::string message;
};

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// One shard: its two tables read a line at a time, in case order.
class Shard {
 public:
  explicit Shard(const std::string& dutyPath) : dutyPath_(dutyPath) {
    if (!endsWith(dutyPath, ".duty.csv")) {
      throw MergeError{kUsageOrFileError, "\"" + dutyPath + "\" is not a .duty.csv file"};
    }
    casesPath_ = dutyPath.substr(0, dutyPath.size() - 9) + ".cases.csv";
    bandPath_ = dutyPath.substr(0, dutyPath.size() - 9) + ".band.csv";
    open(duty_, dutyPath_);
    open(cases_, casesPath_);
    std::string header;
    if (!std::getline(duty_, header) || header + "\n" != kDutyCsvHeader) {
      throw MergeError{kBadInput, dutyPath_ + ":1: not a duty table of korvant-duty"};
    }
    if (!std::getline(cases_, casesHeader_)) {
      throw MergeError{kBadInput, casesPath_ + ":1: not a cases table of korvant-duty"};
    }
    casesHeader_ += '\n';
    dutyLine_ = 1;
    readDuty();
    readCase();
  }

  const std::string& casesHeader() const { return casesHeader_; }
  bool done() const { return !hasCase_; }
  std::int64_t number() const { return number_; }
  const std::string& casesPath() const { return casesPath_; }
  const std::string& bandPath() const { return bandPath_; }

  // The current case's rows; then the next case is read.
  void take(std::string& dutyRows, std::string& caseRow) {
    dutyRows.clear();
    const std::string key = std::to_string(number_);
    while (hasDuty_ && dutyCase_ == key) {
      dutyRows += duty_line_;
      dutyRows += '\n';
      readDuty();
    }
    caseRow = caseLine_ + "\n";
    readCase();
  }

 private:
  static void open(std::ifstream& in, const std::string& path) {
    in.open(path, std::ios::binary);
    if (!in) throw MergeError{kUsageOrFileError, "cannot open \"" + path + "\""};
  }

  void readDuty() {
    hasDuty_ = static_cast<bool>(std::getline(duty_, duty_line_));
    if (!hasDuty_) return;
    ++dutyLine_;
    dutyCase_ = duty_line_.substr(0, duty_line_.find(','));
  }

  void readCase() {
    hasCase_ = static_cast<bool>(std::getline(cases_, caseLine_));
    if (!hasCase_) {
      if (hasDuty_) {
        throw MergeError{kBadInput, dutyPath_ + ":" + std::to_string(dutyLine_) +
                                        ": a duty row of a case the cases table does not have"};
      }
      return;
    }
    ++caseLine_number_;
    const std::string first = caseLine_.substr(0, caseLine_.find(','));
    if (!readWhole(first, number_)) {
      throw MergeError{kBadInput, casesPath_ + ":" + std::to_string(caseLine_number_ + 1) +
                                      ": not a case number"};
    }
  }

  std::string dutyPath_, casesPath_, bandPath_, casesHeader_;
  std::ifstream duty_, cases_;
  std::string duty_line_, dutyCase_, caseLine_;
  bool hasDuty_ = false, hasCase_ = false;
  int dutyLine_ = 0, caseLine_number_ = 0;
  std::int64_t number_ = 0;
};

std::string baseOf(const std::string& shardDuty) {
  static const std::regex shard(R"(^(.*)\.shard-[0-9]+-of-[0-9]+\.duty\.csv$)");
  std::smatch m;
  if (std::regex_match(shardDuty, m, shard)) return m[1].str();
  return shardDuty.substr(0, shardDuty.size() - 9) + ".merged";
}

// Every table of the merge against every file of the shards and the console.
void refuseCollisions(const std::vector<std::unique_ptr<Shard>>& shards,
                      const std::vector<std::string>& inputs,
                      const std::vector<std::string>& tables, int consoleFd) {
  std::vector<std::string> read = inputs;
  for (const auto& s : shards) {
    read.push_back(s->casesPath());
    read.push_back(s->bandPath());
  }
  const std::string collision = outputCollision(read, consoleFd, tables);
  if (!collision.empty()) throw MergeError{kUsageOrFileError, collision};
}

void stopIfRequested(std::int64_t merged) {
  if (const int signal = korvant::stopRequested()) {
    throw korvant::RunStopped(signal, "after " + std::to_string(merged) + " cases");
  }
}

// After the cases, with the duty and cases tables closed: the envelope and
// the band written, then every table given its name, all together once each
// is whole, so that a merge that fails or is stopped leaves the earlier ones.
void putTablesInPlace(Output& duty, Output& cases, const EnvelopeSummary& summary,
                      const ScanBand& band, const std::string& envelopePath,
                      const std::string& bandPath) {
  std::string text;
  summary.appendCsv(text);
  Output envelope(envelopePath);
  envelope.write(text);
  envelope.close();
  text.clear();
  band.appendCsv(text);
  Output bandFile(bandPath);
  bandFile.write(text);
  bandFile.close();
  stopIfRequested(summary.cases());
  for (Output* table : {&duty, &cases, &envelope, &bandFile}) table->putInPlace();
}

int merge(const std::vector<std::string>& args, std::ostream& out, int consoleFd) {
  std::string outPath;
  std::vector<std::string> inputs;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o") {
      // As the main command: an empty name is no name.
      if (i + 1 == args.size() || args[i + 1].empty()) {
        throw MergeError{kUsageOrFileError, std::string("-o needs a file name\n") + kMergeUsage};
      }
      outPath = args[++i];
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      throw MergeError{kUsageOrFileError, "unknown option " + args[i] + "\n" + kMergeUsage};
    } else {
      inputs.push_back(args[i]);
    }
  }
  if (inputs.empty()) throw MergeError{kUsageOrFileError, std::string("no shards\n") + kMergeUsage};
  std::vector<std::unique_ptr<Shard>> shards;
  for (const std::string& in : inputs) shards.push_back(std::make_unique<Shard>(in));
  for (const auto& s : shards) {
    if (s->casesHeader() != shards[0]->casesHeader()) {
      throw MergeError{kBadInput, s->casesPath() + ":1: the cases of another study"};
    }
  }
  const std::string base =
      outPath.empty()
          ? baseOf(inputs[0])
          : (endsWith(outPath, ".duty.csv") ? outPath.substr(0, outPath.size() - 9) : outPath);
  const std::string dutyPath = base + ".duty.csv", casesPath = base + ".cases.csv",
                    envelopePath = base + ".envelope.csv", bandPath = base + ".band.csv";
  ScanBand band;
  for (const auto& s : shards) {
    std::string error;
    const std::optional<std::string> text = readWholeFile(s->bandPath(), error);
    if (!text) {
      throw MergeError{kUsageOrFileError, "cannot open \"" + s->bandPath() + "\": " + error};
    }
    if (!band.addBand(*text, error)) throw MergeError{kBadInput, s->bandPath() + ":" + error};
  }
  refuseCollisions(shards, inputs, {dutyPath, casesPath, envelopePath, bandPath}, consoleFd);
  Output duty(dutyPath), cases(casesPath);
  duty.write(kDutyCsvHeader);
  cases.write(shards[0]->casesHeader());
  EnvelopeSummary summary(shards[0]->casesHeader());
  std::string dutyRows, caseRow, error;
  for (std::int64_t expected = 0;; ++expected) {
    stopIfRequested(expected);
    Shard* next = nullptr;
    for (const auto& s : shards) {
      if (!s->done() && (next == nullptr || s->number() < next->number())) next = s.get();
    }
    if (next == nullptr) break;
    if (next->number() < expected) {
      throw MergeError{kBadInput, next->casesPath() + ": case " + std::to_string(next->number()) +
                                      " is in another shard too (a shard given twice?)"};
    }
    if (next->number() != expected) {
      throw MergeError{kBadInput, "case " + std::to_string(expected) +
                                      " is in none of the shards (a shard missing?)"};
    }
    next->take(dutyRows, caseRow);
    if (!summary.addCase(dutyRows, caseRow, error)) {
      throw MergeError{kBadInput,
                       next->casesPath() + ": case " + std::to_string(expected) + ": " + error};
    }
    duty.write(dutyRows);
    cases.write(caseRow);
  }
  duty.close();
  cases.close();
  putTablesInPlace(duty, cases, summary, band, envelopePath, bandPath);
  out << "korvant-duty merge: " << inputs.size() << " shards\n";
  summary.print(out);
  out << "Duty table: " << dutyPath << "\nCases: " << casesPath << "\nEnvelope: " << envelopePath
      << "\nScan band: " << bandPath << "\n";
  return summary.over() ? kOverLimit : kAllWithinLimits;
}

}  // namespace

int runMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             int consoleFd) {
  try {
    return merge(args, out, consoleFd);
  } catch (const MergeError& e) {
    err << "korvant-duty merge: " << e.message << (e.message.back() == '\n' ? "" : "\n");
    return e.status;
  } catch (const FileError& e) {
    err << "korvant-duty merge: " << e.message << "\n";
    return kUsageOrFileError;
  } catch (const korvant::RunStopped& stop) {
    return stoppedRun(err, "korvant-duty merge", stop);
  }
}

}  // namespace duty
