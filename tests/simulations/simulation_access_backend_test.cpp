// Who may see and do what in a room, against a real pexaro-devbackend and through the app's own
// client (REST, procedures, room channel): a member removed by the host counts nowhere; the other
// members' answers stay hidden until the results are out; nothing is taken before the start nor
// outside the question's alternatives; an account without a birth date is the youngest; codes are
// not dealt from the host and the clock; a solo room waits for its owner's start; a new code lets
// a removed member back, the old one never; the podium's XP is paid once, as the room closes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/net/soup_http_client.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/realtime_client.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "devbackend_process.h"
#include "features/screens/simulations/services/simulation_clock.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "sim_backend_client.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;
using test::runUntil;

constexpr const char* kAccessObmep = "5bffd467-4c2d-5407-bc86-e1db227f4023";

struct AccessClient : test::SimBackendClient {
  using SimBackendClient::SimBackendClient;
  std::string error(const std::string& name, json params) {
    json reply = rpc(name, std::move(params));
    return reply.is_object() ? reply.value("error", "") : std::string();
  }
  // Rows of a table as the REST API gives them to this user.
  json rows(const std::string& table, const std::string& column, const std::string& value) {
    auto q = client->from(table);
    q.select("*").eq(column, value);
    return json(runTask(q.execute()).data);
  }
  // One member's row of a room, as this user reads it.
  json memberRows(const std::string& roomId, const std::string& memberId) {
    auto q = client->from("simulation_room_members");
    q.select("*").eq("room_id", roomId).eq("user_id", memberId);
    return json(runTask(q.execute()).data);
  }
  json questions(const std::string& roomId) {
    return rpc("get_room_questions", json{{"p_room_id", roomId}}).value("questions", json::array());
  }
  json save(const std::string& roomId, json changes) {
    return rpc("save_simulation_answers", json{{"p_room_id", roomId}, {"p_changes", changes}});
  }
  json finish(const std::string& roomId, json changes = json::array()) {
    return rpc("finish_simulation",
               json{{"p_room_id", roomId}, {"p_changes", changes}, {"p_timed_out", false}});
  }
};

json change(int order, const json& choice, int seq) {
  return json{{"order", order}, {"choice", choice}, {"elim", json::array()},
              {"flag", false},  {"seq", seq},       {"secs", 5}};
}

// What one client hears on a room's channel.
struct Heard {
  bool connected = false;
  int roomChanges = 0;
  std::vector<RoomMemberChange> members;
  std::shared_ptr<RealtimeChannel> channel;
  // Member changes of one user's row.
  std::vector<RoomMemberChange> of(const std::string& userId) const {
    std::vector<RoomMemberChange> out;
    for (const auto& c : members) {
      const Json& row = c.eventType == "DELETE" ? c.oldRow : c.newRow;
      if (row.value("user_id", "") == userId) out.push_back(c);
    }
    return out;
  }
};

class SimAccessBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { SimulationClock::setSkewMs(0); }
  void TearDown() override { test::drainMainContext(); }

  static json config(int seats, bool showProgress) {
    return json{{"simulation_type", "olympiad"},
                {"olympiad_id", kAccessObmep},
                {"title", "Revisão da turma"},
                {"mode", "classic"},
                {"question_count", 5},
                {"duration_seconds", 900},
                {"max_members", seats},
                {"show_progress", showProgress},
                {"order", "random"}};
  }
  std::string createRoom(AccessClient& host, int seats = 4, bool showProgress = true) {
    json reply = host.rpc("create_room", json{{"p_config", config(seats, showProgress)}});
    EXPECT_TRUE(reply.value("success", false)) << reply.dump();
    return reply.value("room_id", "");
  }
  std::string codeOf(AccessClient& c, const std::string& roomId) {
    json rows = c.rows("simulation_rooms", "id", roomId);
    return rows.empty() ? std::string() : rows[0].value("code", "");
  }
  void listen(AccessClient& c, const std::string& roomId, Heard& heard) {
    heard.channel = c.service->subscribeRoom(
        roomId, [&heard](const SimulationRoom&) { ++heard.roomChanges; },
        [&heard](bool ok) { heard.connected = heard.connected || ok; },
        [&heard](const RoomMemberChange& m) { heard.members.push_back(m); });
    ASSERT_TRUE(runUntil([&] { return heard.connected; }));
  }
  // The start is announced a few seconds ahead.
  void passStartLead() { server_.post("/_dev/clock", json{{"advance_ms", 5'000}}.dump()); }
  test::DevBackendProcess server_;
};

TEST_F(SimAccessBackendTest, ARemovedMemberCountsAsMembershipNowhere) {
  AccessClient aluna(server_.url(), "aluna@pexaro.dev");
  AccessClient aluno(server_.url(), "aluno@pexaro.dev");
  const std::string roomId = createRoom(aluna);
  ASSERT_TRUE(runTask(aluno.service->joinRoom(codeOf(aluna, roomId))).ok());
  const json statsBefore = aluno.rows("user_simulation_stats", "user_id", aluno.userId);
  ASSERT_TRUE(runTask(aluna.service->kickMember(roomId, aluno.userId)).ok());

  Heard host, removed;
  listen(aluna, roomId, host);
  listen(aluno, roomId, removed);
  ASSERT_TRUE(runTask(aluna.service->startRoom(roomId)).ok());
  passStartLead();
  const json questions = aluna.questions(roomId);
  ASSERT_EQ(questions.size(), 5u);
  ASSERT_TRUE(aluna.save(roomId, json::array({change(1, questions[0]["alternatives"][0]["id"], 1)}))
                  .value("success", false));
  // The host hears the start and her own save; by then the removed member would have too.
  ASSERT_TRUE(runUntil([&] { return host.roomChanges >= 1 && host.of(aluna.userId).size() >= 2; }));

  // Tables: the room is gone for him, and of its members only his own row is left.
  EXPECT_TRUE(aluno.rows("simulation_rooms", "id", roomId).empty());
  json members = aluno.rows("simulation_room_members", "room_id", roomId);
  ASSERT_EQ(members.size(), 1u) << members.dump();
  EXPECT_EQ(members[0]["user_id"], aluno.userId);
  EXPECT_EQ(members[0]["status"], "kicked");
  // Channel: nothing of the room, nor of anybody else's row.
  EXPECT_EQ(removed.roomChanges, 0);
  EXPECT_TRUE(removed.of(aluna.userId).empty());

  // Every procedure answers "not_member".
  const json room{{"p_room_id", roomId}};
  for (const char* name :
       {"get_room_questions", "get_room_live_progress", "get_simulation_results",
        "get_simulation_answer_key", "get_room_member_profiles", "get_room_progress",
        "rematch_room", "create_practice_from_room", "leave_room"})
    EXPECT_EQ(aluno.error(name, room), "not_member") << name;
  EXPECT_EQ(aluno.save(roomId, json::array({change(1, questions[0]["alternatives"][1]["id"], 1)}))
                .value("error", ""),
            "not_member");
  EXPECT_EQ(aluno.finish(roomId).value("error", ""), "not_member");

  // He is in no count: the host's hand-in closes the room, her results count one member, and
  // his statistics did not move.
  json live = aluna.rpc("get_room_live_progress", room);
  EXPECT_EQ(live["members"].size(), 1u) << live.dump();
  json done = aluna.finish(roomId);
  EXPECT_TRUE(done.value("all_done", false)) << done.dump();
  json results = aluna.rpc("get_simulation_results", room);
  EXPECT_EQ(results.value("members_total", 0), 1) << results.dump();
  EXPECT_EQ(aluno.rows("user_simulation_stats", "user_id", aluno.userId), statsBefore);
  runTask(aluna.service->unsubscribe(host.channel));
  runTask(aluno.service->unsubscribe(removed.channel));
}

TEST_F(SimAccessBackendTest, OthersAnswersStayHiddenUntilTheResultsAreOut) {
  AccessClient aluna(server_.url(), "aluna@pexaro.dev");
  AccessClient aluno(server_.url(), "aluno@pexaro.dev");
  for (const bool showProgress : {false, true}) {
    SCOPED_TRACE(showProgress ? "room shows progress" : "room hides progress");
    const std::string roomId = createRoom(aluna, 4, showProgress);
    ASSERT_TRUE(runTask(aluno.service->joinRoom(codeOf(aluna, roomId))).ok());
    Heard heard;
    listen(aluna, roomId, heard);
    ASSERT_TRUE(runTask(aluna.service->startRoom(roomId)).ok());
    passStartLead();
    // Both rows went into the exam: that much everyone hears.
    ASSERT_TRUE(runUntil([&] { return heard.of(aluno.userId).size() == 1; }));
    const json questions = aluno.questions(roomId);
    ASSERT_EQ(questions.size(), 5u);
    const std::string picked = questions[0]["alternatives"][2]["id"];
    ASSERT_TRUE(aluno.save(roomId, json::array({change(1, picked, 1)})).value("success", false));
    // Her own save comes after his on the channel: once she hears it, his has had its turn.
    ASSERT_TRUE(aluna.save(roomId, json::array({change(1, picked, 1)})).value("success", false));
    ASSERT_TRUE(runUntil([&] {
      for (const auto& c : heard.of(aluna.userId))
        if (c.newRow["answers"].contains("1")) return true;
      return false;
    }));
    const auto his = heard.of(aluno.userId);
    for (const auto& c : his) {
      EXPECT_TRUE(c.newRow["answers"].empty()) << c.newRow.dump();
      EXPECT_TRUE(c.oldRow["answers"].empty()) << c.oldRow.dump();
    }
    if (showProgress) {
      // Progress as a count, nothing more.
      ASSERT_EQ(his.size(), 2u);
      EXPECT_EQ(his[1].newRow.value("answered_count", Json()), Json(1));
    } else {
      EXPECT_EQ(his.size(), 1u) << "a save shows nothing where the room hides progress";
    }
    // The same through the table, and no filter may probe what is hidden.
    json rows = aluna.memberRows(roomId, aluno.userId);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0]["answers"].empty()) << rows[0].dump();
    EXPECT_EQ(rows[0]["answered_count"], showProgress ? json(1) : json(nullptr));
    for (const char* column : {"answers", "answered_count", "score_pct"}) {
      auto q = aluna.client->from("simulation_room_members");
      q.select("user_id").eq("room_id", roomId).like(column, "*" + picked + "*");
      EXPECT_THROW(runTask(q.execute()), BackendException) << column;
    }
    // Her own row is hers to read whole.
    json mine = aluna.memberRows(roomId, aluna.userId);
    EXPECT_EQ(mine[0]["answers"]["1"]["choice"], picked);

    // Results released: now the room's answers are open to its members.
    ASSERT_TRUE(aluno.finish(roomId).value("success", false));
    ASSERT_TRUE(aluna.finish(roomId).value("all_done", false));
    rows = aluna.memberRows(roomId, aluno.userId);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["answers"]["1"]["choice"], picked);
    runTask(aluna.service->unsubscribe(heard.channel));
  }
}

