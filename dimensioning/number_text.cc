#include "dimensioning/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace dalmeno {

namespace {

// The value as a digit string D without trailing zeros and an exponent E,
// value = D * 10^E. The seventh digit is rounded half up on the eighth digit
// of the 16-digit expansion rather than on the exact binary value, so that a
// value whose expansion reads ...5000000 rounds up as the engineers' own
// figures do, whatever binary fraction lies behind it.
void significantDigits(double magnitude, std::string& digits, int& exponent) {
  char buf[32];
  // d.ddddddddddddddde±XX, correctly rounded.
  const auto end =
      std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 15).ptr;
  int decimalExponent = 0;
  const char* e = buf + 17;  // the 'e'
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, decimalExponent);

  long seven = buf[0] - '0';
  for (int i = 2; i <= 7; ++i) seven = seven * 10 + (buf[i] - '0');
  if (buf[8] >= '5') ++seven;
  exponent = decimalExponent - 6;
  if (seven == 10000000) {
    seven = 1;
    exponent = decimalExponent + 1;
  }
  while (seven % 10 == 0) {
    seven /= 10;
    ++exponent;
  }
  digits = std::to_string(seven);
}

}  // namespace

std::string numberTextOfDigits(bool negative, std::string_view d, int e) {
  std::string text(1, negative ? '-' : ' ');
  const int m = static_cast<int>(d.size());
  const int point = e + m;  // digits before the decimal point
  if (std::abs(e) <= 7 && point <= 7) {
    if (e >= 0) {
      text += d;
      text.append(static_cast<std::size_t>(e), '0');
    } else if (point <= 0) {
      text += '.';
      text.append(static_cast<std::size_t>(-point), '0');
      text += d;
    } else {
      text += d.substr(0, static_cast<std::size_t>(point));
      text += '.';
      text += d.substr(static_cast<std::size_t>(point));
    }
  } else {
    text += d[0];
    if (m > 1) {
      text += '.';
      text += d.substr(1);
    }
    const int shown = point - 1;
    text += shown < 0 ? "E-" : "E+";
    const int a = std::abs(shown);
    text += static_cast<char>('0' + a / 10);
    text += static_cast<char>('0' + a % 10);
  }
  text += ' ';
  return text;
}

std::string numberText(float value) {
  if (value == 0.0f) return " 0 ";
  std::string d;
  int e = 0;
  significantDigits(std::fabs(static_cast<double>(value)), d, e);
  return numberTextOfDigits(value < 0, d, e);
}

}  // namespace dalmeno
