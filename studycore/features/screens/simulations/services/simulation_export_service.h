#pragma once
// Every answered question of the finished mock exams, one row each, in a workbook handed to the
// file saver.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/models/json_kinds.h"
#include "features/exports/xlsx_workbook.h"
#include "features/screens/simulations/services/simulation_result.h"

namespace pexaro {

// Where the file was written; none when the student closed the dialog without choosing.
using FileSaveOutcome = std::optional<std::string>;

// Takes the bytes, the suggested file name, the extension and the MIME type; may throw.
using FileSaver = std::function<Task<FileSaveOutcome>(std::string bytes, std::string fileName,
                                                      std::string extension, std::string mime)>;

class SimulationExportService {
 public:
  static constexpr const char* kSheetName = "Questoes";
  static constexpr const char* kXlsxMime =
      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
  using RowSource = std::function<Task<SimulationResult<std::vector<Json>>>()>;

  SimulationExportService(RowSource rows, FileSaver saver)
      : rows_(std::move(rows)), saver_(std::move(saver)) {}
  // Over the mock-exam client's raw rows, saving where the save dialog says.
  static SimulationExportService& instance();
  void setSaver(FileSaver saver) { saver_ = std::move(saver); }

  // None on success; "empty", "cancelled", "export_failed" or the fetch's error code.
  Task<std::optional<std::string>> exportAll();
  // Where the last successful export went.
  const std::optional<std::string>& lastSavedPath() const { return lastSavedPath_; }

  static const std::vector<std::string>& headers();
  // Throws RecordFormatError on a row of an unexpected kind.
  static XlsxWorkbook buildWorkbook(const std::vector<Json>& rows);
  // "simulados-pexaro-" + local yyyyMMdd-HHmm + ".xlsx".
  static std::string fileName(int64_t epochMs);

 private:
  RowSource rows_;
  FileSaver saver_;
  std::optional<std::string> lastSavedPath_;
};

// Asks where through the file selector's save dialog (in Downloads, under the suggested name) and
// writes there through the file saver, which replaces the file only once it is complete.
Task<FileSaveOutcome> saveThroughDialog(std::string bytes, std::string fileName,
                                        std::string extension, std::string mime);

}  // namespace pexaro
