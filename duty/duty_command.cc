#include "duty/duty_command.h"

#include <filesystem>
#include <optional>
#include <sstream>

#include "analysis/records/input_error.h"
#include "analysis/records/line_source.h"
#include "duty/duty_console.h"
#include "duty/duty_csv.h"
#include "duty/filter_duty.h"
#include "duty/ratings.h"
#include "duty/study.h"
#include "duty/text_file.h"

namespace duty {
namespace {

constexpr const char* kUsage =
    "usage: korvant-duty DATA RATINGS [-o OUT.csv]\n"
    "Checks the capacitors and reactors of the filter of korvant's data file DATA\n"
    "against the ratings file RATINGS (TOML) and writes the duty table OUT.csv\n"
    "(default DATA with the extension .duty.csv).\n"
    "Exit status: 0 every check within its limit, 3 a check over its limit,\n"
    "1 a usage or file error, 2 a bad data file or ratings file.\n";

struct Options {
  std::string data;
  std::string ratings;
  std::string out;
};

struct UsageError {
  std::string message;
};

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-o") {
      if (i + 1 == args.size()) throw UsageError{"-o needs a file name"};
      o.out = args[++i];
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
    Study study;
    try {
      ratings = readRatings(*ratingsText, o_.ratings);
      std::istringstream in(*dataText);
      korvant::LineSource source(in, o_.data);
      const StudyRecords records = readStudy(source);
      study = completeStudy(records, o_.data);
      checkRatingsForStudy(ratings, o_.ratings, study.table.NB, study.network.FHZ, o_.data);
    } catch (const korvant::InputError& e) {
      err_ << "korvant-duty: " << e.what() << "\n";
      return kBadInput;
    }
    return nominal(study, ratings);
  }

 private:
  int fileError(const std::string& message) {
    err_ << "korvant-duty: " << message << "\n";
    return kUsageOrFileError;
  }

  int nominal(const Study& study, const Ratings& ratings) {
    const FilterDuty duty = filterDuty(study, ratings);
    out_ << "korvant-duty: " << o_.data << " against " << o_.ratings << " (" << ratings.standard
         << ")\n\n";
    printFilterDuty(out_, study, duty);
    out_ << (duty.over ? "Verdict: OVER, a check exceeds its limit\n"
                       : "Verdict: OK, every check within its limit\n");
    std::string csv(kDutyCsvHeader);
    appendDutyRows(csv, "nominal", duty);
    std::string error;
    OutputFile file;
    if (!file.open(o_.out, error) || !file.write(csv, error) || !file.close(error)) {
      return fileError("cannot write \"" + o_.out + "\": " + error);
    }
    out_ << "Duty table: " << o_.out << "\n";
    return duty.over ? kOverLimit : kAllWithinLimits;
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