TEST_F(SimAccessBackendTest, NothingIsTakenBeforeTheStartNorOutsideTheAlternatives) {
  AccessClient aluna(server_.url(), "aluna@pexaro.dev");
  AccessClient aluno(server_.url(), "aluno@pexaro.dev");
  const std::string roomId = createRoom(aluna);
  ASSERT_TRUE(runTask(aluno.service->joinRoom(codeOf(aluna, roomId))).ok());
  ASSERT_TRUE(runTask(aluna.service->startRoom(roomId)).ok());
  // The questions may load during the countdown, but answers wait for the start.
  const json questions = aluno.questions(roomId);
  ASSERT_EQ(questions.size(), 5u);
  const std::string first = questions[0]["alternatives"][0]["id"];
  EXPECT_EQ(aluno.save(roomId, json::array({change(1, first, 1)})).value("error", ""),
            "simulation_not_started");
  EXPECT_EQ(aluno.finish(roomId).value("error", ""), "simulation_not_started");
  passStartLead();

  const std::string ofAnother = questions[1]["alternatives"][0]["id"];
  for (const json& bad : {json("Z"), json(""), json(ofAnother), json(std::string(5000, 'a'))}) {
    EXPECT_EQ(aluno.save(roomId, json::array({change(1, bad, 2)})).value("error", ""),
              "invalid_answers")
        << bad.dump().substr(0, 40);
    EXPECT_EQ(aluno.finish(roomId, json::array({change(1, bad, 2)})).value("error", ""),
              "invalid_answers");
  }
  json ok = aluno.save(roomId, json::array({change(1, first, 3), change(2, nullptr, 3)}));
  EXPECT_TRUE(ok.value("success", false)) << ok.dump();
  EXPECT_EQ(ok.value("answered", 0), 1);
  json done = aluno.finish(roomId);
  EXPECT_TRUE(done.value("success", false)) << done.dump();
}

