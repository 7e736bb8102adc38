#include "analysis/records/field.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace korvant {
namespace {

__extension__ typedef unsigned __int128 u128;

constexpr int kSignificantDigits = 7;

char* fillAsterisks(char* out, int width) {
  if (width > 0) std::memset(out, '*', static_cast<std::size_t>(width));
  return out + (width > 0 ? width : 0);
}

// Right-aligns text of `length` bytes in the field, or asterisks when it is
// too wide.
char* placeRight(char* out, const char* text, int length, int width) {
  if (length > width) return fillAsterisks(out, width);
  std::memset(out, ' ', static_cast<std::size_t>(width - length));
  std::memcpy(out + (width - length), text, static_cast<std::size_t>(length));
  return out + width;
}

u128 powerOfTen(int n) {
  u128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

constexpr std::uint64_t kPowersOfTen[] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000,
                                          10000000000000000,
                                          100000000000000000,
                                          1000000000000000000,
                                          10000000000000000000u};

int decimalDigits(std::uint64_t n) {
  int digits = 1;
  while (digits < 20 && n >= kPowersOfTen[digits]) ++digits;
  return digits;
}

// The exact value of a positive finite float as mantissa * 2^exponent.
struct Binary {
  std::uint32_t mantissa;
  int exponent;
};

Binary decompose(float magnitude) {
  std::uint32_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biased = static_cast<int>((bits >> 23) & 0xff);
  const std::uint32_t fraction = bits & 0x7fffff;
  if (biased == 0) return {fraction, -149};
  return {fraction | 0x800000u, biased - 150};
}

// floor(value * 10^scale) and whether the remainder is at least one half, from
// the exact binary value. Valid while the products fit 128 bits; `ok` is false
// otherwise and the caller takes the decimal-string route.
struct Scaled {
  std::uint64_t floor = 0;
  bool halfOrMore = false;
  bool ok = false;
};

Scaled scaleFast(Binary b, int scale) {
  Scaled s;
  const int mantissaBits = 24;
  if (scale >= 0) {
    if (scale > 30) return s;
    u128 x = static_cast<u128>(b.mantissa) * powerOfTen(scale);  // < 2^124
    if (b.exponent >= 0) {
      // Integer: fits when the shifted product stays below 2^64 for the floor.
      int bits = 0;
      for (u128 t = x; t != 0; t >>= 1) ++bits;
      if (bits + b.exponent > 63) return s;
      s.floor = static_cast<std::uint64_t>(x << b.exponent);
      s.halfOrMore = false;
    } else {
      const int shift = -b.exponent;
      if (shift >= 128) {
        s.floor = 0;
        s.halfOrMore = false;  // x < 2^124 is far below half of 2^shift
      } else {
        const u128 q = x >> shift;
        if (q >> 64) return s;
        s.floor = static_cast<std::uint64_t>(q);
        const u128 remainder = x & ((static_cast<u128>(1) << shift) - 1);
        s.halfOrMore = remainder >= (static_cast<u128>(1) << (shift - 1));
      }
    }
    s.ok = true;
    return s;
  }
  // Negative scale: divide by 10^-scale (and by 2^-exponent for a fraction).
  const int k = -scale;
  if (k > 38) return s;
  u128 dividend;
  u128 divisor = powerOfTen(k);
  if (b.exponent >= 0) {
    if (b.exponent > 128 - mantissaBits) return s;
    dividend = static_cast<u128>(b.mantissa) << b.exponent;
  } else {
    const int shift = -b.exponent;
    if (shift >= 128 || (divisor >> (127 - shift)) != 0) return s;
    dividend = b.mantissa;
    divisor <<= shift;
  }
  const u128 q = dividend / divisor;
  if (q >> 64) return s;
  s.floor = static_cast<std::uint64_t>(q);
  const u128 remainder = dividend % divisor;
  s.halfOrMore = remainder >= divisor - remainder;
  s.ok = true;
  return s;
}

// The exact decimal expansion: digits and the position of the decimal point
// (value = 0.d1d2d3... * 10^point).
struct Decimal {
  char digits[128];
  int count = 0;
  int point = 0;
};

Decimal expandExactly(float magnitude) {
  // Every float has at most 112 significant decimal digits; 120 is exact.
  char text[160];
  auto result =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 120);
  Decimal d;
  const char* p = text;
  const char* end = result.ptr;
  const char* e = static_cast<const char*>(std::memchr(p, 'e', static_cast<std::size_t>(end - p)));
  for (const char* c = p; c < e; ++c) {
    if (*c >= '0' && *c <= '9') d.digits[d.count++] = *c;
  }
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
  d.point = exponent + 1;
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

Scaled scaleSlow(float magnitude, int scale) {
  const Decimal d = expandExactly(magnitude);
  Scaled s;
  const int integerDigits = d.point + scale;  // digits of floor(value * 10^scale)
  std::uint64_t n = 0;
  for (int i = 0; i < integerDigits && i < d.count; ++i)
    n = n * 10 + static_cast<std::uint64_t>(d.digits[i] - '0');
  for (int i = d.count; i < integerDigits; ++i) n *= 10;
  s.floor = integerDigits > 0 ? n : 0;
  if (integerDigits >= 0 && integerDigits < d.count) s.halfOrMore = d.digits[integerDigits] >= '5';
  s.ok = true;
  return s;
}

Scaled scale(float magnitude, int by) {
  Scaled s = scaleFast(decompose(magnitude), by);
  return s.ok ? s : scaleSlow(magnitude, by);
}

// Decimal exponent of a positive finite float: 10^e <= value < 10^(e+1).
int decimalExponent(float magnitude) {
  int e = static_cast<int>(std::floor(std::log10(static_cast<double>(magnitude))));
  // log10 of a double may be off by one next to a power of ten; settle it exactly.
  while (scale(magnitude, -e).floor == 0) --e;
  while (scale(magnitude, -e - 1).floor != 0) ++e;
  return e;
}

int writeDigits(char* out, std::uint64_t n, int minDigits) {
  char buffer[24];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, n);
  int length = static_cast<int>(r.ptr - buffer);
  int zeros = minDigits > length ? minDigits - length : 0;
  std::memset(out, '0', static_cast<std::size_t>(zeros));
  std::memcpy(out + zeros, buffer, static_cast<std::size_t>(length));
  return zeros + length;
}

