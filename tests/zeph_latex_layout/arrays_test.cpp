// Arrays and alignments laid out from hand-built trees: grid geometry, spacing by kind, rules,
// spans, colours, fills, numbers and bad input.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "layout/engine_impl.h"
#include "tree_builders.h"
#include "zeph_latex/font/math_font.h"

using namespace zeph::latex;
using namespace layouttest;

namespace arraystest {

constexpr double kEps = 1e-9;

double axis() {
  return FontConstants::of(MathFont::latinModern())[MathConst::axisHeight];
}
double widthOf(const std::u16string& s) {
  return boxOf({sym(s)}).width;
}

std::vector<double> glyphXs(const Box& b) {
  std::vector<double> xs;
  for (const GlyphItem* g : collect<GlyphItem>(b)) xs.push_back(g->x);
  return xs;
}

void expectFinite(const Box& b) {
  EXPECT_TRUE(std::isfinite(b.width) && std::isfinite(b.height) && std::isfinite(b.depth))
      << b.toString();
  for (const DisplayItem& i : *b.items) {
    bool ok = true;
    if (auto* r = i.as<RectItem>()) ok = std::isfinite(r->x) && std::isfinite(r->y);
    if (auto* g = i.as<GlyphItem>()) ok = std::isfinite(g->x) && std::isfinite(g->y);
    if (auto* l = i.as<LineItem>()) ok = std::isfinite(l->x1) && std::isfinite(l->y2);
    EXPECT_TRUE(ok);
  }
}

std::shared_ptr<ArrayNode> grid(ArrayKind kind, int rows, int cols, std::u16string env = u"array",
                                std::u16string text = u"a") {
  std::vector<ArrayRow> rs;
  for (int i = 0; i < rows; ++i) {
    std::vector<NodePtr> cells;
    for (int j = 0; j < cols; ++j) cells.push_back(rowOf({sym(text)}));
    rs.push_back(rowCells(std::move(cells)));
  }
  return arrayOf(kind, std::move(rs), std::move(env));
}

TEST(LayoutArrays, ColumnSeparationByKind) {
  const double wa = widthOf(u"a");
  struct Case {
    ArrayKind kind;
    const char16_t* env;
    double spacing;  // total separation in a two-column row
  } cases[] = {
      {ArrayKind::matrix, u"pmatrix", 1.0},  // none at the outer edges
      {ArrayKind::array, u"array", 2.0},     // F at both edges
      {ArrayKind::matrix, u"smallmatrix", 10.0 / 18},
      {ArrayKind::cases, u"cases", 1.0},  // 1 u after the first column
      {ArrayKind::gathered, u"gathered", 0.0},
      {ArrayKind::aligned, u"eqnarray", 1.0},
  };
  for (const Case& c : cases) {
    const Box b = boxOf({grid(c.kind, 2, 2, c.env)});
    EXPECT_NEAR(b.width, 2 * wa + c.spacing, kEps);
  }
  // Two text-style rows of struts, centred on the axis.
  const Box m = boxOf({grid(ArrayKind::matrix, 2, 2, u"matrix")});
  EXPECT_NEAR(m.height + m.depth, 2.4, kEps);
  EXPECT_NEAR(m.height, 1.2 + axis(), kEps);
  const auto xs = glyphXs(m);
  ASSERT_EQ(xs.size(), 4u);
  EXPECT_NEAR(xs[1] - xs[0], wa + 1, kEps);

  // Outer delimiters wrap the grid.
  auto p = grid(ArrayKind::matrix, 2, 2, u"pmatrix");
  p->left = u"(";
  p->right = u")";
  const Box pb = boxOf({p});
  EXPECT_GT(pb.width, m.width + 0.5);
  EXPECT_GE(pb.height + pb.depth, 0.9 * 2.4);
}

// amsmath's cases: rows at \arraystretch 1.2 and a \quad after the first column even when no
// row has a second one; plain \cases has neither, and an explicit stretch still wins.
TEST(LayoutArrays, CasesSpacing) {
  const double wa = widthOf(u"a");
  struct Case {
    const char16_t* env;
    int cols;
    std::optional<double> stretch;
    double width, extent;  // two rows
  } cases[] = {
      {u"cases", 2, std::nullopt, 2 * wa + 1, 2 * 1.2 * 1.2},
      {u"cases", 1, std::nullopt, wa + 1, 2 * 1.2 * 1.2},
      {u"dcases*", 1, std::nullopt, wa + 1, 2 * 1.2 * 1.2},
      {u"cases", 2, 2.0, 2 * wa + 1, 2 * 2.0 * 1.2},
      {u"\\cases", 1, std::nullopt, wa, 2 * 1.2},
      {u"numcases", 1, std::nullopt, wa, 2 * 1.2},
  };
  for (const Case& c : cases) {
    auto a = grid(ArrayKind::cases, 2, c.cols, c.env);
    a->stretch = c.stretch;
    const Box b = boxOf({a});
    const std::u16string env = c.env;
    EXPECT_NEAR(b.width, c.width, kEps) << std::string(env.begin(), env.end());
    EXPECT_NEAR(b.height + b.depth, c.extent, kEps) << std::string(env.begin(), env.end());
  }
}

// An empty amsmath matrix body is an alignment without rows; the -F kerns on either side stay.
TEST(LayoutArrays, EmptyMatrixBody) {
  auto empty = [](std::u16string env) {
    return arrayOf(ArrayKind::matrix, {rowCells({rowOf({})})}, std::move(env));
  };
  const Box m = boxOf({empty(u"matrix")});
  EXPECT_NEAR(m.width, -1, kEps);
  EXPECT_NEAR(m.height + m.depth, 0, kEps);
  EXPECT_NEAR(m.height, axis(), kEps);

  // With its parentheses: TeX's -0.222 em, and the delimiters at their smallest.
  auto p = empty(u"pmatrix");
  p->left = u"(";
  p->right = u")";
  const Box pb = boxOf({p});
  EXPECT_NEAR(pb.width, -0.222, 0.01);
  EXPECT_NEAR(pb.height, 0.748, 0.01);
  EXPECT_NEAR(pb.depth, 0.248, 0.01);

  // A row that holds something, or carries a gap, or a smallmatrix keep the row.
  auto gap = empty(u"matrix");
  gap->rows[0].gap = Dimension(2, LengthUnit::pt);
  auto some = arrayOf(ArrayKind::matrix, {rowCells({rowOf({sym(u"a")})})}, u"matrix");
  for (const auto& a : {gap, some, empty(u"smallmatrix"), empty(u"\\matrix")}) {
    const Box b = boxOf({a});
    EXPECT_GE(b.width, 0) << std::string(a->env.begin(), a->env.end());
    EXPECT_GT(b.height + b.depth, 0.5) << std::string(a->env.begin(), a->env.end());
  }
}

TEST(LayoutArrays, ColumnSeparatorsAndSpacers) {
  const double wa = widthOf(u"a"), t = 0.04;
  auto a = grid(ArrayKind::array, 2, 2);
  a->cols = {bar(), col(u"c"), bar(), col(u"c"), bar()};
  const Box b = boxOf({a});
  EXPECT_NEAR(b.width, 3 * t + 2 + 2 * wa, kEps);
  const auto rects = collect<RectItem>(b);
  ASSERT_EQ(rects.size(), 3u);
  const double expectX[] = {0, t + 1 + wa, 2 * t + 2 + 2 * wa};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(rects[i]->x, expectX[i], kEps);
    EXPECT_NEAR(rects[i]->height, 2.4, kEps);  // full height through both rows
    EXPECT_NEAR(rects[i]->width, t, kEps);
  }

