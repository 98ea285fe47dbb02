// Statistics replies read into their records, and the two-level statistics cache.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/auth/auth_service.h"
#include "core/prefs/preferences_store.h"
#include "core/utils/date_time.h"
#include "features/screens/simulations/models/simulation_analytics_records.h"
#include "features/screens/simulations/models/simulation_history_records.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

// Checks how statistics replies become records, and how the cache keeps replies in memory and in
// the preferences store. The record tests run tables of JSON texts through fromJson: a row either
// reads, and its check looks at the values, or is refused with a RecordFormatError. The cache
// tests put replies under a fake clock and a switchable owner, then read them back, dropping the
// memory level when the stored copy has to answer. Entries can be lost to age, size, eviction,
// invalidation or a change of account, and each way has its own test.
Json statsJson(const char* text) {
  return Json::parse(text);
}

// One case: a reply, whether it reads, and what must hold of the record when it does.
template <typename R>
struct ReadCase {
  const char* name;
  const char* reply;
  // False means that fromJson must throw RecordFormatError for this reply.
  bool reads;
  std::function<void(const R&)> check{};  // "= {}" here crashes g++ 12
};

// Runs a table against one record type. SCOPED_TRACE adds the row's name to a failure, including
// one raised inside its check.
template <typename R>
void runReadCases(const std::vector<ReadCase<R>>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<R> record;
    try {
      // Just the format error counts as a refusal. Anything else, such as a typo in a row that
      // makes the JSON unparsable, passes through and fails the test.
      record = R::fromJson(statsJson(c.reply));
    } catch (const RecordFormatError&) {
    }
    // ASSERT returns from this function, so the first row that reads wrongly ends its table; the
    // test then goes on after the call.
    ASSERT_EQ(record.has_value(), c.reads);
    if (record && c.check) c.check(*record);
  }
}

