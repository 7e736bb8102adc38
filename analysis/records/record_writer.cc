#include "analysis/records/record_writer.h"

#include <cstring>
#include <stdexcept>

#include "analysis/records/field.h"
#include "analysis/records/text_sink.h"

namespace korvant {
namespace {

// Builds records column by column: T may move back and overwrite, X moves on
// without extending the record until something is written behind it.
class RecordBuilder {
 public:
  explicit RecordBuilder(Sink& sink) : sink_(sink), buffer_(sink.recordScratch()) {}

  char* reserve(std::size_t n) {
    const std::size_t end = column_ + n;
    if (buffer_.size() < end) buffer_.resize(end);
    if (column_ > length_) std::memset(buffer_.data() + length_, ' ', column_ - length_);
    char* at = buffer_.data() + column_;
    column_ = end;
    if (end > length_) length_ = end;
    return at;
  }
  void write(std::string_view text) {
    // Most literals of a row are one separator; a library call each would
    // cost more than the byte.
    if (text.size() == 1) {
      *reserve(1) = text.front();
      return;
    }
    std::memcpy(reserve(text.size()), text.data(), text.size());
  }
  void skip(std::size_t n) { column_ += n; }
  void tab(std::size_t column) { column_ = column - 1; }
  void endRecord() {
    sink_.record(std::string_view(buffer_.data(), length_));
    column_ = 0;
    length_ = 0;
  }

 private:
  Sink& sink_;
  std::string& buffer_;
  std::size_t column_ = 0;
  std::size_t length_ = 0;
};

[[noreturn]] void mismatch() {
  throw std::invalid_argument("record value does not match its edit descriptor");
}

float realOf(const Value& value) {
  if (value.kind == Value::Kind::Real) return value.real;
  if (value.kind == Value::Kind::Integer) return static_cast<float>(value.integer);
  mismatch();
}

// Aw writes the leftmost w bytes of a longer text, a shorter one right-aligned.
void writeText(RecordBuilder& out, int width, std::string_view text) {
  if (width == 0) {
    out.write(text);
    return;
  }
  const auto w = static_cast<std::size_t>(width);
  char* at = out.reserve(w);
  const std::size_t n = text.size() < w ? text.size() : w;
  std::memset(at, ' ', w - n);
  std::memcpy(at + (w - n), text.data(), n);
}

void writeValue(RecordBuilder& out, const LayoutStep& step, const Value& value) {
  using Kind = LayoutStep::Kind;
  const auto width = static_cast<std::size_t>(step.width);
  switch (step.kind) {
    case Kind::Integer:
      if (value.kind != Value::Kind::Integer) mismatch();
      writeIntegerField(out.reserve(width), value.integer, step.width);
      break;
    case Kind::Fixed:
      writeFixedField(out.reserve(width), realOf(value), step.width, step.decimals);
      break;
    case Kind::Exponent:
      writeExponentField(out.reserve(width), realOf(value), step.width, step.decimals);
      break;
    case Kind::Text:
      if (value.kind != Value::Kind::Text) mismatch();
      writeText(out, step.width, value.text);
      break;
    default:
      break;
  }
}

}  // namespace

void writeRecord(Sink& sink, const Layout& layout, std::span<const Value> values) {
  using Kind = LayoutStep::Kind;
  RecordBuilder out(sink);
  std::size_t next = 0;
  bool valuesRanOut = false;
  for (const LayoutStep& step : layout.steps()) {
    // Text in front of a field is written even when no value is left for it.
    if (!step.literal.empty()) out.write(step.literal);
    if (step.takesValue()) {
      if (next == values.size()) {  // output stops at the first field without a value
        valuesRanOut = true;
        break;
      }
      writeValue(out, step, values[next++]);
      continue;
    }
    switch (step.kind) {
      case Kind::Skip:
        out.skip(static_cast<std::size_t>(step.width));
        break;
      case Kind::Tab:
        out.tab(static_cast<std::size_t>(step.width));
        break;
      case Kind::NextRecord:
        out.endRecord();
        break;
      default:
        break;
    }
  }
  if (!valuesRanOut && next < values.size()) {
    throw std::invalid_argument("more values than the layout " + std::string(layout.notation()) +
                                " takes");
  }
  out.endRecord();
}

std::string formatRecords(const Layout& layout, std::span<const Value> values) {
  TextSink sink;
  writeRecord(sink, layout, values);
  return sink.text;
}

}  // namespace korvant
