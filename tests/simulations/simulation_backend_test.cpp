// The dev backend's mock-exam engine as the client meets it: the business codes of creation and
// answering, the merge by sequence number, member-only tables and the demo student's exams.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/net/soup_http_client.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "devbackend_process.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;

constexpr const char* kObmep = "5bffd467-4c2d-5407-bc86-e1db227f4023";

class SimBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SupabaseClient::resetInstance();
    runTask(SupabaseClient::initialize(SupabaseOptions{
        server_.url(), test::DevBackendProcess::kKey, std::make_shared<SoupHttpClient>(),
        std::make_shared<MemorySessionStorage>(), nullptr}));
  }
  void TearDown() override {
    test::drainMainContext();
    SupabaseClient::resetInstance();
  }
  std::string signIn(const std::string& email) {
    auto res = runTask(SupabaseClient::instance().auth().signInWithPassword(email, "pexaro123"));
    return res.user ? res.user->id : std::string();
  }
  json rpc(const std::string& name, json params) {
    return runTask(SupabaseClient::instance().rpc(name, std::move(params)));
  }
  static json olympiadConfig() {
    return {{"simulation_type", "olympiad"},
            {"title", "OBMEP · treino"},
            {"question_count", 5},
            {"duration_seconds", 600},
            {"max_members", 1},
            {"mode", "classic"},
            {"order", "random"},
            {"olympiad_id", kObmep},
            {"level", 0},
            {"stage", 0}};
  }
  json create(const json& config) { return rpc("create_room", json{{"p_config", config}}); }
  std::string createRoom(const json& config) {
    json reply = create(config);
    EXPECT_EQ(reply.value("success", false), true) << reply.dump();
    return reply.value("room_id", "");
  }
  // A solo exam as its waiting room leaves it: started by its owner.
  std::string startedRoom(const json& config) {
    const std::string room = createRoom(config);
    EXPECT_EQ(rpc("dev_sim_start_now", json{{"p_room_id", room}}).value("success", false), true);
    return room;
  }
  json rows(const std::string& table, const std::string& roomId) {
    auto res = runTask(SupabaseClient::instance()
                           .from(table)
                           .select("*")
                           .eq(table == "simulation_rooms" ? "id" : "room_id", roomId)
                           .execute());
    return json(res.data);
  }

  test::DevBackendProcess server_;
};

TEST_F(SimBackendTest, CreationChecksItsConfiguration) {
  ASSERT_FALSE(signIn("aluno@pexaro.dev").empty());
  auto with = [](std::initializer_list<std::pair<const char*, json>> changes) {
    json c = olympiadConfig();
    for (const auto& [k, v] : changes) c[k] = v;
    return c;
  };
  json enem = {{"simulation_type", "enem"},
               {"title", "ENEM · treino"},
               {"question_count", 5},
               {"duration_seconds", 900},
               {"max_members", 1},
               {"mode", "classic"},
               {"disciplines", json::array({"matematica"})}};
  json official = enem;
  official["mode"] = "official";
  official["exam"] = {{"year", 1990}, {"day", 2}};
  json tooLong = enem;
  tooLong["mode"] = "official";
  tooLong["question_count"] = 90;
  tooLong["duration_seconds"] = 19800;
  tooLong["exam"] = {{"year", 2015}, {"day", 2}};
  struct Case {
    const char* name;
    json config;
    std::string code;
  };
  const std::vector<Case> cases = {
      {"short title", with({{"title", " ab "}}), "title_invalid"},
      {"no questions", with({{"question_count", 0}}), "question_count_invalid"},
      {"too many questions", with({{"question_count", 91}}), "question_count_invalid"},
      {"under a minute each", with({{"duration_seconds", 299}}), "duration_invalid"},
      {"lightning too long",
       with({{"mode", "lightning"}, {"question_count", 12}, {"duration_seconds", 900}}),
       "mode_invalid"},
      {"unknown mode", with({{"mode", "blitz"}}), "invalid_config"},
      {"unknown olympiad", with({{"olympiad_id", "00000000-0000-4000-8000-000000000000"}}),
       "olympiad_not_found"},
      {"contact in the message", with({{"max_members", 4}, {"message", "chama no 11 98765-4321"}}),
       "message_invalid"},
      {"no such year", with({{"year", 1990}}), "no_questions_found"},
      {"official exam missing", official, "exam_not_found"},
      {"official exam incomplete", tooLong, "exam_incomplete"},
      {"unknown source", with({{"simulation_type", "vestibular"}}), "invalid_config"},
      {"number as text", with({{"question_count", "5"}}), "question_count_invalid"},
  };
  for (const auto& c : cases) {
    json reply = create(c.config);
    EXPECT_EQ(reply.value("success", true), false) << c.name;
    EXPECT_EQ(reply.value("error", ""), c.code) << c.name << " " << reply.dump();
  }
  EXPECT_EQ(rpc("create_room", json::object()).value("error", ""), "invalid_config");

  // Three open rooms at most; then one exam at a time.
  for (int i = 0; i < 3; ++i) createRoom(with({{"max_members", 4}}));
  EXPECT_EQ(create(with({{"max_members", 4}})).value("error", ""), "too_many_active_rooms");
  json solo = create(enem);
  EXPECT_EQ(solo.value("is_solo", false), true);
  rpc("dev_sim_start_now", json{{"p_room_id", solo["room_id"]}});
  EXPECT_EQ(create(enem).value("error", ""), "already_in_active_simulation");
}

