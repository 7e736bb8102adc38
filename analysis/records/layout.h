#pragma once
// A record layout in edit-descriptor notation, parsed once:
//   "text"  literal        Iw   integer        Fw.d   fixed point
//   1PEw.d  exponent form  Aw   text           nX     n blanks
//   Tc      go to column c "/"  (or /) next record
//   n(...)  group repeated up to n times; a count on a single item repeats it.

#include <string>
#include <string_view>
#include <vector>

namespace korvant {

struct LayoutItem {
  enum class Kind { Literal, Integer, Fixed, Exponent, Text, Skip, Tab, NextRecord, Group };
  Kind kind = Kind::Literal;
  int width = 0;     // Iw, Fw.d, 1PEw.d, Aw; n of nX; c of Tc
  int decimals = 0;  // d of Fw.d and 1PEw.d
  int repeat = 1;    // n of n(...) or of a repeated single item
  std::string literal;
  std::vector<LayoutItem> group;

  bool takesValue() const {
    return kind == Kind::Integer || kind == Kind::Fixed || kind == Kind::Exponent ||
           kind == Kind::Text;
  }
};

// A layout item as the record writer walks it, with the groups and repeat
// counts unrolled: a field together with the literal text in front of it
// (";",F16.6 is one step), T, X or "/", or literal text with no field behind
// it. A record then takes one pass over a short flat list, with no recursion
// and no counting of repeats.
struct LayoutStep {
  using Kind = LayoutItem::Kind;  // every kind but Group
  Kind kind = Kind::Literal;
  int width = 0;
  int decimals = 0;
  std::string literal;  // written first; fields only take text in front of them

  bool takesValue() const {
    return kind == Kind::Integer || kind == Kind::Fixed || kind == Kind::Exponent ||
           kind == Kind::Text;
  }
};

class Layout {
 public:
  // Far more than any record of 80 or 132 columns needs, and a bound on what
  // a mistyped repeat count can cost.
  static constexpr std::size_t kMaxSteps = 65536;

  // Throws std::invalid_argument with the offending position on a malformed
  // layout, or when its unrolled steps would exceed kMaxSteps; layouts are
  // constants of the code, so that is a programming error.
  explicit Layout(std::string_view notation);

  const std::vector<LayoutStep>& steps() const { return steps_; }
  std::string_view notation() const { return notation_; }

 private:
  std::string notation_;
  std::vector<LayoutStep> steps_;
};

}  // namespace korvant
