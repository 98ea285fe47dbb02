#pragma once
// A fixed set of calendar events around 10 March 2026, served by a stand-in data API.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/net/url.h"
#include "core/services/cloudflare_service.h"
#include "fake_http_client.h"
#include "features/screens/calendar/services/calendar_service.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/temp_dir.h"

namespace pexaro::test {

inline Json calOlympiad(const std::string& id, const std::string& shortName) {
  return Json{{"id", id},
              {"name", "Olimpíada " + shortName},
              {"short_name", shortName},
              {"slug", id},
              {"area", nullptr}};
}

// An all-day event from `start` to `end` (dates "2026-03-10").
inline Json calRow(const std::string& id, const std::string& type, const std::string& start,
                   const std::string& end, std::optional<Json> olympiad,
                   const std::string& title = "") {
  Json row{{"id", id},
           {"olympiad_id", olympiad ? (*olympiad)["id"].get<std::string>() : "o-sem"},
           {"olympiads", olympiad ? *olympiad : Json()},
           {"year", 2026},
           {"type", type},
           {"title", title.empty() ? id : title},
           {"start_date", start},
           {"end_date", end},
           {"all_day", true}};
  return row;
}

// Today is Tuesday, 10 March 2026, noon local time.
inline int64_t calFixtureNowMs() {
  return DateTime::local(2026, 3, 10, 12).epochMs();
}

inline Json calFixtureRows() {
  const Json obmep = calOlympiad("obmep", "OBMEP");
  const Json oba = calOlympiad("oba", "OBA");
  const Json obf = calOlympiad("obf", "OBF");
  return Json::array({
      calRow("old-exam", "prova", "2026-02-01", "2026-02-01", obf),
      calRow("ins-open", "inscricao", "2026-03-01", "2026-03-20", obmep),
      calRow("ins-today", "inscricao", "2026-03-05", "2026-03-10", oba),
      calRow("ins-tomorrow", "inscricao", "2026-03-08", "2026-03-11", obmep),
      calRow("exam-running", "prova", "2026-03-09", "2026-03-11", oba),
      calRow("result-soon", "resultado", "2026-03-12", "2026-03-12", std::nullopt),
      calRow("exam-next", "prova", "2026-03-15", "2026-03-15", obmep),
      calRow("ins-future", "inscricao", "2026-04-01", "2026-04-15", obf),
  });
}

// Local stores, a fake data API answering "/calendar" and a calendar service over it.
class CalendarBackendFixture {
 public:
  CalendarBackendFixture() {
    useFreshLocalStores(dir_.path());
    http_->on("GET", "/calendar", [this](const HttpRequest& r) {
      ++requests_;
      if (failing_) return FakeHttpClient::json(500, "{}");
      auto query = parseQuery(r.url.substr(r.url.find('?') + 1));
      const std::string* year = findParam(query, "year");
      return FakeHttpClient::json(200, year && *year == "2026" ? rows_.dump() : "[]");
    });
  }
  ~CalendarBackendFixture() { closeLocalStores(); }

  FakeClock clock_{calFixtureNowMs()};
  TempDir dir_{"pexaro-calendar-ui"};
  std::shared_ptr<FakeHttpClient> http_ = std::make_shared<FakeHttpClient>();
  CloudflareService api_{http_, CloudflareService::Config{"http://data.test", "http://app.test"}};
  CalendarService service_{&api_};
  Json rows_ = calFixtureRows();
  bool failing_ = false;
  int requests_ = 0;
};

}  // namespace pexaro::test
