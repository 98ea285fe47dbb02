// Formulas laid out in Latin Modern Math, checked against hand-computed numbers of its MATH table.
#include <gtest/gtest.h>

#include <cmath>

#include "layout_fixture.h"
#include "textconv/utf.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/front/math_node.h"

using namespace zeph::latex;
using layouttest::FixedShaper;
using layouttest::itemsOf;
using layouttest::layOut;
using layouttest::prepare;

namespace {

// Absolute tolerance in em. One-sided checks are loosened by it too, so a value lying exactly on
// its bound does not fail through rounding.
constexpr double kEps = 1e-9;

// Lays out the whole formula and each part alone; the difference in width is the space the engine
// put between atoms.
TEST(LayoutSpacing, InterAtomSpacesFollowTheClassTable) {
  struct Case {
    const char16_t* formula;
    std::vector<const char16_t*> parts;  // each laid out alone
    double space;                        // total inter-atom space in root em
  };
  const double mu = 1.0 / 18;
  // In a=-b the 10 mu are 5 on each side of the relation and none after the minus, which has no
  // left operand there. The explicit \, is listed as a part of its own, so its row shows that it
  // does not hide the 4 mu on each side of the plus. In script style the spaces around + and after
  // the comma vanish, while the one after \sin stays and shrinks by 0.7.
  const Case cases[] = {
      {u"a+b", {u"a", u"+", u"b"}, 8 * mu},
      {u"-a", {u"-", u"a"}, 0},
      {u"a+", {u"a", u"+"}, 0},
      {u"a=-b", {u"a", u"=", u"-", u"b"}, 10 * mu},
      {u"a,b", {u"a", u",", u"b"}, 3 * mu},
      {u"\\sin x", {u"\\sin", u"x"}, 3 * mu},
      {u"a\\,+b", {u"a", u"\\,", u"+", u"b"}, 8 * mu},
      {u"{+}a", {u"{+}", u"a"}, 0},
      {u"\\scriptstyle a+b", {u"\\scriptstyle a", u"\\scriptstyle +", u"\\scriptstyle b"}, 0},
      {u"\\scriptstyle a,b", {u"\\scriptstyle a", u"\\scriptstyle ,", u"\\scriptstyle b"}, 0},
      {u"\\scriptstyle\\sin x", {u"\\scriptstyle\\sin", u"\\scriptstyle x"}, 3 * mu * 0.7},
      {u"a\u200Bb", {u"a", u"b"}, 0},
      {u"a\u3000b", {u"a", u"\\quad", u"b"}, 0},
  };
  for (const Case& c : cases) {
    double parts = 0;
    for (const char16_t* p : c.parts) parts += layOut(p).width;
    EXPECT_NEAR(layOut(c.formula).width, parts + c.space, kEps)
        << std::string(c.formula, c.formula + std::char_traits<char16_t>::length(c.formula)).size();
  }
}

// The width is the wider numerator plus 0.12 on each side. The totals, 1.119 high and 0.697 deep,
// come back as literals in later tests, so a change here must be carried there.
TEST(LayoutFractions, DisplayFractionUsesDisplayConstants) {
  // a: 0.529 wide, 0.442 high, 0.011 deep; b: 0.429 + italic 0.014, 0.694 high.
  const Box f = layOut(u"\\frac{a}{b}", true);
  EXPECT_NEAR(f.width, 0.529 + 0.24, kEps);
  EXPECT_NEAR(f.height, 0.442 + 0.677, kEps);
  EXPECT_NEAR(f.depth, 0.011 + 0.686, kEps);
  const auto rules = itemsOf<RectItem>(f);
  ASSERT_EQ(rules.size(), 1u);
  // y grows downward and names the rule's top edge: the axis at 0.25 plus half of the 0.04
  // thickness.
  EXPECT_NEAR(rules[0]->y, -(0.25 + 0.02), kEps);
  EXPECT_NEAR(rules[0]->height, 0.04, kEps);
  EXPECT_NEAR(rules[0]->x, 0.12, kEps);
  // Laid out without display mode, so \dfrac alone must bring in the display constants.
  const Box d = layOut(u"\\dfrac{a}{b}");
  EXPECT_NEAR(d.height, f.height, kEps);
  EXPECT_NEAR(d.width, f.width, kEps);
}

TEST(LayoutFractions, StacksAndZeroRules) {
  const Box zero = layOut(u"\\genfrac{}{}{0pt}{0}{a}{b}", true);
  EXPECT_TRUE(itemsOf<RectItem>(zero).empty());
  EXPECT_NEAR(zero.height, 0.442 + 0.677, kEps);  // fraction, not stack, shifts
  const Box binom = layOut(u"\\binom{n}{k}", true);
  EXPECT_TRUE(itemsOf<RectItem>(binom).empty());
  EXPECT_GE(binom.height + binom.depth, 2.39 - kEps);
  const Box textBinom = layOut(u"\\binom{n}{k}");
  EXPECT_LT(textBinom.height + textBinom.depth, binom.height + binom.depth);
}

// Height plus depth is 1.04 in both cases: the sign's 1.0 and 0.04 kept clear above the rule. The
// space between x and the rule is 0.8495 - 0.08 - 0.442 = 0.3275 in display style and 0.2785 in
// text style, so the same sign is used and only its position against x differs.
TEST(LayoutRadicals, SignExcessGoesIntoTheGap) {
  struct Case {
    bool display;
    double height, depth;
  };
  // x: 0.572 wide, 0.442 high, 0.011 deep; the sign glyph is 0.04 + 0.96 and 0.833 wide.
  const Case cases[] = {{true, 0.8495, 0.1905}, {false, 0.8005, 0.2395}};
  for (const Case& c : cases) {
    const Box r = layOut(u"\\sqrt{x}", c.display);
    EXPECT_NEAR(r.width, 0.572 + 0.833, kEps);
    EXPECT_NEAR(r.height, c.height, kEps);
    EXPECT_NEAR(r.depth, c.depth, kEps);
    const auto rules = itemsOf<RectItem>(r);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_NEAR(rules[0]->x, 0.833, kEps);
    EXPECT_NEAR(rules[0]->y, -(c.height - 0.04), kEps);
  }
}

TEST(LayoutRadicals, IndexKernAndTypedRadicals) {
  const Box plain = layOut(u"\\sqrt{x}");
  const Box cube = layOut(u"\\sqrt[3]{x}");
  // k = 0.278 + index width - 0.556; a negative k moves the radical right by -k instead.
  auto kern = [](const char16_t* index) {
    return 0.278 + layOut(std::u16string(u"\\scriptscriptstyle ") + index).width - 0.556;
  };
  // Only a positive k widens the box, hence the max with 0.
  EXPECT_NEAR(cube.width, plain.width + std::max(0.0, kern(u"3")), kEps);
  EXPECT_NEAR(layOut(u"\\sqrt[.]{x}").width, plain.width, kEps);
  // \leftroot moves the index only; k stays that of n.
  const Box moved = layOut(u"\\sqrt[\\leftroot{2}\\uproot{3}n]{x}");
  EXPECT_NEAR(moved.width, plain.width + std::max(0.0, kern(u"n")), kEps);
  // A typed root sign takes the next atom as its radicand, and the typed cube root also brings the
  // index 3.
  EXPECT_NEAR(layOut(u"\u221Ax").width, plain.width, kEps);
  EXPECT_NEAR(layOut(u"\u221Bx").width, cube.width, kEps);
  // The script belongs to the whole radical and not to the radicand x.
  EXPECT_NEAR(layOut(u"\u221Ax^2").width, layOut(u"{\\sqrt{x}}^2").width, kEps);
  // An operator is not taken as radicand: the sign stays empty and the plus follows it as a
  // separate atom.
  EXPECT_NEAR(layOut(u"\u221A+").width, layOut(u"\u221A").width + layOut(u"+").width, kEps);
}

TEST(LayoutScripts, ShiftsFollowTheMathConstants) {
  const Box sup = layOut(u"x^2");
  const auto g = itemsOf<GlyphItem>(sup);
  ASSERT_EQ(g.size(), 2u);
  // Negative y is up, so the superscript is raised by 0.363 and the subscript below is lowered by
  // 0.247.
  EXPECT_NEAR(g[1]->y, -0.363, kEps);
  const Box sub = layOut(u"x_2");
  EXPECT_NEAR(itemsOf<GlyphItem>(sub)[1]->y, 0.247, kEps);
  const Box cramped = layOut(u"\\frac{1}{x^2}");
  EXPECT_NE(cramped.height, 0);
  // Both scripts: the gap between them is at least subSuperscriptGapMin (0.16 at script size).
  const Box both = layOut(u"x_{q}^{b}");
  const auto gb = itemsOf<GlyphItem>(both);
  ASSERT_EQ(gb.size(), 3u);
  // Items are painted base, superscript, subscript, although the source writes the subscript
  // first. Font metrics are for scale 1 and must be multiplied by the item's scale before they can
  // be added to y.
  const double supBottom = gb[1]->y + gb[1]->font->metrics(gb[1]->glyph).depth * gb[1]->scale;
  const double subTop = gb[2]->y - gb[2]->font->metrics(gb[2]->glyph).height * gb[2]->scale;
  EXPECT_GE(subTop - supBottom, 0.16 - kEps);
  // A boxed base starts from its own height and depth.
  const Box boxed = layOut(u"{\\frac{a}{b}}_2", true);
  const auto gs = itemsOf<GlyphItem>(boxed);
  // 0.697 is the depth of the display fraction, 0.011 + 0.686, and the subscript drops 0.2 below
  // it.
  EXPECT_NEAR(gs.back()->y, 0.697 + 0.2, kEps);
}

// A prime is an ordinary glyph after the base, neither raised nor shrunk, so x'^2 has three glyphs
// with only the 2 as a script.
TEST(LayoutScripts, PrimesJoinTheBase) {
  const Box prime = layOut(u"x'");
  const auto g = itemsOf<GlyphItem>(prime);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[1]->y, 0);
  EXPECT_EQ(g[1]->scale, 1);  // at base size
  EXPECT_NEAR(g[1]->x, 0.572, kEps);
  const Box primeSq = layOut(u"x'^2");
  EXPECT_EQ(itemsOf<GlyphItem>(primeSq).size(), 3u);
}

