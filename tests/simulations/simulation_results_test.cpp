// Result and answer-key records read strictly from their replies, and the calls that fetch them
// or create a follow-up exam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/screens/simulations/services/simulation_service.h"
#include "sim_fake_backend.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;

// Leaves the discipline key out altogether when given nullopt, so a test can tell an answer with
// no discipline from one whose discipline is an empty string.
Json answer(int number, bool correct, std::optional<std::string> discipline) {
  Json a = {{"question_number", number}, {"is_correct", correct}, {"question_id", "q"}};
  if (discipline) a["discipline"] = *discipline;
  return a;
}

// Feeds a nearly empty reply, so the fields it does not name must come back as the model's
// defaults. The named ones check conversion: 87.9 is cut to 87, not rounded to 88.
TEST(SimulationResults, DefaultsTruncationAndFlagRules) {
  SimulationResultModel r =
      SimulationResultModel::fromJson(Json{{"success", true},
                                           {"score_pct", 87.9},
                                           {"timed_out", "true"},
                                           {"standing", "x"},
                                           {"finished_at", "2026-01-01T00:00:00Z"}});
  EXPECT_EQ(r.scorePct, 87);
  EXPECT_EQ(r.membersTotal, 1);
  EXPECT_EQ(r.placementXp, 0);
  EXPECT_EQ(r.mode, "classic");
  EXPECT_EQ(r.roomTitle, "Simulado");
  EXPECT_EQ(r.simulationType, "olympiad");
  EXPECT_EQ(r.roomStatus, "finished");
  // A flag that is text rather than a boolean reads as false here, with no exception. Likewise a
  // standing that is not an object is dropped as if absent. The table below shows that other
  // fields are less forgiving: waiting_results as text throws, and so does a standing object with
  // a badly typed rank.
  EXPECT_FALSE(r.timedOut);
  EXPECT_FALSE(r.standing);
  EXPECT_FALSE(r.correct);
  EXPECT_FALSE(r.waitingResults);

  // An explicit null gets the same default title as a missing key.
  EXPECT_EQ(SimulationResultModel::fromJson(Json{{"room_title", nullptr}}).roomTitle, "Simulado");
  EXPECT_TRUE(SimulationResultModel::fromJson(Json{{"timed_out", true}}).timedOut);

  // Each row breaks one field, and that alone must make fromJson throw instead of returning a
  // partly filled record. The name is printed when a row fails.
  struct Bad {
    const char* name;
    Json reply;
  };
  for (const auto& b :
       std::vector<Bad>{{"total as text", {{"total", "5"}}},
                        {"waiting_results as text", {{"waiting_results", "true"}}},
                        {"answer not an object", {{"answers", {1}}}},
                        {"answers not a list", {{"answers", Json::object()}}},
                        {"answer is_correct as text", {{"answers", {{{"is_correct", "true"}}}}}},
                        {"podium entry not an object", {{"standing", {{"podium", {"a"}}}}}},
                        {"rank as text", {{"standing", {{"rank", "1"}}}}},
                        {"medal as number", {{"medal", 1}}}})
    EXPECT_THROW(SimulationResultModel::fromJson(b.reply), RecordFormatError) << b.name;
}

// The two podium entries differ on purpose. The first has a numeric user_id, which becomes the
// text "42", a score of 90.5, which is cut to 90, and no name or time, so it gets the fallback
// name and an empty timeSpent rather than 0. The second carries all its fields.
TEST(SimulationResults, StandingPodiumAndTieLine) {
  SimulationResultModel r = SimulationResultModel::fromJson(
      Json{{"members_total", 3},
           {"standing",
            {{"rank", 2},
             {"ranked_total", 3},
             {"score_tie", true},
             {"tie_gap_seconds", 75},
             {"podium",
              {{{"user_id", 42}, {"score_pct", 90.5}, {"is_me", false}},
               {{"user_id", "u2"},
                {"name", "Ana"},
                {"score_pct", 80},
                {"time_spent", 600},
                {"is_me", true}}}}}}});
  ASSERT_TRUE(r.standing);
  const SimulationStanding& s = *r.standing;
  EXPECT_EQ(s.rank, 2);
  ASSERT_EQ(s.podium.size(), 2u);
  EXPECT_EQ(s.podium[0].userId, "42");
  EXPECT_EQ(s.podium[0].name, "Usuário");
  EXPECT_EQ(s.podium[0].scorePct, 90);
  EXPECT_FALSE(s.podium[0].timeSpent);
  EXPECT_TRUE(s.podium[1].isMe);
  EXPECT_EQ(s.podium[1].name, "Ana");

  // The gap is signed and in seconds: positive means this user finished earlier and won the tie,
  // negative means later. An empty line means that no tie text is shown.
  struct Tie {
    bool tie;
    std::optional<int64_t> gap;
    std::optional<std::string> line;
  };
  // Covers how the gap is worded: 75 is 1min 15s, -120 drops the seconds because none are left
  // over, 45 drops the minutes, and -65 gives 5s without a leading zero. A gap of 0 and a missing
  // gap share one text. The last row has a gap but no tie, so it yields nothing.
  for (const auto& t : std::vector<Tie>{
           {true, 75, "Empate em 80%. Você terminou 1min 15s antes e levou o desempate."},
           {true, -120, "Empate em 80%. Você terminou 2min depois e perdeu no tempo."},
           {true, 45, "Empate em 80%. Você terminou 45s antes e levou o desempate."},
           {true, -65, "Empate em 80%. Você terminou 1min 5s depois e perdeu no tempo."},
           {true, 0, "Empate em 80%, no mesmo tempo."},
           {true, std::nullopt, "Empate em 80%, no mesmo tempo."},
           {false, 75, std::nullopt}}) {
    SimulationStanding st;
    st.scoreTie = t.tie;
    st.tieGapSeconds = t.gap;
    // The score in the text is the argument, 80, not a field of the standing. A missing gap is
    // printed as -1 in a failure message.
    EXPECT_EQ(st.tieLine(80), t.line) << t.gap.value_or(-1);
  }
}

