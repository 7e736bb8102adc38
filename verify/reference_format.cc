#include "verify/reference_format.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace verify {
namespace {

// --- The exact expansion -----------------------------------------------------
//
// A finite float is M x 2^e with M < 2^24 and -149 <= e <= 104. For e >= 0 the
// value is the integer M x 2^e; for e < 0 it is M x 5^-e / 10^-e, so in both
// cases the digits are those of one integer N, held here in base 10^9 limbs
// (least significant first) and grown by multiplication only.

constexpr std::uint64_t kLimbBase = 1000000000;
constexpr int kLimbDigits = 9;
constexpr int kMaxLimbs = 16;  // 112 digits need 13 limbs

struct LimbNumber {
  std::uint32_t limbs[kMaxLimbs];
  int used = 0;

  explicit LimbNumber(std::uint32_t n) {
    limbs[0] = n;  // n < 2^24 < 10^9
    used = 1;
  }

  // factor <= 2^32: a limb times the factor plus the carry stays below 2^64.
  void multiply(std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < used; ++i) {
      const std::uint64_t product = limbs[i] * factor + carry;
      limbs[i] = static_cast<std::uint32_t>(product % kLimbBase);
      carry = product / kLimbBase;
    }
    while (carry != 0) {
      if (used == kMaxLimbs) throw std::logic_error("exact expansion overflows its limbs");
      limbs[used++] = static_cast<std::uint32_t>(carry % kLimbBase);
      carry /= kLimbBase;
    }
  }
};

// Writes the decimal digits of n (at least one) and returns their count.
int writeLimbDigits(char* out, std::uint32_t n, int minDigits) {
  char reversed[kLimbDigits];
  int length = 0;
  do {
    reversed[length++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (length < minDigits) reversed[length++] = '0';
  for (int i = 0; i < length; ++i) out[i] = reversed[length - 1 - i];
  return length;
}

// --- Rounding on the digit string ---------------------------------------------

// An unsigned integer as a digit string; empty means zero.
struct Digits {
  char d[160];
  int n = 0;

  void push(char c) {
    if (n == static_cast<int>(sizeof d)) throw std::logic_error("digit string too long");
    d[n++] = c;
  }

  // Adds one to the last digit, carrying; a carry out of the first digit
  // puts a 1 in front.
  void increment() {
    int i = n - 1;
    while (i >= 0 && d[i] == '9') d[i--] = '0';
    if (i >= 0) {
      ++d[i];
      return;
    }
    push('0');
    std::memmove(d + 1, d, static_cast<std::size_t>(n - 1));
    d[0] = '1';
  }
};

// The significant digits of x up to and including index keep - 1, rounded
// half up (away from zero, on the magnitude) on the digit at index keep. With
// keep <= 0 the rounding place lies above the first digit: the result is 1
// when keep is 0 and the first digit is 5 or more, otherwise zero.
Digits roundHalfUp(const ExactDecimal& x, int keep) {
  Digits r;
  if (x.count == 0 || keep < 0) return r;
  for (int i = 0; i < keep; ++i) r.push(x.at(i));
  if (x.at(keep) >= '5') r.increment();
  return r;
}

// --- Output ------------------------------------------------------------------

void checkWidth(int width) {
  if (width < 0 || width > static_cast<int>(sizeof Text::bytes))
    throw std::invalid_argument("field width");
}

Text asterisks(int width) {
  checkWidth(width);
  Text t;
  std::memset(t.bytes, '*', static_cast<std::size_t>(width));
  t.length = width;
  return t;
}

// A text right-aligned in its field, or asterisks when it is too wide.
Text rightAligned(const char* text, int length, int width) {
  checkWidth(width);
  if (length > width) return asterisks(width);
  Text t;
  std::memset(t.bytes, ' ', static_cast<std::size_t>(width - length));
  std::memcpy(t.bytes + width - length, text, static_cast<std::size_t>(length));
  t.length = width;
  return t;
}

}  // namespace

float floatFromBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::uint32_t bitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

ExactDecimal exactDecimal(float value) {
  const std::uint32_t bits = bitsOf(value);
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  if (biased == 0xff) throw std::invalid_argument("exactDecimal of a value that is not finite");
  const std::uint32_t fraction = bits & 0x7fffff;
  const std::uint32_t mantissa = biased == 0 ? fraction : fraction | 0x800000u;
  const int exponent = biased == 0 ? -149 : biased - 150;

  ExactDecimal x;
  if (mantissa == 0) return x;

  LimbNumber n(mantissa);
  int fractionDigits = 0;  // |value| = N / 10^fractionDigits
  if (exponent >= 0) {
    for (int left = exponent; left > 0; left -= 32)
      n.multiply(std::uint64_t{1} << (left < 32 ? left : 32));
  } else {
    constexpr std::uint64_t kFivePow13 = 1220703125;  // 5^13 < 2^32
    int left = -exponent;
    for (; left >= 13; left -= 13) n.multiply(kFivePow13);
    std::uint64_t rest = 1;
    for (; left > 0; --left) rest *= 5;
    n.multiply(rest);
    fractionDigits = -exponent;
  }

  int count = writeLimbDigits(x.digits, n.limbs[n.used - 1], 1);
  for (int i = n.used - 2; i >= 0; --i)
    count += writeLimbDigits(x.digits + count, n.limbs[i], kLimbDigits);
  x.point = count - fractionDigits;
  while (x.digits[count - 1] == '0') --count;
  x.count = count;
  return x;
}

Text referenceFixed(float value, int width, int decimals) {
  checkWidth(width);
  if (!std::isfinite(value)) return asterisks(width);
  const ExactDecimal x = exactDecimal(value);
  const bool negative = std::signbit(value) && x.count != 0;

  // value x 10^decimals, rounded at the lesser of `decimals` decimals and 7
  // significant digits, as the integer digits t.
  Digits t;
  if (x.count != 0) {
    const int atDecimals = x.point + decimals;  // digits kept when rounding at d decimals
    const int keep = atDecimals < 7 ? atDecimals : 7;
    t = roundHalfUp(x, keep);
    if (t.n != 0) {
      for (int i = keep; i < atDecimals; ++i) t.push('0');
    }
  }

  const int integerDigits = t.n > decimals ? t.n - decimals : 0;  // none below 1
  const int length = (negative ? 1 : 0) + integerDigits + 1 + decimals;
  if (length > width) return asterisks(width);
  char text[sizeof Text::bytes];
  int at = 0;
  if (negative) text[at++] = '-';
  for (int i = 0; i < integerDigits; ++i) text[at++] = t.d[i];
  text[at++] = '.';
  for (int i = t.n - integerDigits; i < decimals; ++i) text[at++] = '0';
  for (int i = integerDigits; i < t.n; ++i) text[at++] = t.d[i];
  return rightAligned(text, at, width);
}

Text referenceExponent(float value, int width, int decimals) {
  checkWidth(width);
  if (!std::isfinite(value)) return asterisks(width);
  const ExactDecimal x = exactDecimal(value);
  const bool negative = std::signbit(value) && x.count != 0;

  Digits m;  // decimals + 1 digits
  int exponent = 0;
  if (x.count == 0) {
    for (int i = 0; i <= decimals; ++i) m.push('0');
  } else {
    m = roundHalfUp(x, decimals + 1);
    exponent = x.point - 1;
    if (m.n == decimals + 2) {  // 9.99..95 became 10.00..0
      m.n = decimals + 1;
      ++exponent;
    }
  }
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude > 99) return asterisks(width);

  // Sign, digit, point, decimals, "E", exponent sign and two digits; a
  // positive value gets a blank in the sign's place when the field has room.
  char text[sizeof Text::bytes + 8];
  const int length = (negative ? 1 : 0) + 2 + decimals + 4;
  if (length > width) return asterisks(width);
  int at = 0;
  if (negative) {
    text[at++] = '-';
  } else if (length < width) {
    text[at++] = ' ';
  }
  text[at++] = m.d[0];
  text[at++] = '.';
  for (int i = 1; i <= decimals; ++i) text[at++] = m.d[i];
  text[at++] = 'E';
  text[at++] = exponent < 0 ? '-' : '+';
  text[at++] = static_cast<char>('0' + magnitude / 10);
  text[at++] = static_cast<char>('0' + magnitude % 10);
  return rightAligned(text, at, width);
}

