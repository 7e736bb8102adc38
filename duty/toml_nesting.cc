#include "duty/toml_nesting.h"

#include <vector>

namespace duty {
namespace {

// A scanner of the text's structure: where keys stand and where values do,
// strings and comments passed over.
class NestingScan {
 public:
  NestingScan(std::string_view text, int deepest) : text_(text), deepest_(deepest) {}

  std::int64_t run() {
    while (i_ < text_.size()) {
      if (step()) return line_;
    }
    return 0;
  }

 private:
  enum class Place { kKeyStart, kKey, kHeader, kValue };

  // One character or token; true when the nesting has gone too deep.
  bool step() {
    const char c = text_[i_];
    if (c == '\n') {
      ++line_;
      ++i_;
      if (open_.empty()) toKeyStart();
      return false;
    }
    if (c == '#') {
      while (i_ < text_.size() && text_[i_] != '\n') ++i_;
      return false;
    }
    if (c == '"' || c == '\'') {
      passString();
      return place_ != Place::kValue && startPart();
    }
    ++i_;
    if (c == ' ' || c == '\t' || c == '\r') return false;
    return place_ == Place::kValue ? valueChar(c) : keyChar(c);
  }

  struct Level {
    int depth;
    bool inlineTable;  // a {, else a [
  };

  void toKeyStart() {
    place_ = Place::kKeyStart;
    parts_ = 0;
  }

  // The depth where the key being read starts.
  int keyBase() const { return open_.empty() ? tableDepth_ : open_.back().depth; }

  // A key part begins at a bare character or a quote.
  bool startPart() {
    if (place_ == Place::kKeyStart) {
      place_ = Place::kKey;
      parts_ = 1;
    }
    return depthExceeded(keyBase() + parts_);
  }

  bool keyChar(char c) {
    if (c == '[' && place_ == Place::kKeyStart && open_.empty()) {
      place_ = Place::kHeader;
      arrayHeader_ = i_ < text_.size() && text_[i_] == '[';
      if (arrayHeader_) ++i_;
      tableDepth_ = 0;
      parts_ = 0;
      return false;
    }
    if (place_ == Place::kHeader) return headerChar(c);
    if (c == '.') return depthExceeded(keyBase() + ++parts_);
    if (c == '=') {
      valueDepth_ = keyBase() + parts_;
      place_ = Place::kValue;
      return false;
    }
    if (c == '}' && !open_.empty()) return closeLevel();
    return startPart();
  }

  bool headerChar(char c) {
    if (c == ']') {
      tableDepth_ = parts_ + (arrayHeader_ ? 1 : 0);
      place_ = Place::kValue;  // the rest of the line holds no key
      if (arrayHeader_ && i_ < text_.size() && text_[i_] == ']') ++i_;
      return depthExceeded(tableDepth_);
    }
    if (c == '.') return depthExceeded(++parts_);
    if (parts_ == 0) parts_ = 1;
    return depthExceeded(parts_);
  }

  bool valueChar(char c) {
    if (c == '[' || c == '{') {
      open_.push_back({valueDepth_ + 1, c == '{'});
      valueDepth_ = open_.back().depth;
      if (c == '{') toKeyStart();
      return depthExceeded(valueDepth_);
    }
    if ((c == ']' || c == '}') && !open_.empty()) return closeLevel();
    if (c == ',' && !open_.empty() && open_.back().inlineTable) toKeyStart();
    return false;
  }

  bool closeLevel() {
    open_.pop_back();
    valueDepth_ = keyBase();
    place_ = Place::kValue;
    return false;
  }

  bool depthExceeded(int depth) const { return depth > deepest_; }

  // From its opening quote past its closing one, counting its lines.
  void passString() {
    const char quote = text_[i_];
    const bool multiline = text_.substr(i_, 3) == std::string_view(quote == '"' ? "\"\"\"" : "'''");
    i_ += multiline ? 3 : 1;
    while (i_ < text_.size()) {
      const char c = text_[i_];
      if (c == '\\' && quote == '"' && i_ + 1 < text_.size() && text_[i_ + 1] != '\n') {
        i_ += 2;  // an escaped character; a backslash at a line end goes on as below
        continue;
      }
      if (c == '\n') {
        if (!multiline) return;  // left to the parser to refuse
        ++line_;
      }
      ++i_;
      if (c != quote) continue;
      if (!multiline) return;
      if (text_.substr(i_ - 1, 3) == std::string_view(quote == '"' ? "\"\"\"" : "'''")) {
        i_ += 2;
        while (i_ < text_.size() && text_[i_] == quote) ++i_;  // quotes before the closing ones
        return;
      }
    }
  }

  std::string_view text_;
  int deepest_;
  std::size_t i_ = 0;
  std::int64_t line_ = 1;
  Place place_ = Place::kKeyStart;
  int parts_ = 0;
  int tableDepth_ = 0;  // of the last [table] header
  bool arrayHeader_ = false;
  int valueDepth_ = 0;
  std::vector<Level> open_;  // each [ and { still open
};

}  // namespace

std::int64_t lineNestedBeyond(std::string_view text, int deepest) {
  return NestingScan(text, deepest).run();
}

}  // namespace duty
