#pragma once
// Expected report rows written as the values they print.

#include <string>
#include <string_view>

namespace test_support {

// "v1, v2, ..." as the F10.3 fields of a report row: each value right-aligned
// in 10 columns behind a ";". The tables of expected values read as printed.
inline std::string fields10(std::string_view values) {
  std::string out;
  while (!values.empty()) {
    const std::size_t comma = values.find(',');
    std::string_view v = values.substr(0, comma);
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    out += ';' + std::string(v.size() < 10 ? 10 - v.size() : 0, ' ') + std::string(v);
    values = comma == std::string_view::npos ? std::string_view() : values.substr(comma + 1);
  }
  return out;
}

}  // namespace test_support
