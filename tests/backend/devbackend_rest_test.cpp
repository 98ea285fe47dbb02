// The dev backend's PostgREST layer in-process: filters, access rules, and that request text
// never reaches SQL as code.

#include <gtest/gtest.h>

#include <cstdint>

#include "backend.h"
#include "rest.h"

namespace devbackend {
namespace {

// Drives handleRest in-process, with no socket or sign-in, and checks the status, the JSON body,
// the rows left behind and the change events. GoogleTest builds a new fixture for each TEST_F, so
// those tests start from a fresh Backend. Most of them call seed() first, send requests through
// call() and read the replies with rows() or titles(). The event list is shared between the
// listener and the test body, so a test clears it after its setup and before the step it measures.
// The last two tests register tables of their own on a separate Backend, because they need rules
// the common fixtures are not used for here.
struct RestFixture : ::testing::Test {
  std::unique_ptr<Backend> backend;
  std::vector<ChangeEvent> events;
  // The registry is moved into the backend, so whatever a test needs must be registered before
  // this point. The listener writes to the fixture's own vector, which therefore also collects
  // what seed() causes.
  void SetUp() override {
    Registry r;
    registerTestFixtures(r);
    backend = std::make_unique<Backend>(Options{}, std::move(r));
    backend->setChangeListener([this](const ChangeEvent& e) { events.push_back(e); });
  }
  // The bare path goes to handleRest beside the request, which carries the prefixed one. The query
  // is a list of pairs, not a map, because one column may be filtered twice, as in score gte.3
  // with score lt.9. The uid is given directly: "u1" unless a test says otherwise, and nullopt for
  // an anonymous caller.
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
  // Fits both kinds of reply: an array of rows on success, an object with code and message on
  // refusal. A body that is not JSON throws and fails the test.
  Json rows(const Response& res) { return Json::parse(res.body); }
  // Expectations across these tests depend on these values and their insertion order. The scores
  // are a=1, b=5, "c, d"=9 and O'Brien=3; "c, d" has no tag, which gives the null cases, while its
  // comma and the apostrophe in O'Brien exercise quoting.
  void seed() {
    auto res = call("POST", "dev_notes", {},
                    R"([{"title":"a","tag":"x","score":1},{"title":"b","tag":"y","score":5},
                        {"title":"c, d","score":9,"done":true},{"title":"O'Brien","tag":"x","score":3}])",
                    {{"prefer", "return=representation"}});
    // A fatal assertion in a helper ends only the helper; the calling test still runs on.
    ASSERT_EQ(res.status, 201) << res.body;
    // A row of another user, there to be leaked: where a test expects four rows, a fifth would
    // mean the ownership rule failed.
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
  // Separate filters are joined with AND: gte.3 and lt.9 leave 5 and 3, so b and O'Brien. In the
  // or case, "c, d" passes by its score of 9 and b by its tag and done. By score descending the
  // order is 9, 5, 3, 1, so offset 1 with limit 2 gives b and O'Brien. A null tag satisfies
  // neither neq.x nor not.eq.x, as in SQL, which is why "c, d" is absent from both.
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
    // The failure text reads the first query pair, so a new case needs at least one.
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
  // The code tells which step refused: 42703 an unknown column, PGRST100 syntax that does not
  // parse, 22P02 a value that is not of the column's type, PGRST205 an unknown table, PGRST202 an
  // unknown procedure. sqlite_master is SQLite's own catalogue, so it must look as absent as an
  // invented name.
  std::vector<Case> cases = {
      {"dev_notes", {{"title\"; DROP TABLE dev_notes; --", "eq.1"}}, 400, "42703"},
      {"dev_notes", {{"order", "title; DROP TABLE dev_notes"}}, 400, "42703"},
      {"dev_notes", {{"select", "title,(select 1)"}}, 400, "PGRST100"},
      {"dev_notes", {{"score", "eq.1 OR 1=1"}}, 400, "22P02"},
      {"dev_notes", {{"score", "regex.1"}}, 400, "PGRST100"},
      {"dev_notes", {{"or", "(score.eq.1"}}, 400, "PGRST100"},
      {"sqlite_master", {}, 404, "PGRST205"},
      {"dev_notes; DROP TABLE dev_notes", {}, 404, "PGRST205"},
      {"rpc/no_such_fn", {}, 404, "PGRST202"},
  };
  for (const auto& c : cases) {
    // rfind with position 0 is a prefix test: procedures are called with POST, tables read with
    // GET.
    auto res = call(c.path.rfind("rpc/", 0) == 0 ? "POST" : "GET", c.path, c.query, "{}");
    EXPECT_EQ(res.status, c.status) << c.path << " " << res.body;
    EXPECT_EQ(rows(res)["code"], c.code) << res.body;
  }
  // The table still exists and holds the caller's four rows after the DROP TABLE texts.
  EXPECT_EQ(rows(call("GET", "dev_notes")).size(), 4u);
  // PostgREST names the table it could not find.
  auto missing = rows(call("GET", "dev_nonexistent"));
  // The whole object is compared, so an extra key, or a null left out, fails too.
  EXPECT_EQ(missing, (Json{{"code", "PGRST205"},
                           {"message",
                            "Could not find the table 'public.dev_nonexistent' in the "
                            "schema cache"},
                           {"details", nullptr},
                           {"hint", nullptr}}));
}

TEST_F(RestFixture, ConstraintFailuresAnswerWithTheirOwnSqlstate) {
  // The explicit id 7 sets up two later checks: the duplicate key case, and the id 8 expected in
  // the refused row's details.
  ASSERT_EQ(call("POST", "dev_notes", {}, R"({"id":7,"title":"first"})").status, 201);
  events.clear();
  const std::string noTitle =
      R"(null value in column "title" of relation "dev_notes" violates not-null constraint)";
  // An empty message means that only the code is compared, as in the PATCH case.
  struct Case {
    const char* method;
    std::vector<std::pair<std::string, std::string>> query;
    std::string body;
    int status;
    std::string code, message;
  };
  const std::vector<Case> cases = {
      {"POST", {}, R"({"tag":"x"})", 400, "23502", noTitle},
      {"POST", {}, R"({"title":null})", 400, "23502", noTitle},
      {"POST", {}, R"([{"title":"ok"},{"score":1}])", 400, "23502", noTitle},
      {"POST",
       {},
       R"({"id":7,"title":"again"})",
       409,
       "23505",
       R"(duplicate key value violates unique constraint "dev_notes_pkey")"},
      {"PATCH", {{"id", "eq.7"}}, R"({"title":null})", 400, "23502", ""},
  };
  for (const auto& c : cases) {
    auto res = call(c.method, "dev_notes", c.query, c.body);
    ASSERT_EQ(res.status, c.status) << c.body << " " << res.body;
    Json err = rows(res);
    EXPECT_EQ(err["code"], c.code) << c.body;
    if (!c.message.empty()) EXPECT_EQ(err["message"], c.message) << c.body;
    EXPECT_TRUE(err.contains("details") && err.contains("hint")) << res.body;
  }
  // Postgres shows the row it refused, defaults filled in.
  Json err = rows(call("POST", "dev_notes", {}, R"({"tag":"x"})"));
  // Only the start of the text is matched, up to the eighth value. The 8 follows the stored id 7:
  // the refused inserts above, even the batch whose first row was valid, are expected to use up no
  // number. The score shows its default 0 and the boolean is written f, as Postgres does.
  EXPECT_EQ(err["details"].get<std::string>().rfind(
                "Failing row contains (8, u1, null, x, 0, null, f, null, ", 0),
            0u)
      << err.dump();
  EXPECT_TRUE(err["hint"].is_null());
  // Nothing of a refused batch stays, and nothing was announced.
  EXPECT_EQ(titles(call("GET", "dev_notes")), std::vector<std::string>{"first"});
  EXPECT_TRUE(events.empty());
}

TEST_F(RestFixture, RangeHeaderIsReadWithOverflowChecks) {
  seed();
  struct Case {
    std::string range;
    int status;
    std::vector<std::string> titles;
  };
  // Both ends are zero-based and inclusive, so 1-2 is the second and third row. For
  // 0-9223372036854775807 the length, last minus first plus one, no longer fits a signed 64-bit
  // integer, yet the whole table must come back. One more at the end cannot be read at all and is
  // 416, whereas a readable start beyond the last row is an empty 200.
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
    // Ordering by id makes the positions in the range predictable.
    auto res = call("GET", "dev_notes", {{"order", "id"}}, {}, {{"range", c.range}});
    ASSERT_EQ(res.status, c.status) << c.range << " " << res.body;
    if (c.status == 200) {
      EXPECT_EQ(titles(res), c.titles) << c.range;
    }
  }
}

