// Enclosures, synthesised glyphs and drawn symbols: their boxes and figures.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "layout/dingbats.h"
#include "layout/shapes.h"
#include "zeph_latex/font/math_font.h"

using namespace zeph::latex;
using layouttest::FixedShaper;
using layouttest::itemsOf;

namespace enclose_glyphs_test {

constexpr double kTol = 1e-9;

struct Fixture : layouttest::EngineFixture {
  LayoutContext ctx = engine.rootContext();

  std::shared_ptr<EncloseNode> enclosure(std::set<std::u16string> notation,
                                         NodePtr body = nullptr) {
    auto e = std::make_shared<EncloseNode>(SourceSpan(0, 1));
    e->body = body ? body : std::make_shared<SymbolNode>(SourceSpan(0, 1), u"x", AtomType::ord);
    e->notation = std::move(notation);
    return e;
  }
  Box letter() {
    return engine.nodeBox(std::make_shared<SymbolNode>(SourceSpan(0, 1), u"x", AtomType::ord), ctx);
  }
};

// ---------------------------------------------------------------- enclosures

TEST(Enclosures, PaddingInsetsAndFrames) {
  Fixture f;
  const Box c = f.letter();
  // No notation, no background: the content itself.
  Box plain = f.engine.enclose(*f.enclosure({}), f.ctx);
  EXPECT_NEAR(plain.width, c.width, kTol);
  EXPECT_NEAR(plain.height, c.height, kTol);
  EXPECT_EQ(plain.itemCount(), c.itemCount());
  // A background pads by 0.3 em on every side and draws only the rectangle.
  auto bg = f.enclosure({});
  bg->bg = LatexColor(0xFFFF0000);
  Box colour = f.engine.enclose(*bg, f.ctx);
  EXPECT_NEAR(colour.width, c.width + 0.6, kTol);
  EXPECT_NEAR(colour.height, c.height + 0.3, kTol);
  EXPECT_NEAR(colour.depth, c.depth + 0.3, kTol);
  ASSERT_EQ(itemsOf<RectItem>(colour).size(), 1u);
  // A box: four edges of 0.04 em.
  Box framed = f.engine.enclose(*f.enclosure({u"box"}), f.ctx);
  auto rects = itemsOf<RectItem>(framed);
  ASSERT_EQ(rects.size(), 4u);
  EXPECT_NEAR(rects[0]->height, 0.04, kTol);
  EXPECT_NEAR(rects[3]->x, framed.width - 0.04, kTol);
  // Long division: 0.4 em at the left, 0.1 em at the right, the rule 0.1 em above the content.
  Box ld = f.engine.enclose(*f.enclosure({u"longdiv"}), f.ctx);
  EXPECT_NEAR(ld.width, c.width + 0.5, kTol);
  EXPECT_NEAR(ld.height, c.height + 0.1, kTol);
  EXPECT_NEAR(ld.depth, c.depth, kTol);
  ASSERT_EQ(itemsOf<PathItem>(ld).size(), 1u);
  Box act = f.engine.enclose(*f.enclosure({u"actuarial"}), f.ctx);
  EXPECT_NEAR(act.width, c.width + 0.1, kTol);
  EXPECT_NEAR(act.height, c.height + 0.1, kTol);
  // Padding and rule given: a negative rule draws nothing thicker than 0, a negative pad shrinks.
  auto neg = f.enclosure({u"box"});
  neg->rule = Dimension(-1, LengthUnit::pt);
  neg->pad = Dimension(-1, LengthUnit::pt);
  Box nb = f.engine.enclose(*neg, f.ctx);
  EXPECT_NEAR(nb.width, c.width - 0.2, kTol);
  for (auto* r : itemsOf<RectItem>(nb)) EXPECT_TRUE(r->width == 0 || r->height == 0);
  // An explicit 0pt padding and rule hold, as in TeX: the frame hugs the content with no
  // rule; left unset they take the defaults.
  auto zero = f.enclosure({u"box"});
  zero->pad = Dimension(0, LengthUnit::pt);
  zero->rule = Dimension(0, LengthUnit::pt);
  zero->padSet = zero->ruleSet = true;
  Box zb = f.engine.enclose(*zero, f.ctx);
  EXPECT_NEAR(zb.width, c.width, kTol);
  for (auto* r : itemsOf<RectItem>(zb)) EXPECT_TRUE(r->width == 0 || r->height == 0);
  EXPECT_NEAR(framed.width, c.width + 0.6, kTol) << "unset: the 0.3 em default padding";
  // Unknown names draw nothing and change nothing.
  Box odd = f.engine.enclose(*f.enclosure({u"sparkles"}), f.ctx);
  EXPECT_NEAR(odd.width, c.width, kTol);
  EXPECT_EQ(odd.itemCount(), c.itemCount());
}

TEST(Enclosures, StrikesOvershootAndLabels) {
  Fixture f;
  const Box c = f.letter();
  auto cancel = f.enclosure({u"updiagonalstrike"});
  cancel->cmd = u"\\cancel";
  const Box cb = f.engine.enclose(*cancel, f.ctx);
  auto lines = itemsOf<LineItem>(cb);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]->thickness, 0.046, kTol);
  EXPECT_NEAR(lines[0]->x1, 0, kTol);  // one character: no horizontal overshoot
  EXPECT_NEAR(lines[0]->y1, c.depth + 0.2, kTol);
  EXPECT_NEAR(lines[0]->y2, -(c.height + 0.2), kTol);
  // Longer material overshoots at the ends instead.
  auto row = std::make_shared<RowNode>(
      SourceSpan(0, 2),
      std::vector<NodePtr>{std::make_shared<SymbolNode>(SourceSpan(0, 1), u"x", AtomType::ord),
                           std::make_shared<SymbolNode>(SourceSpan(1, 2), u"y", AtomType::ord)});
  auto wide = f.enclosure({u"updiagonalstrike"}, row);
  wide->cmd = u"\\cancel";
  Box wb = f.engine.enclose(*wide, f.ctx);
  auto wl = itemsOf<LineItem>(wb);
  EXPECT_NEAR(wl[0]->x1, -0.2, kTol);
  EXPECT_NEAR(wl[0]->x2, wb.width + 0.2, kTol);
  // The enclose command's strike: no overshoot, 0.04 em.
  const Box pb = f.engine.enclose(*f.enclosure({u"updiagonalstrike"}), f.ctx);
  auto plain = itemsOf<LineItem>(pb);
  EXPECT_NEAR(plain[0]->thickness, 0.04, kTol);
  EXPECT_NEAR(plain[0]->y1, c.depth, kTol);
  // An X is two lines; an arrow is a line and a filled head.
  EXPECT_EQ(itemsOf<LineItem>(
                f.engine.enclose(*f.enclosure({u"updiagonalstrike", u"downdiagonalstrike"}), f.ctx))
                .size(),
            2u);
  Box arrow = f.engine.enclose(*f.enclosure({u"updiagonalarrow"}), f.ctx);
  ASSERT_EQ(itemsOf<PathItem>(arrow).size(), 1u);
  EXPECT_TRUE(itemsOf<PathItem>(arrow)[0]->fill);
  // The cancel-to label: script style, 0.05 em right of the box, bottom 0.1 em over the content.
  auto to = f.enclosure({u"updiagonalarrow"});
  to->to = std::make_shared<SymbolNode>(SourceSpan(0, 1), u"0", AtomType::ord);
  Box tb = f.engine.enclose(*to, f.ctx);
  const LayoutContext sc = f.ctx.withStyle(MathStyle::script);
  const Box label = f.engine.nodeBox(to->to, sc);
  auto glyphsOf = itemsOf<GlyphItem>(tb);
  ASSERT_EQ(glyphsOf.size(), 2u);
  EXPECT_NEAR(glyphsOf[1]->x, c.width + 0.05, kTol);
  EXPECT_NEAR(glyphsOf[1]->y, -(c.height + 0.1 + label.depth), kTol);
  EXPECT_NEAR(glyphsOf[1]->scale, sc.scale(), kTol);
  EXPECT_NEAR(tb.width, c.width + 0.05 + label.width, kTol);
  // In script style the label drops to scriptscript.
  const LayoutContext small = f.ctx.withStyle(MathStyle::script);
  const Box sb = f.engine.enclose(*to, small);
  EXPECT_NEAR(itemsOf<GlyphItem>(sb)[1]->scale, small.withStyle(MathStyle::scriptScript).scale(),
              kTol);
  // Overprint keeps the enclosure's width.
  auto over = f.enclosure({u"overprint"});
  over->to = std::make_shared<SymbolNode>(SourceSpan(0, 1), u"W", AtomType::ord);
  EXPECT_NEAR(f.engine.enclose(*over, f.ctx).width, c.width, kTol);
}

