// Our reader against FreeType (outlines) and HarfBuzz (advances, MATH data) on real fonts.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_OUTLINE_H
#include <hb-ot.h>
#include <hb.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "zeph_latex/font/math_font.h"
#include "zeph_latex/font/math_table.h"
#include "zeph_latex/font/opentype_font.h"

using namespace zeph::latex;

namespace {

constexpr const char* kInterVariable = "/usr/share/fonts/truetype/inter-vf/Inter.var.ttf";

// A file that cannot be opened yields an empty vector, which the variable font test takes as its
// cue to skip.
std::vector<std::uint8_t> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// On-curve and control points of an outline in drawing order, with the implied closing line
// left out, so that FreeType's and our command lists compare point by point.
struct Points {
  // All contours lie end to end in one list; where each begins is kept apart in a starts vector,
  // which splitContours needs to cut them again.
  std::vector<std::pair<double, double>> pts;
  int contours = 0;
};

struct FtCollect {
  Points p;
  // Borrowed from the caller, and must be set before decomposing since ftMove writes through it.
  std::vector<int>* starts = nullptr;
};

// Records the index before adding the point, so the start refers to the move's own point.
// Returning 0 tells FreeType to go on; another value would stop the decomposition.
int ftMove(const FT_Vector* to, void* u) {
  auto* c = static_cast<FtCollect*>(u);
  c->starts->push_back(static_cast<int>(c->p.pts.size()));
  c->p.contours++;
  c->p.pts.emplace_back(to->x, to->y);
  return 0;
}
int ftLine(const FT_Vector* to, void* u) {
  static_cast<FtCollect*>(u)->p.pts.emplace_back(to->x, to->y);
  return 0;
}
// Control point first, then end point, which must match the order of the points in our
// PathCommand. The curve type is not kept, so a conic and two lines through the same points
// compare equal.
int ftConic(const FT_Vector* ctl, const FT_Vector* to, void* u) {
  static_cast<FtCollect*>(u)->p.pts.emplace_back(ctl->x, ctl->y);
  return ftLine(to, u);
}
int ftCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* u) {
  auto* c = static_cast<FtCollect*>(u);
  c->p.pts.emplace_back(c1->x, c1->y);
  c->p.pts.emplace_back(c2->x, c2->y);
  return ftLine(to, u);
}

// Drops a final segment that only returns to the contour's start (one side may draw it).
std::vector<std::vector<std::pair<double, double>>> splitContours(const Points& p,
                                                                  const std::vector<int>& starts) {
  std::vector<std::vector<std::pair<double, double>>> out;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    // A contour runs up to the next start, the last one to the end of the list: starts 0 and 4
    // with 9 points give [0,4) and [4,9). Trailing copies of the first point are then dropped, so
    // a square drawn as five points keeps four; the size test leaves at least one point.
    std::size_t b = starts[i], e = i + 1 < starts.size() ? starts[i + 1] : p.pts.size();
    std::vector<std::pair<double, double>> c(p.pts.begin() + b, p.pts.begin() + e);
    while (c.size() > 1 && c.back() == c.front()) c.pop_back();
    out.push_back(std::move(c));
  }
  return out;
}

Points ours(const GlyphPath& path, std::vector<int>& starts) {
  Points p;
  for (const PathCommand& c : path.commands()) {
    if (c.kind == PathCommand::Kind::MoveTo) {
      starts.push_back(static_cast<int>(p.pts.size()));
      p.contours++;
    }
    // p holds x and y alternately, so point i sits at 2i and 2i + 1. A command with a pointCount
    // of 0 adds nothing.
    for (int i = 0; i < c.pointCount(); ++i) p.pts.emplace_back(c.p[2 * i], c.p[2 * i + 1]);
  }
  return p;
}

// Owns a FreeType library and one face. FT_New_Memory_Face does not copy the font, so data has to
// stay alive and unmoved as long as the face is in use.
struct FtFace {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  std::vector<std::uint8_t> data;
  explicit FtFace(std::vector<std::uint8_t> bytes) : data(std::move(bytes)) {
    FT_Init_FreeType(&lib);
    FT_New_Memory_Face(lib, data.data(), static_cast<FT_Long>(data.size()), 0, &face);
  }
  // The face belongs to the library and has to go first.
  ~FtFace() {
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
  }
  bool outline(int glyph, Points& p, std::vector<int>& starts) {
    // A nonzero result is an error code. FT_LOAD_NO_SCALE keeps coordinates in font units, and the
    // two zeros in funcs are shift and delta, so the points arrive unchanged.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) return false;
    FT_Outline_Funcs funcs{ftMove, ftLine, ftConic, ftCubic, 0, 0};
    FtCollect c;
    c.starts = &starts;
    FT_Outline_Decompose(&face->glyph->outline, &funcs, &c);
    p = std::move(c.p);
    return true;
  }
};

