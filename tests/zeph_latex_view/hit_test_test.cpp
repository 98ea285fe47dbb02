// Item bounds, parts, selection units and selected spans of laid-out formulas.
#include <gtest/gtest.h>

#include <cmath>

#include "layout_fixture.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/layout/hit_test.h"

using namespace zeph::latex;

namespace {

struct Laid {
  std::shared_ptr<const ParseResult> result;
  layouttest::FixedShaper shaper;
  std::unique_ptr<PreparedFormula> formula;
  const MathLayout* layout = nullptr;
  explicit Laid(const std::u16string& src) {
    result = std::make_shared<const ParseResult>(parseLatex(src));
    formula = std::make_unique<PreparedFormula>(prepareFormula(result, LayoutOptions{}, shaper));
    layout = &formula->layoutAt();
  }
  std::u16string text(const NodePtr& n) const {
    return result->source().text().substr(n->span.start, n->span.end - n->span.start);
  }
  std::u16string text(SourceSpan s) const {
    return result->source().text().substr(s.start, s.end - s.start);
  }
};

DisplayItem item(ItemShape s) {
  return DisplayItem(std::nullopt, ItemInfo::make(SourceSpan(0, 1)), s);
}

}  // namespace

TEST(ItemBounds, ShapesOtherThanGlyphs) {
  EXPECT_EQ(*itemBounds(item(TextItem{false, std::nullopt, u"ab", {}, 1, 2, 2, 3})),
            (EmRect{1, 0.5, 4, 2.5}));
  EXPECT_EQ(*itemBounds(item(LineItem{0, 1, 4, 1, 0.2, false})), (EmRect{-0.1, 0.9, 4.1, 1.1}));
  EXPECT_EQ(*itemBounds(item(RectItem{1, 2, 3, 4})), (EmRect{1, 2, 4, 6}));
  // Curve control points do not count, only end points.
  auto cmds = std::make_shared<const PathCommands>(PathCommands{
      PathCommand::moveTo(0, 0), PathCommand::quadTo(5, -9, 2, 1), PathCommand::closePath()});
  EXPECT_EQ(*itemBounds(item(PathItem{std::nullopt, cmds, std::nullopt, true})),
            (EmRect{0, 0, 2, 1}));
  auto onlyClose = std::make_shared<const PathCommands>(PathCommands{PathCommand::closePath()});
  auto r = *itemBounds(item(PathItem{std::nullopt, onlyClose, std::nullopt, true}));
  EXPECT_TRUE(std::isinf(r.left) && r.left > 0 && std::isinf(r.right) && r.right < 0);
  EXPECT_EQ(EmRect({0, -0.7, 0.5, 0.2}).toString(), "EmRect(0.000, -0.700, 0.500, 0.200)");
}

TEST(ItemBounds, GlyphsCoverAdvanceAndInkAndMirrorWhenFlipped) {
  const auto& font = MathFont::latinModern();
  // 'f' italic overhangs; 'j' has a negative left bearing in most math fonts.
  for (char32_t cp : {U'f', U'j', U'x', U'('}) {
    int g = font.glyph(cp);
    const auto& m = font.metrics(g);
    GlyphItem gi{&font, g, 1, 0, 2, false, false};
    auto r = *itemBounds(item(gi));
    EXPECT_DOUBLE_EQ(r.left, 1 + std::min(0.0, m.inkLeft * 2));
    EXPECT_DOUBLE_EQ(r.right, 1 + std::max(m.advance * 2, m.inkRight * 2));
    EXPECT_DOUBLE_EQ(r.top, -m.height * 2);
    gi.flip = true;
    auto f = *itemBounds(item(gi));
    EXPECT_DOUBLE_EQ(f.left, 1 + std::min(0.0, (m.advance - m.inkRight) * 2));
    EXPECT_DOUBLE_EQ(f.right, 1 + std::max(m.advance * 2, (m.advance - m.inkLeft) * 2));
  }
}

TEST(SelectionUnits, ScriptsGiveDeepUnitsWithPathsAndOneShallowUnit) {
  Laid f(u"x^2");
  auto deep = deepSelectionUnits(*f.result, *f.layout);
  ASSERT_EQ(deep.size(), 2u);
  EXPECT_EQ(f.text(deep[0].node), u"x");
  EXPECT_EQ(f.text(deep[1].node), u"2");
  ASSERT_EQ(deep[0].path.size(), 2u);
  EXPECT_EQ(deep[0].path[0]->kind(), "scripts");
  EXPECT_EQ(deep[1].path[0], deep[0].path[0]);
  EXPECT_EQ(deep[1].path[1], deep[1].node);
  auto shallow = selectionUnits(*f.result, *f.layout);
  ASSERT_EQ(shallow.size(), 1u);
  EXPECT_EQ(shallow[0].node->kind(), "scripts");
  EXPECT_TRUE(shallow[0].path.empty());
  EXPECT_LT(deep[1].rect.bottom, deep[0].rect.bottom);  // the superscript sits higher
}

