#pragma once
// Numbers of the analysis. Every named quantity is stored as a float; the
// formula that produces it is evaluated in double and rounded once, by f32,
// when it is stored. Engineers compare printed results digit for digit, and
// the last digit depends on where that rounding happens.
//
// Write a formula with a double as its first operand (or over double locals):
// a float product evaluated in float would round one step too early.

#include <cmath>

namespace korvant {

// The program's pi: the decimal 3.141592 rounded to float, not the float
// nearest to pi.
inline constexpr float PI = 3.141592f;

inline float f32(double value) { return static_cast<float>(value); }

// A stored complex quantity (impedance in ohm, admittance in siemens).
struct Complex32 {
  float re = 0.0f;
  float im = 0.0f;
};

// A complex intermediate inside one formula. A real taking part in complex
// arithmetic is the complex number with zero imaginary part.
struct Complex64 {
  double re = 0.0;
  double im = 0.0;

  constexpr Complex64() = default;
  constexpr Complex64(double real, double imaginary = 0.0) : re(real), im(imaginary) {}
  constexpr Complex64(Complex32 z) : re(z.re), im(z.im) {}
};

inline Complex32 f32(Complex64 z) { return {f32(z.re), f32(z.im)}; }

inline Complex64 operator+(Complex64 a, Complex64 b) { return {a.re + b.re, a.im + b.im}; }
inline Complex64 operator-(Complex64 a, Complex64 b) { return {a.re - b.re, a.im - b.im}; }

inline Complex64 operator*(Complex64 a, Complex64 b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// The textbook quotient, without the scaling that would guard b_re² + b_im²
// against overflow: the results are defined by this formula.
inline Complex64 operator/(Complex64 a, Complex64 b) {
  const double d = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

inline double modulus(Complex64 z) { return std::sqrt(z.re * z.re + z.im * z.im); }

}  // namespace korvant
