#pragma once
// An input error in a data file: reported as "FILE:LINE: message".

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvant {

class InputError : public std::runtime_error {
 public:
  InputError(const std::string& file, std::int64_t line, const std::string& message)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + message),
        file_(file),
        line_(line),
        message_(message) {}

  const std::string& file() const { return file_; }
  std::int64_t line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  std::int64_t line_;
  std::string message_;
};

inline constexpr std::size_t kShownBytes = 40;

// Bytes of the data file as a message shows them: printable ASCII as it is,
// every other byte as \xNN, so that a report never sends control characters
// to the terminal; more than `limit` bytes are cut and "..." follows.
inline std::string shownBytes(std::string_view bytes, std::size_t limit = kShownBytes) {
  std::string text;
  const std::size_t shown = bytes.size() < limit ? bytes.size() : limit;
  for (std::size_t i = 0; i < shown; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7f) {
      text.push_back(static_cast<char>(c));
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      text += hex;
    }
  }
  if (shown < bytes.size()) text += "...";
  return text;
}

}  // namespace korvant
