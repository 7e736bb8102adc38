#include "analysis/records/free_format.h"

#include <charconv>
#include <string>

#include "analysis/records/input_error.h"
#include "decimal/decimal_range.h"

namespace korvant {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool endsValue(char c) { return isBlank(c) || c == ',' || c == '/'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string quoted(std::string_view token) { return "'" + shownBytes(token) + "'"; }

enum class NumberStatus { Ok, Invalid, BeyondRange };

// Optional sign, digits with an optional point (at least one digit), optional
// exponent E, e, D or d with optional sign and at least one digit. Converted
// straight to the nearest float.
NumberStatus parseNumber(std::string_view token, float& value) {
  std::string text;
  text.reserve(token.size());
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  std::size_t mantissaDigits = 0;
  bool pointSeen = false;
  for (; i < token.size(); ++i) {
    const char c = token[i];
    if (isDigit(c)) {
      ++mantissaDigits;
      text.push_back(c);
    } else if (c == '.' && !pointSeen) {
      pointSeen = true;
      text.push_back(c);
    } else {
      break;
    }
  }
  if (mantissaDigits == 0) return NumberStatus::Invalid;
  const std::size_t mantissaEnd = text.size();
  long long exponent = 0;
  if (i < token.size()) {
    const char e = token[i];
    if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return NumberStatus::Invalid;
    text.push_back('e');
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) text.push_back(token[i++]);
    const bool negativeExponent = !text.empty() && text.back() == '-';
    std::size_t digits = 0;
    for (; i < token.size() && isDigit(token[i]); ++i, ++digits) {
      text.push_back(token[i]);
      decimal::addExponentDigit(exponent, token[i]);
    }
    if (digits == 0 || i != token.size()) return NumberStatus::Invalid;
    if (negativeExponent) exponent = -exponent;
  }
  float parsed = 0.0f;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (result.ptr != text.data() + text.size()) return NumberStatus::Invalid;
  if (result.ec == std::errc::result_out_of_range) {
    // Overflow and underflow look alike here.
    if (decimal::tooLarge(std::string_view(text).substr(0, mantissaEnd), exponent)) {
      return NumberStatus::BeyondRange;
    }
    parsed = 0.0f;
  } else if (result.ec != std::errc()) {
    return NumberStatus::Invalid;
  }
  value = negative ? -parsed : parsed;
  return NumberStatus::Ok;
}

class RecordReader {
 public:
  RecordReader(LineSource& source, std::span<float* const> slots)
      : source_(source), slots_(slots) {}

  void read() {
    while (filled_ < slots_.size()) {
      std::string_view line;
      if (!source_.next(line)) {
        throw InputError(source_.name(), source_.lineNumber(),
                         "end of file inside a record (" + std::to_string(filled_) + " of " +
                             std::to_string(slots_.size()) + " values read)");
      }
      if (!readLine(line)) return;  // a slash ended the record
    }
  }

 private:
  // Returns false when a slash ends the record.
  bool readLine(std::string_view line) {
    std::size_t pos = 0;
    while (filled_ < slots_.size()) {
      while (pos < line.size() && isBlank(line[pos])) ++pos;
      if (pos == line.size()) return true;  // a line end acts as a blank
      const char c = line[pos];
      if (c == '/') return false;
      if (c == ',') {
        ++pos;
        if (expectingValue_) ++filled_;  // null value
        expectingValue_ = true;
        continue;
      }
      std::size_t end = pos;
      while (end < line.size() && !endsValue(line[end])) ++end;
      takeToken(line.substr(pos, end - pos));
      pos = end;
    }
    return true;
  }

  void takeToken(std::string_view token) {
    expectingValue_ = false;
    const std::size_t star = token.find('*');
    if (star == std::string_view::npos) {
      *slots_[filled_++] = number(token);
      return;
    }
    const std::size_t count = repeatCount(token, star);
    const std::string_view repeated = token.substr(star + 1);
    if (repeated.empty()) {
      filled_ = remaining() < count ? slots_.size() : filled_ + count;
      return;
    }
    const float value = number(repeated);
    for (std::size_t r = 0; r < count && filled_ < slots_.size(); ++r) *slots_[filled_++] = value;
  }

  std::size_t repeatCount(std::string_view token, std::size_t star) {
    if (star == 0) invalid(token);
    std::size_t count = 0;
    for (std::size_t i = 0; i < star; ++i) {
      if (!isDigit(token[i])) invalid(token);
      // A count beyond what the record needs only fills the rest of it.
      if (count <= slots_.size()) count = count * 10 + static_cast<std::size_t>(token[i] - '0');
    }
    if (count == 0) invalid(token);
    return count;
  }

  float number(std::string_view token) {
    float value = 0.0f;
    switch (parseNumber(token, value)) {
      case NumberStatus::Ok:
        return value;
      case NumberStatus::BeyondRange:
        throw InputError(source_.name(), source_.lineNumber(),
                         "number beyond single precision " + quoted(token));
      case NumberStatus::Invalid:
        break;
    }
    invalid(token);
  }

  [[noreturn]] void invalid(std::string_view token) {
    throw InputError(source_.name(), source_.lineNumber(), "invalid number " + quoted(token));
  }

  std::size_t remaining() const { return slots_.size() - filled_; }

  LineSource& source_;
  std::span<float* const> slots_;
  std::size_t filled_ = 0;
  bool expectingValue_ = true;  // at the start of a record a comma gives a null
};

}  // namespace

void readFreeFormat(LineSource& source, std::span<float* const> slots) {
  RecordReader(source, slots).read();
}

}  // namespace korvant
