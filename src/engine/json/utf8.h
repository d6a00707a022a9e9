#pragma once
// UTF-8 decoding shared by the JSON parser's messages and the writer.
#include <cstddef>
#include <string_view>

namespace fw::utf8 {

// Decodes the sequence that starts at `i`. Returns its length in bytes and sets
// `cp`, or returns 0 for a byte that starts no well-formed sequence (overlong
// forms, surrogates, values above U+10FFFF, truncation).
inline std::size_t Decode(std::string_view s, std::size_t i, char32_t& cp) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  unsigned char c = byte(0);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  std::size_t length = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > s.size()) return 0;
  char32_t value = c & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(k) & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  cp = value;
  return length;
}

}  // namespace fw::utf8
