/*
 * Flattens an opened font into plain numbers next to its bytes: the glyph count, the character map
 * and the table directory. The lists are sorted, so their order does not depend on how the font
 * hands out its code points and tags.
 */
#include "zeph_latex/font/font_copy_request.h"

#include <algorithm>

#include "zeph_latex/font/opentype_font.h"

namespace zeph::latex {

std::optional<FontCopyRequest> FontCopyRequest::of(const OpenTypeFont& font) {
  auto m = font.tableOffset("maxp");
  if (!m) return std::nullopt;
  FontCopyRequest req;
  req.bytes = font.bytes();
  req.glyphCount = static_cast<int>(font.reader().u16(*m + 4));
  std::vector<std::uint32_t> cps;
  // Code points from 0xF0000 up, the private use planes 15 and 16, are left out.
  for (std::uint32_t cp : font.codePoints())
    if (cp < 0xF0000) cps.push_back(cp);
  std::sort(cps.begin(), cps.end());
  for (std::uint32_t cp : cps) {
    // The list alternates code point and glyph, two numbers per character.
    req.cmap.push_back(cp);
    req.cmap.push_back(static_cast<std::uint32_t>(font.glyphForCodePoint(cp)));
  }
  std::vector<std::string> tags = font.tableTags();
  std::sort(tags.begin(), tags.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  });
  for (const std::string& tag : tags) {
    std::uint32_t v = 0;
    // Packs the tag with its first character highest, so "maxp" becomes 0x6D617870. Tables take
    // three numbers each: tag, offset, length.
    for (unsigned char c : tag) v = v * 256 + c;
    req.tables.push_back(v);
    req.tables.push_back(*font.tableOffset(tag));
    req.tables.push_back(*font.tableLength(tag));
  }
  return req;
}

}  // namespace zeph::latex