TEST_F(SimBackendTest, DailyQuestionLimit) {
  ASSERT_FALSE(signIn("aluno@pexaro.dev").empty());
  json big = {{"simulation_type", "enem"}, {"title", "ENEM completo"}, {"question_count", 90},
              {"duration_seconds", 19800}, {"max_members", 1},         {"mode", "classic"}};
  std::string last;
  for (int i = 0; i < 10; ++i) {
    json reply = create(big);
    if (!reply.value("success", false)) {
      last = reply.value("error", "");
      EXPECT_FALSE(reply.contains("scope"));
      break;
    }
    rpc("dev_sim_start_now", json{{"p_room_id", reply["room_id"]}});
    rpc("finish_simulation",
        json{
            {"p_room_id", reply["room_id"]}, {"p_changes", json::array()}, {"p_timed_out", false}});
  }
  EXPECT_EQ(last, "question_daily_limit");
}

TEST_F(SimBackendTest, AnsweringMergesBySequenceAndNamesEveryRefusal) {
  ASSERT_FALSE(signIn("aluno@pexaro.dev").empty());
  const std::string room = startedRoom(olympiadConfig());
  json questions = rpc("get_room_questions", json{{"p_room_id", room}});
  ASSERT_EQ(questions["questions"].size(), 5u);
  const json& first = questions["questions"][0];
  const std::string a = first["alternatives"][0]["id"], b = first["alternatives"][1]["id"];
  auto change = [](const std::string& choice, int seq, int secs) {
    return json{{"order", 1},    {"choice", choice}, {"elim", json::array()},
                {"flag", false}, {"seq", seq},       {"secs", secs}};
  };
  auto save = [&](json changes) {
    return rpc("save_simulation_answers", json{{"p_room_id", room}, {"p_changes", changes}});
  };
  json ok = save(json::array({change(a, 5, 30)}));
  EXPECT_EQ(ok.value("success", false), true);
  EXPECT_EQ(ok.value("answered", 0), 1);
  EXPECT_TRUE(ok["server_now"].is_string());
  save(json::array({change(b, 3, 12)}));  // an older change never wins, nor lowers the time
  json mine = rpc("get_room_questions", json{{"p_room_id", room}})["my_answers"];
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0]["choice"], a);
  EXPECT_EQ(mine[0]["seq"], 5);
  EXPECT_EQ(mine[0]["seconds"], 30);

  json six = json::array();
  for (int i = 0; i < 6; ++i) six.push_back(change(a, 10 + i, 1));
  EXPECT_EQ(save(six).value("error", ""), "too_many_answers");
  EXPECT_EQ(save(json::array({json{{"order", "1"}, {"seq", 9}}})).value("error", ""),
            "invalid_answers");
  EXPECT_EQ(rpc("get_room_questions", json{{"p_room_id", "sala-1"}}).value("error", ""),
            "room_not_found");

  json done = rpc("finish_simulation", json{{"p_room_id", room},
                                            {"p_changes", json::array({change(b, 6, 40)})},
                                            {"p_timed_out", false}});
  EXPECT_EQ(done.value("all_done", false), true);
  EXPECT_EQ(done.value("room_status", ""), "finished");
  EXPECT_EQ(save(json::array()).value("error", ""), "simulation_already_submitted");
  EXPECT_EQ(rpc("rematch_room", json{{"p_room_id", room}}).value("error", ""), "not_multiplayer");
  json key = rpc("get_simulation_answer_key", json{{"p_room_id", room}});
  EXPECT_EQ(key["questions"][0]["selected_answer"], b);

  // Another student sees neither the room nor its members, and cannot read its results.
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  EXPECT_TRUE(rows("simulation_rooms", room).empty());
  EXPECT_TRUE(rows("simulation_room_members", room).empty());
  EXPECT_EQ(rpc("get_simulation_results", json{{"p_room_id", room}}).value("error", ""),
            "not_member");
  ASSERT_FALSE(signIn("aluno@pexaro.dev").empty());
  EXPECT_EQ(rows("simulation_rooms", room).size(), 1u);
  EXPECT_EQ(rows("simulation_room_members", room).size(), 1u);
}

