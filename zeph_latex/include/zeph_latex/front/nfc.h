#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zeph::latex {

// Breakpoints (normalised offset, earlier offset), ascending, one entry wherever the
// difference between the two offsets changes. Empty when both texts share offsets.
using OffsetPairs = std::vector<std::pair<int, int>>;

struct NfcResult {
  std::u16string text;
  OffsetPairs map;  // from offsets of `text` back to the given text
};

// Unicode Normalization Form C with a map of offsets back to the input.
NfcResult toNfc(std::u16string_view text);

// Whether toNfc can change the text at all (some code unit at or above U+0300).
bool nfcMayChange(std::u16string_view text);

// Full canonical decomposition of one code point, in decomposition order (not reordered).
std::vector<char32_t> canonicalDecomposition(char32_t codePoint);

// Canonical combining class; 0 for starters.
int canonicalCombiningClass(char32_t codePoint);

}  // namespace zeph::latex
