// Setting up a mock exam against a real pexaro-devbackend: availability and official exams,
// the configuration each mode sends to create_room, the rival invited after creation, invites,
// the weekly challenge, and every refusal reaching its Portuguese message.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>

#include "core/net/soup_http_client.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "devbackend_process.h"
#include "features/screens/simulations/controllers/simulation_config_controller.h"
#include "features/screens/simulations/services/simulation_error_messages.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;

constexpr const char* kCfgObmep = "5bffd467-4c2d-5407-bc86-e1db227f4023";
constexpr const char* kCfgObf = "c350101f-ba03-5950-be63-4b2adab31add";

class SimConfigBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SupabaseClient::resetInstance();
    runTask(SupabaseClient::initialize(SupabaseOptions{
        server_.url(), test::DevBackendProcess::kKey, std::make_shared<SoupHttpClient>(),
        std::make_shared<MemorySessionStorage>(), nullptr}));
    service_ = std::make_unique<SimulationService>(SupabaseClient::instance());
  }
  void TearDown() override {
    test::drainMainContext();
    service_.reset();
    SupabaseClient::resetInstance();
  }
  std::string signIn(const std::string& email) {
    auto res = runTask(SupabaseClient::instance().auth().signInWithPassword(email, "pexaro123"));
    return res.user ? res.user->id : std::string();
  }
  void signOut() { runTask(SupabaseClient::instance().auth().signOut()); }
  json rpc(const std::string& name, json params = json::object()) {
    return runTask(SupabaseClient::instance().rpc(name, std::move(params)));
  }
  json roomConfig(const std::string& roomId) {
    auto res = runTask(SupabaseClient::instance()
                           .from("simulation_rooms")
                           .select("simulation_config")
                           .eq("id", roomId)
                           .execute());
    json rows(res.data);
    return rows.empty() ? json() : rows[0]["simulation_config"];
  }
  static SimulationRoomConfig base(SimulationType type) {
    SimulationRoomConfig c;
    c.type = type;
    if (type == SimulationType::olympiad) {
      c.olympiadId = kCfgObmep;
      c.olympiadName = "OBMEP";
    }
    c.questionCount = 5;
    c.durationSeconds = 900;
    c.maxMembers = 1;
    c.showProgress = true;
    c.shuffleAlternatives = true;
    return c;
  }

  test::DevBackendProcess server_;
  std::unique_ptr<SimulationService> service_;
};

TEST_F(SimConfigBackendTest, AvailabilityMatchesTheSeededBank) {
  signIn("aluno@pexaro.dev");
  auto counts = runTask(service_->getOlympiadQuestionCounts());
  ASSERT_TRUE(counts.count(kCfgObmep));
  auto obmep = runTask(service_->getOlympiadQuestionConfigs(kCfgObmep));
  EXPECT_EQ(obmep.totalQuestions, counts[kCfgObmep]);
  EXPECT_GT(obmep.totalQuestions, 10);
  EXPECT_EQ(obmep.countLocal(0, 0, std::nullopt), obmep.totalQuestions);
  EXPECT_TRUE(obmep.hasMultipleLevels());
  EXPECT_TRUE(std::is_sorted(obmep.years.rbegin(), obmep.years.rend()));
  // The backend's own count agrees with the local one for an olympiad not yet in memory.
  const int64_t remote = runTask(service_->countAvailableQuestions(kCfgObf, 1, 0, 2019));
  auto obf = runTask(service_->getOlympiadQuestionConfigs(kCfgObf));
  EXPECT_EQ(remote, obf.countLocal(1, 0, 2019));
  EXPECT_GT(remote, 0);

  auto enem = EnemQuestionConfig::fromJson(runTask(service_->getEnemQuestionConfigs()));
  EXPECT_GT(enem.total, 50);
  int64_t sum = 0;
  for (const auto& c : enem.combos) sum += c.count;
  EXPECT_EQ(sum, enem.total);
  EXPECT_EQ(enem.availableYears().front(), 2024);
  EXPECT_GT(enem.countLocal({"matematica"}, std::nullopt), 0);
}