TEST_F(SimBackendTest, AnExamsXpJoinsTheProfileAndTodaysDailyXp) {
  const std::string me = signIn("aluno@pexaro.dev");
  ASSERT_FALSE(me.empty());
  auto profile = [&] {
    auto q = SupabaseClient::instance().from("user_profiles");
    q.select("xp, level").eq("user_id", me);
    json data = json(runTask(q.execute()).data);
    return data.empty() ? json() : data[0];
  };
  auto dailyTotal = [&] {
    long long sum = 0;
    for (const auto& day : rpc("get_my_daily_xp", json{{"p_days", 14}}))
      sum += day.value("xp", 0LL);
    return sum;
  };
  const json before = profile();
  ASSERT_TRUE(before.is_object());
  const long long dailyBefore = dailyTotal();
  // Exams answered with a fixed letter until two of them earned XP (about two in three do).
  long long earned = 0;
  int paid = 0;
  for (int attempt = 0; attempt < 12 && paid < 2; ++attempt) {
    const std::string room = startedRoom(olympiadConfig());
    json questions = rpc("get_room_questions", json{{"p_room_id", room}})["questions"];
    json changes = json::array();
    for (std::size_t i = 0; i < questions.size(); ++i) {
      const json& alts = questions[i]["alternatives"];
      changes.push_back(
          json{{"order", i + 1},
               {"choice", alts[static_cast<std::size_t>(attempt) % alts.size()]["id"]},
               {"elim", json::array()},
               {"flag", false},
               {"seq", 1},
               {"secs", 20}});
    }
    json done = rpc("finish_simulation",
                    json{{"p_room_id", room}, {"p_changes", changes}, {"p_timed_out", false}});
    ASSERT_EQ(done.value("success", false), true) << done.dump();
    const long long xp = rows("simulation_room_members", room)[0].value("xp_earned", 0LL);
    earned += xp;
    if (xp > 0) ++paid;
  }
  ASSERT_EQ(paid, 2);
  const json after = profile();
  EXPECT_EQ(after.value("xp", 0LL) - before.value("xp", 0LL), earned);
  EXPECT_GE(after.value("level", 0LL), before.value("level", 0LL));
  EXPECT_EQ(dailyTotal() - dailyBefore, earned) << "handed in today, so counted today";
}

