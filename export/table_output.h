#pragma once
// Where the exported tables go: a workbook, or a folder of CSV files. Both
// take the rows as the results file is read, table by table.

#include <span>
#include <string>
#include <vector>

#include "export/cell.h"
#include "export/tables.h"
#include "results/results_page_header.h"

namespace exporting {

// What the results file says beside its tables.
struct StudyText {
  results::PageHeader header;
  std::vector<std::string> notes;  // without the carriage-control column
  // What the tables lack (a run that ended early, a file cut short).
  std::vector<std::string> remarks;
};

class TableOutput {
 public:
  virtual ~TableOutput() = default;
  virtual void row(TableId table, std::span<const Cell> cells) = 0;
  // Once, after the last row.
  virtual void finish(const StudyText& text) = 0;
  // Writes what remains and closes. False with "cannot write NAME: reason"
  // in *error when anything could not be written.
  virtual bool close(std::string* error) = 0;
  // Gives the files, written under temporary names, their own, once every
  // output of the results file is closed whole; an output destroyed before
  // leaves no file and the earlier one of its name as it was.
  virtual bool putInPlace(std::string* error) = 0;
};

}  // namespace exporting