TEST(SimulationResults, WrongCountAndEnemAreas) {
  Json reply = {{"simulation_type", "enem"},
                {"total", 5},
                {"answers",
                 {answer(1, true, "matematica"), answer(2, false, "linguagens"),
                  answer(3, true, "matematica"), answer(4, false, std::nullopt)}}};
  // With this entry the list has two answers that belong to no area: number 4 lacks the discipline
  // and this one has it empty. Both must stay out of the area scores below, which leaves two
  // areas.
  reply["answers"].push_back(answer(5, true, ""));
  SimulationResultModel r = SimulationResultModel::fromJson(reply);
  // The reply gives no correct count, so the 2 has to be found through the answers: numbers 2 and
  // 4 are wrong. Number 4 counts although it has no discipline.
  EXPECT_EQ(r.wrong(), 2);
  EXPECT_TRUE(r.isEnem());
  auto areas = r.enemDisciplineScores();
  ASSERT_EQ(areas.size(), 2u);
  // The order matches the first appearance in the answers, and is not alphabetical.
  // DisciplineScore holds the total first and the correct ones second, so {1, 0} is one question
  // asked and none right.
  EXPECT_EQ(areas[0].first, "matematica");
  EXPECT_EQ(areas[0].second, (DisciplineScore{2, 2}));
  EXPECT_EQ(areas[0].second.pct(), 100);
  EXPECT_EQ(areas[1].first, "linguagens");
  EXPECT_EQ(areas[1].second, (DisciplineScore{1, 0}));
  EXPECT_EQ(areas[1].second.pct(), 0);

  // The same answers give no area scores while the results are held back, or when the exam is not
  // of the enem type. Both conditions are checked by changing one key of a reply that otherwise
  // yields two areas.
  Json held = reply;
  held["waiting_results"] = true;
  EXPECT_TRUE(SimulationResultModel::fromJson(held).enemDisciplineScores().empty());
  Json olympiad = reply;
  olympiad["simulation_type"] = "olympiad";
  EXPECT_TRUE(SimulationResultModel::fromJson(olympiad).enemDisciplineScores().empty());

  // An area with no questions gives 0 instead of dividing by zero. Percentages here are rounded,
  // unlike scorePct: 2 of 3 is 66.7 and becomes 67.
  EXPECT_EQ((DisciplineScore{0, 0}).pct(), 0);
  EXPECT_EQ((DisciplineScore{3, 2}).pct(), 67);
  EXPECT_EQ((DisciplineScore{8, 1}).pct(), 13);  // 12.5 rounds up
}