TEST(LayoutOperators, LimitsByStyleAndMode) {
  struct Case {
    const char16_t* op;
    bool display, stacked;
  };
  const Case cases[] = {
      {u"\\sum", true, true},          {u"\\sum", false, false},          {u"\\int", true, false},
      {u"\\int\\limits", false, true}, {u"\\sum\\nolimits", true, false}, {u"\\lim", true, true},
      {u"\\lim", false, false},
  };
  for (const Case& c : cases) {
    const double opWidth = layOut(c.op, c.display).width;
    const Box b = layOut(std::u16string(c.op) + u"_{a}^{b}", c.display);
    // Limits are centred over the operator; a superscript starts at its right edge.
    const auto g = itemsOf<GlyphItem>(b);
    ASSERT_GE(g.size(), 3u);
    // Counted from the end, where the upper and then the lower script lie, because the operator
    // itself may be more than one glyph.
    const double supX = g[g.size() - 2]->x;
    EXPECT_EQ(supX < opWidth - kEps, c.stacked) << static_cast<int>(c.display);
  }
  // The display sum is the first variant at least displayOperatorMinHeight (1.3) tall.
  const Box sum = layOut(u"\\sum", true);
  EXPECT_GE(sum.height + sum.depth, 1.3 - kEps);
  // Centred on the axis.
  EXPECT_NEAR((sum.height - sum.depth) / 2, 0.25, kEps);
  const Box lim = layOut(u"\\sum_{i=1}^{n}", true);
  const auto gl = itemsOf<GlyphItem>(lim);
  // The top edge of the operator as a y coordinate; the upper limit's baseline must lie at least
  // 0.111 above it, which means a smaller y.
  const double opTop = -sum.height;
  EXPECT_LE(gl[1]->y, opTop - 0.111 + kEps);  // upperLimitBaselineRiseMin
}

