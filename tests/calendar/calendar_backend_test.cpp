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

TEST(CalendarSeed, EveryBannerAndUrgencyRowHasAnEvent) {
  // Both clocks at one instant, Tuesday 29 December 2026 at noon in Brasília: "hoje" and
  // "amanhã" mean the same day on the device and on the server, and the seed's dates around it
  // are the same, whatever the day and hour the suite runs.
  constexpr long long kNoonMs = 1798556400000;
  test::FakeClock clock(kNoonMs);
  test::DevBackendProcess server(test::DevBackendProcess::at(kNoonMs));
  test::TempDir dir("pexaro-calendar-seed");
  test::useFreshLocalStores(dir.path());
  {
    auto http = std::make_shared<SoupHttpClient>();
    CloudflareService api(http,
                          CloudflareService::Config{server.url() + "/data", "http://app.test"});
    CalendarService calendar(&api);
    const int year = DateTime::now().fields().year;
    auto events = test::runTask(calendar.loadEvents(year, year + 1));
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
  test::closeLocalStores();
}

}  // namespace
}  // namespace pexaro
