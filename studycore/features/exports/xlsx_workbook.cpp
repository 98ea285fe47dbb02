/*
 * Collects sheets, cells, styles, merges and charts in plain memory and turns them into an XLSX
 * file with libxlsxwriter when encode() is called. A sheet has two stores for values: rows filled
 * in sequence by appendRow() and insertRow(), and single styled cells placed by setCell(), which
 * are written later and so win where both hold a position. Styles and sheets are referred to by
 * index, and as nothing removes either, an index stays valid. encode() replays the model into a
 * library workbook in a scratch directory, closes it to produce the file and reads the bytes back.
 */
#include "features/exports/xlsx_workbook.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <xlsxwriter.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pexaro {

namespace {

// A private directory for the encoder's output, removed with everything in it.
class XlsxScratch {
 public:
  XlsxScratch() {
    GError* error = nullptr;
    // GLib replaces the X's with a unique suffix and creates the directory under the system's
    // temporary folder. On failure nothing was created, and the throw leaves a half-built object
    // whose destructor does not run.
    char* dir = g_dir_make_tmp("pexaro-xlsx-XXXXXX", &error);
    if (!dir) {
      std::string message = error ? error->message : "sem pasta temporária";
      g_clear_error(&error);
      throw std::runtime_error("xlsx: " + message);
    }
    dir_ = dir;
    g_free(dir);
    file_ = dir_ + "/book.xlsx";
  }
  ~XlsxScratch() {
    // The file goes first because g_rmdir removes only an empty directory. Results are ignored, as
    // a destructor has no good way to report them.
    g_remove(file_.c_str());
    g_rmdir(dir_.c_str());
  }
  // Copying is barred because the destructor of a copy would delete the directory while the
  // original still uses it.
  XlsxScratch(const XlsxScratch&) = delete;
  XlsxScratch& operator=(const XlsxScratch&) = delete;
  const std::string& file() const { return file_; }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_, file_;
};

// Turns a library status into an exception, with the name of the step in front of the library's
// own message, so that encode() can leave from any depth.
void xlsxCheck(lxw_error status, const char* what) {
  if (status != LXW_NO_ERROR)
    throw std::runtime_error(std::string("xlsx: ") + what + ": " + lxw_strerror(status));
}

bool validSheetName(const std::string& name) {
  // The limit counts characters, not bytes: "Análises" counts as 8 although it takes 9 bytes in
  // UTF-8. Uniqueness is not checked here; a repeated name is refused by the library later, and
  // encode() then throws.
  return !name.empty() && g_utf8_strlen(name.c_str(), -1) <= 31 &&
         name.find_first_of("[]:*?/\\") == std::string::npos;
}

// The format belongs to the workbook and is freed when that is closed, so the pointer must not be
// kept beyond it. Properties left unset in the style keep the library's defaults.
lxw_format* makeFormat(lxw_workbook* book, const XlsxStyle& s) {
  lxw_format* f = workbook_add_format(book);
  if (!f) throw std::runtime_error("xlsx: cannot add a format");
  if (s.bold) format_set_bold(f);
  if (s.italic) format_set_italic(f);
  if (s.fontSize > 0) format_set_font_size(f, s.fontSize);
  if (s.fontColor) format_set_font_color(f, *s.fontColor);
  if (s.fill) {
    format_set_pattern(f, LXW_PATTERN_SOLID);
    format_set_bg_color(f, *s.fill);
  }
  switch (s.align) {
    case XlsxHAlign::left:
      format_set_align(f, LXW_ALIGN_LEFT);
      break;
    case XlsxHAlign::center:
      format_set_align(f, LXW_ALIGN_CENTER);
      break;
    case XlsxHAlign::right:
      format_set_align(f, LXW_ALIGN_RIGHT);
      break;
    case XlsxHAlign::general:
      break;
  }
  // Horizontal and vertical alignment share one setter but are stored apart, so this adds to the
  // choice made above instead of replacing it.
  if (s.vcenter) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
  if (s.wrap) format_set_text_wrap(f);
  if (s.borderLeft) {
    format_set_left(f, LXW_BORDER_THIN);
    format_set_left_color(f, s.borderColor);
  }
  if (s.borderRight) {
    format_set_right(f, LXW_BORDER_THIN);
    format_set_right_color(f, s.borderColor);
  }
  if (s.borderTop) {
    format_set_top(f, LXW_BORDER_THIN);
    format_set_top_color(f, s.borderColor);
  }
  if (s.borderBottom) {
    format_set_bottom(f, LXW_BORDER_THIN);
    format_set_bottom_color(f, s.borderColor);
  }
  if (!s.numberFormat.empty()) format_set_num_format(f, s.numberFormat.c_str());
  return f;
}

// The writer's own conversions of widths (characters) and heights (points) to pixels.
double columnPixels(double width) {
  // Below one character the width scales without padding, so 0.5 gives 6 pixels. From one
  // character up it is 7 pixels each plus 5 of padding: the default 8.43 gives 59 + 5 = 64.
  if (width < 1) return static_cast<int>(width * 12 + 0.5);
  return static_cast<int>(width * 7 + 0.5) + 5;
}
// A chart's size before scaling.
constexpr double kChartDefaultWidth = 480;
constexpr double kChartDefaultHeight = 288;
// Points to pixels at 96 per inch, cut to a whole number: the default height of 15 gives 20.
double rowPixels(double height) {
  return static_cast<int>(4.0 / 3.0 * height);
}

}  // namespace

