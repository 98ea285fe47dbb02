/*
 * Drives the AI chat controller through whole turns against a fake HTTP client and a real local
 * store in a temporary directory. A test queues a scripted event stream with `answer`, runs the
 * turn with `send`, then checks the controller's messages, figures and notices, and often reads
 * the conversation back through a separate service object. The fixture owns the client, user id,
 * profile and clock that the controller reads through callbacks, so a test can change them mid-way
 * or build a second controller over the same state. An answer has to be queued before the turn
 * that consumes it. The last test stands outside the fixture and opens and closes the stores
 * itself.
 */
#include <gtest/gtest.h>

#include "core/db/hive_db.h"
#include "core/prefs/preferences_store.h"
#include "fake_http_client.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"
#include "features/screens/ai/services/ai_conversation_service.h"
#include "features/screens/ai/services/ai_quality_store.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::FakeHttpClient;

// Builds one event frame; the blank line at the end is what closes it, so frames can be joined
// with + into a stream. dump() without an indent escapes line breaks inside strings, which keeps
// the payload on its single data line.
std::string sse(const std::string& name, const Json& data) {
  return "event: " + name + "\ndata: " + data.dump() + "\n\n";
}

// The controller's callbacks capture this fixture, so the controller must not outlive it. `c` is
// declared last and TearDown also resets it first.
struct ControllerFixture : ::testing::Test {
  test::TempDir dir;
  std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
  std::optional<std::string> uid = "u1";
  UserProfile profile;
  // Advanced by 1000 µs on every reading, so no two timestamps taken by the controller are equal
  // and ordering by time is repeatable.
  int64_t clockUs = 1'735'732'800'000'000;
  std::unique_ptr<AiChatController> c;

  // The stores are pointed at the temporary directory before the database is initialised, and both
  // are ready before a controller exists.
  void SetUp() override {
    test::useFreshLocalStores(dir.path());
    HiveDB::instance().init();
    profile.level = 10;
    profile.username = "aluna";
    profile.xp = 2400;
    c = make();
  }
  // Undoes SetUp in reverse: the controller goes first, work still queued on the main context is
  // drained while the database is open, and only then are the database and the stores closed.
  void TearDown() override {
    c.reset();
    test::drainMainContext();
    HiveDB::instance().resetForTesting();
    test::closeLocalStores();
  }
  // Called again inside a test, it stands for reopening the app: the new controller has no open
  // chat of its own but shares the client, user, clock and stored conversations.
  std::unique_ptr<AiChatController> make() {
    AiChatControllerDeps d;
    d.service =
        std::make_unique<AiChatService>(http, "http://ai.test", [] { return std::string("tok"); });
    d.userId = [this] { return uid; };
    // The profile is copied at each call, so changing `profile` in a test takes effect at the
    // controller's next look.
    d.profile = [this] { return std::optional<UserProfile>(profile); };
    d.now = [this] { return DateTime::fromEpochUs(clockUs += 1000); };
    return std::make_unique<AiChatController>(std::move(d));
  }
  // The whole stream is handed over as one response body for a single request; each further turn
  // needs its own call. The body is captured by value because the handler runs after this method
  // has returned.
  void answer(std::string body) {
    http->once("POST", "/ai/chat/stream",
               [body](const HttpRequest&) { return FakeHttpClient::json(200, body); });
  }
  // Runs the turn to its end, so intermediate states can be seen only from a listener.
  void send(const std::string& text) { test::runTask(c->sendMessage(text)); }
  // Needs at least one message, since back() on an empty list is undefined.
  const ChatMessage& last() { return c->messages().back(); }
};

