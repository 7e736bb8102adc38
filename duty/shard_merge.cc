#include "duty/shard_merge.h"

#include <fstream>
#include <memory>
#include <optional>
#include <regex>

#include "duty/duty_command.h"
#include "duty/duty_csv.h"
#include "duty/envelope_run.h"
#include "duty/envelope_summary.h"
#include "duty/number_text.h"
#include "duty/scan_band.h"
#include "duty/text_file.h"
#include "duty/verdict_table.h"

namespace duty {
namespace {

constexpr const char* kMergeUsage =
    "usage: korvant-duty merge [-o OUT.duty.csv] SHARD.duty.csv...\n"
    "Joins the shards of an envelope run (BASE.shard-K-of-N.duty.csv, each beside its\n"
    ".cases.csv) into the tables one run writes, OUT.case-duty.csv, OUT.cases.csv,\n"
    "OUT.envelope.csv, OUT.band.csv and OUT.verdict.csv (default BASE.case-duty.csv\n"
    "and so on).\n";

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

int merge(const std::vector<std::string>& args, std::ostream& out) {
  std::string outPath;
  std::vector<std::string> inputs;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) {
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
  // The names one run gives its tables.
  const EnvelopeFiles names = envelopeFiles(base + ".duty.csv", EnvelopeOptions{});
  const std::string &dutyPath = names.duty, &casesPath = names.cases,
                    &envelopePath = names.envelope, &bandPath = names.band;
  ScanBand band;
  for (const auto& s : shards) {
    std::string error;
    const std::optional<std::string> text = readWholeFile(s->bandPath(), error);
    if (!text) {
      throw MergeError{kUsageOrFileError, "cannot open \"" + s->bandPath() + "\": " + error};
    }
    if (!band.addBand(*text, error)) throw MergeError{kBadInput, s->bandPath() + ":" + error};
  }
  for (const std::string& in : inputs) {
    if (in == dutyPath) throw MergeError{kUsageOrFileError, "output \"" + in + "\" is a shard"};
  }
  Output duty(dutyPath), cases(casesPath);
  duty.write(kDutyCsvHeader);
  cases.write(shards[0]->casesHeader());
  EnvelopeSummary summary(shards[0]->casesHeader());
  std::string dutyRows, caseRow, error;
  for (std::int64_t expected = 0;; ++expected) {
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
  std::string envelope;
  summary.appendCsv(envelope);
  Output file(envelopePath);
  file.write(envelope);
  file.close();
  std::string bandText;
  band.appendCsv(bandText);
  Output bandFile(bandPath);
  bandFile.write(bandText);
  bandFile.close();
  writeVerdictTable(names.verdict, summary.verdict());
  out << "korvant-duty merge: " << inputs.size() << " shards\n";
  summary.print(out);
  out << "Duty table: " << dutyPath << "\nCases: " << casesPath << "\nEnvelope: " << envelopePath
      << "\nScan band: " << bandPath << "\nVerdict table: " << names.verdict << "\n";
  return summary.over() ? kOverLimit : kAllWithinLimits;
}

}  // namespace

int runMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    return merge(args, out);
  } catch (const MergeError& e) {
    err << "korvant-duty merge: " << e.message << (e.message.back() == '\n' ? "" : "\n");
    return e.status;
  } catch (const FileError& e) {
    err << "korvant-duty merge: " << e.message << "\n";
    return kUsageOrFileError;
  }
}

}  // namespace duty
