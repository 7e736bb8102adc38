#include "duty/duty_command.h"

#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>

#include "analysis/records/input_error.h"
#include "analysis/records/line_source.h"
#include "duty/bus_figures.h"
#include "duty/case_verdict.h"
#include "duty/duty_console.h"
#include "duty/duty_csv.h"
#include "duty/envelope_run.h"
#include "duty/filter_duty.h"
#include "duty/number_text.h"
#include "duty/ratings.h"
#include "duty/shard_merge.h"
#include "duty/study.h"
#include "duty/text_file.h"
#include "duty/verdict_table.h"

namespace duty {
namespace {

constexpr const char* kUsage =
    "usage: korvant-duty DATA RATINGS [-o OUT.csv] [--cases DIR] [-j N] [--shard K/N]\n"
    "                    [--no-case-rows]\n"
    "       korvant-duty merge [-o OUT.duty.csv] SHARD.duty.csv...\n"
    "Checks the capacitors and reactors of the filter of korvant's data file DATA\n"
    "against the ratings file RATINGS (TOML) and writes the duty table OUT.csv\n"
    "(default DATA with the extension .duty.csv). With an [envelope] table in\n"
    "RATINGS every case is checked and OUT.case-duty.csv, OUT.cases.csv and\n"
    "OUT.envelope.csv are written instead: --cases DIR writes each case's data file,\n"
    "-j N runs N threads (default: every core), --shard K/N runs the cases whose\n"
    "number modulo N is K, --no-case-rows leaves OUT.case-duty.csv out. Every run\n"
    "writes OUT.verdict.csv.\n"
    "Exit status: 0 every check within its limit, 3 a check over its limit,\n"
    "1 a usage or file error, 2 a bad data file or ratings file.\n";

struct Options {
  std::string data;
  std::string ratings;
  std::string out;
  std::string casesDir;
  EnvelopeOptions envelope;
};

struct UsageError {
  std::string message;
};

int threadCount(const std::string& text) {
  int n = 0;
  if (!readWhole(text, n) || n < 1 || n > 4096) {
    throw UsageError{"-j needs a number of threads from 1 to 4096, not \"" + text + "\""};
  }
  return n;
}

void readShard(const std::string& text, EnvelopeOptions& o) {
  const std::size_t slash = text.find('/');
  int k = 0, n = 0;
  if (slash == std::string::npos || !readWhole(std::string_view(text).substr(0, slash), k) ||
      !readWhole(std::string_view(text).substr(slash + 1), n) || n < 1 || k < 0 || k >= n) {
    throw UsageError{"--shard needs K/N with 0 <= K < N, not \"" + text + "\""};
  }
  o.shard = k;
  o.shards = n;
}

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  const unsigned cores = std::thread::hardware_concurrency();
  o.envelope.threads = cores == 0 ? 1 : static_cast<int>(cores);
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "-o") {
      if (!hasValue) throw UsageError{"-o needs a file name"};
      o.out = args[++i];
    } else if (a == "--cases") {
      if (!hasValue) throw UsageError{"--cases needs a folder"};
      o.casesDir = args[++i];
    } else if (a == "-j") {
      if (!hasValue) throw UsageError{"-j needs a number of threads"};
      o.envelope.threads = threadCount(args[++i]);
    } else if (a.rfind("-j", 0) == 0 && a.size() > 2) {
      o.envelope.threads = threadCount(a.substr(2));
    } else if (a == "--no-case-rows") {
      o.envelope.caseRows = false;
    } else if (a == "--shard") {
      if (!hasValue) throw UsageError{"--shard needs K/N"};
      readShard(args[++i], o.envelope);
    } else if (a.size() > 1 && a[0] == '-') {
      throw UsageError{"unknown option " + a};
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) throw UsageError{"expected a data file and a ratings file"};
  o.data = positional[0];
  o.ratings = positional[1];
  if (o.out.empty()) {
    o.out = std::filesystem::path(o.data).replace_extension(".duty.csv").string();
  }
  return o;
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

class DutyRun {
 public:
  DutyRun(const Options& options, std::ostream& out, std::ostream& err)
      : o_(options), out_(out), err_(err) {}