TEST(LayoutAccents, HatSitsOnTheAccentPoints) {
  const Box hat = layOut(u"\\hat{x}");
  const auto g = itemsOf<GlyphItem>(hat);
  ASSERT_EQ(g.size(), 2u);
  // x's top accent point 0.329; U+0302's is -0.264; x is lower than accentBaseHeight.
  EXPECT_NEAR(g[1]->x, 0.329 + 0.264, kEps);
  EXPECT_EQ(g[1]->y, 0);
  // The accent adds nothing to the advance, although its origin lies at 0.593, beyond the 0.572 of
  // x.
  EXPECT_NEAR(hat.width, 0.572, kEps);
  EXPECT_NEAR(hat.height, 0.734, kEps);
  const Box tall = layOut(u"\\hat{b}");
  // The accent rises by what the base has above 0.45: 0.244 for b, and nothing for x at 0.442.
  EXPECT_NEAR(itemsOf<GlyphItem>(tall)[1]->y, -(0.694 - 0.45), kEps);
  const Box over = layOut(u"\\overline{x}");
  // From the top of x upward: a gap of 0.12, the rule of 0.04 and 0.04 of clearance, 0.642 in all.
  // The underline mirrors this downward.
  EXPECT_NEAR(over.height, 0.442 + 0.12 + 0.04 + 0.04, kEps);
  const Box under = layOut(u"\\underline{x}");
  EXPECT_NEAR(under.depth, 0.011 + 0.12 + 0.04 + 0.04, kEps);
  const Box wide = layOut(u"\\widehat{xxxxxxxxxxxx}");
  EXPECT_GT(wide.height, 0.734);
  // The wide accent may be drawn as a path or as glyphs; without a path there must be at least 13
  // glyphs, the 12 letters and one accent.
  EXPECT_FALSE(itemsOf<PathItem>(wide).empty() && itemsOf<GlyphItem>(wide).size() < 13);
}