  // "||": two rules with a clear gap of 0.2 between them.
  auto d = grid(ArrayKind::array, 1, 1);
  d->cols = {bar(), bar(), col(u"c")};
  const Box drBox = boxOf({d});
  const auto dr = collect<RectItem>(drBox);
  ASSERT_EQ(dr.size(), 2u);
  EXPECT_NEAR(dr[1]->x - dr[0]->x, t + 0.2, kEps);
  EXPECT_NEAR(boxOf({d}).width, 2 * t + 0.2 + 1 + wa, kEps);

  // "@{}" takes away the separation on both of its sides.
  auto s = grid(ArrayKind::array, 1, 2);
  s->cols = {spacerCol(), col(u"c"), col(u"c"), spacerCol()};
  EXPECT_NEAR(boxOf({s}).width, 2 * wa + 1, kEps);
  // Spacer material is drawn at its boundary in every row, and a rule stands right of it.
  auto m = grid(ArrayKind::array, 2, 1);
  m->cols = {spacerCol({sym(u",")}), bar(), col(u"c")};
  const Box mb = boxOf({m});
  EXPECT_EQ(glyphXs(mb).size(), 4u);
  EXPECT_NEAR(collect<RectItem>(mb)[0]->x, widthOf(u","), kEps);

  // Dashed separators are dashed lines.
  auto dash = grid(ArrayKind::array, 1, 1);
  dash->cols = {col(u"c"), bar(LineStyle::dashed)};
  const Box linesBox = boxOf({dash});
  const auto lines = collect<LineItem>(linesBox);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0]->dashed);
}

