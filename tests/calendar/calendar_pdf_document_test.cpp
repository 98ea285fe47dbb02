// The calendar PDF read back with poppler: the cover, the content pages with their running
// footer ("Página N de M", the cover counted), the texts of the events and the link targets.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "calendar_fixture.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_assets.h"
#include "features/screens/calendar/services/calendar_pdf_document.h"
#include "pexaro_tree_paths.h"
#include "support/main_loop.h"
#include "support/pdf_read_back.h"

namespace pexaro {
namespace {

using test::pdfHas;
using test::pdfRead;
using test::PdfReadBack;

// Kept for a look: build/test/test-output/calendar/<name>.
void pdfKeep(const std::string& bytes, const std::string& name) {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "calendar";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

class CalendarPdfDocumentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerAppFonts((appDataDir() / "fonts").string()); }
  CalendarPdfInput input(const std::vector<CalendarEvent>& events, CalendarPdfScope scope) {
    CalendarPdfInput in;
    in.fontBytes = test::runTask(loadPdfFontBytes());
    in.brand = test::runTask(loadPdfBrand());
    in.data = CalendarPdfData::fromEvents(events, scope);
    return in;
  }
  test::FakeClock clock_{test::calFixtureNowMs()};
};

std::vector<CalendarEvent> pdfFixtureEvents() {
  std::vector<CalendarEvent> events;
  for (const auto& row : test::calFixtureRows()) events.push_back(CalendarEvent::fromJson(row));
  events[1].officialUrl = "  https://www.obmep.org.br/inscricoes ";
  events[2].officialUrl = "httpx://oba.org.br";
  return events;
}

TEST_F(CalendarPdfDocumentTest, CoverPagesFooterTextsAndLinks) {
  auto events = pdfFixtureEvents();
  // Enough long-titled rows to fill several pages.
  for (int i = 0; i < 60; ++i) {
    CalendarEvent e = events[6];
    e.type = i % 2 ? CalendarEventType::outro : CalendarEventType::gabarito;
    e.id = "extra-" + std::to_string(i);
    e.title = "Etapa regional " + std::to_string(i) +
              " com um título bem comprido que precisa quebrar em mais de uma linha sem sair da "
              "coluna da tabela";
    e.startDate = DateTime::local(2026, 4 + i % 6, 1 + i % 27);
    e.endDate = e.startDate;
    events.push_back(e);
  }
  const std::string bytes = buildCalendarPdf(input(events, CalendarPdfScope::all));
  ASSERT_GT(bytes.size(), 1000u);
  pdfKeep(bytes, "calendario-completo.pdf");
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  PdfReadBack pdf = pdfRead(bytes);
  ASSERT_GE(pdf.pages, 3);
  const std::string& cover = pdf.texts[0];
  for (const char* t : {"TODAS AS DATAS DAS OLIMPÍADAS, EM UM SÓ LUGAR", "Calendário", "Olímpico",
                        "2026", "Gerado em 10 de março de 2026", "OLIMPÍADAS INCLUÍDAS", "OBMEP",
                        "datas no total", "Aviso importante"})
    EXPECT_TRUE(pdfHas(cover, t)) << t;
  EXPECT_FALSE(pdfHas(cover, "Página"));
  for (int p = 1; p < pdf.pages; ++p)
    EXPECT_TRUE(pdfHas(pdf.texts[p],
                       "Página " + std::to_string(p + 1) + " de " + std::to_string(pdf.pages)))
        << "page " << p + 1;
  const std::string& first = pdf.texts[1];
  for (const char* t :
       {"Calendário Olímpico 2026", "Período para se inscrever", "Outras datas importantes",
        "Provas para ficar de olho", "3 provas", "Mês a mês", "Fevereiro 2026", "1 data", "passou"})
    EXPECT_TRUE(pdfHas(first, t)) << t;
  std::string all;
  for (const auto& t : pdf.texts) all += t;
  EXPECT_TRUE(pdfHas(all, "Março 2026"));
  EXPECT_TRUE(pdfHas(all, "ins-open"));
  EXPECT_TRUE(pdfHas(all, "Inscrição pela escola"));
  EXPECT_TRUE(pdfHas(all, "Etapa regional 59"));
  EXPECT_TRUE(pdfHas(all, "Datas sempre atualizadas, com lembrete no celular"));
  // Links: the trimmed official address, no link for a scheme that only starts with "http",
  // the home page in every footer and the calendar page behind the QR code.
  std::set<std::string> uris;
  for (const auto& u : pdf.uris) uris.insert(u.begin(), u.end());
  EXPECT_TRUE(uris.count("https://www.obmep.org.br/inscricoes"));
  EXPECT_FALSE(uris.count("httpx://oba.org.br"));
  EXPECT_TRUE(uris.count(kCalendarPdfPageUrl));
  for (int p = 1; p < pdf.pages; ++p) EXPECT_TRUE(pdf.uris[p].count(kCalendarPdfHomeUrl)) << p;
}

TEST_F(CalendarPdfDocumentTest, NothingLeftGivesTheCoverAlone) {
  auto events = pdfFixtureEvents();
  std::vector<CalendarEvent> past{events[0]};
  PdfReadBack pdf = pdfRead(buildCalendarPdf(input(past, CalendarPdfScope::upcoming)));
  ASSERT_EQ(pdf.pages, 1);
  EXPECT_TRUE(pdfHas(pdf.texts[0], "Esta edição traz só o que ainda vai acontecer"));
  EXPECT_FALSE(pdfHas(pdf.texts[0], "OLIMPÍADAS INCLUÍDAS"));
  EXPECT_TRUE(pdfHas(pdf.texts[0], "Aviso importante"));
  // Built on the main loop a slice at a time, as the app does: the same document.
  CalendarPdfInput in = input(events, CalendarPdfScope::upcoming);
  const std::string bytes = test::runTask(buildCalendarPdfOnLoop(in));
  pdfKeep(bytes, "calendario-proximos.pdf");
  PdfReadBack upcoming = pdfRead(bytes);
  ASSERT_GE(upcoming.pages, 2);
  EXPECT_FALSE(pdfHas(upcoming.texts[1], "passou"));
  EXPECT_TRUE(pdfHas(upcoming.texts[1], "Página 2 de " + std::to_string(upcoming.pages)));
  EXPECT_TRUE(pdfHas(upcoming.texts[1], "2 provas"));
}

}  // namespace
}  // namespace pexaro
