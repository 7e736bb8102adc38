#include "record_writer.h"

#include <cstring>
#include <stdexcept>

#include "field.h"

namespace korvant {
namespace {

// Builds records column by column: T may move back and overwrite, X moves on
// without extending the record until something is written behind it.
class RecordBuilder {
 public:
  explicit RecordBuilder(Sink& sink) : sink_(sink) {}

  char* reserve(std::size_t n) {
    const std::size_t end = column_ + n;
    if (buffer_.size() < end) buffer_.resize(end);
    if (column_ > length_) std::memset(buffer_.data() + length_, ' ', column_ - length_);
    char* at = buffer_.data() + column_;
    column_ = end;
    if (end > length_) length_ = end;
    return at;
  }
  void write(std::string_view text) { std::memcpy(reserve(text.size()), text.data(), text.size()); }
  void skip(std::size_t n) { column_ += n; }
  void tab(std::size_t column) { column_ = column - 1; }
  void endRecord() {
    sink_.record(std::string_view(buffer_.data(), length_));
    column_ = 0;
    length_ = 0;
  }

 private:
  Sink& sink_;
  // Kept between records so that writing a record allocates nothing once warm.
  static thread_local std::string buffer_;
  std::size_t column_ = 0;
  std::size_t length_ = 0;
};

thread_local std::string RecordBuilder::buffer_;

class LayoutWalker {
 public:
  LayoutWalker(RecordBuilder& out, std::span<const Value> values) : out_(out), values_(values) {}

  // Returns false when a value item found no value left: output stops there.
  bool walk(const std::vector<LayoutItem>& items) {
    for (const LayoutItem& item : items) {
      if (!walkItem(item)) return false;
    }
    return true;
  }

  bool valuesLeft() const { return next_ < values_.size(); }

 private:
  bool walkItem(const LayoutItem& item) {
    using Kind = LayoutItem::Kind;
    switch (item.kind) {
      case Kind::Literal:
        for (int r = 0; r < item.repeat; ++r) out_.write(item.literal);
        return true;
      case Kind::Skip:
        out_.skip(static_cast<std::size_t>(item.width));
        return true;
      case Kind::Tab:
        out_.tab(static_cast<std::size_t>(item.width));
        return true;
      case Kind::NextRecord:
        for (int r = 0; r < item.repeat; ++r) out_.endRecord();
        return true;
      case Kind::Group:
        for (int r = 0; r < item.repeat; ++r) {
          if (!walk(item.group)) return false;
        }
        return true;
      default:
        for (int r = 0; r < item.repeat; ++r) {
          if (!valuesLeft()) return false;
          writeValue(item, values_[next_++]);
        }
        return true;
    }
  }

  void writeValue(const LayoutItem& item, const Value& value) {
    using Kind = LayoutItem::Kind;
    const auto width = static_cast<std::size_t>(item.width);
    switch (item.kind) {
      case Kind::Integer:
        if (value.kind != Value::Kind::Integer) mismatch(item);
        writeIntegerField(out_.reserve(width), value.integer, item.width);
        break;
      case Kind::Fixed:
        writeFixedField(out_.reserve(width), realOf(item, value), item.width, item.decimals);
        break;
      case Kind::Exponent:
        writeExponentField(out_.reserve(width), realOf(item, value), item.width, item.decimals);
        break;
      case Kind::Text:
        if (value.kind != Value::Kind::Text) mismatch(item);
        writeText(item.width, value.text);
        break;
      default:
        break;
    }
  }

  // Aw writes the leftmost w bytes of a longer text, a shorter one right-aligned.
  void writeText(int width, std::string_view text) {
    if (width == 0) {
      out_.write(text);
      return;
    }
    const auto w = static_cast<std::size_t>(width);
    char* at = out_.reserve(w);
    const std::size_t n = text.size() < w ? text.size() : w;
    std::memset(at, ' ', w - n);
    std::memcpy(at + (w - n), text.data(), n);
  }

  static float realOf(const LayoutItem& item, const Value& value) {
    if (value.kind == Value::Kind::Real) return value.real;
    if (value.kind == Value::Kind::Integer) return static_cast<float>(value.integer);
    mismatch(item);
  }

  [[noreturn]] static void mismatch(const LayoutItem&) {
    throw std::invalid_argument("record value does not match its edit descriptor");
  }

  RecordBuilder& out_;
  std::span<const Value> values_;
  std::size_t next_ = 0;
};

class StringSink : public Sink {
 public:
  void record(std::string_view text) override {
    text_.append(text);
    text_.push_back('\n');
  }
  std::string text_;
};

}  // namespace

void writeRecord(Sink& sink, const Layout& layout, std::span<const Value> values) {
  RecordBuilder out(sink);
  LayoutWalker walker(out, values);
  if (walker.walk(layout.items()) && walker.valuesLeft()) {
    throw std::invalid_argument("more values than the layout " + std::string(layout.notation()) +
                                " takes");
  }
  out.endRecord();
}

std::string formatRecords(const Layout& layout, std::span<const Value> values) {
  StringSink sink;
  writeRecord(sink, layout, values);
  return sink.text_;
}

}  // namespace korvant
