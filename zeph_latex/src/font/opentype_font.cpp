/*
 * Reads an OpenType font's table directory and answers questions about names, character mapping,
 * metrics, outlines and layout tables, for a font at its default design and for its variable
 * instances. parse builds a root font, and instance derives variants that point back to it and use
 * the same Shared data. Results are computed on first use and kept in the object. What does not
 * depend on coordinates, such as the character map, the axes and the CFF data, lives on the root
 * and instances forward to it, while advances, outlines and variation stores are kept per
 * instance. An empty coordinates_ marks the default design.
 */
#include "zeph_latex/font/opentype_font.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "cff.h"
#include "font_text.h"
#include "glyf.h"
#include "textconv/utf.h"
#include "zeph_latex/font/gsub_table.h"
#include "zeph_latex/font/math_table.h"

namespace zeph::latex {

namespace {

// Work bound on expanding character maps, so crafted ranges cannot exhaust memory or time.
constexpr std::int64_t kMaxCmapSteps = 4 * 0x110000;
// Format 12 groups carry 32-bit end codes, so each end is cut to the last Unicode code point
// before the group is walked.
constexpr std::uint32_t kMaxCodePoint = 0x10FFFF;

using textconv::appendUtf8;

}  // namespace

// base stays null for a root font. For an instance it is a plain pointer to the root, which owns
// the instance through instances_ and therefore outlives it.
OpenTypeFont::OpenTypeFont(std::shared_ptr<Shared> shared, OpenTypeFont* base,
                           std::vector<double> coordinates,
                           std::vector<std::pair<std::string, double>> userCoordinates)
    : shared_(std::move(shared)),
      base_(base),
      coordinates_(std::move(coordinates)),
      userCoordinates_(std::move(userCoordinates)) {}

// Defined here because destroying the unique_ptr members needs the complete types that the headers
// included above provide.
OpenTypeFont::~OpenTypeFont() = default;

// For a collection only the first font is opened, through the offset stored at byte 12. Table
// offsets in the directory count from the start of the file, so fontOffset is added when locating
// records but not to the offsets read from them.
std::shared_ptr<OpenTypeFont> OpenTypeFont::parse(FontBytes bytes) {
  auto shared = std::make_shared<Shared>(std::move(bytes));
  const FontReader& r = shared->reader;
  std::int64_t fontOffset = 0;
  if (r.u32(0) == 0x74746366u) {
    std::uint32_t count = r.u32(8);
    if (count < 1)
      throw FontFormatException("The collection has " + std::to_string(count) +
                                " fonts; there is no font 0");
    fontOffset = r.u32(12);
  }
  std::uint32_t version = r.u32(fontOffset);
  if (version != 0x00010000u && version != 0x4F54544Fu && version != 0x74727565u) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", version);
    throw FontFormatException(std::string("Not an OpenType font (0x") + hex + ")");
  }
  int numTables = r.u16(fontOffset + 4);
  for (int i = 0; i < numTables; ++i) {
    // Records start 12 bytes into the font and take 16 bytes each, so record 2 of a font at offset
    // 0 lies at byte 44. The checksum at rec + 4 is not read.
    std::int64_t rec = fontOffset + 12 + 16 * std::int64_t(i);
    std::string tag = r.tag(rec);
    TableRecord t{r.u32(rec + 8), r.u32(rec + 12)};
    // If a tag occurs twice, the later record's offset and length win, while tagOrder lists the
    // tag once, at its first position.
    if (shared->tables.emplace(tag, t).second)
      shared->tagOrder.push_back(tag);
    else
      shared->tables[tag] = t;
  }
  return std::shared_ptr<OpenTypeFont>(new OpenTypeFont(std::move(shared), nullptr, {}, {}));
}

// An absent table gives nullopt here, which suits optional tables. Callers that cannot go on
// without the table use table(), which throws.
std::optional<std::uint32_t> OpenTypeFont::tableOffset(const std::string& tag) const {
  auto it = shared_->tables.find(tag);
  if (it == shared_->tables.end()) return std::nullopt;
  return it->second.offset;
}

std::optional<std::uint32_t> OpenTypeFont::tableLength(const std::string& tag) const {
  auto it = shared_->tables.find(tag);
  if (it == shared_->tables.end()) return std::nullopt;
  return it->second.length;
}