TEST(LayoutArrays, AlignmentLettersAndParagraphColumns) {
  const double wa = widthOf(u"a"), wab = boxOf({sym(u"a"), sym(u"b")}).width;
  auto a = arrayOf(ArrayKind::array,
                   {rowCells({rowOf({sym(u"a")}), rowOf({sym(u"a")}), rowOf({sym(u"a")})}),
                    rowCells({rowOf({sym(u"a"), sym(u"b")}), rowOf({sym(u"a"), sym(u"b")}),
                              rowOf({sym(u"a"), sym(u"b")})})});
  a->cols = {col(u"l"), col(u"c"), col(u"r")};
  const auto xs = glyphXs(boxOf({a}));
  ASSERT_EQ(xs.size(), 9u);
  const double x0 = 0.5, x1 = x0 + wab + 1, x2 = x1 + wab + 1;
  EXPECT_NEAR(xs[0], x0, kEps);
  EXPECT_NEAR(xs[1], x1 + (wab - wa) / 2, kEps);
  EXPECT_NEAR(xs[2], x2 + wab - wa, kEps);

  // A p{} column is exactly its width and starts its text at the left.
  auto p = grid(ArrayKind::array, 1, 1);
  p->cols = {col(u"p", Dimension(3, LengthUnit::em))};
  const Box pb = boxOf({p});
  EXPECT_NEAR(pb.width, 3 + 1, kEps);
  EXPECT_NEAR(glyphXs(pb)[0], 0.5, kEps);

  // flushleft/lgathered carry "l", flushright/rgathered "r": their rows align so.
  for (auto [letter, expectLast] : {std::pair{u"l", 0.0}, std::pair{u"r", wab - wa}}) {
    auto g = arrayOf(ArrayKind::gathered,
                     {rowCells({rowOf({sym(u"a"), sym(u"b")})}), rowCells({rowOf({sym(u"a")})})},
                     u"flushleft");
    g->cols = {col(letter)};
    const auto gx = glyphXs(boxOf({g}));
    ASSERT_EQ(gx.size(), 3u);
    EXPECT_NEAR(gx[2], expectLast, kEps);
  }

  // multline: first row left, last row right.
  auto ml = arrayOf(ArrayKind::multline,
                    {rowCells({rowOf({sym(u"a")})}),
                     rowCells({rowOf({sym(u"a"), sym(u"b"), sym(u"a"), sym(u"b")})}),
                     rowCells({rowOf({sym(u"a")})})},
                    u"multline");
  const Box mb = boxOf({ml});
  const auto mx = glyphXs(mb);
  ASSERT_EQ(mx.size(), 6u);
  EXPECT_NEAR(mx.front(), 0, kEps);
  EXPECT_NEAR(mx.back(), mb.width - wa, kEps);
}

TEST(LayoutArrays, AlignedColumnsAndRows) {
  const double wa = widthOf(u"a");
  // In aligned, an odd column that starts with a relation keeps a thick space before it.
  auto al = arrayOf(ArrayKind::aligned,
                    {rowCells({rowOf({sym(u"a")}), rowOf({sym(u"=", AtomType::rel), sym(u"b")})})},
                    u"aligned");
  const auto xs = glyphXs(boxOf({al}));
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_NEAR(xs[1], wa + 5.0 / 18, 1e-6);
  // eqnarray gets no empty group: the relation in its middle column sits at the column start.
  auto eq = arrayOf(
      ArrayKind::aligned,
      {rowCells({rowOf({sym(u"a")}), rowOf({sym(u"=", AtomType::rel)}), rowOf({sym(u"b")})})},
      u"eqnarray");
  EXPECT_NEAR(glyphXs(boxOf({eq}))[1], wa + 1, 1e-6);

  // 1 u between column pairs, except in alignat and alignedat, where the user spaces them.
  for (const char16_t* env : {u"aligned", u"alignedat", u"alignat", u"alignat*", u"xalignat"}) {
    const std::u16string e = env;
    const bool gap = e != u"alignedat" && e != u"alignat" && e != u"alignat*";
    const Box b = boxOf({grid(ArrayKind::aligned, 1, 4, e)});
    EXPECT_NEAR(b.width, 4 * wa + (gap ? 1 : 0), kEps) << std::string(e.begin(), e.end());
  }

  // The jot goes between rows only; a row gap adds to its row's depth.
  auto two = grid(ArrayKind::aligned, 2, 2, u"aligned");
  EXPECT_NEAR(boxOf({two}).height + boxOf({two}).depth, 2.4 + 0.3, kEps);
  two->rows[0].gap = Dimension(2, LengthUnit::pt);
  const Box g = boxOf({two});
  EXPECT_NEAR(g.height + g.depth, 2.4 + 0.3 + 0.2, kEps);

  // [t] and [b] put the baseline on the first and the last row.
  auto t = grid(ArrayKind::array, 3, 1);
  t->pos = u"t";
  EXPECT_NEAR(boxOf({t}).height, 0.84, kEps);
  t->pos = u"b";
  EXPECT_NEAR(boxOf({t}).depth, 0.36, kEps);
}

TEST(LayoutArrays, SizedKinds) {
  // mmatrix is a matrix at 0.8 of the size: cells, struts and separation all shrink.
  const Box m = boxOf({grid(ArrayKind::matrix, 2, 2, u"matrix")});
  const Box mm = boxOf({grid(ArrayKind::matrix, 2, 2, u"mmatrix")});
  EXPECT_NEAR(mm.width, 0.8 * m.width, 1e-6);
  EXPECT_NEAR(mm.height + mm.depth, 0.8 * (m.height + m.depth), 1e-6);

  // \hbox to 5em: one multline column at least that wide.
  auto hbox = grid(ArrayKind::multline, 1, 1, u"multline");
  hbox->cols = {col(u"c", Dimension(5, LengthUnit::em))};
  hbox->pos = u"t";
  EXPECT_NEAR(boxOf({hbox}).width, 5, kEps);

  // \substack rows have no strut, only 0.5 up and 0.15 down, and no jot.
  auto sub =
      arrayOf(ArrayKind::substack, {rowCells({rowOf({})}), rowCells({rowOf({})})}, u"substack");
  sub->style = MathStyle::script;
  const double u = FontConstants::of(MathFont::latinModern())[MathConst::scriptPercentScaleDown];
  const Box sb = boxOf({sub});
  EXPECT_NEAR(sb.height + sb.depth, 2 * 0.65 * u, 1e-9);
}