// Compares every glyph outline of a font with FreeType's; returns the number of mismatches.
int compareOutlines(const OpenTypeFont& font, FtFace& ft, double tolerance, int maxReports = 5) {
  int mismatches = 0;
  for (int g = 0; g < font.glyphCount(); ++g) {
    std::vector<int> ourStarts, ftStarts;
    Points a = ours(*font.outline(g), ourStarts);
    Points b;
    if (!ft.outline(g, b, ftStarts)) continue;
    auto ca = splitContours(a, ourStarts), cb = splitContours(b, ftStarts);
    bool same = ca.size() == cb.size();
    for (std::size_t i = 0; same && i < ca.size(); ++i) {
      same = ca[i].size() == cb[i].size();
      for (std::size_t k = 0; same && k < ca[i].size(); ++k)
        same = std::abs(ca[i][k].first - cb[i][k].first) <= tolerance &&
               std::abs(ca[i][k].second - cb[i][k].second) <= tolerance;
    }
    if (!same) {
      // Reports stop after maxReports but the count goes on, so the caller still gets the total.
      if (++mismatches <= maxReports)
        ADD_FAILURE() << "glyph " << g << ": " << ca.size() << " vs " << cb.size() << " contours";
    }
  }
  return mismatches;
}

// Wraps the font bytes for HarfBuzz without copying them, so they must outlive this object. No
// scale is set, which leaves HarfBuzz at units per em, and its results compare directly with our
// values in font units.
struct HbFont {
  hb_blob_t* blob;
  hb_face_t* face;
  hb_font_t* font;
  explicit HbFont(const FontBytes& bytes) {
    blob =
        hb_blob_create(reinterpret_cast<const char*>(bytes.data), static_cast<unsigned>(bytes.size),
                       HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    face = hb_face_create(blob, 0);
    font = hb_font_create(face);
  }
  ~HbFont() {
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
  }
};

// Returns void because the ASSERT macros return from the function on failure. A size mismatch
// therefore stops the comparison before the element loops could index past the shorter list.
void compareMath(const MathFont& mf) {
  const OpenTypeFont& font = mf.font();
  HbFont hb(font.bytes());
  ASSERT_TRUE(hb_ot_math_has_data(hb.face));
  const auto& names = MathConstants::names();
  // The index is cast straight to HarfBuzz's enumeration, so names must list the constants in the
  // same order; a swapped pair would compare two different constants.
  for (std::size_t i = 0; i < names.size(); ++i) {
    hb_position_t expected =
        hb_ot_math_get_constant(hb.font, static_cast<hb_ot_math_constant_t>(i));
    EXPECT_EQ(mf.math().constants()[names[i]], expected) << names[i];
  }
  EXPECT_EQ(mf.math().minConnectorOverlap(),
            hb_ot_math_get_min_connector_overlap(hb.font, HB_DIRECTION_TTB));
  for (int g = 0; g < font.glyphCount(); ++g) {
    ASSERT_EQ(font.advance(g), hb_font_get_glyph_h_advance(hb.font, g)) << g;
    // HarfBuzz reports a missing correction as 0, hence value_or(0).
    EXPECT_EQ(mf.math().italicsCorrection(g).value_or(0),
              hb_ot_math_get_glyph_italics_correction(hb.font, g))
        << g;
    // Compared just where the font has a value: for other glyphs HarfBuzz falls back to half the
    // advance, while ours returns nothing.
    if (auto ta = mf.math().topAccentAttachment(g)) {
      EXPECT_EQ(*ta, hb_ot_math_get_glyph_top_accent_attachment(hb.font, g)) << g;
    }
    if (const MathKernInfo* k = mf.math().kernInfo(g)) {
      // The heights lie below, on and above the baseline, so different steps of a kern table can
      // be picked. A corner without a table counts as 0 on our side.
      for (int h : {-200, 0, 150, 400, 900}) {
        EXPECT_EQ(k->topRight ? k->topRight->at(h) : 0,
                  hb_ot_math_get_glyph_kerning(hb.font, g, HB_OT_MATH_KERN_TOP_RIGHT, h));
        EXPECT_EQ(k->bottomLeft ? k->bottomLeft->at(h) : 0,
                  hb_ot_math_get_glyph_kerning(hb.font, g, HB_OT_MATH_KERN_BOTTOM_LEFT, h));
      }
    }
    for (bool vertical : {true, false}) {
      hb_direction_t dir = vertical ? HB_DIRECTION_TTB : HB_DIRECTION_LTR;
      const GlyphConstruction* c =
          vertical ? mf.math().verticalConstruction(g) : mf.math().horizontalConstruction(g);
      // With null for the count and the array, HarfBuzz returns just the total. The vectors are
      // sized from it, and a second call fills them.
      unsigned variantCount = hb_ot_math_get_glyph_variants(hb.font, g, dir, 0, nullptr, nullptr);
      unsigned partCount =
          hb_ot_math_get_glyph_assembly(hb.font, g, dir, 0, nullptr, nullptr, nullptr);
      // No construction on our side must mean no variants in HarfBuzz. The rest of the body reads
      // c, so the loop moves on to the other direction.
      if (!c) {
        EXPECT_EQ(variantCount, 0u) << g;
        continue;
      }
      std::vector<hb_ot_math_glyph_variant_t> vs(variantCount);
      // Works in both directions: capacity on entry, number of entries written on return.
      unsigned n = variantCount;
      hb_ot_math_get_glyph_variants(hb.font, g, dir, 0, &n, vs.data());
      ASSERT_EQ(c->variants.size(), variantCount) << g;
      for (unsigned i = 0; i < n; ++i) {
        EXPECT_EQ(c->variants[i].glyph, static_cast<int>(vs[i].glyph));
        EXPECT_EQ(c->variants[i].advance, vs[i].advance);
      }
      std::vector<hb_ot_math_glyph_part_t> ps(partCount);
      unsigned pn = partCount;
      hb_position_t italic = 0;
      hb_ot_math_get_glyph_assembly(hb.font, g, dir, 0, &pn, ps.data(), &italic);
      ASSERT_EQ(c->parts.size(), partCount) << g;
      EXPECT_EQ(c->italicsCorrection, italic);
      for (unsigned i = 0; i < pn; ++i) {
        EXPECT_EQ(c->parts[i].glyph, static_cast<int>(ps[i].glyph));
        EXPECT_EQ(c->parts[i].fullAdvance, ps[i].full_advance);
        EXPECT_EQ(c->parts[i].startConnector, ps[i].start_connector_length);
        EXPECT_EQ(c->parts[i].endConnector, ps[i].end_connector_length);
        // The flag is one bit in a mask, so it is reduced to a bool before comparing.
        EXPECT_EQ(c->parts[i].extender, (ps[i].flags & HB_OT_MATH_GLYPH_PART_FLAG_EXTENDER) != 0);
      }
    }
  }
}

}  // namespace

