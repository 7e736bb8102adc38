#include "results/table_line.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace results {
namespace {

struct TagName {
  Tag tag;
  std::string_view text;
};

constexpr TagName kTags[] = {
    {Tag::kDat1, "DAT1"}, {Tag::kDat2, "DAT2"}, {Tag::kFs1, "FS-1"},
    {Tag::kFs2, "FS-2"},  {Tag::kHfs1, "HFS1"}, {Tag::kHfs2, "HFS2"},
};

std::string_view trimBlanks(std::string_view s) {
  const std::size_t begin = s.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

bool allAsterisks(std::string_view s) {
  return !s.empty() && s.find_first_not_of('*') == std::string_view::npos;
}

}  // namespace

TableLine splitTableLine(std::string_view line) {
  TableLine result;
  splitTableLine(line, &result);
  return result;
}

void splitTableLine(std::string_view line, TableLine* t) {
  TableLine& result = *t;
  result.tag = Tag::kNone;
  result.tagText = {};
  result.fields.clear();
  if (line.size() < 2 || line[0] != ' ') return;
  const std::string_view text = line.substr(1);
  const std::size_t semicolon = text.find(';');
  if (semicolon == std::string_view::npos) return;
  const std::string_view tag = text.substr(0, semicolon);
  for (const TagName& t : kTags) {
    if (tag == t.text) result.tag = t.tag;
  }
  if (result.tag == Tag::kNone) return;
  result.tagText = tag;
  std::size_t begin = semicolon + 1;
  for (;;) {
    const std::size_t end = text.find(';', begin);
    if (end == std::string_view::npos) {
      result.fields.push_back(text.substr(begin));
      break;
    }
    result.fields.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
}

bool readFixedField(std::string_view field, double* value) {
  const std::string_view s = trimBlanks(field);
  if (allAsterisks(s)) {
    *value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  // The writer always prints the point; digits may be missing on its left.
  const std::size_t point = s.find('.');
  if (point == std::string_view::npos) return false;
  std::size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  std::size_t digits = 0;
  for (std::size_t k = i; k < s.size(); ++k) {
    if (k == point) continue;
    if (s[k] < '0' || s[k] > '9') return false;
    ++digits;
  }
  if (digits == 0) return false;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  *value = i == 1 ? -v : v;
  return true;
}

bool readIntegerField(std::string_view field, int* value) {
  const std::string_view s = trimBlanks(field);
  if (allAsterisks(s)) {
    *value = -1;
    return true;
  }
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace results
