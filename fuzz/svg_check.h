#pragma once
// What every picture korvant-plot draws must be, for its fuzz targets: well
// formed XML in UTF-8 whose root is svg, with every coordinate a finite
// number. A fault is printed with where it was found and stops the fuzzer.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_check {

[[noreturn]] inline void fault(const char* what, std::string_view near) {
  std::fprintf(stderr, "%s near '%.*s'\n", what,
               static_cast<int>(std::min<std::size_t>(near.size(), 200)), near.data());
  std::abort();
}

inline bool nameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == ':';
}

// Character data or an attribute value: valid UTF-8, no control character
// but tab and line end, '&' only as an entity, no '<'.
inline void checkText(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == '<') fault("'<' in text", s.substr(i));
    if (b == '&') {
      const std::size_t end = s.find(';', i);
      const std::string_view e = end == std::string_view::npos ? "" : s.substr(i, end - i + 1);
      if (e != "&amp;" && e != "&lt;" && e != "&gt;" && e != "&quot;" && e != "&apos;") {
        fault("bad entity", s.substr(i));
      }
      i = end + 1;
      continue;
    }
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') fault("control character", s.substr(i));
    std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (n == 0 || i + n > s.size()) fault("bad UTF-8", s.substr(i));
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) fault("bad UTF-8", s.substr(i));
    }
    i += n;
  }
}

// Every number in a geometric attribute is finite.
inline void checkNumbers(std::string_view name, std::string_view value) {
  static const char* const kGeometric[] = {
      "x", "y",     "x1",     "y1", "x2",     "y2",        "cx",      "cy",
      "r", "width", "height", "d",  "points", "transform", "viewBox", "font-size"};
  bool geometric = false;
  for (const char* g : kGeometric) geometric = geometric || name == g;
  if (!geometric) return;
  const std::string text(value);
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
      char* end;
      const double v = std::strtod(text.c_str() + i, &end);
      if (end == text.c_str() + i) fault("a number that does not parse", value);
      if (!std::isfinite(v)) fault("a coordinate that is not finite", value);
      i = end - text.c_str();
    } else if (std::strchr("MLZ ,()", c) || text.compare(i, 6, "rotate") == 0) {
      i += c == 'r' ? 6 : 1;
    } else {
      fault("not a coordinate", value);
    }
  }
}

inline void checkSvg(const std::string& svg) {
  constexpr std::string_view kProlog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  if (svg.compare(0, kProlog.size(), kProlog) != 0) fault("no XML declaration", svg);
  std::vector<std::string_view> open;
  const std::string_view s(svg);
  std::size_t i = kProlog.size();
  bool root = false;
  while (i < s.size()) {
    const std::size_t lt = s.find('<', i);
    checkText(s.substr(i, (lt == std::string_view::npos ? s.size() : lt) - i));
    if (lt == std::string_view::npos) break;
    if (open.empty() && root) fault("content after the root element", s.substr(lt));
    const std::size_t gt = s.find('>', lt);
    if (gt == std::string_view::npos) fault("unterminated tag", s.substr(lt));
    std::string_view tag = s.substr(lt + 1, gt - lt - 1);
    i = gt + 1;
    if (!tag.empty() && tag[0] == '/') {
      if (open.empty() || open.back() != tag.substr(1)) fault("unbalanced end tag", tag);
      open.pop_back();
      continue;
    }
    const bool empty = !tag.empty() && tag.back() == '/';
    if (empty) tag.remove_suffix(1);
    std::size_t k = 0;
    while (k < tag.size() && nameChar(tag[k])) ++k;
    if (k == 0) fault("a tag without a name", tag);
    const std::string_view name = tag.substr(0, k);
    if (!root && name != "svg") fault("the root is not svg", tag);
    root = true;
    while (k < tag.size()) {
      if (tag[k] == ' ') {
        ++k;
        continue;
      }
      const std::size_t a = k;
      while (k < tag.size() && nameChar(tag[k])) ++k;
      if (k == a || k + 1 >= tag.size() || tag[k] != '=' || tag[k + 1] != '"') {
        fault("bad attribute", tag.substr(a));
      }
      const std::size_t close = tag.find('"', k + 2);
      if (close == std::string_view::npos) fault("unterminated attribute", tag.substr(a));
      const std::string_view value = tag.substr(k + 2, close - k - 2);
      checkText(value);
      checkNumbers(tag.substr(a, k - a), value);
      k = close + 1;
      if (k < tag.size() && tag[k] != ' ') fault("attributes run together", tag.substr(a));
    }
    if (!empty) open.push_back(name);
  }
  if (!open.empty() || !root)
    fault("unclosed elements", s.substr(s.size() > 100 ? s.size() - 100 : 0));
}

}  // namespace fuzz_check