// Repeated "ctx" events exercise the step rule: a known key updates its step in place instead of
// adding one, so four status events leave two steps, with the last label told for "ctx".
TEST_F(ControllerFixture, PlaceholderStepsAndDeltasAgainstCompletion) {
  // Steps as they arrive, watched from a listener: the placeholder, then the real ones.
  std::vector<std::vector<AiProcessStep>> seen;
  // Copies the steps at every notice, because the message they belong to keeps changing until the
  // turn ends.
  auto sub = c->addListener([&] {
    if (!c->messages().empty() && c->messages().back().role == ChatRole::assistant)
      seen.push_back(c->messages().back().steps);
  });
  answer(sse("status", {{"key", "ctx"}, {"label", "Lendo"}}) +
         sse("status", {{"key", "ctx"}, {"label", "Lendo"}}) +
         sse("status", {{"key", "ctx"}, {"label", "Lendo de novo"}}) +
         sse("status", {{"key", "plan"}, {"label", "Planejando"}}) +
         sse("delta", {{"text", "Olá, "}}) + sse("delta", {{"text", "tudo bem?"}}) +
         sse("complete", {{"reply", "outro texto"}, {"quality", "deep"}, {"title", "Saudação"}}));
  send("  oi  ");
  ASSERT_FALSE(seen.empty());
  // The opening step is put there by the controller before any status event is applied; the first
  // real step replaces it, which is why it is missing from the final list below.
  EXPECT_EQ(seen.front(), (std::vector<AiProcessStep>{{"inicio", "Iniciando análise"}}));
  ASSERT_EQ(c->messages().size(), 2u);
  EXPECT_EQ(c->messages()[0].content, "oi");
  EXPECT_EQ(last().steps,
            (std::vector<AiProcessStep>{{"ctx", "Lendo de novo"}, {"plan", "Planejando"}}));
  EXPECT_EQ(last().content, "Olá, tudo bem?") << "streamed text wins over the reply";
  EXPECT_EQ(last().autoLevelLabel, "Avançado");
  EXPECT_FALSE(last().isProcessing);
  EXPECT_TRUE(last().thinkingMs.has_value());
  EXPECT_FALSE(c->isLoading());
  EXPECT_EQ(c->activeConversationTitle(), "Saudação");
  ASSERT_EQ(c->conversations().size(), 1u);
  EXPECT_EQ(c->conversations()[0].messages.size(), 2u);

  // No deltas: the reply is the text. "fast" chosen: no auto label.
  test::runTask(c->setQuality("fast"));
  answer(sse("complete", {{"reply", "Resposta inteira"}, {"quality", "fast"}}));
  send("mais");
  EXPECT_EQ(last().content, "Resposta inteira");
  EXPECT_FALSE(last().autoLevelLabel);
  EXPECT_EQ(Json::parse(http->requests.back().body)["aiConfig"]["quality"], "fast");
  // The history holds the first question and its answer; the question being sent is not counted in
  // it.
  EXPECT_EQ(Json::parse(http->requests.back().body)["history"].size(), 2u);
}

// An applied plan stays applied: in the open chat, in the stored conversation and after it is
// opened again; the next plan is a plan of its own.
TEST_F(ControllerFixture, AnAppliedPlanStaysAppliedWithItsConversation) {
  const Json plan{
      {"kind", "create_group"},
      {"rationale", "Um grupo para a OBF."},
      {"ready", true},
      {"group", {{"label", "OBF"}, {"subjects", Json::array({{{"name", "Mecânica"}}})}}}};
  answer(sse("complete", {{"reply", "Montei uma proposta."}, {"studyCyclePlan", plan}}));
  send("cria um ciclo para a OBF");
  ASSERT_TRUE(c->currentStudyCyclePlan());
  EXPECT_FALSE(c->currentStudyCyclePlanApplied());

  int notices = 0;
  // Subscribed after the turn has finished, so the count covers the marks alone.
  auto sub = c->addListener([&] { ++notices; });
  c->markStudyCyclePlanApplied("group-42");
  EXPECT_TRUE(c->currentStudyCyclePlanApplied());
  EXPECT_EQ(notices, 1) << "the card hears of it";
  // A second mark with another value must not overwrite the first, which carries the group's id.
  c->markStudyCyclePlanApplied("applied");
  EXPECT_EQ(last().studyCyclePlanApplied, "group-42") << "the first apply's answer is kept";

  // Copied out because the controller that holds it is replaced below.
  const std::string id = *c->activeConversationId();
  // Read from the store without another turn in between, which shows that marking writes the
  // conversation by itself.
  auto stored = AiConversationService().getConversation("u1", id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->messages.back().studyCyclePlanApplied, "group-42");
  c = make();
  test::runTask(c->loadConversation(id));
  EXPECT_TRUE(c->currentStudyCyclePlanApplied()) << "reopened, it is still applied";

  // Same plan with only the group's label changed, so the applied mark has to belong to the
  // message and not to the conversation as a whole.
  Json next = plan;
  next["group"]["label"] = "OBF 2ª fase";
  answer(sse("complete", {{"reply", "Outra proposta."}, {"studyCyclePlan", next}}));
  send("e para a segunda fase?");
  EXPECT_FALSE(c->currentStudyCyclePlanApplied()) << "a new plan waits for its own review";
}