TEST_F(RestFixture, IntegersOutsideTheColumnRangeAreRefused) {
  // A client's integer column holds a Postgres "integer": what is a number but does not fit is
  // 22003, what is no whole number at all 22P02; on insert, update and upsert alike.
  struct Case {
    // Raw JSON text, pasted unquoted into the body, so the entries with escaped quotes arrive as
    // strings and the others as numbers.
    std::string score;
    int status;
    const char* code;
  };
  // The two codes part at 64 bits: 2147483648 is readable but too big for the column, so 22003,
  // while 9223372036854775808 does not fit a signed 64-bit integer and gets 22P02. 4.0 is whole
  // and accepted. The two accepted limits come first so that the later refused updates have rows
  // to match.
  const std::vector<Case> cases = {
      {"2147483647", 201, ""},
      {"-2147483648", 201, ""},
      {"2147483648", 400, "22003"},
      {"9223372036854775807", 400, "22003"},
      {"-9223372036854775808", 400, "22003"},
      {"9223372036854775808", 400, "22P02"},
      {"18446744073709551615", 400, "22P02"},
      {"-9.3e18", 400, "22P02"},
      {"1e19", 400, "22P02"},
      {"-1e300", 400, "22P02"},
      {"4.0", 201, ""},
      {"\"9223372036854775808\"", 400, "22P02"},
      {"\"9223372036854775807\"", 400, "22003"},
      {"\"12\"", 201, ""},
  };
  for (const auto& c : cases) {
    auto res = call("POST", "dev_notes", {}, R"({"title":"n","score":)" + c.score + "}",
                    {{"prefer", "return=representation"}});
    ASSERT_EQ(res.status, c.status) << c.score << " " << res.body;
    if (c.status == 400) {
      EXPECT_EQ(rows(res)["code"], c.code) << c.score;
      EXPECT_EQ(
          call("PATCH", "dev_notes", {{"title", "eq.n"}}, R"({"score":)" + c.score + "}").status,
          400)
          << c.score;
      // Id 1 is meant to hit the row of the first case, so the value is refused on the merge path
      // as well as on a plain insert.
      EXPECT_EQ(call("POST", "dev_notes", {}, R"({"id":1,"title":"n","score":)" + c.score + "}",
                     {{"prefer", "resolution=merge-duplicates"}})
                    .status,
                400)
          << c.score;
    }
  }
  auto stored = rows(call("GET", "dev_notes", {{"order", "id"}}));
  // One row for each 201 above. The first two still hold the column's limits, so no refused PATCH
  // or upsert changed them.
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0]["score"], 2147483647);
  EXPECT_EQ(stored[1]["score"], -2147483648LL);
  EXPECT_EQ(stored[2]["score"], 4);
  EXPECT_EQ(stored[3]["score"], 12);
  // A filter value out of range is refused the same way.
  auto res = call("GET", "dev_notes", {{"score", "eq.9223372036854775808"}});
  EXPECT_EQ(res.status, 400);
  EXPECT_EQ(rows(res)["code"], "22P02");
}

