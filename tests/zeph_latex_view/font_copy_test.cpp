// The rebuilt font copy, theme values and pixel snapping.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "zeph_latex/font/font_copy_request.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/font/opentype_font.h"
#include "zeph_latex/layout/items.h"
#include "zeph_latex_view/engine_font.h"
#include "zeph_latex_view/font_copy.h"
#include "zeph_latex_view/math_theme.h"
#include "zeph_latex_view/pixel_grid.h"
#include "zeph_latex_view/text_fonts.h"

using namespace zeph::latex;

namespace {
// Font files store numbers with the high byte first. The casts come before the shifts because a
// byte of 0x80 or more would otherwise be shifted into the sign bit of an int. The caller keeps at
// + 3 inside the buffer.
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
         std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}
std::uint32_t be16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) << 8 | b[at + 1];
}
// Needs four characters, so a shorter name carries its space, as in "CFF ".
std::uint32_t tag(const char* t) {
  return std::uint32_t(t[0]) << 24 | std::uint32_t(t[1]) << 16 | std::uint32_t(t[2]) << 8 | t[3];
}
// A request of fake tables over a small buffer.
FontCopyRequest fake(const std::vector<const char*>& tags) {
  // Static, because the request only views these bytes and is returned to the caller. There is
  // room for 64 tables at steps of 20 bytes.
  static std::vector<std::uint8_t> data(64 * 20, 7);
  FontCopyRequest r;
  r.bytes = FontBytes::view(data.data(), data.size());
  std::uint32_t off = 0;
  for (auto t : tags) {
    // Each table is a triple of tag, offset and length. The length of 13 is no multiple of 4, so
    // the copy has to pad, yet it is long enough for a head table to hold its checksum adjustment
    // in bytes 8 to 11.
    r.tables.insert(r.tables.end(), {tag(t), off, 13});
    off += 20;
  }
  r.glyphCount = 10;
  return r;
}
}  // namespace

TEST(FontCopy, CmapGroupsJoinRunsAndAddTheGlyphIdRange) {
  // The input is a flat list of character and glyph pairs. A group goes on only while both rise by
  // one: 0x41 to 0x43 map to 5, 6, 7 and join, while 0x45 stands alone. The 100 glyphs then get
  // the characters 0xF0000 to 0xF0063, which is 0xF0000 + 99.
  auto g = cmapGroups({0x41, 5, 0x42, 6, 0x43, 7, 0x45, 9}, 100);
  EXPECT_EQ(g, (std::vector<CmapGroup>{{0x41, 0x43, 5}, {0x45, 0x45, 9}, {0xF0000, 0xF0063, 0}}));
  // The range ends at the last glyph: 0xF0000 + 65534 is 0xFFFFE.
  EXPECT_EQ(cmapGroups({}, 65535).back(), (CmapGroup{0xF0000, 0xFFFFE, 0}));
  EXPECT_EQ(cmapGroups({}, 0).size(), 0u);
  // So many glyphs would run beyond Unicode, so the range is cut at the last private use character
  // of plane 16.
  EXPECT_EQ(cmapGroups({}, 0x200000).back().end, 0x10FFFDu);
  auto t = cmapTable(g);
  // The 36 fixed bytes are 4 for the table header, 8 for each of two encoding records and 16 for
  // the format 12 header; each group adds 12.
  ASSERT_EQ(t.size(), 36u + 12 * 3);
  EXPECT_EQ(be16(t, 20), 12u);
  // This length counts from the start of the subtable at byte 20, so it leaves out the 20 bytes
  // before it.
  EXPECT_EQ(be32(t, 24), 16u + 36);
  // Both encoding records point at the same subtable.
  EXPECT_EQ(be32(t, 8), 20u);
  EXPECT_EQ(be32(t, 16), 20u);
}