// A service that sends thousands of status events: the answer keeps the newest steps in their
// order, never more than the cap, and each event is told as a change of the steps alone.
TEST_F(ControllerFixture, StepsAreCappedToTheNewest) {
  constexpr std::size_t kCap = AiChatController::kMaxSteps;
  std::string body;
  for (int i = 0; i < 300; ++i) {
    body +=
        sse("status", {{"key", "k" + std::to_string(i)}, {"label", "Passo " + std::to_string(i)}});
    // A step told again with a new label replaces itself; the same label again is no change.
    if (i % 50 == 0)
      body += sse("status",
                  {{"key", "k" + std::to_string(i)}, {"label", "Refeito " + std::to_string(i)}}) +
              sse("status",
                  {{"key", "k" + std::to_string(i)}, {"label", "Refeito " + std::to_string(i)}});
  }
  body += sse("delta", {{"text", "Pronto."}}) + sse("complete", {{"reply", ""}});
  answer(body);
  // `most` tracks the longest list seen at any notice, so a list that overshot the cap briefly and
  // was trimmed later would still be caught.
  std::size_t most = 0, stepNotices = 0, notices = 0;
  auto sub = c->addListener([&] {
    ++notices;
    // The flag describes the notice being delivered, so it is read inside the callback.
    if (c->stepsOnly()) ++stepNotices;
    if (!c->messages().empty()) most = std::max(most, c->messages().back().steps.size());
  });
  send("oi");
  EXPECT_LE(most, kCap);
  const auto& steps = last().steps;
  ASSERT_FALSE(steps.empty());
  ASSERT_LE(steps.size(), kCap);
  // The exact size is left open: trimming may remove up to kStepsDropped steps at once, so the
  // final count depends on how many events came after the last trim.
  EXPECT_GE(steps.size(), kCap - AiChatController::kStepsDropped);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Maps a position to the event it must hold, counting back from k299. With 40 steps left,
    // position 0 is k260 and position 39 is k299.
    const int n = 300 - static_cast<int>(steps.size()) + static_cast<int>(i);
    EXPECT_EQ(steps[i].key, "k" + std::to_string(n));
    EXPECT_EQ(steps[i].label, (n % 50 == 0 ? "Refeito " : "Passo ") + std::to_string(n));
  }
  // 300 first tellings plus one relabelling for each of i = 0, 50, 100, 150, 200 and 250. The six
  // identical repeats add nothing, and neither do the placeholder or the text.
  EXPECT_EQ(stepNotices, 300u + 6u) << "each change of a step, and no repeat";
  EXPECT_GT(notices, stepNotices);
  EXPECT_EQ(last().content, "Pronto.");
  EXPECT_FALSE(last().isProcessing);
  // The stored conversation keeps the same bounded steps.
  auto stored = AiConversationService().getConversation("u1", *c->activeConversationId());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->messages.back().steps, steps);
}