std::int64_t OpenTypeFont::table(const std::string& tag) const {
  auto it = shared_->tables.find(tag);
  if (it == shared_->tables.end()) throw FontFormatException("Missing '" + tag + "' table");
  return it->second.offset;
}

int OpenTypeFont::glyphCount() const {
  if (!glyphCount_) glyphCount_ = static_cast<int>(reader().u16(table("maxp") + 4));
  return *glyphCount_;
}

int OpenTypeFont::unitsPerEm() const {
  if (!unitsPerEm_) unitsPerEm_ = static_cast<int>(reader().u16(table("head") + 18));
  return *unitsPerEm_;
}

int OpenTypeFont::indexToLocFormat() const {
  if (!indexToLocFormat_) indexToLocFormat_ = reader().i16(table("head") + 50);
  return *indexToLocFormat_;
}

int OpenTypeFont::numberOfHMetrics() const {
  if (!numberOfHMetrics_) numberOfHMetrics_ = static_cast<int>(reader().u16(table("hhea") + 34));
  return *numberOfHMetrics_;
}

// Returns the first matching record of platform 0 or 3 straight away. A platform 1 record is only
// remembered, and is used when the loop ends without a better one.
std::optional<std::string> OpenTypeFont::name(int nameId) const {
  auto off = tableOffset("name");
  if (!off) return std::nullopt;
  const FontReader& r = reader();
  std::int64_t n = *off;
  int count = r.u16(n + 2);
  int stringOffset = r.u16(n + 4);
  std::optional<std::string> mac;
  for (int i = 0; i < count; ++i) {
    std::int64_t rec = n + 6 + 12 * std::int64_t(i);
    int platform = r.u16(rec);
    if (static_cast<int>(r.u16(rec + 6)) != nameId) continue;
    int length = r.u16(rec + 8);
    std::int64_t start = n + stringOffset + r.u16(rec + 10);
    if (platform == 0 || platform == 3) {
      std::string out;
      // Text is in two-byte units, so an odd trailing byte is ignored.
      for (int k = 0; k + 1 < length; k += 2) {
        std::uint32_t u = r.u16(start + k);
        if (u >= 0xD800 && u < 0xDC00 && k + 3 < length) {
          std::uint32_t lo = r.u16(start + k + 2);
          if (lo >= 0xDC00 && lo < 0xE000) {
            // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600. The extra step of k skips the low half, which would otherwise be
            // read again as a lone unit.
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
            k += 2;
            continue;
          }
        }
        // A surrogate without its partner has no valid UTF-8 form, so it becomes the replacement
        // character U+FFFD.
        appendUtf8(out, (u >= 0xD800 && u < 0xE000) ? 0xFFFD : u);
      }
      return out;
    }
    if (platform == 1) {
      std::string out;
      for (int k = 0; k < length; ++k) appendUtf8(out, r.u8(start + k));
      mac = std::move(out);
    }
  }
  return mac;
}

std::optional<std::string> OpenTypeFont::familyName() const {
  if (!familyName_) familyName_ = name(1);
  return *familyName_;
}

// ---- character mapping ----