// The scripts of an accent over one character go on the character, as TeX sets them: the
// character and its scripts lie where they do without the accent, which stays over the
// character. Over more than one character the scripts go on the whole accented box.
TEST(LayoutAccents, ScriptsOfAnAccentedCharacterGoOnTheCharacter) {
  // The formula with accent and scripts, the same without the accent, and the accented character
  // without scripts.
  struct Case {
    const char16_t *accented, *plain, *bare;
  } cases[] = {{u"\\vec{A}^2", u"A^2", u"\\vec{A}"},
               {u"\\vec x^2", u"x^2", u"\\vec x"},
               {u"\\hat{x}_2^2", u"x_2^2", u"\\hat{x}"},
               {u"\\widehat{A}^2", u"A^2", u"\\widehat{A}"},
               {u"\\bar{f}'", u"f'", u"\\bar{f}"},
               {u"\\tilde{\\alpha}_i", u"\\alpha_i", u"\\tilde{\\alpha}"}};
  for (const Case& c : cases) {
    const std::string name = textconv::utf16ToUtf8(c.accented);
    const Box a = layOut(c.accented), p = layOut(c.plain), bare = layOut(c.bare);
    const auto ga = itemsOf<GlyphItem>(a), gp = itemsOf<GlyphItem>(p);
    // The accent is painted last, so the glyphs before it can be compared index by index with
    // those of the plain formula.
    ASSERT_EQ(ga.size(), gp.size() + 1) << name;
    for (std::size_t i = 0; i < gp.size(); ++i) {
      EXPECT_EQ(ga[i]->glyph, gp[i]->glyph) << name << " " << i;
      EXPECT_NEAR(ga[i]->x, gp[i]->x, kEps) << name << " " << i;
      EXPECT_NEAR(ga[i]->y, gp[i]->y, kEps) << name << " " << i;
    }
    // Height is left out of the comparison because the accent may raise it.
    EXPECT_NEAR(a.width, p.width, kEps) << name;
    EXPECT_NEAR(a.depth, p.depth, kEps) << name;
    // The accent sits where it does over the character alone.
    const GlyphItem* accent = itemsOf<GlyphItem>(bare).back();
    // accent points into the items of bare, not into the temporary vector, so it stays valid as
    // long as bare lives.
    EXPECT_EQ(ga.back()->glyph, accent->glyph) << name;
    EXPECT_NEAR(ga.back()->x, accent->x, kEps) << name;
    EXPECT_NEAR(ga.back()->y, accent->y, kEps) << name;
  }
  // Over two letters the scripts go on the whole: the 2 clears the accented box.
  const Box over = layOut(u"\\vec{xA}^2"), plain = layOut(u"xA^2");
  EXPECT_LT(itemsOf<GlyphItem>(over).back()->y, itemsOf<GlyphItem>(plain).back()->y - kEps);
}

