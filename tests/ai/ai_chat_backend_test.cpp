// The chat client against pexaro-devbackend: a streamed answer, the access rules, one turn at a
// time, credit metering to the limit event and the settings calls.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/net/soup_http_client.h"
#include "core/supabase/postgrest_query.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "devbackend_process.h"
#include "features/screens/ai/services/ai_chat_service.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::runTask;
using Events = std::vector<AiChatStreamEvent>;

class AiChatBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { signIn("aluna@pexaro.dev"); }
  void TearDown() override {
    service_.reset();
    test::drainMainContext();
    SupabaseClient::resetInstance();
  }
  void signIn(const std::string& email, AiChatLimits limits = {}) {
    service_.reset();
    SupabaseClient::resetInstance();
    http_ = std::make_shared<SoupHttpClient>();
    runTask(SupabaseClient::initialize(
        SupabaseOptions{server_.url(), test::DevBackendProcess::kKey, http_,
                        std::make_shared<MemorySessionStorage>(), nullptr}));
    auto res = runTask(SupabaseClient::instance().auth().signInWithPassword(email, "pexaro123"));
    ASSERT_TRUE(res.user);
    service_ = makeService(limits);
  }
  std::unique_ptr<AiChatService> makeService(AiChatLimits limits = {}) {
    return std::make_unique<AiChatService>(
        http_, server_.url(),
        []() -> std::optional<std::string> {
          const auto& s = SupabaseClient::instance().auth().currentSession();
          if (!s) return std::nullopt;
          return s->accessToken;
        },
        [] {}, limits);
  }
  void pace(int ms) { server_.post("/ai/_dev/pace", Json{{"pace_ms", ms}}.dump()); }
  Events turn(const std::string& message, const std::string& quality = "auto",
              AiChatService* on = nullptr) {
    AiChatTurn t;
    t.message = message;
    t.quality = quality;
    Events out;
    runTask((on ? on : service_.get())
                ->streamMessage(t, [&out](const AiChatStreamEvent& e) { out.push_back(e); }),
            std::chrono::seconds(30));
    return out;
  }

  test::DevBackendProcess server_;
  std::shared_ptr<SoupHttpClient> http_;
  std::unique_ptr<AiChatService> service_;
};

template <typename T>
std::vector<T> only(const Events& events) {
  std::vector<T> out;
  for (const auto& e : events)
    if (auto* p = std::get_if<T>(&e)) out.push_back(*p);
  return out;
}

TEST_F(AiChatBackendTest, AnswerStreamsInPiecesAndCompletes) {
  pace(0);
  Events events = turn("Como uso a equação de Torricelli no MRUV?");
  ASSERT_FALSE(events.empty());
  EXPECT_TRUE(std::holds_alternative<AiChatStatusEvent>(events.front()));
  auto titles = only<AiChatTitleEvent>(events);
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0].title, "MRUV e a equação de Torricelli");
  auto deltas = only<AiChatDeltaEvent>(events);
  ASSERT_GT(deltas.size(), 5u);
  std::string joined;
  for (std::size_t i = 0; i < deltas.size(); ++i) {
    joined += deltas[i].text;
    EXPECT_LE(deltas[i].text.size(), 84u);  // 80 bytes, widened to a character's end
    if (i + 1 < deltas.size()) EXPECT_GE(deltas[i].text.size(), 20u);
  }
  auto done = only<AiChatCompleteEvent>(events);
  ASSERT_EQ(done.size(), 1u);
  const AiChatResponse& r = done[0].response;
  EXPECT_EQ(r.reply, joined);
  EXPECT_NE(r.reply.find("v^2 &= v_0^2 + 2\\,a\\,\\Delta s"), std::string::npos);
  EXPECT_NE(r.reply.find("| Grandeza |"), std::string::npos);
  ASSERT_TRUE(r.usage && r.usage->limits);
  EXPECT_EQ(r.usage->limits->daily.remaining, 1500 - 300);
  EXPECT_EQ(r.quality, "balanced");
  EXPECT_FALSE(service_->streaming());

  // Code and chemistry come whole through the stream too.
  Events code = turn("Me mostra uma busca binária em C++", "fast");
  auto codeDone = only<AiChatCompleteEvent>(code);
  ASSERT_EQ(codeDone.size(), 1u);
  EXPECT_NE(codeDone[0].response.reply.find("```cpp"), std::string::npos);
  Events chem = turn("Como fazer o balanceamento de uma reação?", "fast");
  EXPECT_NE(only<AiChatCompleteEvent>(chem).at(0).response.reply.find("\\ce{CH4 + 2O2"),
            std::string::npos);

  auto settings = runTask(service_->fetchSettings());
  ASSERT_TRUE(settings && settings->limits);
  EXPECT_EQ(settings->dailyCreditsRemaining, 1500 - 300 - 150 - 150);
  EXPECT_EQ(settings->creditsPerMessage.at("deep"), 450);
  EXPECT_EQ(settings->qualityLevels.size(), 4u);
}

