#include "export/export_study.h"

#include "export/rows.h"

namespace exporting {
namespace {

template <typename Cells>
void send(const std::vector<TableOutput*>& outputs, TableId table, const Cells& cells) {
  for (TableOutput* output : outputs) output->row(table, cells);
}

void exportBlock(const results::ElementBlock& block, bool filter,
                 const std::vector<TableOutput*>& outputs) {
  const int e = block.element;
  for (const results::HarmonicRow& row : block.harmonics) {
    send(outputs, TableId::kHfs, hfsCells(e, filter, HfsRow::kHarmonic, row));
  }
  const auto total = [&](const results::TotalRow& row, HfsRow kind) {
    if (row.present) send(outputs, TableId::kHfs, hfsCells(e, filter, kind, row));
  };
  total(block.sum, HfsRow::kSum);
  total(block.rss, HfsRow::kRootSumSquare);
  if (block.hasFundamental) {
    send(outputs, TableId::kHfs, hfsCells(e, filter, HfsRow::kFundamental, block.fundamental));
  }
  total(block.sumWithFundamental, HfsRow::kSumWithFundamental);
  total(block.rssWithFundamental, HfsRow::kRootSumSquareWithFundamental);
}

}  // namespace

std::vector<std::string> remarksOn(const results::ResultsFile& file) {
  std::vector<std::string> remarks;
  if (!file.datComplete()) {
    remarks.push_back("the DAT table stops before the rows of the load and the network");
  }
  if (!file.hasScan) {
    remarks.push_back("no FS table: the run ended before the frequency scan");
  }
  if (!file.hasHarmonics) {
    remarks.push_back("no HFS table: the run ended before the harmonic currents");
  } else if (!file.harmonicsComplete()) {
    remarks.push_back("the HFS table stops before the last totals of its last element");
  }
  if (file.cutShort) {
    remarks.push_back("the results file ends inside a line, which is left out");
  }
  return remarks;
}

void exportTables(const results::ResultsFile& file, const std::vector<std::string>& notes,
                  const std::vector<TableOutput*>& outputs) {
  for (const results::BranchRow& row : file.branches) send(outputs, TableId::kDat, datCells(row));
  long point = 0;
  for (const results::ScanPoint& row : file.scan) {
    send(outputs, TableId::kFs, fsCells(++point, row));
  }
  const int filters = file.filterBranchCount();
  for (const results::ElementBlock& block : file.blocks) {
    exportBlock(block, block.element <= filters, outputs);
  }
  StudyText text{file.header, notes, remarksOn(file)};
  for (TableOutput* output : outputs) output->finish(text);
}

}  // namespace exporting