TEST(LayoutDelimiters, SizesAskedForAreMet) {
  struct Case {
    const char16_t* formula;
    double minTotal;
  };
  const Case cases[] = {
      {u"\\bigl(", 1.2}, {u"\\Bigl(", 1.8}, {u"\\biggl(", 2.4}, {u"\\Biggr)", 3.0}};
  for (const Case& c : cases) {
    const Box b = layOut(c.formula);
    EXPECT_GE(b.height + b.depth, c.minTotal - kEps);
    EXPECT_NEAR((b.height - b.depth) / 2, 0.25, kEps);  // centred on the axis
  }
  // An empty group keeps the parentheses at natural size.
  EXPECT_NEAR(layOut(u"\\left(\\right)").width, 2 * 0.389, kEps);
  // Each null delimiter still takes 0.12.
  EXPECT_NEAR(layOut(u"\\left.\\right.").width, 0.24, kEps);
  const Box group = layOut(u"\\left(\\frac{a}{b}\\right)", true);
  // The larger distance from the axis to an edge of the fraction: 0.869 above and 0.947 below, so
  // delta is 0.947. The bound is then max(0.901 * 1.894, 1.894 - 0.5), about 1.706.
  const double delta = std::max(1.119 - 0.25, 0.697 + 0.25);
  EXPECT_GE(group.height + group.depth, std::max(0.901 * 2 * delta, 2 * delta - 0.5) - kEps);
  // Nested assemblies stay bounded for huge requests.
  const Box huge = layOut(u"\\left(\\rule{1pt}{16000pt}\\right)");
  // At 0.1 em per pt the rule asks for 1600 em; the number of pieces must not grow in step with
  // such a request.
  EXPECT_LT(huge.items->size(), 2100u);
}

TEST(LayoutArrows, ExtensibleArrowWidths) {
  // A short label gets the minimum width of 1.5; a longer one stretches the arrow, equally in both
  // directions.
  EXPECT_NEAR(layOut(u"\\xrightarrow{f}").width, 1.5, kEps);
  const Box longLabel = layOut(u"\\xrightarrow{abcdefgh}");
  EXPECT_GT(longLabel.width, 1.5);
  const Box left = layOut(u"\\xleftarrow{abcdefgh}");
  EXPECT_NEAR(left.width, longLabel.width, kEps);
}

