#include "features/screens/simulations/services/simulation_export_service.h"

#include <glib.h>

#include <exception>

#include <fmt/format.h>

#include "core/log/log.h"
#include "core/platform/downloads_folder.h"
#include "core/time/clock.h"
#include "core/utils/date_time.h"
#include "core/utils/plugin_channel.h"
#include "core/utils/study_day.h"
#include "core/utils/tag_label.h"
#include "engine/plugin_channels.h"
#include "features/screens/simulations/models/simulation_json.h"
#include "features/screens/simulations/models/simulation_stats_reading.h"
#include "features/screens/simulations/services/simulation_service.h"

namespace pexaro {

namespace {

std::string exportText(const Json& row, std::string_view key) {
  const Json* v = json_kinds::present(row, key);
  return v ? sim_json::textFormOf(*v) : std::string();
}

std::string exportDate(const Json& row) {
  const Json* v = json_kinds::present(row, "completed_at");
  if (!v) return {};
  auto parsed = DateTime::parseIso(sim_json::textFormOf(*v));
  if (!parsed) return {};
  // A time with its zone is dated on the study clock (the day the app names); one written
  // without a zone is kept as written.
  const auto f = parsed->isUtc() ? StudyDay::at(*parsed) : parsed->fields();
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}", f.day, f.month, f.year, f.hour, f.minute);
}

// Zero or absent reads as an empty text cell.
XlsxCell exportOptionalInt(const Json& row, std::string_view key) {
  const int64_t v = sim_stats::numberOrNull(row, key).value_or(0);
  if (v == 0) return std::string();
  return v;
}

std::string exportTags(const Json& row) {
  const Json* tags = json_kinds::present(row, "tags");
  if (!tags) return {};
  if (!tags->is_array()) throw RecordFormatError("\"tags\" is not a list");
  std::string out;
  for (const auto& t : *tags) {
    if (!out.empty()) out += ", ";
    out += tagLabel(sim_json::textFormOf(t));
  }
  return out;
}

XlsxRow exportRow(const Json& row) {
  if (!row.is_object()) throw RecordFormatError("a raw row is not a map");
  XlsxRow cells;
  cells.reserve(15);
  cells.emplace_back(exportDate(row));
  cells.emplace_back(exportText(row, "title"));
  cells.emplace_back(std::string(sim_stats::flag(row, "is_multiplayer") ? "sim" : "não"));
  const Json* source = json_kinds::present(row, "source");
  const bool enem = source && source->is_string() && source->get<std::string>() == "enem";
  cells.emplace_back(std::string(enem ? "ENEM" : "Olimpíada"));
  cells.emplace_back(exportText(row, "olympiad"));
  cells.emplace_back(sim_stats::numberOrNull(row, "question_order").value_or(0));
  cells.push_back(exportOptionalInt(row, "question_year"));
  cells.push_back(exportOptionalInt(row, "level"));
  cells.push_back(exportOptionalInt(row, "stage"));
  cells.emplace_back(exportText(row, "discipline"));
  cells.emplace_back(exportText(row, "subarea"));
  cells.emplace_back(exportTags(row));
  cells.push_back(exportOptionalInt(row, "difficulty"));
  cells.emplace_back(std::string(sim_stats::flag(row, "is_correct") ? "sim" : "não"));
  cells.emplace_back(sim_stats::numberOrNull(row, "seconds").value_or(0));
  return cells;
}

}  // namespace

const std::vector<std::string>& SimulationExportService::headers() {
  static const std::vector<std::string> h = {"Data",
                                             "Simulado",
                                             "Com sala",
                                             "Fonte",
                                             "Prova",
                                             "Questão nº",
                                             "Ano da questão",
                                             "Nível",
                                             "Fase",
                                             "Área",
                                             "Subárea",
                                             "Assuntos",
                                             "Dificuldade (1-10)",
                                             "Acertou",
                                             "Tempo (s)"};
  return h;
}

XlsxWorkbook SimulationExportService::buildWorkbook(const std::vector<Json>& rows) {
  XlsxWorkbook book;
  book.renameSheet(0, kSheetName);
  XlsxRow header;
  for (const auto& h : headers()) header.emplace_back(h);
  book.appendRow(0, std::move(header));
  for (const auto& row : rows) book.insertRow(0, book.rowCount(0), exportRow(row));
  return book;
}

std::string SimulationExportService::fileName(int64_t epochMs) {
  // Named on the study clock, as every day the app shows.
  const auto f = StudyDay::at(DateTime::fromEpochMs(epochMs));
  return fmt::format("simulados-pexaro-{:04}{:02}{:02}-{:02}{:02}.xlsx", f.year, f.month, f.day,
                     f.hour, f.minute);
}

SimulationExportService& SimulationExportService::instance() {
  static SimulationExportService service([] { return SimulationService::instance().getRawRows(); },
                                         saveThroughDialog);
  return service;
}

Task<std::optional<std::string>> SimulationExportService::exportAll() {
  auto fetched = co_await rows_();
  if (!fetched.ok()) co_return fetched.error;
  if (!fetched.data || fetched.data->empty()) co_return std::string("empty");
  std::string bytes;
  std::string name;
  try {
    bytes = buildWorkbook(*fetched.data).encode();
    name = fileName(Clock::instance().nowMs());
  } catch (const std::exception& e) {
    debugLog("⚠️ exportação: {}", e.what());
    co_return std::string("export_failed");
  }
  std::optional<FileSaveOutcome> outcome;
  try {
    outcome = co_await saver_(std::move(bytes), name, "xlsx", kXlsxMime);
  } catch (const std::exception& e) {
    debugLog("⚠️ exportação: salvar: {}", e.what());
  }
  if (!outcome) co_return std::string("export_failed");
  if (!*outcome) co_return std::string("cancelled");
  lastSavedPath_ = **outcome;
  co_return std::nullopt;
}

Task<FileSaveOutcome> saveThroughDialog(std::string bytes, std::string fileName,
                                        std::string extension, std::string mime) {
  nlohmann::json ask{{"title", "Salvar planilha"},
                     {"acceptLabel", "Salvar"},
                     {"suggestedName", fileName},
                     {"filters", nlohmann::json::array({{{"label", "Planilha do Excel"},
                                                         {"patterns", {"*." + extension}},
                                                         {"mimeTypes", {mime}}}})}};
  if (const auto downloads = downloadsFolder()) ask["initialDirectory"] = *downloads;
  nlohmann::json chosen = co_await invokePlugin(std::string(PEXARO_CHANNEL_FILE_SELECTOR),
                                                std::string("saveFile"), std::move(ask));
  // A closed dialog answers nothing: nothing is written.
  if (!chosen.is_string() || chosen.get<std::string>().empty()) co_return std::nullopt;
  gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  nlohmann::json write{{"path", chosen.get<std::string>()}, {"data", std::string(b64)}};
  g_free(b64);
  nlohmann::json saved = co_await invokePlugin(std::string(PEXARO_CHANNEL_FILE_SAVER),
                                               std::string("saveBytes"), std::move(write));
  co_return saved.is_string() ? saved.get<std::string>() : chosen.get<std::string>();
}

}  // namespace pexaro
