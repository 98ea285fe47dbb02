/*
 * Keeps sheets as rows in memory and turns them into XLSX bytes only in encode, which leaves the
 * workbook unchanged. The encoder writes to a file, so encode makes a temporary directory, writes
 * the cells, closes the book and reads the file back. The directory object is declared first in
 * encode and so destroyed last, on success and on failure alike.
 */
#include "core/export/xlsx_workbook.h"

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
    char* dir = g_dir_make_tmp("pexaro-xlsx-XXXXXX", &error);
    if (!dir) {
      // The text is copied first because g_clear_error frees the message it came from.
      std::string message = error ? error->message : "sem pasta temporária";
      g_clear_error(&error);
      throw std::runtime_error("xlsx: " + message);
    }
    dir_ = dir;
    g_free(dir);
    file_ = dir_ + "/book.xlsx";
  }
  ~XlsxScratch() {
    // The file goes first, since g_rmdir removes only an empty directory. Results are ignored:
    // after an early failure there may be no file.
    g_remove(file_.c_str());
    g_rmdir(dir_.c_str());
  }
  XlsxScratch(const XlsxScratch&) = delete;
  XlsxScratch& operator=(const XlsxScratch&) = delete;
  const std::string& file() const { return file_; }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_, file_;
};

void xlsxCheck(lxw_error status, const char* what) {
  if (status != LXW_NO_ERROR)
    throw std::runtime_error(std::string("xlsx: ") + what + ": " + lxw_strerror(status));
}

}  // namespace

XlsxWorkbook::XlsxWorkbook() { sheets_.push_back(Sheet{"Sheet1", {}}); }

void XlsxWorkbook::renameSheet(std::size_t sheet, std::string name) {
  // Counts characters, not bytes: 31 letters "ç" take 62 bytes in UTF-8 and still pass.
  if (name.empty() || g_utf8_strlen(name.c_str(), -1) > 31 ||
      name.find_first_of("[]:*?/\\") != std::string::npos)
    throw std::invalid_argument("xlsx: invalid sheet name");
  sheets_.at(sheet).name = std::move(name);
}

void XlsxWorkbook::appendRow(std::size_t sheet, XlsxRow row) {
  sheets_.at(sheet).rows.push_back(std::move(row));
}

void XlsxWorkbook::insertRow(std::size_t sheet, std::size_t index, XlsxRow row) {
  auto& rows = sheets_.at(sheet).rows;
  // An index equal to the size appends: with 3 rows, 3 is accepted and 4 throws before an iterator
  // past the end is formed.
  if (index > rows.size()) throw std::out_of_range("xlsx: row index");
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
}

std::string XlsxWorkbook::encode() const {
  XlsxScratch scratch;
  lxw_workbook_options options{};
  options.constant_memory = LXW_FALSE;
  options.tmpdir = const_cast<char*>(scratch.dir().c_str());
  options.use_zip64 = LXW_FALSE;
  lxw_workbook* book = workbook_new_opt(scratch.file().c_str(), &options);
  if (!book) throw std::runtime_error("xlsx: cannot create the workbook");
  try {
    for (const auto& sheet : sheets_) {
      lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name.c_str());
      if (!ws) throw std::runtime_error("xlsx: cannot add sheet " + sheet.name);
      if (sheet.rows.size() > LXW_ROW_MAX) throw std::runtime_error("xlsx: too many rows");
      for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const auto& row = sheet.rows[r];
        // Checked before the cast below, because lxw_col_t has 16 bits and column 65536 would wrap
        // to 0.
        if (row.size() > LXW_COL_MAX) throw std::runtime_error("xlsx: too many columns");
        for (std::size_t c = 0; c < row.size(); ++c) {
          const auto rr = static_cast<lxw_row_t>(r);
          const auto cc = static_cast<lxw_col_t>(c);
          if (const auto* text = std::get_if<std::string>(&row[c])) {
            // An empty text is still a (blank) string cell, never a formula.
            xlsxCheck(worksheet_write_string(ws, rr, cc, text->c_str(), nullptr), "text cell");
          } else {
            xlsxCheck(worksheet_write_number(ws, rr, cc,
                                             static_cast<double>(std::get<int64_t>(row[c])),
                                             nullptr),
                      "number cell");
          }
        }
      }
    }
  } catch (...) {
    // Closing is also what frees the book, so it is needed here; its status is dropped to let the
    // first error travel on.
    workbook_close(book);
    throw;
  }
  // The file is assembled during the close, so it can be read only afterwards.
  xlsxCheck(workbook_close(book), "encode");
  std::ifstream in(scratch.file(), std::ios::binary);
  if (!in) throw std::runtime_error("xlsx: cannot read the encoded workbook");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace pexaro
