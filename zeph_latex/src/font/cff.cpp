/*
 * Reads glyph outlines from the CFF and CFF2 tables of a font. A font constructor follows the
 * table's INDEX structures and dicts once, adding the table start to the stored offsets, and keeps
 * the positions it will need. An outline call then picks the glyph's font dict, gives the
 * interpreter that dict's local subroutines and moves the resulting commands into a path. Font
 * matrices are kept apart from this and are applied to a finished path as the last step.
 */
#include "cff.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace zeph::latex {

// ---- INDEX and DICT ----

CffIndex::CffIndex(const FontReader& r, std::int64_t position, bool cff2) : reader(&r) {
  count = cff2 ? r.u32(position) : r.u16(position);
  std::int64_t after = position + (cff2 ? 4 : 2);
  // An empty INDEX consists of its count alone; there is no offset size to read, and the next
  // structure starts right after the count.
  if (count == 0) {
    end = after;
    return;
  }
  offSize = static_cast<int>(r.u8(after));
  offsetsStart = after + 1;
  // Stored offsets count from 1, so the base is the byte before the data. With a two-byte count at
  // 100, two items and one-byte offsets, the offsets lie at 103 to 105, the base is 105, and
  // offset 1 means byte 106.
  dataBase = after + std::int64_t(offSize) * (count + 1);
  end = dataBase + r.uN(offsetsStart + std::int64_t(offSize) * count, offSize);
}

std::pair<std::int64_t, std::int64_t> CffIndex::item(std::int64_t i) const {
  if (i < 0 || i >= count)
    throw FontFormatException("CFF INDEX item " + std::to_string(i) + " out of range (" +
                              std::to_string(count) + ")");
  // An item ends where the next one starts; the array holds count + 1 offsets, so this also works
  // for the last item.
  return {dataBase + reader->uN(offsetsStart + std::int64_t(offSize) * i, offSize),
          dataBase + reader->uN(offsetsStart + std::int64_t(offSize) * (i + 1), offSize)};
}

// Collects the number as text, two nibbles per byte, until the nibble 0xF. The bytes E2 A2 5F give
// "-2.25". The returned position is past the whole byte that held the end nibble, even when that
// was its high half.
std::pair<double, std::int64_t> parseCffReal(const FontReader& r, std::int64_t pos) {
  std::string text;
  while (true) {
    int b = r.u8(pos++);
    for (int nib : {b >> 4, b & 0xF}) {
      if (nib <= 9)
        text += static_cast<char>('0' + nib);
      else if (nib == 0xA)
        text += '.';
      else if (nib == 0xB)
        text += 'E';
      else if (nib == 0xC)
        text += "E-";
      else if (nib == 0xE)
        text += '-';
      else if (nib == 0xF) {
        double v = 0;
        const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
        // Text that does not parse completely to a finite number counts as 0, so a bad operand
        // does not reject the whole font.
        if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size() ||
            !std::isfinite(v))
          v = 0;
        return {v, pos};
      }
    }
    if (text.size() > 64) return {0, pos};  // no real number is that long; keep scanning bounded
  }
}