// Each turn fails differently. An error before any text removes the blank answer and leaves the
// question last; an error after text keeps the partial answer and only ends its processing.
TEST_F(ControllerFixture, ErrorsBeforeAndAfterText) {
  answer(sse("error", {{"error", "Caiu."}}));
  send("oi");
  EXPECT_EQ(c->error(), "Caiu.");
  ASSERT_EQ(c->messages().size(), 1u) << "the placeholder goes";
  answer(sse("delta", {{"text", "Parte"}}) + sse("error", {{"error", "Caiu de novo."}}));
  send("de novo");
  EXPECT_EQ(last().content, "Parte");
  EXPECT_FALSE(last().isProcessing);
  answer(sse("error",
             {{"code", "daily_credit_limit_reached"},
              {"usage", {{"dailyLimit", 1500}, {"usedToday", 1500}, {"remainingToday", 0}}}}));
  send("mais uma");
  EXPECT_TRUE(c->creditsExhausted());
  EXPECT_EQ(c->creditLimitMessage(), "Seus créditos acabaram.");
  EXPECT_EQ(c->messagesRemaining(), 0);
  EXPECT_FALSE(c->error()) << "the exhausted sheet tells it";
  // 150 left when a deep answer costs 450: refused, not exhausted; the banner says why.
  answer(sse("error",
             {{"code", "daily_credit_limit_reached"},
              {"error", "Seus créditos de hoje não pagam uma resposta Avançado."},
              {"usage", {{"dailyLimit", 1500}, {"usedToday", 1350}, {"remainingToday", 150}}}}));
  send("avançada");
  // The same error code as the turn before; what differs is the usage report, where 150 credits
  // remain instead of 0.
  EXPECT_FALSE(c->creditsExhausted());
  EXPECT_EQ(c->creditsRemaining(), 150);
  EXPECT_EQ(c->error(), "Seus créditos de hoje não pagam uma resposta Avançado.");
  EXPECT_EQ(last().role, ChatRole::user) << "the blank answer goes";
  answer(sse("error", {{"code", "level_required"}, {"requiredLevel", 6}}));
  send("nível");
  // The level in the message comes from the service's requiredLevel, not from the controller's own
  // minimum, which is 5.
  EXPECT_EQ(c->error(), "Você precisa estar no Nível 6 para usar o Pexaro AI.");
  EXPECT_EQ(last().role, ChatRole::user);
}

