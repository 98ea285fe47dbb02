/*
 * Checks how HTML tables become a grid of placed cells, and how column widths and row heights are
 * then worked out from cell spans and sizes. The grid tests start from HTML source and go through
 * the parser, while the sizing tests build their slots by hand and need no document.
 */
#include <gtest/gtest.h>

#include "markdown/block_parser.h"
#include "markdown/document_renderer.h"
#include "markdown/html_table_grid.h"

namespace {

using namespace markdown;

std::string htmlTable(const std::string& html) {
  return dumpSpans(renderDocument(parseWholeDocument(toU16(html)), {}));
}

// In the dump, "htable 3x2" gives rows by columns, and a cell reads (row,column rowsxcolumns),
// with the span left out when it is 1x1. A rowspan of 0 or one too large ends with the row group,
// a colspan stops at 100, and one that is not a number counts as 1.
TEST(HtmlTableGrid, SpansHeadersAndGroups) {
  const struct {
    const char* name;
    const char* html;
    const char* expected;
  } cases[] = {
      {"empty table", "<table></table>", "{}"},
      {"caption only", "<table><caption>Legenda</caption></table>", "{[group {{\"Legenda\"}}]}"},
      {"rowspan 0 spans the group",
       "<table><tr><td rowspan=\"0\">a</td><td>b</td></tr><tr><td>c</td></tr>"
       "<tr><td>d</td></tr></table>",
       "{[htable 3x2 (0,0 3x1 {{\"a\"}}) (0,1 {{\"b\"}}) (1,1 {{\"c\"}}) (2,1 {{\"d\"}})]}"},
      {"rowspan past the group end",
       "<table><tr><td rowspan=\"5\">a</td></tr><tr><td>c</td></tr><tr><td>d</td></tr></table>",
       "{[htable 3x2 (0,0 3x1 {{\"a\"}}) (1,1 {{\"c\"}}) (2,1 {{\"d\"}})]}"},
      {"colspan capped and not a number",
       "<table><tr><td colspan=\"500\">a</td></tr><tr><td colspan=\"x\">b</td></tr></table>",
       "{[htable 2x100 (0,0 1x100 {{\"a\"}}) (1,0 {{\"b\"}})]}"},
      {"tfoot after body, thead first",
       "<table><tfoot><tr><td>f</td></tr></tfoot><tr><td>b</td></tr>"
       "<thead><tr><td>h</td></tr></thead><tr><td>c</td></tr></table>",
       "{[htable 4x1 (0,0 th {{\"h\"}}) (1,0 {{\"b\"}}) (2,0 {{\"c\"}}) (3,0 {{\"f\"}})]}"},
      {"th row is a header row", "<table><tr><th>x</th></tr><tr><th>y</th><td>z</td></tr></table>",
       "{[htable 2x2 (0,0 th {{\"x\"}}) (1,0 th {{\"y\"}}) (1,1 {{\"z\"}})]}"},
  };
  for (const auto& c : cases) EXPECT_EQ(htmlTable(c.html), c.expected) << c.name;
}

TEST(HtmlTableGrid, HeaderRowsAndImplicitBodies) {
  auto doc = parseWholeDocument(
      u"<table><tr><th>a</th></tr><thead><tr><td>h</td></tr></thead><tr><td>b</td></tr></table>");
  // Stops the test here on any other count, since the next line indexes the first block and casts
  // it unchecked.
  ASSERT_EQ(doc.blocks.size(), 1u);
  const auto& el = static_cast<const MdCustomBlock&>(*doc.blocks[0]).data;
  auto g = HtmlTableGrid::of(el);
  // thead first, then the two implicit bodies on either side of it.
  EXPECT_EQ(g.rowCount, 3);
  // Row 0 is a header because it sits in thead, though its cell is a td; row 1 is one because its
  // only cell is a th.
  EXPECT_EQ(g.headerRows, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(g.cells[0].row, 0);
  EXPECT_TRUE(g.cells[0].isHeader);
  EXPECT_EQ(g.cells[1].row, 1);
}

// b at column 1 reaches into the second row, so c takes column 0 and d moves on to column 2, which
// widens the table to three columns.
TEST(HtmlTableGrid, CoveredColumnsAreSkipped) {
  auto doc = parseWholeDocument(
      u"<table><tr><td>a</td><td rowspan=\"2\">b</td></tr><tr><td>c</td><td>d</td></tr></table>");
  auto g = HtmlTableGrid::of(static_cast<const MdCustomBlock&>(*doc.blocks[0]).data);
  ASSERT_EQ(g.cells.size(), 4u);
  EXPECT_EQ(g.cells[3].column, 2);  // after the covered column 1
  EXPECT_EQ(g.columnCount, 3);
}

TEST(TableColumns, PoliciesAndShrinking) {
  ColumnWidthPolicy scroll = defaultTableColumnWidth(TableOverflow::scroll, 3);
  ColumnWidthPolicy wrap = defaultTableColumnWidth(TableOverflow::wrap, 3);
  EXPECT_EQ(scroll, defaultTableColumnWidth(TableOverflow::scroll, 9));
  // The wrap policy depends on the column count, so policies for 3 and 2 columns differ; scroll
  // ignores the count.
  EXPECT_FALSE(wrap == defaultTableColumnWidth(TableOverflow::wrap, 2));
  EXPECT_EQ(scroll.maxIntrinsic({}, kUnbounded), 50);
  EXPECT_EQ(scroll.maxIntrinsic({10, 80}, kUnbounded), 80);
  EXPECT_EQ(scroll.maxIntrinsic({10, 800}, 300), 300);
  EXPECT_EQ(scroll.minIntrinsic({400}, 300), 50);
  // The share is 300 / 3 = 100, which caps the 200 wide cell; the widest cell of 60 in the next
  // check stays below it and is kept.
  EXPECT_EQ(wrap.minIntrinsic({40, 200}, 300), 100);  // an equal share at most
  EXPECT_EQ(wrap.minIntrinsic({40, 60}, 300), 60);

  std::vector<TableSlot> slots = {
      {0, 0, 1, 1, 20, 200}, {0, 1, 1, 1, 20, 100}, {0, 2, 1, 1, 20, 60}};
  // Unbounded: every column as wide as its widest cell.
  EXPECT_EQ(computeColumnWidths(slots, 3, scroll, 0, kUnbounded),
            (std::vector<double>{200, 100, 60}));
  // Narrower: equal cuts, never below the minimum of 50.
  auto w = computeColumnWidths(slots, 3, scroll, 0, 240);
  // The columns want 360 and must lose 120. A cut of 10 each brings the third to 50, a further 40
  // brings the second there, and the first gives up the last 50: 200 - 10 - 40 - 50 = 140.
  ASSERT_EQ(w.size(), 3u);
  EXPECT_NEAR(w[0], 140, 1e-6);
  EXPECT_NEAR(w[1], 50, 1e-6);
  EXPECT_NEAR(w[2], 50, 1e-6);
  // Wider minimum: every column grows by the same amount.
  EXPECT_EQ(computeColumnWidths(slots, 3, scroll, 390, kUnbounded),
            (std::vector<double>{210, 110, 70}));
}

// Two columns of 60 hold 120 of the 200 the spanning cell wants, so each gains 40. Rows work
// alike: 20 + 20 falls 60 short of 100, so each row gains 30.
TEST(TableColumns, SpanningCellsSpreadTheirExcess) {
  ColumnWidthPolicy scroll;
  std::vector<TableSlot> slots = {{0, 0, 1, 1, 0, 60}, {0, 1, 1, 1, 0, 60}, {1, 0, 1, 2, 0, 200}};
  EXPECT_EQ(computeColumnWidths(slots, 2, scroll, 0, kUnbounded), (std::vector<double>{100, 100}));
  auto heights =
      computeRowHeights({{0, 0, 2, 1, 0, 0}, {0, 1, 1, 1, 0, 0}, {1, 1, 1, 1, 0, 0}}, 2, {50, 50},
                        [](size_t i, double) { return i == 0 ? 100.0 : 20.0; });
  EXPECT_EQ(heights, (std::vector<double>{50, 50}));
  // The map holds slot indexes by row and column: slot 0 fills column 0 of both rows, and -1 marks
  // the place no slot covers.
  auto map = slotMap({{0, 0, 2, 1}, {0, 1, 1, 1}}, 2, 2);
  EXPECT_EQ(map, (std::vector<std::vector<int>>{{0, 1}, {0, -1}}));
}

}  // namespace