TEST(SimulationAnswerKeys, ReadsQuestionsStrictly) {
  SimulationAnswerKeyModel empty = SimulationAnswerKeyModel::fromJson(Json{{"success", true}});
  EXPECT_EQ(empty.roomTitle, "Simulado");
  EXPECT_EQ(empty.simulationType, "olympiad");
  EXPECT_EQ(empty.correct + empty.total + empty.scorePct, 0);
  EXPECT_TRUE(empty.questions.empty());
  EXPECT_FALSE(empty.isMultiplayer);
  EXPECT_FALSE(empty.isEnem());

  // The first question mixes types that are accepted. Numeric ids and answers become text, so 981
  // is read as "981" and 3 as "3".
  SimulationAnswerKeyModel key =
      SimulationAnswerKeyModel::fromJson(Json{{"simulation_type", "enem"},
                                              {"is_multiplayer", true},
                                              {"questions",
                                               {{{"question_number", 1},
                                                 {"question_id", 981},
                                                 {"selected_answer", 3},
                                                 {"correct_answer", "b"},
                                                 {"eliminated", {1, "1", "b"}},
                                                 {"flagged", "true"},
                                                 {"alternatives", "not a list"},
                                                 {"my_seconds", 12.7},
                                                 {"room_answered", 4}},
                                                {{"question_number", 2},
                                                 {"selected_answer", nullptr},
                                                 {"flagged", true},
                                                 {"is_correct", true},
                                                 {"room_correct_pct", 50},
                                                 {"year", 2022},
                                                 {"context", "Calcule $x$."},
                                                 {"discipline", "matematica"}}}}});
  EXPECT_TRUE(key.isEnem());
  EXPECT_TRUE(key.isMultiplayer);
  ASSERT_EQ(key.questions.size(), 2u);
  const auto& q1 = key.questions[0];
  EXPECT_EQ(q1.questionId, "981");
  EXPECT_EQ(q1.selectedAnswer, "3");
  EXPECT_EQ(q1.correctAnswer, "b");
  // The number 1 turns into the text "1" and merges with the "1" already there, so three entries
  // leave a set of two.
  EXPECT_EQ(q1.eliminated, (std::set<std::string>{"1", "b"}));
  EXPECT_FALSE(q1.flagged);
  // The alternatives are kept as raw JSON whatever their shape, so a string passes through
  // unchanged and code that uses them has to check the type itself.
  EXPECT_EQ(q1.alternatives, Json("not a list"));
  EXPECT_EQ(q1.mySeconds, 12);
  EXPECT_FALSE(q1.isCorrect);
  const auto& q2 = key.questions[1];
  // A null selected_answer, meaning no choice was recorded, and a missing alternatives key both
  // come back as empty optionals.
  EXPECT_FALSE(q2.selectedAnswer);
  EXPECT_FALSE(q2.alternatives);
  EXPECT_TRUE(q2.flagged);
  EXPECT_TRUE(q2.isCorrect);
  EXPECT_EQ(q2.roomCorrectPct, 50);
  EXPECT_EQ(q2.year, 2022);
  EXPECT_EQ(q2.discipline, "matematica");

  struct Bad {
    const char* name;
    Json question;
  };
  // Each bad question is wrapped as the single entry of a questions list, and one bad question
  // rejects the whole key. Note that is_correct as text throws, while flagged as text was read as
  // false above.
  for (const auto& b : std::vector<Bad>{{"my_seconds as text", {{"my_seconds", "12"}}},
                                        {"eliminated as object", {{"eliminated", {{"a", 1}}}}},
                                        {"is_correct as text", {{"is_correct", "true"}}},
                                        {"context as number", {{"context", 1}}}})
    EXPECT_THROW(SimulationAnswerKeyModel::fromJson(Json{{"questions", {b.question}}}),
                 RecordFormatError)
        << b.name;
  EXPECT_THROW(SimulationAnswerKeyModel::fromJson(Json{{"questions", {"q"}}}), RecordFormatError);
}

// The service is built from the backend's client, so the backend must be declared first: members
// are constructed in this order and destroyed in reverse.
struct SimResultCallsFixture : ::testing::Test {
  test::SimFakeBackend backend;
  SimulationService service{backend.client};
};

