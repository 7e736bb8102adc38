#pragma once
// The data file as a sequence of lines, read forwards with a one-line step
// back. A CR before the LF is not part of a line; a Ctrl-Z (0x1A) that starts
// a line, or is the last byte of the file, ends the file.
//
// Memory stays bounded whatever the file holds (a file without line ends, an
// archive picked by mistake): a line is held whole up to kHeldBytes; the rest
// of a longer line comes a piece at a time from more(), and whatever of it is
// not asked for is passed over as it streams in.

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace korvant {

class LineSource {
 public:
  static constexpr std::size_t kHeldBytes = 64 * 1024;

  LineSource(std::istream& in, std::string name);

  // The next line without its line end, or its first kHeldBytes bytes when
  // it is longer; false at the end of the file (and at every call after it).
  // The text stays valid until the next call of next() or more(). Throws
  // InputError when the stream fails, RunStopped when a stop was requested.
  bool next(std::string_view& line);

  // The next piece of the line that next() returned cut; false once the
  // line has ended (at once for a line returned whole).
  bool more(std::string_view& piece);

  // Whether more() has a further piece of the current line.
  bool lineGoesOn() const { return line_cut_; }

  // The line last returned by next() is returned once more by the next call.
  // At the end of the file the end is met again. Not after more(): the
  // pieces are not kept.
  void stepBack();

  // Number of the line last returned (1 for the first line), 0 before any.
  std::int64_t lineNumber() const { return line_number_; }
  const std::string& name() const { return name_; }

 private:
  enum class End { kLineEnd, kFileEnd, kNone };
  // Appends what the stream has to the buffer; false at its end.
  bool fill();
  // The next part of the current line from the buffer: up to its end, or as
  // much as the buffer holds, keeping back the two bytes that may be a CR and
  // a final Ctrl-Z.
  std::string_view take(End& end);
  void compact();

  std::istream& in_;
  std::string name_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;  // unread bytes: [begin_, end_)
  std::size_t end_ = 0;
  std::string_view line_;          // the last line returned by next()
  bool line_cut_ = false;          // its rest is still to come
  bool line_cut_at_next_ = false;  // line_cut_ as next() returned it, for a step back
  bool has_line_ = false;
  bool stepped_back_ = false;
  bool stream_ended_ = false;
  bool at_end_ = false;
  std::int64_t line_number_ = 0;
};

}  // namespace korvant
