// The content of the calendar PDF on a fixed clock (Tuesday, 10 March 2026, noon).

#include <gtest/gtest.h>

#include "calendar_fixture.h"
#include "features/screens/calendar/models/calendar_pdf_data.h"

namespace pexaro {
namespace {

CalendarEvent pdfEvent(const std::string& title, CalendarEventType type, DateTime start,
                       DateTime end, bool allDay = true) {
  CalendarEvent e;
  e.id = title;
  e.title = title;
  e.type = type;
  e.startDate = start;
  e.endDate = end;
  e.allDay = allDay;
  return e;
}

OlympiadInfo pdfOlympiad(const std::string& shortName) {
  return OlympiadInfo{shortName, "Olimpíada " + shortName, shortName, shortName, std::nullopt};
}

class CalendarPdfDataTest : public ::testing::Test {
 protected:
  test::FakeClock clock_{test::calFixtureNowMs()};
};

TEST_F(CalendarPdfDataTest, ScopeOrderMonthsAndCounts) {
  using T = CalendarEventType;
  std::vector<CalendarEvent> events{
      pdfEvent("prova a", T::prova, DateTime::local(2026, 3, 20, 9),
               DateTime::local(2026, 3, 20, 12), false),
      pdfEvent("Ontem", T::resultado, DateTime::local(2026, 3, 9),
               DateTime::local(2026, 3, 9, 23, 59)),
      pdfEvent("Prova A", T::prova, DateTime::local(2026, 3, 20, 9),
               DateTime::local(2026, 3, 20, 12), false),
      pdfEvent("Hoje", T::inscricao, DateTime::local(2026, 3, 1), DateTime::local(2026, 3, 10)),
      pdfEvent("Dezembro", T::outro, DateTime::local(2025, 12, 5), DateTime::local(2025, 12, 5)),
      pdfEvent("prova B", T::prova, DateTime::local(2026, 3, 20, 9),
               DateTime::local(2026, 3, 20, 12), false),
      pdfEvent("Janeiro", T::gabarito, DateTime::local(2027, 1, 7), DateTime::local(2027, 1, 7)),
  };
  events[0].olympiad = pdfOlympiad("obmep");
  events[2].olympiad = pdfOlympiad("OBA");
  events[5].olympiad = pdfOlympiad("OBMEP");
  events[3].olympiad = pdfOlympiad("OBA");

  auto all = CalendarPdfData::fromEvents(events, CalendarPdfScope::all);
  EXPECT_FALSE(all.upcomingOnly);
  EXPECT_EQ(all.yearLabel, "2025/2027");
  EXPECT_EQ(all.generatedOn, "10 de março de 2026");
  EXPECT_EQ(all.totalCount, 7);
  EXPECT_EQ(all.examCount, 3);
  EXPECT_EQ(all.inscriptionCount, 1);
  ASSERT_EQ(all.months.size(), 3u);
  EXPECT_EQ(all.months[0].label, "Dezembro 2025");
  EXPECT_EQ(all.months[1].label, "Março 2026");
  EXPECT_EQ(all.months[2].label, "Janeiro 2027");
  std::vector<std::string> march;
  for (const auto& r : all.months[1].rows) march.push_back(r.title);
  // Same start moment: plain text order, capitals first.
  EXPECT_EQ(march, (std::vector<std::string>{"Hoje", "Ontem", "Prova A", "prova B", "prova a"}));
  ASSERT_EQ(all.exams.size(), 3u);
  EXPECT_EQ(all.exams[0].title, "Prova A");
  // Distinct names, compared in lower case (the order of "obmep"/"OBMEP" is the sort's).
  ASSERT_EQ(all.olympiads.size(), 3u);
  EXPECT_EQ(all.olympiads[0], "OBA");
  std::vector<std::string> legend;
  for (const auto& l : all.legend) legend.push_back(l.label);
  EXPECT_EQ(legend,
            (std::vector<std::string>{"Inscrição", "Prova", "Gabarito", "Resultado", "Outro"}));
  EXPECT_EQ(all.legend[1].argb, 0xFFFF1744u);
  EXPECT_EQ(all.legend[1].description, "Dia de fazer a prova");
  // Past: ended before today's midnight; the event ending today is not.
  EXPECT_TRUE(all.months[1].rows[1].isPast);
  EXPECT_FALSE(all.months[1].rows[0].isPast);

  auto upcoming = CalendarPdfData::fromEvents(events, CalendarPdfScope::upcoming);
  EXPECT_TRUE(upcoming.upcomingOnly);
  EXPECT_EQ(upcoming.totalCount, 5);
  EXPECT_EQ(upcoming.yearLabel, "2026/2027");
  for (const auto& m : upcoming.months)
    for (const auto& r : m.rows) EXPECT_FALSE(r.isPast) << r.title;

  EXPECT_EQ(calendarPdfCountFor(events, CalendarPdfScope::all), 7);
  EXPECT_EQ(calendarPdfCountFor(events, CalendarPdfScope::upcoming), 5);
  EXPECT_EQ(calendarPdfCountText(1, "incluindo o que está rolando agora"),
            "1 evento, incluindo o que está rolando agora");
  EXPECT_EQ(calendarPdfCountText(12, "o que já passou sai em cinza"),
            "12 eventos, o que já passou sai em cinza");

  // Nothing left: empty lists, zeros and the current year.
  std::vector<CalendarEvent> past{events[1], events[4]};
  auto none = CalendarPdfData::fromEvents(past, CalendarPdfScope::upcoming);
  EXPECT_EQ(none.totalCount, 0);
  EXPECT_TRUE(none.months.empty());
  EXPECT_TRUE(none.legend.empty());
  EXPECT_EQ(none.yearLabel, "2026");
}

TEST_F(CalendarPdfDataTest, RowsWhenLabelsTagsAndLinks) {
  using T = CalendarEventType;
  const DateTime today = DateTime::local(2026, 3, 10);
  struct Case {
    CalendarEvent e;
    const char* day;
    const char* when;
  };
  std::vector<Case> cases{
      {pdfEvent("multi", T::prova, DateTime::local(2026, 3, 5), DateTime::local(2026, 3, 12)),
       "5 mar", "até 12 mar"},
      {pdfEvent("allday", T::prova, DateTime::local(2026, 3, 9), DateTime::local(2026, 3, 9)),
       "9 mar", "seg"},
      {pdfEvent("nine", T::prova, DateTime::local(2026, 3, 11, 9), DateTime::local(2026, 3, 11, 12),
                false),
       "11 mar", "qua · 9h"},
      {pdfEvent("half", T::prova, DateTime::local(2026, 3, 11, 14, 5),
                DateTime::local(2026, 3, 11, 16), false),
       "11 mar", "qua · 14h05"},
      {pdfEvent("midnight", T::prova, DateTime::local(2026, 3, 11), DateTime::local(2026, 3, 11),
                false),
       "11 mar", "qua"},
      {pdfEvent("may", T::prova, DateTime::local(2026, 5, 2), DateTime::local(2026, 5, 2)), "2 mai",
       "sáb"},
  };
  for (const auto& c : cases) {
    auto row = CalendarPdfData::toRow(c.e, today);
    EXPECT_EQ(row.dayLabel, c.day) << c.e.title;
    EXPECT_EQ(row.whenLabel, c.when) << c.e.title;
    EXPECT_EQ(row.typeLabel, "Prova");
    EXPECT_EQ(row.typeArgb, 0xFFFF1744u);
    EXPECT_TRUE(row.tags.empty());
    EXPECT_EQ(row.olympiad, "");
  }

  CalendarEvent e = pdfEvent("Inscrições", T::inscricao, DateTime::local(2026, 3, 1),
                             DateTime::local(2026, 3, 20));
  e.stage = 0;
  e.isFree = true;
  e.isNational = true;
  e.inscAluno = true;
  EXPECT_EQ(
      CalendarPdfData::toRow(e, today).tags,
      (std::vector<std::string>{"Fase única", "Gratuita", "Nacional", "Inscrição pelo aluno"}));
  e.stage = 2;
  e.isFree = e.isNational = e.inscAluno = false;
  EXPECT_EQ(CalendarPdfData::toRow(e, today).tags,
            (std::vector<std::string>{"Fase 2", "Inscrição pela escola"}));

  for (auto [url, kept] : std::vector<std::pair<const char*, const char*>>{
           {"  https://www.obmep.org.br/  ", "https://www.obmep.org.br/"},
           {"http://oba.org.br", "http://oba.org.br"},
           {"www.obmep.org.br", nullptr},
           {"httpx://obmep.org.br", nullptr},
           {"http-evil:payload", nullptr},
           {"   ", nullptr}}) {
    e.officialUrl = url;
    auto row = CalendarPdfData::toRow(e, today);
    if (kept) {
      ASSERT_TRUE(row.url) << url;
      EXPECT_EQ(*row.url, kept);
    } else {
      EXPECT_FALSE(row.url) << url;
    }
  }
  EXPECT_EQ(CalendarPdfData::clean("seg."), "seg");
}

}  // namespace
}  // namespace pexaro
