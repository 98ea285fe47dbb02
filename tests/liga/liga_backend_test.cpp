// Leagues against a real pexaro-devbackend: the demo student's boards and summary, the one tier
// and week of XP that every board and her profile show, the week's end, and private leagues with
// their owner-only actions and refusals, through the app's services and controller and as plain
// requests of another account.

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/net/soup_http_client.h"
#include "core/services/cache_service.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/user/league_skin.h"
#include "core/user/user_profile_service.h"
#include "devbackend_process.h"
#include "features/pages/liga/controllers/liga_controller.h"
#include "features/pages/liga/services/league_service.h"
#include "features/pages/liga/services/ranking_service.h"
#include "support/devbackend_requests.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;
using test::runUntil;

class LigaBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::useFreshLocalStores(dir_.path());
    SupabaseClient::resetInstance();
    runTask(SupabaseClient::initialize(SupabaseOptions{
        server_.url(), test::DevBackendProcess::kKey, std::make_shared<SoupHttpClient>(),
        std::make_shared<MemorySessionStorage>(), nullptr}));
    UserProfileService::instance().resetForTesting();
  }
  void TearDown() override {
    test::drainMainContext();
    UserProfileService::instance().resetForTesting();
    SupabaseClient::resetInstance();
    test::closeLocalStores();
  }

  std::string signIn(const std::string& email) {
    auto res = runTask(SupabaseClient::instance().auth().signInWithPassword(email, "pexaro123"));
    return res.user ? res.user->id : std::string();
  }
  // A procedure called by another account, outside the app's client.
  test::DevReply rpcAs(const std::string& token, const std::string& name,
                       const json& params = json::object()) {
    return test::devRequest(server_, "POST", "/rest/v1/rpc/" + name, token, params.dump());
  }
  // Caio's token: 15, his guardian allows rankings, and he turns them on himself. Rafa, 16 and no
  // longer supervised, may do the same.
  std::string classmate(const std::string& email = "caio@pexaro.dev") {
    const std::string token = test::devSignIn(server_, email);
    EXPECT_EQ(test::devRequest(server_, "PATCH", "/rest/v1/user_profiles", token,
                               R"({"show_in_rankings":true})")
                  .status,
              204);
    return token;
  }
  // The business refusal of a reply ("" when it succeeded).
  static std::string refusal(const test::DevReply& r) {
    if (r.status >= 200 && r.status < 300) return "";
    json body = r.json();
    EXPECT_EQ(body.value("code", ""), "P0001") << r.body;
    return body.value("message", "?");
  }
  void advanceServer(long long ms) { server_.post("/_dev/clock", json{{"advance_ms", ms}}.dump()); }
  std::optional<PrivateLeague> named(const std::vector<PrivateLeague>& list,
                                     const std::string& name) {
    for (const auto& l : list)
      if (l.name == name) return l;
    return std::nullopt;
  }

  test::DevBackendProcess server_;
  test::TempDir dir_{"pexaro-liga-backend"};
  RankingService ranking_{LigaBackend::production()};
  LeagueService leagues_{LigaBackend::production()};
};

void expectRanked(const RankingData& b) {
  for (size_t i = 0; i < b.entries.size(); ++i) {
    EXPECT_EQ(b.entries[i].position, static_cast<int64_t>(i) + 1 + b.entries[0].position - 1);
    if (i > 0) EXPECT_LE(b.entries[i].xpTotal, b.entries[i - 1].xpTotal) << i;
    EXPECT_FALSE(b.entries[i].displayName().empty());
  }
}

