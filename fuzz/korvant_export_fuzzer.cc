// korvant-export over an arbitrary results file, read as the program reads
// it (a first reading for where the tables begin, a second for the rows):
// every row handed to the outputs has its table's columns, whole numbers
// where the column is of integers and finite numbers elsewhere, and makes a
// CSV line of as many fields ending in its one CR LF; the remarks are single
// lines; a read that ends in "not a results file" says where.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "export/csv_tables.h"
#include "export/export_study.h"
#include "results/results_reader.h"

namespace {

[[noreturn]] void fault(const char* what, std::string_view near) {
  std::fprintf(stderr, "%s near '%.*s'\n", what,
               static_cast<int>(std::min<std::size_t>(near.size(), 200)), near.data());
  std::abort();
}

// The fields of one CSV line (RFC 4180), which ends in CR LF and holds no
// other line end outside quotes.
std::size_t csvFields(std::string_view line) {
  if (line.size() < 2 || line.substr(line.size() - 2) != "\r\n") fault("no CR LF", line);
  line.remove_suffix(2);
  std::size_t fields = 1;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && (i + 1 == line.size() || line[i + 1] != '"'))
        quoted = false;
      else if (c == '"')
        ++i;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      ++fields;
    } else if (c == '\r' || c == '\n') {
      fault("a line end outside quotes", line);
    }
  }
  if (quoted) fault("an unclosed quote", line);
  return fields;
}

void checkText(std::string_view text) {
  if (text.find_first_of("\r\n") != std::string_view::npos) fault("a line end in a text", text);
}

class CheckedOutput : public exporting::TableOutput {
 public:
  void row(exporting::TableId table, std::span<const exporting::Cell> cells) override {
    const exporting::TableShape& shape = exporting::shapeOf(table);
    if (cells.size() != shape.columns.size()) fault("a row without its columns", shape.name);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const exporting::Cell& cell = cells[c];
      const bool number =
          cell.kind == exporting::CellKind::kNumber || cell.kind == exporting::CellKind::kInteger;
      if (number && !std::isfinite(cell.value)) fault("a number not finite", shape.columns[c].name);
      if (cell.kind == exporting::CellKind::kInteger && cell.value != std::floor(cell.value)) {
        fault("an integer with a fraction", shape.columns[c].name);
      }
      if (cell.kind == exporting::CellKind::kText) checkText(cell.text);
    }
    exporting::csvLine(table, cells, &line_);
    if (csvFields(line_) != cells.size()) fault("a CSV line without its fields", line_);
  }
  // The heading texts and the notes are the file's own text, any bytes.
  void header(const results::PageHeader&) override {}
  void note(std::string_view) override {}
  void finish(const std::vector<std::string>& remarks) override {
    for (const std::string& remark : remarks) checkText(remark);
  }
  bool close(std::string*) override { return true; }
  bool putInPlace(std::string*) override { return true; }

 private:
  std::string line_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream first(text);
  results::ResultsVisitor nothing;
  const results::ReadOutcome found =
      results::readResults(results::bytesOf(first), "fuzz.res", nothing);
  if (!found.ok()) {
    if (found.error.rfind("fuzz.res:", 0) != 0)
      fault("an error that does not name the file", found.error);
    return 0;
  }
  CheckedOutput output;
  exporting::StudyExport study({&output});
  results::ReadOptions options;
  options.tablesLine = found.tablesLine;
  std::istringstream second(text);
  const results::ReadOutcome read =
      results::readResults(results::bytesOf(second), "fuzz.res", study, options);
  if (!read.ok()) fault("the second reading fails where the first did not", read.error);
  study.finish(read.cutShort);
  return 0;
}