TEST_F(SimConfigBackendTest, OfficialExamsPerSourceAndIncompleteOnesAreRefused) {
  signIn("aluno@pexaro.dev");
  auto obmep = runTask(service_->getOfficialExams(false, std::string(kCfgObmep)));
  ASSERT_TRUE(obmep);
  ASSERT_EQ(obmep->size(), 2u);
  auto enem = runTask(service_->getOfficialExams(true, std::nullopt));
  ASSERT_TRUE(enem);
  EXPECT_EQ(enem->size(), 3u);
  EXPECT_FALSE(runTask(service_->getOfficialExams(false, std::string("nada"))));

  auto official = base(SimulationType::olympiad);
  official.mode = SimulationMode::official;
  for (const auto& exam : *obmep) {
    official.exam = exam;
    official.questionCount = exam.questionCount;
    official.durationSeconds = exam.durationSeconds;
    auto result = runTask(service_->createRoom(official));
    if (exam.year == 2019) {
      EXPECT_EQ(result.error, "exam_incomplete");
      EXPECT_EQ(toSimulationErrorMessage(*result.error),
                "Essa prova não está completa no banco, então não dá para fazer inteira.");
    } else {
      ASSERT_TRUE(result.ok()) << *result.error;
      // Taken whole: the sitting's count, whatever was asked.
      EXPECT_EQ(roomConfig(result.data->roomId)["question_count"], exam.questionCount);
      rpc("dev_sim_start_now", json{{"p_room_id", result.data->roomId}});
      rpc("finish_simulation", json{{"p_room_id", result.data->roomId},
                                    {"p_changes", json::array()},
                                    {"p_timed_out", false}});
    }
  }
  // An exam that was never sat.
  OfficialExam invented;
  invented.year = 2001;
  invented.level = 1;
  invented.stage = 1;
  official.exam = invented;
  EXPECT_EQ(runTask(service_->createRoom(official)).error, "exam_not_found");
}

TEST_F(SimConfigBackendTest, EachModeSendsItsWireMap) {
  signIn("aluna@pexaro.dev");
  std::vector<std::pair<const char*, SimulationRoomConfig>> cases;
  {
    auto c = base(SimulationType::olympiad);
    c.title = "Treino de sábado";
    cases.emplace_back("classic solo", c);
  }
  {
    auto c = base(SimulationType::olympiad);
    c.mode = SimulationMode::lightning;
    c.progressive = true;
    c.durationSeconds = 600;
    c.maxMembers = 4;
    c.color = "ocean";
    c.message = "Bora, turma!";
    cases.emplace_back("lightning room", c);
  }
  {
    auto c = base(SimulationType::enem);
    c.mode = SimulationMode::duel;
    c.questionCount = 10;
    c.durationSeconds = 1200;
    c.maxMembers = 2;
    c.disciplines = {"matematica", "ciencias-natureza"};
    cases.emplace_back("enem duel", c);
  }
  {
    auto c = base(SimulationType::enem);
    c.mode = SimulationMode::official;
    OfficialExam day2;
    day2.year = 2019;
    day2.day = 2;
    day2.questionCount = 6;
    day2.durationSeconds = 1800;
    c.exam = day2;
    c.questionCount = 6;
    c.durationSeconds = 1800;
    c.maxMembers = 3;
    cases.emplace_back("enem official room", c);
  }
  for (const auto& [name, config] : cases) {
    auto result = runTask(service_->createRoom(config));
    ASSERT_TRUE(result.ok()) << name << ": " << *result.error;
    EXPECT_EQ(roomConfig(result.data->roomId), json::parse(config.toRpcJson().dump())) << name;
    if (config.maxMembers == 1) {
      rpc("dev_sim_start_now", json{{"p_room_id", result.data->roomId}});
      rpc("finish_simulation", json{{"p_room_id", result.data->roomId},
                                    {"p_changes", json::array()},
                                    {"p_timed_out", false}});
    }
  }
}

TEST_F(SimConfigBackendTest, ARivalIsInvitedAfterCreationAndInvitesCanBeDismissed) {
  const std::string aluno = signIn("aluno@pexaro.dev");
  signOut();
  signIn("aluna@pexaro.dev");
  SimulationConfigController ctrl(SimulationMode::duel, SimulationType::olympiad, aluno, false,
                                  SimulationConfigCalls::over(*service_));
  test::runUntil([&] { return !ctrl.isLoadingOlympiads(); });
  ASSERT_FALSE(ctrl.olympiads().empty());
  auto it = std::find_if(ctrl.olympiads().begin(), ctrl.olympiads().end(),
                         [](const Olympiad& o) { return o.id == kCfgObmep; });
  ASSERT_NE(it, ctrl.olympiads().end());
  runTask(ctrl.selectOlympiad(*it));
  ctrl.updateTitle("Duelo de OBMEP");
  ASSERT_TRUE(ctrl.canCreate());
  runTask(ctrl.createRoom());
  ASSERT_TRUE(ctrl.createdRoom()) << ctrl.createError().value_or("");
  const std::string roomId = ctrl.createdRoom()->roomId;

  auto friends = runTask(service_->getInvitableFriends(roomId));
  ASSERT_TRUE(friends.ok());
  EXPECT_GE(friends.data->size(), 6u);
  auto rival = std::find_if(friends.data->begin(), friends.data->end(),
                            [&](const InvitableFriend& f) { return f.userId == aluno; });
  ASSERT_NE(rival, friends.data->end());
  EXPECT_TRUE(rival->invited);
  EXPECT_EQ(rival->name, "Aluno Demo");
  EXPECT_FALSE(rival->avatarConfig.empty());

  signOut();
  signIn("aluno@pexaro.dev");
  auto invites = runTask(service_->getMyRoomInvites());
  ASSERT_EQ(invites.size(), 1u);
  EXPECT_EQ(invites[0].roomId, roomId);
  EXPECT_EQ(invites[0].fromName, "Aluna Demo");
  EXPECT_EQ(invites[0].title, "Duelo de OBMEP");
  EXPECT_EQ(invites[0].maxMembers, 2);
  runTask(service_->dismissRoomInvite(roomId));
  EXPECT_TRUE(runTask(service_->getMyRoomInvites()).empty());
  // Only a member of the room sees whom to invite.
  EXPECT_EQ(runTask(service_->getInvitableFriends(roomId)).error, "not_member");
}