TEST_F(LigaBackendTest, TheDemoStudentsPublicBoards) {
  const std::string me = signIn("aluna@pexaro.dev");
  ASSERT_FALSE(me.empty());

  RankingService::Request week;
  week.period = "week";
  auto national = runTask(ranking_.getRanking("nacional", week));
  ASSERT_TRUE(national);
  EXPECT_GE(national->participants, 60);
  ASSERT_EQ(national->entries.size(), 30u);
  expectRanked(*national);
  ASSERT_TRUE(national->me());
  EXPECT_EQ(national->me()->userId, me);
  ASSERT_TRUE(national->weekEndsAt);
  // The week ends at Monday 00:00 in Brasília.
  EXPECT_EQ(national->weekEndsAt->epochMs() % 86'400'000, 3 * 3'600'000);
  std::set<std::string> states;
  for (const auto& e : national->entries)
    if (e.stateCode) states.insert(*e.stateCode);
  EXPECT_GE(states.size(), 8u);

  RankingService::Request more = week;
  more.offset = 30;
  auto page = runTask(ranking_.getRanking("nacional", more));
  ASSERT_TRUE(page);
  ASSERT_FALSE(page->entries.empty());
  EXPECT_EQ(page->entries.front().position, 31);

  auto sp = runTask(ranking_.getRanking("estadual", {}));  // her state, from the profile row
  ASSERT_TRUE(sp);
  EXPECT_EQ(sp->stateCode, "SP");
  EXPECT_GE(sp->participants, 8);
  for (const auto& e : sp->entries) EXPECT_EQ(e.stateCode, "SP");
  expectRanked(*sp);
  // All time counts the account's XP.
  for (const auto& e : sp->entries) EXPECT_EQ(e.xpTotal, e.accountXp);

  for (int64_t tier : {0, 3, 5}) {
    RankingService::Request r = week;
    r.tier = tier;
    auto board = runTask(ranking_.getRanking("liga", r));
    ASSERT_TRUE(board) << tier;
    EXPECT_FALSE(board->entries.empty()) << tier;
    for (const auto& e : board->entries) EXPECT_EQ(e.tier, tier);
  }

  auto friends = runTask(ranking_.getRanking("amigos", week));
  ASSERT_TRUE(friends);
  EXPECT_GE(friends->participants, 11);
  EXPECT_TRUE(friends->currentUserInEntries());

  // The first national all-time load remembers her place; Today reads it from the copy.
  auto all = runTask(ranking_.getRanking("nacional", {}));
  ASSERT_TRUE(all && all->currentUser);
  EXPECT_FALSE(all->positionDelta);
  EXPECT_EQ(ranking_.getCachedNacionalPosition(), all->currentUser->position);
  EXPECT_TRUE(CacheService().getAllKeys().count("cache_ranking_prev_pos_nacional_" + me + "_v1"));
}

TEST_F(LigaBackendTest, TheSummaryAndTheWeeksEnd) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  auto summary = runTask(leagues_.getSummary(true));
  ASSERT_TRUE(summary);
  // Her level reached Ouro, and so did her league: the tier is the level's.
  EXPECT_EQ(summary->tier, 2);
  EXPECT_EQ(summary->tierFloor, 2025);
  EXPECT_EQ(summary->nextTierFloor, 7225);
  EXPECT_GE(summary->xp, 2400);
  EXPECT_GT(summary->tierProgress(), 0.0);
  EXPECT_LT(summary->tierProgress(), 1.0);
  EXPECT_EQ(summary->stateCode, "SP");
  EXPECT_TRUE(summary->ranked);
  ASSERT_EQ(summary->history.size(), 4u);
  EXPECT_GT(summary->history[0].weekStart.epochMs(), summary->history[1].weekStart.epochMs());
  // Her place among the Prata students that week, from the week's kept totals.
  EXPECT_GE(summary->history[0].position, 1);
  EXPECT_LE(summary->history[0].position, summary->history[0].participants);
  ASSERT_TRUE(summary->rank.slot("week", "nacional"));
  EXPECT_GE(summary->rank.slot("week", "nacional")->total, 60);
  EXPECT_TRUE(summary->rank.slot("all", "estadual")->pos);
  EXPECT_EQ(summary->weekEndsAt.epochMs() - summary->weekStart.epochMs(), 7LL * 86'400'000);

  // Past Sunday night the week just ended joins her history, the new week starts from nothing
  // of hers, and her tier stays.
  const long long toEnd = summary->weekEndsAt.epochMs() - g_get_real_time() / 1000;
  advanceServer(toEnd + 3'600'000);
  auto next = runTask(leagues_.getSummary(true));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->tier, 2);
  EXPECT_EQ(next->weekStart.epochMs(), summary->weekEndsAt.epochMs());
  EXPECT_EQ(next->weekXp, 0);
  ASSERT_EQ(next->history.size(), 5u);
  EXPECT_EQ(next->history[0].weekStart.epochMs(), summary->weekStart.epochMs());
  EXPECT_GE(next->history[0].xp, summary->weekXp);
  EXPECT_GT(next->history[0].participants, 0);
  RankingService::Request week;
  week.period = "week";
  week.forceRefresh = true;
  auto board = runTask(ranking_.getRanking("liga", week));
  ASSERT_TRUE(board && board->me());
  EXPECT_EQ(board->tier, 2);
  EXPECT_EQ(board->me()->tier, 2);
}

