#include "analysis/records/layout.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace korvant {
namespace {

class LayoutParser {
 public:
  explicit LayoutParser(std::string_view text) : text_(text) {}

  std::vector<LayoutItem> parseAll() {
    std::vector<LayoutItem> items = parseList();
    skipBlanks();
    if (pos_ != text_.size()) fail("unexpected character");
    return items;
  }

 private:
  std::vector<LayoutItem> parseList() {
    std::vector<LayoutItem> items;
    for (;;) {
      skipBlanks();
      if (pos_ == text_.size() || peek() == ')') return items;
      if (peek() == ',') {
        ++pos_;
        continue;
      }
      items.push_back(parseItem());
    }
  }

  LayoutItem parseItem() {
    LayoutItem item;
    const bool counted = std::isdigit(static_cast<unsigned char>(peek())) != 0;
    const int count = counted ? parseNumber() : 1;
    skipBlanks();
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(take())));
    switch (c) {
      case '"':
        item.kind = LayoutItem::Kind::Literal;
        item.literal = parseLiteral();
        item.repeat = count;
        break;
      case '/':
        item.kind = LayoutItem::Kind::NextRecord;
        item.repeat = count;
        break;
      case 'X':
        if (!counted) fail("X needs a count");
        item.kind = LayoutItem::Kind::Skip;
        item.width = count;
        break;
      case 'T':
        item.kind = LayoutItem::Kind::Tab;
        item.width = parseNumber();
        if (item.width < 1) fail("T needs a column of 1 or more");
        break;
      case 'I':
        item.kind = LayoutItem::Kind::Integer;
        item.width = parseNumber();
        item.repeat = count;
        break;
      case 'A':
        item.kind = LayoutItem::Kind::Text;
        item.width = std::isdigit(static_cast<unsigned char>(peek())) ? parseNumber() : 0;
        item.repeat = count;
        break;
      case 'F':
        item.kind = LayoutItem::Kind::Fixed;
        parseWidthAndDecimals(item);
        item.repeat = count;
        break;
      case 'P':
        // Only the scale factor 1P in front of an E descriptor is part of the notation.
        if (count != 1 || std::toupper(static_cast<unsigned char>(take())) != 'E')
          fail("only 1PE is supported");
        item.kind = LayoutItem::Kind::Exponent;
        parseWidthAndDecimals(item);
        break;
      case '(':
        item.kind = LayoutItem::Kind::Group;
        item.group = parseList();
        if (take() != ')') fail("unclosed group");
        item.repeat = count;
        break;
      default:
        fail("unknown edit descriptor");
    }
    return item;
  }

  void parseWidthAndDecimals(LayoutItem& item) {
    item.width = parseNumber();
    if (take() != '.') fail("expected '.'");
    item.decimals = parseNumber();
  }

  std::string parseLiteral() {
    std::string literal;
    for (;;) {
      if (pos_ == text_.size()) fail("unclosed literal");
      const char c = text_[pos_++];
      if (c != '"') {
        literal.push_back(c);
      } else if (pos_ < text_.size() && text_[pos_] == '"') {
        literal.push_back('"');
        ++pos_;
      } else {
        return literal;
      }
    }
  }

  int parseNumber() {
    skipBlanks();
    if (!std::isdigit(static_cast<unsigned char>(peek()))) fail("expected a number");
    int n = 0;
    while (std::isdigit(static_cast<unsigned char>(peek()))) {
      n = n * 10 + (take() - '0');
      if (n > 100000) fail("number too large");
    }
    return n;
  }

  void skipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  char take() { return pos_ < text_.size() ? text_[pos_++] : '\0'; }

  [[noreturn]] void fail(const char* what) const {
    throw std::invalid_argument("layout " + std::string(text_) + ": " + what + " at position " +
                                std::to_string(pos_));
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// Steps an item unrolls to before literals are joined, saturated just above
// the limit so that no count can overflow.
std::size_t unrolledSize(const LayoutItem& item) {
  constexpr std::size_t kBeyond = Layout::kMaxSteps + 1;
  std::size_t once = 1;
  if (item.kind == LayoutItem::Kind::Group) {
    once = 0;
    for (const LayoutItem& inner : item.group) once = std::min(once + unrolledSize(inner), kBeyond);
  }
  return std::min(once * static_cast<std::size_t>(item.repeat), kBeyond);
}

void unroll(const std::vector<LayoutItem>& items, std::vector<LayoutStep>& steps) {
  for (const LayoutItem& item : items) {
    if (unrolledSize(item) == 0) continue;  // a group of empty groups
    for (int r = 0; r < item.repeat; ++r) {
      const bool afterLiteral = !steps.empty() && steps.back().kind == LayoutItem::Kind::Literal;
      if (item.kind == LayoutItem::Kind::Group) {
        unroll(item.group, steps);
      } else if (item.kind == LayoutItem::Kind::Literal && afterLiteral) {
        steps.back().literal += item.literal;
      } else if (item.takesValue() && afterLiteral) {
        // The text waiting in front becomes the field's own.
        steps.back().kind = item.kind;
        steps.back().width = item.width;
        steps.back().decimals = item.decimals;
      } else {
        steps.push_back({item.kind, item.width, item.decimals, item.literal});
      }
    }
  }
}

}  // namespace

Layout::Layout(std::string_view notation) : notation_(notation) {
  const std::vector<LayoutItem> items = LayoutParser(notation).parseAll();
  std::size_t size = 0;
  for (const LayoutItem& item : items) size += unrolledSize(item);
  if (size > kMaxSteps) {
    throw std::invalid_argument("layout " + notation_ + ": more than " + std::to_string(kMaxSteps) +
                                " items once its groups are unrolled");
  }
  unroll(items, steps_);
}

}  // namespace korvant