TEST_F(SimBackendTest, DeadlineAndClosedRooms) {
  ASSERT_FALSE(signIn("aluno@pexaro.dev").empty());
  const std::string room = startedRoom(olympiadConfig());
  server_.post("/_dev/clock", R"({"advance_ms": 631000})");
  EXPECT_EQ(rpc("save_simulation_answers", json{{"p_room_id", room}, {"p_changes", json::array()}})
                .value("error", ""),
            "deadline_passed");
  // The hand-in still counts after the end.
  EXPECT_EQ(rpc("finish_simulation",
                json{{"p_room_id", room}, {"p_changes", json::array()}, {"p_timed_out", true}})
                .value("success", false),
            true);
  const std::string second = createRoom(olympiadConfig());
  rpc("dev_sim_close_room", json{{"p_room_id", second}});
  EXPECT_EQ(rpc("finish_simulation",
                json{{"p_room_id", second}, {"p_changes", json::array()}, {"p_timed_out", false}})
                .value("error", ""),
            "room_closed");
  EXPECT_EQ(rpc("get_simulation_answer_key", json{{"p_room_id", second}}).value("error", ""),
            "simulation_not_submitted");
}

TEST_F(SimBackendTest, TheDemoStudentsEngineExamsAreAnOlympiadAndAnEnemExam) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  SimulationService service(SupabaseClient::instance());
  // The engine's two exams and the ten weeks of history beside them.
  EXPECT_EQ(runTask(service.getUserCompletedSimulationsCount()), 30);
  auto raw = runTask(service.getRawRows());
  ASSERT_TRUE(raw.ok()) << *raw.error;
  std::set<std::string> all, rooms, types;
  for (const auto& row : *raw.data) {
    all.insert(row["room_id"].get<std::string>());
    types.insert(row["simulation_type"].get<std::string>());
    const std::string title = row["room_title"].get<std::string>();
    if (title == "OBMEP · 8 questões · 30min" || title == "ENEM · 10 questões · 30min")
      rooms.insert(row["room_id"].get<std::string>());
  }
  EXPECT_EQ(all.size(), 30u);
  EXPECT_EQ(rooms.size(), 2u);
  EXPECT_EQ(types, (std::set<std::string>{"olympiad", "enem"}));
  for (const auto& room : rooms) {
    auto result = runTask(service.getSimulationResults(room));
    ASSERT_TRUE(result.ok()) << *result.error;
    EXPECT_EQ(result.data->roomStatus, "finished");
    EXPECT_GT(result.data->total, 0);
    EXPECT_FALSE(result.data->answers.empty());
    auto key = runTask(service.getSimulationAnswerKey(room));
    ASSERT_TRUE(key.ok()) << *key.error;
    EXPECT_EQ(key.data->questions.size(), static_cast<std::size_t>(key.data->total));
    if (key.data->isEnem()) {
      EXPECT_FALSE(result.data->enemDisciplineScores().empty());
    }
    // A practice on what was missed draws new questions of the same subjects.
    auto practice = runTask(service.createPracticeFromRoom(room));
    ASSERT_TRUE(practice.ok()) << *practice.error;
    EXPECT_FALSE(practice.data->focus.empty());
    rpc("dev_sim_start_now", json{{"p_room_id", practice.data->roomId}});
    json finish = rpc("finish_simulation", json{{"p_room_id", practice.data->roomId},
                                                {"p_changes", json::array()},
                                                {"p_timed_out", false}});
    EXPECT_EQ(finish.value("success", false), true);
  }
  auto now = runTask(service.createPracticeNow(std::nullopt));
  ASSERT_TRUE(now.ok()) << *now.error;
  EXPECT_FALSE(now.data->focus.empty());
}

}  // namespace
}  // namespace pexaro
