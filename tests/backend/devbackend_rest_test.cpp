// The dev backend's PostgREST layer in-process: filters, access rules, and that request text
// never reaches SQL as code.

#include <gtest/gtest.h>

#include <cstdint>

#include "backend.h"
#include "rest.h"

namespace devbackend {
namespace {

struct RestFixture : ::testing::Test {
  std::unique_ptr<Backend> backend;
  std::vector<ChangeEvent> events;
  void SetUp() override {
    Registry r;
    registerTestFixtures(r);
    backend = std::make_unique<Backend>(Options{}, std::move(r));
    backend->setChangeListener([this](const ChangeEvent& e) { events.push_back(e); });
  }
  Response call(const std::string& method, const std::string& path,
                std::vector<std::pair<std::string, std::string>> query = {},
                const std::string& body = {}, std::map<std::string, std::string> headers = {},
                std::optional<std::string> uid = std::string("u1")) {
    Request r;
    r.method = method;
    r.path = "/rest/v1/" + path;
    r.query = std::move(query);
    r.body = body;
    r.headers = std::move(headers);
    return handleRest(*backend, r, path, uid);
  }
  Json rows(const Response& res) { return Json::parse(res.body); }
  void seed() {
    auto res = call("POST", "dev_notes", {},
                    R"([{"title":"a","tag":"x","score":1},{"title":"b","tag":"y","score":5},
                        {"title":"c, d","score":9,"done":true},{"title":"O'Brien","tag":"x","score":3}])",
                    {{"prefer", "return=representation"}});
    ASSERT_EQ(res.status, 201) << res.body;
    call("POST", "dev_notes", {}, R"({"title":"theirs"})", {}, "u2");
  }
  std::vector<std::string> titles(const Response& res) {
    std::vector<std::string> out;
    for (const auto& r : rows(res)) out.push_back(r["title"]);
    return out;
  }
};

TEST_F(RestFixture, FiltersSelectTheRightRowsAndOnlyTheCallersOwn) {
  seed();
  struct Case {
    std::vector<std::pair<std::string, std::string>> query;
    std::vector<std::string> expected;
  };
  std::vector<Case> cases = {
      {{{"order", "id"}}, {"a", "b", "c, d", "O'Brien"}},
      {{{"tag", "eq.x"}, {"order", "score.desc"}}, {"O'Brien", "a"}},
      {{{"score", "gte.3"}, {"score", "lt.9"}, {"order", "id"}}, {"b", "O'Brien"}},
      {{{"title", "in.(\"c, d\",a,zz)"}, {"order", "id"}}, {"a", "c, d"}},
      {{{"tag", "is.null"}}, {"c, d"}},
      {{{"or", "(score.gt.6,and(tag.eq.y,done.is.false))"}, {"order", "id"}}, {"b", "c, d"}},
      {{{"title", "like.O'*"}}, {"O'Brien"}},
      {{{"title", "like.o*"}}, {}},
      {{{"title", "ilike.o*"}}, {"O'Brien"}},
      {{{"tag", "not.eq.x"}, {"order", "id"}}, {"b"}},
      {{{"tag", "neq.x"}, {"order", "tag.desc.nullsfirst"}}, {"b"}},
      {{{"title", "eq.a' OR 1=1 --"}}, {}},
      {{{"order", "score.desc"}, {"limit", "2"}, {"offset", "1"}}, {"b", "O'Brien"}},
  };
  for (const auto& c : cases) {
    auto res = call("GET", "dev_notes", c.query);
    ASSERT_EQ(res.status, 200) << res.body;
    EXPECT_EQ(titles(res), c.expected) << c.query.front().first << "=" << c.query.front().second;
  }
  // Anonymous callers see nothing of an owner-only table.
  EXPECT_EQ(rows(call("GET", "dev_notes", {}, {}, {}, std::nullopt)).size(), 0u);
}

TEST_F(RestFixture, UnknownNamesAndBadValuesAreRejectedNotSpliced) {
  seed();
  struct Case {
    std::string path;
    std::vector<std::pair<std::string, std::string>> query;
    int status;
    std::string code;
  };
  std::vector<Case> cases = {
      {"dev_notes", {{"title\"; DROP TABLE dev_notes; --", "eq.1"}}, 400, "42703"},
      {"dev_notes", {{"order", "title; DROP TABLE dev_notes"}}, 400, "42703"},
      {"dev_notes", {{"select", "title,(select 1)"}}, 400, "PGRST100"},
      {"dev_notes", {{"score", "eq.1 OR 1=1"}}, 400, "22P02"},
      {"dev_notes", {{"score", "regex.1"}}, 400, "PGRST100"},
      {"dev_notes", {{"or", "(score.eq.1"}}, 400, "PGRST100"},
      {"sqlite_master", {}, 404, "42P01"},
      {"dev_notes; DROP TABLE dev_notes", {}, 404, "42P01"},
      {"rpc/no_such_fn", {}, 404, "PGRST202"},
  };
  for (const auto& c : cases) {
    auto res = call(c.path.rfind("rpc/", 0) == 0 ? "POST" : "GET", c.path, c.query, "{}");
    EXPECT_EQ(res.status, c.status) << c.path << " " << res.body;
    EXPECT_EQ(rows(res)["code"], c.code) << res.body;
  }
  EXPECT_EQ(rows(call("GET", "dev_notes")).size(), 4u);
}

