// UTF-16 text helpers shared by the Markdown parsers.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace markdown {

using U16 = std::u16string;
using U16View = std::u16string_view;

// Conversions at the library's edges; broken input becomes U+FFFD.
U16 toU16(std::string_view utf8);
std::string toUtf8(U16View text);

// White space in the renderer's sense (9-13, 32, 133, 160, 5760, 8192-8202, 8232, 8233,
// 8239, 8287, 12288, 65279).
inline bool isWhite(char16_t c) {
  if (c > 32 && c < 133) return false;
  return (c >= 9 && c <= 13) || c == 32 || c == 133 || c == 160 || c == 5760 ||
         (c >= 8192 && c <= 8202) || c == 8232 || c == 8233 || c == 8239 || c == 8287 ||
         c == 12288 || c == 65279;
}
// The view without leading white space.
inline U16View trimLeftView(U16View s) {
  size_t a = 0;
  while (a < s.size() && isWhite(s[a])) ++a;
  return s.substr(a);
}
// The view without white space at either end.
inline U16View trimView(U16View s) {
  size_t a = 0, b = s.size();
  while (a < b && isWhite(s[a])) ++a;
  while (b > a && isWhite(s[b - 1])) --b;
  return s.substr(a, b - a);
}
// The view without white space at its end.
inline U16View trimRightView(U16View s) {
  size_t b = s.size();
  while (b > 0 && isWhite(s[b - 1])) --b;
  return s.substr(0, b);
}
// Unicode whitespace for emphasis flanking (CommonMark): tab, LF, FF, CR, space, Zs.
bool isUnicodeWhitespace(int cp);
// ASCII punctuation, or a code point above 127 in category P or S.
bool isUnicodePunctuation(int cp);
bool isAsciiPunctuation(int c);
inline bool isAsciiDigit(int c) {
  return c >= '0' && c <= '9';
}
inline bool isAsciiLetter(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool isAsciiAlnum(int c) {
  return isAsciiDigit(c) || isAsciiLetter(c);
}
inline bool isBlankChar(char16_t c) {
  return c == u' ' || c == u'\t';
}

// Code point at / just before i, joining surrogate pairs; -1 out of range.
int codePointAt(U16View text, size_t i);
int codePointBefore(U16View text, size_t i);
void appendCodePoint(U16& out, int cp);

U16 trim(U16View s);
U16 trimLeft(U16View s);
U16 trimRight(U16View s);
bool isBlank(U16View s);
// Indentation in columns (space 1, tab 4) of the leading spaces and tabs.
int indentColumns(U16View s);
U16 toLowerAscii(U16View s);
// Whether `text` holds `word` (lower case) at `p`, ASCII letters in either case.
bool matchesIgnoringCase(U16View text, size_t p, U16View word);
bool startsWith(U16View s, U16View prefix);
bool endsWith(U16View s, U16View suffix);
bool contains(U16View s, U16View part);
U16 replaceAll(U16View s, U16View from, U16View to);
// The first `c` at or after `from` (npos when none). std::u16string_view::find looks at one
// code unit at a time; this compares eight at once where the processor can.
size_t findUnit(U16View s, char16_t c, size_t from = 0);
// The first of `a`, `b` or `c` at or after `from` (npos when none).
size_t findAnyOf(U16View s, size_t from, char16_t a, char16_t b, char16_t c);
// The first of `a` or `b` at or after `from` (npos when none).
size_t findEither(U16View s, size_t from, char16_t a, char16_t b);
// Whether `s` holds `a` or `b`.
bool holdsEither(U16View s, char16_t a, char16_t b);
// Whether `s` starts with `prefix`, compared as memory.
inline bool startsWithUnits(U16View s, U16View prefix) {
  return s.size() >= prefix.size() &&
         (prefix.empty() ||
          std::memcmp(s.data(), prefix.data(), prefix.size() * sizeof(char16_t)) == 0);
}
// "\r\n" and then lone "\r" become "\n" (only when the text holds a carriage return).
U16 normalizeLineEnds(U16View s);

}  // namespace markdown
