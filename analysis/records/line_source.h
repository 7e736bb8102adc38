#pragma once
// The data file as a sequence of lines, read forwards with a one-line step
// back. A CR before the LF is not part of a line; a Ctrl-Z (0x1A) that starts
// a line, or is the last byte of the file, ends the file.

#include <istream>
#include <string>
#include <string_view>

namespace korvant {

class LineSource {
 public:
  LineSource(std::istream& in, std::string name);

  // The next line, without its line end; false at the end of the file (and
  // at every call after it). Throws InputError when the stream fails.
  bool next(std::string_view& line);

  // The line last returned by next() is returned once more by the next call.
  // At the end of the file the end is met again.
  void stepBack();

  // Number of the line last returned (1 for the first line), 0 before any.
  int lineNumber() const { return line_number_; }
  const std::string& name() const { return name_; }

 private:
  std::istream& in_;
  std::string name_;
  std::string line_;
  int line_number_ = 0;
  bool stepped_back_ = false;
  bool at_end_ = false;
};

}  // namespace korvant