// At one instant of the server's clock every reply that names her tier or her week's XP names
// the same: the league summary, the boards, her profile document and Today's daily bars. Checked
// mid-week and again after the week turned, on a server of its own whose clock starts on
// Wednesday 30 December 2026 at 15:00 in Brasília (a week across the year's end).
TEST_F(LigaBackendTest, HerTierAndHerWeekAreOneFigureEverywhere) {
  constexpr int64_t kWednesdayMs = 1798653600000;
  test::DevBackendProcess fixed{test::DevBackendProcess::at(kWednesdayMs)};
  auto rpcAs = [&](const std::string& token, const std::string& name,
                   const json& params = json::object()) {
    return test::devRequest(fixed, "POST", "/rest/v1/rpc/" + name, token, params.dump());
  };
  std::string token = test::devSignIn(fixed, "aluna@pexaro.dev");
  ASSERT_FALSE(token.empty());
  auto check = [&](const std::string& when) {
    SCOPED_TRACE(when);
    fixed.post("/_dev/clock", json{{"advance_ms", 0}, {"freeze", true}}.dump());
    json summary = rpcAs(token, "get_my_league_summary").json();
    ASSERT_TRUE(summary.is_object());
    const std::string id =
        test::devRequest(fixed, "GET", "/auth/v1/user", token).json().value("id", "");
    json rows =
        test::devRequest(fixed, "GET",
                         "/rest/v1/user_profiles?select=username,xp,level&user_id=eq." + id, token)
            .json();
    ASSERT_TRUE(rows.is_array() && rows.size() == 1u);
    const json& profile = rows[0];
    json doc = rpcAs(token, "get_profile_showcase", {{"p_username", profile["username"]}}).json();
    ASSERT_TRUE(doc.is_object() && doc.contains("week"));
    json board =
        rpcAs(token, "get_league_ranking", {{"p_scope", "nacional"}, {"p_period", "week"}}).json();
    json mine =
        rpcAs(token, "get_league_ranking", {{"p_scope", "liga"}, {"p_period", "week"}}).json();
    json days = rpcAs(token, "get_my_daily_xp", {{"p_days", 7}}).json();
    fixed.post("/_dev/clock", json{{"advance_ms", 0}, {"freeze", false}}.dump());

    const int64_t level = profile["level"].get<int64_t>();
    EXPECT_EQ(summary["tier"].get<int64_t>(), static_cast<int64_t>(leagueTierForLevel(level)));
    EXPECT_EQ(summary["xp"], profile["xp"]);
    EXPECT_EQ(mine["tier"], summary["tier"]);
    EXPECT_EQ(mine["current_user"]["tier"], summary["tier"]);
    EXPECT_EQ(board["current_user"]["tier"], summary["tier"]);

    const int64_t weekXp = summary["week_xp"].get<int64_t>();
    EXPECT_EQ(doc["week"]["xp"].get<int64_t>(), weekXp);
    EXPECT_EQ(board["current_user"]["xp_total"].get<int64_t>(), weekXp);
    EXPECT_EQ(mine["current_user"]["xp_total"].get<int64_t>(), weekXp);
    // Today's bars from the week's Monday on add up to the same.
    const std::string monday = doc["week"]["start"].get<std::string>();
    int64_t fromDays = 0;
    for (const auto& d : days)
      if (d["day"].get<std::string>() >= monday) fromDays += d["xp"].get<int64_t>();
    EXPECT_EQ(fromDays, weekXp);
    // The week's first day in the profile is the league week's.
    EXPECT_EQ(summary["week_start"].get<std::string>().substr(0, 10), monday);
  };
  check("this week");
  json summary = rpcAs(token, "get_my_league_summary").json();
  EXPECT_GT(summary["week_xp"].get<int64_t>(), 0);
  // Wednesday noon of the next week, Brasília time.
  fixed.post("/_dev/clock", json{{"advance_ms", 7LL * 86'400'000 - 3LL * 3'600'000}}.dump());
  token = test::devSignIn(fixed, "aluna@pexaro.dev");  // the first token expired meanwhile
  check("the next week");
}

