// The free-format record reader over arbitrary bytes. The first byte sets how
// many values a record takes (1 to 32); the rest is the file, read record by
// record until it ends or an input error stops it. A value that is read is
// always finite, and a file that is one number alone reads as the nearest
// float (the C library's strtof, an independent conversion, is the judge).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/records/free_format.h"
#include "analysis/records/input_error.h"
#include "analysis/records/line_source.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s: '%s'\n", what, text.c_str());
  std::abort();
}

// Nothing in `text` separates values, repeats them or ends a line or the file.
bool singleToken(const std::string& text) {
  return !text.empty() && text.find_first_of(" \t,/*\r\n\x1a") == std::string::npos;
}

void checkSingleNumber(const std::string& text) {
  std::istringstream in(text);
  korvant::LineSource source(in, "fuzz.dat");
  float value = 0.0f;
  try {
    korvant::readFreeFormat(source, {&value});
  } catch (const korvant::InputError&) {
    return;
  }
  std::string c = text;
  for (char& ch : c) {
    if (ch == 'd' || ch == 'D') ch = 'e';
  }
  char* end = nullptr;
  const float expected = std::strtof(c.c_str(), &end);
  if (end != c.c_str() + c.size()) fault("read a number the C library does not take", text);
  if (!(value == expected)) fault("number misread", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t count = 1 + data[0] % 32;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (singleToken(text)) checkSingleNumber(text);

  std::istringstream in(text);
  korvant::LineSource source(in, "fuzz.dat");
  std::vector<float> values(count, 0.0f);
  std::vector<float*> slots;
  for (float& v : values) slots.push_back(&v);
  try {
    std::string_view line;
    while (source.next(line)) {
      source.stepBack();
      korvant::readFreeFormat(source, slots);
      for (float v : values) {
        if (!std::isfinite(v)) fault("a value read is not finite", text);
      }
    }
  } catch (const korvant::InputError& error) {
    if (error.line() < 0 || error.line() > source.lineNumber()) fault("error line", error.what());
  }
  return 0;
}
