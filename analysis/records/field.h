#pragma once
// Output fields of the report files. Each writer fills exactly `width` bytes
// at `out` and returns the position behind them. A value that does not fit,
// or is not finite, fills the field with asterisks.

namespace korvant {

// Fw.d: right-aligned; the exact value is rounded half away from zero at the
// lesser of d decimals and 7 significant digits, further places written as 0;
// no digit before the point when the rounded magnitude is below 1; a negative
// value keeps its minus sign even when every digit printed is 0.
char* writeFixedField(char* out, float value, int width, int decimals);

// 1PEw.d: sign (blank for positive values when there is room), one digit,
// ".", d digits rounded half away from zero, "E", exponent sign, two digits.
char* writeExponentField(char* out, float value, int width, int decimals);

// Iw: right-aligned.
char* writeIntegerField(char* out, int value, int width);

}  // namespace korvant