TEST(LayoutArrays, InterTextRows) {
  auto inter = [](const char16_t* cmd) {
    auto tg = std::make_shared<TextGroupNode>(SourceSpan(0, 1));
    tg->cmd = std::u16string(cmd);
    tg->body = rowOf({std::make_shared<TextNode>(SourceSpan(0, 1), u"pois")});
    return rowCells({rowOf({tg})});
  };
  auto base = grid(ArrayKind::aligned, 2, 2, u"align");
  const double plain = boxOf({base}).height + boxOf({base}).depth;
  for (auto [cmd, extra] : {std::pair{u"\\intertext", 2.0}, std::pair{u"\\shortintertext", 0.7}}) {
    auto a = grid(ArrayKind::aligned, 2, 2, u"align");
    a->rows.insert(a->rows.begin() + 1, inter(cmd));
    const Box b = boxOf({a});
    // The text row: its own strut (0.84 + 0.36 and two jots) plus the space around it.
    EXPECT_NEAR(b.height + b.depth, plain + 1.2 + 0.3 + extra, kEps);
    EXPECT_EQ(collect<TextItem>(b).size(), 1u);
    EXPECT_NEAR(collect<TextItem>(b)[0]->x, 0, kEps);
  }
  // First and last rows get no space on their outer side.
  auto first = grid(ArrayKind::aligned, 1, 2, u"align");
  first->rows.insert(first->rows.begin(), inter(u"\\intertext"));
  EXPECT_NEAR(boxOf({first}).height + boxOf({first}).depth, 1.2 + 0.3 + 1.2 + 1, kEps);
}

TEST(LayoutArrays, MultiColumnSpans) {
  const double wa = widthOf(u"a");
  auto mc = [](int count, std::vector<ColumnPtr> cols, NodePtr body) {
    auto m = std::make_shared<MultiColumnNode>(SourceSpan(0, 1));
    m->count = count;
    m->cols = std::move(cols);
    m->body = std::move(body);
    return rowOf({m});
  };
  // Wider than its three columns: only the third grows.
  auto a = grid(ArrayKind::matrix, 1, 3, u"matrix");
  a->rows.push_back(rowCells({mc(3, {col(u"c")}, rowOf({space(10)}))}));
  const Box b = boxOf({a});
  EXPECT_NEAR(b.width, 10, kEps);
  const auto xs = glyphXs(b);
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_NEAR(xs[0], 0, kEps);
  EXPECT_NEAR(xs[1], wa + 1, kEps);
  const double a2 = 10 - 2 * wa - 2;
  EXPECT_NEAR(xs[2], 2 * wa + 2 + (a2 - wa) / 2, kEps);

  // Counts of 0 or less span one column; huge counts are cut to the columns left.
  for (int count : {0, -5, INT_MAX}) {
    auto c = grid(ArrayKind::matrix, 1, 2, u"matrix");
    c->rows.push_back(rowCells({mc(count, {col(u"l")}, rowOf({sym(u"b")}))}));
    const Box cb = boxOf({c});
    expectFinite(cb);
    EXPECT_LT(cb.width, 100);
    if (count <= 0) {
      EXPECT_NEAR(cb.width, 2 * wa + 1, 1e-6);
    }
  }

  // \multicolumn{2}{c|} in {|c|c|c|}: its row loses the rules at boundaries 0 and 1.
  auto r = grid(ArrayKind::array, 3, 3);
  r->cols = {bar(), col(u"c"), bar(), col(u"c"), bar(), col(u"c"), bar()};
  r->rows[1].cells = {mc(2, {col(u"c"), bar()}, rowOf({sym(u"x")})), rowOf({sym(u"a")})};
  const Box rb = boxOf({r});
  int atZero = 0, atOne = 0;
  const double t = 0.04, x1 = t + 1 + wa;
  for (const RectItem* rect : collect<RectItem>(rb)) {
    if (std::abs(rect->x) < kEps) ++atZero;
    if (std::abs(rect->x - x1) < kEps) ++atOne;
  }
  EXPECT_EQ(atZero, 2);  // above and below the spanning row
  EXPECT_EQ(atOne, 2);
  EXPECT_EQ(collect<RectItem>(rb).size(), 2u + 2u + 1u + 1u);
}