TEST_F(LigaBackendTest, TheSeededLeaguesAndWhatEachMemberSees) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  auto mine = runTask(leagues_.myLeagues());
  ASSERT_EQ(mine.size(), 2u);
  auto turma = named(mine, "3º ano B");
  auto cursinho = named(mine, "Cursinho Exatas");
  ASSERT_TRUE(turma && cursinho);
  EXPECT_TRUE(turma->isOwner());
  ASSERT_TRUE(turma->code);
  EXPECT_EQ(turma->code->size(), 8u);
  EXPECT_EQ(turma->memberCount, 12);
  EXPECT_FALSE(cursinho->isOwner());
  EXPECT_FALSE(cursinho->code);
  ASSERT_TRUE(turma->weekPosition);

  auto board = runTask(leagues_.board(turma->id, "week"));
  ASSERT_TRUE(board);
  EXPECT_EQ(board->scope, "privada");
  // Twelve members; aluno, 15 and not yet linked to a guardian, is never listed.
  EXPECT_EQ(board->entries.size(), 11u);
  ASSERT_TRUE(board->league);
  EXPECT_EQ(board->league->code, turma->code);

  // The boy of the class sees the league, never its code, and may not run its owner's actions.
  const std::string aluno = test::devSignIn(server_, "aluno@pexaro.dev");
  json his = rpcAs(aluno, "get_my_leagues").json();
  ASSERT_TRUE(his.is_array());
  ASSERT_EQ(his.size(), 1u);
  EXPECT_EQ(his[0]["name"], "3º ano B");
  EXPECT_TRUE(his[0]["code"].is_null());
  EXPECT_EQ(his[0]["role"], "member");
  json seen =
      rpcAs(aluno, "get_league_board", {{"p_league_id", turma->id}, {"p_period", "all"}}).json();
  EXPECT_TRUE(seen["league"]["code"].is_null());
  EXPECT_EQ(seen["entries"].size(), 11u);
  EXPECT_EQ(seen.dump().find(*turma->code), std::string::npos);
  const std::string memberId = his[0].value("id", "");
  struct Case {
    const char* procedure;
    json params;
    const char* code;
  };
  const std::vector<Case> cases = {
      {"rename_league", {{"p_league_id", memberId}, {"p_name", "Turma nova"}}, "not_owner"},
      {"rotate_league_code", {{"p_league_id", memberId}}, "not_owner"},
      {"kick_league_member",
       {{"p_league_id", memberId}, {"p_user_id", board->entries[0].userId}},
       "not_owner"},
      {"delete_league", {{"p_league_id", memberId}}, "not_owner"},
      {"get_league_board", {{"p_league_id", cursinho->id}, {"p_period", "week"}}, "not_member"},
      {"leave_league", {{"p_league_id", cursinho->id}}, "not_member"},
      // The age rule keeps him out of new leagues, with its own code.
      {"join_league", {{"p_code", "FYSK-2345"}}, "not_allowed"}};
  for (const auto& c : cases)
    EXPECT_EQ(refusal(rpcAs(aluno, c.procedure, c.params)), c.code) << c.procedure;
  // A full league refuses a student the rules let in.
  const std::string caio = classmate();
  EXPECT_EQ(refusal(rpcAs(caio, "join_league", {{"p_code", "FYSK-2345"}})), "league_full");
  EXPECT_EQ(runTask(leagues_.myLeagues()).size(), 2u);  // nothing changed
}

