// The calendar controller on a fixed fixture and clock: its queries, filters, the dropped load,
// the refresh cooldown and the error state.

#include <gtest/gtest.h>

#include <algorithm>

#include "calendar_fixture.h"
#include "core/prefs/preferences_store.h"
#include "features/screens/calendar/controllers/calendar_controller.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::runTask;

std::vector<std::string> calIds(const std::vector<CalendarEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.id);
  return out;
}

class CalendarControllerTest : public ::testing::Test, public test::CalendarBackendFixture {
 protected:
  std::unique_ptr<CalendarController> make() {
    auto c = std::make_unique<CalendarController>(&service_);
    EXPECT_TRUE(test::runUntil([&] { return !c->isLoading(); }));
    test::drainMainContext();
    return c;
  }
};

TEST_F(CalendarControllerTest, QueriesOnTheFixture) {
  auto c = make();
  ASSERT_TRUE(c->hasEvents());
  EXPECT_EQ(c->year(), 2026);
  EXPECT_EQ(c->events().size(), 8u);
  EXPECT_FALSE(c->error());

  EXPECT_EQ(calIds(c->happeningNow()),
            (std::vector<std::string>{"ins-open", "ins-today", "ins-tomorrow", "exam-running"}));
  EXPECT_EQ(calIds(c->upcomingEvents()),
            (std::vector<std::string>{"ins-open", "ins-today", "ins-tomorrow", "exam-running",
                                      "result-soon", "exam-next", "ins-future"}));
  ASSERT_TRUE(c->nextEvent());
  EXPECT_EQ(c->nextEvent()->id, "ins-open");
  // The exam under way counts until its last day, before the one on the 15th.
  ASSERT_TRUE(c->nextExam());
  EXPECT_EQ(c->nextExam()->id, "exam-running");
  // Open registrations, soonest closing first.
  EXPECT_EQ(calIds(c->openInscriptions()),
            (std::vector<std::string>{"ins-today", "ins-tomorrow", "ins-open"}));

  // Most events first; equal counts by short name; an event without summary is not counted.
  auto options = c->olympiadOptions();
  ASSERT_EQ(options.size(), 3u);
  EXPECT_EQ(options[0].olympiad.shortName, "OBMEP");
  EXPECT_EQ(options[0].count, 3);
  EXPECT_EQ(options[1].olympiad.shortName, "OBA");
  EXPECT_EQ(options[1].count, 2);
  EXPECT_EQ(options[2].olympiad.shortName, "OBF");
  EXPECT_EQ(options[2].count, 2);

  // A multi-day event is on every day of its span, whatever the time of day.
  struct DayCase {
    int day;
    bool listed;
  };
  for (DayCase d : {DayCase{8, false}, DayCase{9, true}, DayCase{10, true}, DayCase{11, true},
                    DayCase{12, false}}) {
    auto ids = calIds(c->getEventsForDay(DateTime::local(2026, 3, d.day, 23, 30)));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "exam-running"), d.listed ? 1 : 0) << d.day;
  }

  // Filters: exams only; the options still count every type.
  c->toggleFilter(CalendarEventType::prova);
  EXPECT_EQ(calIds(c->filtered()),
            (std::vector<std::string>{"old-exam", "exam-running", "exam-next"}));
  EXPECT_EQ(calIds(c->getEventsForDay(DateTime::local(2026, 3, 10))),
            (std::vector<std::string>{"exam-running"}));
  EXPECT_EQ(c->olympiadOptions().size(), 3u);
  EXPECT_EQ(c->olympiadOptions()[0].count, 3);
  // Both filters together; allEvents and hasEvents ignore them.
  c->toggleOlympiad(std::string("obmep"));
  EXPECT_EQ(calIds(c->upcomingEvents()), (std::vector<std::string>{"exam-next"}));
  EXPECT_EQ(c->nextExam()->id, "exam-next");
  EXPECT_EQ(c->allEvents().size(), 8u);
  // With no exam ahead there is no next exam, while other events lie ahead.
  c->clearFilters();
  c->toggleOlympiad(std::string("obf"));
  c->toggleFilter(CalendarEventType::prova);
  EXPECT_FALSE(c->nextExam());
  c->toggleFilter(CalendarEventType::prova);
  EXPECT_TRUE(c->nextEvent());
}

