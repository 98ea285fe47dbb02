/*
 * Supplies the UTF-16 text primitives: conversion, searching for single units, character classes,
 * code point access, trimming and replacement. The searches compare eight units at a time where
 * SSE2 is available and otherwise fall to a plain loop with the same results. Positions are
 * indexes of code units from the start of the view, not of code points. The punctuation test
 * depends on a generated table of ranges.
 */
#include "markdown/text.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "textconv/utf.h"

namespace markdown {

namespace {
struct PunctRange {
  unsigned lo, hi;
};
#include "punct_ranges.inc"
}  // namespace

U16 toU16(std::string_view s) {
  return textconv::utf8ToUtf16(s);
}

std::string toUtf8(U16View s) {
  return textconv::utf16ToUtf8(s);
}

// Returns an index into s, not relative to from, or npos if c does not occur.
size_t findUnit(U16View s, char16_t c, size_t from) {
  const char16_t* p = s.data();
  size_t n = s.size(), i = from;
#if defined(__SSE2__)
  const __m128i needle = _mm_set1_epi16(static_cast<short>(c));
  for (; i + 8 <= n; i += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // The byte mask has two bits for each 16-bit lane, so the bit index is halved: a first match
    // in lane 3 sets bits 6 and 7, and 6 >> 1 is 3.
    if (int m = _mm_movemask_epi8(_mm_cmpeq_epi16(v, needle)))
      return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(m)) >> 1);
  }
  if (i < n && n >= 8) {
    // The last few units: one load that ends at the end, the lanes before `i` masked off.
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 8));
    // With n = 10 and i = 8 the load starts at unit 2, and the shift by 12 keeps lanes 6 and 7,
    // which are units 8 and 9. Without the mask, a match before i could be reported.
    unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, needle))) &
                 (0xFFFFu << (2 * (i - (n - 8))));
    return m ? n - 8 + (__builtin_ctz(m) >> 1) : U16View::npos;
  }
#endif
  // Handles views shorter than eight units and builds without SSE2.
  for (; i < n; ++i)
    if (p[i] == c) return i;
  return U16View::npos;
}

// Works like findUnit, with the three comparisons merged before the mask is taken, so the earliest
// match wins whichever unit it is.
size_t findAnyOf(U16View s, size_t from, char16_t a, char16_t b, char16_t c) {
  const char16_t* p = s.data();
  size_t n = s.size(), i = from;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi16(static_cast<short>(a)),
                vb = _mm_set1_epi16(static_cast<short>(b)),
                vc = _mm_set1_epi16(static_cast<short>(c));
  for (; i + 8 <= n; i += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i eq = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)),
                              _mm_cmpeq_epi16(v, vc));
    if (int m = _mm_movemask_epi8(eq))
      return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(m)) >> 1);
  }
  // The overlapping load needs at least eight units in the view, or it would begin before the
  // data.
  if (i < n && n >= 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 8));
    __m128i eq = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)),
                              _mm_cmpeq_epi16(v, vc));
    unsigned m = static_cast<unsigned>(_mm_movemask_epi8(eq)) & (0xFFFFu << (2 * (i - (n - 8))));
    return m ? n - 8 + (__builtin_ctz(m) >> 1) : U16View::npos;
  }
#endif
  for (; i < n; ++i)
    if (p[i] == a || p[i] == b || p[i] == c) return i;
  return U16View::npos;
}

// The two-unit form of findAnyOf, with the same tail handling.
size_t findEither(U16View s, size_t from, char16_t a, char16_t b) {
  const char16_t* p = s.data();
  size_t n = s.size(), i = from;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi16(static_cast<short>(a)),
                vb = _mm_set1_epi16(static_cast<short>(b));
  for (; i + 8 <= n; i += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb))))
      return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(m)) >> 1);
  }
  if (i < n && n >= 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 8));
    unsigned m = static_cast<unsigned>(_mm_movemask_epi8(
                     _mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)))) &
                 (0xFFFFu << (2 * (i - (n - 8))));
    return m ? n - 8 + (__builtin_ctz(m) >> 1) : U16View::npos;
  }
#endif
  for (; i < n; ++i)
    if (p[i] == a || p[i] == b) return i;
  return U16View::npos;
}

// Needs no position, so any set bit is enough, and the remaining units go through the plain loop.
bool holdsEither(U16View s, char16_t a, char16_t b) {
  const char16_t* p = s.data();
  size_t n = s.size(), i = 0;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi16(static_cast<short>(a)),
                vb = _mm_set1_epi16(static_cast<short>(b));
  for (; i + 8 <= n; i += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb))))
      return true;
  }
#endif
  for (; i < n; ++i)
    if (p[i] == a || p[i] == b) return true;
  return false;
}