TEST(LayoutLines, StackingTagsAndTrailingSpace) {
  // The box keeps the first line's baseline, so its depth is the 1.2 between baselines plus the
  // 0.011 of b.
  EXPECT_NEAR(layOut(u"a\\\\b").depth, 1.2 + 0.011, kEps);
  EXPECT_NEAR(layOut(u"a\\\\[1em]b").depth, 2.2 + 0.011, kEps);
  // A trailing line break opens an empty line, which has no depth of its own.
  EXPECT_NEAR(layOut(u"a\\\\").depth, 1.2, kEps);
  // The fraction's depth, the height of b and a gap of 0.1 make 1.491, more than 1.2, so here the
  // boxes and not the baseline distance decide.
  EXPECT_NEAR(layOut(u"\\frac{a}{b}\\\\b", true).depth, 0.697 + 0.694 + 0.1 + 0.011, kEps);
  EXPECT_NEAR(layOut(u"a\\vspace{2em}").depth, 2.011, kEps);
  // Negative trailing space does not cut into the depth of the line.
  EXPECT_NEAR(layOut(u"a\\vspace{-2em}").depth, 0.011, kEps);
  const Box empty = layOut(u"");
  EXPECT_EQ(empty.width + empty.height + empty.depth, 0);

  FixedShaper shaper;
  auto tagged = prepare(u"x\\tag{3}", shaper);
  const MathLayout& l = tagged.layoutAt();
  ASSERT_EQ(l.numbers.size(), 1u);
  EXPECT_NEAR(l.numbers[0].box.width, 1.5, kEps);  // "(", "3", ")"
  EXPECT_EQ(l.numbers[0].y, 0);
  // The same address shows that a second call returns the stored layout instead of building
  // another.
  EXPECT_EQ(&tagged.layoutAt(), &l);
  auto starred = prepare(u"x\\tag*{A}", shaper);
  EXPECT_NEAR(starred.layoutAt().numbers[0].box.width, 0.5, kEps);
}

TEST(LayoutLines, TagFormsAndReferences) {
  auto textRow = [](const char16_t* t) {
    return std::make_shared<RowNode>(
        SourceSpan(0, 1), std::vector<NodePtr>{std::make_shared<TextNode>(SourceSpan(0, 1), t)});
  };
  auto tag = std::make_shared<TagNode>(SourceSpan(0, 1));
  tag->body = textRow(u"3");
  // The form's own brackets must replace the default parentheses around the tag body.
  TagForm form{u"b", textRow(u"["), textRow(u"]"), std::nullopt};
  auto root = std::make_shared<RowNode>(
      SourceSpan(0, 1),
      std::vector<NodePtr>{std::make_shared<SymbolNode>(SourceSpan(0, 1), u"x", AtomType::ord)});
  auto result =
      std::make_shared<ParseResult>(SourceText(u"x"), root, std::vector<Diagnostic>{}, tag, form);
  FixedShaper shaper;
  auto f = prepareFormula(result, LayoutOptions{}, shaper);
  ASSERT_EQ(f.layoutAt().numbers.size(), 1u);
  // Joins the text of all items, so the check does not depend on how the tag is split into runs.
  std::u16string text;
  for (const auto& i : *f.layoutAt().numbers[0].box.items) text += i.as<TextItem>()->text;
  EXPECT_EQ(text, u"[3]");

  EXPECT_EQ(layOut(u"\\ref{nope}").items->front().as<TextItem>()->text, u"??");
  EXPECT_EQ(layOut(u"\\eqref{nope}").items->front().as<TextItem>()->text, u"(?\?)");
  LayoutOptions labels;
  // Numbers for labels that the formula itself does not define come from the options; \eqref adds
  // the parentheses.
  labels.refLabels = {{u"eq1", u"7"}};
  auto r = prepare(u"\\eqref{eq1}", shaper, false, labels);
  EXPECT_EQ(r.layoutAt().box.items->front().as<TextItem>()->text, u"(7)");
}