TEST_F(LigaBackendTest, CreateJoinRotateRemoveLeaveAndDelete) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  const std::vector<std::string> badNames = {"ab",
                                             "   ",
                                             "Liga do @ana",
                                             "www.liga.com.br",
                                             "Liga 11987654321",
                                             "Uma liga com um nome comprido demais"};
  for (const auto& name : badNames) {
    try {
      runTask(leagues_.create(name));
      ADD_FAILURE() << name;
    } catch (const LeagueException& e) {
      EXPECT_EQ(e.code(), "invalid_name") << name;
    }
  }
  PrivateLeague made = runTask(leagues_.create("  Grupo de Química "));
  EXPECT_EQ(made.name, "Grupo de Química");
  EXPECT_TRUE(made.isOwner());
  ASSERT_TRUE(made.code);
  const std::string code = *made.code;
  const std::string typed = formatLeagueCodeInput(code.substr(0, 4) + "-" + code.substr(4));

  // Wrong codes, then the right one refused for a while.
  const std::string aluno = classmate();
  for (const char* wrong : {"ZZZZ-ZZZZ", "ABC", "", "QQQQ2222", "WWWW3333"})
    EXPECT_EQ(refusal(rpcAs(aluno, "join_league", {{"p_code", wrong}})), "invalid_code") << wrong;
  EXPECT_EQ(refusal(rpcAs(aluno, "join_league", {{"p_code", typed}})), "rate_limited");
  advanceServer(11 * 60'000);
  json joined = rpcAs(aluno, "join_league", {{"p_code", typed}}).json();
  EXPECT_EQ(joined.value("name", ""), "Grupo de Química");
  EXPECT_TRUE(joined["code"].is_null());
  EXPECT_EQ(refusal(rpcAs(aluno, "join_league", {{"p_code", typed}})), "already_member");

  // A new code: the old one stops working, members stay.
  const std::string fresh = runTask(leagues_.rotateCode(made.id));
  EXPECT_EQ(fresh.size(), 8u);
  EXPECT_NE(fresh, code);
  auto board = runTask(leagues_.board(made.id, "week"));
  ASSERT_TRUE(board);
  EXPECT_EQ(board->entries.size(), 2u);
  EXPECT_EQ(runTask(leagues_.rename(made.id, "Química 3B")), "Química 3B");

  // Removing him; he can come back with the code.
  std::string alunoId;
  for (const auto& e : board->entries)
    if (!e.isCurrentUser) alunoId = e.userId;
  runTask(leagues_.kick(made.id, alunoId));
  EXPECT_EQ(rpcAs(aluno, "get_my_leagues").json().size(), 0u);
  EXPECT_EQ(refusal(rpcAs(aluno, "join_league", {{"p_code", code}})), "invalid_code");
  EXPECT_EQ(refusal(rpcAs(aluno, "join_league", {{"p_code", fresh}})), "");

  // The owner leaving hands the league to the oldest member, who may then delete it.
  runTask(leagues_.leave(made.id));
  EXPECT_FALSE(named(runTask(leagues_.myLeagues()), "Química 3B"));
  json his = rpcAs(aluno, "get_my_leagues").json();
  json owned;
  for (const auto& l : his)
    if (l["name"] == "Química 3B") owned = l;
  ASSERT_TRUE(owned.is_object());
  EXPECT_EQ(owned["role"], "owner");
  EXPECT_EQ(owned["code"], fresh);
  EXPECT_EQ(refusal(rpcAs(aluno, "delete_league", {{"p_league_id", made.id}})), "");
  EXPECT_EQ(refusal(rpcAs(aluno, "get_league_board", {{"p_league_id", made.id}})), "not_member");
}

// The owner's warning on removal says it: the code in force lets the person back, a new code keeps
// them out, and the members who stay are not touched either way.
TEST_F(LigaBackendTest, ARemovedMemberIsKeptOutByANewCode) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  auto turma = named(runTask(leagues_.myLeagues()), "3º ano B");
  ASSERT_TRUE(turma && turma->code);
  const std::string code = *turma->code;
  const std::string caio = classmate();
  const std::string rafa = classmate("rafa@pexaro.dev");
  ASSERT_EQ(refusal(rpcAs(caio, "join_league", {{"p_code", code}})), "");
  ASSERT_EQ(refusal(rpcAs(rafa, "join_league", {{"p_code", code}})), "");
  auto before = runTask(leagues_.board(turma->id, "week"));
  ASSERT_TRUE(before);
  std::string rafaId;
  for (const auto& e : before->entries)
    if (e.username == "rafa.souza") rafaId = e.userId;
  ASSERT_FALSE(rafaId.empty());

  auto seatsOf = [&](const std::string& token) {
    std::set<std::string> ids;
    for (const auto& l : rpcAs(token, "get_my_leagues").json()) ids.insert(l.value("id", ""));
    return ids;
  };
  auto kickRafa = [&] {
    runTask(leagues_.kick(turma->id, rafaId));
    EXPECT_EQ(seatsOf(rafa).count(turma->id), 0u);
    EXPECT_EQ(refusal(rpcAs(rafa, "get_league_board", {{"p_league_id", turma->id}})), "not_member");
  };
  kickRafa();
  // While the code holds, he may come back with it.
  EXPECT_EQ(refusal(rpcAs(rafa, "join_league", {{"p_code", code}})), "");
  kickRafa();

  const std::string fresh = runTask(leagues_.rotateCode(turma->id));
  ASSERT_EQ(fresh.size(), 8u);
  ASSERT_NE(fresh, code);
  for (const std::string& typed : {code, code.substr(0, 4) + "-" + code.substr(4)}) {
    const std::string refused = refusal(rpcAs(rafa, "join_league", {{"p_code", typed}}));
    EXPECT_EQ(refused, "invalid_code") << typed;
    EXPECT_EQ(LeagueException(refused).message(),
              "Código não encontrado. Confere com quem criou a liga.");
  }
  EXPECT_EQ(seatsOf(rafa).count(turma->id), 0u);

  // Caio and the seeded class stay, and still see no code.
  auto after = runTask(leagues_.board(turma->id, "week"));
  ASSERT_TRUE(after);
  EXPECT_EQ(after->entries.size(), before->entries.size() - 1);
  for (const auto& e : after->entries) EXPECT_NE(e.userId, rafaId);
  json caioSees = rpcAs(caio, "get_league_board", {{"p_league_id", turma->id}}).json();
  EXPECT_EQ(caioSees["entries"].size(), after->entries.size());
  EXPECT_TRUE(caioSees["league"]["code"].is_null());
  EXPECT_EQ(caioSees.dump().find(fresh), std::string::npos);
  EXPECT_EQ(refusal(rpcAs(caio, "join_league", {{"p_code", fresh}})), "already_member");

  // The owner lets him back by handing him the new code.
  EXPECT_EQ(refusal(rpcAs(rafa, "join_league", {{"p_code", fresh}})), "");
  EXPECT_EQ(seatsOf(rafa).count(turma->id), 1u);
}

