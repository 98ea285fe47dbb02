// The mock-exam client: how replies are judged, the message table and the paged raw-row read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "sim_fake_backend.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::FakeHttpClient;
using test::runTask;

TEST(SimulationReplyJudging, SuccessOnlyForTheBooleanTrueAndCodesFromTheReply) {
  struct Case {
    const char* name;
    json reply;
    bool success;
    std::string code;
  };
  const std::vector<Case> cases = {
      {"boolean true", {{"success", true}}, true, "unknown"},
      {"text true", {{"success", "true"}, {"error", "room_closed"}}, false, "room_closed"},
      {"number 1", {{"success", 1}}, false, "unknown"},
      {"false without error", {{"success", false}}, false, "unknown"},
      {"missing success", {{"error", "room_full"}}, false, "room_full"},
      {"null error", {{"success", false}, {"error", nullptr}}, false, "unknown"},
      {"daily limit of the week",
       {{"success", false}, {"error", "question_daily_limit"}, {"scope", "week"}},
       false,
       "question_weekly_limit"},
      {"daily limit of the day",
       {{"success", false}, {"error", "question_daily_limit"}, {"scope", "day"}},
       false,
       "question_daily_limit"},
      {"daily limit without scope",
       {{"success", false}, {"error", "question_daily_limit"}},
       false,
       "question_daily_limit"},
      {"scope on another code",
       {{"success", false}, {"error", "room_full"}, {"scope", "week"}},
       false,
       "room_full"},
      {"not a map", json::array({true}), false, "unknown"},
      {"plain true", json(true), false, "unknown"},
  };
  for (const auto& c : cases) {
    Json reply(c.reply);
    EXPECT_EQ(SimulationService::isSuccess(reply), c.success) << c.name;
    if (!c.success) EXPECT_EQ(SimulationService::errorCode(reply), c.code) << c.name;
  }
}

TEST(SimulationErrorMessages, CodesMapExactlyAndTheRestFallsBack) {
  const std::string fallback = "Deu algum problema. Tenta de novo.";
  struct Case {
    std::optional<std::string_view> code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"room_not_found", "Sala não encontrada. Confere o código."},
      {"question_weekly_limit",
       "Você abriu muitas questões nesta semana e esse simulado não cabe mais. O limite volta "
       "no domingo."},
      {"host_cannot_leave", "Você é o anfitrião. Use \"Encerrar sala\" em vez de sair."},
      {"network_error", "Sem conexão. Confere sua internet e tenta de novo."},
      {"invalid_response", "Resposta estranha do servidor. Tenta de novo."},
      {"challenge_unavailable",
       "O desafio desta semana ainda não está pronto. Tenta daqui a pouco."},
      {"unknown", fallback},
      {"ROOM_NOT_FOUND", fallback},
      {"", fallback},
      {" room_full", fallback},
      {std::nullopt, fallback},
  };
  for (const auto& c : cases)
    EXPECT_EQ(toSimulationErrorMessage(c.code), c.message) << c.code.value_or("(none)");
}

struct SimServiceFixture : ::testing::Test {
  test::SimFakeBackend backend;
  SimulationService service{backend.client};

  static json rowsPage(int count, int first) {
    json rows = json::array();
    for (int i = 0; i < count; ++i) rows.push_back({{"n", first + i}});
    return {{"success", true}, {"rows", rows}};
  }
};

TEST_F(SimServiceFixture, RawRowsArePagedUntilAShortPageOrTheCap) {
  struct Case {
    const char* name;
    std::vector<int> pages;
    std::size_t requests;
    std::size_t rows;
  };
  const std::vector<Case> cases = {
      {"three full pages stop at the cap", {2000, 2000, 2000, 2000}, 3, 6000},
      {"a short second page ends", {2000, 1999}, 2, 3999},
      {"an empty first page", {0}, 1, 0},
  };
  for (const auto& c : cases) {
    test::SimFakeBackend fresh;
    SimulationService svc(fresh.client);
    int first = 0;
    for (int n : c.pages) {
      fresh.answerOnce("get_my_simulation_raw", rowsPage(n, first));
      first += n;
    }
    auto result = runTask(svc.getRawRows());
    ASSERT_TRUE(result.ok()) << c.name;
    EXPECT_EQ(result.data->size(), c.rows) << c.name;
    ASSERT_EQ(fresh.http->requests.size(), c.requests) << c.name;
    for (std::size_t i = 0; i < c.requests; ++i) {
      json expected = {{"p_limit", 2000}, {"p_offset", 2000 * i}, {"p_days", nullptr}};
      EXPECT_EQ(fresh.sentParams(i), expected) << c.name << " request " << i;
    }
    if (c.rows > 0) EXPECT_EQ(result.data->back()["n"], c.rows - 1) << c.name;
  }
}

