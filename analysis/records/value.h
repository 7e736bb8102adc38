#pragma once
// One value handed to the record writer: an integer, a single-precision real
// or a text. Doubles are refused at compile time so that every printed real
// is a stored single-precision quantity.

#include <string_view>

namespace korvant {

struct Value {
  enum class Kind { Integer, Real, Text };
  Kind kind;
  int integer = 0;
  float real = 0.0f;
  std::string_view text;

  Value(int i) : kind(Kind::Integer), integer(i) {}
  Value(float f) : kind(Kind::Real), real(f) {}
  Value(std::string_view s) : kind(Kind::Text), text(s) {}
  Value(const char* s) : kind(Kind::Text), text(s) {}
  Value(double) = delete;
};

}  // namespace korvant