TEST_F(LigaBackendTest, LeavingTheRankingsHidesTheStudentAndClosesLeagues) {
  const std::string me = signIn("aluna@pexaro.dev");
  ASSERT_FALSE(me.empty());
  runTask(UserProfileService::instance().getProfile());
  ASSERT_TRUE(runTask(UserProfileService::instance().updateShowInRankings(false)));
  RankingService::Request week;
  week.period = "week";
  auto board = runTask(ranking_.getRanking("nacional", week));
  ASSERT_TRUE(board);
  EXPECT_TRUE(board->viewerHidden);
  EXPECT_FALSE(board->me());
  for (const auto& e : board->entries) EXPECT_NE(e.userId, me);
  try {
    runTask(leagues_.create("Turma do Enem"));
    ADD_FAILURE();
  } catch (const LeagueException& e) {
    EXPECT_EQ(e.code(), "rankings_off");
  }
  auto summary = runTask(leagues_.getSummary(true));
  ASSERT_TRUE(summary);
  EXPECT_FALSE(summary->ranked);
}

TEST_F(LigaBackendTest, TheControllerOverTheServer) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  runTask(UserProfileService::instance().getProfile());
  LigaController::Deps deps = LigaController::Deps::production();
  deps.ranking = &ranking_;
  deps.leagues = &leagues_;
  LigaController controller(deps);
  auto settled = [&] {
    LigaSnapshot s = controller.snapshot();
    return !s.loading && s.summary && !s.myLeagues.empty() && (s.board || s.failed);
  };
  ASSERT_TRUE(runUntil(settled));
  EXPECT_EQ(controller.currentKey(), "estadual|week|SP");
  ASSERT_TRUE(controller.snapshot().board);

  controller.setScope(LigaScope::liga);
  ASSERT_TRUE(runUntil([&] { return controller.snapshot().board.has_value(); }));
  EXPECT_EQ(controller.snapshot().board->tier, 2);

  PrivateLeague made = runTask(controller.createLeague("Simulado de Sábado"));
  test::drainMainContext();
  ASSERT_TRUE(runUntil([&] { return controller.snapshot().board.has_value(); }));
  LigaSnapshot s = controller.snapshot();
  EXPECT_EQ(s.scope, LigaScope::privada);
  ASSERT_TRUE(s.league);
  EXPECT_EQ(s.league->name, "Simulado de Sábado");
  EXPECT_EQ(s.board->entries.size(), 1u);
  EXPECT_EQ(s.myLeagues.size(), 3u);

  runTask(controller.deleteLeague(made.id));
  test::drainMainContext();
  EXPECT_EQ(controller.snapshot().scope, LigaScope::nacional);
  EXPECT_EQ(controller.snapshot().myLeagues.size(), 2u);
  try {
    runTask(controller.joinLeague("ABCD-EFGH"));
    ADD_FAILURE();
  } catch (const LeagueException& e) {
    EXPECT_EQ(e.message(), "Código não encontrado. Confere com quem criou a liga.");
  }
}

}  // namespace
}  // namespace pexaro
