// The calendar's display-free rules, row by row, on a fixed clock (Tuesday, 10 March 2026).

#include <gtest/gtest.h>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include "calendar_fixture.h"
#include "features/screens/calendar/widgets/calendar_view_rules.h"
#include "support/main_loop.h"

#include "core/theme/app_theme.h"

namespace pexaro {
namespace {

using namespace palette;

// An all-day event from `startOffset` to `endOffset` days from today.
CalendarEvent calSpan(CalendarEventType type, int startOffset, int endOffset) {
  CalendarEvent e;
  e.id = "e";
  e.type = type;
  e.allDay = true;
  e.startDate = DateTime::local(2026, 3, 10 + startOffset);
  e.endDate = DateTime::local(2026, 3, 10 + endOffset);
  return e;
}

CalendarEvent calAt(DateTime start, DateTime end, bool allDay = false) {
  CalendarEvent e;
  e.id = "t";
  e.startDate = start;
  e.endDate = end;
  e.allDay = allDay;
  return e;
}

class CalendarRulesTest : public ::testing::Test {
 protected:
  test::FakeClock clock_{test::calFixtureNowMs()};
};

TEST_F(CalendarRulesTest, UrgencyRowsOneByOne) {
  using T = CalendarEventType;
  struct Case {
    T type;
    int start, end;
    std::optional<std::string> text;
    Color colour{0};
    bool emphasised = false;
  };
  const Case cases[] = {
      {T::inscricao, -5, 0, "Inscrição encerra hoje", kRed, true},
      {T::inscricao, -5, 1, "Inscrição fecha em 1 dia", kOrange},
      {T::inscricao, -5, 3, "Inscrição fecha em 3 dias", kOrange},
      {T::inscricao, -5, 4, "Inscrição aberta por mais 4 dias", kGreen},
      {T::inscricao, 2, 9, "Abre em 2 dias", kAccentGold},
      {T::inscricao, 1, 9, "Abre em 1 dia", kAccentGold},
      {T::inscricao, -9, -1, std::nullopt},
      {T::prova, 0, 0, "Prova hoje", kRed, true},
      {T::prova, 7, 7, "Prova em 7 dias", kOrange},
      {T::prova, 1, 1, "Prova em 1 dia", kOrange},
      {T::prova, 8, 8, std::nullopt},
      {T::prova, -1, 1, std::nullopt},  // began yesterday
      {T::prova, -3, -3, std::nullopt},
      {T::gabarito, 0, 0, std::nullopt},
      {T::gabarito, 1, 1, "Gabarito em breve", kAccentGold},
      {T::gabarito, 3, 3, "Gabarito em breve", kAccentGold},
      {T::gabarito, 4, 4, std::nullopt},
      {T::resultado, 5, 5, "Resultado sai em 5 dias", kLightBlue},
      {T::resultado, 1, 1, "Resultado sai em 1 dia", kLightBlue},
      {T::resultado, 6, 6, std::nullopt},
      {T::recurso, -1, 2, "Prazo de recurso ativo", kLightPurple},
      {T::recurso, 1, 2, std::nullopt},
      {T::outro, 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    auto u = calendarUrgency(calSpan(c.type, c.start, c.end));
    SCOPED_TRACE(std::string(calendarEventTypeName(c.type)) + " " + std::to_string(c.start) + ".." +
                 std::to_string(c.end));
    ASSERT_EQ(u.has_value(), c.text.has_value());
    if (!u) continue;
    EXPECT_EQ(u->text, *c.text);
    EXPECT_EQ(u->colour, c.colour);
    EXPECT_EQ(u->emphasised, c.emphasised);
  }
}

TEST_F(CalendarRulesTest, BannerRowsOneByOne) {
  using T = CalendarEventType;
  struct Case {
    T type;
    int start, end;
    std::optional<std::string> text;
    uint32_t argb = 0;
  };
  const Case cases[] = {
      {T::inscricao, -9, -1, "Inscrições encerradas", 0xFF9E9E9E},
      {T::inscricao, -3, 0, "Inscrições encerram hoje!", 0xFFFF1744},
      {T::inscricao, -3, 1, "Inscrições encerram em 1 dia!", 0xFFFF6D00},
      {T::inscricao, -3, 3, "Inscrições encerram em 3 dias!", 0xFFFF6D00},
      {T::inscricao, -3, 4, "Faltam 4 dias para encerrar", 0xFFFFC107},
      {T::inscricao, -3, 7, "Faltam 7 dias para encerrar", 0xFFFFC107},
      {T::inscricao, -3, 8, "Inscrições abertas · 8 dias restantes", 0xFF00C853},
      {T::inscricao, 1, 9, "Inscrições abrem em 1 dia", 0xFF2979FF},
      {T::inscricao, 5, 9, "Inscrições abrem em 5 dias", 0xFF2979FF},
      {T::prova, 0, 0, "Prova hoje!", 0xFFFF1744},
      {T::prova, -1, 1, "Prova em andamento", 0xFFFF1744},
      {T::prova, 1, 1, "Prova amanhã!", 0xFFFF6D00},
      {T::prova, 7, 7, "Prova em 7 dias", 0xFFFFC107},
      {T::prova, 8, 8, std::nullopt},
      {T::prova, -1, -1, std::nullopt},
      {T::resultado, 0, 0, "Resultado publicado hoje!", 0xFF2979FF},
      {T::resultado, 0, 2, "Resultado sai hoje!", 0xFF2979FF},
      {T::resultado, 1, 1, "Resultado em 1 dia", 0xFF2979FF},
      {T::resultado, 2, 2, "Resultado em 2 dias", 0xFF2979FF},
      {T::resultado, 4, 4, std::nullopt},
      {T::gabarito, 1, 1, std::nullopt},
      {T::recurso, -1, 1, std::nullopt},
      {T::outro, 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    auto b = calendarBanner(calSpan(c.type, c.start, c.end));
    SCOPED_TRACE(std::string(calendarEventTypeName(c.type)) + " " + std::to_string(c.start) + ".." +
                 std::to_string(c.end));
    ASSERT_EQ(b.has_value(), c.text.has_value());
    if (!b) continue;
    EXPECT_EQ(b->text, *c.text);
    EXPECT_EQ(b->colour.argb(), c.argb);
    EXPECT_NE(b->icon, 0u);
  }
}

TEST_F(CalendarRulesTest, HeadlinesClockAndLiveStrip) {
  using T = CalendarEventType;
  EXPECT_EQ(calendarCountdownHeadline(calSpan(T::inscricao, -1, 3)), "INSCRIÇÕES ABERTAS");
  EXPECT_EQ(calendarCountdownHeadline(calSpan(T::inscricao, 2, 3)), "ABRE A INSCRIÇÃO");
  EXPECT_EQ(calendarCountdownHeadline(calSpan(T::prova, 0, 0)), "ACONTECENDO AGORA");
  EXPECT_EQ(calendarCountdownHeadline(calSpan(T::prova, 2, 2)), "SUA PRÓXIMA PROVA");
  EXPECT_EQ(calendarCountdownHeadline(calSpan(T::gabarito, 2, 2)), "SAI O GABARITO");
  EXPECT_EQ(calendarCountdownHeadline(calSpan(T::resultado, 2, 2)), "SAI O RESULTADO");
  EXPECT_EQ(calendarCountdownHeadline(calSpan(T::recurso, 2, 2)), "PRÓXIMO NA AGENDA");
  EXPECT_EQ(calendarCountdownHeadline(calSpan(T::outro, 2, 2)), "PRÓXIMO NA AGENDA");

  auto clock = [](int64_t d, int64_t h, int64_t m, int64_t s) {
    std::string out;
    for (const auto& u : calendarClockUnits((((d * 24 + h) * 60 + m) * 60 + s) * 1'000'000))
      out += u.number + u.label + (u.accent ? "*" : "") + " ";
    return out;
  };
  EXPECT_EQ(clock(1, 2, 3, 4), "1dia 02h 03min 04seg* ");
  EXPECT_EQ(clock(2, 3, 4, 5), "2dias 03h 04min 05seg* ");
  EXPECT_EQ(clock(0, 5, 0, 0), "05h 00min 00seg* ");
  EXPECT_EQ(clock(0, 0, 0, 0), "00h 00min 00seg* ");
  EXPECT_EQ(calendarClockUnits(-5'000'000).size(), 3u);

  // Remaining time: a start that has passed gives zero; a start ahead counts to the second.
  CalendarEvent timed =
      calAt(DateTime::now().addUs(((2LL * 24 + 3) * 3600 + 4 * 60 + 5) * 1'000'000),
            DateTime::now().addUs(100LL * 3600 * 1'000'000));
  EXPECT_EQ(clock(0, 0, 0, 0), "00h 00min 00seg* ");
  EXPECT_EQ(calendarRemainingUs(timed) / 1'000'000, ((2 * 24 + 3) * 3600 + 4 * 60 + 5));
  EXPECT_EQ(calendarRemainingUs(calAt(DateTime::now().addUs(-1), DateTime::now())), 0);

  struct Live {
    int start, end;
    double share;
    bool late;
    const char* text;
  };
  for (Live l : {Live{-2, 1, 0.75, false, "Resta 1 dia"}, Live{-3, 0, 1.0, true, "Encerra hoje"},
                 Live{0, 0, 1.0, true, "Encerra hoje"}, Live{-1, 8, 0.2, false, "Restam 8 dias"},
                 Live{-7, 2, 0.8, true, "Restam 2 dias"}}) {
    auto s = calendarLiveShare(calSpan(T::outro, l.start, l.end));
    EXPECT_DOUBLE_EQ(s.share, l.share) << l.start << ".." << l.end;
    EXPECT_EQ(s.late, l.late) << l.start << ".." << l.end;
    EXPECT_EQ(s.text, l.text);
  }
}

TEST_F(CalendarRulesTest, DateTextsAcrossAYear) {
  struct Case {
    DateTime start, end;
    const char* card;
    const char* detail;
  };
  const Case cases[] = {
      {DateTime::local(2026, 3, 5), DateTime::local(2026, 3, 5, 18), "05/03", "5 de março de 2026"},
      {DateTime::local(2026, 3, 5), DateTime::local(2026, 3, 12), "05/03 - 12/03",
       "5\u201312 de março de 2026"},
      {DateTime::local(2026, 2, 28), DateTime::local(2026, 3, 3), "28/02 - 03/03",
       "28 de fevereiro \u2013 3 de março de 2026"},
      {DateTime::local(2026, 12, 30), DateTime::local(2027, 1, 2), "30/12 - 02/01",
       "30 de dezembro \u2013 2 de janeiro de 2027"},
      // The same day and month a year later is a different date.
      {DateTime::local(2026, 3, 5), DateTime::local(2027, 3, 5), "05/03/2026 - 05/03/2027",
       "5 de março \u2013 5 de março de 2027"},
      {DateTime::local(2026, 3, 5), DateTime::local(2027, 3, 20), "05/03 - 20/03",
       "5 de março \u2013 20 de março de 2027"},
  };
  for (const Case& c : cases) {
    CalendarEvent e = calAt(c.start, c.end);
    EXPECT_EQ(calendarCardDateRange(e), c.card);
    EXPECT_EQ(calendarDetailDate(e), c.detail);
  }
  EXPECT_EQ(calendarDetailTime(
                calAt(DateTime::local(2026, 3, 5, 9), DateTime::local(2026, 3, 5, 12, 30))),
            "09:00 \u2013 12:30");
  EXPECT_EQ(
      calendarDetailTime(calAt(DateTime::local(2026, 3, 5, 10), DateTime::local(2026, 3, 6, 10))),
      "10:00");

  EXPECT_EQ(calendarMonthLabel(DateTime::local(2026, 3, 1)), "Março 2026");
  EXPECT_EQ(calendarMonthDivider(DateTime::local(2026, 12, 1), 2026), "Dezembro");
  EXPECT_EQ(calendarMonthDivider(DateTime::local(2027, 1, 1), 2026), "Janeiro 2027");
  EXPECT_EQ(calendarFreeDayText(DateTime::local(2026, 3, 5)), "Nada marcado em 5 de março");
  EXPECT_EQ(calendarDayHeading(DateTime::local(2026, 3, 3)), "Terça-feira, 3 de março");
  EXPECT_EQ(calendarDayHeading(DateTime::local(2026, 3, 9)), "Segunda-feira, 9 de março");
  EXPECT_EQ(calendarDayHeading(DateTime::local(2026, 3, 14)), "Sábado, 14 de março");
  EXPECT_EQ(ptMonthYear(DateTime::local(2026, 3, 14)), "março de 2026");
}

// ICU's pt-BR names are the oracle of the app's own tables.
std::string icuFormat(const char* pattern, const DateTime& t) {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat fmt(icu::UnicodeString::fromUTF8(pattern), icu::Locale("pt", "BR"), status);
  EXPECT_TRUE(U_SUCCESS(status));
  icu::UnicodeString out;
  fmt.format(static_cast<UDate>(t.epochMs()), out);
  std::string text;
  out.toUTF8String(text);
  return text;
}

TEST_F(CalendarRulesTest, PortugueseNamesAgreeWithIcu) {
  for (int m = 1; m <= 12; ++m) {
    DateTime t = DateTime::local(2026, m, 15, 12);
    EXPECT_EQ(ptMonthLong(m), icuFormat("MMMM", t));
    EXPECT_EQ(ptMonthShort(m), icuFormat("MMM", t));
    EXPECT_EQ(ptMonthYear(t), icuFormat("MMMM 'de' y", t));
  }
  for (int d = 9; d <= 15; ++d) {  // Monday 9 to Sunday 15 March 2026
    DateTime t = DateTime::local(2026, 3, d, 12);
    EXPECT_EQ(ptWeekdayLong(t.fields().weekday), icuFormat("EEEE", t));
    EXPECT_EQ(ptWeekdayShort(t.fields().weekday), icuFormat("EEE", t));
  }
}

TEST_F(CalendarRulesTest, MonthGridRows) {
  struct Case {
    int year, month;
    size_t rows;
    int firstBlanks;
  };
  // February 2021 starts on a Monday and fills four rows; August 2026 needs six.
  for (Case c : {Case{2021, 2, 4, 0}, Case{2026, 3, 6, 6}, Case{2026, 8, 6, 5}, Case{2026, 4, 5, 2},
                 Case{2024, 2, 5, 3}}) {
    auto rows = calendarMonthRows(c.year, c.month);
    EXPECT_EQ(rows.size(), c.rows) << c.year << "-" << c.month;
    int blanks = 0;
    while (blanks < 7 && rows[0][static_cast<size_t>(blanks)] == 0) ++blanks;
    EXPECT_EQ(blanks, c.firstBlanks) << c.year << "-" << c.month;
    int last = 0;
    for (auto& r : rows)
      for (int d : r) last = std::max(last, d);
    EXPECT_EQ(last, c.month == 2 ? (c.year % 4 == 0 ? 29 : 28) : (c.month == 4 ? 30 : 31));
  }

  using T = CalendarEventType;
  auto types = [](std::vector<T> in) {
    std::vector<CalendarEvent> events;
    for (T t : in) events.push_back(calSpan(t, 0, 0));
    return calendarMarkerTypes(events);
  };
  EXPECT_EQ(types({T::prova, T::prova, T::prova}), std::vector<T>{T::prova});
  EXPECT_EQ(types({T::prova, T::inscricao, T::prova, T::outro, T::gabarito}),
            (std::vector<T>{T::prova, T::inscricao, T::outro}));
  EXPECT_TRUE(types({}).empty());
}

TEST_F(CalendarRulesTest, ClosingTextsChipsToastsAndAddresses) {
  EXPECT_EQ(calendarClosingRowText(0), "último dia");
  EXPECT_EQ(calendarClosingRowText(1), "fecha amanhã");
  EXPECT_EQ(calendarClosingRowText(5), "faltam 5 dias");
  EXPECT_EQ(calendarClosingCardText(0), "Último dia!");
  EXPECT_EQ(calendarClosingCardText(1), "Fecha amanhã");
  EXPECT_EQ(calendarClosingCardText(10), "Fecha em 10 dias");
  EXPECT_TRUE(calendarClosingUrgent(3));
  EXPECT_FALSE(calendarClosingUrgent(4));
  EXPECT_EQ(calendarOpenInscriptionsText(1), "Tem 1 inscrição aberta");
  EXPECT_EQ(calendarOpenInscriptionsText(6), "Tem 6 inscrições abertas");

  CalendarEvent e = calSpan(CalendarEventType::prova, 1, 1);
  e.isFree = true;
  e.isNational = true;
  e.inscAluno = true;
  auto labels = [](const CalendarEvent& ev) {
    std::vector<std::string> out;
    for (const auto& c : calendarMetaChips(ev)) out.push_back(c.label);
    return out;
  };
  EXPECT_EQ(labels(e), (std::vector<std::string>{"Gratuito", "Nacional", "Inscrição: Aluno"}));
  e.isFree = e.isNational = e.inscAluno = false;
  EXPECT_EQ(labels(e), (std::vector<std::string>{"Pago", "Inscrição: Escola"}));

  auto t =
      calendarToggleToast(CalendarNotificationToggleResult::unsupported, CalendarEventType::prova);
  EXPECT_EQ(t.title, "Só no app do celular");
  EXPECT_EQ(t.text, "Aqui não dá pra agendar lembrete. No celular dá.");
  EXPECT_EQ(
      calendarToggleToast(CalendarNotificationToggleResult::enabled, CalendarEventType::prova).text,
      "Te aviso 7, 3 e 1 dia antes, e no dia da prova.");
  EXPECT_EQ(calendarToggleToast(CalendarNotificationToggleResult::permissionDenied,
                                CalendarEventType::prova)
                .kind,
            CalendarToast::Kind::warning);

  for (auto [url, web] :
       std::vector<std::pair<const char*, bool>>{{"https://www.obmep.org.br", true},
                                                 {"HTTP://obmep.org.br/provas", true},
                                                 {"httpx://obmep.org.br", false},
                                                 {"http:obmep", false},
                                                 {"www.obmep.org.br", false},
                                                 {"javascript:alert(1)", false},
                                                 {"file:///etc/passwd", false},
                                                 {"", false}})
    EXPECT_EQ(calendarWebAddress(url), web) << url;
}

class CalendarRulesOnControllerTest : public ::testing::Test,
                                      public test::CalendarBackendFixture {};

TEST_F(CalendarRulesOnControllerTest, SummaryAndRails) {
  CalendarController c(&service_);
  ASSERT_TRUE(test::runUntil([&] { return !c.isLoading(); }));
  // 7 ahead, 2 exams, 4 running.
  EXPECT_EQ(calendarAgendaSummary(c), "7 datas pela frente · 2 são provas · 4 rolando agora.");
  c.toggleOlympiad(std::string("oba"));
  c.toggleFilter(CalendarEventType::prova);
  EXPECT_EQ(calendarAgendaSummary(c), "1 data pela frente · 1 é prova · 1 rolando agora.");
  c.toggleOlympiad(std::string("obf"));
  EXPECT_EQ(calendarAgendaSummary(c), "Nada bate com esses filtros.");
  // A chosen type without upcoming events keeps its chip, selected, without a count.
  auto rail = calendarTypeRail(c);
  ASSERT_EQ(rail.size(), 2u);
  EXPECT_FALSE(rail[0].type);
  EXPECT_FALSE(rail[0].selected);
  EXPECT_EQ(rail[1].type, CalendarEventType::prova);
  EXPECT_TRUE(rail[1].selected);
  EXPECT_FALSE(rail[1].count);
  // The wide rail lists only types with upcoming events.
  EXPECT_EQ(calendarFilterRailTypes(c).size(), 1u);
  c.clearFilters();
  rail = calendarTypeRail(c);
  ASSERT_EQ(rail.size(), 4u);  // Tudo, Inscrições, Provas, Resultados
  EXPECT_TRUE(rail[0].selected);
  EXPECT_EQ(rail[1].count, 4);
  EXPECT_EQ(rail[2].count, 2);
  EXPECT_EQ(rail[3].count, 1);
  c.toggleFilter(CalendarEventType::prova);
  rail = calendarTypeRail(c);
  ASSERT_EQ(rail.size(), 2u) << "only Tudo and Provas";
  EXPECT_EQ(rail[1].count, 2);
  auto wide = calendarFilterRailTypes(c);
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide[0].count, 2);
}

TEST_F(CalendarRulesOnControllerTest, OlympiadRailAndIdleListAgreeWithTheirCounts) {
  // Two more open registrations: five in all, more than the idle page used to list.
  rows_.push_back(test::calRow("ins-obf", "inscricao", "2026-03-02", "2026-03-25",
                               test::calOlympiad("obf", "OBF")));
  rows_.push_back(test::calRow("ins-oba", "inscricao", "2026-03-03", "2026-03-30",
                               test::calOlympiad("oba", "OBA")));
  CalendarController c(&service_);
  ASSERT_TRUE(test::runUntil([&] { return !c.isLoading(); }));
  const auto idle = calendarIdleInscriptions(c);
  ASSERT_TRUE(idle);
  EXPECT_EQ(idle->headline, "Tem 5 inscrições abertas");
  EXPECT_EQ(idle->rows.size(), 5u);

  auto counts = [](const CalendarOlympiadRail& rail) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& o : rail.options) out.emplace_back(o.olympiad.shortName, o.count);
    return out;
  };
  // "Todas" is "Tudo": every upcoming event, the past exam of the OBF left out.
  auto rail = calendarOlympiadRail(c);
  EXPECT_EQ(rail.all, calendarFilterRailTypes(c)[0].count);
  EXPECT_EQ(rail.all, 9);
  EXPECT_EQ(counts(rail),
            (std::vector<std::pair<std::string, int>>{{"OBA", 3}, {"OBF", 2}, {"OBMEP", 3}}));
  c.toggleFilter(CalendarEventType::prova);
  rail = calendarOlympiadRail(c);
  EXPECT_EQ(rail.all, calendarFilterRailTypes(c)[0].count);
  EXPECT_EQ(counts(rail),
            (std::vector<std::pair<std::string, int>>{{"OBA", 1}, {"OBF", 0}, {"OBMEP", 1}}));
  // A chosen olympiad keeps the others' counts, so "Todas" still says what it brings back.
  c.toggleFilter(CalendarEventType::prova);
  c.toggleOlympiad(std::string("oba"));
  rail = calendarOlympiadRail(c);
  EXPECT_EQ(rail.all, 9);
  EXPECT_EQ(calendarFilterRailTypes(c)[0].count, 3);
}

TEST(CalendarRulesEmpty, NoEventsNoRails) {
  test::CalendarBackendFixture f;
  f.rows_ = Json::array();
  CalendarController c(&f.service_);
  ASSERT_TRUE(test::runUntil([&] { return !c.isLoading(); }));
  EXPECT_FALSE(c.hasEvents());
  EXPECT_FALSE(c.nextEvent());
  EXPECT_TRUE(c.happeningNow().empty());
  EXPECT_EQ(calendarAgendaSummary(c), "Nada bate com esses filtros.");
  EXPECT_TRUE(calendarTypeRail(c).empty());
  EXPECT_TRUE(c.olympiadOptions().empty());
}

}  // namespace
}  // namespace pexaro
