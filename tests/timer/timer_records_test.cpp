// The Pomodoro cycle, the running-timer snapshot store, the local session cache and the display
// style.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/db/adapters/pomodoro_config_adapter.h"
#include "core/db/hive_db.h"
#include "core/utils/date_time.h"
#include "features/screens/timer/models/focus_series.h"
#include "features/screens/timer/models/focus_xp.h"
#include "features/screens/timer/models/pomodoro_session.h"
#include "features/screens/timer/services/motivational_messages.h"
#include "features/screens/timer/services/timer_cache_service.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "features/screens/timer/services/timer_style_service.h"
#include "features/screens/timer/services/user_activity_service.h"
#include "timer_test_support.h"

namespace pexaro {
namespace {

using timer_test::TimerTest;

TEST(PomodoroCycle, FollowsWorkAndBreaksWithLongBreakEveryNth) {
  struct Case {
    int every;
    std::vector<PomodoroPhase> phases;  // after each completed phase, from (0, work)
  };
  using P = PomodoroPhase;
  const Case cases[] = {
      {4,
       {P::shortBreak, P::work, P::shortBreak, P::work, P::shortBreak, P::work, P::longBreak,
        P::work, P::shortBreak}},
      {1, {P::longBreak, P::work, P::longBreak}},
      // Only a damaged store holds 0; it acts as 1 instead of dividing by zero.
      {0, {P::longBreak, P::work, P::longBreak}},
  };
  for (const auto& c : cases) {
    PomodoroSession s{0, P::work, {25, 5, 15, c.every}};
    int works = 0;
    for (P expected : c.phases) {
      if (s.currentPhase == P::work) ++works;
      s = s.nextPhase();
      EXPECT_EQ(s.currentPhase, expected) << "every " << c.every << " after " << works;
      EXPECT_EQ(s.completedSessions, works);
    }
  }
}

TEST(PomodoroCycle, LengthsNamesCopiesAndReset) {
  PomodoroSession s{3, PomodoroPhase::longBreak, {120, 5, 15, 4}};
  EXPECT_EQ(s.currentPhaseDurationMs(), 15 * 60000);
  EXPECT_EQ(s.currentPhaseName(), "Pausa Longa");
  EXPECT_EQ(s.copyWith(), s);
  auto work = s.copyWith(std::nullopt, PomodoroPhase::work);
  EXPECT_EQ(work.completedSessions, 3);
  EXPECT_EQ(work.currentPhaseDurationMs(), 7'200'000);
  EXPECT_EQ(work.currentPhaseName(), "Foco");
  EXPECT_EQ(s.reset(), (PomodoroSession{0, PomodoroPhase::work, s.config}));
  EXPECT_EQ(pomodoroPhaseForActivity("descanso"), PomodoroPhase::longBreak);
  EXPECT_EQ(pomodoroPhaseForActivity("Pausa"), PomodoroPhase::work);
  PomodoroConfig a{30, 5, 20, 3}, b{30, 5, 20, 3};
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
}

class TimerSnapshotStore : public TimerTest {};

TEST_F(TimerSnapshotStore, KeepsSnapshotsYoungerThan25Hours) {
  struct Case {
    int64_t ageMinutes;
    bool kept;
  };
  for (Case c : {Case{24 * 60 + 59, true}, Case{25 * 60, false}, Case{-30, true}}) {
    TimerStorageService storage;
    TimerStateSnapshot s;
    s.startedAt = now().addUs(-c.ageMinutes * 60'000'000);
    s.mode = TimerMode::pomodoro;
    s.activity = "treino";
    s.pomodoroCurrentPhase = PomodoroPhase::shortBreak;
    s.isPaused = true;
    s.pausedElapsedMs = 90'000;
    storage.saveState(s);
    auto loaded = storage.loadState();
    EXPECT_EQ(loaded.has_value(), c.kept) << c.ageMinutes;
    EXPECT_EQ(HiveDB::instance().state().containsKey("snapshot"), c.kept) << c.ageMinutes;
    if (loaded) {
      EXPECT_EQ(loaded->startedAt, s.startedAt);
      EXPECT_EQ(loaded->mode, TimerMode::pomodoro);
      EXPECT_EQ(loaded->activity, "treino");
      EXPECT_EQ(loaded->pomodoroCurrentPhase, PomodoroPhase::shortBreak);
      EXPECT_TRUE(loaded->isPaused);
      EXPECT_EQ(loaded->pausedElapsedMs, 90'000);
    }
  }
}

TEST_F(TimerSnapshotStore, UnreadableSnapshotsAreDeleted) {
  auto base = [&] {
    BoxValue::Map m;
    m.emplace_back("startedAt", now().addUs(-60'000'000).toIso());
    m.emplace_back("mode", "stopwatch");
    return m;
  };
  std::vector<BoxValue> bad;
  bad.emplace_back("not a map");
  {
    auto m = base();
    m[1].second = BoxValue("countdown");
    bad.emplace_back(m);
  }
  {
    auto m = base();
    m.emplace_back("targetDurationMs", "1500000");
    bad.emplace_back(m);
  }
  {
    auto m = base();
    m.erase(m.begin());
    bad.emplace_back(m);
  }
  for (const auto& v : bad) {
    HiveDB::instance().state().put("snapshot", v);
    EXPECT_FALSE(TimerStorageService().loadState().has_value());
    EXPECT_FALSE(HiveDB::instance().state().containsKey("snapshot"));
  }
  HiveDB::instance().state().put("snapshot", BoxValue(base()));
  auto ok = TimerStorageService().loadState();
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->activity, "estudo");
  EXPECT_FALSE(ok->isPaused);
}

class TimerCache : public TimerTest {};

TEST_F(TimerCache, StoresOnlyValidSessions) {
  struct Case {
    const char* name;
    TimerSessionEntry entry;
    bool stored;
  };
  DateTime past = now().addUs(-3600'000'000LL);
  auto withSavedAt = [&](int64_t aheadSeconds) {
    auto e = session("s" + std::to_string(aheadSeconds), aheadSeconds ? past : now(), 600);
    e.savedAt = now().addUs(aheadSeconds * 1'000'000);
    return e;
  };
  const Case cases[] = {
      {"saved 60 s ahead", withSavedAt(60), true},
      {"saved 61 s ahead", withSavedAt(61), false},
      {"started in 1 s", session("future", now().addUs(1'000'000), 600), false},
      {"started now", withSavedAt(0), true},
      {"0 seconds", session("zero", past, 0), false},
      {"empty id", session("", past, 600), false},
  };
  TimerCacheService cache;
  for (const auto& c : cases) {
    cache.addSession(c.entry);
    EXPECT_EQ(HiveDB::instance().sessions().raw().containsKey(c.entry.id), c.stored) << c.name;
  }
}

TEST_F(TimerCache, NeverOverwritesAndUpdatesOnlyStoredIds) {
  TimerCacheService cache;
  DateTime past = now().addUs(-3600'000'000LL);
  auto first = session("a", past, 600);
  first.notes = "primeira";
  cache.addSession(first);
  auto second = first;
  second.notes = "segunda";
  cache.addSession(second);
  EXPECT_EQ(HiveDB::instance().sessions().get("a")->notes, "primeira");
  cache.updateSession(second);
  EXPECT_EQ(HiveDB::instance().sessions().get("a")->notes, "segunda");
  cache.updateSession(session("b", past, 600));
  EXPECT_FALSE(HiveDB::instance().sessions().raw().containsKey("b"));
  cache.addSession(session("c", past.addUs(60'000'000), 600));
  auto all = cache.getSessions();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].id, "c");  // newest start first
  cache.removeSession("a");
  EXPECT_EQ(cache.getSessions().size(), 1u);
}

