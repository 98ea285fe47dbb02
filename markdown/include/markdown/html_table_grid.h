// The grid of an HTML table element (row and column spans, header rows, caption) and the
// column and row sizing shared by every table view. No toolkit types.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "markdown/markdown_theme.h"
#include "markdown/md_node.h"

namespace markdown {

struct HtmlGridCell {
  const HtmlElementData* element = nullptr;
  int row = 0, column = 0, rowSpan = 1, colSpan = 1;
  bool isHeader = false;
  MdAlign align = MdAlign::none;
};

struct HtmlTableGrid {
  const HtmlElementData* caption = nullptr;
  std::vector<HtmlGridCell> cells;
  int rowCount = 0, columnCount = 0;
  std::vector<bool> headerRows;
  // The element must outlive the grid.
  static HtmlTableGrid of(const HtmlElementData& table);
};

// A cell as the sizing sees it: its place and a measure of its width.
struct TableSlot {
  int row = 0, column = 0, rowSpan = 1, colSpan = 1;
  double minWidth = 0, maxWidth = 0;  // the cell's own intrinsic widths
};

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// Column width policies: `scroll` tables keep every column at least 50 wide and at most as wide
// as its widest cell; `wrap` tables may shrink a column to its cells' minimum, at most an equal
// share of the width.
struct ColumnWidthPolicy {
  bool wrap = false;
  int columnCount = 0;
  double maxIntrinsic(const std::vector<double>& cellMaxWidths, double containerWidth) const;
  double minIntrinsic(const std::vector<double>& cellMinWidths, double containerWidth) const;
  bool operator==(const ColumnWidthPolicy& o) const {
    return wrap == o.wrap && (!wrap || columnCount == o.columnCount);
  }
};
ColumnWidthPolicy defaultTableColumnWidth(TableOverflow overflow, int columnCount);

struct ColumnIntrinsics {
  std::vector<double> minima, maxima;
};
ColumnIntrinsics columnIntrinsics(const std::vector<TableSlot>& slots, int columnCount,
                                  const ColumnWidthPolicy& policy, double containerWidth);
// Widths for a width between minWidth and maxWidth (maxWidth may be kUnbounded).
std::vector<double> computeColumnWidths(const std::vector<TableSlot>& slots, int columnCount,
                                        const ColumnWidthPolicy& policy, double minWidth,
                                        double maxWidth);
// measure(slot index, width) gives the cell's height at that width.
std::vector<double> computeRowHeights(const std::vector<TableSlot>& slots, int rowCount,
                                      const std::vector<double>& columnWidths,
                                      const std::function<double(size_t, double)>& measure);
// For every grid position, the index of the slot covering it, or -1.
std::vector<std::vector<int>> slotMap(const std::vector<TableSlot>& slots, int rowCount,
                                      int columnCount);

}  // namespace markdown
