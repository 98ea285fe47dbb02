/*
 * Assembles a complete sfnt font in memory from a list of table records, swapping in a newly
 * written cmap. buildFontCopy has cmapGroups compress the character pairs and cmapTable encode
 * them, then copies the tables behind a fresh directory and computes the checksums. Numbers are
 * written big-endian, as the format demands. No state is shared between calls, so it can run on a
 * worker thread while the source bytes stay alive.
 */
#include "zeph_latex_view/font_copy.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "zeph_latex/font/font_copy_request.h"

namespace zeph::latex {

namespace {

// Writes the low 16 bits and drops the rest. There is no bounds check, so callers size the buffer
// first.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v >> 8);
  b[at + 1] = static_cast<std::uint8_t>(v);
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}
std::uint32_t tagOf(const char* t) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(t[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(t[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(t[2])) << 8 |
         static_cast<unsigned char>(t[3]);
}
// Rounds up to a multiple of four: 13 becomes 16, and 16 stays 16.
std::size_t padded(std::size_t n) {
  return (n + 3) & ~std::size_t{3};
}

}  // namespace

// The pairs alternate code point and glyph; an odd last element is ignored. Groups come out in
// input order, so the pairs have to ascend and stay below 0xF0000 for the table to be sorted as
// format 12 requires.
std::vector<CmapGroup> cmapGroups(const std::vector<std::uint32_t>& pairs, int glyphCount) {
  std::vector<CmapGroup> groups;
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    std::uint32_t cp = pairs[i], g = pairs[i + 1];
    if (!groups.empty()) {
      auto& last = groups.back();
      // Both numbers must advance together: after {65, 66, 10}, the pair 67, 12 extends the group
      // to {65, 67, 10}, while 67, 20 starts a new one.
      if (cp == last.end + 1 && g == last.glyph + (cp - last.start)) {
        last.end = cp;
        continue;
      }
    }
    groups.push_back({cp, cp, g});
  }
  if (glyphCount > 0) {
    // Gives each glyph a private code point of its own: a count of 3 adds U+F0000 to U+F0002 for
    // glyphs 0 to 2.
    std::uint32_t end =
        std::min<std::uint32_t>(0xF0000u + static_cast<std::uint32_t>(glyphCount) - 1, 0x10FFFDu);
    groups.push_back({0xF0000u, end, 0});
  }
  return groups;
}

// The 36 fixed bytes are a 4-byte header, two 8-byte encoding records and a 16-byte subtable
// header. Both records point to the same subtable at offset 20. Two groups make 60 bytes in all,
// with a subtable length of 40.
std::vector<std::uint8_t> cmapTable(const std::vector<CmapGroup>& groups) {
  std::vector<std::uint8_t> b(36 + 12 * groups.size(), 0);
  put16(b, 0, 0);
  put16(b, 2, 2);
  put16(b, 4, 0);
  put16(b, 6, 4);
  put32(b, 8, 20);
  put16(b, 12, 3);
  put16(b, 14, 10);
  put32(b, 16, 20);
  put16(b, 20, 12);
  put32(b, 24, static_cast<std::uint32_t>(16 + 12 * groups.size()));
  put32(b, 28, 0);
  put32(b, 32, static_cast<std::uint32_t>(groups.size()));
  std::size_t at = 36;
  for (const auto& g : groups) {
    put32(b, at, g.start);
    put32(b, at + 4, g.end);
    put32(b, at + 8, g.glyph);
    at += 12;
  }
  return b;
}

// Adds big-endian 32-bit words, wrapping on overflow. The length is rounded up to whole words and
// bytes past the end count as zero, so a 5-byte table is summed as two words.
std::uint32_t sfntChecksum(const std::uint8_t* data, std::size_t size, std::size_t start,
                           std::size_t length) {
  std::uint32_t sum = 0;
  std::size_t end = start + padded(length);
  for (std::size_t at = start; at < end; at += 4) {
    std::uint32_t w = 0;
    for (std::size_t k = 0; k < 4; ++k) w = (w << 8) | (at + k < size ? data[at + k] : 0u);
    sum += w;
  }
  return sum;
}

// The request lists its tables as flat triples of tag, offset and length. Their order is kept, and
// a cmap is written only where the source lists one.
std::vector<std::uint8_t> buildFontCopy(const FontCopyRequest& request) {
  const auto cmap = cmapTable(cmapGroups(request.cmap, request.glyphCount));
  const std::size_t n = request.tables.size() / 3;
  struct Table {
    std::uint32_t tag;
    const std::uint8_t* data;
    std::size_t length;
  };
  std::vector<Table> tables;
  bool cff = false;
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t tag = request.tables[3 * i], off = request.tables[3 * i + 1],
                  len = request.tables[3 * i + 2];
    if (tag == tagOf("CFF ") || tag == tagOf("CFF2")) cff = true;
    if (tag == tagOf("cmap")) {
      tables.push_back({tag, cmap.data(), cmap.size()});
    } else {
      // A table record pointing past the file is cut to what is there.
      std::size_t have =
          off < request.bytes.size ? std::min<std::size_t>(len, request.bytes.size - off) : 0;
      // With nothing left to copy the pointer stays at the start of the file, so no address past
      // the buffer is formed.
      tables.push_back({tag, request.bytes.data + (have ? off : 0), have});
    }
  }
  std::size_t total = 12 + 16 * n;
  for (const auto& t : tables) total += padded(t.length);
  std::vector<std::uint8_t> out(total, 0);
  std::uint32_t p = 1;
  int log2p = 0;
  // Finds the largest power of two not above n for the directory's search fields: 10 tables give p
  // = 8 and log2p = 3, so 128, 3 and 32 are written.
  while (p * 2 <= n) {
    p *= 2;
    ++log2p;
  }
  if (n == 0) p = 0;
  put32(out, 0, cff ? tagOf("OTTO") : 0x00010000u);
  put16(out, 4, static_cast<std::uint32_t>(n));
  put16(out, 6, p * 16);
  put16(out, 8, static_cast<std::uint32_t>(log2p));
  put16(out, 10, static_cast<std::uint32_t>(n * 16 - p * 16));
  std::size_t offset = 12 + 16 * n;
  std::optional<std::size_t> head;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const auto& t = tables[i];
    if (t.length) std::memcpy(out.data() + offset, t.data, t.length);
    if (t.tag == tagOf("head") && t.length >= 12) {
      // The adjustment field at offset 8 has to count as zero in the table's own checksum and in
      // the file's, so it is cleared before either is taken.
      put32(out, offset + 8, 0);
      head = offset;
    }
    std::size_t rec = 12 + 16 * i;
    put32(out, rec, t.tag);
    put32(out, rec + 4, sfntChecksum(out.data(), out.size(), offset, t.length));
    put32(out, rec + 8, static_cast<std::uint32_t>(offset));
    put32(out, rec + 12, static_cast<std::uint32_t>(t.length));
    offset += padded(t.length);
  }
  // Has to come last, because the sum covers the directory records as well. It makes the whole
  // file add up to 0xB1B0AFBA.
  if (head)
    put32(out, *head + 8, 0xB1B0AFBAu - sfntChecksum(out.data(), out.size(), 0, out.size()));
  return out;
}

}  // namespace zeph::latex
