// Query builder URLs and headers, and how replies (good, failed, malformed) reach the caller.

#include <gtest/gtest.h>

#include "core/net/url.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "fake_http_client.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::FakeHttpClient;

// Gives each test a new fake transport and client. http is declared before client because the
// client's initializer uses it. No test here signs in, so requests carry the key itself.
struct Fixture : ::testing::Test {
  std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
  SupabaseClient client{SupabaseOptions{"http://backend.test", "pk-test", http,
                                        std::make_shared<MemorySessionStorage>(), nullptr}};

  // The decoded query of the URL a builder would request.
  static QueryParams queryOf(const std::string& url) {
    // Without a question mark there are no parameters, which is an empty list and not an error.
    auto q = url.find('?');
    return q == std::string::npos ? QueryParams{} : parseQuery(url.substr(q + 1));
  }
};

TEST_F(Fixture, FiltersAndModifiersBecomePostgrestQueryParameters) {
  // QueryParams is an ordered list, so a case checks the order of the parameters as well as their
  // text.
  struct Case {
    const char* name;
    std::function<void(PostgrestQuery&)> build;
    QueryParams expected;
  };
  // In the range case both ends count: 20 to 29 gives limit 29 - 20 + 1 = 10 and offset 20. In
  // order, the first flag false means descending and the second puts nulls first.
  std::vector<Case> cases = {
      {"eq text",
       [](auto& q) { q.select("id").eq("area", "física"); },
       {{"select", "id"}, {"area", "eq.física"}}},
      {"numbers, bool and null",
       [](auto& q) {
         q.select().gt("xp", 10).lte("ratio", 0.5).eq("done", true).is("tag", nullptr);
       },
       {{"select", "*"},
        {"xp", "gt.10"},
        {"ratio", "lte.0.5"},
        {"done", "eq.true"},
        {"tag", "is.null"}}},
      {"in quotes reserved items",
       [](auto& q) {
         // Only items with a comma or a quote are wrapped in quotes, with inner quotes escaped by
         // a backslash; plain text and numbers stay bare.
         q.select().in("title", {"a,b", "plain", "say \"hi\"", 3});
       },
       {{"select", "*"}, {"title", "in.(\"a,b\",plain,\"say \\\"hi\\\"\",3)"}}},
      {"not, or, like, ilike",
       [](auto& q) {
         q.select()
             .notFilter("tag", "is", nullptr)
             .orFilter("score.gt.4,tag.eq.x")
             .like("t", "*a*")
             .ilike("u", "%B%");
       },
       {{"select", "*"},
        {"tag", "not.is.null"},
        {"or", "(score.gt.4,tag.eq.x)"},
        {"t", "like.*a*"},
        {"u", "ilike.%B%"}}},
      {"order, range",
       [](auto& q) { q.select("id, title").order("score", false, true).order("id").range(20, 29); },
       {{"select", "id,title"},
        {"order", "score.desc.nullsfirst,id.asc"},
        {"limit", "10"},
        {"offset", "20"}}},
      {"upsert on conflict keeps select only when asked",
       [](auto& q) {
         // No select call is made, so no select parameter may appear in the URL.
         q.upsert(json{{"k", 1}}, "user_id,day");
       },
       {{"on_conflict", "user_id,day"}}},
  };
  for (const auto& c : cases) {
    // A new query for each case, so filters do not carry over from the one before.
    PostgrestQuery q = client.from("dev_notes");
    c.build(q);
    EXPECT_EQ(queryOf(q.url()), c.expected) << c.name;
  }
}

TEST_F(Fixture, HostileValuesCannotChangeTheUrlStructure) {
  // The table name goes into the path, where a raw ? would begin the query and a raw # the
  // fragment.
  PostgrestQuery q = client.from("notes?x=1#frag");
  q.select().eq("title&admin=eq.true", "x&order=id.desc#").limit(5);
  std::string url = q.url();
  EXPECT_EQ(url.find('#'), std::string::npos);
  EXPECT_EQ(FakeHttpClient::pathOf(url), "/rest/v1/notes%3Fx%3D1%23frag");
  QueryParams params = queryOf(url);
  // The three are select, the filter and limit. An ampersand left raw in the column or the value
  // would add more.
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[1].first, "title&admin=eq.true");
  EXPECT_EQ(params[1].second, "eq.x&order=id.desc#");
}

