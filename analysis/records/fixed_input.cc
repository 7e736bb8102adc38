#include "analysis/records/fixed_input.h"

#include <climits>

namespace korvant {

std::string textField(std::string_view line, std::size_t column, std::size_t width) {
  std::string text(width, ' ');
  if (column < line.size()) {
    const std::size_t n = line.size() - column < width ? line.size() - column : width;
    text.replace(0, n, line.substr(column, n));
  }
  return text;
}

std::optional<int> readIntegerField(std::string_view columns) {
  long long value = 0;
  bool negative = false;
  bool signSeen = false;
  bool digitSeen = false;
  for (const char c : columns) {
    if (c == ' ') continue;
    if ((c == '+' || c == '-') && !signSeen && !digitSeen) {
      signSeen = true;
      negative = c == '-';
    } else if (c >= '0' && c <= '9') {
      digitSeen = true;
      value = value * 10 + (c - '0');
      if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (negative) value = -value;
  if (value > INT_MAX || value < INT_MIN) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace korvant
