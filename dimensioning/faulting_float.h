#pragma once
// Every quantity of the calculator is stored in single precision while each
// formula is evaluated in double; the printed digits depend on both roundings
// happening exactly where the formulas store a value. A formula is therefore
// one double expression handed to f32(), with its divisions through quot(), so
// that the only two arithmetic faults are raised here and nowhere else.

namespace dalmeno {

// The constants are the seven-digit decimals the engineers' hand calculations
// use, rounded to single precision; not the float nearest to pi.
inline constexpr float kPi = 3.141592f;
// The calculator's phase quantities divide by this square root of 3; the
// analysis divides by 1.73, and each program's stored results follow its own.
inline constexpr float kSqrt3 = 1.732051f;

// Rounds a result to single precision as it is stored. Throws
// Fault("Overflow") when its magnitude is beyond the single-precision range.
float f32(double value);

// a / b. Throws Fault("Division by zero") when b is exactly 0.
double quot(double a, double b);

}  // namespace dalmeno