TEST(LayoutArrays, MultiRowPlacement) {
  auto mr = [](int count, std::u16string pos = u"") {
    auto m = std::make_shared<MultiRowNode>(SourceSpan(0, 1));
    m->count = count;
    m->body = rowOf({sym(u"b")});
    if (!pos.empty()) m->pos = pos;
    return rowOf({m});
  };
  const Box bb = boxOf({sym(u"b")});
  // count -2 in the third row: centred over rows two and three.
  auto a = grid(ArrayKind::matrix, 3, 2, u"matrix");
  a->rows[2].cells[0] = mr(-2);
  const Box b = boxOf({a});
  const auto glyphs = collect<GlyphItem>(b);
  ASSERT_EQ(glyphs.size(), 6u);
  const double yb = glyphs[4]->y;  // third row, first column
  const double centre = 2.4 - (1.8 + axis());
  EXPECT_NEAR(yb, centre + (bb.height - bb.depth) / 2, 1e-6);

  // Counts reaching outside, or 0 in the first row, stay inside the array.
  for (int count : {0, 1, 5, -7, INT_MIN, INT_MAX}) {
    for (std::size_t row : {0u, 2u}) {
      auto c = grid(ArrayKind::matrix, 3, 2, u"matrix");
      c->rows[row].cells[0] = mr(count, row == 0 ? u"b" : u"t");
      const Box cb = boxOf({c});
      expectFinite(cb);
      for (const GlyphItem* g : collect<GlyphItem>(cb)) {
        EXPECT_GE(g->y, -cb.height - kEps);
        EXPECT_LE(g->y, cb.depth + kEps);
      }
    }
  }
}

TEST(LayoutArrays, HorizontalRules) {
  const double wa = widthOf(u"a"), t = 0.04;
  auto rule = [](double weight, double above = 0, double below = 0, std::optional<int> from = {},
                 std::optional<int> to = {}) {
    HLine h;
    h.weight = weight;
    h.above = above;
    h.below = below;
    h.from = from;
    h.to = to;
    return h;
  };
  // Two \hline: centres 0.2 apart, and 0.2 of space reserved.
  auto a = grid(ArrayKind::array, 1, 1);
  a->cols = {col(u"c")};
  const double plain = boxOf({a}).height + boxOf({a}).depth;
  a->rows[0].hlines = {rule(1), rule(1)};
  const Box b = boxOf({a});
  auto rects = collect<RectItem>(b);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_NEAR(rects[1]->y - rects[0]->y, 0.2, kEps);
  EXPECT_NEAR(rects[0]->height, t, kEps);
  EXPECT_NEAR(rects[0]->width, b.width, kEps);
  EXPECT_NEAR(b.height + b.depth, plain + 0.2, kEps);

  // \toprule: twice as thick, 0.15 below; \addlinespace only makes space.
  a->rows[0].hlines = {rule(2, 0, 0.15), rule(0, 0.25, 0)};
  const Box tb = boxOf({a});
  ASSERT_EQ(collect<RectItem>(tb).size(), 1u);
  EXPECT_NEAR(collect<RectItem>(tb)[0]->height, 2 * t, kEps);
  EXPECT_NEAR(tb.height + tb.depth, plain + 0.2 + 0.4, kEps);  // 0.2 between two rules

  // \cline{2-3} covers those columns with their separation; {5-9} is clamped to column 3.
  auto c = grid(ArrayKind::array, 1, 3);
  c->hlines = {rule(1, 0, 0, 2, 3), rule(1, 0, 0, 5, 9)};
  const Box clBox = boxOf({c});
  const auto cl = collect<RectItem>(clBox);
  ASSERT_EQ(cl.size(), 2u);
  EXPECT_NEAR(cl[0]->x, wa + 1, kEps);
  EXPECT_NEAR(cl[0]->width, 2 * wa + 2, kEps);
  EXPECT_NEAR(cl[1]->x, 2 * wa + 2, kEps);
  EXPECT_NEAR(cl[1]->width, wa + 1, kEps);

  // A partial rule in an array without columns spans it, reading no column.
  auto empty = arrayOf(ArrayKind::array, {});
  empty->hlines = {rule(1, 0, 0, 2, 7)};
  const Box eb = boxOf({empty});
  expectFinite(eb);
  ASSERT_EQ(collect<RectItem>(eb).size(), 1u);
  EXPECT_NEAR(collect<RectItem>(eb)[0]->width, eb.width, kEps);

  HLine dashed = rule(1);
  dashed.style = LineStyle::dashed;
  c->hlines = {dashed};
  const Box dlBox = boxOf({c});
  const auto dl = collect<LineItem>(dlBox);
  ASSERT_EQ(dl.size(), 1u);
  EXPECT_TRUE(dl[0]->dashed);
}

