// Renders every synthesised and drawn figure through the painter into one contact sheet, with
// each box's outline and baseline, and checks that each cell got ink inside its box.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "layout/dingbats.h"
#include "layout/engine_impl.h"
#include "layout_fixture.h"
#include "pexaro_tree_paths.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/parser/parse_latex.h"
#include "zeph_latex_view/math_painter.h"

using namespace zeph::latex;

namespace glyph_sheet_test {

// Sheets for a person to look at, in the tree's output folder (never left in the temp folder).
std::string sheetPath(const char* name) {
  const auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "zeph_latex_view";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

std::vector<std::uint32_t> figures() {
  std::vector<std::uint32_t> out{0x2132, 0x2141, 0x244A, 0x24C8, 0x2641,
                                 0x2721, 0x27CA, 0x27CE, 0x27CF, 0x1D15D};
  for (std::uint32_t cp = 0xF0001; cp <= 0xF002E; ++cp)
    if (cp != 0xF0027 && cp != 0xF0028) out.push_back(cp);
  for (std::uint32_t cp = 0x2700; cp <= 0x2BFF; ++cp)
    if (isDrawnSymbol(cp)) out.push_back(cp);
  return out;
}

TEST(GlyphContactSheet, EveryFigureInksItsBox) {
  layouttest::FixedShaper fixed;
  auto result = std::make_shared<ParseResult>(
      SourceText(u"x"), std::make_shared<RowNode>(SourceSpan(0, 1), std::vector<NodePtr>{}),
      std::vector<Diagnostic>{}, nullptr, std::nullopt);
  Engine engine(result, LayoutOptions{}, MathFont::latinModern(), fixed);
  SymbolNode node(SourceSpan(0, 1), u"x", AtomType::ord);
  PangoTextShaper shaper{MathTextFonts{}};
  MathPainter painter(shaper);

  const auto cps = figures();
  ASSERT_EQ(cps.size(), 10u + 44u + 121u);
  constexpr int kCols = 16, kCell = 72;
  constexpr double kSize = 36;  // pixels per em
  const int rows = (static_cast<int>(cps.size()) + kCols - 1) / kCols;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCols * kCell, rows * kCell);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  struct Cell {
    double ox, oy;
    Box box;
  };
  std::vector<Cell> cells;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    auto box = engine.synthetic(cps[i], node, engine.rootContext());
    ASSERT_TRUE(box) << std::hex << cps[i];
    const double ox = (i % kCols) * kCell + 14.0, oy = (i / kCols) * kCell + 48.0;
    // The box (blue) and the baseline (red), under the figure.
    cairo_set_line_width(cr, 0.5);
    cairo_set_source_rgb(cr, 0.55, 0.7, 1);
    cairo_rectangle(cr, ox, oy - box->height * kSize, box->width * kSize,
                    (box->height + box->depth) * kSize);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 1, 0.5, 0.5);
    cairo_move_to(cr, ox - 4, oy);
    cairo_line_to(cr, ox + box->width * kSize + 4, oy);
    cairo_stroke(cr);
    painter.paint(cr, ox, oy, *box->items, 0xFF000000, 1, 0, kSize);
    cells.push_back({ox, oy, *box});
  }
  cairo_surface_flush(surface);
  const std::string path = sheetPath("glyph_contact_sheet.png");
  EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
  std::printf("contact sheet: %s\n", path.c_str());

  // Dark pixels (the figure, not the pale guides) inside each box, widened by a little for
  // strokes and the wave's box that ends above the baseline.
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    int ink = 0;
    const int x0 = static_cast<int>(c.ox - 3),
              x1 = static_cast<int>(c.ox + c.box.width * kSize + 3);
    const int y0 = static_cast<int>(c.oy - c.box.height * kSize - 3);
    const int y1 = static_cast<int>(c.oy + std::max(c.box.depth, 0.0) * kSize + 8);
    for (int y = std::max(0, y0); y < std::min(rows * kCell, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(kCols * kCell, x1); ++x) {
        const unsigned char* p = data + y * stride + x * 4;
        if (p[0] < 90 && p[1] < 90 && p[2] < 90) ++ink;
      }
    EXPECT_GT(ink, 8) << std::hex << cps[i];
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace glyph_sheet_test

namespace paragraph_sheet_test {

// A justified, hyphenated paragraph shaped by Pango and painted: every line but the last ends
// exactly at the width, and no word runs past it.
TEST(ParagraphSheet, JustifiedLinesFillTheWidth) {
  PangoTextShaper shaper{MathTextFonts{}};
  const std::u16string src =
      u"\\text{Mathematical olympiads reward careful justification: every inequality, "
      u"combinatorial argument and geometric construction needs explanation. Hyphenation "
      u"keeps justified paragraphs even, distributing the remaining space between words.}";
  auto result = std::make_shared<ParseResult>(parseLatex(src));
  Engine engine(result, LayoutOptions{}, MathFont::latinModern(), shaper);
  constexpr double kWidth = 16, kSize = 24;
  const Box b = engine.paragraph(result->root(), engine.rootContext(), u"t", u"j", kWidth);
  EXPECT_DOUBLE_EQ(b.width, kWidth);
  // Group the text items by baseline.
  std::map<double, double> rightEdge;
  int hyphens = 0;
  for (const auto& it : *b.items)
    if (auto* t = it.as<TextItem>()) {
      double& r = rightEdge[t->y];
      r = std::max(r, t->x + t->width);
      hyphens += t->text == u"-";
      EXPECT_LE(t->x + t->width, kWidth + 1e-9);
    }
  ASSERT_GE(rightEdge.size(), 4u);
  EXPECT_GE(hyphens, 1);
  std::size_t i = 0;
  for (const auto& [y, r] : rightEdge) {
    if (++i < rightEdge.size()) {
      EXPECT_NEAR(r, kWidth, 1e-9) << y;
    }
  }
  const int w = static_cast<int>(kWidth * kSize) + 40;
  const int h = static_cast<int>((b.height + b.depth) * kSize) + 40;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.55, 0.7, 1);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, 20, 20, kWidth * kSize, (b.height + b.depth) * kSize);
  cairo_stroke(cr);
  MathPainter painter(shaper);
  painter.paint(cr, 20, 20 + b.height * kSize, *b.items, 0xFF000000, 1, 0, kSize);
  EXPECT_EQ(cairo_surface_write_to_png(surface,
                                       glyph_sheet_test::sheetPath("paragraph_sheet.png").c_str()),
            CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace paragraph_sheet_test