// Any width and number of decimals, any magnitude. Kept out of line: its
// 128-digit working buffers would otherwise burden the stack frame of every
// field of a scan, which takes the route below.
[[gnu::noinline]] char* generalFixedField(char* out, float value, int width, int decimals) {
  if (!std::isfinite(value)) return fillAsterisks(out, width);
  const bool negative = std::signbit(value) && value != 0.0f;
  const float magnitude = std::fabs(value);

  // Round at d decimals unless that keeps more than 7 significant digits of
  // the exact value; then round at the 7th digit and write zeros after it.
  std::uint64_t rounded = 0;
  int trailingZeros = 0;
  if (magnitude != 0.0f) {
    Scaled s = scaleFast(decompose(magnitude), decimals);
    int integerDigits;  // of floor(magnitude * 10^decimals)
    if (s.ok) {
      integerDigits = s.floor == 0 ? 0 : decimalDigits(s.floor);
    } else {
      integerDigits = decimalExponent(magnitude) + 1 + decimals;
      if (integerDigits <= kSignificantDigits) s = scale(magnitude, decimals);
    }
    if (integerDigits > kSignificantDigits) {
      trailingZeros = integerDigits - kSignificantDigits;
      s = scale(magnitude, decimals - trailingZeros);
    }
    rounded = s.floor + (s.halfOrMore ? 1 : 0);
  }

  // Digits of rounded * 10^trailingZeros, with `decimals` of them after the point.
  char digits[96];
  int count = 0;
  if (rounded != 0) count = writeDigits(digits, rounded, 1);
  if (count + trailingZeros > static_cast<int>(sizeof digits) - 8) return fillAsterisks(out, width);
  std::memset(digits + count, '0', static_cast<std::size_t>(trailingZeros));
  count += trailingZeros;

  char text[128];
  int length = 0;
  if (negative) text[length++] = '-';
  const int integerPart = count > decimals ? count - decimals : 0;
  if (length + integerPart + 1 + decimals > static_cast<int>(sizeof text))
    return fillAsterisks(out, width);
  std::memcpy(text + length, digits, static_cast<std::size_t>(integerPart));
  length += integerPart;
  text[length++] = '.';
  const int fractionDigits = count - integerPart;
  std::memset(text + length, '0', static_cast<std::size_t>(decimals - fractionDigits));
  length += decimals - fractionDigits;
  std::memcpy(text + length, digits + integerPart, static_cast<std::size_t>(fractionDigits));
  length += fractionDigits;
  return placeRight(out, text, length, width);
}