TEST(FontCopy, OffsetTableFieldsAndVersion) {
  struct Case {
    std::vector<const char*> tags;
    // The search fields come from the largest power of two that fits the table count. With 3
    // tables that is 2: the range is 2 * 16 = 32, the selector 1 and the shift 3 * 16 - 32 = 16.
    // With 16 tables the range is 256, the selector 4 and nothing is left to shift.
    std::uint32_t version, range, selector, shift;
  } cases[] = {
      {{"CFF2", "cmap", "head"}, tag("OTTO"), 32, 1, 16},
      {{"cmap", "glyf", "head"}, 0x00010000u, 32, 1, 16},
      {{"CFF ", "a001", "a002", "a003", "a004", "a005", "a006", "a007", "a008", "a009", "a010",
        "a011", "a012", "a013", "cmap", "head"},
       tag("OTTO"),
       256,
       4,
       0},
  };
  for (const auto& c : cases) {
    auto out = buildFontCopy(fake(c.tags));
    EXPECT_EQ(be32(out, 0), c.version);
    EXPECT_EQ(be16(out, 4), c.tags.size());
    EXPECT_EQ(be16(out, 6), c.range);
    EXPECT_EQ(be16(out, 8), c.selector);
    EXPECT_EQ(be16(out, 10), c.shift);
    // Whole-file checksum with the adjustment in place.
    EXPECT_EQ(sfntChecksum(out.data(), out.size(), 0, out.size()), 0xB1B0AFBAu);
    // Each table starts on a multiple of 4 and its record checksum matches.
    for (std::size_t i = 0; i < c.tags.size(); ++i) {
      // The records start after the 12 byte header and take 16 bytes each: tag, checksum, offset,
      // length.
      std::uint32_t off = be32(out, 12 + 16 * i + 8), len = be32(out, 12 + 16 * i + 12);
      EXPECT_EQ(off % 4, 0u);
      // The head table is skipped because its checksum is defined with the adjustment field at
      // zero, while the finished file has the real value there.
      if (be32(out, 12 + 16 * i) != tag("head")) {
        EXPECT_EQ(be32(out, 12 + 16 * i + 4), sfntChecksum(out.data(), out.size(), off, len));
      }
    }
  }
}