TEST_F(SimResultCallsFixture, AWrongShapeFailsTheCallWithTheClientsCode) {
  struct Case {
    const char* name;
    json reply;
    std::optional<std::string> code;  // none: success
  };
  // Three kinds of failure are told apart. A refusal passes the server's own code on, a reply
  // without a proper boolean success gives "unknown", and a reply that claims success but cannot
  // be parsed gives "network_error". The last row breaks both answers and questions because the
  // same reply is served to both calls.
  const std::vector<Case> cases = {
      {"success", {{"success", true}, {"total", 3}, {"questions", json::array()}}, std::nullopt},
      {"results not ready",
       {{"success", false}, {"error", "results_not_ready"}},
       "results_not_ready"},
      {"success as text", {{"success", "true"}, {"total", 3}}, "unknown"},
      {"not a map", json("oops"), "unknown"},
      {"malformed result", {{"success", true}, {"total", "3"}}, "network_error"},
      {"malformed answer",
       {{"success", true}, {"answers", {1}}, {"questions", {1}}},
       "network_error"},
  };
  for (const auto& c : cases) {
    // A new backend per case keeps the request count at two and makes index 0 the results call of
    // this case.
    test::SimFakeBackend b;
    SimulationService s(b.client);
    b.answer("get_simulation_results", c.reply);
    b.answer("get_simulation_answer_key", c.reply);
    auto result = runTask(s.getSimulationResults("0f8e6a52-3c1d-4b7a-9e21-5d4c3b2a1908"));
    auto key = runTask(s.getSimulationAnswerKey("0f8e6a52-3c1d-4b7a-9e21-5d4c3b2a1908"));
    EXPECT_EQ(result.error, c.code) << c.name;
    EXPECT_EQ(key.error, c.code) << c.name;
    // Data and error exclude each other: data is present exactly when there is no code.
    EXPECT_EQ(result.data.has_value(), !c.code) << c.name;
    EXPECT_EQ(key.data.has_value(), !c.code) << c.name;
    if (!c.code) {
      EXPECT_EQ(result.data->total, 3) << c.name;
      EXPECT_EQ(key.data->total, 3) << c.name;
    }
    ASSERT_EQ(b.http->requests.size(), 2u);
    EXPECT_EQ(b.sentParams(0), (json{{"p_room_id", "0f8e6a52-3c1d-4b7a-9e21-5d4c3b2a1908"}}));
  }

  backend.http->on("POST", "/rest/v1/rpc/get_simulation_results",
                   [](const HttpRequest&) -> HttpResponse {
                     // The exception from the HTTP layer must not escape the task; it has to
                     // arrive as an error code in the result.
                     throw HttpError(HttpError::Kind::timeout, "timed out");
                   });
  EXPECT_EQ(runTask(service.getSimulationResults("0f8e6a52-3c1d-4b7a-9e21-5d4c3b2a1908")).error,
            "network_error");
  backend.http->on("POST", "/rest/v1/rpc/get_simulation_answer_key", [](const HttpRequest&) {
    // A database error sent with status 400 gives the general code as well; neither P0001 nor its
    // message reaches the caller.
    return test::FakeHttpClient::json(400, R"({"code":"P0001","message":"boom"})");
  });
  EXPECT_EQ(runTask(service.getSimulationAnswerKey("0f8e6a52-3c1d-4b7a-9e21-5d4c3b2a1908")).error,
            "network_error");
}

TEST_F(SimResultCallsFixture, FollowUpExamsUseTheirProceduresAndParameters) {
  json created = {{"success", true}, {"room_id", "r2"}, {"focus", {"Óptica"}}};
  backend.answer("create_practice_from_room", created);
  backend.answer("rematch_room", {{"success", false}, {"error", "not_multiplayer"}});
  backend.answer("create_practice_now", created);

  auto practice = runTask(service.createPracticeFromRoom("7d2c9b14-8e3f-4a61-b5d0-c1e2f3a4b5c6"));
  ASSERT_TRUE(practice.ok());
  EXPECT_EQ(practice.data->roomId, "r2");
  EXPECT_EQ(practice.data->focus, std::vector<std::string>{"Óptica"});
  EXPECT_EQ(runTask(service.rematchRoom("7d2c9b14-8e3f-4a61-b5d0-c1e2f3a4b5c6")).error,
            "not_multiplayer");
  EXPECT_TRUE(runTask(service.createPracticeNow(std::nullopt)).ok());
  EXPECT_TRUE(runTask(service.createPracticeNow("enem")).ok());

  // The indexes below follow the order of the calls above: practice from a room, rematch, then
  // practice now without and with a source.
  ASSERT_EQ(backend.http->requests.size(), 4u);
  EXPECT_EQ(test::FakeHttpClient::pathOf(backend.http->requests[1].url),
            "/rest/v1/rpc/rematch_room");
  EXPECT_EQ(backend.sentParams(0), (json{{"p_room_id", "7d2c9b14-8e3f-4a61-b5d0-c1e2f3a4b5c6"}}));
  EXPECT_EQ(backend.sentParams(1), (json{{"p_room_id", "7d2c9b14-8e3f-4a61-b5d0-c1e2f3a4b5c6"}}));
  // A missing source is still sent, as an explicit null, so the parameter is present in both
  // calls.
  EXPECT_EQ(backend.sentParams(2), (json{{"p_source", nullptr}}));
  EXPECT_EQ(backend.sentParams(3), (json{{"p_source", "enem"}}));

  test::SimFakeBackend b;
  SimulationService s(b.client);
  // This reply claims success but has no room_id, so it is treated as malformed rather than
  // returned with an empty id.
  b.answer("create_practice_now", {{"success", true}, {"focus", {"x"}}});
  EXPECT_EQ(runTask(s.createPracticeNow(std::nullopt)).error, "network_error");
}

}  // namespace
}  // namespace pexaro