// Strictness differs by field. Numbers in the summary may be text, while text in the streak or the
// medals, a wrongly typed id or a missing "recent" id refuses the whole reply.
TEST(SimStatsRecords, IndividualRepliesReadOrFail) {
  using S = IndividualStats;
  runReadCases<S>({
      {"success alone", R"({"success":true})", true,
       [](const S& s) {
         // Nothing but "success" is sent, so every section is absent and falls back to zeros and
         // empty lists.
         EXPECT_EQ(s.summary.totalSimulations, 0);
         EXPECT_TRUE(s.scoreHistory.empty() && s.recent.empty() && s.byOlympiad.empty());
         EXPECT_EQ(s.weekStreakCurrent + s.weekStreakBest + s.gold + s.silver + s.bronze, 0);
         EXPECT_FALSE(s.thisWeek);
       }},
      {"real truncated, texts lenient",
       R"({"summary":{"avg_score":87.9,"best_score":"87","accuracy_pct":"87%","total_questions":{}},
           "recent":[{"id":"r1","score_pct":87.9}]})",
       true,
       [](const S& s) {
         // Fractions are cut, not rounded: 87.9 gives 87. Digits in text are read as a number.
         EXPECT_EQ(s.summary.avgScore, 87);
         EXPECT_EQ(s.summary.bestScore, 87);
         // "87%" is no number as a whole, so it gives 0 and not 87; the empty object in
         // total_questions ends the same way.
         EXPECT_EQ(s.summary.accuracyPct, 0);
         EXPECT_EQ(s.summary.totalQuestions, 0);
         EXPECT_EQ(s.recent.at(0).scorePct, 87);
         // The item carries just an id and a score, so its title and olympiad show their
         // placeholder texts.
         EXPECT_EQ(s.recent.at(0).title, "Simulado");
         EXPECT_EQ(s.recent.at(0).olympiadName, "–");
       }},
      {"streak and medals", R"({"week_streak":{"current":4,"best":6.7,"this_week":true},
           "medals":{"gold":2,"silver":null,"bronze":1}})",
       true,
       [](const S& s) {
         EXPECT_EQ(s.weekStreakCurrent, 4);
         EXPECT_EQ(s.weekStreakBest, 6);
         EXPECT_TRUE(s.thisWeek);
         EXPECT_EQ(s.gold, 2);
         // A null medal counts as zero, whereas the text "2" in a row below refuses the reply.
         EXPECT_EQ(s.silver, 0);
         EXPECT_EQ(s.bronze, 1);
       }},
      {"this_week as text is false", R"({"week_streak":{"this_week":"true"}})", true,
       [](const S& s) { EXPECT_FALSE(s.thisWeek); }},
      {"streak current as text", R"({"week_streak":{"current":"4"}})", false},
      {"medal as text", R"({"medals":{"gold":"2"}})", false},
      {"summary a list", R"({"summary":[]})", false},
      {"summary null", R"({"summary":null})", true},
      {"recent without id", R"({"recent":[{"title":"x"}]})", false},
      {"history id a number", R"({"score_history":[{"id":7}]})", false},
      {"multiplayer as text", R"({"recent":[{"id":"a","is_multiplayer":"yes"}]})", false},
      {"olympiad id a number", R"({"by_olympiad":[{"olympiad_id":3}]})", false},
      {"discipline validated", R"({"by_discipline":[{"discipline":5}]})", false},
      {"non-map items skipped, non-list empty",
       R"({"recent":[1,"x",{"id":"a","room_id":"r","is_multiplayer":true}],
           "score_history":{"id":"x"},"by_olympiad":[{"count":3.9}]})",
       true,
       [](const S& s) {
         // Of the three items, the number and the text are passed over and the object stays. An
         // item of the wrong type is skipped, but an object with a bad id is not.
         ASSERT_EQ(s.recent.size(), 1u);
         EXPECT_EQ(s.recent[0].roomId, "r");
         EXPECT_TRUE(s.recent[0].isMultiplayer);
         // score_history is an object here, and a value that is no list reads as an empty one.
         EXPECT_TRUE(s.scoreHistory.empty());
         EXPECT_EQ(s.byOlympiad.at(0).olympiadName, "Desconhecida");
         EXPECT_EQ(s.byOlympiad.at(0).count, 3);
       }},
      {"times: Z, offset, zone-less and a word",
       R"({"recent":[{"id":"a","completed_at":"2025-03-10T12:00:00Z"},
                     {"id":"b","completed_at":"2025-03-10T09:00:00-03:00"},
                     {"id":"c","completed_at":"2025-03-10T09:00:00"},
                     {"id":"d","completed_at":"ontem"}]})",
       true,
       [](const S& s) {
         // The first two rows name the same instant: 09:00 at three hours behind UTC is 12:00 UTC.
         const int64_t noonUtc = DateTime::utc(2025, 3, 10, 12).epochMs();
         EXPECT_EQ(s.recent[0].completedAtMs, noonUtc);
         EXPECT_EQ(s.recent[1].completedAtMs, noonUtc);
         // Without a zone the time is taken as local, so the expected value is built with the
         // local constructor and the test holds in any time zone.
         EXPECT_EQ(s.recent[2].completedAtMs, DateTime::local(2025, 3, 10, 9).epochMs());
         // An unreadable date leaves the time unset and keeps the item.
         EXPECT_FALSE(s.recent[3].completedAtMs);
       }},
  });
  DisciplineStat d;
  d.totalCorrect = 2;
  d.totalQ = 3;
  // 2 of 3 is 66.67 percent, cut to 66.
  EXPECT_EQ(d.accuracyPct(), 66);
  d.totalQ = 0;
  // With no questions the result is 0, so the division is not reached.
  EXPECT_EQ(d.accuracyPct(), 0);
}

