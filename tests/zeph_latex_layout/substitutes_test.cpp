// Marked and enclosed characters, substitutes, text fonts, classes and colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine_fixture.h"
#include "zeph_latex/font/math_font.h"

using namespace zeph::latex;
using layouttest::FixedShaper;
using layouttest::layOut;

namespace {

// Lays out single symbols and short formulas, then checks the resulting boxes: their widths and
// the glyph, text and path items they hold, in order. Input arrives in three ways: LaTeX source
// goes through layOut or prepare, hand-built nodes skip the parser, and EngineFixture lets a test
// call engine methods such as substitute and arrowShape directly. Expected values are read from
// the math font's metrics or worked out by hand, with text at 0.5 em per code unit from
// FixedShaper. Vertical positions grow downwards, so a raised item has a negative y.
constexpr double kTol = 1e-9;

// Returns pointers into the box's own item list, so that list must outlive them. Item order is
// kept and text and path items are skipped, which makes the size of the result a count of drawn
// glyphs.
std::vector<const GlyphItem*> glyphs(const Box& b) {
  std::vector<const GlyphItem*> out;
  for (const auto& i : *b.items)
    if (auto* g = i.as<GlyphItem>()) out.push_back(g);
  return out;
}

// Builds the node by hand instead of parsing, so base and combining marks reach the layout
// together as one symbol. The span stays (0, 1) whatever the length of the text.
Box symbolBox(const std::u16string& text, FixedShaper& shaper) {
  auto sym = std::make_shared<SymbolNode>(SourceSpan(0, 1), text, AtomType::ord);
  auto f = layouttest::prepareTree({sym}, shaper);
  return f.layoutAt().box;
}

using layouttest::EngineFixture;

TEST(LayoutMarked, MarksSitOnTheAttachmentPoint) {
  FixedShaper shaper;
  struct Case {
    std::u16string text;
    bool raised;
  };
  const double xHeight = MathFont::latinModern().xHeight();
  const Case cases[] = {{u"a\u0301", true}, {u"A\u0301", true}, {u"A\u0323", false}};
  for (const Case& c : cases) {
    const Box b = symbolBox(c.text, shaper);
    const auto g = glyphs(b);
    ASSERT_EQ(g.size(), 2u);
    const GlyphMetrics& base = g[0]->font->metrics(g[0]->glyph);
    const GlyphMetrics& mark = g[1]->font->metrics(g[1]->glyph);
    // The two accent points must coincide, so the mark's x is base.topAccent - mark.topAccent,
    // which is negative when the mark's point lies further right than the base's.
    EXPECT_NEAR(g[1]->x + mark.topAccent, base.topAccent, kTol);
    // A mark above is lifted by what the base rises over the x-height, and the max keeps it from
    // sinking onto a lower base. A mark below stays at y = 0 however tall the base is.
    EXPECT_NEAR(g[1]->y, c.raised ? -std::max(0.0, base.height - xHeight) : 0, kTol);
    // Marks add nothing to the advance, so a marked letter takes the same room in a row as the
    // bare one.
    EXPECT_NEAR(b.width, base.advance, kTol);
  }
  // The acute after a circumflex climbs over it.
  const Box two = symbolBox(u"a\u0302\u0301", shaper);
  const auto g2 = glyphs(two);
  ASSERT_EQ(g2.size(), 3u);
  // Only the sign is tested: negative means lifted from the mark's own baseline position.
  EXPECT_LT(g2[2]->y, 0);
}

TEST(LayoutMarked, EnclosingMarksDrawOutlines) {
  FixedShaper shaper;
  const Box boxed = symbolBox(u"x\u20DE", shaper);
  // R = max(0.572 / 2, (0.442 + 0.011) / 2) + 0.12; the square is 2 (R + t) wide.
  EXPECT_NEAR(boxed.width, 2 * (0.286 + 0.12 + 0.04), kTol);
  // The letter comes first and its outline last, which is what lets back() find the path. Here
  // 0.286 beats 0.2265 in the max, giving a width of 2 * 0.446 = 0.892.
  ASSERT_EQ(boxed.items->size(), 2u);
  const auto* outline = boxed.items->back().as<PathItem>();
  ASSERT_TRUE(outline);
  // The outline must be stroked without a fill, since it follows the letter in the item list and a
  // filled shape would cover it.
  EXPECT_FALSE(outline->fill);
  EXPECT_EQ(outline->stroke, 0.04);
  const Box circled = symbolBox(u"x\u20DD\u0301", shaper);
  EXPECT_EQ(glyphs(circled).size(), 2u);                       // the acute lands on the circled box
  EXPECT_EQ(symbolBox(u"x\u20E1", shaper).items->size(), 2u);  // attached, not enclosing
}

TEST(LayoutSubstitutes, TableConstructions) {
  EngineFixture f;
  const LayoutContext& ctx = f.engine.rootContext();
  auto tenth = f.engine.substitute(0x2152, f.node, ctx);
  ASSERT_TRUE(tenth);
  const auto g = glyphs(*tenth);
  ASSERT_EQ(g.size(), 4u);  // 1, slash, 1, 0
  // The numerator is set at scale 0.6 and raised by 0.33.
  EXPECT_NEAR(g[0]->y, -0.33, kTol);
  EXPECT_NEAR(g[0]->scale, 0.6, kTol);
  // The slash is pulled back by 0.08 into the end of the numerator's advance, so the two sit
  // closer than plain glyphs would.
  EXPECT_NEAR(g[1]->x, g[0]->advance() - 0.08, kTol);
  auto twelve = f.engine.substitute(0x216B, f.node, ctx);
  ASSERT_TRUE(twelve);
  EXPECT_EQ(glyphs(*twelve).size(), 3u);
  EXPECT_EQ(glyphs(*twelve)[0]->glyph, MathFont::latinModern().glyph('X'));
  auto m = f.engine.substitute(0x217F, f.node, ctx);
  ASSERT_TRUE(m);
  EXPECT_EQ(glyphs(*m)[0]->glyph, MathFont::latinModern().glyph('m'));
  // The ideographic space is a box of 1 em with an empty item list, so code that reads front() of
  // a substitute has to allow for there being nothing in it.
  auto wide = f.engine.substitute(0x3000, f.node, ctx);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->width, 1);
  EXPECT_TRUE(wide->items->empty());
  // The initial form of beh is requested by adding a zero width joiner after the plain letter, so
  // the shaper sees a letter that joins onwards.
  auto beh = f.engine.substitute(0x1EE21, f.node, ctx);
  ASSERT_TRUE(beh);
  EXPECT_EQ(beh->items->front().as<TextItem>()->text, u"\u0628\u200D");
  // This heh is passed on without a joiner, unlike the beh above, and so keeps its unjoined form.
  auto heh = f.engine.substitute(0x1EE04, f.node, ctx);
  ASSERT_TRUE(heh);
  EXPECT_EQ(heh->items->front().as<TextItem>()->text, u"\u0647");
  // A code point without a construction gives an empty optional, which callers must test before
  // dereferencing.
  EXPECT_FALSE(f.engine.substitute(0x1F600, f.node, ctx));
  // The reversed c is an existing glyph drawn with flip set, not a glyph of its own.
  auto mirrored = f.engine.substitute(0x2184, f.node, ctx);
  ASSERT_TRUE(mirrored);
  EXPECT_TRUE(glyphs(*mirrored)[0]->flip);
}

