#pragma once
// Where written records go. A record is the full text of one line, column 1
// (the carriage-control character) included, without a line end.

#include <string>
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

  // Where writeRecord builds each record: kept between records, so that
  // writing one allocates nothing once warm. A sink is written by one thread
  // at a time, so each thread builds in a buffer of its own; not a
  // thread_local, which mingw-w64's thread exit frees after use.
  std::string& recordScratch() { return recordScratch_; }

 private:
  std::string recordScratch_;
};

}  // namespace korvant