TEST_F(SimAccessBackendTest, AnAccountWithoutABirthDateIsTheYoungest) {
  AccessClient aluna(server_.url(), "aluna@pexaro.dev");
  AccessClient aluno(server_.url(), "aluno@pexaro.dev");
  AccessClient guardian(server_.url(), "responsavel@pexaro.dev");
  const json profile = guardian.rows("user_profiles", "user_id", guardian.userId);
  ASSERT_TRUE(profile.empty() || profile[0]["birth_year"].is_null()) << "no birth date";
  const std::string big = createRoom(aluna, 4);
  EXPECT_EQ(runTask(guardian.service->joinRoom(codeOf(aluna, big))).error, "age_restricted");
  EXPECT_TRUE(runTask(aluno.service->joinRoom(codeOf(aluna, big))).ok()) << "fifteen years old";
  // Rooms of two stay open to every age.
  const std::string pair = createRoom(aluna, 2);
  EXPECT_TRUE(runTask(guardian.service->joinRoom(codeOf(aluna, pair))).ok());
}

TEST_F(SimAccessBackendTest, CodesAreNotDealtFromTheHostAndTheClock) {
  AccessClient aluna(server_.url(), "aluna@pexaro.dev");
  // Every request in one millisecond: whatever the clock and the host give is the same.
  server_.post("/_dev/clock", json{{"advance_ms", 0}, {"freeze", true}}.dump());
  const std::string first = createRoom(aluna);
  const std::string given = codeOf(aluna, first);
  auto fresh = runTask(aluna.service->regenerateCode(first));
  ASSERT_TRUE(fresh.ok()) << fresh.error.value_or("");
  const std::string second = createRoom(aluna);
  const std::string next = codeOf(aluna, second);
  server_.post("/_dev/clock", json{{"advance_ms", 0}, {"freeze", false}}.dump());
  EXPECT_NE(next, given) << "the code given up a moment ago is dealt again";
  for (const std::string& code : {given, *fresh.data, next}) {
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHJKLMNPQRSTUVWXYZ23456789"), std::string::npos)
        << code;
  }
}

TEST_F(SimAccessBackendTest, ASoloRoomWaitsForItsOwnersStart) {
  AccessClient aluno(server_.url(), "aluno@pexaro.dev");
  json reply = aluno.rpc("create_room", json{{"p_config", config(1, true)}});
  ASSERT_TRUE(reply.value("is_solo", false)) << reply.dump();
  const std::string roomId = reply["room_id"];
  json room = aluno.rows("simulation_rooms", "id", roomId);
  ASSERT_EQ(room.size(), 1u);
  EXPECT_EQ(room[0]["status"], "waiting");
  EXPECT_TRUE(room[0]["started_at"].is_null());
  EXPECT_EQ(aluno.rows("simulation_room_members", "room_id", roomId)[0]["status"], "waiting");
  EXPECT_EQ(aluno.error("get_room_questions", json{{"p_room_id", roomId}}),
            "simulation_not_started");
  EXPECT_EQ(aluno.save(roomId, json::array()).value("error", ""), "simulation_not_started");

  // Its owner starts it, a few seconds ahead as every room.
  auto started = runTask(aluno.service->startRoom(roomId));
  ASSERT_TRUE(started.ok()) << started.error.value_or("");
  room = aluno.rows("simulation_rooms", "id", roomId);
  EXPECT_EQ(room[0]["status"], "started");
  EXPECT_EQ(aluno.rows("simulation_room_members", "room_id", roomId)[0]["status"], "in_progress");
  const json questions = aluno.questions(roomId);
  ASSERT_EQ(questions.size(), 5u);
  passStartLead();
  EXPECT_TRUE(aluno.save(roomId, json::array({change(1, questions[0]["alternatives"][0]["id"], 1)}))
                  .value("success", false));
  EXPECT_TRUE(aluno.finish(roomId).value("all_done", false));
}