TEST(LayoutArrows, UnstretchableLeftArrowKeepsItsHeadOnTheLeft) {
  EngineFixture f;
  const LayoutContext& ctx = f.engine.rootContext();
  // U+27F5 has no horizontal construction in Latin Modern Math.
  const Box left = f.engine.arrowShape(u"\u27F5", ctx, ItemInfo::make(std::nullopt), 4.0);
  EXPECT_NEAR(left.width, 4.0, kTol);
  const auto g = glyphs(left);
  ASSERT_EQ(g.size(), 1u);
  // The arrow glyph starts at the left edge and the rest of the 4.0 follows it. If the glyph were
  // put at the far end, the head would land inside the arrow.
  EXPECT_EQ(g[0]->x, 0);
  const Box right = f.engine.arrowShape(u"\u27F6", ctx, ItemInfo::make(std::nullopt), 4.0);
  const auto gr = glyphs(right);
  ASSERT_EQ(gr.size(), 1u);
  // The mirror case: the glyph ends exactly at 4.0, so its head is at the right edge.
  EXPECT_NEAR(gr[0]->x + gr[0]->advance(), 4.0, kTol);
}

TEST(LayoutText, FontCommandsNestAsInLatex) {
  struct Case {
    const char16_t* formula;
    TextFont font;
  };
  // Shape commands replace one another, so the innermost of \textit and \textsl wins, and \emph
  // inside italics returns to upright. Family and weight are independent, so \textbf keeps the
  // sans family. \textnormal and \verb start again from a plain font and drop the outer bold.
  const Case cases[] = {
      {u"\\text{\\textsl{\\textit{x}}}", {TextFamily::roman, false, true, false, false}},
      {u"\\text{\\textit{\\textsl{x}}}", {TextFamily::roman, false, false, false, true}},
      {u"\\text{\\textit{\\emph{x}}}", {TextFamily::roman, false, false, false, false}},
      {u"\\text{\\textbf{\\textnormal{x}}}", {}},
      {u"\\text{\\textsf{\\textbf{x}}}", {TextFamily::sans, true, false, false, false}},
      {u"\\mathbf{\\text{x}}", {TextFamily::roman, true, false, false, false}},
      {u"\\text{\\textbf{\\verb|a b|}}", {TextFamily::mono}},
  };
  for (const Case& c : cases) {
    const Box b = layOut(c.formula);
    // Checked first because the font is read from front() alone; a second item could carry a
    // different font unnoticed.
    ASSERT_EQ(b.items->size(), 1u);
    const auto* t = b.items->front().as<TextItem>();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->font, c.font) << t->text.size();
  }
  const Box verb = layOut(u"\\verb*|a b|");
  EXPECT_EQ(verb.items->front().as<TextItem>()->text, u"a\u2423b");
  const Box empty = layOut(u"\\text{}");
  // An empty \text must have no extent at all, not the height of an empty line.
  EXPECT_EQ(empty.width + empty.height + empty.depth, 0);
  // Text in a subscript is shaped at the subscript's scale.
  const Box sub = layOut(u"x_{\\text{ab}}");
  // The base x is drawn as a math glyph, so the text item found here belongs to the subscript.
  const TextItem* st = nullptr;
  for (const auto& i : *sub.items)
    if (auto* t = i.as<TextItem>()) st = t;
  ASSERT_TRUE(st);
  EXPECT_NEAR(st->size, 0.7, kTol);
  EXPECT_NEAR(st->width, 0.7, kTol);  // two code units of 0.5 em at 0.7
}

