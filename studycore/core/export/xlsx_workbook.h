#pragma once
// A small spreadsheet writer: named sheets of text and integer cells, encoded as XLSX bytes.
// Text cells are always strings, never formulas.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace pexaro {

using XlsxCell = std::variant<std::string, int64_t>;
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

  // The XLSX file's bytes; throws std::runtime_error when encoding fails.
  std::string encode() const;

 private:
  struct Sheet {
    std::string name;
    std::vector<XlsxRow> rows;
  };
  std::vector<Sheet> sheets_;
};

}  // namespace pexaro