// A linear search that compares whole styles, so its cost grows with the number of distinct
// styles. The index equals the position in styles_, which encode() relies on to match formats to
// cells.
int XlsxWorkbook::addStyle(const XlsxStyle& style) {
  for (std::size_t i = 0; i < styles_.size(); ++i)
    if (styles_[i] == style) return static_cast<int>(i);
  styles_.push_back(style);
  return static_cast<int>(styles_.size() - 1);
}

void XlsxWorkbook::setCell(std::size_t sheet, uint32_t row, uint32_t col, XlsxCell value,
                           int style) {
  // Positions are checked here because encode() narrows the column to the library's smaller type.
  // A negative style passes the next check and means no format; a later call for the same position
  // replaces both value and style.
  if (row >= LXW_ROW_MAX || col >= LXW_COL_MAX) throw std::out_of_range("xlsx: cell position");
  if (style >= static_cast<int>(styles_.size())) throw std::out_of_range("xlsx: style");
  sheets_.at(sheet).cells[{row, col}] = StyledCell{std::move(value), style};
}

const XlsxWorkbook::StyledCell* XlsxWorkbook::cell(std::size_t sheet, uint32_t row,
                                                   uint32_t col) const {
  // Looks only at cells placed by setCell(); values from appendRow() or insertRow() are not found.
  // The pointer refers to the stored cell, so a later setCell() at that position changes what it
  // shows.
  const auto& cells = sheets_.at(sheet).cells;
  auto it = cells.find({row, col});
  return it == cells.end() ? nullptr : &it->second;
}

void XlsxWorkbook::merge(std::size_t sheet, uint32_t firstRow, uint32_t firstCol, uint32_t lastRow,
                         uint32_t lastCol) {
  if (lastRow < firstRow || lastCol < firstCol || lastRow >= LXW_ROW_MAX || lastCol >= LXW_COL_MAX)
    throw std::out_of_range("xlsx: merge range");
  sheets_.at(sheet).merges.push_back({firstRow, firstCol, lastRow, lastCol});
}

void XlsxWorkbook::setColumnWidth(std::size_t sheet, uint32_t col, double width) {
  // A negative width is ignored and leaves an earlier setting in place, as does a negative height
  // below.
  if (width < 0) return;
  sheets_.at(sheet).widths[col] = width;
}

void XlsxWorkbook::setRowHeight(std::size_t sheet, uint32_t row, double height) {
  if (height < 0) return;
  sheets_.at(sheet).heights[row] = height;
}

void XlsxWorkbook::addChart(std::size_t sheet, XlsxChart chart) {
  // The last row and column are exclusive, so equal values would give a chart of no size and are
  // refused along with reversed ones.
  if (chart.lastRow <= chart.firstRow || chart.lastCol <= chart.firstCol)
    throw std::out_of_range("xlsx: chart anchor");
  sheets_.at(sheet).charts.push_back(std::move(chart));
}

