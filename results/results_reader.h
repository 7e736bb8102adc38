#pragma once
// Reads a korvant results file as a stream, one line at a time, and hands
// each row of its tables to a visitor as it is read: no more of the file is
// held than one line (at most kMaxKeptLine characters of it) and the first
// ten lines (for the page header).
//
// A results file holds, in this order: an optional page header, the note
// lines (free text), the DAT table (one DAT1 header line, a DAT2 row per
// filter branch with eleven values, then a DAT2 row with six values for each
// of the three equivalent elements), the FS table (FS-1 header, FS-2 rows)
// and the HFS table (HFS1 header, then a block of HFS2 rows per element).
// The run may have ended before the FS or the HFS table, and the file may
// have been cut inside its last line: that line is left out.
//
// Note lines are free text and may read like any row, the DAT1 line
// included: the tables begin at the last line that reads exactly like the
// DAT1 line. Read in one pass, each such line begins the tables anew
// (ResultsVisitor::tablesBegin); a reader that must not see rows that turn
// out to be notes reads twice, the second time with the DAT1 line that the
// first pass found (ReadOptions::tablesLine).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "results/results_page_header.h"
#include "results/rows.h"

namespace results {

// No line of korvant's results files is longer; the rest of a longer line is
// read past, not kept.
constexpr std::size_t kMaxKeptLine = 256;

// Every callback has the line number (from 1) of the line it is given.
class ResultsVisitor {
 public:
  virtual ~ResultsVisitor() = default;

  // Once, before the first note line: the banner of the first ten lines,
  // not present when they are none (report type 0).
  virtual void pageHeader(const PageHeader&) {}
  // A line before the DAT table that is not part of the banner, without its
  // line end (a CR before it dropped). In one pass only the lines before the
  // first line that reads like the DAT1 line are given.
  virtual void noteLine(std::int64_t /*line*/, std::string_view /*text*/) {}
  // The DAT1 line. In one pass it comes again when a later line reads like
  // the DAT1 line: everything given since the earlier call was notes and
  // belongs to no table.
  virtual void tablesBegin(std::int64_t /*line*/) {}
  virtual void branchRow(std::int64_t /*line*/, const BranchRow&) {}
  virtual void scanBegin(std::int64_t /*line*/) {}
  // `point` is the number printed in the row, -1 for asterisks.
  virtual void scanRow(std::int64_t /*line*/, int /*point*/, const ScanPoint&) {}
  virtual void harmonicsBegin(std::int64_t /*line*/) {}
  // A harmonic row (kHarmonic) or the fundamental row (kFundamental).
  virtual void harmonicRow(std::int64_t /*line*/, int /*element*/, HfsRowKind, const HarmonicRow&) {
  }
  // One of the four total rows.
  virtual void totalRow(std::int64_t /*line*/, int /*element*/, HfsRowKind, const TotalRow&) {}
};

struct ReadOptions {
  // The line number of the DAT1 line when a first pass found it, 0 when
  // unknown.
  std::int64_t tablesLine = 0;
};

struct ReadOutcome {
  enum class Status { kOk, kNotResults, kReadFailed };
  Status status = Status::kOk;
  // "NAME:LINE: what is wrong", "NAME: what is wrong", or for a failed read
  // "cannot read NAME: " and the system's reason.
  std::string error;
  std::int64_t tablesLine = 0;  // the DAT1 line
  std::int64_t lines = 0;       // lines read
  bool cutShort = false;        // the last line was cut and left out

  bool ok() const { return status == Status::kOk; }
};

// Fills `buffer` with up to `size` bytes of the file and returns how many,
// 0 at its end, or -1 with errno set when the read failed.
using ReadBytes = std::function<std::ptrdiff_t(char* buffer, std::size_t size)>;
ReadBytes bytesOf(std::istream& in);
ReadBytes bytesOf(int fd);  // read(2), retried when interrupted

ReadOutcome readResults(const ReadBytes& read, const std::string& name, ResultsVisitor& visitor,
                        const ReadOptions& options = {});

}  // namespace results