// Operands pile up until an operator byte arrives, which then takes them all as its value. An
// operator that occurs twice keeps its later operands, and operands with no operator after them
// are dropped.
CffDict parseCffDict(const FontReader& r, std::int64_t start, std::int64_t end,
                     const RegionCountFn* regionCount) {
  CffDict dict;
  std::vector<double> operands;
  int vsindex = 0;
  std::int64_t pos = start;
  while (pos < end) {
    int b = r.u8(pos);
    if (b >= 32 && b <= 246) {
      // One byte covers -107 to 107; the two-byte forms below continue from there, so 247 followed
      // by 0 is 108 and 251 followed by 0 is -108.
      operands.push_back(b - 139);
      pos += 1;
    } else if (b >= 247 && b <= 250) {
      operands.push_back((b - 247) * 256 + r.u8(pos + 1) + 108);
      pos += 2;
    } else if (b >= 251 && b <= 254) {
      operands.push_back(-(b - 251) * 256 - static_cast<int>(r.u8(pos + 1)) - 108);
      pos += 2;
    } else if (b == 28) {
      operands.push_back(r.i16(pos + 1));
      pos += 3;
    } else if (b == 29) {
      operands.push_back(r.i32(pos + 1));
      pos += 5;
    } else if (b == 30) {
      auto [v, next] = parseCffReal(r, pos + 1);
      operands.push_back(v);
      pos = next;
    } else if (b <= 24 && b != 12) {
      pos += 1;
      // A blend leaves its default values on the stack for the next operator, so it neither stores
      // nor clears. With two regions, the operands 10 3 4 1 mean one value with two deltas: the
      // count 1 is popped, 3 and 4 are cut off, and 10 remains.
      if (b == 23 && regionCount) {
        if (!operands.empty()) {
          long long n = cffInt(operands.back());
          operands.pop_back();
          long long k = (*regionCount)(vsindex);
          if (n >= 0 && static_cast<long long>(operands.size()) >= n + k * n)
            operands.resize(operands.size() - static_cast<std::size_t>(k * n));
        }
        continue;
      }
      // The region count of later blends depends on this index, so it takes effect during the scan
      // as well as being stored.
      if (b == 22 && !operands.empty()) vsindex = static_cast<int>(cffInt(operands.back()));
      dict[b] = operands;
      operands.clear();
    } else if (b == 12) {
      int x = r.u8(pos + 1);
      pos += 2;
      // Two-byte operators get keys from 1200 up, which keeps them apart from the one-byte
      // operators 0 to 24.
      dict[1200 + x] = operands;
      operands.clear();
    } else {
      throw FontFormatException("Invalid CFF DICT byte " + std::to_string(b));
    }
  }
  return dict;
}

namespace {

std::optional<double> first(const CffDict& d, int key) {
  auto it = d.find(key);
  if (it == d.end() || it->second.empty()) return std::nullopt;
  return it->second[0];
}

std::int64_t firstInt(const CffDict& d, int key) {
  auto v = first(d, key);
  return v ? cffInt(*v) : 0;
}

std::optional<FontMatrix> matrixOf(const CffDict& d) {
  auto it = d.find(1207);
  if (it == d.end() || it->second.size() < 6) return std::nullopt;
  FontMatrix m;
  for (int i = 0; i < 6; ++i) m[i] = it->second[i];
  return m;
}

// Expands the table to one font dict index per glyph. Glyphs that no range covers, and tables of
// an unknown format, keep index 0.
std::vector<int> readFdSelect(const FontReader& r, std::int64_t pos, std::int64_t glyphs,
                              bool cff2) {
  std::vector<int> sel(static_cast<std::size_t>(std::max<std::int64_t>(glyphs, 0)), 0);
  int format = r.u8(pos);
  if (format == 0) {
    for (std::int64_t g = 0; g < glyphs; ++g) sel[g] = r.u8(pos + 1 + g);
  } else if (format == 3 || (cff2 && format == 4)) {
    bool f4 = format == 4;
    std::int64_t ranges = f4 ? r.u32(pos + 1) : r.u16(pos + 1);
    std::int64_t recSize = f4 ? 6 : 3;
    std::int64_t base = pos + (f4 ? 5 : 3);
    for (std::int64_t i = 0; i < ranges; ++i) {
      std::int64_t rec = base + recSize * i;
      std::int64_t firstGlyph = f4 ? r.u32(rec) : r.u16(rec);
      int fd = f4 ? r.u16(rec + 4) : r.u8(rec + 2);
      // A range has no length of its own: it ends at the first glyph of the next record, and after
      // the last record a closing glyph number stands in that place. Ranges starting at 0 and 5
      // with closing number 9 cover glyphs 0 to 4 and 5 to 8.
      std::int64_t next = f4 ? r.u32(rec + recSize) : r.u16(rec + recSize);
      for (std::int64_t g = firstGlyph; g < next && g < glyphs; ++g) sel[g] = fd;
    }
  }
  return sel;
}

// The dict entry holds the size and then the offset of the private dict, the offset counted from
// the table start. The subroutine offset inside the private dict counts from the private dict
// itself.
std::optional<CffIndex> cffPrivateSubrs(const FontReader& r, std::int64_t t, const CffDict& d) {
  auto it = d.find(18);
  if (it == d.end() || it->second.size() < 2) return std::nullopt;
  std::int64_t size = cffInt(it->second[0]);
  std::int64_t start = t + cffInt(it->second[1]);
  CffDict priv = parseCffDict(r, start, start + size);
  if (!priv.count(19)) return std::nullopt;
  return CffIndex(r, start + firstInt(priv, 19));
}

}  // namespace