// Vertical tab (11) is not in the set, unlike in std::isspace.
bool isUnicodeWhitespace(int c) {
  return c == 9 || c == 10 || c == 12 || c == 13 || c == 32 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isAsciiPunctuation(int c) {
  return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
         (c >= 123 && c <= 126);
}

// Negative input, such as the -1 that codePointAt gives at the end of the text, is not
// punctuation. Symbols count as well, because the generator takes both the P and S categories.
bool isUnicodePunctuation(int cp) {
  if (cp < 0) return false;
  if (cp < 128) return isAsciiPunctuation(cp);
  auto* end = kPunctRanges + sizeof(kPunctRanges) / sizeof(kPunctRanges[0]);
  // Finds the first range starting after cp and steps back to the only one that could hold it; the
  // table must therefore be sorted and free of overlaps. With a range 0xA1 to 0xA9, the value 0xAA
  // lands on it and fails the upper bound.
  auto* it = std::upper_bound(kPunctRanges, end, static_cast<unsigned>(cp),
                              [](unsigned v, const PunctRange& r) { return v < r.lo; });
  if (it == kPunctRanges) return false;
  --it;
  return static_cast<unsigned>(cp) <= it->hi;
}

// Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. An unpaired
// surrogate is returned as it is, and -1 means past the end.
int codePointAt(U16View t, size_t i) {
  if (i >= t.size()) return -1;
  char16_t c = t[i];
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF)
    return 0x10000 + ((c - 0xD800) << 10) + (t[i + 1] - 0xDC00);
  return c;
}

// Looks at the character ending just before i, so i may equal the length; at the start of the text
// it gives -1.
int codePointBefore(U16View t, size_t i) {
  if (i == 0 || i > t.size()) return -1;
  char16_t c = t[i - 1];
  if (c >= 0xDC00 && c <= 0xDFFF && i >= 2 && t[i - 2] >= 0xD800 && t[i - 2] <= 0xDBFF)
    return 0x10000 + ((t[i - 2] - 0xD800) << 10) + (c - 0xDC00);
  return c;
}

void appendCodePoint(U16& out, int cp) {
  // Out-of-range values, including the -1 from the readers above, become the replacement
  // character.
  if (cp < 0 || cp > 0x10FFFF) cp = 0xFFFD;
  textconv::appendUtf16(out, static_cast<char32_t>(cp));
}

U16 trim(U16View s) {
  return U16(trimView(s));
}
U16 trimLeft(U16View s) {
  return U16(trimLeftView(s));
}
U16 trimRight(U16View s) {
  return U16(trimRightView(s));
}
// An empty view counts as blank.
bool isBlank(U16View s) {
  for (char16_t c : s)
    if (!isWhite(c)) return false;
  return true;
}
// A tab adds a flat four columns wherever it stands, so a space followed by a tab gives 5.
int indentColumns(U16View s) {
  int col = 0;
  for (char16_t c : s) {
    if (c == u' ')
      col += 1;
    else if (c == u'\t')
      col += 4;
    else
      break;
  }
  return col;
}
// The word must be given in lower case, since only the text is folded. The position is checked
// first so that the subtraction cannot wrap.
bool matchesIgnoringCase(U16View text, size_t p, U16View word) {
  if (p > text.size() || word.size() > text.size() - p) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char16_t c = text[p + i], w = word[i];
    // Folding is limited to letters in the word; otherwise '@' with bit 0x20 set would match a
    // backtick.
    if (c != w && !(isAsciiLetter(w) && (c | 0x20) == w)) return false;
  }
  return true;
}
U16 toLowerAscii(U16View s) {
  U16 out(s);
  for (auto& c : out)
    if (c >= u'A' && c <= u'Z') c = c + 32;
  return out;
}
bool startsWith(U16View s, U16View p) {
  // substr shortens to what is there, so a text shorter than the prefix simply compares unequal.
  return s.substr(0, p.size()) == p;
}
bool endsWith(U16View s, U16View p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}
bool contains(U16View s, U16View p) {
  return s.find(p) != U16View::npos;
}
// Inserted text is not searched again. The pattern must not be empty, because the position would
// then never advance.
U16 replaceAll(U16View s, U16View from, U16View to) {
  U16 out;
  size_t i = 0;
  while (true) {
    size_t j = s.find(from, i);
    if (j == U16View::npos) break;
    out.append(s.substr(i, j - i));
    out.append(to);
    i = j + from.size();
  }
  out.append(s.substr(i));
  return out;
}
// Both CRLF and a lone CR become one LF, so "a\r\n\rb" turns into "a\n\nb".
U16 normalizeLineEnds(U16View s) {
  if (s.find(u'\r') == U16View::npos) return U16(s);
  U16 out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'\r') {
      out += u'\n';
      if (i + 1 < s.size() && s[i + 1] == u'\n') ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace markdown
