// The demo accounts' seeds agree with each other and with the bank: achievements already earned
// by the seeded history, a new student at the start, counts the bank can hold, and exams that
// draw one variant of a template at most.

#include <glib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "backend.h"
#include "brasilia_day.h"
#include "pexaro_tree_paths.h"
#include "registry.h"
#include "server.h"
#include "simulation_engine.h"

namespace devbackend {
namespace {

const std::string kSeedBankDir =
    std::string(PEXARO_SOURCE_DIR) + "/tools/devbackend/data/questions";

Json seedTestRead(const std::string& name) {
  std::ifstream in(kSeedBankDir + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return Json::parse(ss.str());
}

class DemoSeeds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Options options;
    options.port = 0;
    options.quiet = true;
    Registry registry;
    registerFeatures(registry);
    server_ = new Server(options, std::move(registry));
    server_->start();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  static Backend& backend() { return server_->backend(); }
  static std::string userId(const std::string& email) {
    auto rows = backend().db().query("SELECT id FROM auth_users WHERE email = ?", {email});
    return rows.empty() ? std::string() : rows[0][0].get<std::string>();
  }
  static Json select(const std::string& table, const Json& equals) {
    CallContext ctx(backend(), std::nullopt);
    return ctx.select(table, equals);
  }
  static std::set<std::string> unlockedCodes(const std::string& uid) {
    std::set<std::string> codes;
    for (const auto& u : select("user_achievements", Json{{"user_id", uid}, {"is_unlocked", true}}))
      for (const auto& def : select("achievements", Json{{"id", u["achievement_id"]}}))
        codes.insert(def["code"].get<std::string>());
    return codes;
  }
  static Json call(const std::string& procedure, const std::string& uid, const Json& params) {
    CallContext ctx(backend(), uid);
    return (*backend().registry().procedure(procedure))(ctx, params);
  }

  static Server* server_;
};

Server* DemoSeeds::server_ = nullptr;

TEST_F(DemoSeeds, TheSeededHistoryComesWithTheAchievementsItEarned) {
  const std::string aluna = userId("aluna@pexaro.dev");
  ASSERT_FALSE(aluna.empty());
  long long finished = 0;
  for (const auto& m : select("simulation_room_members", Json{{"user_id", aluna}}))
    if (m["status"] == "submitted") ++finished;
  ASSERT_GE(finished, 10);
  ASSERT_LT(finished, 50);
  const long long longest =
      select("user_profiles", Json{{"user_id", aluna}})[0]["longest_streak"].get<long long>();
  ASSERT_GE(longest, 7);
  ASSERT_LT(longest, 30);
  // What her records meet: about a dozen emblems, none beyond her counts.
  const std::set<std::string> codes = unlockedCodes(aluna);
  for (const char* code : {"sim_1", "sim_10", "streak_3", "streak_7", "q_1", "focus_first"})
    EXPECT_TRUE(codes.count(code)) << code;
  for (const char* code : {"sim_50", "streak_30", "rank_nac_1"}) EXPECT_FALSE(codes.count(code));
  EXPECT_GE(codes.size(), 10u);
  EXPECT_LE(codes.size(), 16u);

  // Her next hand-in and today's streak unlock nothing she had long since earned.
  EXPECT_EQ(call("trigger_achievement_check", aluna,
                 Json{{"p_trigger_type", "simulations_completed"}, {"p_value", finished + 1}}),
            Json::array());
  EXPECT_EQ(call("trigger_achievement_check", aluna,
                 Json{{"p_trigger_type", "streak_days"}, {"p_value", longest}}),
            Json::array());
}

TEST_F(DemoSeeds, TheNewStudentStartsAtTheBeginning) {
  const std::string aluno = userId("aluno@pexaro.dev");
  ASSERT_FALSE(aluno.empty());
  const Json profile = select("user_profiles", Json{{"user_id", aluno}})[0];
  EXPECT_EQ(profile["level"], 1);
  EXPECT_EQ(profile["xp"], 0);
  EXPECT_EQ(profile["current_streak"], 0);
  EXPECT_EQ(profile["longest_streak"], 0);
  EXPECT_EQ(profile["total_questions_answered"], 0);
  EXPECT_EQ(profile["correct_answers"], 0);
  EXPECT_TRUE(select("question_answers", Json{{"user_id", aluno}}).empty());
  EXPECT_TRUE(select("simulation_room_members", Json{{"user_id", aluno}}).empty());
  EXPECT_TRUE(unlockedCodes(aluno).empty());
}

TEST_F(DemoSeeds, AnsweredCountsAreThoseOfTheSeededAnswersAndFitTheBank) {
  const std::string aluna = userId("aluna@pexaro.dev");
  const Json answers = select("question_answers", Json{{"user_id", aluna}});
  long long right = 0;
  std::set<std::string> questions;
  for (const auto& a : answers) {
    if (a["is_correct"] == true) ++right;
    questions.insert(a["question_id"].get<std::string>());
  }
  ASSERT_FALSE(answers.empty());
  const Json profile = select("user_profiles", Json{{"user_id", aluna}})[0];
  EXPECT_EQ(profile["total_questions_answered"], static_cast<long long>(answers.size()));
  EXPECT_EQ(profile["correct_answers"], right);
  const std::size_t bankSize = seedTestRead("olympiad_questions.json")["questions"].size() +
                               seedTestRead("enem_questions.json")["questions"].size();
  EXPECT_LE(questions.size(), bankSize);
  EXPECT_LE(profile["total_questions_answered"].get<std::size_t>(), bankSize);
}

struct BankEntry {
  std::string family;
  std::string olympiadSlug;  // empty for ENEM
};

// Every question the exams may draw, by its draw key.
std::map<std::string, BankEntry> drawableQuestions(
    std::map<std::string, std::string>& slugToShort) {
  std::map<std::string, BankEntry> out;
  const Json olympiad = seedTestRead("olympiad_questions.json");
  for (const auto& o : olympiad["olympiads"])
    slugToShort[o["slug"].get<std::string>()] = o["short_name"].get<std::string>();
  auto familyOf = [](const Json& q) {
    return q.contains("template") && q["template"].is_object()
               ? q["template"].value("family", std::string())
               : std::string();
  };
  for (const auto& q : olympiad["questions"]) {
    bool keyed = false;
    for (const auto& a : q["alternatives"]) keyed = keyed || a.value("correct", false);
    if (q.value("type", "objetiva") != "objetiva" || !keyed) continue;
    out["o:" + q["id"].get<std::string>()] = {familyOf(q), q["olympiad"].get<std::string>()};
  }
  const Json enem = seedTestRead("enem_questions.json");
  for (const auto& q : enem["questions"])
    out["e:" + std::to_string(q["id"].get<long long>())] = {familyOf(q), ""};
  return out;
}

TEST_F(DemoSeeds, AnExamDrawsOneVariantOfATemplateWhenThePoolAllows) {
  std::map<std::string, std::string> slugToShort;
  const auto bank = drawableQuestions(slugToShort);
  std::vector<std::pair<std::string, Json>> configs;  // pool slug ("" = ENEM), configuration
  for (const auto& [slug, shortName] : slugToShort) {
    const std::string id = simulationOlympiadId(shortName);
    if (id.empty()) continue;
    configs.push_back(
        {slug,
         Json{{"simulation_type", "olympiad"}, {"olympiad_id", id}, {"level", 0}, {"stage", 0}}});
  }
  configs.push_back({"", Json{{"simulation_type", "enem"}, {"disciplines", Json::array()}}});
  int checked = 0, templatedPools = 0;
  for (auto& [slug, config] : configs) {
    // What the pool allows: its questions written whole plus one per template.
    std::set<std::string> families;
    std::size_t pool = 0, slots = 0;
    for (const auto& [key, e] : bank) {
      if (e.olympiadSlug != slug || (slug.empty() && key[0] != 'e')) continue;
      ++pool;
      if (e.family.empty() || families.insert(e.family).second) ++slots;
    }
    if (!families.empty()) ++templatedPools;
    for (long long count : {5LL, 10LL}) {
      config["question_count"] = count;
      for (int seed = 0; seed < 12; ++seed) {
        const auto keys = simulationDrawKeys(config, "variants-" + std::to_string(seed));
        ASSERT_EQ(keys.size(), std::min<std::size_t>(pool, count)) << slug;
        std::map<std::string, int> perFamily;
        for (const auto& k : keys) {
          ASSERT_TRUE(bank.count(k)) << k;
          if (!bank.at(k).family.empty()) ++perFamily[bank.at(k).family];
        }
        std::size_t repeats = 0;
        for (const auto& [family, n] : perFamily) repeats += static_cast<std::size_t>(n - 1);
        const std::size_t allowed = keys.size() > slots ? keys.size() - slots : 0;
        EXPECT_EQ(repeats, allowed)
            << (slug.empty() ? "ENEM" : slug) << " count " << count << " seed " << seed;
        ++checked;
      }
    }
  }
  EXPECT_GE(templatedPools, 3);
  EXPECT_GT(checked, 0);
}

// The São Paulo board of the week read by the demo student, for a backend seeded at an instant
// of its Brasília week (minutes from Sunday 00:00).
struct WeekBoard {
  long long position = 0;
  std::vector<long long> seconds;  // the state's board, first place first
  long long mine = 0;
  bool sessionsInThePast = true;
};

WeekBoard boardSeededAt(long long minutesIntoWeek) {
  constexpr long long kDay = 86'400'000, kOffset = -3LL * 3'600'000;
  const long long real = g_get_real_time() / 1000;
  const long long day = (real + kOffset) / kDay;
  const long long sunday = day - ((day % 7 + 7 + 4) % 7);
  Options options;
  options.port = 0;
  options.quiet = true;
  options.clockStartMs = sunday * kDay - kOffset + minutesIntoWeek * 60'000;
  Registry registry;
  registerFeatures(registry);
  Server server(options, std::move(registry));
  server.start();
  Backend& backend = server.backend();
  auto ids = backend.db().query("SELECT id FROM auth_users WHERE email = ?", {"aluna@pexaro.dev"});
  const std::string aluna = ids.at(0).at(0).get<std::string>();
  CallContext ctx(backend, aluna);
  const Json reply = (*backend.registry().procedure("get_timer_weekly_ranking"))(
      ctx, Json{{"p_scope", "estadual"}, {"p_limit", 100}});
  WeekBoard board;
  board.position = reply["current_user"]["position"].get<long long>();
  board.mine = reply["current_user"]["total_seconds"].get<long long>();
  for (const auto& e : reply["entries"]) board.seconds.push_back(e["total_seconds"]);
  const std::string now = backend.nowIso();
  for (const auto& r : backend.db().query("SELECT saved_at FROM timer_sessions", {}))
    if (r[0].is_string() && r[0].get<std::string>() > now) board.sessionsInThePast = false;
  return board;
}

// Whatever the hour the backend is seeded, she is 4th of her state with clear gaps above and
// below, and no seeded session ends after the seed ran.
TEST(WeeklyRankingSeed, TheDemoStudentIsFourthInHerStateAtAnyHourOfTheWeek) {
  struct Case {
    const char* when;
    long long minutes;
  };
  // Each case seeds a whole backend: the hours where the old seed went wrong, and the week's end.
  const Case cases[] = {{"domingo 00:20", 20},
                        {"domingo 08:40", 8 * 60 + 40},
                        {"segunda 06:00", 24 * 60 + 6 * 60},
                        {"quarta 13:30", 3 * 24 * 60 + 13 * 60 + 30},
                        {"sábado 23:50", 6 * 24 * 60 + 23 * 60 + 50}};
  for (const auto& c : cases) {
    const WeekBoard b = boardSeededAt(c.minutes);
    EXPECT_EQ(b.position, 4) << c.when;
    ASSERT_GE(b.seconds.size(), 5u) << c.when;
    EXPECT_GT(b.seconds[2], b.mine) << c.when;
    EXPECT_GT(b.mine, b.seconds[4]) << c.when;
    // Once the week has hours behind it the place above is whole minutes away.
    if (c.minutes >= 8 * 60) EXPECT_GE(b.seconds[2] - b.mine, 60) << c.when;
    EXPECT_TRUE(b.sessionsInThePast) << c.when;
  }
}

// The demo student's "this week" and "today" on any day: a backend seeded at the given instant
// (epoch ms), read back through her own procedures.
struct DemoWeek {
  long long todayWeekday = -1;
  bool restDay = true;
  size_t todayWindows = 0;
  std::string cycleToday, cycleWeek, dashboardWeek, rankingWeek, cockpitWeek;
  int focusToday = 0;
  bool allInThePast = true;
  long long placeAfterDelete = 0;
};

DemoWeek demoWeekSeededAt(long long atMs) {
  Options options;
  options.port = 0;
  options.quiet = true;
  options.clockStartMs = atMs;
  Registry registry;
  registerFeatures(registry);
  Server server(options, std::move(registry));
  server.start();
  Backend& backend = server.backend();
  auto ids = backend.db().query("SELECT id FROM auth_users WHERE email = ?", {"aluna@pexaro.dev"});
  const std::string aluna = ids.at(0).at(0).get<std::string>();
  CallContext ctx(backend, aluna);
  auto call = [&](const char* name, const Json& params) {
    return (*backend.registry().procedure(name))(ctx, params);
  };
  DemoWeek w;
  const Json today = call("get_study_cycle_today", Json::object());
  w.todayWeekday = today["weekday"].get<long long>();
  w.restDay = today["is_rest_day"].get<bool>();
  w.todayWindows = today["windows"].size();
  w.cycleToday = today["today"].get<std::string>();
  w.cycleWeek = call("get_study_cycle_state", Json::object())["week_start"].get<std::string>();
  w.dashboardWeek =
      call("get_study_cycle_dashboard", Json{{"p_weeks", 4}, {"p_group_id", nullptr}})["week_start"]
          .get<std::string>();
  w.cockpitWeek =
      call("get_focus_cockpit", Json::object())["week"]["week_start"].get<std::string>();
  w.rankingWeek = call("get_timer_weekly_ranking", Json{{"p_scope", "estadual"}})["week_start"]
                      .get<std::string>();
  const std::string now = backend.nowIso();
  std::string latestId, latestStart;
  for (const auto& r : backend.db().query(
           "SELECT id, started_at, saved_at, activity_type FROM timer_sessions WHERE user_id = ?",
           {aluna})) {
    const std::string started = r[1].get<std::string>(), saved = r[2].get<std::string>();
    if (saved > now) w.allInThePast = false;
    GDateTime* dt = g_date_time_new_from_iso8601(started.c_str(), nullptr);
    const long long ms = g_date_time_to_unix(dt) * 1000;
    g_date_time_unref(dt);
    const std::string activity = r[3].get<std::string>();
    if (brasiliaDateIso(brasiliaDayIndex(ms)) == w.cycleToday && activity != "pausa" &&
        activity != "descanso")
      ++w.focusToday;
    if (started > latestStart) latestStart = started, latestId = r[0].get<std::string>();
  }
  // The focus history deletes her latest session: the week still ranks her.
  ctx.remove("timer_sessions", Json{{"id", latestId}});
  w.placeAfterDelete =
      call("get_timer_weekly_ranking", Json{{"p_scope", "estadual"}})["current_user"]["position"]
          .get<long long>();
  return w;
}

// Every weekday, just after the Brasília day turns (03:00 UTC) and late in the day, gives her a
// study window today, two focus sessions already today and one week start, the Sunday, that the
// cycle, its dashboard, the cockpit and the ranking all agree on. Minutes before 03:00 UTC on a
// Sunday still belong to Saturday and its week.
TEST(DemoWeekSeed, TodayAndThisWeekHoldOnEveryWeekdayAndAcrossTheDayTurn) {
  constexpr long long kHour = 3'600'000;
  const long long real = g_get_real_time() / 1000;
  const long long sunday = [&] {
    const long long day = brasiliaDayIndex(real);
    return day - ((day % 7 + 7 + 4) % 7) - 7;  // last week's: every case lies in the past
  }();
  const long long sundayUtcMidnight = sunday * kDayMs;  // 21:00 of Saturday in Brasília
  struct Case {
    const char* when;
    long long utcMs;
    long long weekday;
    long long weekStart;
  };
  std::vector<Case> cases;
  static const char* const kDays[] = {"domingo", "segunda", "terça", "quarta",
                                      "quinta",  "sexta",   "sábado"};
  for (long long d = 0; d < 7; ++d) {
    const long long turn = sundayUtcMidnight + d * kDayMs + 3 * kHour;  // 00:00 in Brasília
    cases.push_back({kDays[d], turn + 20 * 60'000, d, sunday});
    cases.push_back({kDays[d], turn + 23 * kHour, d, sunday});
  }
  cases.push_back(
      {"sábado 23:59 (02:59 UTC)", sundayUtcMidnight + 7 * kDayMs + 3 * kHour - 60'000, 6, sunday});
  cases.push_back({"domingo 00:20 (03:20 UTC)",
                   sundayUtcMidnight + 7 * kDayMs + 3 * kHour + 20 * 60'000, 0, sunday + 7});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.when) + " at " + Backend::isoFromMs(c.utcMs));
    const DemoWeek w = demoWeekSeededAt(c.utcMs);
    const std::string week = brasiliaDateIso(c.weekStart);
    EXPECT_EQ(w.todayWeekday, c.weekday);
    EXPECT_EQ(w.cycleToday, brasiliaDateIso(brasiliaDayIndex(c.utcMs)));
    EXPECT_FALSE(w.restDay);
    EXPECT_GE(w.todayWindows, 1u);
    EXPECT_EQ(w.cycleWeek.substr(0, 10), week);
    EXPECT_EQ(w.dashboardWeek.substr(0, 10), week);
    EXPECT_EQ(w.cockpitWeek.substr(0, 10), week);
    EXPECT_EQ(w.rankingWeek.substr(0, 10), week);
    EXPECT_GE(w.focusToday, 2);
    EXPECT_TRUE(w.allInThePast);
    EXPECT_GT(w.placeAfterDelete, 0);
  }
}

}  // namespace
}  // namespace devbackend
