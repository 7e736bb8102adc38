/*
 * Compares the number writers and the free-format reader with the reference, bit pattern by bit
 * pattern, and records each difference in a Tally. checkPatterns picks the comparison for a
 * format, and checkRange feeds it consecutive patterns in blocks. A Tally carries no lock, so
 * concurrent callers each need their own and join them afterwards with merge.
 */
#include "verify/format_checks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "analysis/records/field.h"
#include "analysis/records/free_format.h"
#include "analysis/records/input_error.h"
#include "analysis/records/line_source.h"
#include "dimensioning/number_text.h"
#include "verify/reference_format.h"

namespace verify {
namespace {

constexpr Format kFormats[] = {Format::Fixed10_3, Format::Fixed16_6, Format::Exponent12_5,
                               Format::NumberText, Format::FreeFormatRead};

// An exponent field of all ones marks infinities and NaNs: 0x7f7fffff holds 0xfe and is finite,
// 0x7f800000 holds 0xff and is not.
bool isFinite(std::uint32_t bits) { return ((bits >> 23) & 0xff) != 0xff; }

// Without a precision, to_chars writes the fewest digits that read back to the same float. It adds
// no terminator, so the string is built from the returned end.
std::string shortest(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string quoted(std::string_view text) {
  std::string q;
  q.reserve(text.size() + 2);
  q.push_back('|');
  q.append(text);
  q.push_back('|');
  return q;
}

// Handles the fixed-width formats alone; another format returns before it is counted.
void checkField(Format format, std::uint32_t bits, Tally& tally) {
  const float value = floatFromBits(bits);
  int width = 0;
  int decimals = 0;
  Text expected;
  char actual[sizeof Text::bytes];
  switch (format) {
    case Format::Fixed10_3:
    case Format::Fixed16_6:
      width = format == Format::Fixed10_3 ? 10 : 16;
      decimals = format == Format::Fixed10_3 ? 3 : 6;
      expected = referenceFixed(value, width, decimals);
      korvant::writeFixedField(actual, value, width, decimals);
      break;
    case Format::Exponent12_5:
      width = 12;
      decimals = 5;
      expected = referenceExponent(value, width, decimals);
      korvant::writeExponentField(actual, value, width, decimals);
      break;
    default:
      return;
  }
  ++tally.checked;
  // The view spans exactly width characters, so padding is compared too and no terminator is
  // needed.
  const std::string_view got(actual, static_cast<std::size_t>(width));
  if (got != expected.view()) tally.add({bits, quoted(expected.view()), quoted(got)});
}

void checkNumberText(std::uint32_t bits, Tally& tally) {
  const float value = floatFromBits(bits);
  const Text expected = referenceNumberText(value);
  const std::string got = dalmeno::numberText(value);
  ++tally.checked;
  if (got != expected.view()) tally.add({bits, quoted(expected.view()), quoted(got)});
}

// Reads `count` values from one line through the data-file reader.
std::string readBack(const std::string& line, float* values, std::size_t count) {
  std::vector<float*> slots(count);
  for (std::size_t i = 0; i < count; ++i) slots[i] = &values[i];
  std::istringstream in(line);
  korvant::LineSource source(in, "values");
  // An InputError becomes the returned message, while an empty result tells the caller that the
  // values were read. Other exceptions pass through.
  try {
    korvant::readFreeFormat(source, slots);
  } catch (const korvant::InputError& error) {
    return error.what();
  }
  return {};
}

// Comparing bits rather than floats keeps the two zeros apart: 0x80000000 read back as 0x00000000
// is a mismatch although the values compare equal.
void compareReadBack(std::uint32_t bits, float read, Tally& tally) {
  if (bitsOf(read) != bits) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", bitsOf(read));
    tally.add(
        {bits, shortest(floatFromBits(bits)), std::string(hex) + " (" + shortest(read) + ")"});
  }
}

// The shortest texts of the finite patterns, many to a line, read as one
// record; a line the reader refuses is read again value by value to name the
// culprits.
void checkFreeFormat(std::span<const std::uint32_t> patterns, Tally& tally) {
  constexpr std::size_t kBatch = 2048;
  std::vector<std::uint32_t> batch;
  std::vector<float> read(kBatch);
  std::string line;
  batch.reserve(kBatch);
  // The longest shortest text of a float has 15 characters, as in -1.17549435e-38; with the blank
  // between values that makes 16 each.
  line.reserve(kBatch * 16);
  auto flush = [&] {
    if (batch.empty()) return;
    // Clears the previous batch's values, so that a slot the reader left alone is not compared
    // with an old number.
    std::fill(read.begin(), read.end(), 0.0f);
    const std::string error = readBack(line, read.data(), batch.size());
    if (error.empty()) {
      for (std::size_t i = 0; i < batch.size(); ++i) compareReadBack(batch[i], read[i], tally);
    } else {
      for (const std::uint32_t bits : batch) {
        float one = 0.0f;
        const std::string alone = readBack(shortest(floatFromBits(bits)), &one, 1);
        if (alone.empty()) {
          compareReadBack(bits, one, tally);
        } else {
          tally.add({bits, shortest(floatFromBits(bits)), alone});
        }
      }
    }
    // Each value counts once, even when a refused line made it be read a second time.
    tally.checked += batch.size();
    batch.clear();
    line.clear();
  };
  for (const std::uint32_t bits : patterns) {
    if (!isFinite(bits)) continue;
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, floatFromBits(bits)).ptr;
    if (!line.empty()) line.push_back(' ');
    line.append(text, end);
    batch.push_back(bits);
    if (batch.size() == kBatch) flush();
  }
  // Handles the remainder: 5000 finite patterns flush twice at 2048 and leave 904 for this call.
  flush();
}

}  // namespace

