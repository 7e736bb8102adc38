#pragma once
// The three tables of a results file as exported: the same columns on every
// row, named after the results file's header lines with the unit of each.

#include <span>
#include <string_view>

namespace exporting {

enum class TableId { kDat, kFs, kHfs };
inline constexpr TableId kTables[] = {TableId::kDat, TableId::kFs, TableId::kHfs};

struct Column {
  std::string_view name;
  int decimals;  // places of the Fw.d field; 0 for an integer or a text
};

struct TableShape {
  std::string_view name;  // DAT, FS, HFS: the worksheet and the CSV file
  std::span<const Column> columns;
};

const TableShape& shapeOf(TableId table);

}  // namespace exporting
