#pragma once
// Writes records from a layout and a list of values. Values are consumed in
// order; when they run out, the layout goes on up to its next value item (so
// literal text, blanks, tabs and "/" still take effect) and the record ends.

#include <initializer_list>
#include <span>
#include <string>

#include "analysis/records/layout.h"
#include "analysis/records/sink.h"
#include "analysis/records/value.h"

namespace korvant {

void writeRecord(Sink& sink, const Layout& layout, std::span<const Value> values);

inline void writeRecord(Sink& sink, const Layout& layout, std::initializer_list<Value> values) {
  writeRecord(sink, layout, std::span<const Value>(values.begin(), values.size()));
}

// The records as text, each followed by "\n" (for tests and tools).
std::string formatRecords(const Layout& layout, std::span<const Value> values);

inline std::string formatRecords(const Layout& layout, std::initializer_list<Value> values) {
  return formatRecords(layout, std::span<const Value>(values.begin(), values.size()));
}

}  // namespace korvant