TEST(FontCopy, RebuiltMathFontParsesWithOurReaderAndFreeType) {
  for (const MathFont* src : {&MathFont::latinModern(), &MathFont::stixTwo()}) {
    auto req = FontCopyRequest::of(src->font());
    ASSERT_TRUE(req);
    auto bytes = buildFontCopy(*req);
    EXPECT_EQ(sfntChecksum(bytes.data(), bytes.size(), 0, bytes.size()), 0xB1B0AFBAu);
    auto copy = MathFont::fromBytes(FontBytes::copyOf(bytes.data(), bytes.size()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->glyph(U'x'), src->glyph(U'x'));
    // Every glyph can be reached as 0xF0000 plus its number, also those without a character of
    // their own. The last glyph checks the end of the range.
    for (int g : {1, 7, req->glyphCount - 1}) EXPECT_EQ(copy->glyph(0xF0000u + g), g);
    FT_Library lib;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    FT_Face face;
    // FreeType reads from this buffer without copying it, so bytes has to live until the face is
    // closed.
    ASSERT_EQ(FT_New_Memory_Face(lib, bytes.data(), FT_Long(bytes.size()), 0, &face), 0);
    EXPECT_EQ(face->num_glyphs, req->glyphCount);
    for (int g : {1, 42, req->glyphCount - 1})
      EXPECT_EQ(FT_Get_Char_Index(face, 0xF0000u + g), unsigned(g));
    EXPECT_EQ(FT_Get_Char_Index(face, U'x'), unsigned(src->glyph(U'x')));
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
  }
}

namespace {
constexpr const char* kInterVariable = "/usr/share/fonts/truetype/inter-vf/Inter.var.ttf";

// Inter's variable TrueType tables with Latin Modern's MATH table: a variable font the math
// engine takes (single glyphs drawn as text never read the MATH data). None without Inter.
std::shared_ptr<MathFont> variableMathFont() {
  // A missing file leaves the stream empty, and the caller then gets nullptr and skips its test.
  std::ifstream in(kInterVariable, std::ios::binary);
  std::vector<std::uint8_t> joined{std::istreambuf_iterator<char>(in), {}};
  if (joined.empty()) return nullptr;
  auto inter = OpenTypeFont::parse(FontBytes::view(joined.data(), joined.size()));
  // The parsed font views the joined buffer, so the request is made before the buffer grows; after
  // that the old view may point at freed memory.
  auto req = FontCopyRequest::of(*inter);
  if (!req) return nullptr;
  const OpenTypeFont& lm = MathFont::latinModern().font();
  const std::uint32_t from = *lm.tableOffset("MATH"), length = *lm.tableLength("MATH");
  // Rounds the size up to a multiple of 4, so that the MATH table starts aligned: 10 becomes 13 /
  // 4 * 4 = 12.
  joined.resize((joined.size() + 3) / 4 * 4);
  const auto at = static_cast<std::uint32_t>(joined.size());
  joined.insert(joined.end(), lm.bytes().data + from, lm.bytes().data + from + length);
  req->bytes = FontBytes::copyOf(joined.data(), joined.size());
  // Steps over whole triples to the first tag that is not below MATH, which keeps the directory
  // sorted by tag.
  size_t i = 0;
  while (i < req->tables.size() && req->tables[i] < tag("MATH")) i += 3;
  req->tables.insert(req->tables.begin() + static_cast<std::ptrdiff_t>(i),
                     {tag("MATH"), at, length});
  auto bytes = buildFontCopy(*req);
  return MathFont::fromBytes(FontBytes::copyOf(bytes.data(), bytes.size()));
}

// Glyph `glyph` 100 pixels to the em, drawn as text or from our own outline; the alpha plane.
std::vector<std::uint8_t> glyphPixels(const MathFont& font, int glyph, bool asText) {
  constexpr int kSize = 140;
  auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
  auto* cr = cairo_create(surface);
  const double k = 100.0 / font.font().unitsPerEm();
  // Font units point up and pixels point down, so the vertical scale is negative. The origin lands
  // at (20, 110), and a point one em above it at y = 10.
  const Affine place{k, 0, 0, -k, 20, 110};
  if (asText) {
    EXPECT_TRUE(GlyphText().draw(cr, font, glyph, place, 0xFF000000));
  } else {
    cairo_matrix_t m{place.a, place.b, place.c, place.d, place.tx, place.ty};
    cairo_transform(cr, &m);
    double x0 = 0, y0 = 0;
    for (const auto& c : font.outline(glyph)->commands()) {
      using K = PathCommand::Kind;
      if (c.kind == K::MoveTo) cairo_move_to(cr, c.p[0], c.p[1]);
      if (c.kind == K::LineTo) cairo_line_to(cr, c.p[0], c.p[1]);
      // Cairo has only cubic curves, so each control point is placed two thirds of the way from an
      // end point to the quadratic one. With start 0, control 3 and end 6 the new points are 2 and
      // 4.
      if (c.kind == K::QuadTo)
        cairo_curve_to(cr, x0 + 2.0 / 3 * (c.p[0] - x0), y0 + 2.0 / 3 * (c.p[1] - y0),
                       c.p[2] + 2.0 / 3 * (c.p[0] - c.p[2]), c.p[3] + 2.0 / 3 * (c.p[1] - c.p[3]),
                       c.p[2], c.p[3]);
      if (c.kind == K::CubicTo) cairo_curve_to(cr, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5]);
      if (c.kind == K::ClosePath) cairo_close_path(cr);
      // The next quadratic curve needs its start point, so it is read back after each command;
      // after a close it is the start of the contour.
      if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x0, &y0);
    }
    // Variable fonts may have overlapping contours, which an even-odd fill would turn into holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::vector<std::uint8_t> alpha;
  const auto* px = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) alpha.push_back(px[y * stride + 4 * x + 3]);
  cairo_surface_destroy(surface);
  return alpha;
}

// A pixel counts as inked from about half coverage, so faint edges do not matter.
int inkedPixels(const std::vector<std::uint8_t>& alpha) {
  int n = 0;
  for (auto a : alpha) n += a >= 128;
  return n;
}
}  // namespace

