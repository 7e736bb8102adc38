// The calculator's answer readers over one arbitrary answer line: the numeric
// reader and the text reader. A number read is finite and is the nearest
// float to the text typed (the C library's strtof, an independent
// conversion, is the judge); "Overflow" is given exactly when the text is
// beyond the single-precision range. A text read is a part of the line.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "dimensioning/answers.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& line) {
  std::fprintf(stderr, "%s: '%s'\n", what, line.c_str());
  std::abort();
}

void checkNumber(const std::string& line) {
  const dalmeno::NumberAnswer answer = dalmeno::readNumber(line);
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) {
    if (answer.kind != dalmeno::NumberAnswer::Kind::Number || answer.value != 0.0f) {
      fault("a blank answer is not 0", line);
    }
    return;
  }
  if (answer.kind == dalmeno::NumberAnswer::Kind::Redo) return;
  const std::string number = line.substr(first, line.find_last_not_of(' ') - first + 1);
  if (number.find('\0') != std::string::npos) fault("read a number with a NUL in it", line);
  errno = 0;
  char* end = nullptr;
  const float expected = std::strtof(number.c_str(), &end);
  if (end != number.c_str() + number.size())
    fault("read a number the C library does not take", line);
  if (answer.kind == dalmeno::NumberAnswer::Kind::Overflow) {
    if (!std::isinf(expected)) fault("overflow of a number in range", line);
    return;
  }
  if (!std::isfinite(answer.value)) fault("a number read is not finite", line);
  if (!(answer.value == expected)) fault("number misread", line);
}

void checkText(const std::string& line) {
  const std::optional<std::string> text = dalmeno::readText(line);
  if (text && line.find(*text) == std::string::npos) fault("a text answer not in its line", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  checkNumber(line);
  checkText(line);
  return 0;
}