TEST_F(RestFixture, ApikeyInTheQueryIsNotAFilter) {
  seed();
  // Read as a column, apikey would be refused as an unknown name; ignored, it leaves the tag
  // filter, which matches a and O'Brien.
  auto res = call("GET", "dev_notes", {{"apikey", "dev-publishable-key"}, {"tag", "eq.x"}});
  ASSERT_EQ(res.status, 200) << res.body;
  EXPECT_EQ(rows(res).size(), 2u);
}

TEST_F(RestFixture, DeeplyNestedBodiesAreFormatErrors) {
  // The brackets balance, so the text is valid JSON and depth is the only ground for refusal.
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
  // Drops the seed's events, so that the single UPDATE can be counted below.
  events.clear();
  // Writing a row for somebody else is refused.
  auto res = call("POST", "dev_notes", {},
                  R"({"title":"x","user_id":"00000000-0000-4000-8000-000000000002"})");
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
  // Only id and title are sent, so the merge must keep the score of 42 from the PATCH, and the tag
  // x that the DELETE at the end relies on.
  res = call("POST", "dev_notes", {}, Json::array({{{"id", id}, {"title", "a2"}}}).dump(),
             {{"prefer", "return=representation,resolution=merge-duplicates"}});
  ASSERT_EQ(res.status, 201) << res.body;
  EXPECT_EQ(rows(res)[0]["score"], 42);
  EXPECT_EQ(rows(res)[0]["title"], "a2");
  // A failing procedure rolls back and emits nothing.
  events.clear();
  // The number reaches the procedure, whose own error comes back under P0001, the SQLSTATE of a
  // raised exception.
  res = call("POST", "rpc/dev_add_note", {}, R"({"p_title": 5})");
  EXPECT_EQ(res.status, 400);
  EXPECT_EQ(rows(res)["code"], "P0001");
  EXPECT_EQ(rows(res)["message"], "title_invalid");
  EXPECT_TRUE(events.empty());
  res = call("DELETE", "dev_notes", {{"tag", "eq.x"}}, {}, {{"prefer", "return=representation"}});
  EXPECT_EQ(titles(res), (std::vector<std::string>{"a2", "O'Brien"}));
}