// "00" to "99": the fraction of a field is written two digits at a time,
// halving the divisions by 10 that each digit would cost.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The fields of the reports (up to 9 decimals, magnitudes below 2^33) in
// 64-bit integers: value * 10^d is m * 10^d * 2^e with m below 2^24 and
// 10^d below 2^30, so it and its remainder are exact. Rows are written by the
// million, and this is where a scan spends its formatting time. Returns
// nullptr when the value is beyond this route.
char* reportFixedField(char* out, float value, int width, int decimals) {
  constexpr int kMaxDecimals = 9;
  constexpr int kMaxExponent = 9;  // (m * 10^d) << 9 stays below 2^63
  if (decimals < 0 || decimals > kMaxDecimals) return nullptr;
  const bool negative = std::signbit(value) && value != 0.0f;

  std::uint64_t scaled = 0;  // floor(|value| * 10^d)
  bool halfOrMore = false;   // of the remainder
  if (value != 0.0f) {
    const Binary b = decompose(std::fabs(value));
    if (b.exponent > kMaxExponent) return nullptr;
    const std::uint64_t x = b.mantissa * kPowersOfTen[decimals];
    if (b.exponent >= 0) {
      scaled = x << b.exponent;
    } else if (-b.exponent < 64) {
      const int shift = -b.exponent;
      scaled = x >> shift;
      halfOrMore = ((x >> (shift - 1)) & 1) != 0;
    }  // else below 2^54 / 2^64: rounds to 0
  }

  // More than 7 significant digits: round at the 7th instead, zeros in the
  // places after it. The digits dropped decide the rounding alone (what lies
  // below them is less than one unit of the last), and of those the highest:
  // the rest is at least half a unit exactly when it is 5 or more.
  int dropped = 0;
  int highest = 0;  // the last digit dropped
  for (; scaled >= kPowersOfTen[kSignificantDigits]; ++dropped, scaled /= 10) {
    highest = static_cast<int>(scaled % 10);
  }
  if (dropped > 0) halfOrMore = highest >= 5;
  // Every digit of the number the field shows, as an integer in units of
  // its last decimal: at most 10^7 * 10^12, since only 7 digits survive.
  std::uint64_t digits = (scaled + (halfOrMore ? 1 : 0)) * kPowersOfTen[dropped];

  // Straight into the field from its right end: the decimals, the point,
  // the integer digits (none when the integer part is 0), the sign, blanks.
  // Division only by the constants 10 and 100: a division by a power of ten
  // known only at run time costs more than the whole field.
  if (decimals + 1 > width) return fillAsterisks(out, width);
  char* at = out + width;
  int place = 0;
  for (; place + 2 <= decimals; place += 2, digits /= 100) {
    at -= 2;
    std::memcpy(at, &kDigitPairs[2 * (digits % 100)], 2);
  }
  if (place < decimals) {
    *--at = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  *--at = '.';
  for (; digits != 0; digits /= 10) {
    if (at == out) return fillAsterisks(out, width);
    *--at = static_cast<char>('0' + digits % 10);
  }
  if (negative) {
    if (at == out) return fillAsterisks(out, width);
    *--at = '-';
  }
  std::memset(out, ' ', static_cast<std::size_t>(at - out));
  return out + width;
}

}  // namespace

char* writeFixedField(char* out, float value, int width, int decimals) {
  if (!std::isfinite(value)) return fillAsterisks(out, width);
  if (char* end = reportFixedField(out, value, width, decimals)) return end;
  return generalFixedField(out, value, width, decimals);
}

char* writeExponentField(char* out, float value, int width, int decimals) {
  if (!std::isfinite(value) || decimals < 0 || decimals > 17) return fillAsterisks(out, width);
  const bool negative = std::signbit(value) && value != 0.0f;
  const float magnitude = std::fabs(value);

  std::uint64_t mantissa = 0;  // decimals + 1 digits
  int exponent = 0;
  if (magnitude != 0.0f) {
    exponent = decimalExponent(magnitude);
    const Scaled s = scale(magnitude, decimals - exponent);
    mantissa = s.floor + (s.halfOrMore ? 1 : 0);
    if (mantissa == static_cast<std::uint64_t>(powerOfTen(decimals + 1))) {
      mantissa /= 10;
      ++exponent;
    }
  }

  char text[48];
  int length = 0;
  if (negative) text[length++] = '-';
  char digits[24];
  writeDigits(digits, mantissa, decimals + 1);
  text[length++] = digits[0];
  text[length++] = '.';
  std::memcpy(text + length, digits + 1, static_cast<std::size_t>(decimals));
  length += decimals;
  text[length++] = 'E';
  text[length++] = exponent < 0 ? '-' : '+';
  const int e = exponent < 0 ? -exponent : exponent;
  text[length++] = static_cast<char>('0' + e / 10);
  text[length++] = static_cast<char>('0' + e % 10);
  // Positive values get a blank where the sign would stand, when it fits.
  if (!negative && length < width) {
    std::memmove(text + 1, text, static_cast<std::size_t>(length));
    text[0] = ' ';
    ++length;
  }
  return placeRight(out, text, length, width);
}

char* writeIntegerField(char* out, int value, int width) {
  if (width <= 0) return out;
  // From the right end of the field, as the F fields are written.
  const bool negative = value < 0;
  auto magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  char* at = out + width;
  do {
    if (at == out) return fillAsterisks(out, width);
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) {
    if (at == out) return fillAsterisks(out, width);
    *--at = '-';
  }
  std::memset(out, ' ', static_cast<std::size_t>(at - out));
  return out + width;
}

}  // namespace korvant
