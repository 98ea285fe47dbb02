/*
 * Places the cells of an HTML table on a grid of rows and columns, and sizes the columns and rows
 * of table slots. HtmlTableGrid::of resolves row and column spans into fixed positions; the grid
 * points into the element it was built from, so that element must outlive it. Sizing runs in a set
 * order: columnIntrinsics gives each column a least and a preferred width, computeColumnWidths
 * fits these to the limits, and computeRowHeights then measures slots at the resulting widths.
 */
#include "markdown/html_table_grid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "markdown/markdown_html.h"

namespace markdown {

namespace {

// Plain text between rows or cells is dropped here, since only element nodes count. The pointers
// refer into the given element.
std::vector<const HtmlElementData*> elementChildren(const HtmlElementData& e) {
  std::vector<const HtmlElementData*> out;
  for (const auto& n : e.children)
    if (n && n->kind == MdKind::customBlock)
      out.push_back(&static_cast<const MdCustomBlock&>(*n).data);
  return out;
}

// A decimal integer attribute; `fallback` when absent or not a number.
int intAttribute(const HtmlElementData& e, U16View name, int fallback) {
  const U16* v = findAttribute(e.attributes, name);
  if (!v) return fallback;
  U16View t = trimView(*v);
  if (t.empty()) return fallback;
  long long n = 0;
  size_t i = 0;
  bool negative = false;
  // Steps over an optional sign; a sign with nothing after it counts as no number.
  if (t[0] == u'-' || t[0] == u'+') negative = t[i++] == u'-';
  if (i == t.size()) return fallback;
  for (; i < t.size(); ++i) {
    // One foreign character rejects the whole value, so "2px" gives the fallback and not 2.
    if (t[i] < u'0' || t[i] > u'9') return fallback;
    // The cap is applied at each digit, so a very long number stops at 1,000,000 and cannot
    // overflow.
    n = std::min<long long>(n * 10 + (t[i] - u'0'), 1'000'000);
  }
  return static_cast<int>(negative ? -n : n);
}

}  // namespace

// Sorts the rows into head, body and foot groups, then lays the groups out in that order, whatever
// their order in the source. Positions covered by earlier cells are tracked so that later cells
// move past them.
HtmlTableGrid HtmlTableGrid::of(const HtmlElementData& table) {
  HtmlTableGrid g;
  using Group = std::vector<const HtmlElementData*>;
  std::vector<Group> heads, bodies, foots;
  // Holds an index and not a pointer, because adding to bodies can move its elements.
  int implicitBody = -1;
  for (const HtmlElementData* child : elementChildren(table)) {
    const U16& tag = child->tag;
    // Neighbouring bare rows share one body. Any other child element ends that run, so a bare row
    // after it starts a new body, and a row span cannot reach across.
    if (tag != u"tr") implicitBody = -1;
    if (tag == u"caption") {
      if (!g.caption) g.caption = child;
    } else if (tag == u"thead" || tag == u"tbody" || tag == u"tfoot") {
      Group rows = elementChildren(*child);
      (tag == u"thead" ? heads : tag == u"tbody" ? bodies : foots).push_back(std::move(rows));
    } else if (tag == u"tr") {
      if (implicitBody < 0) {
        bodies.emplace_back();
        implicitBody = static_cast<int>(bodies.size()) - 1;
      }
      bodies[implicitBody].push_back(child);
    }
  }
  std::vector<std::pair<const Group*, bool>> groups;
  for (auto& h : heads) groups.push_back({&h, true});
  for (auto& b : bodies) groups.push_back({&b, false});
  for (auto& f : foots) groups.push_back({&f, false});

  std::vector<std::vector<bool>> occupied;
  auto occupy = [&](int row, int col) {
    if (static_cast<int>(occupied.size()) <= row) occupied.resize(row + 1);
    auto& r = occupied[row];
    if (static_cast<int>(r.size()) <= col) r.resize(col + 1, false);
    r[col] = true;
  };
  auto isOccupied = [&](int row, int col) {
    return row < static_cast<int>(occupied.size()) &&
           col < static_cast<int>(occupied[row].size()) && occupied[row][col];
  };
  int r = 0;
  for (auto [group, head] : groups) {
    int groupEnd = r + static_cast<int>(group->size());
    for (size_t k = 0; k < group->size(); ++k) {
      const HtmlElementData& row = *(*group)[k];
      int j = r + static_cast<int>(k);
      MdAlign rowAlign = htmlAlign(row.attributes);
      auto cells = elementChildren(row);
      // Rows in a head group are headers, as are rows made up of th cells. A row with no cells
      // counts too, since all_of is true for an empty range.
      bool header = head || std::all_of(cells.begin(), cells.end(),
                                        [](const HtmlElementData* c) { return c->tag == u"th"; });
      g.headerRows.push_back(header);
      int cursor = 0;
      for (const HtmlElementData* cell : cells) {
        while (isOccupied(j, cursor)) ++cursor;
        int colSpan = std::clamp(intAttribute(*cell, u"colspan", 1), 1, 100);
        int rowSpan = intAttribute(*cell, u"rowspan", 1);
        // A span below 1 or past the group's end is set to reach that end. In a group of rows 0 to
        // 2, a cell in row 1 with a span of 5 or 0 gets 2. The limit of 100 is applied afterwards.
        if (rowSpan < 1 || j + rowSpan > groupEnd) rowSpan = groupEnd - j;
        rowSpan = std::clamp(rowSpan, 1, 100);
        for (int y = j; y < j + rowSpan; ++y)
          for (int x = cursor; x < cursor + colSpan; ++x) occupy(y, x);
        MdAlign align = htmlAlign(cell->attributes);
        // A cell without an alignment of its own takes its row's.
        if (align == MdAlign::none) align = rowAlign;
        g.cells.push_back({cell, j, cursor, rowSpan, colSpan, head || cell->tag == u"th", align});
        cursor += colSpan;
        g.columnCount = std::max(g.columnCount, cursor);
      }
    }
    r = groupEnd;
  }
  g.rowCount = r;
  return g;
}

ColumnWidthPolicy defaultTableColumnWidth(TableOverflow overflow, int columnCount) {
  return {overflow == TableOverflow::wrap, columnCount};
}

// Gives the widest cell, but at least 50 and at most the container: widths 80 and 400 in a
// container of 300 give 300, and no cells give 50. The container limit wins if it is below 50.
double ColumnWidthPolicy::maxIntrinsic(const std::vector<double>& cells,
                                       double containerWidth) const {
  double m = 50;
  for (double w : cells) {
    m = std::max(m, w);
    if (m >= containerWidth) return containerWidth;
  }
  return std::min(m, containerWidth);
}

// Without wrapping, the least width is a fixed 50. With wrapping it is the widest cell minimum,
// capped at an equal share of the container: 300 over 3 columns caps it at 100, so minima of 40
// and 120 give 100. An infinite container sets no cap.
double ColumnWidthPolicy::minIntrinsic(const std::vector<double>& cells,
                                       double containerWidth) const {
  if (!wrap) return 50;
  double share =
      std::isfinite(containerWidth) ? containerWidth / std::max(columnCount, 1) : kUnbounded;
  double m = 0;
  for (double w : cells) {
    m = std::max(m, w);
    if (m >= share) return share;
  }
  return m;
}

// Slots of one column set the base widths first; spanning slots then add only what their columns
// still lack.
ColumnIntrinsics columnIntrinsics(const std::vector<TableSlot>& slots, int columnCount,
                                  const ColumnWidthPolicy& policy, double containerWidth) {
  std::vector<std::vector<double>> mins(columnCount), maxs(columnCount);
  std::vector<const TableSlot*> spanning;
  for (const auto& s : slots) {
    if (s.column >= columnCount || s.column < 0) continue;
    if (s.colSpan == 1) {
      mins[s.column].push_back(s.minWidth);
      maxs[s.column].push_back(s.maxWidth);
    } else {
      spanning.push_back(&s);
    }
  }
  ColumnIntrinsics r;
  for (int c = 0; c < columnCount; ++c) {
    r.maxima.push_back(policy.maxIntrinsic(maxs[c], containerWidth));
    r.minima.push_back(policy.minIntrinsic(mins[c], containerWidth));
  }
  // Narrow spans go first, so a wide span sees the widths they have already added. The stable sort
  // keeps the slot order among equal spans.
  std::stable_sort(spanning.begin(), spanning.end(),
                   [](const TableSlot* a, const TableSlot* b) { return a->colSpan < b->colSpan; });
  // Shares the missing width equally: two columns of 50 that must hold 160 become 80 each. Columns
  // that are wide enough together stay unchanged.
  auto spread = [](std::vector<double>& cols, int from, int end, double want) {
    double sum = 0;
    for (int c = from; c < end; ++c) sum += cols[c];
    if (want > sum)
      for (int c = from; c < end; ++c) cols[c] += (want - sum) / (end - from);
  };
  for (const TableSlot* s : spanning) {
    int end = std::min(s->column + s->colSpan, columnCount);
    spread(r.maxima, s->column, end, policy.maxIntrinsic({s->maxWidth}, containerWidth));
    spread(r.minima, s->column, end, policy.minIntrinsic({s->minWidth}, containerWidth));
  }
  // Minima and maxima were widened separately, so this restores the rule that a column's preferred
  // width is not below its least, on which the shrinking relies.
  for (int c = 0; c < columnCount; ++c) r.maxima[c] = std::max(r.maxima[c], r.minima[c]);
  return r;
}

// Starts from the preferred widths, grows them evenly up to minWidth, then shrinks them towards
// maxWidth without going below the minima. If all columns reach their minima first, the table
// stays wider than maxWidth.
std::vector<double> computeColumnWidths(const std::vector<TableSlot>& slots, int columnCount,
                                        const ColumnWidthPolicy& policy, double minWidth,
                                        double maxWidth) {
  ColumnIntrinsics in = columnIntrinsics(slots, columnCount, policy, maxWidth);
  std::vector<double> widths = in.maxima;
  double table = std::accumulate(widths.begin(), widths.end(), 0.0);
  // Returns before the division by columnCount below.
  if (columnCount == 0) return widths;
  if (table < minWidth) {
    for (double& w : widths) w += (minWidth - table) / columnCount;
    table = minWidth;
  }
  if (table > maxWidth) {
    double deficit = table - maxWidth;
    int available = columnCount;
    // Each round takes an equal part from the columns with room; one that reaches its minimum
    // drops out, and the next round shares the rest. Widths 200 and 100 with minima 50 and 80 and
    // a limit of 210 start 90 over: the first round gives 155 and 80, the second takes the
    // remaining 25 for 130 and 80. The small tolerance keeps rounding remainders from adding
    // rounds.
    while (deficit > 1e-10 && available > 0) {
      double delta = deficit / available;
      int next = 0;
      for (int c = 0; c < columnCount; ++c) {
        if (widths[c] <= in.minima[c]) continue;
        double room = widths[c] - in.minima[c];
        if (room <= delta) {
          deficit -= room;
          widths[c] = in.minima[c];
        } else {
          deficit -= delta;
          widths[c] -= delta;
          ++next;
        }
      }
      available = next;
    }
  }
  return widths;
}

// Calls measure with the slot's index and the total width of the columns it covers, so the column
// widths must be final. Slots that start outside the grid are not measured.
std::vector<double> computeRowHeights(const std::vector<TableSlot>& slots, int rowCount,
                                      const std::vector<double>& columnWidths,
                                      const std::function<double(size_t, double)>& measure) {
  std::vector<double> heights(rowCount, 0);
  int columnCount = static_cast<int>(columnWidths.size());
  std::vector<std::pair<const TableSlot*, double>> spanning;
  for (size_t i = 0; i < slots.size(); ++i) {
    const TableSlot& s = slots[i];
    if (s.row >= rowCount || s.column >= columnCount || s.row < 0 || s.column < 0) continue;
    double w = 0;
    for (int c = s.column; c < std::min(s.column + s.colSpan, columnCount); ++c)
      w += columnWidths[c];
    double h = measure(i, w);
    if (s.rowSpan == 1)
      heights[s.row] = std::max(heights[s.row], h);
    else
      spanning.push_back({&s, h});
  }
  std::stable_sort(spanning.begin(), spanning.end(),
                   [](auto& a, auto& b) { return a.first->rowSpan < b.first->rowSpan; });
  // A spanning slot adds height only if its rows are too low together, split equally: rows of 20
  // and 20 under a slot of 60 become 30 each. Shorter spans go first.
  for (auto [s, h] : spanning) {
    int end = std::min(s->row + s->rowSpan, rowCount);
    double sum = 0;
    for (int r = s->row; r < end; ++r) sum += heights[r];
    if (h > sum)
      for (int r = s->row; r < end; ++r) heights[r] += (h - sum) / (end - s->row);
  }
  return heights;
}

// Gives the index of the slot covering each grid position, or -1 where there is none. Spans are
// clipped at the grid's edge, and where slots overlap the later one wins.
std::vector<std::vector<int>> slotMap(const std::vector<TableSlot>& slots, int rowCount,
                                      int columnCount) {
  std::vector<std::vector<int>> map(rowCount, std::vector<int>(columnCount, -1));
  for (size_t k = 0; k < slots.size(); ++k) {
    const TableSlot& s = slots[k];
    if (s.row >= rowCount || s.column >= columnCount || s.row < 0 || s.column < 0) continue;
    for (int r = s.row; r < std::min(s.row + s.rowSpan, rowCount); ++r)
      for (int c = s.column; c < std::min(s.column + s.colSpan, columnCount); ++c)
        map[r][c] = static_cast<int>(k);
  }
  return map;
}

}  // namespace markdown
