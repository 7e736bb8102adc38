#include "analysis/records/line_source.h"

#include "analysis/records/input_error.h"

namespace korvant {

namespace {
constexpr char kCtrlZ = '\x1a';
}

LineSource::LineSource(std::istream& in, std::string name) : in_(in), name_(std::move(name)) {}

bool LineSource::next(std::string_view& line) {
  if (stepped_back_) {
    stepped_back_ = false;
    line = line_;
    return true;
  }
  if (at_end_) return false;
  if (!std::getline(in_, line_)) {
    if (in_.bad()) throw InputError(name_, line_number_, "cannot read the data file");
    at_end_ = true;
    return false;
  }
  const bool lastChunk = in_.eof();
  if (!line_.empty() && line_.front() == kCtrlZ) {
    at_end_ = true;
    return false;
  }
  if (lastChunk && !line_.empty() && line_.back() == kCtrlZ) line_.pop_back();
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  ++line_number_;
  line = line_;
  return true;
}

void LineSource::stepBack() {
  if (!at_end_ && line_number_ > 0) stepped_back_ = true;
}

}  // namespace korvant