TEST(Enclosures, PathBuilders) {
  // The corner radius never exceeds half the smaller side.
  auto low = shapes::roundedRect(0, 2, 0.3, 0.2);
  EXPECT_NEAR(low[0].p[0], 0.15, kTol);
  auto narrow = shapes::roundedRect(0, 0.2, 1, 0.2);
  EXPECT_NEAR(narrow[0].p[0], 0.1, kTol);
  EXPECT_EQ(low.size(), 10u);
  auto e = shapes::ellipse(0, 0, 2, 1);
  ASSERT_EQ(e.size(), 6u);
  EXPECT_NEAR(e[1].p[1], 0.5522847498, kTol);
  EXPECT_NEAR(shapes::circle(0, 0, 1)[1].p[1], 0.5523, kTol);
  auto qh = shapes::quarter(true, 0, 0, 1, 1);
  EXPECT_NEAR(qh.p[0], 0.5523, kTol);
  EXPECT_NEAR(qh.p[1], 0, kTol);
  EXPECT_NEAR(qh.p[2], 1, kTol);
  EXPECT_NEAR(qh.p[3], 1 - 0.5523, kTol);
}

// ---------------------------------------------------------------- drawn symbols

int drawableCount() {
  int n = 0;
  for (std::uint32_t cp = 0x2700; cp <= 0x2BFF; ++cp) n += isDrawnSymbol(cp);
  return n;
}

