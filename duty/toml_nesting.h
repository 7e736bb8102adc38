#pragma once
// How deep a TOML text nests its tables and lists, found before the parser
// sees the text: the parser builds a dotted key of thousands of parts
// (a.a.a... = 1) by recursion, and a long enough one overflows the stack.

#include <cstdint>
#include <string_view>

namespace duty {

// The line where the text first nests deeper than `deepest`: each part of a
// key (of a [table] header, or before an =), each [ of a list and each { of
// an inline table is one level; 0 when it never does. Text that is not TOML
// is left to the parser: this only counts.
std::int64_t lineNestedBeyond(std::string_view text, int deepest);

}  // namespace duty