TEST(LayoutArrays, CellAndRowColours) {
  const double wa = widthOf(u"a");
  auto colour = [](std::uint32_t argb, bool row) {
    auto c = std::make_shared<CellColorNode>(SourceSpan(0, 1));
    c->color = LatexColor{argb};
    c->row = row;
    return c;
  };
  auto a = grid(ArrayKind::array, 2, 2);
  a->rows[0].cells[1] = rowOf({colour(0xFFFF0000, false), sym(u"a")});
  a->rows[1].cells[0] = rowOf({colour(0xFF00FF00, true), sym(u"a")});
  const Box b = boxOf({a});
  const auto rects = collect<RectItem>(b);
  ASSERT_EQ(rects.size(), 2u);
  // The cell background covers its column and the separation around it.
  EXPECT_NEAR(rects[0]->x, wa + 1, kEps);
  EXPECT_NEAR(rects[0]->width, wa + 1, kEps);
  EXPECT_NEAR(rects[0]->height, 1.2, kEps);
  // The row background spans the whole array and is painted before the row's cells.
  EXPECT_NEAR(rects[1]->x, 0, kEps);
  EXPECT_NEAR(rects[1]->width, b.width, kEps);
  std::size_t rowRect = 0, lastGlyph = 0;
  for (std::size_t i = 0; i < b.items->size(); ++i) {
    if ((*b.items)[i].as<RectItem>() == rects[1]) rowRect = i;
    if ((*b.items)[i].as<GlyphItem>()) lastGlyph = i;
  }
  EXPECT_LT(rowRect, lastGlyph);
  EXPECT_EQ((*b.items)[rowRect].color, LatexColor{0xFF00FF00});
}

TEST(LayoutArrays, FillsShareTheLeftoverWidth) {
  const double wa = widthOf(u"a"), wb = widthOf(u"b");
  auto a = arrayOf(
      ArrayKind::matrix,
      {rowCells({rowOf({sym(u"a"), fill(u"\\hfill"), sym(u"b")})}), rowCells({rowOf({space(5)})})},
      u"matrix");
  const auto xs = glyphXs(boxOf({a}));
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_NEAR(xs[0], 0, 1e-6);
  EXPECT_NEAR(xs[1], 5 - wb, 1e-6);
  // \hfil, \hfill and \hfilll have no orders: two fills split the room equally.
  auto two = arrayOf(
      ArrayKind::matrix,
      {rowCells({rowOf({sym(u"a"), fill(u"\\hfil"), sym(u"a"), fill(u"\\hfilll"), sym(u"a")})}),
       rowCells({rowOf({space(6)})})},
      u"matrix");
  const auto x2 = glyphXs(boxOf({two}));
  ASSERT_EQ(x2.size(), 3u);
  EXPECT_NEAR(x2[1], 3 - wa / 2, 1e-6);

  // \hdotsfor dots at a pitch of 2 x 1.5/18 + 0.278 em (wider with a factor).
  for (auto [factor, pitch] :
       {std::pair{1.0, 3.0 / 18 + 0.278}, std::pair{2.0, 6.0 / 18 + 0.278}}) {
    auto d =
        arrayOf(ArrayKind::matrix,
                {rowCells({rowOf({fill(u"\\hdotsfor", factor)})}), rowCells({rowOf({space(4)})})},
                u"matrix");
    const auto dx = glyphXs(boxOf({d}));
    ASSERT_EQ(dx.size(), static_cast<std::size_t>(std::floor(4 / pitch)));
    EXPECT_NEAR(dx[1] - dx[0], pitch, 1e-6);
  }
}

TEST(LayoutFills, ReplacementsAndFixedWidths) {
  auto items = [](const NodePtr& n) {
    auto* r = dynamic_cast<const RowNode*>(n.get());
    return r ? r->items.size() : 0u;
  };
  int dotsLeft = Engine::kMaxFillDots;
  auto withFills = [&](const NodePtr& n, double w) {
    return zeph::latex::withFills(n, w, dotsLeft);
  };
  // \dotfill: no dot below 0.44 em, never more than 10000.
  EXPECT_EQ(items(withFills(fill(u"\\dotfill"), 0.43)), 2u);
  EXPECT_EQ(items(withFills(fill(u"\\dotfill"), 1e9)), 2u + 3u * 10000u);
  // The pass's dots run out: the next fill gets what is left, then none, at the same width.
  EXPECT_EQ(items(withFills(fill(u"\\dotfill"), 1e9)), 2u + 3u * 10000u);
  EXPECT_EQ(dotsLeft, 0);
  EXPECT_EQ(items(withFills(fill(u"\\dotfill"), 1e9)), 2u);
  EXPECT_NEAR(boxOf({withFills(fill(u"\\dotfill"), 30)}).width, 30, 1e-6);
  dotsLeft = Engine::kMaxFillDots;
  // Brace fills: a stretched glyph below 1.8 em, pieces and rules from there on.
  EXPECT_TRUE(dynamic_cast<const BraceNode*>(withFills(fill(u"\\downbracefill"), 1.7).get()));
  EXPECT_EQ(items(withFills(fill(u"\\upbracefill"), 1.8)), 6u);
  // Arrow fills: nothing at width 0, at least the arrow's own 1.5 em otherwise.
  EXPECT_TRUE(dynamic_cast<const SpaceNode*>(withFills(fill(u"\\rightarrowfill"), 0).get()));
  EXPECT_NEAR(boxOf({withFills(fill(u"\\rightarrowfill"), 1)}).width, 1.5, 1e-6);
  EXPECT_NEAR(boxOf({withFills(fill(u"\\leftarrowfill"), 3)}).width, 3, 1e-6);

  // Fills inside fractions or scripts are not seen.
  auto frac = std::make_shared<FracNode>(SourceSpan(0, 1));
  frac->num = rowOf({fill(u"\\hfill")});
  EXPECT_EQ(countFills(rowOf({frac, fill(u"\\hss")})), 1);

  // Outside an array the drawing fills are 2 em wide; \hfill is not drawn.
  EXPECT_NEAR(boxOf({fill(u"\\dotfill")}).width, 2, 1e-6);
  EXPECT_NEAR(boxOf({fill(u"\\hrulefill")}).width, 2, 1e-6);
  EXPECT_NEAR(boxOf({fill(u"\\hfill")}).width, 0, 1e-6);
}