TEST(DrawnSymbols, SetCacheAndMetrics) {
  EXPECT_EQ(drawableCount(), 121);
  EXPECT_EQ(drawnSymbol(0x2713), nullptr);
  EXPECT_EQ(drawnSymbol(0x2B74), nullptr);
  EXPECT_EQ(drawnSymbol(0x2705), drawnSymbol(0x2705));
  struct Case {
    std::uint32_t cp;
    double w, h, d;
  };
  for (const Case& c :
       {Case{0x2794, 1, 0.49, 0}, Case{0x2B62, 1.0, 0.37, 0}, Case{0x2B61, 0.36, 0.65, 0.15},
        Case{0x2715, 0.8, 0.5 + 0.032 / std::sqrt(2.0), 0.032 / std::sqrt(2.0)}}) {
    const DrawnSymbol* d = drawnSymbol(c.cp);
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->width, c.w, 1e-9) << std::hex << c.cp;
    EXPECT_NEAR(d->height, c.h, 1e-9) << std::hex << c.cp;
    EXPECT_NEAR(d->depth, c.d, 1e-9) << std::hex << c.cp;
  }
  // The north-east arrow's ink is longer than the upward one's (0.42 against 0.40).
  EXPECT_GT(drawnSymbol(0x2B67)->width, 0.06 * 2 + 0.84 * std::sqrt(0.5));
  // Every member is a finite outline of closed contours.
  for (std::uint32_t cp = 0x2700; cp <= 0x2BFF; ++cp) {
    const DrawnSymbol* d = drawnSymbol(cp);
    if (!d) continue;
    ASSERT_FALSE(d->commands.empty()) << std::hex << cp;
    EXPECT_EQ(d->commands.back().kind, PathCommand::Kind::ClosePath) << std::hex << cp;
    for (const auto& c : d->commands)
      for (int k = 0; k < 2 * c.pointCount(); ++k)
        ASSERT_TRUE(std::isfinite(c.p[k])) << std::hex << cp;
    EXPECT_GT(d->width, 0) << std::hex << cp;
  }
}