TEST_F(RestFixture, RangeHeaderIsReadWithOverflowChecks) {
  seed();
  struct Case {
    std::string range;
    int status;
    std::vector<std::string> titles;
  };
  const std::vector<Case> cases = {
      {"1-2", 200, {"b", "c, d"}},
      {"2-", 200, {"c, d", "O'Brien"}},
      {"0-9223372036854775807", 200, {"a", "b", "c, d", "O'Brien"}},
      {"9223372036854775807-9223372036854775807", 200, {}},
      {"0-9223372036854775808", 416, {}},
      {"99999999999999999999-", 416, {}},
      {"3-1", 416, {}},
      {"-5", 416, {}},
      {"1--2", 416, {}},
      {"+1-2", 416, {}},
      {"items", 416, {}},
  };
  for (const auto& c : cases) {
    auto res = call("GET", "dev_notes", {{"order", "id"}}, {}, {{"range", c.range}});
    ASSERT_EQ(res.status, c.status) << c.range << " " << res.body;
    if (c.status == 200) {
      EXPECT_EQ(titles(res), c.titles) << c.range;
    }
  }
}

TEST_F(RestFixture, IntegersOutsideTheColumnRangeAreRefused) {
  struct Case {
    std::string score;
    int status;
  };
  const std::vector<Case> cases = {
      {"9223372036854775807", 201},
      {"-9223372036854775808", 201},
      {"9223372036854775808", 400},
      {"18446744073709551615", 400},
      {"-9.3e18", 400},
      {"1e19", 400},
      {"-1e300", 400},
      {"4.0", 201},
      {"\"9223372036854775808\"", 400},
      {"\"12\"", 201},
  };
  for (const auto& c : cases) {
    auto res = call("POST", "dev_notes", {}, R"({"title":"n","score":)" + c.score + "}",
                    {{"prefer", "return=representation"}});
    ASSERT_EQ(res.status, c.status) << c.score << " " << res.body;
    if (c.status == 400) {
      EXPECT_EQ(rows(res)["code"], "22P02") << c.score;
    }
  }
  auto stored = rows(call("GET", "dev_notes", {{"order", "id"}}));
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0]["score"], INT64_MAX);
  EXPECT_EQ(stored[1]["score"], INT64_MIN);
  EXPECT_EQ(stored[2]["score"], 4);
  // A filter value out of range is refused the same way.
  auto res = call("GET", "dev_notes", {{"score", "eq.9223372036854775808"}});
  EXPECT_EQ(res.status, 400);
  EXPECT_EQ(rows(res)["code"], "22P02");
}

TEST_F(RestFixture, ApikeyInTheQueryIsNotAFilter) {
  seed();
  auto res = call("GET", "dev_notes", {{"apikey", "dev-publishable-key"}, {"tag", "eq.x"}});
  ASSERT_EQ(res.status, 200) << res.body;
  EXPECT_EQ(rows(res).size(), 2u);
}

TEST_F(RestFixture, DeeplyNestedBodiesAreFormatErrors) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string inObject = R"({"title":"x","extra":)" + deep + "}";
  struct Case {
    const char* method;
    const char* path;
    std::string body;
  };
  const Case cases[] = {{"POST", "dev_notes", deep},
                        {"POST", "dev_notes", inObject},
                        {"PATCH", "dev_notes", inObject},
                        {"POST", "rpc/dev_echo", inObject},
                        {"POST", "rpc/dev_add_note", deep}};
  for (const auto& c : cases) {
    auto res = call(c.method, c.path, {}, c.body);
    EXPECT_EQ(res.status, 400) << c.method << " " << c.path;
    EXPECT_EQ(rows(res)["code"], "PGRST102") << res.body;
  }
  // Just inside the bound (the row object is one level) is an ordinary value.
  const std::string fine = std::string(127, '[') + std::string(127, ']');
  auto res = call("POST", "dev_notes", {}, R"({"title":"ok","extra":)" + fine + "}");
  EXPECT_EQ(res.status, 201) << res.body;
}

TEST_F(RestFixture, WritesRespectOwnershipAndEmitChanges) {
  seed();
  events.clear();
  // Writing a row for somebody else is refused.
  auto res = call("POST", "dev_notes", {}, R"({"title":"x","user_id":"u2"})");
  EXPECT_EQ(res.status, 403);
  EXPECT_EQ(rows(res)["code"], "42501");
  // Updates touch only own rows, even with a filter that matches others.
  res = call("PATCH", "dev_notes", {{"title", "in.(a,theirs)"}}, R"({"score":42})",
             {{"prefer", "return=representation"}});
  ASSERT_EQ(res.status, 200);
  EXPECT_EQ(titles(res), std::vector<std::string>{"a"});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, "UPDATE");
  EXPECT_EQ(events[0].oldRow["score"], 1);
  EXPECT_EQ(events[0].newRow["score"], 42);
  // Upsert merges on the key.
  auto id = rows(call("GET", "dev_notes", {{"title", "eq.a"}}))[0]["id"];
  res = call("POST", "dev_notes", {}, Json::array({{{"id", id}, {"title", "a2"}}}).dump(),
             {{"prefer", "return=representation,resolution=merge-duplicates"}});
  ASSERT_EQ(res.status, 201) << res.body;
  EXPECT_EQ(rows(res)[0]["score"], 42);
  EXPECT_EQ(rows(res)[0]["title"], "a2");
  // A failing procedure rolls back and emits nothing.
  events.clear();
  res = call("POST", "rpc/dev_add_note", {}, R"({"p_title": 5})");
  EXPECT_EQ(res.status, 400);
  EXPECT_EQ(rows(res)["code"], "P0001");
  EXPECT_EQ(rows(res)["message"], "title_invalid");
  EXPECT_TRUE(events.empty());
  res = call("DELETE", "dev_notes", {{"tag", "eq.x"}}, {}, {{"prefer", "return=representation"}});
  EXPECT_EQ(titles(res), (std::vector<std::string>{"a2", "O'Brien"}));
}

}  // namespace
}  // namespace devbackend