TEST_F(Fixture, WritesSendPreferAndBodyAndReadRowsBack) {
  http->on("POST", "/rest/v1/dev_notes", [](const HttpRequest& r) {
    // The first part comes from select(), which asks for the written rows back, and the second
    // from upsert(). These checks run inside the handler, when the request is sent.
    EXPECT_EQ(r.headers.get("Prefer"), "return=representation,resolution=merge-duplicates");
    EXPECT_EQ(json::parse(r.body), json::array({{{"title", "a"}}}));
    return FakeHttpClient::json(201, R"([{"id":1,"title":"a"}])");
  });
  auto res = test::runTask(
      client.from("dev_notes").upsert(json::array({{{"title", "a"}}})).select().execute());
  EXPECT_EQ(res.status, 201);
  EXPECT_EQ(res.data[0]["id"], 1);
  // With no conflict columns given, on_conflict is left out, and select() without columns asks for
  // all of them.
  EXPECT_EQ(queryOf(http->requests.at(0).url), (QueryParams{{"select", "*"}}));
  EXPECT_EQ(http->requests.at(0).headers.get("apikey"), "pk-test");
  // With no session, the key also serves as the bearer token.
  EXPECT_EQ(http->requests.at(0).headers.get("Authorization"), "Bearer pk-test");
}

TEST_F(Fixture, CountComesFromContentRange) {
  http->on("HEAD", "/rest/v1/t", [](const HttpRequest& r) {
    EXPECT_EQ(r.headers.get("Prefer"), "count=exact");
    HttpResponse res;
    res.status = 200;
    // A HEAD reply has no body, so the total can come only from the number after the slash, here
    // 42.
    res.headers.set("Content-Range", "*/42");
    return res;
  });
  auto res = test::runTask(client.from("t").select("id").head().execute());
  EXPECT_EQ(res.count, 42);
}

TEST_F(Fixture, SingleAndMaybeSingleShapes) {
  http->on("GET", "/rest/v1/one", [](const HttpRequest& r) {
    // single() asks the server for one bare object, which leaves the row count for the server to
    // check.
    EXPECT_EQ(r.headers.get("Accept"), "application/vnd.pgrst.object+json");
    return FakeHttpClient::json(200, R"({"id":7})");
  });
  http->on("GET", "/rest/v1/none",
           [](const HttpRequest&) { return FakeHttpClient::json(200, "[]"); });
  http->on("GET", "/rest/v1/two",
           [](const HttpRequest&) { return FakeHttpClient::json(200, R"([{"id":1},{"id":2}])"); });
  EXPECT_EQ(test::runTask(client.from("one").select().single().execute()).data["id"], 7);
  EXPECT_TRUE(test::runTask(client.from("none").select().maybeSingle().execute()).data.is_null());
  try {
    // The fake answers 200 with two rows, so this error is raised by the client itself, under the
    // same code the server would use.
    test::runTask(client.from("two").select().maybeSingle().execute());
    FAIL() << "two rows for maybeSingle must fail";
  } catch (const PostgrestException& e) {
    EXPECT_EQ(e.code(), "PGRST116");
  }
}

