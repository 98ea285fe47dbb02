/*
 * Plays scripted server answers to AiChatService and compares the exact list of events each turn
 * hands to its callback. Most tests queue a whole response body on a FakeHttpClient, run the turn
 * to its end and then look at the collected vector, so order and count are checked along with
 * content. The timeout tests use a transport whose call stays pending, so that the clock or the
 * test decides how it ends. Bounds are shrunk through AiChatLimits to be reached with little data.
 * An answer has to be queued before the call that consumes it, and the last user config is static
 * state shared between services.
 */
#include <gtest/gtest.h>

#include "core/async/completer.h"
#include "core/text/utf16.h"
#include "fake_http_client.h"
#include "features/screens/ai/services/ai_chat_service.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::FakeHttpClient;
using Events = std::vector<AiChatStreamEvent>;

// The events of one turn of `service`, to its end.
Events turnOf(AiChatService& service, AiChatTurn turn = {}) {
  // The callback writes to this local by reference, which holds because runTask returns only once
  // the turn is over.
  Events out;
  test::runTask(service.streamMessage(std::move(turn),
                                      [&out](const AiChatStreamEvent& e) { out.push_back(e); }));
  return out;
}

// The events of one turn whose stream the server answers with `status` and `body`.
Events streamed(FakeHttpClient& http, AiChatService& service, int status, std::string body) {
  // The handler keeps its own copies of status and body, since it runs later, inside turnOf.
  http.once("POST", "/ai/chat/stream",
            [status, body](const HttpRequest&) { return FakeHttpClient::json(status, body); });
  return turnOf(service);
}

// The service is the last member because it is built from the ones above it, and its callbacks
// read them through `this`.
struct ChatFixture : ::testing::Test {
  std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
  std::optional<std::string> token = "tok-aluna";
  int suspended = 0;
  // The token is read through a callback, so a test can sign out a service that is already built
  // by resetting the field. The base address ends in a slash on purpose: the request test expects
  // the path to be joined with a single one.
  AiChatService service{http, "http://ai.test/", [this] { return token; }, [this] { ++suspended; }};

  Events run(AiChatTurn turn = {}) { return turnOf(service, std::move(turn)); }
  Events stream(int status, std::string body) { return streamed(*http, service, status, body); }
};

// Gives the message only when the turn produced one event and that event is an error. Anything
// else gives "?", so comparing the result with a message also proves that nothing came before or
// after the error.
std::string errorOf(const Events& events) {
  if (events.size() != 1 || !std::holds_alternative<AiChatErrorEvent>(events[0])) return "?";
  return std::get<AiChatErrorEvent>(events[0]).error;
}