// Signed area of each contour (display coordinates, y down).
std::vector<double> areas(const PathCommands& cmds) {
  std::vector<double> out;
  std::vector<std::pair<double, double>> pts;
  for (const auto& c : cmds) {
    if (c.kind == PathCommand::Kind::ClosePath) {
      double a = 0;
      for (std::size_t i = 0; i < pts.size(); ++i) {
        const auto& p = pts[i];
        const auto& q = pts[(i + 1) % pts.size()];
        a += p.first * q.second - q.first * p.second;
      }
      out.push_back(a);
      pts.clear();
    } else {
      pts.push_back({c.p[0], c.p[1]});
    }
  }
  return out;
}

TEST(DrawnSymbols, HolesRunTheOtherWay) {
  for (std::uint32_t cp : {0x2B00u, 0x2B88u}) {
    const auto a = areas(drawnSymbol(cp)->commands);
    ASSERT_GE(a.size(), 2u);
    EXPECT_LT(a[0] * a[1], 0) << std::hex << cp;  // outline and hole wind oppositely
  }
}

// ---------------------------------------------------------------- synthesised glyphs

TEST(Synthesised, DrawnConstructionMetrics) {
  Fixture f;
  const double e = 1, mu = e / 18, a = f.ctx.c(MathConst::axisHeight),
               t = f.ctx.c(MathConst::fractionRuleThickness);
  auto box = [&](std::uint32_t cp) {
    auto b = f.engine.synthetic(cp, f.node, f.ctx);
    EXPECT_TRUE(b) << std::hex << cp;
    return b.value_or(Box());
  };
  struct Case {
    std::uint32_t cp;
    double w, h, d;
  };
  const std::vector<Case> cases{
      {0xF000E, 0.8, a + 0.35, 0.35 - a},                    // octagon
      {0xF0007, 0.76, a + 0.32, 0.32 - a},                   // junction
      {0xF0005, 0.76, a + 0.32, 0.32 - a},                   // circled vee
      {0x27CE, 0.76, a + 0.32, 0.32 - a},                    // squared wedge
      {0x2721, 0.88, a + 0.38, 0.38 - a},                    // star of David
      {0xF000F, 1.2, a + 0.12, 0.12 - a},                    // half-waves, negative depth
      {0xF0001, 0.46, 0.75, 0.25},                           // double ceiling
      {0x27CA, 0.5, 0.75, 0.25},                             // bar with stroke
      {0x244A, 0.78, 0.75, 0.25},                            // double backslash
      {0xF0029, 0.45, 0.04, 0.24},                           // brace piece hooking down
      {0xF002B, 0.45, 0.24, 0.04},                           // brace piece hooking up
      {0xF002C, 0.45, 0.24, 0.04},                           // mirrored keeps its advance
      {0x1D15D, 0.62, 0.34, 0},                              // whole note
      {0xF0025, 11.0 / 15 * 0.694, 0.694, 0},                // atari box
      {0x2641, 0.4 + 1.5 * t + 0.1, 0.8 + 1.5 * t, 0},       // earth
      {0xF0018, 12 * mu, 0.694 + 0.6 * t, 0.194 + 0.6 * t},  // accumulate
      {0xF001B, 12 * mu, 0.694 + 0.6 * t, 0.194 + 0.6 * t},  // turned: same range
  };
  for (const Case& c : cases) {
    const Box b = box(c.cp);
    EXPECT_NEAR(b.width, c.w, 1e-9) << std::hex << c.cp;
    EXPECT_NEAR(b.height, c.h, 1e-9) << std::hex << c.cp;
    EXPECT_NEAR(b.depth, c.d, 1e-9) << std::hex << c.cp;
    EXPECT_EQ(b.italic, 0);
  }
  // The steep arrow's depth is not clamped either.
  const Box steep = box(0xF000A);
  EXPECT_NEAR(steep.depth, std::sin(3 * M_PI / 8) * 0.45 - a, 1e-9);
  // Pentastar: wholly above the baseline, so its depth is half the stroke.
  EXPECT_NEAR(box(0xF0026).depth, 0.4 * t, 1e-9);
  // The large bag intersection and the big parallel are centred on the axis, display taller.
  for (std::uint32_t cp : {0xF001Du, 0xF001Eu}) {
    const Box tb = box(cp);
    EXPECT_NEAR((tb.height - tb.depth) / 2, a, 1e-9) << std::hex << cp;
    const LayoutContext display = f.ctx.withStyle(MathStyle::display);
    const Box db = *f.engine.synthetic(cp, f.node, display);
    EXPECT_NEAR(db.height + db.depth - (tb.height + tb.depth), 0.4, 1e-9) << std::hex << cp;
  }
  EXPECT_NEAR(box(0xF0013).depth, 0.6 * t, 1e-9);  // the small one stays on the baseline
  // Strokes and items: the context's colour and the node's info.
  LayoutContext red = f.ctx;
  red.color = LatexColor(0xFFFF0000);
  const Box rb = *f.engine.synthetic(0xF000E, f.node, red);
  ASSERT_EQ(rb.itemCount(), 1u);
  EXPECT_EQ((*rb.items)[0].color, red.color);
  EXPECT_NEAR(*(*rb.items)[0].as<PathItem>()->stroke, 1.2 * t, 1e-12);
  // Script style shrinks the figure and its stroke.
  const LayoutContext script = f.ctx.withStyle(MathStyle::script);
  const Box sb = *f.engine.synthetic(0xF000E, f.node, script);
  EXPECT_NEAR(sb.width, 0.8 * script.scale(), 1e-9);
  EXPECT_LT(*(*sb.items)[0].as<PathItem>()->stroke, 1.2 * t);
}