void OpenTypeFont::buildCmap() const {
  // Instances have the same characters as the root, so the map is built once there. Readers must
  // then look it up through root(), since an instance's own cmap_ stays empty.
  if (base_) {
    base_->buildCmap();
    return;
  }
  if (cmapBuilt_) return;
  const FontReader& r = reader();
  std::int64_t cmap = table("cmap");
  int numTables = r.u16(cmap + 2);
  // Format 12 subtables outrank format 4 because they reach beyond 16-bit code points. If no
  // subtable scores, best stays -1, the map ends up empty and each lookup yields glyph 0.
  int bestScore = 0;
  std::int64_t best = -1;
  int bestFormat = 0;
  for (int i = 0; i < numTables; ++i) {
    std::int64_t rec = cmap + 4 + 8 * std::int64_t(i);
    int platform = r.u16(rec), encoding = r.u16(rec + 2);
    std::int64_t sub = cmap + r.u32(rec + 4);
    int format = r.u16(sub);
    int score = 0;
    if (platform == 3 && encoding == 10 && format == 12)
      score = 4;
    else if (platform == 0 && format == 12)
      score = 3;
    else if (platform == 3 && encoding == 1 && format == 4)
      score = 2;
    else if (platform == 0 && format == 4)
      score = 1;
    if (score > bestScore) {
      bestScore = score;
      best = sub;
      bestFormat = format;
    }
  }
  std::unordered_map<std::uint32_t, int> map;
  std::vector<std::uint32_t> order;
  // A code point covered twice takes the later glyph but keeps its first place in the order, so
  // codePoints() holds no duplicates.
  auto enter = [&](std::uint32_t c, int g) {
    auto [it, inserted] = map.emplace(c, g);
    if (inserted)
      order.push_back(c);
    else
      it->second = g;
  };
  // One counter runs across all groups or segments, so many overlapping ranges share a single
  // budget. Once it is spent, the rest of the subtable is left out without an error.
  std::int64_t steps = 0;
  if (best >= 0 && bestFormat == 12) {
    std::uint32_t groups = r.u32(best + 12);
    for (std::uint32_t i = 0; i < groups && steps < kMaxCmapSteps; ++i) {
      std::int64_t g = best + 16 + 12 * std::int64_t(i);
      std::uint32_t start = r.u32(g), end = std::min(r.u32(g + 4), kMaxCodePoint);
      std::uint32_t glyph = r.u32(g + 8);
      for (std::uint64_t c = start; c <= end && steps < kMaxCmapSteps; ++c, ++steps)
        enter(static_cast<std::uint32_t>(c), static_cast<int>((glyph + (c - start)) & 0x7FFFFFFF));
    }
  } else if (best >= 0) {
    // The header stores twice the segment count, which is also the byte length of each of the
    // parallel arrays. Between the end codes and the start codes sit two padding bytes, hence 14
    // for the first array and 16 for the later ones.
    int segX2 = r.u16(best + 6);
    int segCount = segX2 / 2;
    for (int i = 0; i < segCount && steps < kMaxCmapSteps; ++i) {
      std::uint32_t endCode = r.u16(best + 14 + 2 * i);
      std::uint32_t startCode = r.u16(best + 16 + segX2 + 2 * i);
      std::uint32_t idDelta = r.u16(best + 16 + 2 * segX2 + 2 * i);
      std::int64_t ro = best + 16 + 3 * std::int64_t(segX2) + 2 * i;
      std::uint32_t idRangeOffset = r.u16(ro);
      // Stopping below 0xFFFF leaves out the closing segment that format 4 requires, which maps no
      // real character.
      for (std::uint32_t c = startCode; c <= endCode && c < 0xFFFF && steps < kMaxCmapSteps;
           ++c, ++steps) {
        std::uint32_t glyph;
        if (idRangeOffset == 0) {
          // The sum wraps at 16 bits, which lets a delta act as a negative number: 0x41 + 0xFFE0 =
          // 0x10021, giving glyph 0x21.
          glyph = (c + idDelta) & 0xFFFF;
        } else {
          // The range offset counts from the position of its own field, ro, and not from the start
          // of the subtable. A stored 0 means no glyph, so idDelta must not be added to it.
          std::uint32_t g = r.u16(ro + idRangeOffset + 2 * (c - startCode));
          glyph = g == 0 ? 0 : ((g + idDelta) & 0xFFFF);
        }
        if (glyph != 0) enter(c, static_cast<int>(glyph));
      }
    }
  }
  // The members are set only after the whole subtable has been read, so an exception on the way
  // leaves no half-filled map marked as built.
  cmap_ = std::move(map);
  cmapOrder_ = std::move(order);
  cmapBuilt_ = true;
}

int OpenTypeFont::glyphForCodePoint(std::uint32_t codePoint) const {
  buildCmap();
  const OpenTypeFont& owner = root();
  auto it = owner.cmap_.find(codePoint);
  return it == owner.cmap_.end() ? 0 : it->second;
}

const std::vector<std::uint32_t>& OpenTypeFont::codePoints() const {
  buildCmap();
  return root().cmapOrder_;
}

// ---- metrics ----

