// Arrays and alignments: matrices, cases, the aligned and gathered families, array/tabular with
// column letters, lists, and their rules.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine_impl.h"

namespace zeph::latex {

namespace {

using C = MathConst;
using Styles = std::vector<LineStyle>;

// TeX's largest dimension in em: absurd row heights still ask for a delimiter that can be built.
constexpr double kLargestDelimiter = 1638.4;

// One laid-out entry of a row, held until the column widths are known. Its box feeds the width and
// height passes, and the paint pass then places it between the columns it spans.
struct Cell {
  // For a \multirow cell this carries only a width, with zero height and depth; the drawn content
  // is in multiBox.
  Box box;
  int column = 0;
  int span = 1;  // 0: an inter-text row
  std::u16string align;
  std::optional<LatexColor> background, rowBackground;
  // Set only for \multicolumn cells: the rules left of its first column letter, then those right
  // of its last one.
  std::optional<std::pair<Styles, Styles>> rules;
  // A full cell starts at x = 0 and lies outside the column grid, so it can widen the whole array
  // but no single column.
  bool full = false;
  // Points into the node tree without owning it, so the ArrayNode has to outlive the cells.
  const MultiRowNode* multirow = nullptr;
  Box multiBox;
  NodePtr source;  // kept when the cell holds fills
};

bool isList(const std::u16string& env) {
  return env == u"itemize" || env == u"enumerate" || env == u"description";
}

bool startsWith(const std::u16string& s, std::u16string_view p) {
  return s.size() >= p.size() && std::u16string_view(s).substr(0, p.size()) == p;
}

// Returns the text group only when it is the sole item of the cell's row; with anything beside it
// the cell counts as an ordinary one.
const TextGroupNode* interTextGroup(const NodePtr& cell) {
  auto* r = nodeAs<RowNode>(cell.get());
  if (!r || r->items.size() != 1) return nullptr;
  auto* t = nodeAs<TextGroupNode>(r->items[0].get());
  if (!t || !t->cmd || (*t->cmd != u"\\intertext" && *t->cmd != u"\\shortintertext"))
    return nullptr;
  return t;
}
bool isInterText(const NodePtr& cell) {
  return interTextGroup(cell) != nullptr;
}
bool isShortInterText(const NodePtr& cell) {
  auto* t = interTextGroup(cell);
  return t && *t->cmd == u"\\shortintertext";
}

// An explicit style on the node wins. Otherwise the display-like kinds set their cells in display
// style and the rest in text style.
MathStyle arrayStyle(const ArrayNode& node) {
  if (node.style) return *node.style;
  switch (node.arrayKind) {
    case ArrayKind::aligned:
    case ArrayKind::gathered:
    case ArrayKind::equation:
    case ArrayKind::multline:
      return MathStyle::display;
    default:
      return MathStyle::text;
  }
}

std::u16string defaultAlign(const ArrayNode& node, int column,
                            const std::vector<std::u16string>& aligns) {
  // Letters from the preamble come first. Passing an empty list skips this step and gives the
  // default of the array kind.
  if (column >= 0 && column < static_cast<int>(aligns.size())) return aligns[column];
  switch (node.arrayKind) {
    // lgathered, flushleft and proof ("l"), rgathered and flushright ("r") align their rows as
    // named; gather itself has no letter and centres.
    case ArrayKind::gathered:
    case ArrayKind::matrix:
      // The first letter found applies to every column, whatever the column number.
      for (const ColumnPtr& c : node.cols)
        if (auto* a = dynamic_cast<const AlignColumn*>(c.get())) return a->align;
      return u"c";
    case ArrayKind::cases:
      return u"l";
    case ArrayKind::aligned:
      if (startsWith(node.env, u"eqnarray")) {
        static const char16_t* const kLetters[] = {u"r", u"c", u"l"};
        // The three letters repeat, so column 3 is right-aligned again like column 0.
        return kLetters[column % 3];
      }
      return column % 2 == 0 ? u"r" : u"l";
    default:
      return u"c";
  }
}

// Splits a \multicolumn preamble into the rules at its two outer edges. Each letter clears what
// was gathered after the previous one, so rules between letters drop out: |c|c|| gives one rule
// before and two after.
std::pair<Styles, Styles> edgeRules(const std::vector<ColumnPtr>& cols) {
  Styles before, after;
  bool seenAlign = false;
  for (const ColumnPtr& c : cols) {
    if (dynamic_cast<const AlignColumn*>(c.get())) {
      seenAlign = true;
      after.clear();
    } else if (auto* s = dynamic_cast<const SeparatorColumn*>(c.get())) {
      (seenAlign ? after : before).push_back(s->style);
    }
  }
  return {before, after};
}

// A lookup keyed by boundary that remembers the order in which boundaries first appeared.
struct BoundaryRules {
  // Kept as a list in order of first use and searched linearly, as a row has few boundaries.
  std::vector<std::pair<int, Styles>> entries;
  Styles* find(int k) {
    for (auto& e : entries)
      if (e.first == k) return &e.second;
    return nullptr;
  }
  // Adds an empty entry when the boundary is new. The reference is good only until the next call
  // of at, since adding an entry can move the others.
  Styles& at(int k) {
    if (Styles* s = find(k)) return *s;
    entries.emplace_back(k, Styles{});
    return entries.back().second;
  }
};

}  // namespace

Box Engine::array(const ArrayNode& node, const LayoutContext& ctx) {
  if (!isList(node.env)) return arrayBox(node, ctx, false);
  // Puts the list depth back on every way out, including an exception thrown while the cells are
  // laid out.
  struct Restore {
    int& depth;
    int saved;
    ~Restore() { depth = saved; }
  } restore{listDepth_, listDepth_};
  // Read before the increment, so the outermost list sees 0 and only a list inside another one
  // hangs from its first row.
  const bool nested = listDepth_ > 0;
  ++listDepth_;
  return arrayBox(node, ctx, nested);
}

// Works in passes that depend on each other: lay out cells, fix column widths and x positions,
// stack the rows, choose the baseline, then emit items. hang puts the baseline on the first row,
// ahead of whatever node.pos asks for.
Box Engine::arrayBox(const ArrayNode& node, const LayoutContext& ctx, bool hang) {
  if (node.arrayKind == ArrayKind::cd) return cd(node, ctx);
  const ArrayKind kind = node.arrayKind;
  const InfoPtr inf = info(node);

  // Contexts and parameters.
  LayoutContext actx = ctx;
  if (node.container == u"medsize" || node.env == u"mmatrix") actx.sizeMultiplier *= 0.8;
  // Cells, gaps and rules are measured in cc, while the math axis and the outer delimiters use
  // actx, the style around the array. u and U are the matching scales.
  const LayoutContext cc = actx.withStyle(arrayStyle(node)).withCramped(false);
  const double u = cc.scale(), U = actx.scale();
  const bool small = node.env == u"subarray" || node.env == u"smallmatrix";
  // amsmath's cases family spaces its rows by \arraystretch 1.2 and always closes its first
  // column with a \quad, even when no row has a second one.
  const bool amsCases = kind == ArrayKind::cases && !startsWith(node.env, u"\\") &&
                        node.env.find(u"numcases") == std::u16string::npos;
  // A stretch that is no number, or beyond any sensible row height, is kept in bounds.
  double stretch = node.stretch.value_or(small ? 0.5 : amsCases ? 1.2 : 1.0);
  // The finite test has to come first, because clamp would let a NaN through. A negative stretch
  // becomes 0 and an infinite one becomes 1.
  stretch = std::isfinite(stretch) ? std::clamp(stretch, 0.0, 1000.0) : 1.0;
  // F is the padding on one side of a column, so two neighbouring columns stand 2F apart: 1u with
  // the default of 0.5u.
  const double F =
      node.colsep ? cc.length(*node.colsep) : (node.env == u"smallmatrix" ? 5.0 / 18 : 0.5) * u;
  const double t = std::max(0.0, 0.04 * u);
  const bool eqnarray = kind == ArrayKind::aligned && startsWith(node.env, u"eqnarray");
  // alignat and alignedat put nothing between their column pairs: the user spaces them.
  const bool pairGap =
      !(node.env == u"alignedat" || node.env == u"alignat" || node.env == u"alignat*");

  // Column letters, widths, separators and spacers.
  std::vector<std::u16string> aligns;
  std::map<int, double> parWidth;
  std::map<int, std::u16string> lineAlign;
  std::map<int, Styles> columnRules;
  std::map<int, RowPtr> spacer;
  // k counts the letters seen so far, so rules and spacers are filed under the boundary in front
  // of column k. For |l|r| the boundaries 0, 1 and 2 get one rule each.
  if (kind == ArrayKind::array) {
    int k = 0;
    for (const ColumnPtr& col : node.cols) {
      if (auto* a = dynamic_cast<const AlignColumn*>(col.get())) {
        if (a->width) {
          parWidth[k] = cc.length(*a->width);
          lineAlign[k] = a->lineAlign();
        }
        aligns.push_back(a->align);
        ++k;
      } else if (auto* s = dynamic_cast<const SeparatorColumn*>(col.get())) {
        columnRules[k].push_back(s->style);
      } else if (auto* sp = dynamic_cast<const SpacerColumn*>(col.get())) {
        spacer[k] = sp->content;
      }
    }
  }

  // Cells.
  std::size_t widest = 0;
  for (const ArrayRow& r : node.rows) widest = std::max(widest, r.cells.size());
  // The limit for \multicolumn spans: the number of letters, or 10 without any, raised to the
  // longest row. It keeps a huge count from creating as many columns.
  const std::int64_t L =
      std::max<std::int64_t>(aligns.empty() ? 10 : static_cast<std::int64_t>(aligns.size()),
                             static_cast<std::int64_t>(widest));
  // An empty amsmath matrix body gives TeX's alignment no row at all, which leaves amsmath's
  // -\arraycolsep on either side standing alone: the matrix is 2F narrower than nothing.
  bool emptyMatrix = false;
  if (kind == ArrayKind::matrix && !startsWith(node.env, u"\\") &&
      node.env.find(u"smallmatrix") == std::u16string::npos && node.rows.size() == 1 &&
      node.hlines.empty()) {
    const ArrayRow& r = node.rows[0];
    auto* only = r.cells.size() == 1 ? nodeAs<RowNode>(r.cells[0].get()) : nullptr;
    emptyMatrix = only && only->items.empty() && !r.tag && !r.gap && r.hlines.empty();
  }
  const std::size_t nRows = emptyMatrix ? 0 : node.rows.size();
  std::vector<std::vector<Cell>> cells(nRows);
  // Starts at the declared letters and grows with the longest row, so declared columns exist even
  // when no row reaches them.
  int n = static_cast<int>(aligns.size());
  for (std::size_t i = 0; i < nRows; ++i) {
    const ArrayRow& r = node.rows[i];
    if (r.cells.size() == 1 && isInterText(r.cells[0])) {
      Cell cell;
      cell.box = nodeBox(r.cells[0], cc);
      // A span of 0 keeps the text out of both column width passes.
      cell.span = 0;
      // GCC 12 sees an overlapping copy inside libstdc++'s inlined string insert or assign
      // (its bug 105329); the buffers never overlap.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
      cell.align = u"l";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
      cell.full = true;
      cells[i].push_back(std::move(cell));
      continue;
    }
    int c = 0;
    for (const NodePtr& cellNode : r.cells) {
      Cell cell;
      cell.column = c;
      NodePtr x = cellNode;
      std::optional<std::u16string> letter;
      if (auto* row = nodeAs<RowNode>(x.get());
          row && row->items.size() == 1 && nodeAs<MultiColumnNode>(row->items[0].get()))
        x = row->items[0];
      if (auto* mc = nodeAs<MultiColumnNode>(x.get())) {
        // Counts of zero or below become 1, and larger ones stop at the limit. With L = 3, a count
        // of 9 in column 1 becomes 2. The inner max keeps the span at 1 or more when c has already
        // reached L.
        cell.span = mc->count <= 0 ? 1
                                   : static_cast<int>(std::min<std::int64_t>(
                                         mc->count, std::max<std::int64_t>(L - c, 1)));
        cell.rules = edgeRules(mc->cols);
        // The first letter of the \multicolumn preamble aligns the cell; any further ones are
        // ignored.
        for (const ColumnPtr& col : mc->cols)
          if (auto* a = dynamic_cast<const AlignColumn*>(col.get())) {
            letter = a->align;
            break;
          }
        x = mc->body;
      }
      // A \multirow may sit inside single-child groups.
      const MathNode* probe = x.get();
      // The probe only looks through the wrappers. x stays as it was, so a cell that holds no
      // \multirow is laid out with its groups intact.
      for (;;) {
        if (auto* row = nodeAs<RowNode>(probe); row && row->items.size() == 1) {
          probe = row->items[0].get();
        } else if (auto* tg = nodeAs<TextGroupNode>(probe);
                   tg && tg->body && tg->body->items.size() == 1) {
          probe = tg->body->items[0].get();
        } else {
          break;
        }
      }
      const MathNode* cellAt = x.get();
      if (auto* mr = nodeAs<MultiRowNode>(probe)) {
        cell.multirow = mr;
        cellAt = mr;
        // Without a width the body keeps its natural width on one line; with one it is set as a
        // left-aligned paragraph of that width.
        if (!mr->width) {
          cell.multiBox = nodeBox(mr->body, cc);
        } else {
          NodePtr content = mr->body;
          if (auto* body = nodeAs<RowNode>(content.get())) {
            auto tg = std::make_shared<TextGroupNode>(body->span);
            tg->body = std::static_pointer_cast<const RowNode>(content);
            content = tg;
          }
          cell.multiBox = paragraph(content, cc, u"l", u"l", cc.length(*mr->width));
        }
      }
      // Cell colour and row colour are recorded apart, and a later command of the same kind
      // overwrites an earlier one.
      if (auto* row = nodeAs<RowNode>(cellAt))
        for (const NodePtr& item : row->items)
          if (auto* color = nodeAs<CellColorNode>(item.get()))
            (color->row ? cell.rowBackground : cell.background) = color->color;
      NodePtr laid = x;
      // Fills are laid out at zero width for now, so the cell asks only for its natural width. The
      // source is kept to lay it out again once the column width is known.
      if (!cell.multirow && countFills(x) > 0) {
        laid = withFills(x, 0, fillDotsLeft_);
        cell.source = x;
      }
      // The width still takes part in sizing the column, but with no height or depth the content
      // cannot stretch the row it is written in.
      if (cell.multirow) {
        cell.box = Box(cell.multiBox.width, 0, 0);
      } else if (cell.span == 1 && parWidth.count(c)) {
        // A bottom-aligned minipage (\parbox[b]) stands on its last line, as LaTeX's does; a
        // p{} cell of tabular[b] keeps hanging from its first.
        const bool lastLine = node.env == u"minipage" && node.pos == u"b";
        cell.box = paragraph(laid, cc, lastLine ? u"b" : aligns[c],
                             lineAlign[c].empty() ? u"j" : lineAlign[c], parWidth[c]);
      } else if (kind == ArrayKind::aligned && !eqnarray && c % 2 == 1) {
        // An empty group in front keeps a leading relation's spacing.
        std::vector<NodePtr> items{
            std::make_shared<RowNode>(laid ? laid->span : node.span, std::vector<NodePtr>{}, true)};
        if (auto* row = nodeAs<RowNode>(laid.get()))
          items.insert(items.end(), row->items.begin(), row->items.end());
        else if (laid)
          items.push_back(laid);
        cell.box = row(items, cc);
      } else {
        cell.box = nodeBox(laid, cc);
      }
      // A \multicolumn letter overrides that of the column.
      cell.align = letter ? *letter : defaultAlign(node, c, aligns);
      // Moves on by the whole span, so the next cell starts in the first column not yet covered.
      c += cell.span;
      cells[i].push_back(std::move(cell));
    }
    n = std::max(n, c);
  }
  while (static_cast<int>(aligns.size()) < n)
    aligns.push_back(defaultAlign(node, static_cast<int>(aligns.size()), {}));

  // Column spacing.
  std::vector<double> before(n, 0), after(n, 0);
  for (int k = 0; k < n; ++k) {
    switch (kind) {
      case ArrayKind::array:
        // A spacer at boundary k replaces the padding on both of its sides: before[k] here and
        // after[k - 1] in the previous round.
        before[k] = spacer.count(k) ? 0 : F;
        after[k] = spacer.count(k + 1) ? 0 : F;
        break;
      case ArrayKind::matrix:
        // Padding goes only between columns, so a matrix has none at its outer edges.
        if (k > 0) before[k] = F;
        if (k < n - 1) after[k] = F;
        break;
      case ArrayKind::cases:
        if (k == 0 && (n > 1 || amsCases)) after[k] = u;
        break;
      case ArrayKind::aligned:
        if (eqnarray) {
          if (k > 0) before[k] = F;
          if (k < n - 1) after[k] = F;
        } else if (pairGap && k % 2 == 1 && k + 1 < n) {
          // Only the end of a right/left pair gets a gap, and not the last pair: of four columns,
          // column 1 alone is followed by 1u.
          after[k] = u;
        }
        break;
      default:
        break;
    }
  }
  // Reserves room for the parentheses, which are placed later in exactly these gaps: after the
  // label column and after the last one.
  if (kind == ArrayKind::matrix && node.env == u"\\bordermatrix" && n > 1) {
    after[0] += 0.65 * u;
    after[n - 1] += 0.65 * u;
  }
  // A spacer without content still gets an entry; it draws nothing, yet the padding beside it
  // stays removed.
  std::map<int, Box> spacerBox;
  for (const auto& [k, content] : spacer) spacerBox[k] = content ? row(content->items, cc) : Box();
  auto spacerWidth = [&](int k) {
    auto it = spacerBox.find(k);
    return it == spacerBox.end() ? 0.0 : it->second.width;
  };
  // Width of everything standing on a boundary: the spacer, then the rules with 0.2u between them.
  // With u = 1 two rules take 2 * 0.04 + 0.2 = 0.28. drawRule must use the same steps.
  auto boundaryWidth = [&](int k) {
    double w = spacerWidth(k);
    auto it = columnRules.find(k);
    if (it != columnRules.end() && !it->second.empty()) {
      const double r = static_cast<double>(it->second.size());
      w += r * t + (r - 1) * 0.2 * u;
    }
    return w;
  };

  // Column widths.
  std::vector<double> colWidth(n, 0);
  // Single-column cells go first, because the spans below are compared with the widths found here.
  for (const auto& line : cells)
    for (const Cell& cell : line)
      if (cell.span == 1) colWidth[cell.column] = std::max(colWidth[cell.column], cell.box.width);
  // A span wider than its columns and the gaps between them passes the excess to its last column.
  // Columns of 1 and 2 with a gap of 1 cover 4, so a cell of 5 widens the second column to 3.
  // Later spans see that new width.
  for (const auto& line : cells)
    for (const Cell& cell : line) {
      if (cell.span <= 1 || cell.column >= n) continue;
      const int k = cell.column, e = std::min(k + cell.span, n) - 1;
      double covered = 0;
      for (int j = k; j <= e; ++j) covered += colWidth[j];
      for (int j = k + 1; j <= e; ++j) covered += after[j - 1] + boundaryWidth(j) + before[j];
      if (cell.box.width > covered) colWidth[e] += cell.box.width - covered;
    }
  // The width given for a one-column multline acts as a minimum, which leaves room to push the
  // first line left and the last one right.
  if (kind == ArrayKind::multline && n == 1)
    for (const ColumnPtr& col : node.cols)
      if (auto* a = dynamic_cast<const AlignColumn*>(col.get())) {
        if (a->width) colWidth[0] = std::max(colWidth[0], cc.length(*a->width));
        break;
      }

  // Column positions.
  std::vector<double> boundaryX(n + 1, 0), cellX(n, 0);
  double x = 0;
  for (int k = 0; k < n; ++k) {
    boundaryX[k] = x;
    x += boundaryWidth(k) + before[k];
    cellX[k] = x;
    x += colWidth[k] + after[k];
  }
  boundaryX[n] = x;
  double W = emptyMatrix ? -2 * F : x + boundaryWidth(n);
  // Inter-text wider than the columns widens the array as a whole, and the columns stay where they
  // are.
  for (const auto& line : cells)
    for (const Cell& cell : line)
      if (cell.full) W = std::max(W, cell.box.width);

  // Rows.
  const bool jotted = kind == ArrayKind::aligned || kind == ArrayKind::gathered ||
                      kind == ArrayKind::equation || kind == ArrayKind::multline;
  const double J = !jotted ? 0 : node.jot ? cc.length(*node.jot) : 0.3 * u;
  std::vector<double> height(nRows), depth(nRows), baseline(nRows);
  for (std::size_t i = 0; i < nRows; ++i) {
    // Every row starts from a strut of 0.84 above and 0.36 below the baseline, 1.2u in all before
    // stretching, so rows of low content stay evenly spaced. A substack has no strut and gets
    // smaller minimums further down.
    double h = kind == ArrayKind::substack ? 0 : 0.84 * stretch * u;
    double d = kind == ArrayKind::substack ? 0 : 0.36 * stretch * u;
    for (const Cell& cell : cells[i]) {
      h = std::max(h, cell.box.height);
      d = std::max(d, cell.box.depth);
    }
    const ArrayRow& r = node.rows[i];
    if (r.gap) d += cc.length(*r.gap);
    d += vspaceIn(r.cells) * u;
    if (i + 1 < nRows) d += J;
    if (kind == ArrayKind::substack) {
      h = std::max(h, 0.5 * u);
      d = std::max(d, 0.15 * u);
    }
    height[i] = h;
    depth[i] = d;
  }
  // The rules above row i; index nRows stands for those below the last row.
  auto group = [&](std::size_t i) -> const std::vector<HLine>& {
    return i < nRows ? node.rows[i].hlines : node.hlines;
  };
  std::vector<double> ruleSpace(nRows + 1, 0);
  for (std::size_t i = 0; i <= nRows; ++i) {
    const auto& g = group(i);
    // Rules take no height of their own: a lone one is drawn centred on the row edge, and only the
    // 0.2u between neighbours plus any space asked for is reserved.
    double s = g.size() >= 2 ? static_cast<double>(g.size() - 1) * 0.2 * u : 0;
    for (const HLine& h : g) s += (h.above + h.below) * u;
    ruleSpace[i] = s;
  }
  const bool list = isList(node.env);
  double y = 0;
  for (std::size_t i = 0; i < nRows; ++i) {
    y += ruleSpace[i];
    const auto& rc = node.rows[i].cells;
    // List items are set 0.4u apart. A row whose first cell is empty does not start a new item and
    // gets no extra space.
    if (list && i > 0) {
      auto* first = rc.empty() ? nullptr : nodeAs<RowNode>(rc[0].get());
      if (!(first && first->items.empty())) y += 0.4 * u;
    }
    // Inter-text gets 1u above and below, the short form nothing above and 0.7u below. The outer
    // side is left out when it is the first or last row.
    const bool inter = cells[i].size() == 1 && cells[i][0].full;
    const bool shortInter = inter && isShortInterText(rc[0]);
    if (inter && i > 0 && !shortInter) y += u;
    y += height[i];
    // y grows downwards from the top of the array; the baselines are turned into offsets from the
    // array's own baseline further down.
    baseline[i] = y;
    y += depth[i];
    if (inter && i + 1 < nRows) y += shortInter ? 0.7 * u : u;
  }
  y += ruleSpace[nRows];
  const double H = y;

  // The baseline: the first or last row, or the middle (of the bordered block) on the axis. Every
  // y below is measured from it, so items are placed once.
  const bool border = node.env == u"\\bordermatrix" && n > 1 && nRows >= 2;
  double M = H / 2;
  // Centres on rows 1 to the last only, so the label row of \bordermatrix does not pull the
  // parenthesised block off the axis.
  if (border) M = (baseline[1] - height[1] + baseline[nRows - 1] + depth[nRows - 1]) / 2;
  // b is the distance from the top edge down to the baseline. Adding the axis height puts the
  // middle M on the math axis, which lies that far above the baseline.
  double b = M + actx.c(C::axisHeight);
  if (nRows > 0 && (hang || node.pos == u"t"))
    b = baseline[0];
  else if (nRows > 0 && node.pos == u"b")
    b = baseline[nRows - 1];
  for (double& line : baseline) line -= b;
  const double gridTop = -b, gridBottom = H - b;

  // Items, in paint order.
  auto items = std::make_shared<std::vector<DisplayItem>>();
  std::size_t expected = 0;
  for (const auto& line : cells)
    for (const Cell& cell : line) expected += cell.box.itemCount() + cell.multiBox.itemCount() + 1;
  items->reserve(expected);
  // Within a row the backgrounds are emitted before the content they lie under. The row colour is
  // painted once over the full width W, taken from the first cell that has one.
  for (std::size_t i = 0; i < nRows; ++i) {
    const double top = baseline[i] - height[i], extent = height[i] + depth[i];
    for (const Cell& cell : cells[i])
      if (cell.rowBackground) {
        items->emplace_back(*cell.rowBackground, inf, RectItem{0, top, W, extent});
        break;
      }
    for (const Cell& cell : cells[i]) {
      if (cell.full) {
        cell.box.appendItemsAt(*items, 0, baseline[i]);
        continue;
      }
      if (cell.column >= n) continue;
      const int k = cell.column, e = std::min(k + cell.span, n) - 1;
      // A is the width from the start of the cell's first column to the end of its last, and is
      // what the cell is aligned in.
      const double A = cellX[e] + colWidth[e] - cellX[k];
      std::u16string letter = cell.align;
      // In a multline the position of the row decides: first left, last right, the others centred.
      // A single row counts as the first.
      if (kind == ArrayKind::multline) letter = i == 0 ? u"l" : i + 1 == nRows ? u"r" : u"c";
      // The colour also covers the padding on both sides, so neighbouring coloured cells leave no
      // stripe there.
      if (cell.background)
        items->emplace_back(*cell.background, inf,
                            RectItem{cellX[k] - before[k], top, before[k] + A + after[e], extent});
      // Shares the spare width equally among the fills, as a multiple of u: A = 5, a natural width
      // of 2, three fills and u = 1 give 1 each. The small tolerance avoids a second layout for
      // rounding noise.
      if (cell.source && A > cell.box.width + 1e-9) {
        const int fills = countFills(cell.source);
        const double natural = nodeBox(withFills(cell.source, 0, fillDotsLeft_), cc).width;
        const double w = u > 0 ? (A - natural) / fills / u : 0;
        nodeBox(withFills(cell.source, w, fillDotsLeft_), cc)
            .appendItemsAt(*items, cellX[k], baseline[i]);
        continue;
      }
      if (cell.multirow) {
        // Rows are counted in 64 bits and clamped, so no count reads outside the array; a count
        // of 0 stays in its own row.
        const std::int64_t count = cell.multirow->count, ii = static_cast<std::int64_t>(i);
        const std::int64_t last64 = static_cast<std::int64_t>(nRows) - 1;
        std::int64_t first = ii, last = ii;
        // A negative count reaches upwards: -2 in row 3 covers rows 2 and 3, while 2 in row 0
        // covers rows 0 and 1.
        if (count < 0) {
          first = std::max<std::int64_t>(0, ii + count + 1);
        } else {
          last = std::min(last64, ii + count - 1);
        }
        first = std::clamp<std::int64_t>(first, 0, last64);
        last = std::clamp<std::int64_t>(std::max(last, first), 0, last64);
        const Box& mb = cell.multiBox;
        const auto pos = cell.multirow->pos.value_or(u"");
        // The default centres the content on the covered rows. For rows from y = 0 to 4 and a box
        // 1.5 high and 0.5 deep, the baseline is 2 + 0.5 = 2.5, so the box runs from 1 to 3.
        double by = pos == u"t" ? baseline[first]
                    : pos == u"b"
                        ? baseline[last]
                        : ((baseline[first] - height[first]) + (baseline[last] + depth[last])) / 2 +
                              (mb.height - mb.depth) / 2;
        // y grows downwards, so a positive move raises the content.
        if (cell.multirow->move) by -= cc.length(*cell.multirow->move);
        const double mx = letter == u"r" ? A - mb.width : letter == u"c" ? (A - mb.width) / 2 : 0;
        mb.appendItemsAt(*items, cellX[k] + mx, by);
        continue;
      }
      // Paragraph letters start at the left like l, since their box already has the column's
      // width. Any letter not named here centres.
      const double o = letter == u"l" || letter == u"p" || letter == u"m" || letter == u"b" ? 0
                       : letter == u"r" ? A - cell.box.width
                                        : (A - cell.box.width) / 2;
      cell.box.appendItemsAt(*items, cellX[k] + o, baseline[i]);
    }
  }
  // The spacer is repeated on the baseline of every row, at the left end of its boundary with the
  // rules after it.
  for (const auto& [k, box] : spacerBox)
    if (k <= n)
      for (std::size_t i = 0; i < nRows; ++i) box.appendItemsAt(*items, boundaryX[k], baseline[i]);

  // Vertical rules.
  std::vector<BoundaryRules> rowRules(nRows);
  for (std::size_t i = 0; i < nRows; ++i) {
    int a = 0;
    for (const Cell& cell : cells[i]) {
      if (cell.full) break;
      const int s = cell.span;
      // A span hides the rules at the boundaries it runs across.
      for (int j = a + 1; j <= a + s - 1; ++j) rowRules[i].at(j).clear();
      if (cell.rules) {
        // A \multicolumn cell decides the boundary on its right. It sets the left one only in the
        // first column, as elsewhere that boundary belongs to the cell before it.
        rowRules[i].at(a + s) = cell.rules->second;
        if (a == 0) rowRules[i].at(0) = cell.rules->first;
      }
      a += s;
    }
  }
  std::vector<int> boundaries;
  auto addBoundary = [&](int k) {
    if (std::find(boundaries.begin(), boundaries.end(), k) == boundaries.end())
      boundaries.push_back(k);
  };
  for (const auto& [k, styles] : columnRules) addBoundary(k);
  for (const auto& rr : rowRules)
    for (const auto& e : rr.entries) addBoundary(e.first);
  // Rules start after the spacer and step by t + 0.2u, matching boundaryWidth. A dashed line is
  // given by its centre, hence the shift by t / 2.
  auto drawRule = [&](int k, const Styles& styles, double top, double bottom) {
    const double x0 = boundaryX[k] + spacerWidth(k);
    for (std::size_t j = 0; j < styles.size(); ++j) {
      const double rx = x0 + static_cast<double>(j) * (t + 0.2 * u);
      if (styles[j] == LineStyle::solid)
        items->emplace_back(cc.color, inf, RectItem{rx, top, t, bottom - top});
      else
        items->emplace_back(cc.color, inf, LineItem{rx + t / 2, top, rx + t / 2, bottom, t, true});
    }
  };
  for (int k : boundaries) {
    if (k > n) continue;
    auto columnIt = columnRules.find(k);
    const Styles none;
    const Styles& fromColumns = columnIt == columnRules.end() ? none : columnIt->second;
    // With no rows there is nothing to override, so the preamble rules span the grid's full
    // height.
    if (nRows == 0) {
      drawRule(k, fromColumns, gridTop, gridBottom);
      continue;
    }
    auto styleAt = [&](std::size_t r) -> const Styles& {
      if (const Styles* s = rowRules[r].find(k)) return *s;
      return fromColumns;
    };
    std::size_t s = 0;
    // Neighbouring rows with equal styles share one unbroken rule. With styles |, | and none over
    // three rows, one rule covers the first two and the third draws nothing.
    while (s < nRows) {
      std::size_t m = s + 1;
      while (m < nRows && styleAt(m) == styleAt(s)) ++m;
      const double top = s == 0 ? gridTop : baseline[s - 1] + depth[s - 1];
      const double bottom = m == nRows ? gridBottom : baseline[m - 1] + depth[m - 1];
      drawRule(k, styleAt(s), top, bottom);
      s = m;
    }
  }

  // Horizontal rules.
  for (std::size_t i = 0; i <= nRows; ++i) {
    double ry = i == 0 ? gridTop : baseline[i - 1] + depth[i - 1];
    for (const HLine& h : group(i)) {
      ry += h.above * u;
      // A rule of zero weight only contributes its space and is not drawn.
      if (h.weight == 0) {
        ry += h.below * u;
        continue;
      }
      // Without columns a partial rule has nothing to clamp to and spans the array.
      double x1 = 0, x2 = W;
      // Column numbers count from 1 and are clamped to the grid: from = 2 starts at the left
      // padding of column index 1. The 64-bit step keeps the subtraction from overflowing.
      if (h.from && n > 0) {
        const int c1 =
            static_cast<int>(std::clamp<std::int64_t>(std::int64_t{*h.from} - 1, 0, n - 1));
        x1 = cellX[c1] - before[c1];
      }
      if (h.to && n > 0) {
        const int c2 =
            static_cast<int>(std::clamp<std::int64_t>(std::int64_t{*h.to} - 1, 0, n - 1));
        x2 = cellX[c2] + colWidth[c2] + after[c2];
      }
      const double thick = h.weight * t;
      if (h.style == LineStyle::solid)
        items->emplace_back(cc.color, inf, RectItem{x1, ry - thick / 2, x2 - x1, thick});
      else
        items->emplace_back(cc.color, inf, LineItem{x1, ry, x2, ry, thick, true});
      // The 0.2u step mirrors the gap reserved in ruleSpace; after the last rule of a group it has
      // no effect, since ry starts afresh for the next row.
      ry += h.below * u + 0.2 * u;
    }
  }

  // \bordermatrix: parentheses around all but the first row and column.
  double parenTop = 0, parenBottom = 0;
  if (border) {
    const std::size_t last = nRows - 1;
    const double T = baseline[1] - height[1], B = baseline[last] + depth[last];
    const double mid = (T + B) / 2;
    const double size = std::min(B - T, kLargestDelimiter);
    Box open = delimiter(u"(", actx, inf, size), close = delimiter(u")", actx, inf, size);
    const double yo = mid + (open.height - open.depth) / 2;
    const double yc = mid + (close.height - close.depth) / 2;
    open.appendItemsAt(*items, cellX[1] - before[1] - 0.65 * u, yo);
    close.appendItemsAt(*items, cellX[n - 1] + colWidth[n - 1], yc);
    // The parentheses can be taller than the block they enclose, so their extent is kept to
    // enlarge the final box.
    parenTop = std::min(yo - open.height, yc - close.height);
    parenBottom = std::max(yo + open.depth, yc + close.depth);
  }

  Box box(W, border ? std::max(b, -parenTop) : b, border ? std::max(H - b, parenBottom) : H - b,
          std::move(items));

  // Equation numbers of a top-level array.
  if (isTopArray(node)) {
    if (node.container == u"subequations") startSubequations();
    // Runs after the baselines were made relative, so each number lines up with its row. An
    // explicit tag takes precedence over automatic numbering.
    for (std::size_t i = 0; i < nRows; ++i) {
      const ArrayRow& r = node.rows[i];
      if (r.tag)
        addNumber({r.tag->left, tagBox(*r.tag, cc), baseline[i]});
      else if (r.numbered)
        addNumber({false, autoNumber(cc, node), baseline[i]});
    }
    endSubequations();
  }

  // Outer delimiters.
  if (!node.left && !node.right) return box.decorate(std::nullopt, cc.color);
  const double a = actx.c(C::axisHeight);
  // Delimiters are symmetric about the axis, so the farther side counts twice. A height of 3,
  // depth of 1 and axis of 0.25 give 2 * 2.75 = 5.5.
  const double S = 2 * std::max(box.height - a, box.depth + a);
  // A delimiter may fall a little short of the content: the larger of a fraction and a fixed
  // shortfall is used. For S = 5.5 and U = 1 without jot that is max(4.96, 5.0) = 5.0.
  const double size =
      std::min(jotted ? std::max(0.95 * S, S - 0.1 * U) : std::max(0.901 * S, S - 0.5 * U),
               kLargestDelimiter);
  // A side without a delimiter still gets a small blank when the other side has one.
  Box lhs = node.left ? delimiter(*node.left, actx, inf, size) : Box::space(0.12 * U);
  Box rhs = node.right ? delimiter(*node.right, actx, inf, size) : Box::space(0.12 * U);
  return Box::hbox({lhs, box, rhs}).decorate(std::nullopt, cc.color);
}

}  // namespace zeph::latex
