// The calendar PDF of 200 events, as the background worker builds it: content pages with the
// running header and footer, two passes for "Página N de M", links, the QR block.
//   pdf:    buildCalendarPdf of the content, fonts and brand images;
//   anchor: the same texts set one per line with Pango on a Cairo PDF, without layout.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <fmt/format.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_once.h"
#include "core/async/task.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_assets.h"
#include "features/screens/calendar/services/calendar_pdf_document.h"
#include "plain_pdf.h"

namespace {

using namespace pexaro;

CalendarPdfInput calBenchInput() {
  static const bool ready = [] {
    // The assets of the test tree: bench/ and bin/ are siblings.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    const auto data = exe.parent_path().parent_path() / "bin" / "data";
    setenv("PEXARO_DATA_DIR", data.c_str(), 0);
    registerAppFonts((appDataDir() / "fonts").string());
    return true;
  }();
  (void)ready;
  std::vector<CalendarEvent> events;
  const CalendarEventType types[] = {CalendarEventType::inscricao, CalendarEventType::prova,
                                     CalendarEventType::gabarito, CalendarEventType::resultado};
  for (int i = 0; i < 200; ++i) {
    CalendarEvent e;
    e.id = fmt::format("e{}", i);
    e.olympiadId = fmt::format("o{}", i % 12);
    e.olympiad = OlympiadInfo{e.olympiadId,
                              "Olimpíada " + std::to_string(i % 12),
                              "OB" + std::to_string(i % 12),
                              "ob" + std::to_string(i % 12),
                              {}};
    e.type = types[i % 4];
    e.stage = i % 3;
    e.title = "Etapa " + std::to_string(i) + " da olimpíada, com prazo e local definidos no edital";
    e.startDate = DateTime::local(2026, 1 + i % 12, 1 + i % 28, i % 2 ? 9 : 0);
    e.endDate = e.startDate.addUs((i % 5) * 86'400'000'000LL);
    e.allDay = i % 2 == 0;
    e.officialUrl = "https://www.olimpiada" + std::to_string(i % 12) + ".org.br/";
    events.push_back(e);
  }
  CalendarPdfInput in;
  in.data = CalendarPdfData::fromEvents(events, CalendarPdfScope::all);
  auto fonts = [](CalendarPdfInput* target) -> Task<void> {
    target->fontBytes = co_await loadPdfFontBytes();
    target->brand = co_await loadPdfBrand();
  };
  spawn(fonts(&in));  // both loads complete without waiting on anything
  return in;
}

void BM_CalendarPdf200(benchmark::State& state) {
  const CalendarPdfInput in = calBenchInput();
  for (auto _ : state) benchmark::DoNotOptimize(buildCalendarPdf(in).size());
}
BENCHMARK(BM_CalendarPdf200)->Unit(benchmark::kMillisecond);

void BM_CalendarPdfAnchor(benchmark::State& state) {
  const CalendarPdfInput in = calBenchInput();
  for (auto _ : state) {
    bench::PlainPdf pdf;
    for (const auto& m : in.data.months)
      for (const auto& r : m.rows) pdf.line(r.dayLabel + " " + r.title, "Poppins 9", 0, 2);
    benchmark::DoNotOptimize(pdf.finish().size());
  }
}
BENCHMARK(BM_CalendarPdfAnchor)->Unit(benchmark::kMillisecond);

}  // namespace
