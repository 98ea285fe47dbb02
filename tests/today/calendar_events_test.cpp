// The calendar event record (JSON form and day rules) and the calendar service over a stand-in
// data API, on a fake clock.

#include <gtest/gtest.h>

#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/net/url.h"
#include "core/services/cache_service.h"
#include "core/services/cloudflare_service.h"
#include "fake_http_client.h"
#include "features/screens/calendar/services/calendar_service.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/log_capture.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::runTask;

// Builds one raw row as the data API would send it. Entries of extra overwrite the base values, so
// a null in extra stays in the row as an explicit null; a test that needs a missing key has to
// erase it afterwards.
Json calendarRow(const std::string& id, const std::string& start, Json extra = Json::object()) {
  Json row{{"id", id},        {"olympiad_id", "o-oba"},  {"year", 2025},
           {"type", "prova"}, {"title", "Prova da OBA"}, {"start_date", start},
           {"all_day", false}};
  for (auto& [k, v] : extra.items()) row[k] = v;
  return row;
}

TEST(CalendarEventRecord, ReadsAndFallsBackAsDocumented) {
  Json row = calendarRow("e1", "2025-03-10T12:00:00Z",
                         Json{{"olympiads",
                               {{"id", "o-oba"},
                                {"name", "Olimpíada Brasileira de Astronomia"},
                                {"short_name", "OBA"},
                                {"slug", "oba"},
                                {"area", "Astronomia"}}},
                              {"stage", 1},
                              {"title", nullptr},
                              {"is_active", nullptr},
                              {"is_national", true}});
  CalendarEvent e = CalendarEvent::fromJson(row);
  EXPECT_EQ(e.id, "e1");
  EXPECT_EQ(e.type, CalendarEventType::prova);
  EXPECT_EQ(e.stage, 1);
  // A null title reads as empty text and a null is_active as true, while is_free, absent from the
  // row, reads as false.
  EXPECT_EQ(e.title, "");
  EXPECT_TRUE(e.isActive);
  EXPECT_TRUE(e.isNational);
  EXPECT_FALSE(e.isFree);
  ASSERT_TRUE(e.olympiad);
  EXPECT_EQ(e.olympiad->slug, "oba");
  EXPECT_EQ(e.startDate.epochMs(), 1741608000000);  // the instant, held in local time
  EXPECT_FALSE(e.startDate.isUtc());
  // Without an end_date the event ends when it starts.
  EXPECT_EQ(e.endDate, e.startDate);

  // Type names match by exact case: "Prova" is not "prova" and lands in outro, as do unknown,
  // empty and null types.
  for (const char* type : {"Prova", "feriado", ""})
    EXPECT_EQ(CalendarEvent::fromJson(calendarRow("e", "2025-03-10", Json{{"type", type}})).type,
              CalendarEventType::outro);
  EXPECT_EQ(CalendarEvent::fromJson(calendarRow("e", "2025-03-10", Json{{"type", nullptr}})).type,
            CalendarEventType::outro);
  // An olympiad summary that is not an object, or lacks its texts, leaves the event without one.
  EXPECT_FALSE(
      CalendarEvent::fromJson(calendarRow("e", "2025-03-10", Json{{"olympiads", "OBA"}})).olympiad);
  EXPECT_FALSE(
      CalendarEvent::fromJson(calendarRow("e", "2025-03-10", Json{{"olympiads", {{"id", "x"}}}}))
          .olympiad);

  // Unlike the fallbacks above, a wrong JSON type in these fields throws, and so does an
  // unreadable start on an event that is not all-day. Each bad value replaces the good one from
  // calendarRow, so every case has a single defect.
  for (Json bad :
       {Json{{"year", "2025"}}, Json{{"id", 7}}, Json{{"all_day", "sim"}},
        Json{{"olympiad_id", nullptr}}, Json{{"start_date", "amanhã"}}, Json{{"stage", "1"}}}) {
    Json r = calendarRow("e", "2025-03-10T10:00:00-03:00", bad);
    EXPECT_THROW(CalendarEvent::fromJson(r), RecordFormatError) << bad.dump();
  }
  Json noYear = calendarRow("e", "2025-03-10");
  noYear.erase("year");
  EXPECT_THROW(CalendarEvent::fromJson(noYear), RecordFormatError);
}

