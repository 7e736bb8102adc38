#pragma once
// Where written records go. A record is the full text of one line, column 1
// (the carriage-control character) included, without a line end.

#include <string_view>

namespace korvant {

class Sink {
 public:
  virtual ~Sink() = default;
  virtual void record(std::string_view text) = 0;

  // Several records at once, each followed by "\n" (a table formatted
  // beforehand). A disk file stores the block as it is; any other sink takes
  // its records one by one.
  virtual void records(std::string_view block) {
    while (!block.empty()) {
      const std::size_t end = block.find('\n');
      if (end == std::string_view::npos) {
        record(block);
        return;
      }
      record(block.substr(0, end));
      block.remove_prefix(end + 1);
    }
  }
};

}  // namespace korvant
