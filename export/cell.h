#pragma once
// One cell of an exported table: a number as the results file printed it, a
// text, a field that did not fit its width in the results file (asterisks),
// or nothing.

#include <string_view>

namespace exporting {

enum class CellKind { kEmpty, kInteger, kNumber, kOverflow, kText };

struct Cell {
  CellKind kind = CellKind::kEmpty;
  double value = 0;       // kInteger, kNumber
  std::string_view text;  // kText

  static Cell integer(int v) { return {CellKind::kInteger, static_cast<double>(v), {}}; }
  static Cell number(double v) { return {CellKind::kNumber, v, {}}; }
  static Cell overflow() { return {CellKind::kOverflow, 0, {}}; }
  static Cell word(std::string_view t) { return {CellKind::kText, 0, t}; }
};

}  // namespace exporting