TEST(CalendarEventRecord, AllDayDatesAndRoundTrip) {
  // The clock is held still because a broken all-day start falls back to the current time, which
  // the expectations read again later.
  test::FakeClock clock(1741608000000);
  // With its offset this instant is 02:30 UTC on 11 March, yet the event must stay on the 10th: an
  // all-day event keeps the date as written and drops the time.
  Json allDay = calendarRow("e", "2025-03-10T23:30:00-03:00", Json{{"all_day", true}});
  CalendarEvent e = CalendarEvent::fromJson(allDay);
  EXPECT_EQ(e.startDate, DateTime::local(2025, 3, 10));
  EXPECT_EQ(e.endDate, e.startDate);
  EXPECT_FALSE(e.isMultiDay());
  EXPECT_EQ(e.durationDays(), 1);

  // Broken dates of an all-day event fall back (start: now; end: the start).
  Json broken = calendarRow("e", "2025-13-45", Json{{"all_day", true}, {"end_date", "10/03"}});
  CalendarEvent b = CalendarEvent::fromJson(broken);
  EXPECT_EQ(b.startDate, DateTime::now());
  EXPECT_EQ(b.endDate, b.startDate);
  // 31 April is refused as a date and falls back to now; it does not roll over to 1 May.
  EXPECT_EQ(
      CalendarEvent::fromJson(calendarRow("e", "2025-04-31", Json{{"all_day", true}})).startDate,
      DateTime::now());

  Json multi = calendarRow("e", "2025-03-10", Json{{"all_day", true}, {"end_date", "2025-03-12"}});
  CalendarEvent m = CalendarEvent::fromJson(multi);
  EXPECT_TRUE(m.isMultiDay());
  // Both ends count: 10 to 12 March is 3 days, and a single-day event is 1.
  EXPECT_EQ(m.durationDays(), 3);
  EXPECT_TRUE(m.occursOnDay(DateTime::local(2025, 3, 11, 18)));
  EXPECT_FALSE(m.occursOnDay(DateTime::local(2025, 3, 13)));

  for (const Json& row :
       {allDay, multi,
        calendarRow("t", "2025-03-10T12:00:00Z",
                    Json{{"end_date", "2025-03-10T15:30:00Z"}, {"description", "Prova online"}})}) {
    CalendarEvent once = CalendarEvent::fromJson(row);
    Json written = once.toJson();
    // All 18 keys are written even when the source row had fewer, and in a fixed order that starts
    // with id.
    EXPECT_EQ(written.size(), 18u);
    EXPECT_EQ(written.begin().key(), "id");
    // Dates are held in local time, so the written start must not carry the UTC mark; reading it
    // back has to give an equal event.
    EXPECT_EQ(written["start_date"].get<std::string>().find('Z'), std::string::npos);
    EXPECT_EQ(CalendarEvent::fromJson(written), once);
  }
}

TEST(CalendarEventRecord, DayCountsAreCalendarDates) {
  // Late evening, 22:00 local, so that counting elapsed hours and counting calendar dates give
  // different answers.
  test::FakeClock clock(DateTime::local(2025, 3, 10, 22).epochMs());
  auto event = [](DateTime start, DateTime end) {
    CalendarEvent e;
    e.startDate = start;
    e.endDate = end;
    return e;
  };
  CalendarEvent yesterday =
      event(DateTime::local(2025, 3, 9, 8), DateTime::local(2025, 3, 9, 23, 59));
  EXPECT_TRUE(yesterday.isExpired());
  EXPECT_FALSE(yesterday.isCurrentlyActive());
  // The event ended about 22 hours ago, which is less than a full day, but the date changed once,
  // hence -1.
  EXPECT_EQ(yesterday.daysUntilEnd(), -1);
  CalendarEvent lastWeek = event(DateTime::local(2025, 3, 3), DateTime::local(2025, 3, 10));
  // The end is midnight at the start of 10 March, already 22 hours past, but the last day counts
  // as a whole.
  EXPECT_TRUE(lastWeek.isCurrentlyActive());
  EXPECT_EQ(lastWeek.daysUntilEnd(), 0);
  EXPECT_EQ(lastWeek.daysUntilStart(), -7);
  // Tomorrow morning is one day away at 22:00, although less than 24 hours.
  CalendarEvent tomorrow = event(DateTime::local(2025, 3, 11, 7), DateTime::local(2025, 3, 11, 9));
  EXPECT_EQ(tomorrow.daysUntilStart(), 1);
  EXPECT_FALSE(tomorrow.isCurrentlyActive());
  // The deadline of an event still to come is its start; once it is running, the deadline is its
  // end.
  EXPECT_EQ(tomorrow.deadline(DateTime::now()), tomorrow.startDate);
  EXPECT_EQ(lastWeek.deadline(DateTime::now()), lastWeek.endDate);
  // Only 3 days and 2 hours pass on the clock, but the date changes four times, across the end of
  // the month.
  EXPECT_EQ(calendarDaysBetween(DateTime::local(2025, 3, 29, 23), DateTime::local(2025, 4, 2, 1)),
            4);

  // Pairs of near misses: case is ignored ("DOCENTES"), "Cadastro de Escola" is for staff but
  // "Inscrição da escola" is not, and "Coordenadores" counts while "Coordenação" does not.
  for (auto [title, staff] :
       std::vector<std::pair<const char*, bool>>{{"Inscrição de escolas", true},
                                                 {"Inscrição da escola", false},
                                                 {"Reunião de Professores", true},
                                                 {"Cadastro de Escola", true},
                                                 {"Prazo para DOCENTES", true},
                                                 {"Coordenação regional", false},
                                                 {"Coordenadores", true},
                                                 {"Prova da OBA", false}}) {
    CalendarEvent e;
    e.title = title;
    EXPECT_EQ(e.isForSchoolStaff(), staff) << title;
  }
}