// A rule or procedure that reads a value of another kind than it expects answers the gateway's
// own message: the JSON library's text (its type names, its error numbers) never reaches a client.
TEST(RestWrongKinds, AValueOfAnotherKindIsTheGatewaysMessageNotTheLibrarys) {
  Registry r;
  registerTestFixtures(r);
  // Reads its parameter without any check on purpose: a missing key and a value of another type
  // both throw from the JSON library.
  r.addProcedure("kind_probe", [](CallContext&, const Json& p) {
    return Json{{"label", p.at("p_label").get<std::string>()}};
  });
  Table t;
  t.name = "kind_rows";
  t.columns = {{"id", ColumnType::integer, false, Column::Default::autoincrement},
               {"user_id", ColumnType::uuid},
               {"label", ColumnType::text}};
  t.primaryKey = {"id"};
  // A null label makes get<std::string>() throw inside the rule, before its own message can be
  // raised. None of the cases sends an empty label.
  t.checkWrite = [](CallContext&, const Json& row, const Json&) {
    if (row.at("label").get<std::string>().empty()) raise("Dê um nome.");
  };
  r.addTable(t);
  Backend backend(Options{}, std::move(r));
  auto call = [&](const std::string& path, const std::string& body) {
    Request q;
    q.method = "POST";
    q.path = "/rest/v1/" + path;
    q.body = body;
    return handleRest(backend, q, path, std::string("00000000-0000-4000-8000-000000000001"));
  };
  const std::pair<const char*, const char*> cases[] = {
      {"rpc/kind_probe", R"({"p_label":5})"},
      {"rpc/kind_probe", R"({})"},
      {"kind_rows", R"({"label":null})"},
      {"rpc/kind_probe", R"({"p_label":{"a":1}})"},
  };
  for (const auto& [path, body] : cases) {
    SCOPED_TRACE(std::string(path) + " " + body);
    const Response res = call(path, body);
    EXPECT_EQ(res.status, 400) << res.body;
    const Json reply = Json::parse(res.body);
    EXPECT_EQ(reply.value("code", ""), "22023");
    EXPECT_EQ(reply.value("message", ""), kWrongKindMessage);
    // Both fragments belong to the library's type errors. A missing key throws a different error,
    // and for that case the message comparison above is the real check.
    EXPECT_EQ(res.body.find("type_error"), std::string::npos) << res.body;
    EXPECT_EQ(res.body.find("must be"), std::string::npos) << res.body;
  }
  // The same procedure works with a string, so the refusals above come from the kind of value
  // alone.
  EXPECT_EQ(call("rpc/kind_probe", R"({"p_label":"ok"})").status, 200);
}