TEST(SimStatsRecords, InsightsAndRoomRepliesReadOrFail) {
  runReadCases<SoloInsights>({
      {"empty", R"({"success":true})", true,
       [](const SoloInsights& s) {
         // An absent axis means "tag"; the next row overrides it with "discipline".
         EXPECT_EQ(s.groupAxis, "tag");
         EXPECT_EQ(s.run.xpEarned, 0);
         // Left unset and not zero, so a first run can be told from a previous best of 0.
         EXPECT_FALSE(s.personal.previousBest);
       }},
      {"values", R"({"run":{"xp_earned":120.6,"title":null},"personal":{"previous_best":70,
            "delta_vs_avg":-5.5,"is_new_record":true},"difficulty":{"expected_pct":61},
            "pace":{"history_seconds_per_question":48},"trend":[{"title":null,"score_pct":87.9,
            "is_current":true}],"by_group":[{"pct":50}],"questions":[{"order":2,"global_pct":40,
            "group":"cinematica"}],"group_axis":"discipline","tags_overlap":true,"run_":1})",
       true,
       [](const SoloInsights& s) {
         EXPECT_EQ(s.run.xpEarned, 120);
         EXPECT_EQ(s.personal.previousBest, 70);
         // Cutting goes towards zero, so -5.5 becomes -5 and not -6.
         EXPECT_EQ(s.personal.deltaVsAvg, -5);
         EXPECT_TRUE(s.personal.isNewRecord);
         EXPECT_EQ(s.difficulty.expectedPct, 61);
         EXPECT_EQ(s.pace.historySecondsPerQuestion, 48);
         EXPECT_EQ(s.trend.at(0).scorePct, 87);
         // A null title in the trend stays unset and gets no placeholder. A number as the run's
         // title, two rows down, refuses the reply.
         EXPECT_FALSE(s.trend.at(0).title);
         EXPECT_EQ(s.byGroup.at(0).name, "—");
         EXPECT_EQ(s.questions.at(0).group, "cinematica");
         EXPECT_EQ(s.groupAxis, "discipline");
         EXPECT_TRUE(s.tagsOverlap);
       }},
      {"trend score as text", R"({"trend":[{"score_pct":"87"}]})", false},
      {"run title a number", R"({"run":{"title":3}})", false},
      {"run a list is empty", R"({"run":[1]})", true},
      {"by_tag validated", R"({"by_tag":[{"pct":"x"}]})", false},
  });
  // Here the room and its id are required: a reply with neither, or with a text for the room, is
  // refused.
  runReadCases<RoomStats>({
      {"no room", R"({"success":true})", false},
      {"room without id", R"({"room":{"title":"x"}})", false},
      {"room a text", R"({"room":"x"})", false},
      {"minimal", R"({"room":{"id":"r"},"my_result":null,"leaderboard":{"a":1}})", true,
       [](const RoomStats& s) {
         EXPECT_EQ(s.room.title, "Simulado");
         EXPECT_EQ(s.room.olympiadName, "–");
         // Null means there is no result for this user and reads fine; a list in the same place is
         // refused in the next row.
         EXPECT_FALSE(s.myResult);
         // An object where the list belongs gives an empty leaderboard.
         EXPECT_TRUE(s.leaderboard.empty());
       }},
      {"my_result a list", R"({"room":{"id":"r"},"my_result":[]})", false},
      {"names and lists",
       R"({"room":{"id":"r"},"my_result":{"score_pct":66.5,"time_spent":null},
           "leaderboard":[3,{"user_id":"a","name":"   ","username":"  Bia Reis "},
                          {"user_id":"b","time_spent":95},{"user_id":"c","name":" Caio "}],
           "gabarito":[{"question_order":1,"distribution":[{"count":2},{"label":"B","is_correct":true}]}]})",
       true,
       [](const RoomStats& s) {
         // Cut to 66. The analytics records round the same 66.5 to 67.
         EXPECT_EQ(s.myResult->scorePct, 66);
         // Null stays unset, so an unknown time is not shown as zero seconds.
         EXPECT_FALSE(s.myResult->timeSpent);
         // Four items were sent, and the bare number 3 is skipped.
         ASSERT_EQ(s.leaderboard.size(), 3u);
         // The name is blank, so the username steps in, trimmed. The username field itself keeps
         // its spaces.
         EXPECT_EQ(s.leaderboard[0].name, "Bia Reis");
         EXPECT_EQ(s.leaderboard[0].username, "  Bia Reis ");
         // Neither a name nor a username was sent, which leaves the placeholder.
         EXPECT_EQ(s.leaderboard[1].name, "Usuário");
         EXPECT_EQ(s.leaderboard[1].timeSpent, 95);
         EXPECT_EQ(s.leaderboard[2].name, "Caio");
         // The first option has a count and no label, so it gets "?" and the reply still reads.
         EXPECT_EQ(s.gabarito.at(0).distribution.at(0).label, "?");
         EXPECT_TRUE(s.gabarito.at(0).distribution.at(1).isCorrect);
       }},
      {"leaderboard without user", R"({"room":{"id":"r"},"leaderboard":[{"name":"x"}]})", false},
      {"avatar a text",
       R"({"room":{"id":"r"},"leaderboard":[{"user_id":"a","avatar_config":"x"}]})", false},
  });
}

