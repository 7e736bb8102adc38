#pragma once
// The digest that korvant-duty's shards carry, computed here from its
// definition for the tests: 64-bit FNV-1a over the bytes' 64-bit
// little-endian words, the last 0 to 7 bytes one at a time.

#include <cstdint>
#include <string>

namespace test_support {

inline std::uint64_t wordFnv1a(const std::string& bytes) {
  constexpr std::uint64_t prime = 0x100000001b3u;
  std::uint64_t h = 0xcbf29ce484222325u;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word = 0;
    for (int b = 0; b < 8; ++b) {
      word |= std::uint64_t{static_cast<unsigned char>(bytes[i + b])} << (8 * b);
    }
    h = (h ^ word) * prime;
  }
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * prime;
  return h;
}

}  // namespace test_support