TEST_F(SimAccessBackendTest, ANewCodeLetsARemovedMemberBackButNeverTheOldOne) {
  AccessClient aluna(server_.url(), "aluna@pexaro.dev");
  AccessClient aluno(server_.url(), "aluno@pexaro.dev");
  const std::string roomId = createRoom(aluna);
  const std::string old = codeOf(aluna, roomId);
  ASSERT_TRUE(runTask(aluno.service->joinRoom(old)).ok());
  ASSERT_TRUE(runTask(aluna.service->kickMember(roomId, aluno.userId)).ok());
  EXPECT_EQ(runTask(aluno.service->joinRoom(old)).error, "user_banned");

  auto fresh = runTask(aluna.service->regenerateCode(roomId));
  ASSERT_TRUE(fresh.ok()) << fresh.error.value_or("");
  EXPECT_EQ(runTask(aluno.service->joinRoom(old)).error, "room_not_found");
  auto back = runTask(aluno.service->joinRoom(*fresh.data));
  ASSERT_TRUE(back.ok()) << back.error.value_or("");
  EXPECT_EQ(back.data->roomId, roomId);
  EXPECT_EQ(runTask(aluna.service->getRoomMembersHttp(roomId)).size(), 2u);

  // Removed again after that code: it lets him in no more, the next one does.
  ASSERT_TRUE(runTask(aluna.service->kickMember(roomId, aluno.userId)).ok());
  EXPECT_EQ(runTask(aluno.service->joinRoom(*fresh.data)).error, "user_banned");
  server_.post("/_dev/clock", json{{"advance_ms", 11'000}}.dump());
  auto newest = runTask(aluna.service->regenerateCode(roomId));
  ASSERT_TRUE(newest.ok()) << newest.error.value_or("");
  EXPECT_TRUE(runTask(aluno.service->joinRoom(*newest.data)).ok());
}

TEST_F(SimAccessBackendTest, APodiumPlacePaysItsXpOnceWhenTheRoomCloses) {
  AccessClient aluna(server_.url(), "aluna@pexaro.dev");
  AccessClient aluno(server_.url(), "aluno@pexaro.dev");
  auto xpOf = [](AccessClient& c) {
    json rows = c.rows("user_profiles", "user_id", c.userId);
    return rows.empty() ? -1LL : rows[0].value("xp", 0LL);
  };
  auto results = [](AccessClient& c, const std::string& roomId) {
    return c.rpc("get_simulation_results", json{{"p_room_id", roomId}});
  };
  const std::string roomId = createRoom(aluna, 3);
  ASSERT_TRUE(runTask(aluno.service->joinRoom(codeOf(aluna, roomId))).ok());
  ASSERT_TRUE(runTask(aluna.service->startRoom(roomId)).ok());
  passStartLead();
  const long long hersBefore = xpOf(aluna), hisBefore = xpOf(aluno);
  // Both hand in blank papers (no exam XP): the quicker one takes first place.
  server_.post("/_dev/clock", json{{"advance_ms", 20'000}}.dump());
  ASSERT_TRUE(aluno.finish(roomId).value("success", false));
  EXPECT_EQ(xpOf(aluno), hisBefore) << "no place is paid while the room is still running";
  EXPECT_TRUE(results(aluno, roomId).value("waiting_results", false));
  server_.post("/_dev/clock", json{{"advance_ms", 40'000}}.dump());
  ASSERT_TRUE(aluna.finish(roomId).value("all_done", false));

  const struct {
    AccessClient* who;
    long long before, place, placeXp;
  } cases[] = {{&aluno, hisBefore, 1, 30}, {&aluna, hersBefore, 2, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    json r = results(*c.who, roomId);
    EXPECT_EQ(r.value("placement", 0LL), c.place) << r.dump();
    EXPECT_EQ(r.value("placement_xp", 0LL), c.placeXp);
    EXPECT_EQ(r.value("xp_earned", 0LL), c.placeXp) << "the place's XP is part of the exam's";
    EXPECT_EQ(xpOf(*c.who) - c.before, c.placeXp);
    // Reading the results again pays nothing more.
    results(*c.who, roomId);
    EXPECT_EQ(xpOf(*c.who) - c.before, c.placeXp);
  }
}

}  // namespace
}  // namespace pexaro
