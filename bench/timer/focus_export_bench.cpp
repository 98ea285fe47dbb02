// A year of focus (2000 sessions) becomes the export data and the four-sheet workbook with its
// five charts, against an anchor: a bare libxlsxwriter loop writing the same session cells.

#include <benchmark/benchmark.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <xlsxwriter.h>

#include <string>
#include <vector>

#include "features/screens/timer/history/services/history_excel_export_service.h"
#include "features/screens/timer/history/services/history_export_service.h"

namespace pexaro {
namespace {

// Both benchmarks make the same 2000 sessions before their loop, by arithmetic on the index, so
// nothing varies between runs. The first derives the figures from the sessions in every iteration
// and encodes the workbook to bytes. The second works out little more than the cell values and
// writes a real file to a temporary folder, which it deletes again, so its time includes disk
// work.
std::vector<TimerSessionEntry> yearOfSessions() {
  std::vector<TimerSessionEntry> out;
  const char* activities[] = {"estudo", "leitura", "revisao", "exercicios"};
  const char* tags[] = {"Matemática", "Física", "Química", "Biologia", "Redação", "ENEM"};
  for (int i = 0; i < 2000; ++i) {
    TimerSessionEntry s;
    s.id = "sessao-" + std::to_string(i);
    // The day wraps after 365 sessions, so the list is not in date order: session 365 is back on 1
    // January, at 19:35. The first 175 days get six sessions, the others five.
    s.startedAt = DateTime::local(2026, 1, 1, 6 + i % 16, (i * 7) % 60)
                      .addUs(static_cast<int64_t>(i % 365) * 86'400'000'000LL);
    s.durationSeconds = 900 + (i * 97) % 5400;
    s.activityType = activities[i % 4];
    s.tags = {tags[i % 6], tags[(i / 6) % 6]};
    if (i % 3 == 0) s.notes = "Revisão de " + std::string(tags[i % 6]);
    if (i % 2) {
      s.mode = TimerMode::pomodoro;
      s.pomodoroSessionNumber = 1 + i % 4;
    }
    out.push_back(std::move(s));
  }
  return out;
}

void BM_FocusWorkbook(benchmark::State& state) {
  const auto sessions = yearOfSessions();
  // A fixed "now" keeps the period's range the same whatever day the benchmark runs.
  const DateTime now = DateTime::local(2026, 12, 16, 20);
  HistoryExcelExportService service(std::nullopt,
                                    [](std::string_view k) { return std::string(k); });
  for (auto _ : state) {
    ExportData d;
    d.selection = {ExportPeriod::thisYear, std::nullopt};
    // Has to be a copy, as the next iteration needs the list again; its cost is part of the time.
    d.sessions = sessions;
    d.stats = HistoryExportService::computeStats(d.sessions);
    d.dailyMinutes =
        HistoryExportService::computeDailyMinutes(d.sessions, d.selection.effectiveRangeAt(now));
    d.hourlyMinutes = HistoryExportService::computeMinutesByHour(d.sessions);
    // Built from the daily minutes, so those must be filled in first.
    d.monthlyMinutes = HistoryExportService::monthlyFromDaily(d.dailyMinutes);
    std::string bytes = service.buildWorkbook(d, now).encode();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_FocusWorkbook)->Unit(benchmark::kMillisecond);

// The anchor: the same 2000 x 13 session cells written straight through the library.
void BM_BareXlsxLoop(benchmark::State& state) {
  const auto sessions = yearOfSessions();
  for (auto _ : state) {
    char* dir = g_dir_make_tmp("pexaro-bench-XXXXXX", nullptr);
    const std::string file = std::string(dir) + "/b.xlsx";
    lxw_workbook* book = workbook_new(file.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(book, "Sessoes");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy hh:mm");
    for (size_t i = 0; i < sessions.size(); ++i) {
      const auto& s = sessions[i];
      const CivilDateTime f = s.startedAt.toLocal().fields();
      lxw_datetime when{f.year, f.month, f.day, f.hour, f.minute, 0};
      // Rows count from 0: session 0 goes to row 4, the sheet's fifth, and session 1999 to row
      // 2003.
      const auto r = static_cast<lxw_row_t>(i + 4);
      worksheet_write_datetime(ws, r, 0, &when, date);
      worksheet_write_datetime(ws, r, 1, &when, date);
      worksheet_write_datetime(ws, r, 2, &when, date);
      worksheet_write_string(ws, r, 3, "Segunda", nullptr);
      worksheet_write_string(ws, r, 4, "08:00", nullptr);
      // Whole minutes here, fractions in the next cell: session 1 lasts 997 s, which gives 16
      // minutes and about 0.277 hours.
      worksheet_write_number(ws, r, 5, static_cast<double>(s.durationSeconds / 60), nullptr);
      worksheet_write_number(ws, r, 6, s.durationSeconds / 3600.0, nullptr);
      worksheet_write_string(ws, r, 7, "Pomodoro", nullptr);
      worksheet_write_string(ws, r, 8, s.activityType.c_str(), nullptr);
      worksheet_write_string(ws, r, 9, s.tags[0].c_str(), nullptr);
      worksheet_write_string(ws, r, 10, s.notes ? s.notes->c_str() : "", nullptr);
      worksheet_write_number(ws, r, 11, 1, nullptr);
      worksheet_write_string(ws, r, 12, s.id.c_str(), nullptr);
    }
    // Closing is what assembles and writes the file, and it frees the book with its sheet and
    // format. It must come before the removal, and the folder goes last because only an empty one
    // can be removed.
    workbook_close(book);
    g_remove(file.c_str());
    g_rmdir(dir);
    g_free(dir);
  }
}
BENCHMARK(BM_BareXlsxLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pexaro