  int run() {
    std::string error;
    const std::optional<std::string> dataText = readWholeFile(o_.data, error);
    if (!dataText) return fileError("cannot open data file \"" + o_.data + "\": " + error);
    const std::optional<std::string> ratingsText = readWholeFile(o_.ratings, error);
    if (!ratingsText) return fileError("cannot open ratings file \"" + o_.ratings + "\": " + error);
    for (const std::string* input : {&o_.data, &o_.ratings}) {
      if (sameFile(o_.out, *input)) {
        return fileError("output \"" + o_.out + "\" is the input \"" + *input +
                         "\"; nothing was written");
      }
    }
    Ratings ratings;
    StudyRecords records;
    Study study;
    try {
      ratings = readRatings(*ratingsText, o_.ratings);
      std::istringstream in(*dataText);
      korvant::LineSource source(in, o_.data);
      records = readStudy(source);
      study = completeStudy(records, o_.data);
      checkRatingsForStudy(ratings, o_.ratings, study.table.NB, study.network.FHZ, o_.data);
    } catch (const korvant::InputError& e) {
      err_ << "korvant-duty: " << e.what() << "\n";
      return kBadInput;
    }
    if (!ratings.envelope) {
      if (!o_.casesDir.empty() || o_.envelope.shards > 1) {
        return fileError("--cases and --shard need an [envelope] table in \"" + o_.ratings + "\"");
      }
      return nominal(study, ratings);
    }
    EnvelopeFiles files = envelopeFiles(o_.out, o_.envelope);
    files.casesDir = o_.casesDir;
    if (!o_.envelope.caseRows && o_.envelope.shards > 1) {
      return fileError("--no-case-rows leaves out the rows that merging the shards reads");
    }
    for (const std::string* output : {&files.duty, &files.cases, &files.envelope, &files.verdict}) {
      for (const std::string* input : {&o_.data, &o_.ratings}) {
        if (!output->empty() && sameFile(*output, *input)) {
          return fileError("output \"" + *output + "\" is the input \"" + *input +
                           "\"; nothing was written");
        }
      }
    }
    return runEnvelope(records, study, ratings, o_.data, o_.ratings, files, o_.envelope, out_,
                       err_);
  }

 private:
  int fileError(const std::string& message) {
    err_ << "korvant-duty: " << message << "\n";
    return kUsageOrFileError;
  }

  int nominal(const Study& study, const Ratings& ratings) {
    const auto buses = harmonicBuses(study, ratings);
    const FilterDuty duty = filterDuty(study, ratings, buses);
    const Distortion distortion = busDistortion(study, buses);
    const CaseVerdict verdict = caseVerdict(duty, distortion);
    out_ << "korvant-duty: " << o_.data << " against " << o_.ratings << " (" << ratings.standard
         << ")\n\n";
    printFilterDuty(out_, study, duty);
    out_ << '\n';
    printBusDistortion(out_, distortion);
    printStudyVerdict(out_, verdict);
    std::string csv(kDutyCsvHeader);
    appendDutyRows(csv, caseColumns(0, "nominal"), duty);
    std::string verdictCsv;
    appendVerdictCsv(verdictCsv, runVerdict(verdict));
    const std::string verdictPath = envelopeFiles(o_.out, o_.envelope).verdict;
    for (const auto& [path, text] : {std::pair{&o_.out, &csv}, {&verdictPath, &verdictCsv}}) {
      std::string error;
      OutputFile file;
      if (!file.open(*path, error) || !file.write(*text, error) || !file.close(error)) {
        return fileError("cannot write \"" + *path + "\": " + error);
      }
    }
    out_ << "Duty table: " << o_.out << "\nVerdict table: " << verdictPath << "\n";
    return verdict.over() ? kOverLimit : kAllWithinLimits;
  }

  const Options& o_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace

int runDutyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return kAllWithinLimits;
  }
  if (args.size() == 1 && args[0] == "--version") {
    out << "korvant-duty " << KORVANT_VERSION << "\n";
    return kAllWithinLimits;
  }
  if (!args.empty() && args[0] == "merge") {
    return runMerge(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
  }
  Options options;
  try {
    options = parseOptions(args);
  } catch (const UsageError& e) {
    err << "korvant-duty: " << e.message << "\n" << kUsage;
    return kUsageOrFileError;
  }
  return DutyRun(options, out, err).run();
}

}  // namespace duty
