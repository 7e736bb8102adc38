#pragma once
// Where the exported tables go: a workbook, or a folder of CSV files. Both
// take the rows, and what the results file says beside its tables, as the
// file is read, so that no more of it is held than one row.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/cell.h"
#include "export/tables.h"
#include "results/results_page_header.h"

namespace exporting {

class TableOutput {
 public:
  virtual ~TableOutput() = default;
  // Once, before the first note line.
  virtual void header(const results::PageHeader& header) = 0;
  // A note line, without the carriage-control column.
  virtual void note(std::string_view text) = 0;
  virtual void row(TableId table, std::span<const Cell> cells) = 0;
  // Once, after the last row: what the tables lack (a run that ended early,
  // a file cut short, fields of asterisks).
  virtual void finish(const std::vector<std::string>& remarks) = 0;
  // Writes what remains and closes. False with "cannot write NAME: reason"
  // in *error when anything could not be written.
  virtual bool close(std::string* error) = 0;
  // Gives the files, written under temporary names, their own, once every
  // output of the results file is closed whole; an output destroyed before
  // leaves no file and the earlier one of its name as it was.
  virtual bool putInPlace(std::string* error) = 0;
};

}  // namespace exporting
