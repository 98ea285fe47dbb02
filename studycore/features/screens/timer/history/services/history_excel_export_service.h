#pragma once
// The focus history as a workbook of four sheets (Resumo, Graficos, Analises, Sessoes), written
// into the desktop's downloads folder without a dialog.

#include <optional>
#include <string>

#include "core/async/task.h"
#include "features/exports/xlsx_workbook.h"
#include "features/screens/timer/history/models/export_data.h"
#include "features/screens/timer/history/services/history_text_export_service.h"

namespace pexaro {

// The last data rows (one-based) of the six tables of "Analises"; 2 for a table without rows.
struct ExportAnalysisRanges {
  uint32_t daily = 2, activity = 2, hourly = 2, monthly = 2, weekday = 2, tags = 2;
  bool operator==(const ExportAnalysisRanges&) const = default;
};

class HistoryExcelExportService {
 public:
  static constexpr const char* kSaveError = "Não deu para exportar. Tente de novo.";

  // `downloadsDir`: where the file goes (the desktop's downloads folder when none).
  explicit HistoryExcelExportService(std::optional<std::string> downloadsDir = std::nullopt,
                                     ExportActivityLabel label = defaultExportActivityLabel())
      : downloadsDir_(std::move(downloadsDir)), label_(std::move(label)) {}

  // The full path of the written file. Throws when there is no downloads folder or the file
  // could not be written; a file already there is replaced only by a complete one.
  Task<std::string> save(ExportData data);
  std::string saveAt(const ExportData& data, const DateTime& now);

  XlsxWorkbook buildWorkbook(const ExportData& data, const DateTime& now,
                             ExportAnalysisRanges* ranges = nullptr) const;
  // "<user>-yyyyMMdd-HHmm-Focus-Pexaro.xlsx".
  static std::string fileName(const ExportData& data, const DateTime& now);
  static std::string fileUserName(const ExportData& data);
  static std::string displayUser(const ExportData& data);
  // 0 is A, 25 is Z, 26 is AA.
  static std::string columnName(uint32_t column);
  // "Analises!$C$3:$C$10".
  static std::string range(uint32_t column, uint32_t lastRow);
  // "1.5h".
  static std::string formatHours(int64_t minutes);

 private:
  std::optional<std::string> downloadsDir_;
  ExportActivityLabel label_;
};

}  // namespace pexaro