TEST_F(CalendarControllerTest, TogglesAndSelections) {
  auto c = make();
  int notified = 0;
  auto sub = c->addListener([&] { ++notified; });
  const CalendarEvent any = c->events().front();

  struct Step {
    const char* what;
    std::function<void()> act;
    std::optional<CalendarEventType> type;
    std::optional<std::string> olympiad;
  };
  std::vector<Step> steps{
      {"type on", [&] { c->toggleFilter(CalendarEventType::prova); }, CalendarEventType::prova,
       std::nullopt},
      {"same type off", [&] { c->toggleFilter(CalendarEventType::prova); }, std::nullopt,
       std::nullopt},
      {"type again", [&] { c->toggleFilter(CalendarEventType::prova); }, CalendarEventType::prova,
       std::nullopt},
      {"another type replaces", [&] { c->toggleFilter(CalendarEventType::inscricao); },
       CalendarEventType::inscricao, std::nullopt},
      {"none clears", [&] { c->toggleFilter(std::nullopt); }, std::nullopt, std::nullopt},
      {"olympiad on", [&] { c->toggleOlympiad(std::string("oba")); }, std::nullopt,
       std::string("oba")},
      {"same olympiad off", [&] { c->toggleOlympiad(std::string("oba")); }, std::nullopt,
       std::nullopt},
      {"\"Todas\" with none chosen", [&] { c->toggleOlympiad(c->olympiadFilter()); }, std::nullopt,
       std::nullopt},
      {"both, then cleared",
       [&] {
         c->toggleFilter(CalendarEventType::prova);
         c->toggleOlympiad(std::string("obf"));
         c->clearFilters();
       },
       std::nullopt, std::nullopt},
  };
  for (auto& s : steps) {
    c->openEvent(any);
    ASSERT_TRUE(c->openedEvent());
    const int before = notified;
    s.act();
    EXPECT_EQ(c->typeFilter(), s.type) << s.what;
    EXPECT_EQ(c->olympiadFilter(), s.olympiad) << s.what;
    EXPECT_FALSE(c->openedEvent()) << s.what << ": a filter closes the detail";
    EXPECT_GT(notified, before) << s.what;
  }

  c->openEvent(any);
  c->onPageChanged(DateTime::local(2026, 5, 1));
  EXPECT_TRUE(c->openedEvent());
  EXPECT_EQ(c->focusedDay().fields().month, 5);
  c->selectDay(DateTime::local(2026, 5, 7), DateTime::local(2026, 5, 1));
  EXPECT_EQ(c->selectedDay().fields().day, 7);
  EXPECT_FALSE(c->openedEvent());
  c->openEvent(any);
  c->closeEvent();
  EXPECT_FALSE(c->openedEvent());

  // The desktop schedules no reminder and changes nothing.
  EXPECT_EQ(runTask(c->toggleNotification(any)), CalendarNotificationToggleResult::unsupported);
  EXPECT_TRUE(c->subscriptions().empty());
  EXPECT_FALSE(c->isNotificationEnabled(any.id));
}

TEST_F(CalendarControllerTest, ALoadAskedForDuringALoadIsDropped) {
  http_->yieldEachRequest = true;
  CalendarController c(&service_);
  EXPECT_TRUE(c.isLoading());
  test::TaskHandle<void> second(c.refresh());
  EXPECT_TRUE(second.done()) << "the dropped load completes at once";
  ASSERT_TRUE(test::runUntil([&] { return !c.isLoading(); }));
  EXPECT_EQ(requests_, 2) << "one request per year, for the first load only";
  EXPECT_EQ(c.events().size(), 8u);
  EXPECT_EQ(c.refreshCooldown(), 0);
}

TEST_F(CalendarControllerTest, RefreshCooldownCountsDownEachSecond) {
  auto c = make();
  clock_.advance(std::chrono::seconds(10));
  runTask(c->refresh());
  EXPECT_EQ(requests_, 2) << "the early refresh fetched nothing";
  EXPECT_EQ(c->refreshCooldown(), 20);
  EXPECT_EQ(c->events().size(), 8u);
  EXPECT_FALSE(c->error());
  clock_.advance(std::chrono::seconds(1));
  EXPECT_EQ(c->refreshCooldown(), 19);
  // A second refused refresh replaces the count; one loop still ticks.
  clock_.advance(std::chrono::milliseconds(4500));
  runTask(c->refresh());
  EXPECT_EQ(c->refreshCooldown(), 14);
  clock_.advance(std::chrono::seconds(1));
  EXPECT_EQ(c->refreshCooldown(), 13);
  clock_.advance(std::chrono::seconds(13));
  EXPECT_EQ(c->refreshCooldown(), 0);
  clock_.advance(std::chrono::seconds(3));
  EXPECT_EQ(clock_.pendingTimers(), 0u) << "the loop ends at zero";

  // Within the last second of the allowance the wait reads 1 s, never 0 s.
  runTask(c->refresh());
  EXPECT_EQ(requests_, 4);
  clock_.advance(std::chrono::milliseconds(29'500));
  runTask(c->refresh());
  EXPECT_EQ(requests_, 4);
  EXPECT_EQ(c->refreshCooldown(), 1);
  clock_.advance(std::chrono::seconds(1));
  EXPECT_EQ(c->refreshCooldown(), 0);
  clock_.advance(std::chrono::seconds(1));

  // A screen opened 10 s after a refresh starts with the rest of the allowance.
  runTask(c->refresh());
  EXPECT_EQ(requests_, 6);
  clock_.advance(std::chrono::seconds(10));
  auto reopened = make();
  EXPECT_EQ(reopened->refreshCooldown(), 20);
  clock_.advance(std::chrono::seconds(1));
  EXPECT_EQ(reopened->refreshCooldown(), 19);
  reopened.reset();
  clock_.advance(std::chrono::seconds(2));  // a disposed controller's loop stops quietly
}

TEST_F(CalendarControllerTest, AFailedLoadShowsTheErrorUntilALoadSucceeds) {
  failing_ = true;
  auto c = make();
  EXPECT_FALSE(c->hasEvents());
  ASSERT_TRUE(c->error());
  EXPECT_EQ(*c->error(), "Não foi possível carregar o calendário.\nVerifique sua conexão.");
  EXPECT_FALSE(c->nextEvent());
  EXPECT_TRUE(c->upcomingEvents().empty());

  failing_ = false;
  runTask(c->refresh());
  EXPECT_FALSE(c->error());
  EXPECT_EQ(c->events().size(), 8u);

  // A failed refresh over loaded events keeps them.
  failing_ = true;
  clock_.advance(std::chrono::seconds(31));
  runTask(c->refresh());
  EXPECT_TRUE(c->error());
  EXPECT_EQ(c->events().size(), 8u);
}

TEST_F(CalendarControllerTest, StoredSubscriptionsAreRead) {
  PreferencesStore::instance().setStringList(CalendarNotificationRepository::kKey,
                                             {"exam-next", "ins-open"});
  auto c = make();
  EXPECT_TRUE(c->isNotificationEnabled("exam-next"));
  EXPECT_FALSE(c->isNotificationEnabled("old-exam"));
}

}  // namespace
}  // namespace pexaro