// Each streamed piece is announced with its size, so a screen takes only the new bytes; every
// other notice says 0. An answer past the service's bound keeps its text and ends the turn.
TEST_F(ControllerFixture, StreamedPiecesAnnounceTheirGrowth) {
  std::vector<std::pair<std::size_t, std::size_t>> seen;  // growth, answer length
  auto sub = c->addListener([&] {
    // Skips notices sent while the question is still the last message, so the list starts with the
    // placeholder.
    if (c->messages().empty() || c->messages().back().role != ChatRole::assistant) return;
    seen.emplace_back(c->answerGrowth(), c->messages().back().content.size());
  });
  answer(sse("status", {{"key", "ctx"}, {"label", "Lendo"}}) + sse("delta", {{"text", "Olá"}}) +
         sse("delta", {{"text", ", tudo"}}) + sse("delta", {{"text", ""}}) +
         sse("complete", {{"reply", "x"}}));
  send("oi");
  // Sizes are UTF-8 bytes: "Olá" is 4 because á takes two, and ", tudo" adds 6 to make 10. The
  // empty piece adds no growth, so the growths sum to the final length and a screen that appends
  // by them misses nothing.
  const std::vector<std::pair<std::size_t, std::size_t>> expected{{0, 0},  {0, 0},  {4, 4}, {6, 10},
                                                                  {0, 10}, {0, 10}, {0, 10}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(c->answerGrowth(), 0u);
  EXPECT_EQ(last().content, "Olá, tudo");

  // One piece is 614,400 bytes and fits; two make 1,228,800 and pass the bound. The second is
  // dropped whole, not cut to fill the remaining room.
  std::string piece(600 * 1024, 'a');
  answer(sse("delta", {{"text", piece}}) + sse("delta", {{"text", piece}}) +
         sse("complete", {{"reply", "x"}}));
  send("de novo");
  EXPECT_EQ(last().content, piece) << "what arrived within the bound stays";
  EXPECT_FALSE(last().isProcessing);
  EXPECT_FALSE(c->isLoading());
  EXPECT_EQ(c->error(), AiChatService::kTooLong);
}

TEST_F(ControllerFixture, GuardsLevelAndAttachments) {
  send("   ");
  EXPECT_TRUE(http->requests.empty());
  profile.level = 3;
  profile.xp = 0;
  c->addPendingImages({{"a", "image/png"}, {"b", "image/png"}});
  AiQuestionAttachment q1{"olympiad", "1", "", ""}, q2{"olympiad", "2", "", ""},
      q3{"enem", "3", "", ""}, q4{"enem", "4", "", ""}, q5{"enem", "5", "", ""};
  // Five are offered and the first three are kept, in the order given.
  c->addPendingQuestions({q1, q2, q3, q4, q5});
  EXPECT_EQ(c->pendingQuestions(), (std::vector<AiQuestionAttachment>{q1, q2, q3}));
  int notified = 0;
  auto sub = c->addListener([&] { ++notified; });
  // Kind and id alone identify a question; a different label does not make it a new one.
  c->addPendingQuestions({AiQuestionAttachment{"olympiad", "1", "outro rótulo", ""}});
  EXPECT_EQ(notified, 0) << "a question already pending changes nothing";
  // Two images are already pending, so only "1" and "2" of these five fit under the limit of four,
  // and "2" lands at index 3.
  c->addPendingImages({{"1", "x"}, {"2", "x"}, {"3", "x"}, {"4", "x"}, {"5", "x"}});
  ASSERT_EQ(c->pendingImages().size(), 4u);
  EXPECT_EQ(c->pendingImages()[3].bytes, "2");
  send("oi");
  EXPECT_EQ(c->error(), "Você precisa estar no Nível 5 para usar o Pexaro AI.");
  // A refused send leaves the attachments pending, so nothing has to be picked again once the
  // level is reached.
  EXPECT_EQ(c->pendingImages().size(), 4u);
  EXPECT_EQ(c->pendingQuestions().size(), 3u);
  EXPECT_TRUE(http->requests.empty());
  // 700 XP is level 6 by the level rule, whatever the stored level says.
  profile.xp = 700;
  EXPECT_TRUE(c->hasRequiredLevel());
  answer(sse("complete", {{"reply", "ok"}}));
  send("oi");
  Json body = Json::parse(http->requests.back().body);
  EXPECT_EQ(body["images"].size(), 4u);
  EXPECT_EQ(body["questionAttachments"].size(), 3u);
  EXPECT_TRUE(c->pendingImages().empty());
  // Index 0 is this question: neither the blank text nor the refused send left a message behind.
  EXPECT_EQ(c->messages()[0].images.size(), 4u);
}

// Storage is bounded in two ways: messages kept per conversation, and conversations kept per user.
TEST_F(ControllerFixture, KeepsLastThirtyAndPrunesToForty) {
  for (int i = 0; i < 18; ++i) {
    answer(sse("delta", {{"text", "r" + std::to_string(i)}}) + sse("complete", {{"reply", ""}}));
    send("p" + std::to_string(i));
  }
  ASSERT_EQ(c->messages().size(), 36u);
  auto stored = AiConversationService().getConversation("u1", *c->activeConversationId());
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->messages.size(), 30u);
  // 18 turns give 36 messages; keeping 30 drops the oldest 6, which are turns p0 to p2. The title
  // still comes from p0 although that question is no longer stored.
  EXPECT_EQ(stored->messages.front().content, "p3");
  EXPECT_EQ(stored->title, "p0");
  test::runTask(c->loadConversation(stored->id));
  // Loading replaces the longer list in memory with what was stored.
  EXPECT_EQ(c->messages().size(), 30u);

  // 40 others, older than the open one after its next store: the oldest beyond 40 goes.
  AiConversationService store;
  for (int i = 0; i < 40; ++i) {
    AiConversation o;
    o.id = "old" + std::to_string(i);
    o.title = "Antiga";
    // One microsecond apart and all earlier than the fixture's clock, so old0 is the single oldest
    // and the open conversation the newest.
    o.createdAt = o.updatedAt = DateTime::fromEpochUs(1'000'000'000'000'000 + i);
    o.messages = {ChatMessage{}};
    store.upsert("u1", o);
  }
  // Another user's conversation, there to show that neither the pruning nor deleteAll for u1
  // reaches it.
  store.upsert("u2", AiConversation{"x", "", "Dela", {}, {}, false, {}});
  answer(sse("complete", {{"reply", "ok"}}));
  send("mais");
  ASSERT_EQ(c->conversations().size(), 40u);
  EXPECT_EQ(c->conversations().front().id, *c->activeConversationId());
  EXPECT_FALSE(store.getConversation("u1", "old0")) << "the oldest is pruned";
  EXPECT_EQ(store.listConversations("u2").size(), 1u);
  store.deleteAll("u1");
  EXPECT_TRUE(store.listConversations("u1").empty());
  EXPECT_EQ(store.listConversations("u2").size(), 1u);
}

// A stopped answer is charged by the service as it sees fit: the credit figures are read again
// as soon as the turn stops, while a finished answer's own usage report needs no second call.
TEST_F(ControllerFixture, AStoppedTurnReadsTheCreditsAgain) {
  int settingsCalls = 0;
  http->on("GET", "/ai/settings", [&](const HttpRequest&) {
    ++settingsCalls;
    return FakeHttpClient::json(
        200,
        Json{{"dailyCredits", 1500}, {"creditsRemaining", 1410}, {"dailyCreditsRemaining", 1410}}
            .dump());
  });
  // Leaves 1200 credits, while the settings call reports 1410, so the figure shown tells which
  // source was used last.
  Json usage = {{"dailyLimit", 1500}, {"usedToday", 300}, {"remainingToday", 1200}};
  answer(sse("delta", {{"text", "Tudo certo."}}) +
         sse("complete", {{"reply", "Tudo certo."}, {"usage", usage}}));
  send("oi");
  EXPECT_EQ(c->creditsRemaining(), 1200);
  EXPECT_EQ(settingsCalls, 0);

  answer(sse("status", {{"key", "ctx"}, {"label", "Lendo"}}) +
         sse("delta", {{"text", "Começo da resposta"}}) + sse("delta", {{"text", " e mais"}}) +
         sse("complete", {{"reply", "Começo da resposta e mais"}, {"usage", usage}}));
  bool stopped = false;
  auto sub = c->addListener([&] {
    // Stops at the first text to arrive, before the second piece is added. `stopped` is set before
    // cancelling because the cancel may itself notify this listener.
    if (!stopped && c->isLoading() && !c->messages().back().content.empty()) {
      stopped = true;
      // Spawned because a listener is a plain callback and cannot wait for the task.
      spawn(c->cancelRequest());
    }
  });
  send("e agora?");
  ASSERT_TRUE(stopped);
  // The credits are fetched by separate work that may end after the turn, hence the wait instead
  // of a direct check.
  ASSERT_TRUE(test::runUntil([&] { return c->creditsRemaining() == 1410; }));
  EXPECT_EQ(settingsCalls, 1);
  EXPECT_EQ(c->dailyCredits(), 1500);
  EXPECT_EQ(c->messages().back().content, "Começo da resposta") << "the partial answer stays";
}

TEST_F(ControllerFixture, CancelRenameDeleteAndCredits) {
  answer(sse("status", {{"key", "ctx"}, {"label", "Lendo"}}));
  send("oi");  // the stream ends without completing
  EXPECT_FALSE(c->isLoading());
  // The turn is already over here, so this also covers cancelling with nothing running.
  test::runTask(c->cancelRequest());
  EXPECT_EQ(c->messages().size(), 1u) << "an answer without text is removed";
  ASSERT_TRUE(c->activeConversationId());
  // Copied because deleting the conversation clears the controller's active id.
  std::string id = *c->activeConversationId();
  test::runTask(c->renameConversation(id, "  Física  "));
  EXPECT_EQ(c->activeConversationTitle(), "Física");
  EXPECT_EQ(c->conversations().at(0).title, "Física");
  test::runTask(c->deleteConversation(id));
  EXPECT_TRUE(c->conversations().empty()) << "a deleted conversation is not written back";
  EXPECT_FALSE(AiConversationService().getConversation("u1", id));
  EXPECT_TRUE(c->messages().empty());
  EXPECT_FALSE(c->activeConversationId());

  struct Case {
    std::string selected, defaultId;
    std::map<std::string, int64_t> costs;
    std::optional<int64_t> remaining;
    int64_t perMessage, left;
  };
  // The price falls back from the chosen level to the default one. Row 1 has no "fast" price, so
  // "auto" gives 300 and 1000 / 300 leaves 3. In row 2 the map prices neither level, so 600 comes
  // from outside it and leaves 1. A price of 0 in row 3 gives 0 messages and not a division by
  // zero; an unknown balance in row 4 also gives 0.
  const Case cases[] = {
      {"fast", "auto", {{"auto", 300}}, 1000, 300, 3},
      {"fast", "deep", {{"auto", 300}}, 1000, 600, 1},
      {"fast", "auto", {{"fast", 0}}, 1000, 0, 0},
      {"deep", "auto", {{"deep", 450}}, std::nullopt, 450, 0},
  };
  for (const auto& k : cases) {
    test::runTask(c->setQuality(k.selected));
    c->setCreditFiguresForTesting(k.remaining, 1500, k.costs, k.defaultId);
    EXPECT_EQ(c->creditsPerMessage(), k.perMessage);
    EXPECT_EQ(c->messagesRemaining(), k.left);
  }
}

// Every turn describes the student's cycle once the service holds one, whatever the log
// setting says; the log line carries its headline only when the log is on.
TEST_F(ControllerFixture, TurnsCarryTheStudyCycleOnceItLoaded) {
  // The service is a singleton shared by the whole test process, so its state is cleared before
  // the test and again at the end.
  StudyCycleService::instance().resetForTesting();
  EXPECT_FALSE(c->buildAppContext().contains("studyCycle"));
  EXPECT_EQ(c->buildContextLine()->find("cycle"), std::string::npos);

  // An empty state means "loaded, with no cycle", which is reported as hasCycle false; before
  // loading, the key is absent altogether.
  auto state = std::make_shared<StudyCycleState>();
  StudyCycleService::instance().stateNotifier.setValue(state);
  Json context = c->buildAppContext();
  ASSERT_TRUE(context.contains("studyCycle"));
  EXPECT_EQ(context["studyCycle"], (Json{{"hasCycle", false}}));
  EXPECT_EQ(context.back(), context["studyCycle"]) << "added last";
  std::string line = *c->buildContextLine();
  // Compares only the tail of the line, its last 12 characters, as the rest depends on the profile
  // and the app.
  EXPECT_EQ(line.substr(line.size() - std::string("; cycle=none").size()), "; cycle=none") << line;
  StudyCycleService::instance().resetForTesting();
}

TEST(AiConversationStoreTest, TitlesQualityAndMigration) {
  EXPECT_EQ(AiConversationService::buildTitle("  Como   resolver\nisto?  "), "Como resolver isto?");
  EXPECT_EQ(AiConversationService::buildTitle(" \n "), "Nova conversa");
  std::string sixty = "Qual a aceleração de um corpo de massa dez quilos sob forças";
  // The cut is at 40 characters followed by an ellipsis. It counts characters, not bytes: ç and ã
  // take two bytes each, so the kept text is 42 bytes long.
  EXPECT_EQ(AiConversationService::buildTitle(sixty), "Qual a aceleração de um corpo de massa d…");
  std::vector<AiQualityLevel> levels = AiQualityLevel::defaults();
  EXPECT_EQ(AiQualityStore::resolve(levels, std::string("nenhum"), "fast")->id, "fast");
  // With no levels there is nothing to fall back on, so even a named default resolves to nothing.
  EXPECT_FALSE(AiQualityStore::resolve({}, std::nullopt, "auto"));

  test::TempDir dir;
  test::useFreshLocalStores(dir.path());
  HiveDB::instance().init();
  auto& prefs = PreferencesStore::instance();
  AiConversationService store;
  // Three old histories, one per user: an empty list, text that does not parse, and an array
  // holding one real message followed by a number.
  prefs.setString("ai_history_a", "[]");
  prefs.setString("ai_history_b", "não é JSON");
  ChatMessage m;
  m.content = "Pergunta antiga";
  prefs.setString("ai_history_c", Json::array({m.toStorageJson(), 3}).dump());
  for (const char* u : {"a", "b", "c"}) store.migrateLegacyIfNeeded(u);
  EXPECT_TRUE(store.listConversations("a").empty());
  // Unreadable data is removed and the user is still marked as migrated, so it cannot hold up
  // later starts.
  EXPECT_FALSE(prefs.containsKey("ai_history_b"));
  EXPECT_TRUE(prefs.getBool("ai_history_migrated_v1_b").value_or(false));
  auto moved = store.listConversations("c");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].title, "Conversa anterior");
  // The stray number in the array did not stop the valid message beside it from being moved.
  EXPECT_EQ(moved[0].messages.at(0).content, "Pergunta antiga");
  HiveDB::instance().resetForTesting();
  test::closeLocalStores();
}

}  // namespace
}  // namespace pexaro
