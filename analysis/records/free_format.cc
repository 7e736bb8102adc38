#include "analysis/records/free_format.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "analysis/records/input_error.h"
#include "decimal/decimal_range.h"

namespace korvant {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool endsValue(char c) { return isBlank(c) || c == ',' || c == '/'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string quoted(std::string_view shown) { return "'" + shownBytes(shown) + "'"; }

// The first bytes of a token, as many as a message shows and one more, so
// that a longer token shows as cut.
class ShownBytes {
 public:
  static constexpr std::size_t kKept = kShownBytes + 1;
  void clear() { size_ = 0; }
  void add(std::string_view bytes) {
    const std::size_t n = std::min(kKept - size_, bytes.size());
    std::memcpy(bytes_ + size_, bytes.data(), n);
    size_ += n;
  }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {bytes_, size_}; }

 private:
  char bytes_[kKept];
  std::size_t size_ = 0;
};

// A number token read as its pieces come, so that a token of any length
// needs no more than a fixed amount of memory: optional sign, digits with an
// optional point (at least one digit), optional exponent E, e, D or d with
// optional sign and at least one digit. Of the digits only the significant
// ones that rounding to single precision can depend on are kept; a nonzero
// digit beyond them is kept as a final 1, which decides a rounding the same
// way as all of them.
class NumberReader {
 public:
  enum class Status { kOk, kInvalid, kBeyondRange };

  void reset() {
    shown_.clear();
    part_ = Part::kStart;
    negative_ = pointSeen_ = negativeExponent_ = dropped_ = false;
    mantissaDigits_ = exponentDigits_ = kept_ = 0;
    magnitude_ = exponent_ = 0;
  }

  void add(std::string_view bytes) {
    shown_.add(bytes);
    std::size_t i = 0;
    while (i < bytes.size()) {
      const char c = bytes[i];
      switch (part_) {
        case Part::kStart:
          part_ = Part::kMantissa;
          if (c == '+' || c == '-') {
            negative_ = c == '-';
            ++i;
          }
          break;
        case Part::kMantissa:
          i = addMantissa(bytes, i);
          break;
        case Part::kExponentSign:
          part_ = Part::kExponent;
          if (c == '+' || c == '-') {
            negativeExponent_ = c == '-';
            ++i;
          }
          break;
        case Part::kExponent:
          for (; i < bytes.size(); ++i) {
            if (!isDigit(bytes[i])) {
              part_ = Part::kInvalid;
              return;
            }
            ++exponentDigits_;
            decimal::addExponentDigit(exponent_, bytes[i]);
          }
          break;
        case Part::kInvalid:
          return;
      }
    }
  }

  Status value(float& value) const {
    if (part_ == Part::kInvalid || part_ == Part::kStart || mantissaDigits_ == 0) {
      return Status::kInvalid;
    }
    if (part_ == Part::kExponentSign || (part_ == Part::kExponent && exponentDigits_ == 0)) {
      return Status::kInvalid;
    }
    if (kept_ == 0) {  // no nonzero digit
      value = negative_ ? -0.0f : 0.0f;
      return Status::kOk;
    }
    const long long decimalExponent = magnitude_ + (negativeExponent_ ? -exponent_ : exponent_);
    char text[kKeptDigits + 32];
    std::size_t n = 0;
    text[n++] = '.';
    std::memcpy(text + n, digits_, kept_);
    n += kept_;
    if (dropped_) text[n++] = '1';
    text[n++] = 'e';
    n += static_cast<std::size_t>(std::to_chars(text + n, text + sizeof text, decimalExponent).ptr -
                                  (text + n));
    float parsed = 0.0f;
    const auto result = std::from_chars(text, text + n, parsed);
    if (result.ec == std::errc::result_out_of_range) {
      // Overflow and underflow look alike here.
      if (decimal::tooLarge(std::string_view(text, 1 + kept_), decimalExponent)) {
        return Status::kBeyondRange;
      }
      parsed = 0.0f;
    } else if (result.ec != std::errc() || result.ptr != text + n) {
      return Status::kInvalid;
    }
    value = negative_ ? -parsed : parsed;
    return Status::kOk;
  }

  bool empty() const { return shown_.empty(); }
  std::string_view shown() const { return shown_.view(); }

 private:
  // More than the 112 significant digits that the exact halfway point
  // between two single-precision values can have.
  static constexpr std::size_t kKeptDigits = 160;
  enum class Part { kStart, kMantissa, kExponentSign, kExponent, kInvalid };

  // The digits and the point from `i` on; returns where they end.
  std::size_t addMantissa(std::string_view bytes, std::size_t i) {
    for (; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (isDigit(c)) {
        mantissaDigit(c);
      } else if (c == '.' && !pointSeen_) {
        pointSeen_ = true;
      } else if (mantissaDigits_ > 0 && (c == 'E' || c == 'e' || c == 'D' || c == 'd')) {
        part_ = Part::kExponentSign;
        return i + 1;
      } else {
        part_ = Part::kInvalid;
        return bytes.size();
      }
    }
    return i;
  }

  void mantissaDigit(char c) {
    ++mantissaDigits_;
    if (c != '0' || kept_ > 0) {
      if (kept_ < kKeptDigits) {
        digits_[kept_++] = c;
      } else if (c != '0') {
        dropped_ = true;
      }
    }
    const bool nonzeroSeen = kept_ > 0;
    if (!pointSeen_ && nonzeroSeen) ++magnitude_;  // decimal position of the leading digit
    if (pointSeen_ && !nonzeroSeen) --magnitude_;
  }

