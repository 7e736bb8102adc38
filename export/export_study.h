#pragma once
// The rows of a results file, as the shared reader hands them over, sent to
// each output as exported cells, with what the file says beside its tables.

#include <vector>

#include "export/table_output.h"
#include "results/results_reader.h"

namespace exporting {

class StudyExport : public results::ResultsVisitor {
 public:
  explicit StudyExport(std::vector<TableOutput*> outputs) : outputs_(std::move(outputs)) {}

  void pageHeader(const results::PageHeader& header) override;
  void noteLine(std::int64_t line, std::string_view text) override;
  void branchRow(std::int64_t line, const results::BranchRow& row) override;
  void scanBegin(std::int64_t) override { hasScan_ = true; }
  void scanRow(std::int64_t line, int point, const results::ScanPoint& row) override;
  void harmonicsBegin(std::int64_t) override { hasHarmonics_ = true; }
  void harmonicRow(std::int64_t line, int element, results::HfsRowKind kind,
                   const results::HarmonicRow& row) override;
  void totalRow(std::int64_t line, int element, results::HfsRowKind kind,
                const results::TotalRow& row) override;

  // Hands what the tables lack to each output, once the file has been read.
  void finish(bool cutShort);

  // What the tables lack, in words: rows, and the fields of asterisks of
  // each column, counted (a note on every such cell would take memory
  // without bound).
  std::vector<std::string> remarks(bool cutShort) const;

 private:
  static constexpr std::size_t kMostColumns = 12;

  template <typename Cells>
  void send(TableId table, const Cells& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (cells[c].kind == CellKind::kOverflow) ++overflows_[static_cast<int>(table)][c];
    }
    for (TableOutput* output : outputs_) output->row(table, cells);
  }
  void overflowRemarks(std::vector<std::string>& remarks) const;

  std::vector<TableOutput*> outputs_;
  int branches_ = 0, filters_ = 0;
  long scanPoints_ = 0;
  bool hasScan_ = false, hasHarmonics_ = false;
  int completeBlocks_ = 0;  // elements whose block has its last total row
  long overflows_[3][kMostColumns] = {};
};

}  // namespace exporting
