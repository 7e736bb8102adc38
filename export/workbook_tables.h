#pragma once
// The workbook of a results file: a worksheet per table (DAT, FS, HFS) and
// one for the heading texts and notes (Notes). Each sheet has a frozen
// header row and columns as wide as their texts; numbers are stored as
// numbers and shown with the decimals the results file printed; a field of
// asterisks is an empty cell (the notes sheet counts them, column by column:
// a cell comment each would be held in memory until the end). A table longer
// than a worksheet holds goes on in further sheets (FS 2, FS 3, ...), each
// with the header row; so do the notes (Notes 2, ...).

#include <cstdint>
#include <string>
#include <vector>

#include "export/table_output.h"
#include "system/pending_file.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace exporting {

class WorkbookTables : public TableOutput {
 public:
  // Written under a temporary name until putInPlace. `rowsPerSheet` (header
  // included) is less than a worksheet's limit only in tests of the
  // continuation sheets.
  WorkbookTables(const std::string& name, const std::string& resultsName,
                 std::uint32_t rowsPerSheet = 0);
  ~WorkbookTables() override;
  WorkbookTables(const WorkbookTables&) = delete;
  WorkbookTables& operator=(const WorkbookTables&) = delete;

  void header(const results::PageHeader& header) override;
  void note(std::string_view text) override;
  void row(TableId table, std::span<const Cell> cells) override;
  void finish(const std::vector<std::string>& remarks) override;
  bool close(std::string* error) override;
  bool putInPlace(std::string* error) override;

 private:
  struct Sheet {
    lxw_worksheet* sheet = nullptr;
    std::uint32_t rows = 0;      // written so far, header included
    std::vector<double> widths;  // in characters
  };
  struct Table {
    std::vector<Sheet> sheets;  // the table's sheet and its continuations
  };

  Sheet newSheet(const std::string& name, std::span<const Column> columns);
  // The table's last sheet, or a new one when it is full.
  Sheet& sheetWithRoom(Table& table, std::string_view name, std::span<const Column> columns);
  void addNote(std::string_view item, std::string_view text);
  void keep(int result);
  void fit(Sheet& sheet, std::size_t column, std::size_t chars);
  void setWidths(Sheet& sheet);

  std::string name_;
  sys::PendingFile file_;
  std::string resultsName_;
  std::uint32_t rowsPerSheet_;
  lxw_workbook* book_ = nullptr;
  lxw_format* header_ = nullptr;
  lxw_format* integer_ = nullptr;
  lxw_format* decimals_[7] = {};
  Table tables_[3];
  Table notes_;
  int firstError_ = 0;  // the first failed library call
};

}  // namespace exporting
