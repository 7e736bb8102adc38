#include "duty/general_text.h"

#include <charconv>
#include <cmath>

namespace duty {
namespace {

// The digits and decimal exponent of a value's shortest text.
struct Decimal {
  bool negative = false;
  char digits[24] = {};
  int count = 0;
  int exponent = 0;
};

Decimal shortestDecimal(double value) {
  char text[40];
  const char* end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
  Decimal d;
  const char* p = text;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; p < end && *p != 'e'; ++p) {
    if (*p != '.') d.digits[d.count++] = *p;
  }
  // "e+07", "e-123"
  const bool below = p + 1 < end && p[1] == '-';
  std::from_chars(p + 2, end, d.exponent);
  if (below) d.exponent = -d.exponent;
  return d;
}

// Rounds to `digits` digits; the digit past them is not a lone 5.
void roundTo(Decimal& d, int digits) {
  if (d.count <= digits) return;
  const bool up = d.digits[digits] >= '5';
  d.count = digits;
  if (!up) return;
  int i = digits - 1;
  while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
  if (i >= 0) {
    ++d.digits[i];
  } else {
    d.digits[0] = '1';
    ++d.exponent;
  }
}

}  // namespace

char* writeGeneral(char* first, char* last, double value, int digits) {
  auto library = [&] {
    return std::to_chars(first, last, value, std::chars_format::general, digits).ptr;
  };
  // The shortcut holds while a unit in the last place of the value is far
  // below the digits kept, and the exponent's text keeps its width.
  if (!std::isfinite(value) || value == 0 || digits < 1 || digits > 15) return library();
  Decimal d = shortestDecimal(value);
  if (d.exponent < -90 || d.exponent > 90) return library();
  if (d.count == digits + 1 && d.digits[digits] == '5') return library();
  roundTo(d, digits);
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;

  char* out = first;
  if (d.negative) *out++ = '-';
  const int e = d.exponent;
  if (e >= -4 && e < digits) {
    if (e >= 0) {
      for (int i = 0; i <= e; ++i) *out++ = i < d.count ? d.digits[i] : '0';
      if (d.count > e + 1) {
        *out++ = '.';
        for (int i = e + 1; i < d.count; ++i) *out++ = d.digits[i];
      }
    } else {
      *out++ = '0';
      *out++ = '.';
      for (int i = 0; i < -e - 1; ++i) *out++ = '0';
      for (int i = 0; i < d.count; ++i) *out++ = d.digits[i];
    }
    return out;
  }
  *out++ = d.digits[0];
  if (d.count > 1) {
    *out++ = '.';
    for (int i = 1; i < d.count; ++i) *out++ = d.digits[i];
  }
  *out++ = 'e';
  *out++ = e < 0 ? '-' : '+';
  const int magnitude = e < 0 ? -e : e;
  if (magnitude < 10) *out++ = '0';
  return std::to_chars(out, last, magnitude).ptr;
}

}  // namespace duty