int OpenTypeFont::hmtxAdvance(int g) const {
  std::int64_t h = table("hmtx");
  int n = numberOfHMetrics();
  // Glyphs past the last full record share its advance: with 3 records, glyph 7 reads record 2.
  // The clamp also turns a negative glyph or a count of 0 into record 0.
  return static_cast<int>(reader().u16(h + 4 * std::int64_t(std::max(0, std::min(g, n - 1)))));
}

int OpenTypeFont::leftSideBearing(int g) const {
  std::int64_t h = table("hmtx");
  int n = numberOfHMetrics();
  // The first n glyphs have four-byte records with the bearing in the second half. Later glyphs
  // have only a two-byte bearing after those records: with n = 3, glyph 5 is read at h + 12 + 4.
  if (g < n) return reader().i16(h + 4 * std::int64_t(g) + 2);
  return reader().i16(h + 4 * std::int64_t(n) + 2 * (std::int64_t(g) - n));
}

std::unique_ptr<ItemVariationStore> OpenTypeFont::store(std::int64_t offset) const {
  return std::make_unique<ItemVariationStore>(reader(), offset, coordinates_);
}

// The separate flag is needed because a null pointer is a valid answer. Testing hvar_ alone would
// repeat the lookup in fonts without the table.
const ItemVariationStore* OpenTypeFont::hvar() const {
  if (!hvarRead_) {
    if (auto v = tableOffset("HVAR")) hvar_ = store(*v + reader().u32(*v + 4));
    hvarRead_ = true;
  }
  return hvar_.get();
}

// HVAR is preferred since it needs no outline work; otherwise the advance comes from the varied
// glyf data, and failing that from hmtx unchanged. A negative result is raised to 0.
int OpenTypeFont::variedAdvance(int g, int a) const {
  if (auto v = tableOffset("HVAR")) {
    std::uint32_t mapOffset = reader().u32(*v + 8);
    // Without an index map, the glyph number itself serves as the delta index.
    std::uint32_t index =
        mapOffset != 0 ? deltaSetIndex(reader(), *v + mapOffset, g) : static_cast<std::uint32_t>(g);
    double delta = roundHalfAway(hvar()->delta(index));
    return std::max(0, static_cast<int>(a + delta));
  }
  if (const GlyfOutlines* gl = glyf()) {
    if (auto adv = gl->advance(g)) return std::max(0, static_cast<int>(roundHalfAway(*adv)));
  }
  return std::max(0, a);
}

int OpenTypeFont::advance(int g) const {
  if (g < 0 || g >= glyphCount()) return 0;
  int a = hmtxAdvance(g);
  // The default design needs no deltas, so it returns the hmtx value directly and advances_ fills
  // up only in instances.
  if (coordinates_.empty()) return a;
  auto it = advances_.find(g);
  if (it != advances_.end()) return it->second;
  int v = variedAdvance(g, a);
  advances_.emplace(g, v);
  return v;
}

const std::unordered_map<std::string, int>& OpenTypeFont::mvar() const {
  if (mvarRead_) return mvar_;
  std::unordered_map<std::string, int> out;
  auto m = tableOffset("MVAR");
  if (m && !coordinates_.empty()) {
    const FontReader& r = reader();
    int recordSize = r.u16(*m + 6), recordCount = r.u16(*m + 8), storeOffset = r.u16(*m + 10);
    if (storeOffset != 0) {
      auto st = store(*m + storeOffset);
      for (int i = 0; i < recordCount; ++i) {
        // The stride comes from the table, so records longer than the eight bytes used here are
        // still stepped over correctly.
        std::int64_t rec = *m + 12 + std::int64_t(i) * recordSize;
        out[r.tag(rec)] = static_cast<int>(roundHalfAway(st->delta(r.u32(rec + 4))));
      }
    }
  }
  mvar_ = std::move(out);
  mvarRead_ = true;
  return mvar_;
}

std::optional<int> OpenTypeFont::os2XHeight() const {
  auto o = tableOffset("OS/2");
  if (!o) return std::nullopt;
  // The field at byte 86 exists only from table version 2 on. A stored 0 counts as not given,
  // which sends xHeight to the measured height.
  if (reader().u16(*o) < 2) return std::nullopt;
  int sx = reader().i16(*o + 86);
  if (sx == 0) return std::nullopt;
  return sx;
}

