// The dev backend's "/calendar" seed, read the way the calendar screens read it: every banner
// and urgency line the detail views and agenda cards can show has a demo event.

#include <gtest/gtest.h>

#include <glib.h>

#include <set>
#include <string>

#include "core/net/soup_http_client.h"
#include "core/services/cloudflare_service.h"
#include "devbackend_process.h"
#include "features/screens/calendar/services/calendar_service.h"
#include "features/screens/calendar/widgets/calendar_view_rules.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

// The events of the current and the next year as the controller asks for them, with the
// device's clock and the server's at one instant (the clock is the caller's, left set for the
// date rules it then reads).
std::vector<CalendarEvent> calendarAt(long long epochMs) {
  test::DevBackendProcess server(test::DevBackendProcess::at(epochMs));
  test::TempDir dir("pexaro-calendar");
  test::useFreshLocalStores(dir.path());
  std::vector<CalendarEvent> events;
  {
    auto http = std::make_shared<SoupHttpClient>();
    CloudflareService api(http,
                          CloudflareService::Config{server.url() + "/data", "http://app.test"});
    CalendarService calendar(&api);
    const int year = DateTime::now().fields().year;
    events = test::runTask(calendar.loadEvents(year, year + 1));
  }
  test::closeLocalStores();
  return events;
}

TEST(CalendarSeed, EveryBannerAndUrgencyRowHasAnEvent) {
  // Both clocks at one instant, Tuesday 29 December 2026 at noon in Brasília: "hoje" and
  // "amanhã" mean the same day on the device and on the server, and the seed's dates around it
  // are the same, whatever the day and hour the suite runs.
  constexpr long long kNoonMs = 1798556400000;
  {
    test::FakeClock clock(kNoonMs);
    const auto events = calendarAt(kNoonMs);
    std::set<std::string> said;
    for (const auto& e : events) {
      if (auto b = calendarBanner(e)) said.insert(b->text);
      if (auto u = calendarUrgency(e)) said.insert(u->text);
    }
    auto saidStarting = [&](const std::string& head) {
      for (const auto& s : said)
        if (s.rfind(head, 0) == 0) return true;
      return false;
    };
    for (const char* head :
         {"Inscrições abertas · ", "Inscrições encerram hoje!", "Inscrições encerram em ",
          "Faltam ", "Inscrições abrem em ", "Prova hoje!", "Prova amanhã!", "Prova em andamento",
          "Prova em ", "Resultado em ", "Inscrição encerra hoje", "Inscrição fecha em ",
          "Inscrição aberta por mais ", "Abre em ", "Prova hoje", "Gabarito em breve",
          "Resultado sai em ", "Prazo de recurso ativo"})
      EXPECT_TRUE(saidStarting(head)) << head;
    for (const auto& e : events) {
      EXPECT_FALSE(e.title.empty());
      if (e.officialUrl) EXPECT_TRUE(calendarWebAddress(*e.officialUrl)) << *e.officialUrl;
    }
  }
}

// On any day a student opens the calendar she finds a registration open to her, an exam ahead
// and a result ahead, among the events of the current and the next year as the controller asks
// for them: the demo calendar is laid out around the server's day, and an event that runs into
// a new year belongs to it. The instants are those where the device's year and the server's
// Brasília day part ways or turn over.
TEST(CalendarSeed, EveryDayHasOpenRegistrationsAnExamAndAResultAhead) {
  struct Instant {
    const char* name;
    long long ms;
  } const instants[] = {
      {"Tuesday of the year's last week, noon in Brasília", 1798556400000},
      {"1 January 00:15 UTC, 31 December 21:15 in Brasília", 1798762500000},
      {"1 January 00:00 in Brasília", 1798772400000},
      {"29 February 2028, noon in Brasília", 1835449200000},
      {"Sunday 3 January 2027, 23:59 in Brasília", 1799031540000},
      {"1 January 2028, noon in Brasília", 1830351600000},
  };
  for (const auto& at : instants) {
    SCOPED_TRACE(at.name);
    {
      test::FakeClock clock(at.ms);
      const auto events = calendarAt(at.ms);
      int openToStudents = 0, examsAhead = 0, resultsAhead = 0;
      for (const auto& e : events) {
        if (e.type == CalendarEventType::inscricao && e.inscAluno && e.isCurrentlyActive())
          ++openToStudents;
        if (e.type == CalendarEventType::prova && e.daysUntilStart() > 0) ++examsAhead;
        if (e.type == CalendarEventType::resultado && e.daysUntilStart() > 0) ++resultsAhead;
      }
      EXPECT_GE(openToStudents, 2);
      EXPECT_GE(examsAhead, 1);
      EXPECT_GE(resultsAhead, 1);
    }
  }
}

}  // namespace
}  // namespace pexaro
