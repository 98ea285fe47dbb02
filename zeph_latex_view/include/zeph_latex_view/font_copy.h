#pragma once
// A copy of a math font whose cmap also maps U+F0000 + glyph id to every glyph, so any glyph
// can be drawn as text.

#include <cstdint>
#include <vector>

namespace zeph::latex {

struct FontCopyRequest;

struct CmapGroup {
  std::uint32_t start = 0, end = 0, glyph = 0;
  bool operator==(const CmapGroup&) const = default;
};

// Pairs are (code point, glyph) flattened, sorted by code point.
std::vector<CmapGroup> cmapGroups(const std::vector<std::uint32_t>& pairs, int glyphCount);
std::vector<std::uint8_t> cmapTable(const std::vector<CmapGroup>& groups);
// Sum of big-endian words over length rounded up to 4; bytes past the buffer count as 0.
std::uint32_t sfntChecksum(const std::uint8_t* data, std::size_t size, std::size_t start,
                           std::size_t length);
// Runs on a worker thread: touches only the request.
std::vector<std::uint8_t> buildFontCopy(const FontCopyRequest& request);

}  // namespace zeph::latex