TEST(LayoutText, DirectionOptionReachesEveryRun) {
  FixedShaper shaper;
  LayoutOptions rtl;
  rtl.textDirection = TextRunDirection::rtl;
  auto f = layouttest::prepare(u"\\text{ab}", shaper, false, rtl);
  EXPECT_EQ(f.layoutAt().box.items->front().as<TextItem>()->rtl, true);
  auto a = layouttest::prepare(u"\\text{ab}", shaper);
  // The direction has three states. Without the option it stays unset, which is not the same as an
  // explicit left-to-right.
  EXPECT_FALSE(a.layoutAt().box.items->front().as<TextItem>()->rtl.has_value());
}

// An Arabic operator name under a wider limit is drawn out with tatweels before its last letter
// until it covers the limit; a narrow limit, or a Latin name, leaves the name as it is.
TEST(LayoutOperators, ArabicNameStretchesByKashidaToItsLimits) {
  FixedShaper shaper;  // every code unit 0.5 em wide
  LayoutOptions options;
  options.operatorNames = {{u"\\lim", u"\u0646\u0647\u0627"}, {u"\\max", u"max"}};
  // The limits in these cases are math letters and come out as glyph items, so the first text item
  // that is not empty is the operator name.
  auto nameOf = [](const Box& b) -> const TextItem* {
    for (const auto& i : *b.items)
      if (auto* t = i.as<TextItem>(); t && !t->text.empty()) return t;
    return nullptr;
  };
  struct Case {
    std::u16string source;
    bool stretched;
  };
  const Case cases[] = {{u"\\lim_{x}", false},
                        {u"\\lim_{aaaaaaaaaaaaaaaa}", true},
                        {u"\\lim^{aaaaaaaaaaaaaaaa}_{b}", true},
                        {u"\\max_{aaaaaaaaaaaaaaaa}", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source.begin(), c.source.end()));
    // Display style places the limits above and below the name. Beside it they would give the name
    // no width to cover.
    auto f = layouttest::prepare(c.source, shaper, true, options);
    const Box box = f.layoutAt().box;
    const TextItem* name = nameOf(box);
    ASSERT_TRUE(name);
    const auto n = std::count(name->text.begin(), name->text.end(), u'\u0640');
    if (!c.stretched) {
      EXPECT_EQ(n, 0);
      continue;
    }
    ASSERT_GT(n, 0);
    EXPECT_EQ(name->text,
              u"\u0646\u0647" + std::u16string(static_cast<std::size_t>(n), u'\u0640') + u"\u0627");
    // Just enough tatweels to cover the limits: the limits' width W comes from the same formula
    // under a Latin name of as many letters, which is never stretched.
    LayoutOptions latin;
    latin.operatorNames = {{u"\\lim", u"abc"}};
    auto plain = layouttest::prepare(c.source, shaper, true, latin);
    const double W = plain.layoutAt().box.width, d = 0.5 * name->size;
    // The smallest n with (3 + n) * d >= W. For example W = 6.2 and d = 0.5 give ceil(4.7 / 0.5) =
    // 10, and 13 * 0.5 = 6.5 covers W, while 9 tatweels would reach only 6.0.
    EXPECT_EQ(n, static_cast<long>(std::ceil((W - 3 * d) / d)));
    EXPECT_NEAR(name->width, (3 + n) * d, kTol);
    EXPECT_NEAR(box.width, name->width, kTol) << "the name is now the widest row";
  }
}