TEST(SelectionUnits, SelectedSpanWidensAcrossSlotsOfAStructure) {
  Laid f(u"1+\\frac{a}{b}");
  auto u = deepSelectionUnits(*f.result, *f.layout);
  ASSERT_EQ(u.size(), 4u);
  EXPECT_EQ(f.text(selectedSpan(u, 2, 4)), u"\\frac{a}{b}");  // numerator to denominator
  EXPECT_EQ(f.text(selectedSpan(u, 2, 3)), u"a");
  EXPECT_EQ(f.text(selectedSpan(u, 0, 2)), u"1+");
  EXPECT_EQ(f.text(selectedSpan(u, 1, 3)), u"+\\frac{a}{b}");
}

TEST(SelectionUnits, BracedGroupsAndBracedRoots) {
  Laid f(u"{ab}c");
  auto u = deepSelectionUnits(*f.result, *f.layout);
  ASSERT_EQ(u.size(), 3u);
  ASSERT_EQ(u[0].path.size(), 2u);
  EXPECT_EQ(u[0].path[0]->kind(), "row");
  EXPECT_TRUE(u[2].path.size() == 1);
  Laid spacing(u"\\,\\;");
  EXPECT_TRUE(deepSelectionUnits(*spacing.result, *spacing.layout).empty());
}

TEST(SelectionUnits, NestedFractionsGiveEveryLeafItsWholePath) {
  // depth fractions, each numerator holding terms and the next fraction.
  constexpr int depth = 40, terms = 6;
  std::u16string src;
  for (int d = 0; d < depth; ++d) {
    src += u"\\frac{";
    for (int t = 0; t < terms; ++t) src += u"x+";
  }
  src += u"y";
  for (int d = 0; d < depth; ++d) src += u"}{z}";
  Laid f(src);
  ASSERT_FALSE(f.result->hasErrors());
  EXPECT_TRUE(hasSelectionUnits(*f.result, *f.layout));
  auto u = deepSelectionUnits(*f.result, *f.layout);
  // Each level: terms x's and pluses, then its denominator's z; the innermost y.
  ASSERT_EQ(u.size(), static_cast<std::size_t>(depth * (2 * terms + 1) + 1));
  std::size_t deepest = 0;
  for (std::size_t k = 0; k < u.size(); ++k) {
    ASSERT_FALSE(u[k].path.empty());
    EXPECT_EQ(u[k].path.back(), u[k].node);
    EXPECT_EQ(u[k].path.front()->kind(), "frac");
    deepest = std::max(deepest, u[k].path.size());
    if (k) EXPECT_LE(u[k - 1].node->span.start, u[k].node->span.start);
  }
  EXPECT_EQ(f.text(u[u.size() / 2].node).size(), 1u);
  EXPECT_EQ(deepest, static_cast<std::size_t>(depth + 1));
}

TEST(MathParts, WrappersAndGroups) {
  struct Case {
    std::u16string src;
    std::string dump;  // kind(children…)
  } cases[] = {
      {u"x", "sym"},
      {u"{ab}", "row(sym sym)"},
      {u"\\frac{a}{b}", "frac(sym sym)"},
      {u"\\color{red}{\\frac{a}{b}}", "color(sym sym)"},
      {u"\\large{\\frac{a}{b}}", "size(frac(sym sym))"},
      {u"a\\,b", "sym sym"},
      {u"\\sqrt{\\,}", "sqrt"},
  };
  std::function<std::string(const std::vector<MathPart>&)> dump = [&](const auto& ps) {
    std::string s;
    for (const auto& p : ps) {
      if (!s.empty()) s += " ";
      s += std::string(p.node->kind());
      if (!p.children.empty()) s += "(" + dump(p.children) + ")";
    }
    return s;
  };
  for (const auto& c : cases) {
    auto r = parseLatex(c.src);
    EXPECT_EQ(dump(mathParts(r)), c.dump) << std::string(c.src.begin(), c.src.end());
  }
}