TEST(LayoutFills, OnePassDrawsABoundedNumberOfDots) {
  // Forty rows of \dotfill in a 10 000 em column would be 400 000 dots.
  std::vector<ArrayRow> rows;
  for (int i = 0; i < 40; ++i) rows.push_back(rowCells({rowOf({fill(u"\\dotfill")})}));
  rows.push_back(rowCells({rowOf({space(10000)})}));
  const Box b = boxOf({arrayOf(ArrayKind::matrix, rows, u"matrix")});
  EXPECT_EQ(glyphXs(b).size(), static_cast<std::size_t>(Engine::kMaxFillDots));
  EXPECT_NEAR(b.width, boxOf({arrayOf(ArrayKind::matrix, {rows.back()}, u"matrix")}).width, 1e-6);
}

TEST(LayoutArrays, BorderMatrixAndLists) {
  const double wa = widthOf(u"a");
  const Box bm = boxOf({grid(ArrayKind::matrix, 3, 3, u"\\bordermatrix")});
  EXPECT_NEAR(bm.width, 3 * wa + 3.3, 1e-6);
  EXPECT_GT(collect<GlyphItem>(bm).size() + collect<PathItem>(bm).size(), 9u);

  // A list nested in a list item hangs from its first row.
  auto inner = grid(ArrayKind::array, 3, 2, u"itemize");
  const Box alone = boxOf({inner});
  EXPECT_NEAR(alone.height, (3 * 1.2 + 2 * 0.4) / 2 + axis(), 1e-6);
  auto outer = arrayOf(
      ArrayKind::array,
      {rowCells({rowOf({sym(u"a")}), rowOf({sym(u"a")})}), rowCells({rowOf({}), rowOf({inner})})},
      u"itemize");
  const Box ob = boxOf({outer});
  // The nested row: no 0.4 in front (its first cell is empty), the list's first row on top.
  EXPECT_NEAR(ob.height + ob.depth, 1.2 + 0.84 + (alone.height + alone.depth - 0.84), 1e-6);
}

TEST(LayoutArrays, NumberedRowsAndSubequations) {
  auto al = grid(ArrayKind::aligned, 3, 2, u"align");
  for (auto& r : al->rows) r.numbered = true;
  al->rows[1].numbered = false;
  auto laid = layTree({al});
  const auto& nums = laid->layout.numbers;
  ASSERT_EQ(nums.size(), 2u);
  EXPECT_LT(nums[0].y, nums[1].y);
  EXPECT_NEAR(nums[1].y - nums[0].y, 2 * (1.2 + 0.3), 1e-6);
  EXPECT_EQ(collect<TextItem>(nums[1].box)[0]->text, u"(2)");

  auto sub = grid(ArrayKind::aligned, 2, 2, u"align");
  sub->container = u"subequations";
  for (auto& r : sub->rows) r.numbered = true;
  auto ls = layTree({sub});
  ASSERT_EQ(ls->layout.numbers.size(), 2u);
  EXPECT_EQ(collect<TextItem>(ls->layout.numbers[0].box)[0]->text, u"(1a)");
  EXPECT_EQ(collect<TextItem>(ls->layout.numbers[1].box)[0]->text, u"(1b)");

  // A tag replaces the number and keeps its side; the counter does not move for it.
  auto tagged = grid(ArrayKind::aligned, 2, 2, u"align");
  auto tag = std::make_shared<TagNode>(SourceSpan(0, 1));
  tag->body = rowOf({std::make_shared<TextNode>(SourceSpan(0, 1), u"*")});
  tag->left = true;
  tagged->rows[0].tag = tag;
  tagged->rows[1].numbered = true;
  auto lt = layTree({tagged});
  ASSERT_EQ(lt->layout.numbers.size(), 2u);
  EXPECT_TRUE(lt->layout.numbers[0].left);
  EXPECT_EQ(collect<TextItem>(lt->layout.numbers[0].box)[1]->text, u"*");
  EXPECT_FALSE(lt->layout.numbers[1].left);
  EXPECT_EQ(collect<TextItem>(lt->layout.numbers[1].box)[0]->text, u"(1)");

  // Nested inside braces an array is no top-level array: no numbers.
  auto nested = grid(ArrayKind::aligned, 2, 2, u"align");
  for (auto& r : nested->rows) r.numbered = true;
  EXPECT_TRUE(layTree({rowOf({nested}, true)})->layout.numbers.empty());
}