TEST(LayoutDecoration, ClassesScalesChoicesAndColours) {
  FixedShaper shaper;
  auto x = std::make_shared<SymbolNode>(SourceSpan(0, 1), u"x", AtomType::ord);
  auto html = std::make_shared<HtmlNode>(SourceSpan(0, 1));
  html->attr = u"class";
  html->value = u"a b";
  html->body = x;
  auto root = std::make_shared<RowNode>(SourceSpan(0, 1), std::vector<NodePtr>{html});
  auto result = std::make_shared<ParseResult>(SourceText(u"x"), root, std::vector<Diagnostic>{},
                                              nullptr, std::nullopt);
  LayoutOptions scaled;
  // The scales of the classes on one node multiply: 2.0 * 1.5 = 3, hence three times the 0.572
  // width of x.
  scaled.classScales = {{u"a", 2.0}, {u"b", 1.5}};
  auto big = prepareFormula(result, scaled, shaper);
  EXPECT_NEAR(big.layoutAt().box.width, 3 * 0.572, kTol);
  // The class attribute reaches the items as the one string it was written as, although the scales
  // were looked up for a and b separately.
  EXPECT_EQ(*big.layoutAt().box.items->front().info->classes, std::vector<std::u16string>{u"a b"});
  // The same parse result is prepared again without scales. It must give the natural width, so the
  // first preparation may not have altered the shared tree.
  auto plain = prepareFormula(result, LayoutOptions{}, shaper);
  EXPECT_NEAR(plain.layoutAt().box.width, 0.572, kTol);

  const Box choice = layOut(u"x_{\\mathchoice{a}{b}{c}{d}}");
  // A subscript is script style, so the third branch is taken. U+1D450 is the math italic c, here
  // in its first-level script variant.
  EXPECT_EQ(glyphs(choice).back()->glyph,
            MathFont::latinModern().scriptVariant(MathFont::latinModern().glyph(0x1D450), 1));

  const Box colours = layOut(u"\\color{red}{a\\color{blue}{b}}");
  const auto items = *colours.items;
  ASSERT_EQ(items.size(), 2u);
  // Colours are opaque ARGB values. The inner \color replaces the outer one for b, while a, set
  // before it, stays red.
  EXPECT_EQ(items[0].color, LatexColor(0xFFFF0000));
  EXPECT_EQ(items[1].color, LatexColor(0xFF0000FF));
}

}  // namespace