TEST(FontDifferential, LatinModernMathMatchesHarfBuzz) {
  compareMath(MathFont::latinModern());
}
TEST(FontDifferential, StixMathMatchesHarfBuzz) {
  compareMath(MathFont::stixTwo());
}

TEST(FontDifferential, CffOutlinesMatchFreeType) {
  for (const MathFont* mf : {&MathFont::latinModern(), &MathFont::stixTwo()}) {
    const FontBytes& b = mf->font().bytes();
    FtFace ft(std::vector<std::uint8_t>(b.data, b.data + b.size));
    // Half a font unit covers the rounding of a fractional coordinate to a whole one.
    EXPECT_EQ(compareOutlines(mf->font(), ft, 0.5), 0) << mf->name();
  }
}

TEST(FontDifferential, VariableTrueTypeMatchesFreeTypeAndHarfBuzz) {
  std::vector<std::uint8_t> data = readFile(kInterVariable);
  if (data.empty()) GTEST_SKIP() << "no variable TrueType font at " << kInterVariable;
  auto root = OpenTypeFont::parse(FontBytes::copyOf(data.data(), data.size()));
  ASSERT_FALSE(root->axes().empty());
  for (double weight : {100.0, 400.0, 650.0, 900.0}) {
    std::map<std::string, double> user{{"wght", weight}};
    auto inst = root->instance(user);
    FtFace ft(data);
    // FreeType takes one coordinate per axis, in axis order and 16.16 fixed point: weight 650
    // becomes 650 * 65536 = 42598400. Axes other than wght get their default here, matching the
    // instance, which is given wght alone.
    std::vector<FT_Fixed> coords;
    for (const FontAxis& axis : root->axes())
      coords.push_back(static_cast<FT_Fixed>(
          std::lround((axis.tag == "wght" ? weight : axis.defaultValue) * 65536)));
    FT_Set_Var_Design_Coordinates(ft.face, static_cast<FT_UInt>(coords.size()), coords.data());
    // FreeType rounds varied points to whole units; our deltas stay fractional.
    EXPECT_LE(compareOutlines(*inst, ft, 1.01), 0) << weight;

    HbFont hb(inst->bytes());
    hb_variation_t v{HB_TAG('w', 'g', 'h', 't'), static_cast<float>(weight)};
    hb_font_set_variations(hb.font, &v, 1);
    int off = 0;
    // Advances may differ by up to one unit. Counting first gives one failure per weight instead
    // of one per glyph.
    for (int g = 0; g < inst->glyphCount(); ++g)
      if (std::abs(inst->advance(g) - hb_font_get_glyph_h_advance(hb.font, g)) > 1) ++off;
    EXPECT_EQ(off, 0) << weight;
  }
}