TEST(LayoutSmall, RulesSpacesPhantomsLapsGraphics) {
  // 1pt is 0.1 em here. The rule starts at -0.2 and is 0.1 tall, so it ends at -0.1: the height is
  // negative because all of it lies below the baseline.
  const Box r = layOut(u"\\rule[-2pt]{1pt}{1pt}");
  EXPECT_NEAR(r.height, -0.1, kEps);
  EXPECT_NEAR(r.depth, 0.2, kEps);
  EXPECT_NEAR(layOut(u"\\rule{1pt}{-1pt}").height, 0, kEps);
  const Box tall = layOut(u"\\frac{a}{b}", true);
  // \hphantom keeps only the width and \vphantom only the height and depth.
  const Box h = layOut(u"\\hphantom{\\frac{a}{b}}", true);
  EXPECT_NEAR(h.width, tall.width, kEps);
  EXPECT_EQ(h.height, 0);
  EXPECT_TRUE(h.items->empty());
  const Box v = layOut(u"\\vphantom{\\frac{a}{b}}", true);
  EXPECT_EQ(v.width, 0);
  EXPECT_NEAR(v.height, tall.height, kEps);
  const Box lap = layOut(u"\\llap{x}");
  EXPECT_EQ(lap.width, 0);
  ASSERT_EQ(itemsOf<TextItem>(lap).size(), 1u);  // its argument is text
  // The text is 0.5 wide in FixedShaper and ends at the origin, so it starts at -0.5.
  EXPECT_NEAR(itemsOf<TextItem>(lap)[0]->x, -0.5, kEps);
  FixedShaper shaper;
  auto graphic = std::make_shared<GraphicsNode>(SourceSpan(0, 1));
  graphic->src = u"a.png";
  auto pg = layouttest::prepareTree({graphic}, shaper);
  const Box g = pg.layoutAt().box;
  // A graphic with no size given is laid out as 1 by 1 em.
  EXPECT_NEAR(g.width, 1, kEps);
  EXPECT_NEAR(g.height, 1, kEps);
  ASSERT_EQ(itemsOf<ImageItem>(g).size(), 1u);
  EXPECT_EQ(itemsOf<ImageItem>(g)[0]->src, u"a.png");
}

TEST(LayoutSymbols, IdsColoursAndComposites) {
  FixedShaper shaper;
  auto a = std::make_shared<SymbolNode>(SourceSpan(0, 1), u"a", AtomType::ord);
  auto neq = std::make_shared<SymbolNode>(SourceSpan(1, 3), u"=\u0338", AtomType::rel);
  auto f = layouttest::prepareTree({a, neq}, shaper, u"a=\u0338");
  const Box& b = f.layoutAt().box;
  // One item for a and two for the negated relation, its base and its slash.
  ASSERT_EQ(b.items->size(), 3u);
  EXPECT_TRUE(b.items->front().info->nodeId());
  // The base and slash of the negation are the engine's own symbols: a span, no id.
  EXPECT_FALSE(b.items->back().info->nodeId());
  EXPECT_EQ(b.items->back().info->span, SourceSpan(1, 3));
  const double eq = layOut(u"=").width;
  // The slash adds no width; 5/18 is the space before a relation, and nothing follows it at the
  // end of the row.
  EXPECT_NEAR(b.width, layOut(u"a").width + eq + 5.0 / 18, kEps);
  const Box two = layOut(u"\\mathrm{ab}");
  EXPECT_GT(two.width, 0);
  // Error text is red, unless a colour group already coloured it.
  const Box bad = layOut(u"\\undefinedthing");
  ASSERT_EQ(bad.items->size(), 1u);
  EXPECT_EQ(bad.items->front().color, LatexColor(0xFFCC0000));
  const Box blue = layOut(u"\\color{blue}{\\undefinedthing}");
  ASSERT_EQ(blue.items->size(), 1u);
  EXPECT_EQ(blue.items->front().color, LatexColor(0xFF0000FF));
  const Box dots = layOut(u"\\vdots");
  EXPECT_EQ(dots.depth, 0);
  EXPECT_NEAR(layOut(u"\\scriptstyle\\cdots").width, 3 * layOut(u"\\scriptstyle\\cdot").width,
              kEps);
  // The zero width space and the variation selector must leave no trace in the width.
  EXPECT_EQ(layOut(u"\u200B").width, 0);
  EXPECT_NEAR(layOut(u"a\uFE0F").width, layOut(u"a").width, kEps);
}