// Runs the service over a fake HTTP client. The handler reads the reply members at request time,
// so a test can change them between loads, and years_ shows how many requests really went out.
class CalendarServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useFreshLocalStores(dir_.path());
    http_->on("GET", "/calendar", [this](const HttpRequest& r) {
      auto query = parseQuery(r.url.substr(r.url.find('?') + 1));
      const std::string* year = findParam(query, "year");
      // Recorded before the failure check, so failed requests count as well.
      years_.push_back(year ? *year : "");
      if (failYear_ && year && *year == *failYear_) return test::FakeHttpClient::json(500, "{}");
      if (year && *year == "2026") return test::FakeHttpClient::json(200, replyNextYear_.dump());
      return test::FakeHttpClient::json(200, reply_.dump());
    });
  }
  void TearDown() override { test::closeLocalStores(); }

  test::FakeClock clock_{1741608000000};  // 2025-03-10T12:00:00Z
  test::TempDir dir_{"pexaro-calendar"};
  std::shared_ptr<test::FakeHttpClient> http_ = std::make_shared<test::FakeHttpClient>();
  // Declaration order matters here: api_ needs http_, and service_ is given the address of api_,
  // so each must be built after, and destroyed before, what it uses.
  CloudflareService api_{http_, CloudflareService::Config{"http://data.test", "http://app.test"}};
  CalendarService service_{&api_};
  std::vector<std::string> years_;
  // The year answered with status 500; while unset, no request fails.
  std::optional<std::string> failYear_;
  // Deliberately out of date order, the 20th before the 12th, so that the sorting shows.
  Json reply_ = Json::array({calendarRow("a", "2025-03-20T09:00:00-03:00"),
                             calendarRow("b", "2025-03-12", Json{{"all_day", true}})});
  Json replyNextYear_ = Json::array({calendarRow("c", "2026-02-01", Json{{"all_day", true}})});
};

TEST_F(CalendarServiceTest, OneRequestPerYearThenTheCache) {
  auto events = runTask(service_.loadEvents(2025, 2026));
  EXPECT_EQ(years_, (std::vector<std::string>{"2025", "2026"}));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].id, "b");
  EXPECT_EQ(events[1].id, "a");
  EXPECT_EQ(events[2].id, "c");
  EXPECT_EQ(CalendarService::cacheKey(2025, 2026), "calendar_2025_2026");
  auto stored = CacheService().getJson("calendar_2025_2026", std::chrono::hours(1));
  ASSERT_TRUE(stored && stored->is_array());
  EXPECT_EQ(stored->size(), 3u);
  EXPECT_EQ((*stored)[0]["start_date"], "2025-03-12");  // the raw rows, sorted

  // The same range again gives equal events with no new request, so years_ stays at two.
  EXPECT_EQ(runTask(service_.loadEvents(2025, 2026)), events);
  EXPECT_EQ(years_.size(), 2u);
  // One millisecond more than 24 hours (86,400,000 ms).
  clock_.setNowMs(clock_.nowMs() + 86'400'001);
  runTask(service_.loadEvents(2025, 2026));
  EXPECT_EQ(years_.size(), 4u);  // older than 24 hours: fetched again
}

