#pragma once

// UTF-8 <-> UTF-16 conversion and code point iteration. Broken input is never undefined
// behaviour: each maximal invalid UTF-8 subsequence (as Unicode recommends for substitution)
// and each lone surrogate becomes one U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace textconv {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Utf8Char {
  char32_t codePoint;  // U+FFFD when invalid
  std::size_t length;  // bytes consumed, at least 1
  bool valid;
};

// The character starting at byte `i` (i < text.size()).
Utf8Char decodeUtf8(std::string_view text, std::size_t i);

// The code point at unit `i` (i < text.size()); `i` moves past it. A lone surrogate is U+FFFD.
inline char32_t nextCodePoint(std::u16string_view text, std::size_t& i) {
  const char32_t u = text[i++];
  if (u >= 0xD800 && u <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
    return 0x10000 + ((u - 0xD800) << 10) + (char32_t(text[i++]) - 0xDC00);
  }
  return u >= 0xD800 && u <= 0xDFFF ? kReplacement : u;
}

// Appends `cp` (at most U+10FFFF; surrogates are the caller's concern).
void appendUtf8(std::string& out, char32_t cp);
inline void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace textconv
