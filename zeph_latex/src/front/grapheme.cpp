/*
 * Measures the first user-perceived character of a text in UTF-16 units, following the Unicode
 * grapheme cluster rules. Each code point is decoded, classified through generated range tables
 * and compared with the class before it. Three running states cover what a pair of classes can't
 * show: emoji sequences, Indic conjuncts and runs of RI.
 */
#include "grapheme.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace zeph::latex {
namespace {

#include "generated/grapheme_tables.inc"

// The generated tables store these values as plain numbers in their third column, so the order
// here must match them.
enum Gcb : std::uint32_t {
  Other,
  CR,
  LF,
  Control,
  Extend,
  ZWJ,
  RI,
  Prepend,
  SpacingMark,
  L,
  V,
  T,
  LV,
  LVT
};
enum InCB : std::uint32_t { NoneCB, Linker, Consonant, ExtendCB };

// Binary search over a flat array whose rows start with an inclusive first and last code point. N
// counts numbers, not rows, and the rows must be sorted and must not overlap.
template <std::size_t N, std::size_t Stride>
const std::uint32_t* findRange(const std::uint32_t (&table)[N], char32_t c) {
  std::size_t lo = 0, hi = N / Stride;
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    const std::uint32_t* row = table + mid * Stride;
    if (c < row[0]) {
      hi = mid;
    } else if (c > row[1]) {
      lo = mid + 1;
    } else {
      return row;
    }
  }
  return nullptr;
}

std::uint32_t gcbOf(char32_t c) {
  if (c < 0x20) return c == '\r' ? CR : c == '\n' ? LF : Control;
  if (c < 0x7F) return Other;
  const std::uint32_t* row = findRange<std::size(kGraphemeBreakRanges), 3>(kGraphemeBreakRanges, c);
  return row ? row[2] : Other;
}

bool isPictographic(char32_t c) {
  return c >= 0xA9 &&
         findRange<std::size(kPictographicRanges), 2>(kPictographicRanges, c) != nullptr;
}

std::uint32_t incbOf(char32_t c) {
  if (c < 0x300) return NoneCB;
  const std::uint32_t* row = findRange<std::size(kConjunctBreakRanges), 3>(kConjunctBreakRanges, c);
  return row ? row[2] : NoneCB;
}

char32_t decodeAt(std::u16string_view text, std::size_t i, std::size_t& len) {
  const char16_t u = text[i];
  // A valid surrogate pair is combined: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. An
  // unpaired surrogate is returned as it is with length 1, so the caller still advances.
  if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
      text[i + 1] < 0xE000) {
    len = 2;
    return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
  }
  len = 1;
  return u;
}

}  // namespace

// Returns 0 for empty text, otherwise at least the length of the first code point.
std::size_t firstGraphemeLength(std::u16string_view text) {
  if (text.empty()) return 0;
  std::size_t len;
  char32_t c = decodeAt(text, 0, len);
  std::uint32_t prev = gcbOf(c);
  std::size_t i = len;
  int riCount = prev == RI ? 1 : 0;
  // Emoji: an Extended_Pictographic followed by Extend* (then ZWJ) may continue.
  int emoji = isPictographic(c) ? 1 : 0;  // 1: pictograph seen (Extend* after it), 2: then ZWJ
  // Indic conjuncts: 1 after a consonant, 2 after a consonant and a linker (extends allowed).
  std::uint32_t cb = incbOf(c);
  int conjunct = cb == Consonant ? 1 : 0;
  while (i < text.size()) {
    const char32_t n = decodeAt(text, i, len);
    const std::uint32_t cur = gcbOf(n);
    const std::uint32_t ncb = incbOf(n);
    const bool pict = isPictographic(n);
    bool join;
    // This must come before the control test, which would otherwise split CR LF.
    if (prev == CR && cur == LF) {
      join = true;
    } else if (prev == CR || prev == LF || prev == Control || cur == CR || cur == LF ||
               cur == Control) {
      join = false;
    } else if (prev == L && (cur == L || cur == V || cur == LV || cur == LVT)) {
      join = true;
    } else if ((prev == LV || prev == V) && (cur == V || cur == T)) {
      join = true;
    } else if ((prev == LVT || prev == T) && cur == T) {
      join = true;
    } else if (cur == Extend || cur == ZWJ || cur == SpacingMark || prev == Prepend) {
      join = true;
    } else if (conjunct == 2 && ncb == Consonant) {
      join = true;
    } else if (emoji == 2 && pict) {
      join = true;
    } else if (prev == RI && cur == RI) {
      // riCount includes the previous code point, so an odd count means its partner is still open.
      // Four in a row therefore split into two and two.
      join = riCount % 2 == 1;
    } else {
      join = false;
    }
    // Leaves before the states advance, since n belongs to the next cluster.
    if (!join) break;
    // Advance the states.
    if (emoji >= 1) {
      if (cur == Extend && emoji == 1) {
      } else if (cur == ZWJ && emoji == 1) {
        emoji = 2;
      } else {
        // Any other code point ends the emoji sequence, unless it is a pictograph, which starts a
        // new one.
        emoji = pict ? 1 : 0;
      }
    } else if (pict) {
      emoji = 1;
    }
    if (ncb == Consonant) {
      conjunct = 1;
    } else if (conjunct >= 1 && ncb == Linker) {
      // A linker counts only after a consonant. ExtendCB keeps the state, so marks may stand
      // between the linker and the next consonant.
      conjunct = 2;
    } else if (conjunct >= 1 && ncb == ExtendCB) {
    } else {
      conjunct = 0;
    }
    riCount = cur == RI ? riCount + 1 : 0;
    prev = cur;
    i += len;
  }
  return i;
}

}  // namespace zeph::latex