Text referenceNumberText(float value) {
  if (!std::isfinite(value))
    throw std::invalid_argument("number text of a value that is not finite");
  const ExactDecimal x = exactDecimal(value);
  Text t;
  if (x.count == 0) {
    std::memcpy(t.bytes, " 0 ", 3);
    t.length = 3;
    return t;
  }

  // The expansion to 16 significant digits, correctly rounded: to nearest,
  // an exact tie to the even digit.
  Digits sixteen;
  for (int i = 0; i < 16; ++i) sixteen.push(x.at(i));
  int point = x.point;
  const char next = x.at(16);
  const bool beyondTie = x.count > 17;
  if (next > '5' || (next == '5' && (beyondTie || (sixteen.d[15] - '0') % 2 == 1))) {
    sixteen.increment();
    if (sixteen.n == 17) {
      sixteen.n = 16;
      ++point;
    }
  }

  // Seven digits, rounded half up on the eighth digit of that expansion.
  Digits seven;
  for (int i = 0; i < 7; ++i) seven.push(sixteen.d[i]);
  if (sixteen.d[7] >= '5') {
    seven.increment();
    if (seven.n == 8) {
      seven.n = 7;
      ++point;
    }
  }

  // D without trailing zeros, m digits, value = D x 10^E.
  int m = 7;
  while (m > 1 && seven.d[m - 1] == '0') --m;
  const int e = point - m;
  const char* d = seven.d;

  int at = 0;
  t.bytes[at++] = value < 0 ? '-' : ' ';
  if (e >= -7 && e <= 7 && e + m <= 7) {
    if (e >= 0) {
      for (int i = 0; i < m; ++i) t.bytes[at++] = d[i];
      for (int i = 0; i < e; ++i) t.bytes[at++] = '0';
    } else if (e + m <= 0) {
      t.bytes[at++] = '.';
      for (int i = 0; i < -(e + m); ++i) t.bytes[at++] = '0';
      for (int i = 0; i < m; ++i) t.bytes[at++] = d[i];
    } else {
      for (int i = 0; i < e + m; ++i) t.bytes[at++] = d[i];
      t.bytes[at++] = '.';
      for (int i = e + m; i < m; ++i) t.bytes[at++] = d[i];
    }
  } else {
    t.bytes[at++] = d[0];
    if (m > 1) {
      t.bytes[at++] = '.';
      for (int i = 1; i < m; ++i) t.bytes[at++] = d[i];
    }
    const int shown = e + m - 1;
    const int magnitude = shown < 0 ? -shown : shown;
    t.bytes[at++] = 'E';
    t.bytes[at++] = shown < 0 ? '-' : '+';
    t.bytes[at++] = static_cast<char>('0' + magnitude / 10);
    t.bytes[at++] = static_cast<char>('0' + magnitude % 10);
  }
  t.bytes[at++] = ' ';
  t.length = at;
  return t;
}

}  // namespace verify