TEST_F(AiChatBackendTest, CreditsRunOutIntoTheLimitEvent) {
  pace(0);
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(only<AiChatCompleteEvent>(turn("Explique a lei de Ohm", "deep")).size(), 1u) << i;
  // 1500 - 3 × 450 = 150 left: a balanced turn (300) no longer fits, a fast one (150) does.
  Events refused = turn("Explique a lei de Ohm", "balanced");
  auto limit = only<AiCreditLimitEvent>(refused);
  ASSERT_EQ(limit.size(), 1u);
  EXPECT_EQ(limit[0].error,
            "Seus créditos não pagam uma resposta no nível Equilibrado (300 créditos; restam "
            "150). Escolha um nível mais leve.");
  EXPECT_EQ(limit[0].usage.limits->daily.remaining, 150);
  EXPECT_EQ(only<AiChatCompleteEvent>(turn("Explique a lei de Ohm", "fast")).size(), 1u);
  auto spent = only<AiCreditLimitEvent>(turn("oi", "fast"));
  ASSERT_EQ(spent.size(), 1u);
  EXPECT_EQ(spent[0].usage.remainingToday, 0);
  EXPECT_EQ(spent[0].error, "Seus créditos acabaram.");
  // A new Brasília day brings the daily credits back.
  server_.post("/_dev/clock", Json{{"advance_ms", 24 * 3600 * 1000}}.dump());
  signIn("aluna@pexaro.dev");  // the old access token has expired by then
  EXPECT_EQ(only<AiChatCompleteEvent>(turn("oi", "fast")).size(), 1u);
}

TEST_F(AiChatBackendTest, AccessRules) {
  pace(0);
  signIn("aluno@pexaro.dev");
  EXPECT_EQ(turn("Oi"), Events{AiLevelRequiredEvent{5}});
  signIn("aluna@pexaro.dev");
  // One turn at a time per account: a second one while the first streams is refused.
  pace(150);
  auto other = makeService();
  Events first;
  AiChatTurn t;
  t.message = "Explique a segunda lei de Newton";
  auto running = test::launch(
      service_->streamMessage(t, [&first](const AiChatStreamEvent& e) { first.push_back(e); }));
  ASSERT_TRUE(test::runUntil([&] { return !first.empty(); }, std::chrono::seconds(20)));
  EXPECT_EQ(
      turn("Outra pergunta", "auto", other.get()),
      Events{AiChatErrorEvent{"Você já tem respostas em andamento. Espere elas terminarem."}});
  // Stopping the turn delivers nothing more of it.
  service_->cancelStream();
  std::size_t seen = first.size();
  ASSERT_TRUE(test::runUntil([&] { return running.done(); }, std::chrono::seconds(20)));
  EXPECT_EQ(first.size(), seen);
  EXPECT_TRUE(only<AiChatCompleteEvent>(first).empty());
}

