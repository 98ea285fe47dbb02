#pragma once
// A small spreadsheet writer: named sheets of text, number and date cells with styles, merged
// ranges, column widths, row heights and native charts, encoded as XLSX bytes. Text cells are
// always strings, never formulas.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pexaro {

// A local calendar date and time as the spreadsheet stores it (no zone).
struct XlsxDateTime {
  int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const XlsxDateTime&) const = default;
};

using XlsxCell = std::variant<std::string, int64_t, double, XlsxDateTime>;

enum class XlsxHAlign { general, left, center, right };

// Colours are 0xRRGGBB.
struct XlsxStyle {
  bool bold = false;
  bool italic = false;
  double fontSize = 0;  // 0: the writer's default
  std::optional<uint32_t> fontColor;
  std::optional<uint32_t> fill;
  XlsxHAlign align = XlsxHAlign::general;
  bool vcenter = false;
  bool wrap = false;
  bool borderLeft = false, borderRight = false, borderTop = false, borderBottom = false;
  uint32_t borderColor = 0;
  std::string numberFormat;
  bool operator==(const XlsxStyle&) const = default;
};

enum class XlsxChartType { line, column, bar };

// One chart with one series; the ranges are absolute references ("Analises!$A$3:$A$33"). The
// chart covers the cells from (firstRow, firstCol) to the top-left corner of (lastRow, lastCol).
struct XlsxChart {
  XlsxChartType type = XlsxChartType::column;
  std::string title;
  std::string seriesName;
  std::string categories;
  std::string values;
  uint32_t firstRow = 0, firstCol = 0, lastRow = 0, lastCol = 0;
  bool operator==(const XlsxChart&) const = default;
};
using XlsxRow = std::vector<XlsxCell>;

class XlsxWorkbook {
 public:
  // One default sheet named "Sheet1".
  XlsxWorkbook();

  std::size_t sheetCount() const { return sheets_.size(); }
  const std::string& sheetName(std::size_t sheet) const { return sheets_.at(sheet).name; }
  // Sheet names are at most 31 characters and none of []:*?/\ (the format's rule).
  void renameSheet(std::size_t sheet, std::string name);
  std::size_t rowCount(std::size_t sheet) const { return sheets_.at(sheet).rows.size(); }
  void appendRow(std::size_t sheet, XlsxRow row);
  void insertRow(std::size_t sheet, std::size_t index, XlsxRow row);
  const XlsxRow& row(std::size_t sheet, std::size_t index) const {
    return sheets_.at(sheet).rows.at(index);
  }

  // Styles are shared by index; an equal style gives the same index.
  int addStyle(const XlsxStyle& style);
  const XlsxStyle& style(int index) const { return styles_.at(static_cast<std::size_t>(index)); }
  // One cell at any place (rows and columns from 0), with a style index or -1.
  void setCell(std::size_t sheet, uint32_t row, uint32_t col, XlsxCell value, int style = -1);
  struct StyledCell {
    XlsxCell value;
    int style = -1;
  };
  const StyledCell* cell(std::size_t sheet, uint32_t row, uint32_t col) const;
  // A merged range; its first cell's value and style show over the whole range.
  void merge(std::size_t sheet, uint32_t firstRow, uint32_t firstCol, uint32_t lastRow,
             uint32_t lastCol);
  void setColumnWidth(std::size_t sheet, uint32_t col, double width);
  void setRowHeight(std::size_t sheet, uint32_t row, double height);
  void addChart(std::size_t sheet, XlsxChart chart);
  const std::vector<XlsxChart>& charts(std::size_t sheet) const { return sheets_.at(sheet).charts; }
  // Appends a sheet and gives its index.
  std::size_t addSheet(std::string name);
  // The sheet the file opens on.
  void setActiveSheet(std::size_t sheet) { activeSheet_ = sheet; }

  // The XLSX file's bytes; throws std::runtime_error when encoding fails.
  std::string encode() const;

 private:
  struct Merge {
    uint32_t firstRow, firstCol, lastRow, lastCol;
  };
  struct Sheet {
    std::string name;
    std::vector<XlsxRow> rows;
    std::map<std::pair<uint32_t, uint32_t>, StyledCell> cells;
    std::vector<Merge> merges;
    std::map<uint32_t, double> widths;
    std::map<uint32_t, double> heights;
    std::vector<XlsxChart> charts;
  };
  std::vector<Sheet> sheets_;
  std::vector<XlsxStyle> styles_;
  std::size_t activeSheet_ = 0;
};

}  // namespace pexaro