TEST(EngineFontText, AVariableFontDrawsEachInstanceAtItsOwnAxes) {
  auto base = variableMathFont();
  if (!base) GTEST_SKIP() << "no variable font at " << kInterVariable;
  ASSERT_FALSE(base->font().axes().empty());
  const MathFont& thin = base->instance({{"wght", 100}});
  const MathFont& black = base->instance({{"wght", 900}});
  ASSERT_NE(&thin, &black);
  // The instances share the base's copy (one buffer, one head table).
  EngineFont& ef = EngineFont::of(*base);
  EXPECT_EQ(&EngineFont::of(thin), &ef);
  EXPECT_EQ(&EngineFont::of(black), &ef);
  ef.waitSettled();
  ASSERT_TRUE(ef.isLoaded());
  const int glyph = base->glyph(U'H');
  // Glyph 0 stands for a missing character, and comparing its box would prove nothing.
  ASSERT_GT(glyph, 0);
  int previous = 0;
  // The order matters: each font must show over 1.2 times the ink of the one before it, so they
  // run from thin to black.
  for (const MathFont* f : {&thin, static_cast<const MathFont*>(base.get()), &black}) {
    SCOPED_TRACE(f->variations().empty() ? "" : std::to_string(f->variations()[0].second));
    const auto text = glyphPixels(*f, glyph, true), outline = glyphPixels(*f, glyph, false);
    // The text carries the instance's weight: the same ink as its own outline.
    int differ = 0;
    // The bytes are widened to int before the subtraction, so the difference can be negative and
    // does not wrap.
    for (size_t i = 0; i < text.size(); ++i) differ += std::abs(text[i] - outline[i]) >= 128;
    // Allows for differences in edge smoothing: with 1000 inked pixels fewer than 50 may differ.
    EXPECT_LT(differ, inkedPixels(outline) / 20) << "of " << inkedPixels(outline);
    EXPECT_GT(inkedPixels(text), previous * 1.2) << "heavier axes, more ink";
    previous = inkedPixels(text);
  }
}

TEST(MathTheme, EqualityHashAndResolution) {
  MathThemeData a, b;
  // The two maps are filled in opposite order, since neither equality nor the hash may depend on
  // it.
  a.classColors[u"hl"] = 0xFFFF0000;
  a.classColors[u"x"] = 0xFF00FF00;
  b.classColors[u"x"] = 0xFF00FF00;
  b.classColors[u"hl"] = 0xFFFF0000;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  b.classColors[u"x"] = 0xFF0000FF;
  EXPECT_NE(a, b);
  EXPECT_EQ(MathThemeData{}.apply(), LayoutOptions{});
  EXPECT_TRUE(MathThemeData{}.resolvedClassStyles().empty());
  // This style has no colour of its own, so the resolved one takes it from classColors and adds
  // the bold. Class "x" has only a colour and still gets a style.
  a.classStyles[u"hl"] = MathClassStyle{std::nullopt, std::nullopt, true, 1};
  auto r = a.resolvedClassStyles();
  EXPECT_EQ(r[u"hl"].color, 0xFFFF0000u);
  EXPECT_TRUE(r[u"hl"].bold);
  EXPECT_EQ(r[u"x"].color, 0xFF00FF00u);
  a.classStyles[u"big"] = MathClassStyle{std::nullopt, std::nullopt, false, 1.5};
  EXPECT_EQ(a.apply().classScales.at(u"big"), 1.5);
}

TEST(TextFonts, StylesNamesAndCopyFormat) {
  MathTextFonts f;
  // The capitals flag wins over the family: a request for mono comes back with the roman capitals.
  EXPECT_EQ(f.styleFor({TextFamily::mono, false, false, true, false}, 12).family, f.romanCaps);
  EXPECT_EQ(f.styleFor({TextFamily::sans, true, true, false, false}, 12).weight, 700);
  EXPECT_EQ(toString(TextFont{TextFamily::mono, true, false, false, true}), "mono+bold+slanted");
  MathTextFonts g;
  g.fallback = {"DejaVu Sans"};
  MathTextFonts h;
  h.fallback = std::vector<std::string>{"DejaVu Sans"};
  EXPECT_EQ(g, h);
  EXPECT_EQ(g.hash(), h.hash());
  EXPECT_EQ(f.pangoDescription({TextFamily::roman, true, false, false, false}, 12.5),
            "Latin Modern Roman, Bold 12.500px");
  EXPECT_EQ(MathCopyFormat::latex().convert("\\frac a b", false), "\\frac a b");
  EXPECT_EQ(MathCopyFormat::latex().toString(), "MathCopyFormat.latex");
  registerZephLatexLicenses();
  auto n = collectLicenses().size();
  // Registering again must not add the notices twice.
  registerZephLatexLicenses();
  EXPECT_EQ(collectLicenses().size(), n);
  EXPECT_EQ(collectLicenses().back().package, "zeph_latex_view");
}

