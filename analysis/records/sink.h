#pragma once
// Where written records go. A record is the full text of one line, column 1
// (the carriage-control character) included, without a line end.

#include <string_view>

namespace korvant {

class Sink {
 public:
  virtual ~Sink() = default;
  virtual void record(std::string_view text) = 0;
};

}  // namespace korvant