// Unlike the history records, the percentages and counts checked here are rounded to the nearest
// whole number.
TEST(SimStatsRecords, AnalyticsAndRivalRepliesReadOrFail) {
  using A = SimAnalytics;
  runReadCases<A>({
      {"empty", R"({})", true,
       [](const A& a) {
         EXPECT_EQ(a.period.source, "all");
         EXPECT_FALSE(a.period.tagsOverlap);
         // The time section is optional as a whole: absent, or a list as in the next row, leaves
         // it unset.
         EXPECT_FALSE(a.time);
       }},
      {"rounding here", R"({"summary":{"accuracy_pct":66.5,"correct":66.4,"blank":-2.5},
           "by_tag":[{"accuracy_pct":87.9,"avg_difficulty":6.5,"enough_sample":true}],
           "time":[1],"by_axis":[{"axis":"discipline","name":"Física"},{"axis":"tag"},{}]})",
       true,
       [](const A& a) {
         EXPECT_EQ(a.summary.accuracyPct, 67);
         EXPECT_EQ(a.summary.correct, 66);
         // Halves go away from zero, so -2.5 becomes -3.
         EXPECT_EQ(a.summary.blank, -3);
         EXPECT_EQ(a.byTag.at(0).accuracyPct, 88);
         // The average difficulty stays a real number and keeps its 6.5.
         EXPECT_DOUBLE_EQ(a.byTag.at(0).avgDifficulty, 6.5);
         EXPECT_EQ(a.byTag.at(0).tag, "—");
         EXPECT_FALSE(a.time);
         // Two of the three by_axis items come back, so the list is filtered by axis.
         EXPECT_EQ(a.disciplines().size(), 2u);
       }},
      {"time and slow wrong", R"({"time":{"ratio_wrong_over_correct":1.4,
           "slowest_wrong":[{"tags":[3,"cinematica"],"difficulty":7.8,"question_id":12}]}})",
       true,
       [](const A& a) {
         // Stops the check here when the section is missing, since the lines below dereference it.
         ASSERT_TRUE(a.time);
         EXPECT_DOUBLE_EQ(*a.time->ratioWrongOverCorrect, 1.4);
         const auto& q = a.time->slowestWrong.at(0);
         // A number among the tags is turned into text, not dropped or refused.
         EXPECT_EQ(q.tags, (std::vector<std::string>{"3", "cinematica"}));
         // This field is cut, 7.8 to 7, although the summary values are rounded.
         EXPECT_EQ(q.difficulty, 7);
         EXPECT_EQ(q.source, "olympiad");
       }},
      {"difficulty expected as text", R"({"by_difficulty":[{"expected_pct":"5"}]})", false},
      {"period days as text", R"({"period":{"days":"30"}})", false},
      {"trend title a number", R"({"trend":[{"title":4}]})", false},
  });
  // The first rival has nothing usable, the second just a padded username and two matches, and the
  // third item is no object.
  Json rivals = statsJson(
      R"({"rivals":[{"name":null,"username":"   ","avatar_config":"x"},
                    {"user_id":"u2","name":" ","username":" caio ","head_to_head":[
                      {"my_score":70.5},{"outcome":"win","completed_at":"2025-03-10T12:00:00Z"}]},
                    7]})");
  auto list = readSimRivals(rivals);
  // The bare 7 is skipped, so two rivals remain.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "Usuário");
  EXPECT_EQ(list[0].username, "");
  // Text in avatar_config reads as an empty configuration here, while the room's leaderboard
  // refuses the reply for it.
  EXPECT_TRUE(list[0].avatarConfig.empty());
  EXPECT_EQ(list[1].name, "caio");
  // The username is trimmed as well, which the room's leaderboard does not do.
  EXPECT_EQ(list[1].username, "caio");
  // A match without an outcome counts as a tie, and its score of 70.5 is rounded to 71.
  EXPECT_EQ(list[1].headToHead.at(0).outcome, "tie");
  EXPECT_EQ(list[1].headToHead.at(0).myScore, 71);
  EXPECT_FALSE(list[1].headToHead.at(0).completedAtMs);
  EXPECT_TRUE(list[1].headToHead.at(1).completedAtMs);
  // An object in place of the list gives no rivals and no error.
  EXPECT_TRUE(readSimRivals(statsJson(R"({"rivals":{"a":1}})")).empty());
}

