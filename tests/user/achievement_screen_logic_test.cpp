// What the achievement cards, the emblem detail and the achievements screen compute: progress
// texts, the unlock date on the device's calendar, the screen's order and filter, the
// controller's loading and error states, and the checked reads that tell a failure from an
// empty list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/completer.h"
#include "core/prefs/preferences_store.h"
#include "features/user/achievements/controllers/achievement_controller.h"
#include "features/user/achievements/models/achievement_format.h"
#include "features/user/achievements/services/achievement_service.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;

// The device zone for one test, put back afterwards.
class ScopedZone {
 public:
  // TZ belongs to the whole process. The old value is copied into a string because setenv can
  // invalidate the pointer getenv returned, and tzset makes the C library take up the new zone.
  explicit ScopedZone(const char* zone) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  // Restores what was there before, which lets scopes nest: an inner zone gives way to the outer
  // one when its block ends.
  ~ScopedZone() {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Tells an unset TZ from one set to an empty string, which must be restored differently.
  bool had_ = false;
  std::string saved_;
};

// Builds a record with only the fields these tests look at. The id is copied, not moved, because
// code and name are derived from it as well.
Achievement achOf(std::string id, bool unlocked, int64_t progress = 0, int64_t requirement = 1,
                  int64_t sortOrder = 0) {
  Achievement a;
  a.id = id;
  a.code = "c-" + id;
  a.name = "Conquista " + id;
  a.isUnlocked = unlocked;
  a.progressValue = progress;
  a.requirementValue = requirement;
  a.sortOrder = sortOrder;
  return a;
}

// Reduces a list to its ids so that order and membership can be compared in one expectation.
std::vector<std::string> idsOf(const std::vector<Achievement>& list) {
  std::vector<std::string> out;
  for (const auto& a : list) out.push_back(a.id);
  return out;
}

TEST(AchievementTexts, ProgressAndPercent) {
  struct Case {
    int64_t p, r;
    const char* type;
    const char* text;
    double percent;
    const char* percentText;
  };
  // The trigger type picks the format: second-based types read as durations, the others as plain
  // counts. So 5400 of 36000 seconds reads 1h30m / 10h, and 5400 / 36000 = 0.15 gives 15%.
  // Percentages are cut, not rounded: 2 of 3 is 66.67 and reads 66%, and 59 of 3600 is about 1.64
  // and reads 1%.
  for (const Case& c : std::vector<Case>{
           {5400, 36000, "focus_total_seconds", "1h30m / 10h", 0.15, "15%"},
           {900, 1800, "focus_session_seconds", "15min / 30min", 0.5, "50%"},
           {3, 10, "total_questions", "3 / 10", 0.3, "30%"},
           {7200, 9000, "study_cycle_linked_seconds", "2h / 2h30m", 0.8, "80%"},
           {59, 3600, "focus_total_seconds", "0h / 1h", 59.0 / 3600, "1%"},
           {2, 3, "streak_days", "2 / 3", 2.0 / 3, "66%"},
       }) {
    EXPECT_EQ(achievementProgressText(c.p, c.r, c.type), c.text) << c.text;
    Achievement a = achOf("x", false, c.p, c.r);
    EXPECT_DOUBLE_EQ(a.progressPercent(), c.percent) << c.text;
    EXPECT_EQ(achievementPercentText(a.progressPercent()), c.percentText) << c.text;
  }
}

TEST(AchievementTexts, TheCardAndTheDetailShowOneLocalUnlockDate) {
  ScopedZone zone("America/Sao_Paulo");
  // São Paulo is three hours behind UTC, so 02:00 on 1 March is 23:00 on 28 February there. Day
  // and month both change, which exposes a text that forgets to convert.
  auto utc = DateTime::parseIso("2025-03-01T02:00:00Z");
  ASSERT_TRUE(utc);
  // Both read the device's calendar: the evening of 28 February in Brasília.
  EXPECT_EQ(achievementCardDate(*utc), "28/02/2025");
  EXPECT_EQ(achievementUnlockedWhen(utc), "Conquistado em 28 de fev de 2025");
  // Without a Z the time is already local, so the date must not shift. The card pads the day to 05
  // while the sentence writes 5.
  auto local = DateTime::parseIso("2025-12-05T10:00:00");
  EXPECT_EQ(achievementCardDate(*local), "05/12/2025");
  EXPECT_EQ(achievementUnlockedWhen(local), "Conquistado em 5 de dez de 2025");
  // An unlock without a date yields no sentence at all, so the caller has nothing to show.
  EXPECT_EQ(achievementUnlockedWhen(std::nullopt), std::nullopt);
  {
    // The same instant under another zone reads as the next day, so the zone is consulted at each
    // call and not remembered.
    ScopedZone utcZone("UTC");
    EXPECT_EQ(achievementCardDate(*utc), "01/03/2025");
    EXPECT_EQ(achievementUnlockedWhen(utc), "Conquistado em 1 de mar de 2025");
  }
}

TEST(AchievementTexts, DescriptionsAndCounts) {
  Achievement a = achOf("s", false);
  // Text made only of whitespace counts as blank, so spaces, tabs and newlines also bring up the
  // secret sentence.
  for (const char* blank : {"", "   ", "\n\t "}) {
    a.description = blank;
    EXPECT_EQ(achievementDescriptionText(a),
              "Conquista secreta. O caminho até ela fica entre quem já chegou.");
  }
  // Plain text: markup characters stay as they are.
  a.description = "Responda <b>100</b> questões & siga";
  EXPECT_EQ(achievementDescriptionText(a), "Responda <b>100</b> questões & siga");
  EXPECT_EQ(achievementCountPhrase(1), "1 conquista desbloqueada");
  EXPECT_EQ(achievementCountPhrase(2), "2 conquistas desbloqueadas");
  // Only 1 takes the singular; zero is plural here.
  EXPECT_EQ(achievementCountPhrase(0), "0 conquistas desbloqueadas");
}

TEST(AchievementOrder, UnlockedLatestFirstThenTheNearestLocked) {
  ScopedZone zone("America/Sao_Paulo");
  // Makes an unlocked record; a null date leaves it unlocked but undated.
  auto dated = [](std::string id, const char* at) {
    Achievement a = achOf(std::move(id), true);
    if (at) a.unlockedAt = DateTime::parseIso(at);
    return a;
  };
  // The input is shuffled so that no group starts in its final order. Among the locked, progress
  // decides before sortOrder: none has the lowest sortOrder but zero progress and ends last, while
  // the two halves tie at 0.5 and are ordered by sortOrder, 1 before 3.
  std::vector<Achievement> list{
      achOf("half-3", false, 5, 10, 3),     dated("undated", nullptr),
      achOf("eighty", false, 8, 10, 9),     dated("2025", "2025-06-01T12:00:00Z"),
      achOf("half-1", false, 5, 10, 1),     dated("1999", "1999-12-31T12:00:00Z"),
      dated("2026", "2026-01-02T08:00:00"), achOf("none", false, 0, 10, 0),
  };
  sortAchievementsForScreen(list);
  // No date counts as the first day of 2000: after 2025, before 1999.
  EXPECT_EQ(idsOf(list), (std::vector<std::string>{"2026", "2025", "undated", "1999", "eighty",
                                                   "half-1", "half-3", "none"}));
}

TEST(AchievementOrder, TheFilterKeepsOneCategoryInListOrder) {
  std::vector<Achievement> list;
  // Records are made through fromJson, not achOf, so that the fallback for an unknown key takes
  // part in the filter.
  for (auto [id, key] : std::vector<std::pair<const char*, const char*>>{
           {"a", "focus"}, {"b", "streak"}, {"c", "whatever"}, {"d", "focus"}, {"e", "rest"}}) {
    json row{{"id", id}, {"code", id}, {"name", id}, {"category", key}};
    list.push_back(Achievement::fromJson(row));
  }
  EXPECT_EQ(idsOf(achievementsOfCategory(list, AchievementCategory::focus)),
            (std::vector<std::string>{"a", "c", "d"}))
      << "an unknown category reads as focus";
  EXPECT_EQ(idsOf(achievementsOfCategory(list, AchievementCategory::streak)),
            (std::vector<std::string>{"b"}));
  // The value all is not compared with the records' categories; it lets the whole list through.
  EXPECT_EQ(idsOf(achievementsOfCategory(list, AchievementCategory::all)).size(), 5u);
  EXPECT_TRUE(achievementsOfCategory(list, AchievementCategory::cycle).empty());
}

TEST(AchievementControllerTest, LoadsCountsFiltersAndKeepsTheListOnFailure) {
  std::vector<Achievement> reply{achOf("a", true), achOf("b", false, 1, 2), achOf("c", true)};
  reply[0].xpGranted = 50;
  reply[2].xpGranted = 25;
  reply[1].xpGranted = 999;  // locked: not counted
  reply[1].category = AchievementCategory::streak;
  bool fail = false;
  std::vector<bool> forced;
  // Captures by reference, so the test can change reply and fail between loads. The force flag is
  // noted before the throw, so failed loads are recorded too.
  AchievementController c([&](bool force) -> Task<std::vector<Achievement>> {
    forced.push_back(force);
    if (fail) throw AchievementLoadError("offline");
    co_return reply;
  });
  std::vector<bool> loadingSeen;
  // Records the loading state at each notification, so the vector gives both the number of
  // notifications and what a listener would have read. The subscription is kept in a variable for
  // the length of the test.
  auto sub = c.addListener([&] { loadingSeen.push_back(c.loading()); });
  test::runTask(c.load());
  EXPECT_EQ(loadingSeen, (std::vector<bool>{true, false}));
  EXPECT_EQ(c.totalCount(), 3);
  EXPECT_EQ(c.unlockedCount(), 2);
  // Only the two unlocked rows count, so the XP is 50 + 25 = 75 and the 999 of the locked row
  // stays out.
  EXPECT_EQ(c.totalXpEarned(), 75);
  EXPECT_EQ(idsOf(c.filteredSorted()).front(), "a");

  loadingSeen.clear();
  c.setFilter(AchievementCategory::streak);
  c.setFilter(AchievementCategory::streak);
  EXPECT_EQ(loadingSeen.size(), 1u) << "the same filter again tells no one";
  EXPECT_EQ(idsOf(c.filtered()), (std::vector<std::string>{"b"}));

  fail = true;
  // A failed load ends inside the controller: the exception turns into the error text, loading
  // goes back to false and the previous list remains usable.
  test::runTask(c.load(true));
  EXPECT_EQ(c.error(), "Erro ao carregar conquistas.");
  EXPECT_FALSE(c.loading());
  EXPECT_EQ(c.totalCount(), 3) << "the old list stays";
  EXPECT_EQ(c.filter(), AchievementCategory::streak) << "the filter survives reloads";
  fail = false;
  test::runTask(c.load());
  // A successful load clears the error left by the one before.
  EXPECT_FALSE(c.error());
  EXPECT_EQ(forced, (std::vector<bool>{false, true, false}));
}

TEST(AchievementControllerTest, AReplyAfterDisposeChangesNothing) {
  // Declared before the controller so that it outlives it: the reply is sent once the controller
  // is gone.
  Completer<std::vector<Achievement>> pending;
  auto c = std::make_unique<AchievementController>(
      [&](bool) -> Task<std::vector<Achievement>> { co_return co_await pending.future(); });
  int notes = 0;
  auto sub = c->addListener([&] { ++notes; });
  spawn(c->load());
  // The load has already run up to its first wait, so the loading notification has gone out. That
  // is the single note expected at the end.
  EXPECT_TRUE(c->loading());
  c.reset();  // the screen closed while the read ran
  pending.complete(std::vector<Achievement>{achOf("a", true)});
  // Lets work queued by the completed reply run before the count is read; otherwise the check
  // could pass simply because nothing had happened yet.
  test::drainMainContext();
  EXPECT_EQ(notes, 1);
}

// The checked reads behind the screens: a reply of the wrong shape is a failure, not an empty
// list, while the plain reads still give the empty list their other callers expect.
TEST(AchievementCheckedReads, TellAFailureFromAnEmptyList) {
  test::TempDir dir{"ach-checked"};
  // A store in a temporary directory keeps this test away from the shared preferences instance.
  PreferencesStore prefs{dir.path() / "prefs.json"};
  AchievementNotifier notifier;
  json reply = json::array();
  bool offline = false;
  AchievementService::Deps d;
  // The name of the call is ignored, so one reply serves both the list and the public read, and
  // each case drives both.
  d.rpc = [&](std::string, json) -> Task<json> {
    if (offline) throw std::runtime_error("offline");
    co_return reply;
  };
  // Always signed in; a signed-out read would return an empty list without reaching the stub.
  d.currentUserId = [] { return std::optional<std::string>("u1"); };
  d.prefs = &prefs;
  d.notifier = &notifier;
  AchievementService s(std::move(d));

  struct Case {
    const char* name;
    json reply;
    bool offline;
    bool fails;
  };
  for (const Case& c : std::vector<Case>{
           {"empty list", json::array(), false, false},
           {"one good row", json::array({{{"id", "a"}, {"code", "c"}, {"name", "N"}}}), false,
            false},
           {"not a list", json{{"id", "a"}}, false, true},
           {"a row without a name", json::array({{{"id", "a"}, {"code", "c"}}}), false, true},
           {"a number for a name", json::array({{{"id", "a"}, {"code", "c"}, {"name", 7}}}), false,
            true},
           {"offline", json::array(), true, true},
       }) {
    reply = c.reply;
    offline = c.offline;
    bool threw = false;
    try {
      // Forced, because an unforced read could be answered from the list an earlier good case left
      // in the cache and would never see this case's reply.
      test::runTask(s.fetchWithProgressChecked(true));
    } catch (const AchievementLoadError&) {
      threw = true;
    }
    EXPECT_EQ(threw, c.fails) << c.name;
    // Must be cleared before the second read, or a failure of the first would count for both.
    threw = false;
    try {
      test::runTask(s.fetchPublicAchievementsChecked("marina.costa"));
    } catch (const AchievementLoadError&) {
      threw = true;
    }
    EXPECT_EQ(threw, c.fails) << c.name << " (public)";
    if (c.fails) {
      // Under the same failure the plain read swallows the error. It gives an empty list and not
      // the row cached by the earlier good case.
      EXPECT_TRUE(test::runTask(s.fetchWithProgress(true)).empty()) << c.name;
      EXPECT_TRUE(test::runTask(s.fetchPublicAchievements("marina.costa")).empty()) << c.name;
    }
  }
}

}  // namespace
}  // namespace pexaro