// The font notices carry whole licences (first and last lines), without the copyright files'
// own markup (indents, "." for empty lines).
TEST(TextFonts, FontNoticesHoldFullLicences) {
  registerZephLatexLicenses();
  auto textOf = [](const std::string& package, const std::string& name) {
    for (const auto& e : collectLicenses())
      if (e.package == package && e.text.rfind(name + "\n\n", 0) == 0) return e.text;
    // Not an ASSERT, because those return without a value and this lambda returns a string.
    ADD_FAILURE() << "no notice " << name;
    return std::string();
  };
  struct Case {
    const char *package, *name, *rights, *first, *last;
  };
  const Case cases[] = {
      {"zeph_latex", "Latin Modern Math", "% Copyright 2012--2014 for the Latin Modern math",
       "% This is version 1.0, dated 22 June 2009, of the GUST Font License.",
       "% is part of all distributions of LaTeX version 2006/05/20 or later."},
      {"zeph_latex", "STIX Math", "Copyright 1998-2003 MicroPress, Inc.",
       "SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007",
       "INABILITY TO USE THE FONT SOFTWARE OR FROM OTHER DEALINGS IN THE FONT SOFTWARE."},
      {"zeph_latex_view", "Latin Modern", "% Copyright 2003--2021 by B. Jackowski and J.M. Nowacki",
       "% This is version 1.0, dated 22 June 2009, of the GUST Font License.",
       "% is part of all distributions of LaTeX version 2006/05/20 or later."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = textOf(c.package, c.name);
    const auto rights = text.find(c.rights), first = text.find(c.first);
    // This stops a missing notice here. With an empty text the subtraction of lengths further down
    // would wrap around.
    ASSERT_NE(rights, std::string::npos);
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(rights, first);
    EXPECT_EQ(text.compare(text.size() - std::strlen(c.last), std::string::npos, c.last), 0);
    EXPECT_EQ(text.find("\n.\n"), std::string::npos);
    EXPECT_EQ(text.find("\n  "), std::string::npos);
    EXPECT_EQ(text.find(" \n"), std::string::npos);
  }
  // Every numbered condition of the Open Font License is there.
  const std::string ofl = textOf("zeph_latex", "STIX Math");
  // The line break in front makes each number match only at the start of a line.
  for (const char* clause : {"\n1) ", "\n2) ", "\n3) ", "\n4) ", "\n5) ", "\nTERMINATION"})
    EXPECT_NE(ofl.find(clause), std::string::npos) << clause;
}

TEST(PixelGrid, SnapsOffsetsAndThinBands) {
  // A ratio of 0 turns snapping off and gives the value back unchanged.
  EXPECT_EQ(PixelGrid{0}.snap(10.3), 10.3);
  EXPECT_EQ(PixelGrid{2}.snap(10.3), 10.5);
  // 5.25 * 2 is 10.5, exactly between two device pixels, and goes up to 11, hence 5.5.
  EXPECT_EQ(PixelGrid{2}.snap(5.25), 5.5);
  EXPECT_EQ(PixelGrid{2}.snap(10.2), 10.0);
  EXPECT_EQ(PixelGrid{2}.snap(5.2), 5.0);
  // A 0.04 em rule at 16 px is 1.28 device pixels at ratio 2: one device pixel.
  EXPECT_DOUBLE_EQ(PixelGrid{2}.snapBand(10, 0.64).width, 0.5);
  EXPECT_DOUBLE_EQ(PixelGrid{0}.snapBand(10, 0.64).width, 0.64);
  EXPECT_DOUBLE_EQ(PixelGrid{2}.snapBand(10, 2.0).width, 2.0);  // 4 device pixels: unchanged
  // A band wide enough to keep its width keeps its start as well: 10.1 is not moved to the grid.
  EXPECT_DOUBLE_EQ(PixelGrid{2}.snapBand(10.1, 2.0).start, 10.1);
}