TEST(SimStatsRecords, WindowsAndSourcesCarryTheirValues) {
  EXPECT_EQ(analyticsWindowDays(AnalyticsWindow::month), 30);
  // "All" has no day count and no source key; the unset value is what the controller test sees
  // sent as null.
  EXPECT_EQ(analyticsWindowDays(AnalyticsWindow::all), std::nullopt);
  EXPECT_EQ(analyticsSourceKey(AnalyticsSource::enem), "enem");
  EXPECT_EQ(analyticsSourceKey(AnalyticsSource::all), std::nullopt);
}

// ---- the cache

constexpr const char* kRoomA = "4f1c2a9e-1111-4c3b-9d2e-00000000000a";

// Overwrites the tail of a fixed id with the digits of n, so the length stays that of a UUID: 22
// gives an id ending in "0022". Expects n not to be negative.
std::string statsRoomId(int n) {
  std::string id = "4f1c2a9e-2222-4c3b-9d2e-000000000000";
  std::string digits = std::to_string(n);
  id.replace(id.size() - digits.size(), digits.size(), digits);
  return id;
}

// The cache is one object for the process, so each test starts and ends with both of its levels
// empty.
class SimStatsCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useFreshLocalStores(dir_.path());
    cache().clear();
    // The lambda reads owner_ on every call, so assigning that field in a test is an account
    // switch.
    cache().setOwnerSourceForTesting([this] { return owner_; });
  }
  void TearDown() override {
    cache().clear();
    // The installed source points at this fixture, which is about to be destroyed, so it has to be
    // taken out.
    cache().setOwnerSourceForTesting({});
    test::closeLocalStores();
  }
  static SimulationStatsCache& cache() { return SimulationStatsCache::instance(); }
  static PreferencesStore& prefs() { return PreferencesStore::instance(); }
  // A missing list and an empty one look the same here; a test that cares about the difference
  // asks the store directly.
  std::vector<std::string> index() {
    return prefs().getStringList("sim_stats_index").value_or(std::vector<std::string>{});
  }

  test::TempDir dir_{"pexaro-sim-stats"};
  test::FakeClock clock_;
  std::string owner_ = "user-aluna";
};