int OpenTypeFont::inkTop() const {
  int g = glyphForCodePoint(0x78);
  if (g == 0) return 0;
  return static_cast<int>(roundHalfAway(outline(g)->bounds().yMax));
}

int OpenTypeFont::xHeight() const {
  if (!xHeight_) {
    if (auto sx = os2XHeight()) {
      const auto& mv = mvar();
      // Only the stored OS/2 value needs the MVAR correction. The fallback measures this
      // instance's own outline of the letter x, which is already varied.
      auto it = mv.find("xhgt");
      xHeight_ = *sx + (it == mv.end() ? 0 : it->second);
    } else {
      xHeight_ = inkTop();
    }
  }
  return *xHeight_;
}

// ---- variations ----

const FontVariationAxes* OpenTypeFont::variationAxes() const {
  if (base_) return base_->variationAxes();
  if (!axesRead_) {
    if (auto f = tableOffset("fvar")) {
      std::optional<std::int64_t> avar;
      if (auto a = tableOffset("avar")) avar = *a;
      axes_ = std::make_unique<FontVariationAxes>(reader(), *f, tableLength("fvar").value_or(0),
                                                  avar, tableLength("avar").value_or(0),
                                                  [this](int id) { return name(id); });
    }
    axesRead_ = true;
  }
  return axes_.get();
}

std::vector<FontAxis> OpenTypeFont::axes() const {
  const FontVariationAxes* a = variationAxes();
  return a ? a->axes() : std::vector<FontAxis>{};
}

std::vector<std::pair<std::string, double>> OpenTypeFont::variations() const {
  std::vector<std::pair<std::string, double>> out;
  for (const FontAxis& axis : axes()) {
    double v = axis.defaultValue;
    // userCoordinates_ holds just the axes named in the request, so the others are reported at
    // their defaults.
    for (const auto& [tag, value] : userCoordinates_)
      if (tag == axis.tag) v = value;
    out.emplace_back(axis.tag, v);
  }
  return out;
}

// The request is always resolved against the root, even when called on an instance, so settings
// replace earlier ones and do not add up. Calling shared_from_this works on the root because parse
// puts it in a shared_ptr, whereas instances are held by unique_ptr.
std::shared_ptr<OpenTypeFont> OpenTypeFont::instance(const std::map<std::string, double>& user) {
  OpenTypeFont& rootFont = base_ ? *base_ : *this;
  std::shared_ptr<OpenTypeFont> rootPtr = rootFont.shared_from_this();
  const FontVariationAxes* ax = rootFont.variationAxes();
  if (!ax) return rootPtr;
  std::vector<double> normalized = ax->normalize(user);
  // All zeros means the default design, so the root itself is returned and no second copy of its
  // caches arises.
  if (std::all_of(normalized.begin(), normalized.end(), [](double v) { return v == 0; }))
    return rootPtr;
  std::string key;
  for (double v : normalized) {
    if (!key.empty()) key += ",";
    char buf[40];
    // to_chars writes the shortest text that reads back to the same double, so different
    // coordinates get different keys, for example "0.5,-1".
    key.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  }
  auto it = rootFont.instances_.find(key);
  if (it == rootFont.instances_.end()) {
    std::vector<std::pair<std::string, double>> userCoords;
    for (const FontAxis& axis : ax->axes()) {
      auto u = user.find(axis.tag);
      if (u == user.end()) continue;
      // std::clamp requires its lower bound not to exceed the upper one, so the limits are ordered
      // first. On an axis from 100 to 900, a request for 1000 is recorded as 900.
      double lo = std::min(axis.minValue, axis.maxValue),
             hi = std::max(axis.minValue, axis.maxValue);
      userCoords.emplace_back(axis.tag, std::clamp(u->second, lo, hi));
    }
    std::unique_ptr<OpenTypeFont> inst(
        new OpenTypeFont(rootFont.shared_, &rootFont, normalized, std::move(userCoords)));
    it = rootFont.instances_.emplace(key, std::move(inst)).first;
  }
  // Shares the root's ownership: the root owns its instances.
  return std::shared_ptr<OpenTypeFont>(rootPtr, it->second.get());
}

// ---- outlines ----