std::span<const Format> allFormats() { return kFormats; }

const char* formatName(Format format) {
  switch (format) {
    case Format::Fixed10_3:
      return "F10.3";
    case Format::Fixed16_6:
      return "F16.6";
    case Format::Exponent12_5:
      return "1PE12.5";
    case Format::NumberText:
      return "number text";
    case Format::FreeFormatRead:
      return "free-format read-back";
  }
  return "?";
}

// Fixed-width fields have an expected text for infinities and NaNs too, a row of asterisks,
// whereas referenceNumberText throws on them.
bool appliesTo(Format format, std::uint32_t bits) {
  return format == Format::NumberText || format == Format::FreeFormatRead ? isFinite(bits) : true;
}

void Tally::add(Mismatch mismatch) {
  ++mismatches;
  // With the list full, a pattern not below the largest kept one is only counted. Otherwise it is
  // inserted in order and the largest drops out: adding 3 to 2, 4, ... 16 puts it after 2 and
  // removes 16.
  if (first.size() == kKept && mismatch.bits >= first.back().bits) return;
  const auto at =
      std::lower_bound(first.begin(), first.end(), mismatch.bits,
                       [](const Mismatch& m, std::uint32_t bits) { return m.bits < bits; });
  first.insert(at, std::move(mismatch));
  if (first.size() > kKept) first.pop_back();
}

void Tally::merge(const Tally& other) {
  checked += other.checked;
  // The total is taken first because add raises mismatches for every entry it is given. Merging 10
  // mismatches, 8 of them kept, into 5 would otherwise end at 13 instead of 15.
  const std::uint64_t total = mismatches + other.mismatches;
  for (const Mismatch& m : other.first) add(m);
  mismatches = total;
}

void checkPatterns(Format format, std::span<const std::uint32_t> patterns, Tally& tally) {
  switch (format) {
    case Format::FreeFormatRead:
      checkFreeFormat(patterns, tally);
      return;
    case Format::NumberText:
      for (const std::uint32_t bits : patterns) {
        if (appliesTo(format, bits)) checkNumberText(bits, tally);
      }
      return;
    default:
      for (const std::uint32_t bits : patterns) checkField(format, bits, tally);
      return;
  }
}

// The bounds are 64 bits wide because end may be 2^32, which a 32-bit counter could never reach.
// From 0 to 10000 the blocks are [0, 8192) and [8192, 10000); an empty range checks nothing.
void checkRange(Format format, std::uint64_t begin, std::uint64_t end, Tally& tally) {
  constexpr std::uint64_t kBlock = 8192;
  std::vector<std::uint32_t> block;
  block.reserve(kBlock);
  for (std::uint64_t start = begin; start < end; start += kBlock) {
    const std::uint64_t stop = std::min(end, start + kBlock);
    block.clear();
    for (std::uint64_t bits = start; bits < stop; ++bits)
      block.push_back(static_cast<std::uint32_t>(bits));
    checkPatterns(format, block, tally);
  }
}

std::string describe(std::uint32_t bits) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08x", bits);
  return std::string(hex) + " (" + shortest(floatFromBits(bits)) + ")";
}

}  // namespace verify
