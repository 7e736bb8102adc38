#include "dimensioning/print_zones.h"

#include <string>

#include "dimensioning/number_text.h"

namespace dalmeno {

void Console::text(std::string_view item, Sep after) {
  const int length = static_cast<int>(item.size());
  if (width_ != kUnlimited && column_ != 0 && length > width_ - column_) endLine();
  out_ << item;
  column_ += length;
  if (after == Sep::Zone) zone();
  if (after == Sep::LineEnd) endLine();
}

void Console::number(float value, Sep after) { text(numberText(value), after); }

void Console::zone() {
  const int blanks = kZoneWidth - column_ % kZoneWidth;
  if (width_ == kUnlimited || width_ - column_ >= blanks + kZoneWidth) {
    out_ << std::string(static_cast<std::size_t>(blanks), ' ');
    column_ += blanks;
  } else if (column_ != 0) {
    endLine();
  }
}

void Console::endLine() {
  out_ << lineEnd_;
  column_ = 0;
}

void Console::clearScreen() {
  out_ << "\x1b[H\x1b[2J";
  column_ = 0;
}

}  // namespace dalmeno