TEST_F(SimStatsCacheTest, LifetimesHoldOnBothLevels) {
  // One row stores an entry, lets it age by the given seconds and says whether it must still be
  // found.
  struct Case {
    const char* name;
    std::function<void()> put;
    std::function<SimulationStatsCache::Data()> get;
    int seconds;
    bool fresh;
  };
  auto& c = cache();
  std::vector<Case> cases;
  // The limit of 300 seconds is itself still fresh; one second more is not. The lambdas capture
  // the cache reference, which outlives this loop, while the age is copied into the row.
  for (auto [s, fresh] : {std::pair{299, true}, {300, true}, {301, false}})
    cases.push_back({"individual",
                     [&] {
                       c.putIndividual(Json{{"v", 1}});
                     },
                     [&] { return c.getIndividual(); }, s, fresh});
  // One second either side of 900, the lifetime shared by analytics and rivals.
  for (auto [s, fresh] : {std::pair{899, true}, {901, false}}) {
    cases.push_back({"analytics",
                     [&] {
                       c.putAnalytics(30, "enem", Json{{"v", 1}});
                     },
                     [&] { return c.getAnalytics(30, "enem"); }, s, fresh});
    cases.push_back({"rivals",
                     [&] {
                       c.putRivals(std::nullopt, Json{{"v", 1}});
                     },
                     [&] { return c.getRivals(std::nullopt); }, s, fresh});
  }
  // 21600 seconds are six hours, and that exact age is still fresh.
  cases.push_back({"room",
                   [&] {
                     c.putRoom(kRoomA, Json{{"v", 1}});
                   },
                   [&] { return c.getRoom(kRoomA); }, 21600, true});
  cases.push_back({"room",
                   [&] {
                     c.putRoom(kRoomA, Json{{"v", 1}});
                   },
                   [&] { return c.getRoom(kRoomA); }, 21601, false});
  // The whole table runs twice. In the second round the memory level is emptied after the put, so
  // the stored copy must answer and apply the same lifetime.
  for (bool fromDisk : {false, true}) {
    for (const auto& k : cases) {
      SCOPED_TRACE(std::string(k.name) + " " + std::to_string(k.seconds) +
                   (fromDisk ? " disk" : " memory"));
      // Rows share their keys, so an entry left by an earlier row could otherwise answer for this
      // one.
      c.clear();
      k.put();
      if (fromDisk) c.clearMemory();
      // The clock just moves forward, but each put stamps the current time, so an entry's age is
      // this one step.
      clock_.advance(std::chrono::seconds(k.seconds));
      EXPECT_EQ(static_cast<bool>(k.get()), k.fresh);
      if (!k.fresh) {
        // Asks again with memory emptied: an expired entry must not come back from the store.
        c.clearMemory();
        EXPECT_FALSE(k.get());
      }
    }
  }
  // A stale entry is removed from the store when it is met.
  c.putIndividual(Json{{"v", 1}});
  clock_.advance(std::chrono::seconds(301));
  EXPECT_FALSE(c.getIndividual());
  EXPECT_FALSE(prefs().containsKey("sim_stats_individual_30"));
}

TEST_F(SimStatsCacheTest, BadStoredEntriesAreDroppedAndMemoryRefills) {
  // In turn: a time given as text, data that is a list, a list at the top, text that is no JSON,
  // and an entry without a time.
  for (const char* bad : {R"({"saved_at":"1","data":{}})", R"({"saved_at":1,"data":[]})",
                          R"([1,2])", "not json", R"({"data":{}})"}) {
    SCOPED_TRACE(bad);
    // Written straight to the store. Memory holds nothing for this key, so the read has to go
    // through the bad text.
    prefs().setString("sim_stats_individual_30", bad);
    EXPECT_FALSE(cache().getIndividual());
    // The read also removes the bad entry, so it is not parsed again next time.
    EXPECT_FALSE(prefs().containsKey("sim_stats_individual_30"));
  }
  cache().putIndividual(Json{{"v", 7}});
  auto stored = Json::parse(*prefs().getString("sim_stats_individual_30"));
  // The position counts as well: the time has to be the first key of the stored object.
  EXPECT_EQ(stored.begin().key(), "saved_at");
  EXPECT_EQ(stored["saved_at"], clock_.nowMs());
  cache().clearMemory();
  // This read comes from the store and has a side effect that the next lines depend on: it fills
  // memory again.
  ASSERT_TRUE(cache().getIndividual());
  // With the stored copy gone, memory is the one place left that can answer.
  prefs().remove("sim_stats_individual_30");
  EXPECT_EQ((*cache().getIndividual())["v"], 7);  // refilled memory
}

