#include "export/export_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "export/csv_tables.h"
#include "export/export_study.h"
#include "export/workbook_tables.h"
#include "results/output_name.h"
#include "results/results_reader.h"

namespace exporting {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsageLine = "usage: korvant-export RESULTS... [-o BOOK.xlsx] [--csv DIR]\n";
constexpr const char* kUsage =
    "usage: korvant-export RESULTS... [-o BOOK.xlsx] [--csv DIR]\n"
    "\n"
    "Writes the tables of korvant results files (any report type, LF or CR LF\n"
    "line ends) in forms that spreadsheets and scripts read in any locale:\n"
    "  - a workbook with a worksheet per table (DAT, FS, HFS) and one for the\n"
    "    heading texts and notes (Notes): numbers stored as numbers, every row\n"
    "    with the same columns, a field that did not fit its width in the\n"
    "    results file (asterisks) as an empty cell with a comment;\n"
    "  - with --csv, a CSV file per table: NAME.DAT.csv, NAME.FS.csv and\n"
    "    NAME.HFS.csv, comma-separated with \".\" decimals and a header row.\n"
    "\n"
    "options:\n"
    "  -o BOOK.xlsx  the workbook to write, for one RESULTS only\n"
    "                (default: RESULTS with the extension .xlsx)\n"
    "  --csv DIR     also write the CSV files, in DIR (created if missing)\n"
    "  -h, --help    this text\n"
    "  --version     the program's version\n"
    "\n"
    "exit status: 0 done, 1 usage or file error, 2 an input is not a results\n"
    "file (the line is named); with several RESULTS the highest.\n";

struct Options {
  std::vector<std::string> inputs;
  std::string book;
  std::string csvDir;
  bool csv = false;
};

// The files one results file is written to.
struct Plan {
  std::string input;
  std::string book;
  std::string csvPrefix;  // empty without --csv
};

int usageError(std::ostream& err, const std::string& message) {
  err << "korvant-export: " << message << "\n" << kUsageLine;
  return kExitFailure;
}

std::vector<std::string> outputsOf(const Plan& plan) {
  std::vector<std::string> names = {plan.book};
  if (!plan.csvPrefix.empty()) {
    for (TableId table : kTables) names.push_back(csvName(plan.csvPrefix, table));
  }
  return names;
}

// Two names of one file: the same existing file, or the same path.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (fs::equivalent(a, b, error)) return true;
  const fs::path pa = fs::weakly_canonical(a, error);
  if (error) return a == b;
  const fs::path pb = fs::weakly_canonical(b, error);
  if (error) return a == b;
  return pa == pb;
}

// No output may overwrite an input or another output: all are checked
// before anything is written.
bool refuseClashes(const std::vector<Plan>& plans, std::ostream& err) {
  std::vector<std::string> outputs;
  for (const Plan& plan : plans) {
    for (const std::string& output : outputsOf(plan)) {
      for (const Plan& other : plans) {
        if (sameFile(output, other.input)) {
          err << "korvant-export: " << output << " would overwrite the input " << other.input
              << "; nothing was written\n";
          return false;
        }
      }
      for (const std::string& earlier : outputs) {
        if (sameFile(output, earlier)) {
          err << "korvant-export: two inputs would be written to " << output
              << "; nothing was written\n";
          return false;
        }
      }
      outputs.push_back(output);
    }
  }
  return true;
}

// A pass over the file; *status set and the error reported when it fails.
bool readPass(const Plan& plan, results::ResultsVisitor& visitor,
              const results::ReadOptions& options, results::ReadOutcome* outcome, int* status,
              std::ostream& err) {
  std::error_code error;
  if (fs::is_directory(plan.input, error)) {
    err << "korvant-export: cannot open " << plan.input << ": Is a directory\n";
    *status = kExitFailure;
    return false;
  }
  std::ifstream in(plan.input, std::ios::binary);
  if (!in) {
    err << "korvant-export: cannot open " << plan.input << ": " << std::strerror(errno) << "\n";
    *status = kExitFailure;
    return false;
  }
  *outcome = results::readResults(results::bytesOf(in), plan.input, visitor, options);
  if (outcome->ok()) return true;
  err << "korvant-export: " << outcome->error << "\n";
  *status =
      outcome->status == results::ReadOutcome::Status::kReadFailed ? kExitFailure : kExitNotResults;
  return false;
}

// Two passes: the first finds where the tables begin (a note may read like
// the DAT1 line) and that the file is a results file, before any output is
// touched; the second hands the rows to the outputs.
int exportOne(const Plan& plan, std::ostream& err) {
  int status = kExitOk;
  results::ResultsVisitor nothing;
  results::ReadOutcome first;
  if (!readPass(plan, nothing, {}, &first, &status, err)) return status;

  std::vector<std::unique_ptr<TableOutput>> owned;
  owned.push_back(std::make_unique<WorkbookTables>(plan.book, plan.input));
  if (!plan.csvPrefix.empty()) owned.push_back(std::make_unique<CsvTables>(plan.csvPrefix));
  std::vector<TableOutput*> outputs;
  for (auto& output : owned) outputs.push_back(output.get());
  StudyExport study(outputs);
  results::ReadOutcome second;
  results::ReadOptions options;
  options.tablesLine = first.tablesLine;
  // The file changed between the passes: the workbook is not written.
  if (!readPass(plan, study, options, &second, &status, err)) return status;
  study.finish(second.cutShort);
  std::string message;
  for (TableOutput* output : outputs) {
    if (!output->close(&message)) {
      err << "korvant-export: " << message << "\n";
      status = kExitFailure;
    }
  }
  return status;
}

}  // namespace

int runExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  bool onlyNames = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (onlyNames || a == "-" || a.empty() || a[0] != '-') {
      options.inputs.push_back(a);
    } else if (a == "--") {
      onlyNames = true;
    } else if (a == "-h" || a == "--help") {
      out << kUsage;
      return kExitOk;
    } else if (a == "--version") {
      out << "korvant-export " KORVANT_VERSION "\n";
      return kExitOk;
    } else if (a == "-o" || a == "--csv") {
      if (i + 1 == args.size()) return usageError(err, a + " needs a name");
      (a == "-o" ? options.book : options.csvDir) = args[++i];
      if (a == "--csv") options.csv = true;
    } else {
      return usageError(err, "unknown option " + a);
    }
  }
  if (options.inputs.empty()) return usageError(err, "no results file named");
  if (!options.book.empty() && options.inputs.size() > 1) {
    return usageError(err, "-o names the workbook of one results file only");
  }

  std::vector<Plan> plans;
  for (const std::string& input : options.inputs) {
    Plan plan{
        input, options.book.empty() ? results::withExtension(input, ".xlsx") : options.book, {}};
    if (options.csv) {
      plan.csvPrefix =
          (fs::path(options.csvDir) / results::withExtension(results::baseName(input), ""))
              .string();
    }
    plans.push_back(plan);
  }
  if (!refuseClashes(plans, err)) return kExitFailure;
  if (options.csv) {
    std::error_code error;
    fs::create_directories(options.csvDir, error);
    if (error) {
      err << "korvant-export: cannot make the folder " << options.csvDir << ": " << error.message()
          << "\n";
      return kExitFailure;
    }
  }
  int status = kExitOk;
  for (const Plan& plan : plans) status = std::max(status, exportOne(plan, err));
  return status;
}

}  // namespace exporting