const CffFont* OpenTypeFont::cff() const {
  if (base_) return base_->cff();
  if (!cffRead_) {
    if (auto t = tableOffset("CFF ")) cff_ = std::make_unique<CffFont>(reader(), *t);
    cffRead_ = true;
  }
  return cff_.get();
}

const Cff2Font* OpenTypeFont::cff2() const {
  if (base_) return base_->cff2();
  if (!cff2Read_) {
    if (auto t = tableOffset("CFF2")) cff2_ = std::make_unique<Cff2Font>(reader(), *t);
    cff2Read_ = true;
  }
  return cff2_.get();
}

// Unlike the Cff2Font, which the root shares out, this store depends on the coordinates and so is
// kept per instance.
const ItemVariationStore* OpenTypeFont::cff2Store() const {
  if (!cff2StoreRead_) {
    if (!coordinates_.empty())
      if (const Cff2Font* c = cff2()) cff2Store_ = c->variationStore(coordinates_);
    cff2StoreRead_ = true;
  }
  return cff2Store_.get();
}

const GlyfOutlines* OpenTypeFont::glyf() const {
  if (!glyfRead_) {
    auto g = tableOffset("glyf");
    auto l = tableOffset("loca");
    if (g && l) {
      std::optional<std::int64_t> gvar;
      // gvar is passed on only for an instance; the default outlines need no deltas.
      if (auto v = tableOffset("gvar"); v && !coordinates_.empty()) gvar = *v;
      glyf_ = std::make_unique<GlyfOutlines>(*this, *g, *l, gvar);
    }
    glyfRead_ = true;
  }
  return glyf_.get();
}

// The first outline table present decides, in the order CFF, CFF2, glyf. A font with none of them
// gives an empty path, not a null pointer, so callers can still ask for its bounds.
std::shared_ptr<const GlyphPath> OpenTypeFont::loadOutline(int g) const {
  if (const CffFont* c = cff())
    return applyFontMatrix(c->outline(g), c->fontMatrix(g), unitsPerEm());
  if (const Cff2Font* c = cff2())
    return applyFontMatrix(c->outline(g, cff2Store()), c->topMatrix(), unitsPerEm());
  if (const GlyfOutlines* gl = glyf()) return std::make_shared<GlyphPath>(gl->outline(g));
  return std::make_shared<GlyphPath>();
}

std::shared_ptr<const GlyphPath> OpenTypeFont::outline(int glyph) const {
  auto it = outlines_.find(glyph);
  if (it != outlines_.end()) return it->second;
  auto path = loadOutline(glyph);
  outlines_.emplace(glyph, path);
  return path;
}

// ---- GSUB, GDEF, MATH ----

const ItemVariationStore* OpenTypeFont::gdefStore() const {
  if (!gdefRead_) {
    auto g = tableOffset("GDEF");
    // The store offset at byte 14 was added in minor version 3, so in older tables those bytes
    // belong to other data.
    if (g && !coordinates_.empty() && reader().u16(*g + 2) > 2) {
      std::uint32_t off = reader().u32(*g + 14);
      if (off != 0) gdefStore_ = store(*g + off);
    }
    gdefRead_ = true;
  }
  return gdefStore_.get();
}

const GsubTable* OpenTypeFont::gsub() const {
  if (!gsubRead_) {
    if (auto g = tableOffset("GSUB")) {
      auto subs = featureVariationSubstitutions(reader(), *g, coordinates_, gdefStore());
      // When the coordinates trigger no feature substitutions, the instance borrows the root's
      // table and skips a second parse. gsubShared_ does not own it.
      if (base_ && subs.empty())
        gsubShared_ = base_->gsub();
      else
        gsub_ = std::make_unique<GsubTable>(reader(), *g, std::move(subs));
    }
    gsubRead_ = true;
  }
  return gsub_ ? gsub_.get() : gsubShared_;
}

const MathTable* OpenTypeFont::math() const {
  if (!mathRead_) {
    if (auto m = tableOffset("MATH")) {
      // Without a GDEF store there are no deltas to apply to the math values, so the root's table
      // serves the instance as well.
      if (base_ && !gdefStore())
        mathShared_ = base_->math();
      else
        math_ = MathTable::parse(reader(), *m, gdefStore());
    }
    mathRead_ = true;
  }
  return math_ ? math_.get() : mathShared_;
}

}  // namespace zeph::latex