TEST_F(SimServiceFixture, AnExamLongerThanAnyModeIsRefusedWithAMessage) {
  const std::string room = "4c2e1d3f-8b5e-4f9c-ad70-2b3c4d5e6f70";
  auto questions = [](int n) {
    json list = json::array();
    for (int i = 0; i < n; ++i)
      list.push_back({{"id", "q" + std::to_string(i)}, {"order", i + 1}, {"statement", "Quanto?"}});
    return json{{"success", true}, {"questions", list}, {"duration_seconds", 3600}};
  };
  backend.answerOnce("get_room_questions", questions(10000));
  auto refused = runTask(service.getRoomQuestions(room));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(*refused.error, "exam_too_large");
  EXPECT_EQ(toSimulationErrorMessage(*refused.error),
            "Esse simulado tem questões demais para abrir (o máximo é 180). Fala com quem criou "
            "a sala.");
  backend.answerOnce("get_room_questions", questions(180));
  auto longest = runTask(service.getRoomQuestions(room));
  ASSERT_TRUE(longest.ok());
  EXPECT_EQ(longest.data->questions.size(), 180u);
}

TEST_F(SimServiceFixture, RawRowsKeepOnlyMapsAndAFailingPageDropsEverything) {
  backend.answerOnce("get_my_simulation_raw",
                     {{"success", true}, {"rows", json::array({{{"a", 1}}, 7, "x", {{"b", 2}}})}});
  auto mixed = runTask(service.getRawRows());
  ASSERT_TRUE(mixed.ok());
  EXPECT_EQ(mixed.data->size(), 2u);
  EXPECT_EQ(mixed.data->at(1)["b"], 2);

  test::SimFakeBackend failing;
  SimulationService svc(failing.client);
  failing.answerOnce("get_my_simulation_raw", rowsPage(2000, 0));
  failing.answerOnce("get_my_simulation_raw", {{"success", false}, {"error", "not_authorized"}});
  auto failed = runTask(svc.getRawRows());
  EXPECT_EQ(failed.error, "not_authorized");
  EXPECT_FALSE(failed.data);

  test::SimFakeBackend odd;
  SimulationService oddSvc(odd.client);
  odd.answerOnce("get_my_simulation_raw", rowsPage(2000, 0));
  odd.answerOnce("get_my_simulation_raw", json::array());
  EXPECT_EQ(runTask(oddSvc.getRawRows()).error, "unknown");

  test::SimFakeBackend thrown;
  SimulationService thrownSvc(thrown.client);
  thrown.http->on("POST", "/rest/v1/rpc/get_my_simulation_raw",
                  [](const HttpRequest&) -> HttpResponse {
                    throw HttpError(HttpError::Kind::timeout, "timed out");
                  });
  EXPECT_EQ(runTask(thrownSvc.getRawRows()).error, "network_error");

  test::SimFakeBackend badRows;
  SimulationService badRowsSvc(badRows.client);
  badRows.answerOnce("get_my_simulation_raw", {{"success", true}, {"rows", {{"a", 1}}}});
  EXPECT_EQ(runTask(badRowsSvc.getRawRows()).error, "network_error");
}

TEST_F(SimServiceFixture, CompletedCountIsZeroWithoutASignedInUserAndSendsNothing) {
  EXPECT_EQ(runTask(service.getUserCompletedSimulationsCount()), 0);
  EXPECT_TRUE(backend.http->requests.empty());
}

}  // namespace
}  // namespace pexaro