// Rows of a group are seen by its members only; membership itself is never a client's insert.
TEST(RestMemberAccess, GroupRowsAreReadByMembersOnly) {
  Registry r;
  Table groups;
  groups.name = "dev_groups";
  groups.columns = {{"id", ColumnType::text, false, Column::Default::none, {}},
                    {"name", ColumnType::text, true, Column::Default::none, {}}};
  groups.primaryKey = {"id"};
  groups.read = Access::member;
  groups.write = Access::nobody;
  // A group row is visible when dev_group_members holds a row whose group_id is this id and whose
  // user_id is the caller.
  groups.membership = {.groupColumn = "id",
                       .table = "dev_group_members",
                       .memberGroupColumn = "group_id",
                       .memberUserColumn = "user_id"};
  r.addTable(groups);
  Table members;
  members.name = "dev_group_members";
  members.columns = {{"group_id", ColumnType::text, false, Column::Default::none, {}},
                     {"user_id", ColumnType::text, false, Column::Default::none, {}}};
  members.primaryKey = {"group_id", "user_id"};
  members.read = Access::member;
  members.write = Access::member;
  // The table is its own membership list: a member of a group sees the rows of everyone in it, not
  // just her own.
  members.membership = {.groupColumn = "group_id",
                        .table = "dev_group_members",
                        .memberGroupColumn = "group_id",
                        .memberUserColumn = "user_id"};
  r.addTable(members);
  Backend backend(Options{}, std::move(r));
  // Looked up in the backend's registry, since the local one has been moved from.
  const Table& g = *backend.registry().table("dev_groups");
  const Table& m = *backend.registry().table("dev_group_members");
  // Rows are put in directly, without handleRest, since clients may not write groups or insert
  // memberships.
  backend.insertRow(g, Json{{"id", "g1"}, {"name", "Física"}}, std::nullopt);
  backend.insertRow(g, Json{{"id", "g2"}, {"name", "Química"}}, std::nullopt);
  backend.insertRow(m, Json{{"group_id", "g1"}, {"user_id", "u1"}}, std::nullopt);
  backend.insertRow(m, Json{{"group_id", "g1"}, {"user_id", "u2"}}, std::nullopt);
  backend.insertRow(m, Json{{"group_id", "g2"}, {"user_id", "u2"}}, std::nullopt);
  auto get = [&](const std::string& path, std::optional<std::string> uid,
                 std::vector<std::pair<std::string, std::string>> query = {}) {
    Request req;
    req.method = "GET";
    req.path = "/rest/v1/" + path;
    req.query = std::move(query);
    return handleRest(backend, req, path, uid);
  };
  EXPECT_EQ(Json::parse(get("dev_groups", "u1").body).size(), 1u);
  EXPECT_EQ(Json::parse(get("dev_groups", "u2").body).size(), 2u);
  EXPECT_TRUE(Json::parse(get("dev_groups", std::nullopt).body).empty());
  // A filter cannot widen the rule.
  EXPECT_TRUE(Json::parse(get("dev_groups", "u1", {{"id", "eq.g2"}}).body).empty());
  // u1 and u2, both of g1; u2's membership of g2 stays hidden from u1.
  EXPECT_EQ(Json::parse(get("dev_group_members", "u1").body).size(), 2u);
  Request post;
  post.method = "POST";
  post.path = "/rest/v1/dev_group_members";
  // u1 tries to add himself to g2. Had the row been stored, the last read would show two groups
  // instead of one.
  post.body = R"({"group_id":"g2","user_id":"u1"})";
  EXPECT_GE(handleRest(backend, post, "dev_group_members", std::string("u1")).status, 400);
  EXPECT_EQ(Json::parse(get("dev_groups", "u1").body).size(), 1u);
}

}  // namespace
}  // namespace devbackend