TEST_F(TimerCache, CapDropsTheEarliestStarts) {
  auto& raw = HiveDB::instance().sessions().raw();
  DateTime base = now().addUs(-20LL * 24 * 3600 * 1'000'000);
  std::vector<std::pair<std::string, BoxValue>> rows;
  for (int i = 0; i < 1000; ++i) {
    auto e = session("s" + std::to_string(i), base.addUs((i + 1) * 60'000'000LL), 600);
    rows.emplace_back(e.id, BoxValue::record(0, e));
  }
  raw.putAll(rows);
  TimerCacheService cache;
  cache.addSession(session("new", now().addUs(-600'000'000), 600));
  EXPECT_EQ(raw.length(), 1000u);
  EXPECT_FALSE(raw.containsKey("s0"));
  EXPECT_TRUE(raw.containsKey("new"));
  // One that started before all the others is stored and dropped at once.
  cache.addSession(session("oldest", base, 600));
  EXPECT_EQ(raw.length(), 1000u);
  EXPECT_FALSE(raw.containsKey("oldest"));
  EXPECT_TRUE(raw.containsKey("s1"));
}

TEST_F(TimerCache, RecentTagsMoveToFrontAndKeepTen) {
  TimerCacheService cache;
  cache.saveRecentTags({"A", "B"});
  cache.saveRecentTags({"C", "A"});
  EXPECT_EQ(cache.loadRecentTags(), (std::vector<std::string>{"C", "A", "B"}));
  cache.saveRecentTags({"física", "Física", "fisica"});
  EXPECT_EQ(cache.loadRecentTags(),
            (std::vector<std::string>{"física", "Física", "fisica", "C", "A", "B"}));
  std::vector<std::string> twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back("t" + std::to_string(i));
  cache.saveRecentTags(twelve);
  EXPECT_EQ(cache.loadRecentTags(), std::vector<std::string>(twelve.begin(), twelve.begin() + 10));
  HiveDB::instance().config().put("tags", BoxValue(BoxValue::List{BoxValue(3)}));
  EXPECT_TRUE(cache.loadRecentTags().empty());
}