TEST_F(Fixture, FailedAndMalformedRepliesAreTypedErrors) {
  http->on("POST", "/rest/v1/rpc/raise", [](const HttpRequest&) {
    return FakeHttpClient::json(
        400, R"({"code":"P0001","message":"room_full","details":"d","hint":"h"})");
  });
  // An error page that is not JSON must still arrive as a PostgrestException: the status is kept,
  // the code is empty and the body text ends up in the details.
  http->on("POST", "/rest/v1/rpc/html", [](const HttpRequest&) {
    HttpResponse r;
    r.status = 500;
    r.reason = "Internal Server Error";
    r.body = "<html><body>Bad gateway</body></html>";
    return r;
  });
  // This reply and the next have status 200 but unusable content: JSON cut off midway, and an
  // object where a list of rows is expected. Both must throw rather than pass as data.
  http->on("POST", "/rest/v1/rpc/truncated",
           [](const HttpRequest&) { return FakeHttpClient::json(200, R"({"success":tr)"); });
  http->on("GET", "/rest/v1/shape",
           [](const HttpRequest&) { return FakeHttpClient::json(200, R"({"not":"an array"})"); });

  try {
    test::runTask(client.rpc("raise", json{{"p_room_id", "r1"}}));
    FAIL();
  } catch (const PostgrestException& e) {
    EXPECT_EQ(e.code(), "P0001");
    EXPECT_EQ(e.message(), "room_full");
    EXPECT_EQ(e.details(), "d");
    EXPECT_EQ(e.hint(), "h");
    EXPECT_EQ(e.status(), 400);
  }
  try {
    test::runTask(client.rpc("html"));
    FAIL();
  } catch (const PostgrestException& e) {
    EXPECT_EQ(e.status(), 500);
    EXPECT_EQ(e.code(), "");
    EXPECT_NE(e.details().find("Bad gateway"), std::string::npos);
  }
  EXPECT_THROW(test::runTask(client.rpc("truncated")), BackendFormatException);
  EXPECT_THROW(test::runTask(client.from("shape").select().execute()), BackendFormatException);
}

TEST_F(Fixture, DeeplyNestedRepliesAreFormatErrorsOnBothDecodePaths) {
  // 100 000 levels: small enough for the inline path, and padded past the worker threshold.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The 600,000 characters of padding and the 200,000 brackets make over 800,000 bytes. A parser
  // that recursed once per level could run out of stack on either reply.
  const std::string padded = R"({"pad":")" + std::string(600000, 'x') + R"(","v":)" + deep + "}";
  http->on("POST", "/rest/v1/rpc/deep",
           [&](const HttpRequest&) { return FakeHttpClient::json(200, R"({"v":)" + deep + "}"); });
  http->on("POST", "/rest/v1/rpc/deep_big",
           [&](const HttpRequest&) { return FakeHttpClient::json(200, padded); });
  // The deep value sits in the message field, which the client reads when it builds the error.
  http->on("POST", "/rest/v1/rpc/deep_error", [&](const HttpRequest&) {
    return FakeHttpClient::json(400, R"({"message":)" + deep + "}");
  });
  EXPECT_THROW(test::runTask(client.rpc("deep")), BackendFormatException);
  EXPECT_THROW(test::runTask(client.rpc("deep_big")), BackendFormatException);
  // A failed reply's deep body is refused the same way, as a typed error.
  EXPECT_THROW(test::runTask(client.rpc("deep_error")), BackendException);
}

TEST_F(Fixture, RpcNameAndParametersAreEncodedAndTimeoutPassedOn) {
  // The path registered here stops at the slash and still serves the longer one requested below.
  // Sending the body back lets the reply show which parameters were sent.
  http->on("POST", "/rest/v1/rpc/", [](const HttpRequest& r) {
    EXPECT_EQ(r.timeout, std::chrono::milliseconds(15000));
    return FakeHttpClient::json(200, r.body);
  });
  json reply = test::runTask(client.rpc("save/../answers", json{{"p_changes", {{"q1", "A"}}}},
                                        RpcOptions{std::chrono::milliseconds(15000), {}}));
  // Encoded slashes keep the name a single path segment, so the dots cannot lead to another
  // address.
  EXPECT_EQ(FakeHttpClient::pathOf(http->requests.at(0).url), "/rest/v1/rpc/save%2F..%2Fanswers");
  EXPECT_EQ(reply["p_changes"]["q1"], "A");
}

TEST_F(Fixture, LargeRepliesDecodeOnTheWorker) {
  std::string big = "[";
  // Each row takes 23 bytes, as ã is two in UTF-8, plus a comma, so the reply comes to about
  // 480,000 bytes.
  for (int i = 0; i < 20000; ++i) big += (i ? "," : "") + std::string(R"({"id":1,"t":"questão"})");
  big += "]";
  http->on("GET", "/rest/v1/big",
           [&](const HttpRequest&) { return FakeHttpClient::json(200, big); });
  auto res = test::runTask(client.from("big").select().execute());
  EXPECT_EQ(res.data.size(), 20000u);
  // Checks the last row, so a reply cut short or a damaged multi-byte letter would show.
  EXPECT_EQ(res.data[19999]["t"], "questão");
}

}  // namespace
}  // namespace pexaro