TEST(Synthesised, GlyphTransformsAndHandOff) {
  Fixture f;
  const MathFont& font = MathFont::latinModern();
  const GlyphMetrics& F = font.metrics(font.glyph('F'));
  const Box turned = *f.engine.synthetic(0x2132, f.node, f.ctx);
  EXPECT_NEAR(turned.width, F.advance, kTol);
  EXPECT_NEAR(turned.height, F.height, kTol);
  EXPECT_NEAR(turned.depth, F.depth, kTol);
  const auto* p = (*turned.items)[0].as<PathItem>();
  ASSERT_TRUE(p && p->source);
  EXPECT_GT(p->source->transform.a, 0);  // upside down only: the stem stays on the left
  EXPECT_GT(p->source->transform.d, 0);
  const Box g = *f.engine.synthetic(0x2141, f.node, f.ctx);
  EXPECT_LT((*g.items)[0].as<PathItem>()->source->transform.a, 0);
  const Box reflected = *reflectedGlyph(f.engine, 'c', f.node, f.ctx);
  EXPECT_NEAR(reflected.width, font.metrics(font.glyph('c')).advance, kTol);
  // Circled S: 1 em + t wide, circle first.
  const double t = f.ctx.c(MathConst::fractionRuleThickness);
  const Box s = *f.engine.synthetic(0x24C8, f.node, f.ctx);
  EXPECT_NEAR(s.width, 1.0 + t, kTol);
  EXPECT_EQ(s.itemCount(), 2u);
  EXPECT_FALSE((*s.items)[0].as<PathItem>()->fill);
  // Drawn symbols scale by the em; unknown private-use points give nothing.
  const Box arrow = *f.engine.synthetic(0x2794, f.node, f.ctx.withStyle(MathStyle::script));
  EXPECT_NEAR(arrow.width, f.ctx.withStyle(MathStyle::script).scale(), kTol);
  for (std::uint32_t cp : {0xF0000u, 0xF0027u, 0xF0028u, 0xF002Fu, 0x27CBu, 0x41u})
    EXPECT_FALSE(f.engine.synthetic(cp, f.node, f.ctx)) << std::hex << cp;
}

TEST(Synthesised, SymbolLayoutFallsBackToThem) {
  Box b = layouttest::layOut(u"\\llceil x \\rrfloor \\bell");
  int paths = 0;
  for (const auto& i : *b.items) paths += i.as<PathItem>() != nullptr;
  EXPECT_GE(paths, 3);
}

}  // namespace enclose_glyphs_test