TEST_F(SimConfigBackendTest, InviteRefusalsReachTheirMessages) {
  signIn("aluna@pexaro.dev");
  auto room = base(SimulationType::olympiad);
  room.maxMembers = 5;
  auto created = runTask(service_->createRoom(room));
  ASSERT_TRUE(created.ok());
  const std::string roomId = created.data->roomId;
  auto friends = runTask(service_->getInvitableFriends(roomId));
  ASSERT_TRUE(friends.ok());
  ASSERT_FALSE(friends.data->empty());

  auto empty = runTask(service_->inviteToRoom(roomId, {}));
  EXPECT_EQ(toSimulationErrorMessage(empty.error), "Escolhe pelo menos uma pessoa para convidar.");
  // Someone who is not a friend cannot be invited.
  auto stranger = runTask(service_->inviteToRoom(roomId, {"00000000-0000-4000-8000-000000000000"}));
  EXPECT_EQ(stranger.error, "invalid_invitees");

  auto first = runTask(service_->inviteToRoom(roomId, {friends.data->front().userId}));
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(*first.data, 1);
  SimulationResult<int64_t> last = first;
  for (int i = 0; i < 6 && last.ok(); ++i)
    last = runTask(service_->inviteToRoom(roomId, {friends.data->back().userId}));
  EXPECT_EQ(last.error, "too_many_invites");
  EXPECT_EQ(toSimulationErrorMessage(last.error), "Essa sala já mandou convites demais.");
}

TEST_F(SimConfigBackendTest, OnlyPeopleWhoFollowBackCanBeInvited) {
  signIn("aluno@pexaro.dev");
  auto room = base(SimulationType::olympiad);
  room.maxMembers = 5;
  auto created = runTask(service_->createRoom(room));
  ASSERT_TRUE(created.ok());
  const std::string roomId = created.data->roomId;
  auto friends = runTask(service_->getInvitableFriends(roomId));
  ASSERT_TRUE(friends.ok());
  std::vector<std::string> names;
  for (const auto& f : *friends.data) names.push_back(f.name);
  // Who, not in what order: the list is in the order of the follows' dates, which the seed
  // spreads around its own start.
  std::sort(names.begin(), names.end());
  // Aluno follows Marina without a follow back, and Gabriel follows him without one.
  EXPECT_EQ(names,
            (std::vector<std::string>{"Aluna Demo", "João Pedro Almeida", "Lucas Ferreira"}));
  for (const auto& f : *friends.data) {
    EXPECT_FALSE(f.username.empty());
    EXPECT_FALSE(f.inRoom || f.invited);
  }
  signOut();
  signIn("aluna@pexaro.dev");
  auto aluna = runTask(service_->getInvitableFriends(roomId));
  EXPECT_EQ(aluna.error, "not_member");
}

