/*
 * Converts test strings between Unicode encodings: utf8 turns UTF-16 into printable bytes, and
 * fromCodePoints builds UTF-16 from whole code points.
 */
#pragma once

#include <string>
#include <string_view>

// UTF-16 to UTF-8 for readable assertions.
inline std::string utf8(std::u16string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    // A high and a low surrogate join into one code point, and ++i skips the second unit: 0xD83D
    // 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired one falls through to the
    // three-byte form.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

inline std::u16string fromCodePoints(std::u32string_view cps) {
  std::u16string out;
  for (char32_t c : cps) {
    if (c >= 0x10000) {
      // Above 0xFFFF the ten high bits of the remainder go first, the ten low bits second.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}
