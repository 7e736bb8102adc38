#include "analysis/records/line_source.h"

#include <cstring>
#include <system_error>

#include "analysis/records/input_error.h"
#include "analysis/records/stop_request.h"

namespace korvant {
namespace {

constexpr char kCtrlZ = '\x1a';
// Room for a held line and the two bytes kept back behind it.
constexpr std::size_t kBufferBytes = LineSource::kHeldBytes + 2;

std::string readFailure(const std::ios_base::failure& failure) {
  const std::error_code code = failure.code();
  const bool fromTheSystem =
      code.category() == std::generic_category() || code.category() == std::system_category();
  return fromTheSystem ? "cannot read the data file: " + code.message()
                       : std::string("cannot read the data file");
}

}  // namespace

LineSource::LineSource(std::istream& in, std::string name)
    : in_(in), name_(std::move(name)), buffer_(new char[kBufferBytes]) {}

bool LineSource::fill() {
  if (stream_ended_) return false;
  std::streambuf& stream = *in_.rdbuf();
  try {
    if (stream.sgetc() == std::char_traits<char>::eof()) {
      stream_ended_ = true;
      return false;
    }
    const std::streamsize available = stream.in_avail();
    const std::size_t room = kBufferBytes - end_;
    const std::size_t wanted =
        available > 0 && static_cast<std::size_t>(available) < room ? available : room;
    end_ += static_cast<std::size_t>(stream.sgetn(buffer_.get() + end_, wanted));
  } catch (const std::ios_base::failure& failure) {
    in_.setstate(std::ios_base::badbit);
    throw InputError(name_, line_number_, readFailure(failure));
  }
  return true;
}

void LineSource::compact() {
  if (begin_ == 0) return;
  std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
}

std::string_view LineSource::take(End& end) {
  for (;;) {
    const char* start = buffer_.get() + begin_;
    if (const void* lf = std::memchr(start, '\n', end_ - begin_)) {
      const std::size_t length = static_cast<const char*>(lf) - start;
      begin_ += length + 1;
      end = End::kLineEnd;
      return {start, length};
    }
    if (stream_ended_) {
      const std::size_t length = end_ - begin_;
      begin_ = end_;
      end = End::kFileEnd;
      return {start, length};
    }
    if (end_ == kBufferBytes && begin_ == 0) {
      begin_ = end_ - 2;
      end = End::kNone;
      return {start, begin_};
    }
    compact();
    fill();
  }
}

bool LineSource::next(std::string_view& line) {
  if (stepped_back_) {
    stepped_back_ = false;
    line_cut_ = line_cut_at_next_;
    line = line_;
    return true;
  }
  if (at_end_) return false;
  std::string_view rest;
  while (line_cut_ && more(rest)) {
  }
  if (const int signal = stopRequested()) [[unlikely]] {
    throw RunStopped(signal, "after line " + std::to_string(line_number_) + " of " + name_);
  }
  if (begin_ == end_) {
    begin_ = end_ = 0;
    if (!fill()) {
      at_end_ = true;
      return false;
    }
  }
  End end = End::kNone;
  std::string_view text = take(end);
  if (end == End::kFileEnd && text.empty()) {
    at_end_ = true;
    return false;
  }
  if (!text.empty() && text.front() == kCtrlZ) {
    at_end_ = true;
    return false;
  }
  if (end == End::kFileEnd && !text.empty() && text.back() == kCtrlZ) text.remove_suffix(1);
  if (end != End::kNone && !text.empty() && text.back() == '\r') text.remove_suffix(1);
  line_cut_ = line_cut_at_next_ = end == End::kNone;
  ++line_number_;
  has_line_ = true;
  line_ = text;
  line = text;
  return true;
}

bool LineSource::more(std::string_view& piece) {
  if (!line_cut_) return false;
  line_cut_at_next_ = false;  // the pieces are not kept: no step back now
  has_line_ = false;
  compact();
  fill();
  End end = End::kNone;
  std::string_view text = take(end);
  if (end == End::kFileEnd && !text.empty() && text.back() == kCtrlZ) text.remove_suffix(1);
  if (end != End::kNone && !text.empty() && text.back() == '\r') text.remove_suffix(1);
  line_cut_ = end == End::kNone;
  piece = text;
  return true;
}

void LineSource::stepBack() {
  if (!at_end_ && has_line_) stepped_back_ = true;
}

}  // namespace korvant