// Each body is a complete 200 answer, and the whole vector is compared, so an extra event fails a
// case just as a missing one does.
TEST_F(ChatFixture, EventFraming) {
  struct Case {
    const char* name;
    std::string body;
    Events expected;
  };
  // In the first case the data lines are trimmed to {"text":"Ol and á"} and joined with nothing
  // between them, giving {"text":"Olá"}; a newline kept at the join would be an invalid character
  // inside the JSON string. In the line-ending case CR LF has to count as one end: counted as two,
  // it would leave a blank line after "event: delta" and close the block before its data. The
  // status without a label shows that a known key brings its own text.
  const Case cases[] = {
      {"two data lines join without a separator",
       "event: delta\ndata:  {\"text\":\"Ol  \ndata: á\"}  \n\n",
       {AiChatDeltaEvent{"Olá"}}},
      {"a block without event: gives nothing", "data: {\"text\":\"x\"}\n\n", {}},
      {"the last block is dispatched at the end",
       "event: title\ndata: {\"title\":\"  Ótica \"}",
       {AiChatTitleEvent{"Ótica"}}},
      {"[DONE] gives nothing and does not end the turn",
       "event: delta\ndata: [DONE]\n\nevent: delta\ndata: {\"text\":\"b\"}\n\n",
       {AiChatDeltaEvent{"b"}}},
      {"CR, LF and CR LF end lines",
       "event: delta\rdata: {\"text\":\"1\"}\r\revent: delta\r\ndata: {\"text\":\"2\"}\r\n\r\n"
       "event: reset\ndata: {}\n\n",
       {AiChatDeltaEvent{"1"}, AiChatDeltaEvent{"2"}, AiChatResetEvent{}}},
      {"a later event: replaces the name; comments are ignored",
       ": ping\nevent: delta\nevent: status\nid: 7\ndata: {\"key\":\"ctx\"}\n\n",
       {AiChatStatusEvent{{"ctx", "Analisando seu contexto"}}}},
      {"unknown names, non-objects and blank titles are skipped",
       "event: novidade\ndata: {}\n\nevent: delta\ndata: [1]\n\nevent: title\ndata: "
       "{\"title\":\" \"}\n\n",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Events got = stream(200, c.body);
    EXPECT_EQ(got, c.expected);
  }
}

// Errors that arrive inside a 200 stream: the code picks the kind of event, and the other fields
// only fill it in.
TEST_F(ChatFixture, ErrorEventCodes) {
  struct Case {
    std::string payload;
    AiChatStreamEvent expected;
  };
  // A limit code becomes a credit limit event only when this object comes with it. The third case
  // sends the same daily code without it and gets a plain error.
  Json usage = {{"dailyLimit", 1500}, {"usedToday", 1500}, {"remainingToday", 0}};
  // The service's own text wins for a limit ("Semana esgotada."), with a default when it is
  // absent, but it is ignored for age_restricted, which has a fixed message. A required level is
  // cut to a whole number, 7.9 giving 7, and a missing one gives 5.
  const Case cases[] = {
      {Json{{"code", "daily_credit_limit_reached"}, {"usage", usage}}.dump(),
       AiCreditLimitEvent{AiUsage::fromJson(usage), "Seus créditos acabaram."}},
      {Json{{"code", "weekly_limit_reached"}, {"usage", usage}, {"error", "Semana esgotada."}}
           .dump(),
       AiCreditLimitEvent{AiUsage::fromJson(usage), "Semana esgotada."}},
      {R"({"code":"daily_credit_limit_reached","error":"Sem créditos hoje."})",
       AiChatErrorEvent{"Sem créditos hoje."}},
      {R"({"code":"too_many_active_turns"})",
       AiChatErrorEvent{"Você já tem respostas em andamento. Espere elas terminarem."}},
      {R"({"code":"age_restricted","error":"texto do serviço"})",
       AiChatErrorEvent{"A Pexaro AI está disponível a partir dos 14 anos."}},
      {R"({"code":"level_required","requiredLevel":7.9})", AiLevelRequiredEvent{7}},
      {R"({"code":"level_required"})", AiLevelRequiredEvent{5}},
      {R"({"code":"outro"})", AiChatErrorEvent{"Erro ao gerar resposta"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    EXPECT_EQ(stream(200, "event: error\ndata: " + c.payload + "\n\n"), Events{c.expected});
  }
}

// Answers refused with an HTTP status, before any event: the body is read whole, as plain text or
// as JSON, and becomes one event.
TEST_F(ChatFixture, StatusTable) {
  struct Case {
    int status;
    std::string body;
    AiChatStreamEvent expected;
    // How many times the suspension callback must run for this answer; only account_suspended
    // calls it.
    int suspensions;
  };
  // A body that is not JSON is shown as it stands, while JSON without an "error" field and an
  // empty body both fall back to the general message. The error text is trimmed, so "  Devagar.  "
  // arrives as "Devagar.".
  const Case cases[] = {
      {500, "Gateway caiu", AiChatErrorEvent{"Gateway caiu"}, 0},
      {500, R"({"message":"x"})", AiChatErrorEvent{"Falha ao iniciar o streaming"}, 0},
      {500, "", AiChatErrorEvent{"Falha ao iniciar o streaming"}, 0},
      {429, R"({"error":"  Devagar.  "})", AiChatErrorEvent{"Devagar."}, 0},
      {403, R"({"code":"level_required"})", AiLevelRequiredEvent{5}, 0},
      {403, R"({"code":"level_required","requiredLevel":8})", AiLevelRequiredEvent{8}, 0},
      {403, R"({"code":"account_suspended","error":"x"})",
       AiChatErrorEvent{"Sua conta está suspensa."}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // The fixture lives through the whole loop, so the count would otherwise carry over from the
    // row before.
    suspended = 0;
    EXPECT_EQ(stream(c.status, c.body), Events{c.expected});
    EXPECT_EQ(suspended, c.suspensions);
  }
}

// A payload that cannot be read is fatal to the turn, unlike the unknown names and non-object
// values that EventFraming shows being skipped.
TEST_F(ChatFixture, BrokenStreamsEndTheTurnWithOneError) {
  // The cases are JSON cut short, a byte that is not valid UTF-8, a number where text belongs, a
  // string where a list belongs, and 300 arrays opened and never closed. The first one is followed
  // by a good delta, "depois", which must not be delivered after the error.
  const std::string cases[] = {
      "event: delta\ndata: {\"text\":\n\nevent: delta\ndata: {\"text\":\"depois\"}\n\n",
      "event: delta\ndata: {\"text\":\"a\xff\"}\n\n",
      "event: delta\ndata: {\"text\":7}\n\n",
      "event: complete\ndata: {\"reply\":\"ok\",\"insightCards\":\"x\"}\n\n",
      "event: delta\ndata: " + std::string(300, '[') + "\n\n",
  };
  for (const auto& body : cases) {
    // Only the start of the body is traced, as the last case holds hundreds of brackets.
    SCOPED_TRACE(body.substr(0, 40));
    EXPECT_EQ(errorOf(stream(200, body)), AiChatService::kFailed);
  }
  // A huge event stops the turn before it is held whole.
  AiChatLimits small;
  // Each data line below is 26 bytes and fits by itself; it is their sum within one event, 200
  // bytes of data from ten lines, that passes 64.
  small.maxEventBytes = 64;
  AiChatService bounded{http, "http://ai.test", [] { return std::string("t"); }, {}, small};
  std::string body = "event: delta\n";
  for (int i = 0; i < 10; ++i) body += "data: " + std::string(20, 'a') + "\n";
  EXPECT_EQ(errorOf(streamed(*http, bounded, 200, body + "\n")), AiChatService::kFailed);
}

// An endless answer ends the turn at the bound with its own message; what arrived before it
// is delivered, nothing after it, and a reset starts the count again.
TEST(AiChatAnswerBoundTest, AnAnswerPastTheBoundEndsTheTurn) {
  // Building the payload through Json quotes the text, so a case can pass any string without
  // escaping it by hand.
  auto delta = [](const std::string& t) {
    return "event: delta\ndata: " + Json{{"text", t}}.dump() + "\n\n";
  };
  const std::string reset = "event: reset\ndata: {}\n\n";
  const std::string complete = "event: complete\ndata: {\"reply\":\"fim\"}\n\n";
  struct Case {
    const char* name;
    std::string body;
    Events expected;
  };
  // With a bound of 10, "12345" and "67890" fill it exactly and are kept; the "x" that follows
  // would make 11, so it is dropped and the error takes its place, with neither "depois" nor the
  // complete event after it. In the reset case 8 and 8 would make 16, and pass only because the
  // count went back to zero between them.
  const Case cases[] = {
      {"exactly the bound is kept",
       delta("12345") + delta("67890") + complete,
       {AiChatDeltaEvent{"12345"}, AiChatDeltaEvent{"67890"},
        AiChatCompleteEvent{AiChatResponse::fromJson(Json{{"reply", "fim"}})}}},
      {"one byte past it stops the stream",
       delta("12345") + delta("67890") + delta("x") + delta("depois") + complete,
       {AiChatDeltaEvent{"12345"}, AiChatDeltaEvent{"67890"},
        AiChatErrorEvent{AiChatService::kTooLong}}},
      {"a reset starts the count again",
       delta("12345678") + reset + delta("87654321") + complete,
       {AiChatDeltaEvent{"12345678"}, AiChatResetEvent{}, AiChatDeltaEvent{"87654321"},
        AiChatCompleteEvent{AiChatResponse::fromJson(Json{{"reply", "fim"}})}}},
      {"the last block, dispatched at the end, counts too",
       delta("1234567890") + "event: delta\ndata: {\"text\":\"!\"}",
       {AiChatDeltaEvent{"1234567890"}, AiChatErrorEvent{AiChatService::kTooLong}}},
  };
  auto http = std::make_shared<FakeHttpClient>();
  AiChatLimits limits;
  // Only the text of the deltas is counted: the line "event: delta" is already 12 bytes and would
  // pass this bound alone.
  limits.maxAnswerBytes = 10;
  // One service runs all the cases, so a count left over from one turn would cut the next one
  // short.
  AiChatService service{http, "http://ai.test", [] { return std::string("t"); }, {}, limits};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Events out = streamed(*http, service, 200, c.body);
    EXPECT_EQ(out, c.expected);
    // However the turn ended, the service must be ready for another one.
    EXPECT_FALSE(service.streaming());
  }
}

// Events each within their bound still end the turn once the stream as a whole passes its
// bound: nothing after that line is read, and the student is told why.
TEST(AiChatStreamBoundTest, AStreamPastItsWholeBoundEndsTheTurn) {
  // Every block carries its own label, which keeps the first ten the same size: 90 bytes each.
  auto status = [](int i) {
    return "event: status\ndata: " +
           Json{{"key", "etapa-" + std::to_string(i)}, {"label", std::string(40, 'x')}}.dump() +
           "\n\n";
  };
  std::string events;
  for (int i = 0; i < 4; ++i) events += status(i);
  // Taken while the string holds exactly four events, so it serves both as a byte bound and as the
  // place to cut the first case's body.
  const std::size_t fourEvents = events.size();
  for (int i = 4; i < 2000; ++i) events += status(i);
  const std::string complete = "event: complete\ndata: {\"reply\":\"fim\"}\n\n";
  auto http = std::make_shared<FakeHttpClient>();
  AiChatLimits limits;
  // Four events of 90 bytes and a closing one of 39 make 399. In the long stream the fifth status
  // finds those 39 bytes left: its name line of 14 fits, its data line does not, so four statuses
  // are delivered.
  limits.maxStreamBytes = fourEvents + complete.size();
  AiChatService service{http, "http://ai.test", [] { return std::string("t"); }, {}, limits};
  struct Case {
    const char* name;
    std::string body;
    std::size_t statuses;
    // Empty means that the turn must end with its complete event instead of an error.
    std::optional<std::string> error;
  };
  const Case cases[] = {
      {"a stream exactly at the bound completes", events.substr(0, fourEvents) + complete, 4,
       std::nullopt},
      {"two thousand small events stop at the bound", events + complete, 4,
       std::string(AiChatService::kTooLong)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Events out = streamed(*http, service, 200, c.body);
    std::size_t statuses = 0;
    for (const auto& e : out) statuses += std::holds_alternative<AiChatStatusEvent>(e) ? 1 : 0;
    EXPECT_EQ(statuses, c.statuses);
    // Stops the test here on an empty result, since back() on an empty vector is undefined.
    ASSERT_FALSE(out.empty());
    if (c.error) {
      ASSERT_TRUE(std::holds_alternative<AiChatErrorEvent>(out.back()));
      EXPECT_EQ(std::get<AiChatErrorEvent>(out.back()).error, *c.error);
    } else {
      EXPECT_TRUE(std::holds_alternative<AiChatCompleteEvent>(out.back()));
    }
    EXPECT_FALSE(service.streaming());
  }
}

// Fills every part of a turn, then checks what reaches the wire, including what is cut, trimmed or
// left out on the way.
TEST_F(ChatFixture, RequestCarriesHeadersTimeoutsAndPayload) {
  // An empty 200 body is a stream without events: the turn ends with no event and no error, which
  // is what lets run() be expected empty below.
  http->once("POST", "/ai/chat/stream",
             [](const HttpRequest&) { return FakeHttpClient::json(200, ""); });
  AiChatTurn turn;
  turn.message = "Explique MRUV";
  ChatMessage earlier;
  earlier.role = ChatRole::assistant;
  earlier.content = "Claro!";
  // Cards are kept with a message on this side only; the history sent has just role and content.
  earlier.insightCards.push_back({"c", "t", "v", std::nullopt});
  turn.history = {earlier};
  turn.flLog = std::string(1500, 'x');
  turn.sessionSummary = "  resumo  ";
  turn.appContext = Json{{"screen", "chat"}};
  turn.images = std::vector<PickedCompressedImage>{{"abc", "image/jpeg"}};
  turn.questionAttachments = std::vector<AiQuestionAttachment>{{"olympiad", "q1", "OBF", "..."}};
  turn.quality = "deep";
  turn.aiConfig.flLogEnabled = false;
  EXPECT_TRUE(run(turn).empty());
  ASSERT_EQ(http->requests.size(), 1u);
  const HttpRequest& r = http->requests[0];
  EXPECT_EQ(r.url, "http://ai.test/ai/chat/stream");
  EXPECT_EQ(r.headers.get("Authorization"), "Bearer tok-aluna");
  EXPECT_EQ(r.headers.get("Accept"), "text/event-stream");
  EXPECT_EQ(r.timeout, std::chrono::milliseconds(30000));
  EXPECT_EQ(r.receiveTimeout, std::chrono::milliseconds(60000));
  Json body = Json::parse(r.body);
  // The expected order is not alphabetical, so the comparison holds only while Json keeps its keys
  // in the order they were set. Quality is not among them because it travels inside aiConfig.
  std::vector<std::string> keys;
  for (const auto& [k, v] : body.items()) keys.push_back(k);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"message", "history", "flLog", "sessionSummary", "appContext",
                                      "images", "questionAttachments", "aiConfig"}));
  EXPECT_EQ(body["history"], Json::parse(R"([{"role":"assistant","content":"Claro!"}])"));
  // 1500 characters go in and 1024 are sent; with plain letters, bytes and UTF-16 units are the
  // same number.
  EXPECT_EQ(body["flLog"].get<std::string>().size(), 1024u);
  EXPECT_EQ(body["sessionSummary"], "resumo");
  EXPECT_EQ(body["images"][0], "data:image/jpeg;base64,YWJj");
  // The attachment's label and text stay behind: the source and the id are enough to name the
  // question.
  EXPECT_EQ(body["questionAttachments"][0], Json::parse(R"({"source":"olympiad","id":"q1"})"));
  EXPECT_EQ(body["aiConfig"], Json::parse(R"({"flLogEnabled":false,"quality":"deep"})"));

  // The cut counts UTF-16 units and never splits a character.
  AiChatTurn emoji;
  // The optional needs a value before the loop can append through it. Each emoji is 2 units and 4
  // bytes, so 600 make 1200 units and the cut keeps 512 of them; a cut at 1024 bytes would keep
  // 256, which is 512 units.
  emoji.flLog = "";
  for (int i = 0; i < 600; ++i) *emoji.flLog += "😀";
  Json p = AiChatService::buildPayload(emoji);
  EXPECT_EQ(utf16Length(p["flLog"].get<std::string>()), 1024u);
  // Text that is empty, or empty once trimmed, leaves its key out instead of sending an empty
  // string.
  AiChatTurn bare;
  bare.sessionSummary = "   ";
  bare.flLog = "";
  Json q = AiChatService::buildPayload(bare);
  EXPECT_FALSE(q.contains("flLog"));
  EXPECT_FALSE(q.contains("sessionSummary"));
  EXPECT_FALSE(q.contains("appContext"));
}

// A long conversation sends its newest messages, in order, within what the service reads (200
// messages, 1 MB of text): an older part never makes the turn refused.
TEST(AiChatPayloadTest, ALongHistorySendsItsNewestMessagesThatFit) {
  struct Case {
    int messages;
    std::size_t bytesEach;
    std::size_t sent;
  };
  // The first case meets the limit on messages, 250 giving 200. The second meets the one on bytes:
  // the newest 16 messages hold 60,002 bytes each, 960,032 together, and a 17th would make
  // 1,020,034. The third is under both and goes whole.
  for (const Case& c : {Case{250, 10, 200}, Case{30, 60'000, 16}, Case{5, 10, 5}}) {
    SCOPED_TRACE(c.messages);
    AiChatTurn turn;
    for (int i = 0; i < c.messages; ++i) {
      ChatMessage m;
      m.role = i % 2 ? ChatRole::assistant : ChatRole::user;
      // The number in front tells the messages apart, so the check can see which ones were kept
      // and in what order.
      m.content = std::to_string(i) + std::string(c.bytesEach, 'a');
      turn.history.push_back(m);
    }
    const Json history = AiChatService::buildPayload(turn)["history"];
    ASSERT_EQ(history.size(), c.sent);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < history.size(); ++i) {
      // The index in the full conversation: with 250 messages and 200 sent, the first one sent is
      // number 50.
      const int n = c.messages - static_cast<int>(c.sent) + static_cast<int>(i);
      EXPECT_EQ(history[i]["content"], std::to_string(n) + std::string(c.bytesEach, 'a'));
      EXPECT_EQ(history[i]["role"], n % 2 ? "assistant" : "user");
      bytes += history[i]["content"].get<std::string>().size();
    }
    EXPECT_LE(bytes, 1'000'000u);
  }
}

// Without a token each call fails in its own way: a turn gives an error event, reading settings
// gives nothing, saving returns a result without a config, and creating throws.
TEST_F(ChatFixture, SignedOutSendsNothing) {
  token.reset();
  EXPECT_EQ(errorOf(run()), "Usuário não autenticado");
  EXPECT_TRUE(http->requests.empty());
  EXPECT_FALSE(test::runTask(service.fetchSettings()));
  EXPECT_FALSE(test::runTask(service.saveSettings({})).userConfig);
  EXPECT_THROW(test::runTask(service.createSimulation({})), AiChatException);
}

// A transport whose streaming call waits until it is told to fail or is cancelled.
class WaitingHttp : public HttpClient {
 public:
  // The tests using this transport only stream, so a plain call is answered with a failure.
  Task<HttpResponse> send(HttpRequest) override {
    throw HttpError(HttpError::Kind::connection, "x");
  }
  Task<HttpResponse> sendStreaming(HttpRequest request, HttpLineHandler onLine) override {
    // The copy is taken before the wait, and its cancel token follows the original's, so a test
    // can still ask after the turn whether the connection was cancelled.
    lastRequest = request;
    auto completer = std::make_shared<Completer<HttpResponse>>();
    pending = completer;
    request.cancel.onCancel([completer] {
      // The test may have failed the call already when the cancel arrives; the check keeps it from
      // being completed twice.
      if (!completer->isCompleted())
        completer->failWith(HttpError(HttpError::Kind::cancelled, "cancelled"));
    });
    // The line is delivered before the wait begins, so a turn seen as pending has already received
    // it.
    if (sendLine) onLine("event: delta");
    co_return co_await completer->future();
  }
  // Null until the service reaches the transport, which is what the tests wait for. Each streaming
  // call replaces it.
  std::shared_ptr<Completer<HttpResponse>> pending;
  HttpRequest lastRequest;
  bool sendLine = false;
};

TEST(AiChatTimeoutsTest, SixtySecondsWithoutALineTimeOut) {
  test::FakeClock clock;
  for (bool afterALine : {false, true}) {
    SCOPED_TRACE(afterALine);
    auto http = std::make_shared<WaitingHttp>();
    http->sendLine = afterALine;
    AiChatService service{http, "http://ai.test", [] { return std::string("t"); }};
    Events out;
    auto handle = test::launch(
        service.streamMessage({}, [&](const AiChatStreamEvent& e) { out.push_back(e); }));
    // Time must not move before the call is in flight, or it would pass with no limit running yet.
    ASSERT_TRUE(test::runUntil([&] { return http->pending != nullptr; }));
    // A line re-arms the 60 s limit; before any line the 30 s for the headers come first.
    clock.advance(std::chrono::milliseconds(afterALine ? 59999 : 89999));
    // Runs whatever the advance made due, so a limit that fires 1 ms early shows up in the check
    // that follows.
    test::drainMainContext();
    EXPECT_FALSE(handle.done());
    // This reaches 60,000 ms after a line, or 90,000 without one: 30,000 for the headers and then
    // 60,000 for the first line.
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(test::runUntil([&] { return handle.done(); }));
    EXPECT_EQ(errorOf(out), AiChatService::kTimeout);
    EXPECT_TRUE(http->lastRequest.cancel.cancelled()) << "the connection is closed";
  }
}

TEST(AiChatTimeoutsTest, TimeoutsGiveTheirMessageAndCancelGivesNothing) {
  for (bool afterHeaders : {false, true}) {
    auto http = std::make_shared<WaitingHttp>();
    http->sendLine = afterHeaders;
    AiChatService service{http, "http://ai.test", [] { return std::string("t"); }};
    Events out;
    auto handle = test::launch(
        service.streamMessage({}, [&](const AiChatStreamEvent& e) { out.push_back(e); }));
    ASSERT_TRUE(test::runUntil([&] { return http->pending != nullptr; }));
    EXPECT_TRUE(service.streaming());
    // What the transport reports when 30 s pass before the headers.
    http->pending->failWith(HttpError(HttpError::Kind::timeout, "timed out"));
    ASSERT_TRUE(test::runUntil([&] { return handle.done(); }));
    EXPECT_EQ(errorOf(out), AiChatService::kTimeout);
    EXPECT_FALSE(service.streaming());
  }
  auto http = std::make_shared<WaitingHttp>();
  AiChatService service{http, "http://ai.test", [] { return std::string("t"); }};
  Events out;
  auto handle = test::launch(
      service.streamMessage({}, [&](const AiChatStreamEvent& e) { out.push_back(e); }));
  ASSERT_TRUE(test::runUntil([&] { return http->pending != nullptr; }));
  service.cancelStream();
  ASSERT_TRUE(test::runUntil([&] { return handle.done(); }));
  // Both a timeout and cancelStream() close the connection, but only the timeout reports it: a
  // cancel by the caller ends the turn in silence.
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(http->lastRequest.cancel.cancelled()) << "the connection is closed";

  // A new turn cancels the one in flight; only the new one speaks.
  auto first = test::launch(
      service.streamMessage({}, [&](const AiChatStreamEvent& e) { out.push_back(e); }));
  ASSERT_TRUE(test::runUntil([&] { return http->pending != nullptr && !first.done(); }));
  auto firstPending = http->pending;
  // Starting this turn is what ends the first one; nothing else fails or cancels it here.
  auto second = test::launch(
      service.streamMessage({}, [&](const AiChatStreamEvent& e) { out.push_back(e); }));
  ASSERT_TRUE(test::runUntil([&] { return first.done(); }));
  EXPECT_TRUE(out.empty());
  http->pending->failWith(HttpError(HttpError::Kind::connection, "reset"));
  ASSERT_TRUE(test::runUntil([&] { return second.done(); }));
  // Both turns write to the same vector, so a single event from the first would make this "?".
  EXPECT_EQ(errorOf(out), AiChatService::kFailed);
}

TEST_F(ChatFixture, SettingsSavingPermissionsAndCreation) {
  // The config is static and may hold what an earlier test fetched; clearing it makes the value
  // read below come from this fetch.
  AiChatService::lastUserConfig().reset();
  http->once("GET", "/ai/settings", [](const HttpRequest&) {
    return FakeHttpClient::json(
        200,
        R"({"dailyCredits":1500,"dailyCreditsRemaining":1200,"userConfig":{"flLogEnabled":false}})");
  });
  auto settings = test::runTask(service.fetchSettings());
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->limits->daily.remaining, 1200);
  EXPECT_EQ(AiChatService::lastUserConfig(), (AiUserConfig{false, {}}));
  // A list sent as a number spoils the whole answer: the fetch gives nothing, just as it does for
  // a 500.
  http->once("GET", "/ai/settings", [](const HttpRequest&) {
    return FakeHttpClient::json(200, R"({"qualityLevels":2})");
  });
  EXPECT_FALSE(test::runTask(service.fetchSettings()));
  http->once("GET", "/ai/settings",
             [](const HttpRequest&) { return FakeHttpClient::json(500, "{}"); });
  EXPECT_FALSE(test::runTask(service.fetchSettings()));

  // Only the log switch is sent. The permission "x" stays out of the request yet is still in the
  // result, because the answer "{}" brings no config to replace the one being saved.
  http->once("PUT", "/ai/settings", [](const HttpRequest& r) {
    EXPECT_EQ(Json::parse(r.body), Json::parse(R"({"flLogEnabled":true})"));
    return FakeHttpClient::json(200, "{}");
  });
  EXPECT_EQ(test::runTask(service.saveSettings({true, {"x"}})).userConfig,
            (AiUserConfig{true, {"x"}}));
  http->once("PUT", "/ai/settings",
             [](const HttpRequest&) { return FakeHttpClient::json(500, "{}"); });
  EXPECT_FALSE(test::runTask(service.saveSettings({})).userConfig);

  // The second argument turns the grant into a revocation, and the config returned is the one in
  // the answer.
  http->once("PUT", "/ai/settings", [](const HttpRequest& r) {
    EXPECT_EQ(Json::parse(r.body), Json::parse(R"({"revokePermission":"timer.start"})"));
    return FakeHttpClient::json(200, R"({"userConfig":{"grantedPermissions":[]}})");
  });
  EXPECT_EQ(test::runTask(service.grantPermission("timer.start", true)), (AiUserConfig{true, {}}));
  // Unlike saving, a permission change answered without a config gives nothing, even with status
  // 200.
  http->once("PUT", "/ai/settings",
             [](const HttpRequest&) { return FakeHttpClient::json(200, R"({"ok":true})"); });
  EXPECT_FALSE(test::runTask(service.grantPermission("timer.start")));

  http->once("POST", "/ai/questions/create", [](const HttpRequest&) {
    return FakeHttpClient::json(200, R"({"created":{"id":"sim-1","title":"t"}})");
  });
  EXPECT_EQ(test::runTask(service.createSimulation({})).id, "sim-1");
  http->once("POST", "/ai/questions/create",
             [](const HttpRequest&) { return FakeHttpClient::json(200, R"({"ok":1})"); });
  // Caught by hand because the message matters as well as the type.
  try {
    test::runTask(service.createSimulation({}));
    ADD_FAILURE() << "no failure";
  } catch (const AiChatException& e) {
    EXPECT_STREQ(e.what(), "Resposta inválida do servidor");
  }
}

}  // namespace
}  // namespace pexaro