// ---- CFF ----

CffFont::CffFont(const FontReader& r, std::int64_t t) : r_(r) {
  std::int64_t headerSize = r.u8(t + 2);
  // These four structures follow each other without stored offsets, so each must be read, even if
  // unused, to learn where the next begins.
  CffIndex names(r, t + headerSize);
  CffIndex topDicts(r, names.end);
  CffIndex strings(r, topDicts.end);
  globalSubrs_.emplace(r, strings.end);
  auto [ts, te] = topDicts.item(0);
  CffDict top = parseCffDict(r, ts, te);
  topMatrix_ = matrixOf(top);
  if (!top.count(17)) throw FontFormatException("CFF has no CharStrings");
  charStrings_.emplace(r, t + firstInt(top, 17));
  if (!top.count(1236)) {
    // A font without a font dict array gets a single entry, which is the one that index 0 selects
    // in outline.
    localSubrs_.push_back(cffPrivateSubrs(r, t, top));
  } else {
    CffIndex fdArray(r, t + firstInt(top, 1236));
    for (std::int64_t i = 0; i < fdArray.count; ++i) {
      auto [fs, fe] = fdArray.item(i);
      CffDict fd = parseCffDict(r, fs, fe);
      // Both lists grow by one entry per font dict, empty or not, so that one index fits both.
      localSubrs_.push_back(cffPrivateSubrs(r, t, fd));
      fdMatrices_.push_back(matrixOf(fd));
    }
  }
  if (top.count(1237))
    fdSelect_ = readFdSelect(r, t + firstInt(top, 1237), charStrings_->count, false);
}

// A glyph number outside the font gives an empty path instead of an exception; broken charstring
// positions still throw through the reader.
GlyphPath CffFont::outline(int glyph) const {
  if (glyph < 0 || glyph >= charStrings_->count) return GlyphPath();
  int fd = fdSelect_ ? (*fdSelect_)[glyph] : 0;
  const CffIndex* local =
      fd < static_cast<int>(localSubrs_.size()) && localSubrs_[fd] ? &*localSubrs_[fd] : nullptr;
  Type2 t2(r_, &*globalSubrs_, local);
  auto [s, e] = charStrings_->item(glyph);
  t2.run(s, e, 0);
  t2.finish();
  return GlyphPath(std::move(t2.commands()));
}

std::optional<FontMatrix> CffFont::fontMatrix(int glyph) const {
  int fd = 0;
  if (fdSelect_ && glyph >= 0 && glyph < static_cast<int>(fdSelect_->size()))
    fd = (*fdSelect_)[glyph];
  std::optional<FontMatrix> fdm;
  if (fd < static_cast<int>(fdMatrices_.size())) fdm = fdMatrices_[fd];
  if (!fdm) return topMatrix_;
  if (!topMatrix_) return fdm;
  const FontMatrix& a = *fdm;
  const FontMatrix& t = *topMatrix_;
  // The font dict's matrix acts first and the top matrix second. A font dict matrix of scale 0.5
  // with x shift 10 under a top matrix of scale 2 gives scale 1 with shift 20.
  return FontMatrix{a[0] * t[0] + a[1] * t[2],        a[0] * t[1] + a[1] * t[3],
                    a[2] * t[0] + a[3] * t[2],        a[2] * t[1] + a[3] * t[3],
                    a[4] * t[0] + a[5] * t[2] + t[4], a[4] * t[1] + a[5] * t[3] + t[5]};
}

// ---- CFF2 ----