TEST(LayoutArrays, BadInputGivesBoundedBoxes) {
  const Box empty = boxOf({arrayOf(ArrayKind::array, {})});
  EXPECT_NEAR(empty.width, 0, kEps);
  EXPECT_NEAR(empty.height + empty.depth, 0, kEps);
  EXPECT_NEAR(empty.height, axis(), kEps);

  std::vector<std::shared_ptr<ArrayNode>> bad;
  bad.push_back(arrayOf(ArrayKind::matrix, {rowCells({}), rowCells({}), rowCells({})}));
  bad.push_back(arrayOf(ArrayKind::matrix,  // ragged rows
                        {rowCells({rowOf({sym(u"a")})}),
                         rowCells({rowOf({sym(u"a")}), rowOf({sym(u"a")}), rowOf({sym(u"a")})})}));
  auto zero = grid(ArrayKind::array, 2, 2);
  zero->cols = {col(u"p", Dimension(0, LengthUnit::em)), col(u"p", Dimension(-3, LengthUnit::em))};
  bad.push_back(zero);
  auto huge = grid(ArrayKind::array, 2, 2);
  huge->colsep = Dimension(1e300, LengthUnit::pt);
  huge->jot = Dimension(1e300, LengthUnit::pt);
  huge->rows[0].gap = Dimension(-1e300, LengthUnit::pt);
  bad.push_back(huge);
  auto nulls = arrayOf(ArrayKind::aligned, {rowCells({nullptr, nullptr, nullptr})}, u"aligned");
  bad.push_back(nulls);
  auto onlyRules = arrayOf(ArrayKind::array, {});
  onlyRules->cols = {bar(), bar(), spacerCol({sym(u"x")})};
  bad.push_back(onlyRules);
  for (const auto& a : bad) expectFinite(boxOf({a}));
}

// Hand-built trees of formulas from data/tex_arrays.tsv against LuaLaTeX's boxes: the layout
// alone, whatever the parser makes of the source.
TEST(LayoutArrays, HandBuiltTreesAgreeWithTex) {
  auto cells = [](std::vector<std::vector<std::vector<NodePtr>>> rows) {
    std::vector<ArrayRow> out;
    for (auto& r : rows) {
      std::vector<NodePtr> cs;
      for (auto& c : r) cs.push_back(rowOf(std::move(c)));
      out.push_back(rowCells(std::move(cs)));
    }
    return out;
  };
  auto abcd = [&] { return cells({{{sym(u"a")}, {sym(u"b")}}, {{sym(u"c")}, {sym(u"d")}}}); };
  struct Case {
    const char* name;
    std::shared_ptr<ArrayNode> node;
    double w, h, d;
  };
  auto pm = arrayOf(ArrayKind::matrix, abcd(), u"pmatrix");
  pm->left = u"(";
  pm->right = u")";
  auto vm = arrayOf(ArrayKind::matrix, abcd(), u"vmatrix");
  vm->left = u"\u2223";
  vm->right = u"\u2223";
  auto ar = arrayOf(ArrayKind::array, abcd());
  ar->cols = {col(u"c"), col(u"c")};
  auto at = arrayOf(ArrayKind::array, cells({{{sym(u"a")}}, {{sym(u"b")}}}));
  at->cols = {spacerCol(), col(u"c"), spacerCol()};
  auto ca = arrayOf(ArrayKind::cases,
                    cells({{{sym(u"x")}, {sym(u"x"), sym(u"\u2265", AtomType::rel), sym(u"0")}},
                           {{sym(u"\u2212", AtomType::bin), sym(u"x")},
                            {sym(u"x"), sym(u"<", AtomType::rel), sym(u"0")}}}),
                    u"cases");
  ca->left = u"{";
  auto ga = arrayOf(ArrayKind::gathered,
                    cells({{{sym(u"a"), sym(u"+", AtomType::bin), sym(u"b")}}, {{sym(u"c")}}}),
                    u"gathered");
  const Case cases[] = {
      {"matrix", arrayOf(ArrayKind::matrix, abcd(), u"matrix"), 2.04900, 1.44997, 0.95003},
      {"pmatrix", pm, 3.52100, 1.44997, 0.95003},
      {"vmatrix", vm, 2.60500, 1.50097, 1.00102},
      {"array{cc}", ar, 3.04900, 1.44997, 0.95003},
      {"array{@{}c@{}}", at, 0.52900, 1.44997, 0.95003},
      {"cases", ca, 5.77750, 1.74997, 1.25003},
      {"gathered", ga, 2.18040, 1.59997, 1.10003},
  };
  for (const Case& c : cases) {
    const Box b = boxOf({c.node});
    EXPECT_NEAR(b.width, c.w, 0.02 * c.w) << c.name;
    EXPECT_NEAR(b.height, c.h, 0.02 * c.h) << c.name;
    EXPECT_NEAR(b.depth, c.d, 0.02 * c.d) << c.name;
  }
}

}  // namespace arraystest
