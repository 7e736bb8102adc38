#pragma once
// Line output with the print zones of the calculator: the console (80
// columns) and the sheet file (no width limit) write items the same way and
// differ only in width and line end.

#include <ostream>
#include <string>
#include <string_view>

namespace dalmeno {

// What follows an item of a value list.
enum class Sep { None, Zone, LineEnd };

class Console {
 public:
  static constexpr int kZoneWidth = 14;
  static constexpr int kUnlimited = 0;

  Console(std::ostream& out, int width, std::string_view lineEnd)
      : out_(out), width_(width), lineEnd_(lineEnd) {}

  // An item longer than the room left ends the line first, unless the
  // column is already 0; then the item is written whole.
  void text(std::string_view item, Sep after = Sep::None);
  void number(float value, Sep after = Sep::None);
  void zone();
  void endLine();
  void clearScreen();

  // The user's Enter, echoed by the terminal, left the cursor at column 0.
  void answered() { column_ = 0; }
  int column() const { return column_; }

 private:
  std::ostream& out_;
  int width_;
  std::string lineEnd_;
  int column_ = 0;
};

}  // namespace dalmeno