// The first bytes of a picture whose header tells its size, padded to `size` bytes.
std::string pngBytes(unsigned w, unsigned h, std::size_t size = 64) {
  std::string b = "\x89PNG\r\n\x1A\n";
  b += std::string("\0\0\0\x0DIHDR", 8);
  for (unsigned v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
  b.resize(std::max(size, b.size()), '\0');
  return b;
}
std::string jpegBytes(unsigned w, unsigned h, std::size_t size = 64) {
  // SOI, an APP0 of 16 bytes, then a baseline frame header.
  std::string b("\xFF\xD8\xFF\xE0\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
  b += std::string("\xFF\xC0\x00\x11\x08", 5);
  b += static_cast<char>(h >> 8), b += static_cast<char>(h & 0xFF);
  b += static_cast<char>(w >> 8), b += static_cast<char>(w & 0xFF);
  b.resize(std::max(size, b.size()), '\0');
  return b;
}

TEST_F(AiChatBackendTest, PicturesRideWithTheTurnAndBadOnesAreRefused) {
  pace(0);
  struct Case {
    const char* what;
    std::vector<PickedCompressedImage> images;
    std::string expect;  // the reply's first line, or the refusal
    bool answered;
  };
  const std::string unreadable =
      "Não consegui abrir uma das imagens. Envie uma foto em JPEG, PNG ou WebP.";
  const PickedCompressedImage png{pngBytes(640, 480), "image/png"};
  const Case cases[] = {
      {"a PNG", {png}, "Recebi 1 imagem (PNG, 640 × 480).", true},
      // A full 1 MiB photo makes a body past the gateway's usual cap: the chat takes it.
      {"a 1 MiB JPEG and a PNG",
       {{jpegBytes(1600, 1200, 1'048'576), "image/jpeg"}, png},
       "Recebi 2 imagens (JPEG, 1600 × 1200; PNG, 640 × 480).",
       true},
      {"five pictures",
       {png, png, png, png, png},
       "Envie no máximo 4 imagens por mensagem.",
       false},
      {"a GIF", {{"GIF89a....", "image/gif"}}, unreadable, false},
      {"JPEG bytes called PNG", {{jpegBytes(10, 10), "image/png"}}, unreadable, false},
      {"a picture past 1 MiB",
       {{jpegBytes(4000, 3000, 1'048'577 + 4096), "image/jpeg"}},
       "Uma das imagens passa de 1 MB.",
       false},
  };
  for (const Case& k : cases) {
    AiChatTurn t;
    t.message = "O que tem nessa foto do meu caderno?";
    t.quality = "fast";
    t.images = k.images;
    Events out;
    runTask(service_->streamMessage(t, [&out](const AiChatStreamEvent& e) { out.push_back(e); }),
            std::chrono::seconds(30));
    auto done = only<AiChatCompleteEvent>(out);
    if (k.answered) {
      ASSERT_EQ(done.size(), 1u) << k.what;
      EXPECT_EQ(done[0].response.reply.substr(0, k.expect.size()), k.expect) << k.what;
    } else {
      EXPECT_TRUE(done.empty()) << k.what;
      EXPECT_EQ(out, Events{AiChatErrorEvent{k.expect}}) << k.what;
    }
  }
  // Refused turns cost nothing: two fast turns were charged.
  auto settings = runTask(service_->fetchSettings());
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->dailyCreditsRemaining, 1500 - 2 * 150);
}

// A stopped answer is charged for the share of its text that went out, and the figure the
// settings give right after the stop already holds that charge.
TEST_F(AiChatBackendTest, AStoppedAnswerCostsTheShareOfItsTextThatWentOut) {
  const std::string question = "Como uso a equação de Torricelli no MRUV?";
  pace(0);
  // The same question gives the same text: its whole length, at the whole cost.
  auto whole = only<AiChatCompleteEvent>(turn(question, "balanced"));
  ASSERT_EQ(whole.size(), 1u);
  const std::size_t total = whole[0].response.reply.size();
  const int64_t before = runTask(service_->fetchSettings())->dailyCreditsRemaining;
  ASSERT_EQ(before, 1500 - 300);

  struct Case {
    const char* name;
    std::size_t stopAfterPieces;  // 0: at the first step, before any text
  };
  int64_t remaining = before;
  for (const Case& c : {Case{"before any text", 0}, Case{"after three pieces", 3}}) {
    SCOPED_TRACE(c.name);
    pace(40);
    AiChatTurn t;
    t.message = question;
    t.quality = "balanced";
    std::size_t received = 0, pieces = 0;
    bool stopped = false;
    runTask(service_->streamMessage(t,
                                    [&](const AiChatStreamEvent& e) {
                                      if (stopped) return;
                                      if (auto* d = std::get_if<AiChatDeltaEvent>(&e)) {
                                        received += d->text.size();
                                        ++pieces;
                                      }
                                      if (pieces >= c.stopAfterPieces) {
                                        stopped = true;
                                        service_->cancelStream();
                                      }
                                    }),
            std::chrono::seconds(30));
    ASSERT_TRUE(stopped);
    auto settings = runTask(service_->fetchSettings());
    ASSERT_TRUE(settings);
    const int64_t charged = remaining - settings->dailyCreditsRemaining;
    remaining = settings->dailyCreditsRemaining;
    if (c.stopAfterPieces == 0) {
      EXPECT_EQ(charged, 0);
    } else {
      // At least the share the client read (the server may have sent a piece more), never all.
      EXPECT_GE(charged, static_cast<int64_t>((300 * received + total - 1) / total));
      EXPECT_LT(charged, 300);
    }
    // The server took the turn as over: the next one is not refused as a second turn.
    pace(0);
    EXPECT_EQ(only<AiChatCompleteEvent>(turn("oi", "fast")).size(), 1u);
    remaining -= 150;
    EXPECT_EQ(runTask(service_->fetchSettings())->dailyCreditsRemaining, remaining);
  }
}

TEST_F(AiChatBackendTest, SilenceBetweenLinesTimesOut) {
  AiChatLimits quick;
  quick.betweenLines = std::chrono::milliseconds(400);
  signIn("aluna@pexaro.dev", quick);
  pace(5000);
  Events events = turn("Explique a lei de Ohm", "fast");
  // The first status comes after one pause; the silence after it ends the turn.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<AiChatStatusEvent>(events[0]));
  EXPECT_EQ(events[1], AiChatStreamEvent{AiChatErrorEvent{AiChatService::kTimeout}});
  pace(0);
}

TEST_F(AiChatBackendTest, SettingsAndPermissions) {
  auto saved = runTask(service_->saveSettings(AiUserConfig{false, {}}));
  ASSERT_TRUE(saved.userConfig);
  EXPECT_FALSE(saved.userConfig->flLogEnabled);
  auto granted = runTask(service_->grantPermission("timer.start"));
  ASSERT_TRUE(granted);
  EXPECT_EQ(granted->grantedPermissions, std::vector<std::string>{"timer.start"});
  EXPECT_FALSE(granted->flLogEnabled);
  EXPECT_FALSE(runTask(service_->grantPermission("apagar.tudo")));
  auto revoked = runTask(service_->grantPermission("timer.start", true));
  ASSERT_TRUE(revoked);
  EXPECT_TRUE(revoked->grantedPermissions.empty());
  auto settings = runTask(service_->fetchSettings());
  ASSERT_TRUE(settings && settings->userConfig);
  EXPECT_FALSE(settings->userConfig->flLogEnabled);
  EXPECT_EQ(AiChatService::lastUserConfig(), settings->userConfig);
}

// A plan that would change her cycle comes with a request for leave, until she grants it for
// good; a plan that still asks questions changes nothing and asks none.
TEST_F(AiChatBackendTest, ACyclePlanAsksLeaveUntilItIsGrantedForGood) {
  pace(0);
  auto plan = [&](const std::string& message) {
    auto done = only<AiChatCompleteEvent>(turn(message, "fast"));
    EXPECT_EQ(done.size(), 1u) << message;
    return done.empty() ? AiChatResponse{} : done[0].response;
  };
  AiChatResponse asked = plan("Quero criar um ciclo de estudos para a OBF");
  ASSERT_TRUE(asked.studyCyclePlan);
  ASSERT_TRUE(asked.permission);
  EXPECT_EQ(asked.permission->key, "study_cycle.edit");
  EXPECT_EQ(asked.permission->title, "Posso criar um grupo no seu ciclo de estudos?");
  EXPECT_NE(asked.permission->impact.find("OBF 2025 — Nível 2"), std::string::npos);
  EXPECT_TRUE(asked.permission->reversible);

  AiChatResponse vague = plan("Monta um ciclo pra mim");
  ASSERT_TRUE(vague.studyCyclePlan);
  EXPECT_FALSE(vague.permission) << "a plan with open questions asks no leave";

  ASSERT_TRUE(runTask(service_->grantPermission("study_cycle.edit")));
  AiChatResponse allowed = plan("Quero criar um ciclo de estudos para a OBF");
  ASSERT_TRUE(allowed.studyCyclePlan);
  EXPECT_FALSE(allowed.permission) << "granted for good: no second question";
}

// An adjustment of her cycle names what her cycle holds: each change's "from" is her row's value,
// a change she already made is not proposed again, and the new topics go to the group that holds
// her geometry.
TEST_F(AiChatBackendTest, AnAdjustmentPlanIsReadFromHerCycle) {
  pace(0);
  auto adjust = [&] {
    AiChatTurn t;
    t.message = "Quero ajustar os pesos do meu ciclo";
    t.quality = "fast";
    t.appContext = Json{{"studyCycle", {{"hasCycle", true}}}};
    Events out;
    runTask(service_->streamMessage(t, [&out](const AiChatStreamEvent& e) { out.push_back(e); }),
            std::chrono::seconds(30));
    auto done = only<AiChatCompleteEvent>(out);
    EXPECT_EQ(done.size(), 1u);
    return done.empty() || !done[0].response.studyCyclePlan ? Json()
                                                            : *done[0].response.studyCyclePlan;
  };
  const Json state = runTask(SupabaseClient::instance().rpc("get_study_cycle_state"));
  Json numbers, numbersGroup, geometryGroup;
  for (const Json& g : state["groups"])
    for (const Json& s : g["subjects"]) {
      if (s["name"] == "Teoria dos números") {
        numbers = s;
        numbersGroup = g;
      }
      if (s["name"] == "Geometria") geometryGroup = g;
    }
  ASSERT_TRUE(numbers.is_object());
  ASSERT_TRUE(geometryGroup.is_object());

  auto weightChange = [](const Json& plan) {
    for (const Json& c : plan["changes"])
      if (c.value("subjectName", "") == "Teoria dos números" && c.value("field", "") == "weight")
        return c;
    return Json();
  };
  const Json first = adjust();
  ASSERT_TRUE(first.is_object());
  EXPECT_EQ(first["kind"], "add_topics");
  const Json change = weightChange(first);
  ASSERT_TRUE(change.is_object());
  // The plan's values come back in their text form.
  EXPECT_EQ(change["from"], std::to_string(numbers["weight"].get<long long>()))
      << "her weight, not a made-up one";
  EXPECT_EQ(first["group"]["label"], geometryGroup["label"]);
  ASSERT_EQ(first["group"]["subjects"].size(), 1u);
  EXPECT_EQ(first["group"]["subjects"][0]["name"], "Geometria");

  // Made already, the change is not proposed again.
  runTask(SupabaseClient::instance().rpc(
      "upsert_study_group_subject", Json{{"p_group_id", numbersGroup["id"]},
                                         {"p_id", numbers["id"]},
                                         {"p_name", numbers["name"]},
                                         {"p_weight", std::stoi(change["to"].get<std::string>())},
                                         {"p_difficulty", numbers["difficulty"]}}));
  const Json again = adjust();
  ASSERT_TRUE(again.is_object());
  EXPECT_TRUE(weightChange(again).is_null());
  EXPECT_EQ(again["changes"].size() + 1, first["changes"].size());
}

TEST_F(AiChatBackendTest, ProposalBecomesASoloRoomFromTheBank) {
  pace(0);
  auto done =
      only<AiChatCompleteEvent>(turn("Monta um simulado de estequiometria pra mim", "fast"));
  ASSERT_EQ(done.size(), 1u);
  ASSERT_TRUE(done[0].response.simulationDraft);
  SimulationDraft draft = *done[0].response.simulationDraft;
  EXPECT_TRUE(draft.ready);

  SimulationCreateResult created = runTask(service_->createSimulation(draft));
  ASSERT_FALSE(created.id.empty());
  auto res = runTask(SupabaseClient::instance()
                         .from("simulation_rooms")
                         .select("title,max_members,status,simulation_type,question_count")
                         .eq("id", created.id)
                         .execute());
  Json rows(res.data);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["title"], draft.title);
  EXPECT_EQ(rows[0]["max_members"], 1);
  EXPECT_EQ(rows[0]["status"], "waiting");
  EXPECT_EQ(rows[0]["simulation_type"], "enem");
  EXPECT_EQ(rows[0]["question_count"], draft.questionCount);

  // A proposal that still lacks what it needs, one past the engine's limits and a caller the
  // service does not know reach the caller as failures.
  SimulationDraft pending = draft;
  pending.ready = false;
  EXPECT_THROW(runTask(service_->createSimulation(pending)), AiChatException);
  SimulationDraft huge = draft;
  huge.questionCount = 500;
  EXPECT_THROW(runTask(service_->createSimulation(huge)), AiChatException);

  auto anonymous = std::make_unique<AiChatService>(
      http_, server_.url(), []() -> std::optional<std::string> { return "nao-e-um-token"; }, [] {},
      AiChatLimits{});
  EXPECT_THROW(runTask(anonymous->createSimulation(draft)), AiChatException);
}

}  // namespace
}  // namespace pexaro
