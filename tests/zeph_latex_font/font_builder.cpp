/*
 * Serialises hand-made tables into one sfnt file: buildFont writes the directory first, then the
 * table bytes at the offsets it worked out, and the other functions produce small big-endian table
 * bodies to pass to it, zero-filled up to the fields they set.
 */
#include "font_builder.h"

namespace fonttest {

std::vector<std::uint8_t> buildFont(const std::vector<Table>& tables, std::uint32_t version) {
  Bytes out;
  out.u32(version).u16(static_cast<std::uint32_t>(tables.size())).u16(0).u16(0).u16(0);
  std::size_t offset = 12 + 16 * tables.size();
  std::vector<std::size_t> offsets;
  for (const auto& [tag, data] : tables) {
    offsets.push_back(offset);
    // Rounds up to a multiple of four, so a 6-byte table takes 8 bytes; this must match the
    // padding written after each table below.
    offset += (data.size() + 3) & ~std::size_t(3);
  }
  for (std::size_t i = 0; i < tables.size(); ++i)
    out.tag(tables[i].first)
        .u32(0)
        .u32(static_cast<std::uint32_t>(offsets[i]))
        .u32(static_cast<std::uint32_t>(tables[i].second.size()));
  for (const auto& [tag, data] : tables) {
    out.append(data);
    while (out.size() % 4) out.u8(0);
  }
  return out.b;
}

Bytes head(int unitsPerEm, int indexToLocFormat) {
  Bytes h;
  for (int i = 0; i < 18; ++i) h.u8(0);
  h.u16(unitsPerEm);
  while (h.size() < 50) h.u8(0);
  h.i16(indexToLocFormat).u16(0);
  return h;
}

Bytes hhea(int numberOfHMetrics) {
  Bytes h;
  while (h.size() < 34) h.u8(0);
  h.u16(numberOfHMetrics);
  return h;
}

Bytes maxp(int numGlyphs) {
  Bytes m;
  m.u32(0x00005000).u16(numGlyphs);
  return m;
}

Bytes hmtx(const std::vector<std::pair<int, int>>& longMetrics, const std::vector<int>& lsbs) {
  Bytes h;
  for (auto [adv, lsb] : longMetrics) h.u16(adv).i16(lsb);
  for (int lsb : lsbs) h.i16(lsb);
  return h;
}

}  // namespace fonttest