TEST_F(TimerCache, PreferencesOfTheWrongKindReadAsMissing) {
  TimerCacheService cache;
  EXPECT_FALSE(cache.loadConfig());
  EXPECT_FALSE(cache.loadLastMode());
  HiveDB::instance().config().put("last_mode", BoxValue(1));
  EXPECT_FALSE(cache.loadLastMode());
  cache.saveLastMode("pomodoro");
  EXPECT_EQ(cache.loadLastMode(), "pomodoro");
  HiveDB::instance().config().put("pomodoro", BoxValue("25/5/15/4"));
  EXPECT_FALSE(cache.loadConfig());
  cache.saveConfig({50, 10, 30, 0});
  EXPECT_EQ(cache.loadConfig(), (PomodoroConfig{50, 10, 30, 1}));
}

class TimerStyle : public TimerTest {};

TEST_F(TimerStyle, ReadsFieldByFieldAndNotifiesOnlyOnChange) {
  BoxValue::Map m;
  m.emplace_back("faceStyle", int64_t{1});
  m.emplace_back("accentPreset", int64_t{9});
  m.emplace_back("pomodoroDirection", "countUp");
  EXPECT_EQ(TimerStyleConfig::fromMap(BoxValue(m)),
            (TimerStyleConfig{TimerFaceStyle::minimal, TimerAccentPreset::automatic,
                              PomodoroCountDirection::countDown}));
  auto& service = TimerStyleService::instance();
  EXPECT_EQ(service.config().value(), TimerStyleConfig{});
  int heard = 0;
  auto sub = service.config().addListener([&] { ++heard; });
  service.update(TimerStyleConfig{});
  EXPECT_EQ(heard, 0);
  EXPECT_TRUE(HiveDB::instance().config().containsKey("display_style"));
  TimerStyleConfig up{TimerFaceStyle::ring, TimerAccentPreset::gold,
                      PomodoroCountDirection::countUp};
  service.update(up);
  EXPECT_EQ(heard, 1);
  service.reload();
  EXPECT_EQ(service.config().value(), up);
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

TEST(FocusXp, DailyRateAndCap) {
  struct Case {
    int64_t seconds, credited, xp;
  };
  const Case cases[] = {
      {1500, 0, 25},   {59, 0, 0},       {3600, 9000, 45}, {3600, 57000, 5},
      {600, 57600, 0}, {10830, 0, 180},  {10920, 0, 181},  {0, 0, 0},
      {-5, 0, 0},      {1500, -300, 25}, {7200, 70000, 0}, {57600, 0, 180 + 390},
  };
  for (const auto& c : cases)
    EXPECT_EQ(focusXpFor(c.seconds, c.credited), c.xp) << c.seconds << " / " << c.credited;
}

TEST(FocusXp, MilestonesByTotalHours) {
  struct Case {
    int64_t seconds, hours;
  };
  for (Case c : {Case{179'999, 0}, Case{180'000, 50}, Case{432'000, 100}, Case{900'000, 250},
                 Case{7'199'999, 1000}, Case{7'200'000, 2000}, Case{99'000'000, 2000}})
    EXPECT_EQ(focusMilestoneReached(c.seconds), c.hours) << c.seconds;
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

TEST(ActivityCatalogue, LimitOfSixAndUnknownKeysResolveToEstudo) {
  auto& service = UserActivityService::instance();
  auto own = [](int n) {
    std::vector<ActivityItem> items = ActivityItem::defaults();
    for (int i = 0; i < n; ++i) {
      ActivityItem a;
      a.key = "minha_" + std::to_string(i);
      a.label = "Minha " + std::to_string(i);
      items.push_back(a);
    }
    return items;
  };
  struct Case {
    int own;
    bool more;
  };
  for (Case c : {Case{1, true}, Case{2, false}, Case{4, false}}) {
    service.replaceActivities(own(c.own));
    EXPECT_EQ(service.totalCount(), static_cast<size_t>(4 + c.own));
    EXPECT_EQ(service.canAddMore(), c.more) << 4 + c.own;
  }
  EXPECT_EQ(service.resolve("minha_3").label, "Minha 3");
  EXPECT_EQ(service.resolve("apagada").key, "estudo");
  EXPECT_EQ(service.resolve("apagada").label, "Estudo");
  service.replaceActivities(ActivityItem::defaults());
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

class TimerMessages : public timer_test::TimerTest {
 protected:
  static std::set<std::string> texts(const std::vector<TimerMotivMsg>& list) {
    std::set<std::string> out;
    for (const auto& m : list) out.insert(m.message);
    return out;
  }
  // Every message the pool gives over `slots` non-milestone slots of runs with several seeds.
  static std::set<std::string> poolMessages(int64_t todayMinutes) {
    std::set<std::string> out;
    for (int64_t seed : {1LL, 1735732800000LL, 987654321LL}) {
      for (int64_t slot : {0, 4, 7, 8, 10, 11, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23}) {
        auto m = MotivationalMessages::getRunningMessage(slot * 5, false, seed, todayMinutes);
        out.insert(m.message);
      }
    }
    return out;
  }
};

TEST_F(TimerMessages, FirstRunMilestonesAndPool) {
  const int64_t seed = 1741784400000;
  auto first = MotivationalMessages::getRunningMessage(4, true, seed, 0);
  EXPECT_EQ(first, MotivationalMessages::getRunningMessage(4, true, seed, 0));
  std::set<std::string> firstTexts;
  for (int m = 0; m < 5; ++m)
    firstTexts.insert(MotivationalMessages::getRunningMessage(m, true, seed, 0).message);
  EXPECT_TRUE(firstTexts.count(first.message));
  const std::set<std::string> slot1 = {"Ótimos primeiros 5 minutos!",
                                       "Aquecimento feito, agora é ritmo.",
                                       "5 minutos já estão no bolso."};
  EXPECT_TRUE(slot1.count(MotivationalMessages::getRunningMessage(5, true, seed, 0).message));
  const std::set<std::string> slot5 = {"Um Pomodoro completo! Incrível!",
                                       "25 minutos, um Pomodoro na conta.",
                                       "Fechou o primeiro ciclo, parabéns."};
  EXPECT_TRUE(slot5.count(MotivationalMessages::getRunningMessage(27, false, seed, 0).message));
  const std::set<std::string> slot24 = {"Sessão máxima alcançada! Você deu tudo!",
                                        "120 minutos, o teto do dia.",
                                        "Sessão máxima, hora de descansar."};
  EXPECT_TRUE(slot24.count(MotivationalMessages::getRunningMessage(120, false, seed, 0).message));
  auto pooled = MotivationalMessages::getRunningMessage(40, false, seed, 0);
  EXPECT_FALSE(slot5.count(pooled.message));
  EXPECT_FALSE(pooled.message.empty());
}

TEST_F(TimerMessages, ShuffleWalksThePoolWithoutRepeats) {
  for (uint32_t seed : {0u, 7u, 0xDEADBEEFu}) {
    for (size_t n : {1u, 2u, 30u, 36u}) {
      std::set<size_t> seen;
      for (uint32_t slot = 0; slot < n; ++slot)
        seen.insert(MotivationalMessages::drawWithoutRepeat(seed, slot, n));
      EXPECT_EQ(seen.size(), n) << seed << " " << n;
      EXPECT_EQ(MotivationalMessages::drawWithoutRepeat(seed, static_cast<uint32_t>(n), n),
                MotivationalMessages::drawWithoutRepeat(seed, 0, n));
    }
  }
  EXPECT_EQ(MotivationalMessages::pickIndex(42, 3, 1), 0u);
}

TEST_F(TimerMessages, LongDayFromMinute480AndTheHourOfTheClock) {
  const std::set<std::string> longDay = {"8 horas de estudo hoje! Dedicação de outro nível.",
                                         "Isso já é maratona. Parabéns pela resistência."};
  auto hasLongDay = [&](const std::set<std::string>& got) {
    for (const auto& t : got)
      if (t.find("8h") != std::string::npos || longDay.count(t) ||
          t.find("Um dia inteiro de foco") != std::string::npos)
        return true;
    return false;
  };
  EXPECT_FALSE(hasLongDay(poolMessages(479)));
  EXPECT_TRUE(hasLongDay(poolMessages(480)));

  auto hasText = [](const std::set<std::string>& got, const char* fragment) {
    for (const auto& t : got)
      if (t.find(fragment) != std::string::npos) return true;
    return false;
  };
  clock_.setNowMs(DateTime::local(2025, 3, 12, 5, 59).epochMs());
  auto dawn = poolMessages(0);
  EXPECT_TRUE(hasText(dawn, "madrugada"));
  EXPECT_FALSE(hasText(dawn, "Manhã produtiva"));
  clock_.setNowMs(DateTime::local(2025, 3, 12, 6, 0).epochMs());
  auto morning = poolMessages(0);
  EXPECT_FALSE(hasText(morning, "madrugada"));
  // A Saturday evening mixes in the weekend list.
  clock_.setNowMs(DateTime::local(2025, 3, 15, 20, 0).epochMs());
  EXPECT_TRUE(hasText(poolMessages(0), "im de semana") || hasText(poolMessages(0), "domingo") ||
              hasText(poolMessages(0), "muita gente descansa"));
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

TEST(FocusSeries, DenseAtEachGrain) {
  auto d = [](int y, int m, int day) { return daysFromCivil(y, m, day); };
  struct Case {
    FocusGrain grain;
    int64_t from, to;
    std::vector<FocusBucket> series;
    std::vector<FocusBucket> dense;
  };
  const Case cases[] = {
      // Wednesday 3 to Tuesday 16 January 2024: the weeks of Sundays 31 Dec, 7 Jan and 14 Jan.
      {FocusGrain::week,
       d(2024, 1, 3),
       d(2024, 1, 16),
       {{d(2024, 1, 7), 3600, 2, 2}, {d(2024, 1, 9), 99, 1, 1}},
       {{d(2023, 12, 31), 0, 0, 0}, {d(2024, 1, 7), 3600, 2, 2}, {d(2024, 1, 14), 0, 0, 0}}},
      {FocusGrain::month,
       d(2023, 11, 15),
       d(2024, 2, 2),
       {{d(2024, 1, 1), 1500, 1, 1}},
       {{d(2023, 11, 1), 0, 0, 0},
        {d(2023, 12, 1), 0, 0, 0},
        {d(2024, 1, 1), 1500, 1, 1},
        {d(2024, 2, 1), 0, 0, 0}}},
      {FocusGrain::day,
       d(2024, 2, 28),
       d(2024, 3, 1),
       {{d(2024, 2, 29), 600, 1, 1}, {d(2024, 2, 29), 900, 2, 1}},
       {{d(2024, 2, 28), 0, 0, 0}, {d(2024, 2, 29), 900, 2, 1}, {d(2024, 3, 1), 0, 0, 0}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(denseFocusSeries(c.grain, c.from, c.to, c.series), c.dense)
        << focusGrainName(c.grain);
  EXPECT_EQ(focusBucketOf(FocusGrain::week, d(2024, 1, 7)), d(2024, 1, 7));  // a Sunday
  EXPECT_EQ(focusGrainFromName("ano"), FocusGrain::day);
}

}  // namespace
}  // namespace pexaro