TEST_F(SimConfigBackendTest, WeeklyChallengesRankingAndRefusals) {
  signIn("aluno@pexaro.dev");
  auto weekly = runTask(service_->getWeeklyChallenges());
  ASSERT_TRUE(weekly);
  ASSERT_EQ(weekly->challenges.size(), 2u);
  EXPECT_FALSE(weekly->challenges[0].isEnem());
  EXPECT_TRUE(weekly->challenges[0].olympiadName);
  EXPECT_TRUE(weekly->challenges[1].isEnem());
  ASSERT_TRUE(weekly->endsAtMs);
  // The week ends on a Monday at midnight in Brasília (03:00 UTC).
  const int64_t ends = *weekly->endsAtMs;
  EXPECT_EQ(ends % 86'400'000, 3 * 3'600'000);
  EXPECT_EQ(((ends / 86'400'000) + 3) % 7, 0);  // 1970-01-05 was a Monday
  EXPECT_GE(weekly->challenges[0].participants, 3);
  EXPECT_FALSE(weekly->challenges[0].my);
  ASSERT_FALSE(weekly->challenges[0].top.empty());
  EXPECT_EQ(weekly->challenges[0].top[0].name, "Marina Costa");

  auto started = runTask(service_->startWeeklyChallenge("enem"));
  ASSERT_TRUE(started.ok()) << *started.error;
  rpc("dev_sim_start_now", json{{"p_room_id", started.data->roomId}});
  rpc("finish_simulation", json{{"p_room_id", started.data->roomId},
                                {"p_changes", json::array()},
                                {"p_timed_out", false}});
  auto again = runTask(service_->startWeeklyChallenge("enem"));
  EXPECT_EQ(toSimulationErrorMessage(again.error),
            "Você já fez o desafio desta semana. O próximo sai na segunda.");
  auto ranking = runTask(service_->getWeeklyRanking("enem"));
  ASSERT_TRUE(ranking);
  EXPECT_EQ(ranking->participants, 5);  // three classmates and the demo student before him
  ASSERT_TRUE(ranking->me);
  EXPECT_EQ(ranking->me->rank, 5);
  EXPECT_EQ(ranking->rows.back().isMe, true);
  auto mine = runTask(service_->getWeeklyChallenges());
  ASSERT_TRUE(mine && mine->challenges[1].my);
  EXPECT_TRUE(mine->challenges[1].my->done());

  auto bogus = runTask(service_->startWeeklyChallenge("quiz"));
  EXPECT_EQ(toSimulationErrorMessage(bogus.error),
            "O desafio desta semana ainda não está pronto. Tenta daqui a pouco.");
}

TEST_F(SimConfigBackendTest, BadTitlesAndMessagesAreRefusedWithTheirMessages) {
  signIn("aluno@pexaro.dev");
  auto room = base(SimulationType::olympiad);
  room.maxMembers = 4;
  room.title = std::string(101, 'a');
  auto longTitle = runTask(service_->createRoom(room));
  EXPECT_EQ(toSimulationErrorMessage(longTitle.error),
            "O título precisa ter entre 3 e 100 caracteres.");
  room.title = "Sala'); DROP TABLE simulation_rooms; --";
  room.message = "me chama no www.exemplo.com";
  auto contact = runTask(service_->createRoom(room));
  EXPECT_EQ(toSimulationErrorMessage(contact.error),
            "O recado vai até 140 caracteres e não pode ter contato (telefone, @, link).");
  // Typed text is bound, never spliced: the same title is stored as it was written.
  room.message = "Bora 🚀";
  auto created = runTask(service_->createRoom(room));
  ASSERT_TRUE(created.ok()) << *created.error;
  EXPECT_EQ(roomConfig(created.data->roomId)["title"], room.title);
}

TEST_F(SimConfigBackendTest, AnActiveExamBlocksANewOne) {
  signIn("aluno@pexaro.dev");
  auto solo = base(SimulationType::olympiad);
  auto first = runTask(service_->createRoom(solo));
  ASSERT_TRUE(first.ok());
  rpc("dev_sim_start_now", json{{"p_room_id", first.data->roomId}});
  auto second = runTask(service_->createRoom(solo));
  EXPECT_EQ(second.error, "already_in_active_simulation");
  EXPECT_EQ(toSimulationErrorMessage(second.error),
            "Você já está fazendo um simulado. Termina ele antes de começar outro.");
}

TEST_F(SimConfigBackendTest, TheDemoStudentTookThisWeeksEnemChallenge) {
  signIn("aluna@pexaro.dev");
  auto weekly = runTask(service_->getWeeklyChallenges());
  ASSERT_TRUE(weekly);
  ASSERT_EQ(weekly->challenges.size(), 2u);
  EXPECT_FALSE(weekly->challenges[0].my) << "the olympiad challenge is still open to her";
  const auto& enem = weekly->challenges[1];
  ASSERT_TRUE(enem.isEnem());
  ASSERT_TRUE(enem.my);
  EXPECT_EQ(enem.my->status, "completed");
  EXPECT_EQ(enem.my->scorePct, 70);
  EXPECT_EQ(enem.my->rank, 3);  // behind 90 % and 80 %, ahead of 60 %
  EXPECT_EQ(enem.participants, 4);

  auto ranking = runTask(service_->getWeeklyRanking("enem"));
  ASSERT_TRUE(ranking);
  ASSERT_EQ(ranking->rows.size(), 4u);
  EXPECT_TRUE(ranking->rows[2].isMe);
  EXPECT_EQ(ranking->rows[2].timeSpent, 1520);
  ASSERT_TRUE(ranking->me);
  EXPECT_EQ(ranking->me->rank, 3);
  EXPECT_EQ(runTask(service_->startWeeklyChallenge("enem")).error, "weekly_already_done");
  EXPECT_TRUE(runTask(service_->startWeeklyChallenge("olympiad")).ok());
}

}  // namespace
}  // namespace pexaro