// A comma joins a run only between digits: "1,5" is one island, while the comma after the second 1
// is followed by a plus and stays outside.
TEST(LayoutSymbols, DigitRunsAreOneIsland) {
  const Box n = layOut(u"1,5+1,+");
  std::set<int> islands;
  for (const auto& i : *n.items)
    if (i.info->island) islands.insert(*i.info->island);
  EXPECT_EQ(islands.size(), 2u);  // "1,5" and the second "1"
}

TEST(LayoutFailures, ErrorsAndFailedConstructionsAreNotCached) {
  FixedShaper shaper;
  // Only the first call to the shaper throws, so the first layout fails and the second can
  // succeed.
  shaper.failuresLeft = 1;
  auto f = prepare(u"\\text{abc}", shaper);
  // The shaper's std::runtime_error reaches the caller as a LayoutError.
  EXPECT_THROW(f.layoutAt(), LayoutError);
  EXPECT_NEAR(f.layoutAt().box.width, 1.5, kEps);  // tried again, and now it works

  FixedShaper plain;
  // An incomplete script inside a colour group only has to be laid out without an exception.
  auto e = prepare(u"\\color{blue}{a^}", plain);
  (void)e.layoutAt();
}

TEST(LayoutFailures, DeepHandBuiltTreeGivesAnErrorBox) {
  NodePtr node = std::make_shared<SymbolNode>(SourceSpan(0, 1), u"x", AtomType::ord);
  // Each pass wraps the row once more, giving 5000 levels, so deep that the engine must answer
  // with red error text instead of descending to the symbol.
  for (int i = 0; i < 5000; ++i)
    node = std::make_shared<RowNode>(SourceSpan(0, 1), std::vector<NodePtr>{node}, true);
  auto root = std::make_shared<RowNode>(SourceSpan(0, 1), std::vector<NodePtr>{node});
  {
    // The block ends the lives of result and f before the chain is taken apart below.
    auto result = std::make_shared<ParseResult>(SourceText(u"x"), root, std::vector<Diagnostic>{},
                                                nullptr, std::nullopt);
    FixedShaper shaper;
    auto f = prepareFormula(result, LayoutOptions{}, shaper);
    const Box& b = f.layoutAt().box;
    bool error = false;
    for (const auto& i : *b.items)
      if (i.as<TextItem>() && i.color == LatexColor(0xFFCC0000)) error = true;
    EXPECT_TRUE(error);
  }
  // Tear the chain down from the top so the test itself stays shallow.
  std::vector<NodePtr> chain;
  // Dropping a nested chain from its top would run one destructor inside another, 5000 deep. The
  // loop below first gives every node a second owner in chain.
  root.reset();
  for (NodePtr cur = std::move(node); cur;) {
    auto* r = dynamic_cast<const RowNode*>(cur.get());
    // The child must be copied out before cur is moved into the vector.
    NodePtr next = r && !r->items.empty() ? r->items[0] : nullptr;
    chain.push_back(std::move(cur));
    cur = std::move(next);
  }
  // Goes from the outermost node inward: when a row is freed its child is still held by the next
  // entry, so no destructor reaches more than one level down.
  for (NodePtr& p : chain) p.reset();
}

}  // namespace