TEST_F(SimStatsCacheTest, TheStoredSizeCapCountsCharactersNotBytes) {
  const std::size_t cap = SimulationStatsCache::kMaxStoredChars;
  // Under the cap in characters, over it in bytes ("ç" takes two): stored.
  std::string accented;
  // Half the cap plus 1000 characters at two bytes each comes to the cap plus about 2000 bytes.
  for (std::size_t i = 0; i < cap / 2 + 1000; ++i) accented += "ç";
  cache().putIndividual(Json{{"nome", accented}});
  const auto stored = prefs().getString("sim_stats_individual_30");
  ASSERT_TRUE(stored) << "kept on disk";
  // Shows that the text really was over the cap in bytes, without which the case would not tell
  // the two counts apart.
  EXPECT_GT(stored->size(), cap);
  // Over the cap in characters: memory only.
  cache().putIndividual(Json{{"nome", std::string(cap + 1, 'a')}});
  ASSERT_TRUE(cache().getIndividual());
  // The oversized reply is served whole from memory, not shortened.
  EXPECT_EQ((*cache().getIndividual())["nome"].get<std::string>().size(), cap + 1);
  // The store still holds the accented text from before, so the oversized put left the stored
  // entry as it was.
  EXPECT_NE(prefs().getString("sim_stats_individual_30")->find("ç"), std::string::npos)
      << "not written";
}

TEST_F(SimStatsCacheTest, AnotherAccountsEntryIsAMiss) {
  cache().putIndividual(Json{{"v", 1}});
  cache().putRoom(kRoomA, Json{{"v", 1}});
  owner_ = "user-other";
  // Memory still holds the entry at this point, so the miss comes from comparing owners. The room
  // below repeats it on the stored copy.
  EXPECT_FALSE(cache().getIndividual());
  cache().clearMemory();
  EXPECT_FALSE(cache().getRoom(kRoomA));
  // A reply asked for by the first account and arriving after the switch is not stored.
  owner_ = "user-aluna";
  // A ticket is taken when a request starts and handed back with its reply; the put is dropped if
  // the owner has changed in between.
  auto ticket = cache().ticket();
  owner_ = "user-other";
  cache().putIndividual(Json{{"v", 2}}, ticket);
  EXPECT_FALSE(cache().getIndividual());
}

TEST_F(SimStatsCacheTest, IndexEvictsTheOldestAndRetouchMovesToTheEnd) {
  cache().putRoom(statsRoomId(0), Json{{"v", 0}});
  cache().putInsights(statsRoomId(0), Json{{"v", 0}});
  // One room and one insights entry plus 22 more rooms make 24 keys, the most that the index
  // holds.
  for (int i = 1; i <= 22; ++i) cache().putRoom(statsRoomId(i), Json{{"v", i}});
  EXPECT_EQ(index().size(), 24u);
  // The order is now the insights of 0, rooms 1 to 22, then room 0.
  cache().putRoom(statsRoomId(0), Json{{"v", 0}});  // re-touch: to the end, not twice
  EXPECT_EQ(index().size(), 24u);
  EXPECT_EQ(index().back(), SimulationStatsCache::roomKey(statsRoomId(0)));
  cache().putRoom(statsRoomId(23), Json{{"v", 23}});  // 25th key: the insights go
  EXPECT_EQ(index().size(), 24u);
  // Evicted from memory as well as from the store, or this read would still find it.
  EXPECT_FALSE(cache().getInsights(statsRoomId(0)));
  EXPECT_FALSE(prefs().containsKey(SimulationStatsCache::insightsKey(statsRoomId(0))));
  // Stored first of all, yet kept, because the second put moved it behind the others.
  EXPECT_TRUE(cache().getRoom(statsRoomId(0)));
  cache().putRoom(statsRoomId(24), Json{{"v", 24}});
  // Room 1 became the oldest once the insights were gone, so the next new key pushes it out and
  // room 2 stays.
  EXPECT_FALSE(cache().getRoom(statsRoomId(1)));
  EXPECT_TRUE(cache().getRoom(statsRoomId(2)));
}

TEST_F(SimStatsCacheTest, OversizedRepliesLiveInMemoryOnly) {
  Json big = Json::object();
  big["blob"] = std::string(200000, 'x');
  cache().putRoom(kRoomA, big);
  EXPECT_TRUE(cache().getRoom(kRoomA));
  EXPECT_FALSE(prefs().containsKey(SimulationStatsCache::roomKey(kRoomA)));
  // An entry that is not stored does not take one of the index's places either.
  EXPECT_TRUE(index().empty());
  Json fits = Json::object();
  // 200 characters below 196608 leave room for what the cache wraps around the data, such as the
  // time.
  fits["blob"] = std::string(196608 - 200, 'x');
  cache().putIndividual(fits);
  EXPECT_TRUE(prefs().containsKey("sim_stats_individual_30"));
}

