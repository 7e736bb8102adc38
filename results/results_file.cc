#include "results/results_file.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "results/table_line.h"

namespace results {
namespace {

constexpr std::string_view kDatHeader =
    " DAT1;RAMA;C uF;L mHy;N;RS ohm;RP ohm;U KV;PERD;Qf MVA;UC;UL;Qc MVA";
constexpr std::string_view kFsHeader = " FS-1;i;ARM;Y Siemens;Z ohm";
constexpr std::string_view kHfsHeader = " HFS1;RAMA;ARM;Rz ohm;Xz ohm;CORR A;DU V;DUC V;DUL V";

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Line {
  std::string text;
  bool ended = true;  // a line end follows it in the file
};

// The line without trailing blanks or a CR; a Ctrl-Z that ends a DOS file is
// dropped too.
std::string_view trimmed(std::string_view s) {
  const std::size_t end = s.find_last_not_of(" \r\x1a");
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

// Reads the fields [first, first + count) of a line as Fw.d values.
bool readValues(const TableLine& t, std::size_t first, std::size_t count, double* out[]) {
  for (std::size_t k = 0; k < count; ++k) {
    if (!readFixedField(t.fields[first + k], out[k])) return false;
  }
  return true;
}

// The fields of a row written with `values` values after the element number;
// `open` rows ran out of values before the end of their layout and end with
// the ";" of the next field.
bool hasShape(const TableLine& t, std::size_t values, bool open) {
  const std::size_t n = 1 + values + (open ? 1 : 0);
  return t.fields.size() == n && (!open || t.fields.back().empty());
}

class Reader {
 public:
  Reader(const std::string& name, ResultsFile* file, std::string* err)
      : name_(name), file_(file), err_(err) {}

  // One line of the tables; false with *err set when it is not one.
  bool tableLine(std::string_view line, int number) {
    number_ = number;
    if (line.empty()) return true;
    const TableLine t = splitTableLine(line);
    switch (t.tag) {
      case Tag::kDat1:
        return fail("a second DAT1 line");
      case Tag::kDat2:
        if (file_->hasScan || file_->hasHarmonics) return fail("a DAT2 row after the DAT table");
        return datRow(t);
      case Tag::kFs1:
        if (line != kFsHeader) return fail("not the FS-1 header line");
        if (file_->hasScan || file_->hasHarmonics) return fail("a second FS table");
        file_->hasScan = true;
        return true;
      case Tag::kFs2:
        if (!file_->hasScan || file_->hasHarmonics) return fail("an FS-2 row outside the FS table");
        return scanRow(t);
      case Tag::kHfs1:
        if (line != kHfsHeader) return fail("not the HFS1 header line");
        if (file_->hasHarmonics) return fail("a second HFS table");
        file_->hasHarmonics = true;
        return true;
      case Tag::kHfs2:
        if (!file_->hasHarmonics) return fail("an HFS2 row outside the HFS table");
        return harmonicRow(t);
      case Tag::kNone:
        break;
    }
    return fail("not a line of the results tables");
  }

  bool fail(const std::string& message) {
    *err_ = name_ + ":" + std::to_string(number_) + ": " + message;
    return false;
  }

 private:
  bool datRow(const TableLine& t) {
    BranchRow row;
    if (!readIntegerField(t.fields[0], &row.element)) return fail("bad element number");
    double* values[] = {&row.C,    &row.L,  &row.N,  &row.RS, &row.RP, &row.UKV,
                        &row.PERD, &row.Qf, &row.UC, &row.UL, &row.Qc};
    if (hasShape(t, 11, true)) {
      row.filter = true;
      if (!readValues(t, 1, 11, values)) return fail("bad number in a DAT2 row");
    } else if (hasShape(t, 6, true)) {
      if (!readValues(t, 1, 6, values)) return fail("bad number in a DAT2 row");
      row.PERD = row.Qf = row.UC = row.UL = row.Qc = kNaN;
    } else {
      return fail("a DAT2 row holds 11 values (filter branch) or 6 (equivalent element)");
    }
    if (!file_->branches.empty() && row.filter && !file_->branches.back().filter) {
      return fail("a filter branch after the equivalent elements");
    }
    if (file_->datComplete()) return fail("a DAT2 row after the three equivalent elements");
    if (row.element != static_cast<int>(file_->branches.size()) + 1) {
      return fail("DAT2 rows are numbered 1, 2, ... in order");
    }
    file_->branches.push_back(row);
    return true;
  }

  bool scanRow(const TableLine& t) {
    ScanPoint p;
    int point;
    double* values[] = {&p.order, &p.Y, &p.Z};
    if (!hasShape(t, 3, true)) return fail("an FS-2 row holds a point number and 3 values");
    if (!readIntegerField(t.fields[0], &point) || !readValues(t, 1, 3, values)) {
      return fail("bad number in an FS-2 row");
    }
    file_->scan.push_back(p);
    return true;
  }

  bool harmonicRow(const TableLine& t) {
    int element;
    if (t.fields.empty() || !readIntegerField(t.fields[0], &element)) {
      return fail("bad element number in an HFS2 row");
    }
    ElementBlock* block = file_->blocks.empty() ? nullptr : &file_->blocks.back();
    if (!block || block->complete()) {
      if (element != static_cast<int>(file_->blocks.size()) + 1) {
        return fail("element blocks follow the order 1, 2, ... of the DAT table");
      }
      if (element > static_cast<int>(file_->branches.size())) {
        return fail("element " + std::to_string(element) + " is not in the DAT table");
      }
      block = &file_->blocks.emplace_back();
      block->element = element;
    } else if (element != block->element) {
      return fail("the block of element " + std::to_string(block->element) +
                  " ends before its total rows");
    }
    if (t.fields.size() >= 3 && (t.fields[1] == "97" || t.fields[1] == "98")) {
      return totalRow(t, *block);
    }
    HarmonicRow row;
    double* values[] = {&row.order, &row.Rz, &row.Xz, &row.CORR, &row.DU, &row.DUC, &row.DUL};
    if (hasShape(t, 7, false)) {
      if (!readValues(t, 1, 7, values)) return fail("bad number in an HFS2 row");
    } else if (hasShape(t, 5, true)) {
      if (!readValues(t, 1, 5, values)) return fail("bad number in an HFS2 row");
      row.DUC = row.DUL = kNaN;
    } else {
      return fail("an HFS2 row holds 8 values (filter branch) or 6 (equivalent element)");
    }
    if (!block->sum.present) {
      block->harmonics.push_back(row);
      return true;
    }
    if (!block->rss.present) return fail("a 98 row should follow the 97 row");
    if (block->hasFundamental) return fail("a 97 row should follow the fundamental row");
    if (row.order != 1.0) return fail("the fundamental row has ARM 1.000");
    block->hasFundamental = true;
    block->fundamental = row;
    return true;
  }

  bool totalRow(const TableLine& t, ElementBlock& block) {
    const bool sum = t.fields[1] == "97";
    if (t.fields[2] != (sum ? "suma" : "raiz suma cuadrados")) return fail("bad total row text");
    TotalRow row;
    row.present = true;
    double* values[] = {&row.CORR, &row.DU, &row.DUC, &row.DUL};
    // The element number and the three text fields stand before the totals.
    if (t.fields.size() == 9 && t.fields[3].empty() && t.fields[8].empty()) {
      if (!readValues(t, 4, 4, values)) return fail("bad number in a total row");
    } else if (t.fields.size() == 7 && t.fields[3].empty() && t.fields[6].empty()) {
      if (!readValues(t, 4, 2, values)) return fail("bad number in a total row");
      row.DUC = row.DUL = kNaN;
    } else {
      return fail("a total row holds 4 totals (filter branch) or 2 (equivalent element)");
    }
    TotalRow* slot;
    if (!block.sum.present) {
      slot = sum ? &block.sum : nullptr;
    } else if (!block.rss.present) {
      slot = sum ? nullptr : &block.rss;
    } else if (!block.hasFundamental) {
      return fail("the fundamental row should follow the first 98 row");
    } else if (!block.sumWithFundamental.present) {
      slot = sum ? &block.sumWithFundamental : nullptr;
    } else {
      slot = sum ? nullptr : &block.rssWithFundamental;
    }
    if (!slot) return fail(sum ? "a 97 row where a 98 row belongs" : "a 98 row without its 97 row");
    *slot = row;
    return true;
  }

  const std::string& name_;
  ResultsFile* file_;
  std::string* err_;
  int number_ = 0;
};

}  // namespace

int ResultsFile::filterBranchCount() const {
  int n = 0;
  for (const BranchRow& b : branches) n += b.filter ? 1 : 0;
  return n;
}

bool ResultsFile::datComplete() const {
  return static_cast<int>(branches.size()) == filterBranchCount() + 3;
}

bool ResultsFile::harmonicsComplete() const {
  return hasHarmonics && datComplete() && blocks.size() == branches.size() &&
         blocks.back().complete();
}

bool readResultsFile(std::istream& in, const std::string& name, ResultsFile* file,
                     std::string* err) {
  *file = ResultsFile();
  std::vector<Line> lines;
  for (std::string text; std::getline(in, text);) lines.push_back({text, !in.eof()});
  if (in.bad()) {
    *err = name + ": cannot read the file";
    return false;
  }

  // Note lines are free text and come before the DAT1 line; a note that
  // reads like the DAT1 line is passed over by taking the last one.
  std::size_t dat1 = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (trimmed(lines[i].text) == kDatHeader) dat1 = i;
  }
  if (dat1 == lines.size()) {
    *err = name + ": not a results file of korvant: no DAT1 line";
    return false;
  }
  std::vector<std::string_view> before;
  for (std::size_t i = 0; i < dat1; ++i) before.push_back(lines[i].text);
  file->header = readPageHeader(before);

  Reader reader(name, file, err);
  for (std::size_t i = dat1 + 1; i < lines.size(); ++i) {
    ResultsFile kept;
    if (!lines[i].ended) kept = *file;
    if (reader.tableLine(trimmed(lines[i].text), static_cast<int>(i) + 1)) continue;
    if (lines[i].ended) return false;
    // The file ends inside this line.
    *file = kept;
    file->cutShort = true;
    err->clear();
  }
  return true;
}

}  // namespace results