std::size_t XlsxWorkbook::addSheet(std::string name) {
  if (!validSheetName(name)) throw std::invalid_argument("xlsx: invalid sheet name");
  sheets_.push_back(Sheet{std::move(name), {}, {}, {}, {}, {}, {}});
  return sheets_.size() - 1;
}

XlsxWorkbook::XlsxWorkbook() {
  sheets_.push_back(Sheet{"Sheet1", {}, {}, {}, {}, {}, {}});
}

void XlsxWorkbook::renameSheet(std::size_t sheet, std::string name) {
  if (!validSheetName(name)) throw std::invalid_argument("xlsx: invalid sheet name");
  sheets_.at(sheet).name = std::move(name);
}

void XlsxWorkbook::appendRow(std::size_t sheet, XlsxRow row) {
  sheets_.at(sheet).rows.push_back(std::move(row));
}

void XlsxWorkbook::insertRow(std::size_t sheet, std::size_t index, XlsxRow row) {
  auto& rows = sheets_.at(sheet).rows;
  // An index equal to the row count is allowed and appends. Rows after the insertion move down by
  // one, but cells, merges and charts keep their positions.
  if (index > rows.size()) throw std::out_of_range("xlsx: row index");
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
}

std::string XlsxWorkbook::encode() const {
  // Declared before the workbook and the input stream, so it is destroyed after them: the
  // directory exists until the bytes have been read, also when an exception is thrown.
  XlsxScratch scratch;
  lxw_workbook_options options{};
  // Constant-memory mode flushes rows as it moves on, which would forbid going back to earlier
  // rows as the merge and cell passes below do.
  options.constant_memory = LXW_FALSE;
  options.tmpdir = const_cast<char*>(scratch.dir().c_str());
  options.use_zip64 = LXW_FALSE;
  lxw_workbook* book = workbook_new_opt(scratch.file().c_str(), &options);
  if (!book) throw std::runtime_error("xlsx: cannot create the workbook");
  try {
    std::vector<lxw_format*> formats;
    formats.reserve(styles_.size());
    // Built in the order of styles_, so a style index picks the matching format directly.
    for (const auto& s : styles_) formats.push_back(makeFormat(book, s));
    auto formatOf = [&formats](int style) -> lxw_format* {
      return style < 0 ? nullptr : formats.at(static_cast<std::size_t>(style));
    };
    std::vector<lxw_worksheet*> worksheets;
    for (const auto& sheet : sheets_) {
      lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name.c_str());
      if (!ws) throw std::runtime_error("xlsx: cannot add sheet " + sheet.name);
      if (sheet.rows.size() > LXW_ROW_MAX) throw std::runtime_error("xlsx: too many rows");
      for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const auto& row = sheet.rows[r];
        if (row.size() > LXW_COL_MAX) throw std::runtime_error("xlsx: too many columns");
        for (std::size_t c = 0; c < row.size(); ++c) {
          const auto rr = static_cast<lxw_row_t>(r);
          const auto cc = static_cast<lxw_col_t>(c);
          if (const auto* text = std::get_if<std::string>(&row[c])) {
            // An empty text is still a (blank) string cell, never a formula.
            xlsxCheck(worksheet_write_string(ws, rr, cc, text->c_str(), nullptr), "text cell");
          } else {
            // Spreadsheet numbers are doubles, so integers are exact up to 2^53; 9007199254740993
            // would be stored as 9007199254740992.
            xlsxCheck(worksheet_write_number(
                          ws, rr, cc, static_cast<double>(std::get<int64_t>(row[c])), nullptr),
                      "number cell");
          }
        }
      }
      for (const auto& [col, width] : sheet.widths)
        xlsxCheck(worksheet_set_column(ws, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col),
                                       width, nullptr),
                  "column width");
      for (const auto& [row, height] : sheet.heights)
        xlsxCheck(worksheet_set_row(ws, row, height, nullptr), "row height");
      // Merges must precede the cell pass. Merging writes an empty text into the first cell, which
      // the pass below then overwrites with the real value; the other way round the value would be
      // lost. The first cell's format is given to the whole range so that borders and fill cover
      // it.
      for (const auto& m : sheet.merges) {
        const StyledCell* first = nullptr;
        if (auto it = sheet.cells.find({m.firstRow, m.firstCol}); it != sheet.cells.end())
          first = &it->second;
        xlsxCheck(worksheet_merge_range(ws, m.firstRow, static_cast<lxw_col_t>(m.firstCol),
                                        m.lastRow, static_cast<lxw_col_t>(m.lastCol), "",
                                        formatOf(first ? first->style : -1)),
                  "merge");
      }
      for (const auto& [pos, styled] : sheet.cells) {
        const lxw_row_t rr = pos.first;
        const auto cc = static_cast<lxw_col_t>(pos.second);
        lxw_format* f = formatOf(styled.style);
        if (const auto* text = std::get_if<std::string>(&styled.value)) {
          xlsxCheck(worksheet_write_string(ws, rr, cc, text->c_str(), f), "text cell");
        } else if (const auto* i = std::get_if<int64_t>(&styled.value)) {
          xlsxCheck(worksheet_write_number(ws, rr, cc, static_cast<double>(*i), f), "number cell");
        } else if (const auto* d = std::get_if<double>(&styled.value)) {
          xlsxCheck(worksheet_write_number(ws, rr, cc, *d, f), "number cell");
        } else {
          const auto& t = std::get<XlsxDateTime>(styled.value);
          // The library stores a date as a serial number, so the style needs a date number format
          // for the cell to read as a date.
          lxw_datetime when{t.year, t.month,  t.day,
                            t.hour, t.minute, static_cast<double>(t.second)};
          xlsxCheck(worksheet_write_datetime(ws, rr, cc, &when, f), "date cell");
        }
      }
      // Sizes for columns and rows without their own setting fall back to the library's defaults,
      // so a chart's extent can be summed over any cells.
      auto width = [&sheet](uint32_t col) {
        auto it = sheet.widths.find(col);
        return columnPixels(it == sheet.widths.end() ? LXW_DEF_COL_WIDTH : it->second);
      };
      auto height = [&sheet](uint32_t row) {
        auto it = sheet.heights.find(row);
        return rowPixels(it == sheet.heights.end() ? LXW_DEF_ROW_HEIGHT : it->second);
      };
      for (const auto& ch : sheet.charts) {
        const uint8_t kind = ch.type == XlsxChartType::line     ? LXW_CHART_LINE
                             : ch.type == XlsxChartType::column ? LXW_CHART_COLUMN
                                                                : LXW_CHART_BAR;
        lxw_chart* chart = workbook_add_chart(book, kind);
        if (!chart) throw std::runtime_error("xlsx: cannot add a chart");
        lxw_chart_series* series =
            chart_add_series(chart, ch.categories.c_str(), ch.values.c_str());
        if (!series) throw std::runtime_error("xlsx: cannot add a series");
        chart_series_set_name(series, ch.seriesName.c_str());
        chart_title_set_name(chart, ch.title.c_str());
        double w = 0, h = 0;
        // The library sizes charts by scale, so the covered cells are summed in pixels and divided
        // by the default size. Six default columns give 6 * 64 = 384, a scale of 0.8; eighteen
        // default rows give 18 * 20 = 360, a scale of 1.25.
        for (uint32_t c = ch.firstCol; c < ch.lastCol; ++c) w += width(c);
        for (uint32_t r = ch.firstRow; r < ch.lastRow; ++r) h += height(r);
        lxw_chart_options options{};
        options.x_scale = w / kChartDefaultWidth;
        options.y_scale = h / kChartDefaultHeight;
        xlsxCheck(worksheet_insert_chart_opt(ws, ch.firstRow, static_cast<lxw_col_t>(ch.firstCol),
                                             chart, &options),
                  "chart");
      }
      worksheets.push_back(ws);
    }
    // An index beyond the last sheet is ignored, and the file then opens on the first one.
    if (activeSheet_ < worksheets.size()) worksheet_activate(worksheets[activeSheet_]);
  } catch (...) {
    // Closing is also what frees the workbook with its formats and charts. Its status is dropped
    // so that the first error is the one reported.
    workbook_close(book);
    throw;
  }
  // Stands outside the try block because closing frees the workbook even when it fails; a throw
  // from here must not lead to a second close. The file is complete only after this call, so
  // reading has to follow it.
  xlsxCheck(workbook_close(book), "encode");
  std::ifstream in(scratch.file(), std::ios::binary);
  if (!in) throw std::runtime_error("xlsx: cannot read the encoded workbook");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace pexaro