TEST_F(SimStatsCacheTest, EachInvalidationKeepsWhatItShould) {
  // Two rooms, so that each step can show that the one not named survives.
  auto fill = [] {
    cache().putIndividual(Json{{"v", 1}});
    cache().putAnalytics(std::nullopt, std::nullopt, Json{{"v", 1}});
    cache().putRivals(std::nullopt, Json{{"v", 1}});
    cache().putRoom(kRoomA, Json{{"v", 1}});
    cache().putInsights(kRoomA, Json{{"v", 1}});
    cache().putRoom(statsRoomId(9), Json{{"v", 1}});
  };
  fill();
  cache().invalidateRoom(kRoomA);
  EXPECT_FALSE(cache().getRoom(kRoomA));
  EXPECT_FALSE(cache().getInsights(kRoomA));
  // Just the other room is left. The individual, analytics and rivals entries were stored too, but
  // they are not in the index.
  EXPECT_EQ(index(), (std::vector<std::string>{SimulationStatsCache::roomKey(statsRoomId(9))}));
  EXPECT_TRUE(cache().getIndividual());

  // Fills again because the step before removed entries that the next one must be seen to remove.
  fill();
  // Goes further than invalidateRoom: a deleted simulation also changes the user's totals, so the
  // individual and analytics entries go too, while other rooms stay.
  cache().onSimulationDeleted(std::string(kRoomA));
  EXPECT_FALSE(cache().getRoom(kRoomA));
  EXPECT_FALSE(cache().getIndividual());
  EXPECT_FALSE(cache().getAnalytics(std::nullopt, std::nullopt));
  EXPECT_TRUE(cache().getRoom(statsRoomId(9)));

  fill();
  cache().clearMemory();
  EXPECT_TRUE(cache().getRivals(std::nullopt));  // from the store
  cache().clear();
  EXPECT_FALSE(cache().getRoom(statsRoomId(9)));
  // After a clear the list is still present but empty. That is why the loop below lets this one
  // key pass.
  EXPECT_TRUE(prefs().getStringList("sim_stats_index").has_value());
  EXPECT_TRUE(index().empty());
  // rfind with position 0 tests for a prefix, so no other key starting with "sim_stats_" may
  // remain.
  for (const auto& key : prefs().keys())
    EXPECT_TRUE(key == "sim_stats_index" || key.rfind("sim_stats_", 0) != 0) << key;
}

TEST_F(SimStatsCacheTest, SignOutEmptiesBothLevels) {
  cache().putIndividual(Json{{"v", 1}});
  cache().putRoom(kRoomA, Json{{"v", 1}});
  // The cache is not called directly: wiping the local data has to empty its memory too, or the
  // next reads would still find the entries.
  AuthService::wipeLocalData();
  EXPECT_FALSE(cache().getIndividual());
  EXPECT_FALSE(cache().getRoom(kRoomA));
  for (const auto& key : prefs().keys())
    EXPECT_TRUE(key == "sim_stats_index" || key.rfind("sim_stats_", 0) != 0) << key;
}

TEST_F(SimStatsCacheTest, AReadBegunBeforeAnInvalidationCannotPutItBack) {
  // The owner stays the same throughout this test, so it is the invalidation alone that outdates
  // the ticket.
  auto ticket = cache().ticket();
  cache().invalidateRoom(kRoomA);
  cache().putRoom(kRoomA, Json{{"v", 1}}, ticket);
  EXPECT_FALSE(cache().getRoom(kRoomA));
  EXPECT_FALSE(prefs().containsKey(SimulationStatsCache::roomKey(kRoomA)));
  // The same put goes through with a ticket taken after the invalidation, so the room is not
  // barred for good.
  cache().putRoom(kRoomA, Json{{"v", 1}}, cache().ticket());
  EXPECT_TRUE(cache().getRoom(kRoomA));
}

}  // namespace
}  // namespace pexaro