Cff2Font::Cff2Font(const FontReader& r, std::int64_t t) : r_(r) {
  std::int64_t headerSize = r.u8(t + 2);
  std::int64_t topLength = r.u16(t + 3);
  CffDict top = parseCffDict(r, t + headerSize, t + headerSize + topLength);
  topMatrix_ = matrixOf(top);
  // The global subroutines follow the top dict directly, so their place comes from the length in
  // the header.
  globalSubrs_.emplace(r, t + headerSize + topLength, true);
  if (!first(top, 17)) throw FontFormatException("CFF2 has no CharStrings");
  charStrings_.emplace(r, t + firstInt(top, 17), true);
  if (std::int64_t vs = firstInt(top, 24); vs != 0) {
    // The store's data begins after a two-byte length field.
    storeOffset_ = t + vs + 2;
    // A store built without coordinates serves the region counts below and the outlines drawn
    // without a store of their own.
    defaultStore_ = std::make_unique<ItemVariationStore>(r, *storeOffset_, std::vector<double>{});
  }
  if (top.count(1236)) {
    CffIndex fdArray(r, t + firstInt(top, 1236), true);
    RegionCountFn regions = [this](int vsindex) {
      return defaultStore_ ? defaultStore_->regionCount(vsindex) : 0;
    };
    for (std::int64_t i = 0; i < fdArray.count; ++i) {
      auto [fs, fe] = fdArray.item(i);
      CffDict fd = parseCffDict(r, fs, fe);
      auto it = fd.find(18);
      if (it == fd.end() || it->second.size() < 2) {
        // The empty entry keeps later font dicts at their own index.
        privates_.emplace_back(std::nullopt, 0);
        continue;
      }
      std::int64_t size = cffInt(it->second[0]);
      std::int64_t start = t + cffInt(it->second[1]);
      CffDict priv = parseCffDict(r, start, start + size, &regions);
      std::optional<CffIndex> subrs;
      if (priv.count(19)) subrs.emplace(r, start + firstInt(priv, 19), true);
      privates_.emplace_back(std::move(subrs), static_cast<int>(firstInt(priv, 22)));
    }
  }
  // With a single font dict, index 0 is right for each glyph and the table need not be read.
  if (privates_.size() > 1 && top.count(1237))
    fdSelect_ = readFdSelect(r, t + firstInt(top, 1237), charStrings_->count, true);
}

std::unique_ptr<ItemVariationStore> Cff2Font::variationStore(
    const std::vector<double>& coords) const {
  // Null means that the font has no variation data; outline accepts a null store.
  if (!storeOffset_) return nullptr;
  return std::make_unique<ItemVariationStore>(r_, *storeOffset_, coords);
}

GlyphPath Cff2Font::outline(int glyph, const ItemVariationStore* store) const {
  if (glyph < 0 || glyph >= charStrings_->count) return GlyphPath();
  int fd = fdSelect_ ? (*fdSelect_)[glyph] : 0;
  const CffIndex* local = nullptr;
  int vsindex = 0;
  if (fd < static_cast<int>(privates_.size())) {
    if (privates_[fd].first) local = &*privates_[fd].first;
    vsindex = privates_[fd].second;
  }
  // The caller's store wins; without one, the default store still tells the interpreter how many
  // deltas to expect.
  Type2 t2(r_, &*globalSubrs_, local, true, store ? store : defaultStore_.get(), vsindex);
  auto [s, e] = charStrings_->item(glyph);
  t2.run(s, e, 0);
  t2.finish();
  return GlyphPath(std::move(t2.commands()));
}

// ---- font matrix ----

std::shared_ptr<const GlyphPath> applyFontMatrix(GlyphPath path,
                                                 const std::optional<FontMatrix>& matrix,
                                                 int unitsPerEm) {
  if (!matrix) return std::make_shared<GlyphPath>(std::move(path));
  FontMatrix m = *matrix;
  // The matrix maps font units to a unit em, so scaling by the em size turns it into font units to
  // font units. The usual 0.001 at 1000 units per em becomes 1, and the path passes through
  // unchanged.
  for (double& v : m) v *= unitsPerEm;
  if (std::abs(m[0] - 1) < 1e-9 && std::abs(m[3] - 1) < 1e-9 && std::abs(m[1]) < 1e-9 &&
      std::abs(m[2]) < 1e-9 && std::abs(m[4]) < 1e-9 && std::abs(m[5]) < 1e-9)
    return std::make_shared<GlyphPath>(std::move(path));
  PathCommands out;
  out.reserve(path.commands().size());
  for (PathCommand c : path.commands()) {
    for (int i = 0; i < c.pointCount(); ++i) {
      double x = c.p[2 * i], y = c.p[2 * i + 1];
      c.p[2 * i] = m[0] * x + m[2] * y + m[4];
      c.p[2 * i + 1] = m[1] * x + m[3] * y + m[5];
    }
    out.push_back(c);
  }
  return std::make_shared<GlyphPath>(std::move(out));
}

}  // namespace zeph::latex
