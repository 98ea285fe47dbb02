/*
 * Checks the messenger without any widget: calls go to the handler registered for a channel, and
 * each ends in one reply holding a result or an error code. Calls and stream events are queued on
 * the default main context, so the tests look once before spinning it, to prove that nothing ran
 * early, and again afterwards. Streams are shared by their listeners, and the handler is told only
 * of the first arrival and the last departure.
 */
#include "engine/messenger.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "channel_call.h"
#include "engine/method_args.h"

namespace {

using engine::Json;
using engine_test::call;

TEST(MessengerTest, RepliesLaterOnTheMainLoopWithTheHandlersResult) {
  auto messenger = engine::Messenger::create();
  messenger->setMethodHandler("test/echo", [](const engine::MethodCallPtr& c) {
    c->success({{"method", c->method()}, {"args", c->arguments()}});
  });
  bool replied = false;
  Json got;
  messenger->invokeMethod("test/echo", "ping", {{"n", 1}},
                          [&](std::optional<Json> result, std::optional<engine::MethodError>) {
                            replied = true;
                            got = *result;
                          });
  // Nothing has spun the main context since the call, so a reply seen here could only have come
  // from inside invokeMethod. Callers can therefore finish setting up after the call.
  EXPECT_FALSE(replied) << "a reply must never arrive inside the call";
  ASSERT_TRUE(engine_test::spinUntil([&] { return replied; }));
  EXPECT_EQ(got, (Json{{"method", "ping"}, {"args", {{"n", 1}}}}));
}

// One handler fails in a different way for each method name, and the table pairs each way with the
// code the caller must see.
TEST(MessengerTest, FailuresBecomeErrorRepliesWithTheirCodes) {
  auto messenger = engine::Messenger::create();
  messenger->setMethodHandler("test/fail", [](const engine::MethodCallPtr& c) {
    const std::string& m = c->method();
    if (m == "badArgs") throw engine::BadArguments("nope");
    // The arguments are an empty object, so at() throws the JSON library's own exception, not
    // BadArguments; both must come out as bad_arguments, while other exceptions give
    // internal_error.
    if (m == "jsonType") (void)c->arguments().at("missing").get<int>();
    if (m == "crash") throw std::runtime_error("boom");
    if (m == "drop") return;  // no reply at all
    if (m == "twice") {
      // The first answer counts: the caller gets first_code and the later success is dropped
      // without a second reply.
      c->error("first_code");
      c->success(1);
      return;
    }
    c->notImplemented();
  });
  struct Case {
    const char* channel;
    const char* method;
    Json args;
    const char* code;
  };
  const Case cases[] = {
      {"test/none", "x", nullptr, "channel_not_found"},
      {"test/fail", "badArgs", nullptr, "bad_arguments"},
      {"test/fail", "jsonType", Json::object(), "bad_arguments"},
      {"test/fail", "crash", nullptr, "internal_error"},
      {"test/fail", "drop", nullptr, "no_reply"},
      {"test/fail", "twice", nullptr, "first_code"},
      {"test/fail", "other", nullptr, "not_implemented"},
  };
  for (const auto& c : cases) {
    int replies = 0;
    std::string code;
    messenger->invokeMethod(c.channel, c.method, c.args,
                            [&](std::optional<Json>, std::optional<engine::MethodError> e) {
                              ++replies;
                              if (e) code = e->code;
                            });
    // Spins for a fixed time, not until the first reply, so that a second reply would still be
    // counted.
    engine_test::spinFor(20);
    EXPECT_EQ(replies, 1) << c.method;
    EXPECT_EQ(code, c.code) << c.method;
  }
}

TEST(MessengerTest, ACallKeptByThePluginIsAnsweredLater) {
  auto messenger = engine::Messenger::create();
  // Holding this pointer is what keeps the call open. The handler in the test above that returned
  // without keeping or answering its call led to no_reply instead.
  engine::MethodCallPtr kept;
  messenger->setMethodHandler("test/later", [&](const engine::MethodCallPtr& c) { kept = c; });
  bool replied = false;
  messenger->invokeMethod(
      "test/later", "wait", nullptr,
      [&](std::optional<Json>, std::optional<engine::MethodError>) { replied = true; });
  ASSERT_TRUE(engine_test::spinUntil([&] { return kept != nullptr; }));
  engine_test::spinFor(20);
  EXPECT_FALSE(replied);
  kept->success("done");
  // No spin is needed here: an answer given on the main loop after the handler has returned
  // reaches the caller within success().
  EXPECT_TRUE(replied);
}

TEST(MessengerTest, StreamsStartWithTheFirstListenerAndStopWithTheLast) {
  auto messenger = engine::Messenger::create();
  EXPECT_EQ(messenger->listen("test/events", [](const Json&) {}), 0u) << "no such stream";

  engine::EventSinkPtr sink;
  int listens = 0, cancels = 0;
  // The first callback runs when the stream gains its first listener and receives the sink to send
  // through; the second runs when the last listener leaves.
  messenger->setStreamHandler("test/events", {[&](const engine::EventSinkPtr& s) {
                                                ++listens;
                                                sink = s;
                                              },
                                              [&] { ++cancels; }});
  std::vector<Json> a, b;
  uint64_t ida = messenger->listen("test/events", [&](const Json& e) { a.push_back(e); });
  uint64_t idb = messenger->listen("test/events", [&](const Json& e) { b.push_back(e); });
  ASSERT_NE(ida, 0u);
  ASSERT_NE(idb, 0u);
  EXPECT_EQ(listens, 1);
  sink->send(1);
  sink->send(2);
  EXPECT_TRUE(a.empty()) << "events arrive on the main loop";
  // Waits on b alone, so the check of a also requires that each event has reached the earlier
  // listener by the time the later one has it.
  engine_test::spinUntil([&] { return b.size() == 2; });
  EXPECT_EQ(a, (std::vector<Json>{1, 2}));
  EXPECT_EQ(b, (std::vector<Json>{1, 2}));

  messenger->cancelListen(ida);
  EXPECT_EQ(cancels, 0);
  // Only b is still subscribed, so a stays at two events while b grows to three.
  sink->send(3);
  engine_test::spinFor(20);
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(b.size(), 3u);
  messenger->cancelListen(idb);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(sink->hasListeners());
  messenger->cancelListen(idb);  // twice is harmless
  EXPECT_EQ(cancels, 1);
}

TEST(MessengerTest, ClearedOrDestroyedMessengerAnswersAndDropsQuietly) {
  auto messenger = engine::Messenger::create();
  messenger->setMethodHandler("test/x", [](const engine::MethodCallPtr& c) { c->success(); });
  messenger->clear();
  // Clearing removes the handlers but leaves the messenger usable: the call is still answered,
  // with an error.
  EXPECT_EQ(call(*messenger, "test/x", "m").code, "channel_not_found");

  // A reply still reaches the caller when the messenger goes away before the call runs.
  bool replied = false;
  std::string code;
  messenger->invokeMethod("test/x", "m", nullptr,
                          [&](std::optional<Json>, std::optional<engine::MethodError> e) {
                            replied = true;
                            code = e ? e->code : "";
                          });
  // The call is still queued at this point. Its reply must not depend on the messenger being
  // alive, or the caller would wait for ever.
  messenger.reset();
  ASSERT_TRUE(engine_test::spinUntil([&] { return replied; }));
  EXPECT_EQ(code, "channel_not_found");
}

}  // namespace