  ShownBytes shown_;
  Part part_ = Part::kStart;
  bool negative_ = false;
  bool pointSeen_ = false;
  bool negativeExponent_ = false;
  bool dropped_ = false;
  std::size_t mantissaDigits_ = 0;
  std::size_t exponentDigits_ = 0;
  long long magnitude_ = 0;
  long long exponent_ = 0;
  std::size_t kept_ = 0;
  char digits_[kKeptDigits];
};

// One value token of a record, "value", "r*value" or "r*", given a piece at
// a time as its line streams in.
class TokenReader {
 public:
  void start() {
    started_ = true;
    shown_.clear();
    number_.reset();
    starSeen_ = false;
    countValid_ = true;
    count_ = 0;
    pieces_ = 0;
  }
  bool started() const { return started_; }

  // `ends`: the token ends with this piece.
  void add(std::string_view piece, bool ends) {
    if (!starSeen_) {
      const std::size_t star = starIn(piece);
      if (star == std::string_view::npos && ends && !pieces_) {
        number_.add(piece);  // a plain value, the whole token: it shows itself
        return;
      }
      ++pieces_;
      shown_.add(piece);
      const std::string_view before = piece.substr(0, star);
      for (const char c : before) {
        if (!isDigit(c)) {
          countValid_ = false;
        } else if (count_ < kCountLimit) {
          count_ = count_ * 10 + static_cast<std::size_t>(c - '0');
        }
      }
      number_.add(before);
      if (star == std::string_view::npos) return;
      starSeen_ = true;
      if (number_.empty()) countValid_ = false;  // no count before the star
      number_.reset();
      piece.remove_prefix(star + 1);
    } else {
      shown_.add(piece);
    }
    number_.add(piece);
  }

  void finish() { started_ = false; }

  bool repeated() const { return starSeen_; }
  // The repeat count; 0 for a count that is not one (also "0*").
  std::size_t count() const { return countValid_ ? count_ : 0; }
  // Whether the value after the star is empty: r* gives r nulls.
  bool nullsOnly() const { return starSeen_ && number_.empty(); }
  const NumberReader& number() const { return number_; }
  std::string_view shown() const { return pieces_ ? shown_.view() : number_.shown(); }

 private:
  // A count beyond what any record needs only fills the rest of it.
  static constexpr std::size_t kCountLimit = 1'000'000'000;

  bool started_ = false;
  ShownBytes shown_;
  NumberReader number_;  // after the star, if any
  bool starSeen_ = false;
  bool countValid_ = true;
  std::size_t count_ = 0;
  int pieces_ = 0;  // taken into shown_; none for a plain value in one piece

  // A token is short: a plain loop beats a call of memchr.
  static std::size_t starIn(std::string_view piece) {
    for (std::size_t i = 0; i < piece.size(); ++i) {
      if (piece[i] == '*') return i;
    }
    return std::string_view::npos;
  }
};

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
  // Returns false when a slash ends the record. The line comes in pieces
  // when it is long; what the record does not need of it is never read.
  bool readLine(std::string_view piece) {
    for (;;) {
      if (!readPiece(piece)) return false;
      if (filled_ == slots_.size() && !token_.started()) return true;
      if (!source_.more(piece)) break;
    }
    if (token_.started()) takeToken();  // a line end acts as a blank
    return true;
  }

  bool readPiece(std::string_view piece) {
    std::size_t pos = 0;
    if (token_.started()) pos = continueToken(piece, 0);
    while (filled_ < slots_.size() && !token_.started()) {
      while (pos < piece.size() && isBlank(piece[pos])) ++pos;
      if (pos == piece.size()) return true;
      const char c = piece[pos];
      if (c == '/') return false;
      if (c == ',') {
        ++pos;
        if (expectingValue_) ++filled_;  // null value
        expectingValue_ = true;
        continue;
      }
      token_.start();
      pos = continueToken(piece, pos);
    }
    return true;
  }

  // Adds the token's bytes from `pos` on; takes the token when it ends in
  // this piece. Returns where it stopped.
  std::size_t continueToken(std::string_view piece, std::size_t pos) {
    std::size_t end = pos;
    while (end < piece.size() && !endsValue(piece[end])) ++end;
    const bool ends = end < piece.size() || !source_.lineGoesOn();
    token_.add(piece.substr(pos, end - pos), ends);
    if (end < piece.size()) takeToken();
    return end;
  }

  void takeToken() {
    token_.finish();
    expectingValue_ = false;
    if (!token_.repeated()) {
      *slots_[filled_++] = number(token_.number());
      return;
    }
    const std::size_t count = token_.count();
    if (count == 0) invalid(token_.shown());
    if (token_.nullsOnly()) {
      filled_ = remaining() < count ? slots_.size() : filled_ + count;
      return;
    }
    const float value = number(token_.number());
    for (std::size_t r = 0; r < count && filled_ < slots_.size(); ++r) *slots_[filled_++] = value;
  }

  float number(const NumberReader& token) {
    float value = 0.0f;
    switch (token.value(value)) {
      case NumberReader::Status::kOk:
        return value;
      case NumberReader::Status::kBeyondRange:
        throw InputError(source_.name(), source_.lineNumber(),
                         "number beyond single precision " + quoted(token.shown()));
      case NumberReader::Status::kInvalid:
        break;
    }
    invalid(token.shown());
  }

  [[noreturn]] void invalid(std::string_view shown) {
    throw InputError(source_.name(), source_.lineNumber(), "invalid number " + quoted(shown));
  }

  std::size_t remaining() const { return slots_.size() - filled_; }

  LineSource& source_;
  std::span<float* const> slots_;
  std::size_t filled_ = 0;
  bool expectingValue_ = true;  // at the start of a record a comma gives a null
  TokenReader token_;
};

}  // namespace

void readFreeFormat(LineSource& source, std::span<float* const> slots) {
  RecordReader(source, slots).read();
}

}  // namespace korvant
