// CD arrays, proof trees and tikz-cd diagrams laid out from hand-built trees.
#include <gtest/gtest.h>

#include <cmath>

#include "tree_builders.h"
#include "zeph_latex/font/math_font.h"

using namespace zeph::latex;
using namespace layouttest;

namespace diagramstest {

constexpr double kEps = 1e-9;

const FontConstants& lm() {
  return FontConstants::of(MathFont::latinModern());
}
double axis() {
  return lm()[MathConst::axisHeight];
}
double xh() {
  return lm().xHeight;
}
double thickness() {
  return lm()[MathConst::fractionRuleThickness];
}
Box symBox(const std::u16string& s) {
  return boxOf({sym(s)});
}

std::vector<double> glyphXs(const Box& b) {
  std::vector<double> xs;
  for (const GlyphItem* g : collect<GlyphItem>(b)) xs.push_back(g->x);
  return xs;
}

bool finiteBox(const Box& b) {
  if (!std::isfinite(b.width) || !std::isfinite(b.height) || !std::isfinite(b.depth)) return false;
  for (const DisplayItem& i : *b.items) {
    if (auto* p = i.as<PathItem>())
      for (const PathCommand& c : *p->commands)
        for (double v : c.p)
          if (!std::isfinite(v)) return false;
    if (auto* g = i.as<GlyphItem>(); g && (!std::isfinite(g->x) || !std::isfinite(g->y)))
      return false;
  }
  return true;
}

// ---------------------------------------------------------------- CD arrays

NodePtr cdArrow(std::u16string dir, NodePtr a = nullptr, NodePtr b = nullptr) {
  auto x = std::make_shared<CdArrowNode>(SourceSpan(0, 1));
  x->dir = std::move(dir);
  x->a = std::move(a);
  x->b = std::move(b);
  return x;
}

TEST(LayoutCd, ObjectRowsAndArrowColumns) {
  const double wA = symBox(u"A").width, wB = symBox(u"B").width;
  auto one = arrayOf(ArrayKind::cd, {rowCells({sym(u"A"), cdArrow(u"right"), sym(u"B")})}, u"CD");
  const Box b = boxOf({one});
  EXPECT_NEAR(b.width, wA + 4 + wB, kEps);  // the arrow column is 3 + 1 wide
  EXPECT_NEAR(b.height, 0.6 + axis(), kEps);
  EXPECT_NEAR(b.depth, 0.6 - axis(), kEps);
  const auto xs = glyphXs(b);
  ASSERT_GE(xs.size(), 2u);
  EXPECT_NEAR(xs.back(), wA + 4, kEps);

  // A wide label widens its column to the label plus 1.7.
  const double script = lm()[MathConst::scriptPercentScaleDown];
  auto wide =
      arrayOf(ArrayKind::cd,
              {rowCells({sym(u"A"), cdArrow(u"right", rowOf({space(5)})), sym(u"B")})}, u"CD");
  EXPECT_NEAR(boxOf({wide}).width, wA + 5 * script + 1.7 + wB, 1e-6);

  // An empty arrow makes its row an arrow row: 1.5 up and 0.8 down.
  auto none = arrayOf(ArrayKind::cd, {rowCells({sym(u"A"), cdArrow(u"none"), sym(u"B")})}, u"CD");
  const Box nb = boxOf({none});
  EXPECT_NEAR(nb.height + nb.depth, 2.3, kEps);
}

TEST(LayoutCd, VerticalArrowRows) {
  auto square =
      arrayOf(ArrayKind::cd,
              {rowCells({sym(u"A"), cdArrow(u"right"), sym(u"B")}),
               rowCells({cdArrow(u"down", rowOf({sym(u"f")})), sym(u"junk"), cdArrow(u"up")}),
               rowCells({sym(u"C"), cdArrow(u"right"), sym(u"D")})},
              u"CD");
  const Box b = boxOf({square});
  // 1.2 per object row, at least 2.3 for the arrow row, 0.3 after each but the last.
  EXPECT_NEAR(b.height + b.depth, 1.2 + 0.3 + 2.3 + 0.3 + 1.2, 1e-6);
  // The vertical arrows stand over the object columns: the junk cell is dropped.
  int paths = 0;
  for (const DisplayItem& i : *b.items)
    if (i.as<PathItem>() || i.as<GlyphItem>()) ++paths;
  EXPECT_GE(paths, 4 + 2 + 1);

  // Outside a CD array an arrow is 2.5 long and spaced as a relation.
  const double wa = symBox(u"a").width;
  const Box rel = boxOf({sym(u"a"), cdArrow(u"right"), sym(u"a")});
  EXPECT_NEAR(rel.width, 2 * wa + 2.5 + 2 * 5.0 / 18, 1e-6);
  EXPECT_NEAR(boxOf({cdArrow(u"sideways")}).width, 0, kEps);
  EXPECT_TRUE(finiteBox(boxOf({arrayOf(ArrayKind::cd, {}, u"CD")})));
}

// ---------------------------------------------------------------- proof trees

ProofStep leaf(std::u16string s) {
  ProofStep st;
  st.conclusion = rowOf({sym(std::move(s))});
  return st;
}
ProofStep infer(std::u16string s, std::vector<ProofStep> premises,
                ProofRule rule = ProofRule::single, DiagramLine line = DiagramLine::solid) {
  ProofStep st = leaf(std::move(s));
  st.premises = std::move(premises);
  st.rule = rule;
  st.line = line;
  return st;
}
NodePtr proof(std::vector<ProofStep> roots, bool rootAtTop = false) {
  auto p = std::make_shared<ProofTreeNode>(SourceSpan(0, 1));
  p->roots = std::move(roots);
  p->rootAtTop = rootAtTop;
  return p;
}
std::shared_ptr<TextGroupNode> label(std::u16string s) {
  auto t = std::make_shared<TextGroupNode>(SourceSpan(0, 1));
  t->body = rowOf({std::make_shared<TextNode>(SourceSpan(0, 1), std::move(s))});
  return t;
}

TEST(LayoutProofTrees, OneInference) {
  const Box a = symBox(u"a");
  const Box b = boxOf({proof({infer(u"a", {leaf(u"a")})})});
  // The line reaches 0.4 beyond the formulas on both sides.
  EXPECT_NEAR(b.width, a.width + 0.8, kEps);
  const auto rects = collect<RectItem>(b);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_NEAR(rects[0]->x, 0, kEps);
  EXPECT_NEAR(rects[0]->width, a.width + 0.8, kEps);
  EXPECT_NEAR(rects[0]->height, 0.04, kEps);
  EXPECT_NEAR(rects[0]->y, -(a.height + 0.2 + 0.04), kEps);
  EXPECT_NEAR(b.height, a.depth + 0.44 + 2 * a.height, kEps);
  EXPECT_NEAR(b.depth, a.depth, kEps);
  const auto xs = glyphXs(b);
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_NEAR(xs[0], 0.4, kEps);
  EXPECT_NEAR(xs[1], 0.4, kEps);

  // Mirrored: the root on top, everything else in the depth.
  const Box top = boxOf({proof({infer(u"a", {leaf(u"a")})}, true)});
  EXPECT_NEAR(top.height, a.height, kEps);
  EXPECT_NEAR(top.depth, a.depth + 0.44 + a.height + a.depth, kEps);

  EXPECT_EQ(boxOf({proof({})}).width, 0);
  EXPECT_EQ(boxOf({proof({})}).height, 0);
}

TEST(LayoutProofTrees, LinesAndLabels) {
  const Box a = symBox(u"a");
  const Box dbl = boxOf({proof({infer(u"a", {leaf(u"a")}, ProofRule::double_)})});
  const auto r2 = collect<RectItem>(dbl);
  ASSERT_EQ(r2.size(), 2u);
  EXPECT_NEAR(r2[1]->y - r2[0]->y, 0.2, kEps);

  // "none" draws nothing but keeps a 0.1 band on which labels are centred.
  ProofStep none = infer(u"a", {leaf(u"a")}, ProofRule::none);
  none.right = label(u"R");
  const Box nb = boxOf({proof({none})});
  EXPECT_TRUE(collect<RectItem>(nb).empty());
  ASSERT_EQ(collect<TextItem>(nb).size(), 1u);
  const TextItem* t = collect<TextItem>(nb)[0];
  const double band = -(a.height + 0.2 + 0.1) + 0.05;  // the middle of the band
  EXPECT_NEAR(t->y, band + (0.7 - 0.2) / 2, 1e-6);
  EXPECT_NEAR(t->x, a.width + 0.8 + 0.3, 1e-6);
  EXPECT_NEAR(nb.width, a.width + 0.8 + 0.3 + 0.5, 1e-6);

  // Labels on both sides: the left one widens the extent to the left.
  ProofStep both = infer(u"a", {leaf(u"a")});
  both.left = label(u"LL");
  both.right = label(u"R");
  const Box bb = boxOf({proof({both})});
  EXPECT_NEAR(bb.width, 1.0 + 0.3 + a.width + 0.8 + 0.3 + 0.5, 1e-6);
  // A leaf draws no labels.
  ProofStep lone = leaf(u"a");
  lone.right = label(u"R");
  EXPECT_TRUE(collect<TextItem>(boxOf({proof({lone})})).empty());

  // Dashed: dashes of 0.3983 starting half a gap in; dotted: 0.08 dots every 0.4.
  const Box dashed =
      boxOf({proof({infer(u"abcdef", {leaf(u"a")}, ProofRule::single, DiagramLine::dashed)})});
  const auto dp = collect<PathItem>(dashed);
  ASSERT_EQ(dp.size(), 1u);
  EXPECT_FALSE(dp[0]->fill);
  EXPECT_NEAR(*dp[0]->stroke, 0.04, kEps);
  const auto& dc = *dp[0]->commands;
  ASSERT_GE(dc.size(), 4u);
  EXPECT_NEAR(dc[0].p[0], 0.19915, 1e-6);
  EXPECT_NEAR(dc[1].p[0] - dc[0].p[0], 0.3983, 1e-6);
  EXPECT_NEAR(dc[2].p[0] - dc[0].p[0], 0.7966, 1e-6);
  const Box dotted =
      boxOf({proof({infer(u"abcdef", {leaf(u"a")}, ProofRule::single, DiagramLine::dotted)})});
  const auto tp = collect<PathItem>(dotted);
  ASSERT_EQ(tp.size(), 1u);
  EXPECT_NEAR(*tp[0]->stroke, 0.08, kEps);
  const auto& tc = *tp[0]->commands;
  EXPECT_NEAR(tc[1].p[0] - tc[0].p[0], 0.08, 1e-6);
  EXPECT_NEAR(tc[2].p[0] - tc[0].p[0], 0.4, 1e-6);
}

TEST(LayoutProofTrees, PremisesAndRoots) {
  const double w = symBox(u"a").width;
  // Two premises: the conclusion is centred under the span of their formulas.
  const Box b = boxOf({proof({infer(u"a", {leaf(u"a"), leaf(u"a")})})});
  const auto xs = glyphXs(b);
  ASSERT_EQ(xs.size(), 3u);
  const double secondLeft = w + 0.8 + 1.4454;
  EXPECT_NEAR(xs[0], 0.4, kEps);
  EXPECT_NEAR(xs[1], secondLeft + 0.4, kEps);
  EXPECT_NEAR(xs[2], (secondLeft + w + 0.8) / 2 - w / 2, kEps);
  EXPECT_NEAR(b.width, secondLeft + w + 0.8, kEps);

  // A chain of single premises lines up the formulas' midpoints.
  const double wide = boxOf({sym(u"a"), sym(u"b"), sym(u"c")}).width;
  ProofStep top = leaf(u"a");
  top.conclusion = rowOf({sym(u"a"), sym(u"b"), sym(u"c")});
  const Box chain = boxOf({proof({infer(u"a", {infer(u"a", {top})})})});
  const auto cx = glyphXs(chain);
  ASSERT_EQ(cx.size(), 5u);
  EXPECT_NEAR(cx[0] + wide / 2, cx[4] + w / 2, 1e-9);

  // Two roots stand side by side on one baseline.
  const Box roots = boxOf({proof({leaf(u"a"), leaf(u"a")})});
  EXPECT_NEAR(roots.width, 2 * (w + 0.8) + 1.4454, kEps);
  const auto rg = collect<GlyphItem>(roots);
  ASSERT_EQ(rg.size(), 2u);
  EXPECT_EQ(rg[0]->y, rg[1]->y);

  // Very deep trees stop growing at the engine's depth bound.
  ProofStep deep = leaf(u"a");
  for (int i = 0; i < 1500; ++i) deep = infer(u"a", {std::move(deep)});
  const Box d = boxOf({proof({std::move(deep)})});
  EXPECT_TRUE(finiteBox(d));
  EXPECT_LT(collect<RectItem>(d).size(), 700u);
}

// ---------------------------------------------------------------- commutative diagrams

DiagramArrow arrow(int fr, int fc, int tr, int tc) {
  DiagramArrow a;
  a.fromRow = fr;
  a.fromColumn = fc;
  a.toRow = tr;
  a.toColumn = tc;
  return a;
}
std::shared_ptr<DiagramNode> diagram(std::vector<std::vector<NodePtr>> rows,
                                     std::vector<DiagramArrow> arrows) {
  auto d = std::make_shared<DiagramNode>(SourceSpan(0, 1));
  d->rows = std::move(rows);
  d->arrows = std::move(arrows);
  return d;
}
DiagramLabel dlabel(DiagramLabelPlacement placement = DiagramLabelPlacement::auto_) {
  DiagramLabel l;
  l.content = rowOf({sym(u"f")});
  l.placement = placement;
  return l;
}
// The y of the first glyph drawn after the cells (labels come last).
double labelY(const Box& b) {
  return collect<GlyphItem>(b).back()->y;
}

TEST(LayoutDiagrams, GridAndBaseline) {
  EXPECT_EQ(boxOf({diagram({}, {})}).width, 0);
  EXPECT_EQ(boxOf({diagram({{}, {}}, {})}).width, 0);
  const Box a = symBox(u"A");
  const Box one = boxOf({diagram({{sym(u"A")}}, {})});
  EXPECT_NEAR(one.width, a.width + 2 * xh(), kEps);
  EXPECT_NEAR(one.height, a.height + 0.85 * xh(), kEps);
  EXPECT_NEAR(one.depth, a.depth + 0.85 * xh(), kEps);

  // Columns: half-widths plus the separation; "between origins" puts centres 2.4 apart.
  auto row = diagram({{sym(u"A"), sym(u"A")}}, {});
  EXPECT_NEAR(boxOf({row}).width, 2 * (a.width + 2 * xh()) + 2.4, kEps);
  row->columnSepBetweenOrigins = true;
  const auto xs = glyphXs(boxOf({row}));
  EXPECT_NEAR(xs[1] - xs[0], 2.4, kEps);

  // Two rows: the baseline halfway down the grid; an empty cell still has a size.
  const Box two = boxOf({diagram({{sym(u"A")}, {nullptr}}, {})});
  const double ht = a.height + 0.85 * xh(), dp = a.depth + 0.85 * xh();
  const double bottom = ht + dp + 1.8 + 0.85 * xh() * 2;
  EXPECT_NEAR(two.height + two.depth, bottom, kEps);
  EXPECT_NEAR(two.height, bottom / 2, kEps);
}

TEST(LayoutDiagrams, StraightArrowsAndLabels) {
  const Box a = symBox(u"A");
  const double t = thickness();
  auto d = diagram({{sym(u"A"), sym(u"A")}}, {arrow(0, 0, 0, 1)});
  const Box b = boxOf({d});
  const auto paths = collect<PathItem>(b);
  ASSERT_EQ(paths.size(), 2u);  // body and head
  const auto& body = *paths[0]->commands;
  ASSERT_EQ(body.size(), 2u);
  const double hw = a.width / 2 + xh();
  EXPECT_NEAR(body[0].p[0], hw + a.width / 2 + xh(), 1e-9);
  EXPECT_NEAR(body[0].p[1], -axis(), 1e-9);
  const double x1 = hw + hw + 2.4 + hw;  // the second column centre
  EXPECT_NEAR(body[1].p[0], x1 - a.width / 2 - xh() - t, 1e-9);
  EXPECT_NEAR(*paths[0]->stroke, t, kEps);

  // An auto label sits above a rightward arrow, below it when swapped.
  d->arrows[0].labels = {dlabel()};
  EXPECT_LT(labelY(boxOf({d})), -axis());
  d->arrows[0].labels[0].swap = true;
  EXPECT_GT(labelY(boxOf({d})), -axis());
  // ... and to the right of a downward one.
  auto down = diagram({{sym(u"A")}, {sym(u"A")}}, {arrow(0, 0, 1, 0)});
  down->arrows[0].labels = {dlabel()};
  const Box downBox = boxOf({down});
  EXPECT_GT(collect<GlyphItem>(downBox).back()->x, a.width / 2 + xh());

  // Self-arrows and arrows leaving the grid draw nothing, labels included.
  auto bad = diagram({{sym(u"A"), sym(u"A")}},
                     {arrow(0, 0, 0, 0), arrow(0, 0, 3, 0), arrow(-1, 0, 0, 1), arrow(0, 0, 0, 9)});
  for (auto& ar : bad->arrows) ar.labels = {dlabel()};
  const Box bb = boxOf({bad});
  EXPECT_TRUE(collect<PathItem>(bb).empty());
  EXPECT_EQ(collect<GlyphItem>(bb).size(), 2u);

  // A phantom arrow draws only its labels.
  auto phantom = diagram({{sym(u"A"), sym(u"A")}}, {arrow(0, 0, 0, 1)});
  phantom->arrows[0].draw = false;
  phantom->arrows[0].labels = {dlabel(DiagramLabelPlacement::center)};
  const Box pb = boxOf({phantom});
  EXPECT_TRUE(collect<PathItem>(pb).empty());
  EXPECT_EQ(collect<GlyphItem>(pb).size(), 3u);
}

TEST(LayoutDiagrams, BentDoubleCutAndCrossingArrows) {
  auto bent = [](double angle) {
    auto d = diagram({{sym(u"A"), sym(u"A")}}, {arrow(0, 0, 0, 1)});
    d->arrows[0].bend = angle;
    const Box b = boxOf({d});
    const auto& body = *collect<PathItem>(b)[0]->commands;
    EXPECT_GT(body.size(), 30u);
    return body[body.size() / 2].p[1] + b.height;  // the middle, from the top edge
  };
  const double base = boxOf({diagram({{sym(u"A"), sym(u"A")}}, {})}).height - axis();
  EXPECT_LT(bent(30), base - 0.1);  // positive bends go left of travel: up
  EXPECT_GT(bent(-30), base + 0.1);

  // A double line: two strokes either side of the path, stopping before the head.
  auto dbl = diagram({{sym(u"A"), sym(u"A")}}, {arrow(0, 0, 0, 1)});
  dbl->arrows[0].double_ = true;
  const Box dpBox = boxOf({dbl});
  const auto dp = collect<PathItem>(dpBox);
  ASSERT_EQ(dp.size(), 3u);
  const double y0 = (*dp[0]->commands)[0].p[1], y1 = (*dp[1]->commands)[0].p[1];
  EXPECT_NEAR((y0 + y1) / 2, -axis(), 1e-9);
  EXPECT_LT(y0, y1);

  // A shift moves the whole arrow to the left of its travel: up for a rightward one.
  auto shifted = diagram({{sym(u"A"), sym(u"A")}}, {arrow(0, 0, 0, 1)});
  shifted->arrows[0].shift = Dimension(0.3, LengthUnit::em);
  const Box sb = boxOf({shifted});
  const auto sp = collect<PathItem>(sb);
  ASSERT_EQ(sp.size(), 2u);
  EXPECT_NEAR((*sp[0]->commands)[0].p[1], -axis() - 0.3, 1e-9);
  EXPECT_NEAR((*sp[0]->commands)[1].p[1], -axis() - 0.3, 1e-9);

  // A description label interrupts its own arrow.
  auto desc = diagram({{sym(u"A"), sym(u"A")}}, {arrow(0, 0, 0, 1)});
  desc->arrows[0].labels = {dlabel(DiagramLabelPlacement::description)};
  EXPECT_EQ(collect<PathItem>(boxOf({desc})).size(), 3u);

  // Crossing over cuts the earlier arrow, never the later one.
  auto cross = diagram({{sym(u"A"), sym(u"A")}, {sym(u"A"), sym(u"A")}},
                       {arrow(0, 0, 1, 1), arrow(1, 0, 0, 1)});
  EXPECT_EQ(collect<PathItem>(boxOf({cross})).size(), 4u);
  cross->arrows[1].crossingOver = true;
  EXPECT_EQ(collect<PathItem>(boxOf({cross})).size(), 5u);
  cross->arrows[1].crossingOver = false;
  cross->arrows[0].crossingOver = true;
  EXPECT_EQ(collect<PathItem>(boxOf({cross})).size(), 4u);

  // Dashed and dotted bodies keep their pattern around the bend; bad numbers stay finite.
  for (DiagramLine line : {DiagramLine::dashed, DiagramLine::dotted}) {
    auto d = diagram({{sym(u"A"), sym(u"A")}}, {arrow(0, 0, 0, 1)});
    d->arrows[0].line = line;
    d->arrows[0].bend = 40;
    const Box db = boxOf({d});
    const auto& cmds = *collect<PathItem>(db)[0]->commands;
    int moves = 0;
    for (const PathCommand& c : cmds) moves += c.kind == PathCommand::Kind::MoveTo;
    EXPECT_GT(moves, 3);
  }
  auto nan = diagram({{sym(u"A"), sym(u"A")}}, {arrow(0, 0, 0, 1)});
  nan->arrows[0].bend = NAN;
  nan->arrows[0].labels = {dlabel()};
  nan->arrows[0].labels[0].position = NAN;
  nan->rowSep = Dimension(1e300, LengthUnit::pt);
  EXPECT_TRUE(finiteBox(boxOf({nan})));
  // A position far off the curve stays on it instead of extrapolating the cubic.
  nan->arrows[0].labels[0].position = 1e300;
  EXPECT_TRUE(finiteBox(boxOf({nan})));
}

// At a zero size every dash pattern has dash + gap = 0: the lines draw solid or nothing and the
// layout finishes.
TEST(LayoutDiagrams, ZeroScaleDashesFinish) {
  auto scaled = [](NodePtr body) {
    auto h = std::make_shared<HtmlNode>(SourceSpan(0, 1));
    h->attr = u"class";
    h->value = u"zero";
    h->body = rowOf({std::move(body)});
    return h;
  };
  // Absolute lengths keep the lines long while the patterns shrink to nothing.
  auto tikz = diagram({{sym(u"A"), sym(u"A")}}, {arrow(0, 0, 0, 1), arrow(0, 1, 0, 0)});
  tikz->columnSep = Dimension(20, LengthUnit::pt);
  tikz->arrows[0].line = DiagramLine::dashed;
  tikz->arrows[1].line = DiagramLine::dotted;
  tikz->arrows[1].bend = 30;
  auto wide = [] {
    auto r = std::make_shared<RuleNode>(SourceSpan(0, 1));
    r->width = Dimension(10, LengthUnit::pt);
    r->height = Dimension(1, LengthUnit::pt);
    ProofStep s = leaf(u"a");
    s.conclusion = rowOf({r});
    return s;
  };
  std::vector<NodePtr> nodes{
      scaled(proof({infer(u"a", {wide()}, ProofRule::single, DiagramLine::dashed)})),
      scaled(proof({infer(u"a", {wide()}, ProofRule::double_, DiagramLine::dotted)})),
      scaled(tikz)};
  FixedShaper shaper;
  auto root = rowOf(nodes);
  auto result = std::make_shared<ParseResult>(SourceText(u"x"), root, std::vector<Diagnostic>{},
                                              nullptr, std::nullopt);
  LayoutOptions options;
  options.classScales[u"zero"] = 0;
  PreparedFormula f = prepareFormula(result, options, shaper);
  const Box& b = f.layoutAt().box;
  EXPECT_TRUE(finiteBox(b));
  EXPECT_GT(b.width, 2);
  for (const PathItem* p : collect<PathItem>(b)) EXPECT_LE(p->commands->size(), 41u);
}

}  // namespace diagramstest