TEST_F(CalendarServiceTest, ForcedReloadsAreRefusedWithinThirtySeconds) {
  runTask(service_.loadEvents(2025, 2026));
  // An empty refusedWith means the reload must go through; otherwise it holds the seconds the
  // refusal must report.
  struct Case {
    int64_t afterMs;
    std::optional<int64_t> refusedWith;
  };
  const int64_t fetched = clock_.nowMs();
  // Times count from the first load, and a refusal does not restart the wait. At 10,000 ms 20
  // seconds remain; at 29,500 ms the remaining 500 ms round down to 0, yet the reload is still
  // refused; at 31,000 ms it passes.
  for (const Case& c : {Case{10'000, 20}, Case{29'500, 0}, Case{31'000, std::nullopt}}) {
    clock_.setNowMs(fetched + c.afterMs);
    const size_t before = years_.size();
    try {
      runTask(service_.loadEvents(2025, 2026, true));
      // Reached only when the load did not throw.
      EXPECT_FALSE(c.refusedWith) << c.afterMs;
      EXPECT_EQ(years_.size(), before + 2);
    } catch (const CalendarRateLimitException& e) {
      ASSERT_TRUE(c.refusedWith) << c.afterMs;
      EXPECT_EQ(e.secondsLeft(), *c.refusedWith);
      EXPECT_EQ(e.message(),
                "Aguarde " + std::to_string(*c.refusedWith) + "s para atualizar novamente.");
      // The refusal comes before any request is sent.
      EXPECT_EQ(years_.size(), before);
    }
  }
  // The last case reloaded successfully and the clock has not moved since, so the full wait
  // applies again.
  EXPECT_EQ(service_.secondsUntilNextRefresh(2025, 2026), 30);
}

TEST_F(CalendarServiceTest, UnreadableRowsAreDroppedAndStartsComparedAsInstants) {
  // "late" is 02:00 UTC on 10 March, an hour after "early", although its text has the smaller
  // date. Sorting by the strings would swap them.
  reply_ = Json::array({calendarRow("late", "2025-03-09T23:00:00-03:00"),
                        calendarRow("early", "2025-03-10T01:00:00Z"),  // 22:00 the day before
                        calendarRow("no-start", "x"),
                        calendarRow("bad-year", "2025-03-01", Json{{"year", "2025"}}),
                        calendarRow("bad-date", "depois do carnaval")});
  // calendarRow always sets a start, so the placeholder is removed here to leave the key missing.
  reply_[2].erase("start_date");
  test::LogCapture log;
  auto events = runTask(service_.loadEvents(2025, 2026));
  // Two of the five rows survive, plus "c" from the next year: one bad row costs only itself, not
  // the load.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].id, "early");
  EXPECT_EQ(events[1].id, "late");
  EXPECT_EQ(events[2].id, "c");
  EXPECT_TRUE(log.contains("no-start"));
  EXPECT_TRUE(log.contains("bad-date"));
}

TEST_F(CalendarServiceTest, AFailedYearFailsTheLoadAndCachesNothing) {
  failYear_ = "2026";
  EXPECT_THROW(runTask(service_.loadEvents(2025, 2026)), CloudflareException);
  // The 2025 request was answered, but half a range must not be stored, or later loads would take
  // it for the whole.
  EXPECT_FALSE(CacheService().getJson("calendar_2025_2026", std::chrono::hours(1)));
  // Cleared so that the next failure can only come from the shape of the reply, which arrives with
  // status 200.
  failYear_.reset();
  reply_ = Json{{"id", "a"}};  // a map for a list
  EXPECT_THROW(runTask(service_.loadEvents(2025, 2026)), CloudflareException);
  reply_ = Json::array();
  replyNextYear_ = Json::array();
  // Empty lists are a valid answer, not an error, and the failed loads before them left nothing
  // behind that would be returned instead.
  EXPECT_TRUE(runTask(service_.loadEvents(2025, 2026)).empty());
}

}  // namespace
}  // namespace pexaro
