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

class Layout {
 public:
  // Throws std::invalid_argument with the offending position on a malformed
  // layout; layouts are constants of the code, so that is a programming error.
  explicit Layout(std::string_view notation);

  const std::vector<LayoutItem>& items() const { return items_; }
  std::string_view notation() const { return notation_; }

 private:
  std::string notation_;
  std::vector<LayoutItem> items_;
};

}  // namespace korvant
