// The league records, the ranking and league services and the League controller on a fake
// clock, over a stand-in for the backend.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>

#include "core/async/completer.h"
#include "core/net/http_client.h"
#include "core/services/cache_service.h"
#include "core/supabase/backend_exception.h"
#include "features/pages/liga/controllers/liga_controller.h"
#include "features/pages/liga/models/br_states.h"
#include "features/pages/liga/models/league_models.h"
#include "features/pages/liga/models/ranking_data.h"
#include "features/pages/liga/services/league_service.h"
#include "features/pages/liga/services/liga_today_source.h"
#include "features/pages/liga/services/ranking_service.h"
#include "features/pages/liga/utils/liga_texts.h"
#include "support/fake_clock.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;

// The value is a by-value parameter, so it is copied into the coroutine's own frame. The task can
// then be awaited after the temporary or lambda that supplied the JSON is gone. The other helpers
// here take their arguments by value too.
Task<json> ligaReply(json value) {
  co_return value;
}
Task<json> ligaOffline() {
  throw HttpError(HttpError::Kind::connection, "offline (test)");
  // Never reached, but the co_return is what makes this function a coroutine. Without it the throw
  // would happen at the call itself, while the task is being made, and not inside the task where a
  // real network error would surface. ligaRejected ends the same way.
  co_return json();
}
// Takes the code first and the message second, while PostgrestException is built with the message
// first. Keep the two orders apart when adding cases: for a business refusal the league code, such
// as "invalid_code", travels in the message.
Task<json> ligaRejected(std::string code, std::string message) {
  throw PostgrestException(message, code, "", "", 400);
  co_return json();
}
// Stays suspended until the test completes the gate, which lets a test look at the state while a
// request is in flight and choose the order in which replies land. The shared_ptr parameter keeps
// the Completer alive for as long as the task waits on it.
Task<json> ligaGated(std::shared_ptr<Completer<json>> gate) {
  co_return co_await gate->future();
}
Task<std::optional<std::string>> ligaState(std::optional<std::string> code) {
  co_return code;
}

// A page of `count` rows from `first`, of a board of `participants`, the user at `myPos`.
json boardJson(int first, int count, int participants, int myPos = 0,
               const std::string& scope = "nacional", const std::string& period = "all") {
  json rows = json::array();
  for (int i = 0; i < count; ++i) {
    const int pos = first + i;
    // Each value follows from the position, so tests can predict a row: position 5 is "u5" with
    // 9950 XP. With the default myPos of 0 no row is flagged, because the boards built here start
    // at position 1 or later.
    rows.push_back({{"position", pos},
                    {"user_id", "u" + std::to_string(pos)},
                    {"name", "Aluno " + std::to_string(pos)},
                    {"username", "aluno" + std::to_string(pos)},
                    {"xp_total", 10000 - pos * 10},
                    {"is_current_user", pos == myPos}});
  }
  json out{{"entries", rows}, {"participants", participants}, {"scope", scope}, {"period", period}};
  // The user's own record is added whenever myPos is positive, even if that place is not on the
  // page: boardJson(1, 3, 40, 7) has rows 1 to 3, none of them flagged, and a current_user at 7
  // with 9930 XP. Its user_id is "me", not "u7", and the gap to the next place is a fixed 11, even
  // for first place.
  if (myPos > 0)
    out["current_user"] = {{"position", myPos},
                           {"user_id", "me"},
                           {"name", "Eu"},
                           {"xp_total", 10000 - myPos * 10},
                           {"is_current_user", true},
                           {"xp_next_position", 11}};
  return out;
}

// The backend as the league services see it: procedures answer what the test says and are
// counted with their parameters.
class LigaWire {
 public:
  std::optional<std::string> user = "u1";
  // Two sources for the user's state: profileState is answered at once, storedState comes through
  // a task, and each read of the latter is counted in stateReads. Both start empty, so a state
  // board has no state unless a test gives one.
  std::optional<std::string> profileState;
  std::optional<std::string> storedState;
  // Scripted answers by procedure name. A name without an entry behaves like a lost connection, so
  // a test that forgets one gets a failed load and not a crash.
  std::map<std::string, std::function<Task<json>(json)>> procs;
  // Tests read this with operator[], which gives 0 for a procedure that was never called. Clearing
  // it resets the counts only; the parameters in sent stay.
  std::map<std::string, int> calls;
  std::vector<std::pair<std::string, json>> sent;
  int stateReads = 0;
  std::vector<int64_t> nacionalChecks, estadualChecks;

  void reply(const std::string& name, json value) {
    // The stored lambda is a plain function that hands a copy to the coroutine. A pending task
    // therefore holds nothing of the lambda, and a test may replace the entry while an earlier
    // request is still waiting.
    procs[name] = [value](json) { return ligaReply(value); };
  }
  void offline(const std::string& name) {
    procs[name] = [](json) { return ligaOffline(); };
  }
  void reject(const std::string& name, std::string code, std::string message) {
    procs[name] = [code, message](json) { return ligaRejected(code, message); };
  }
  // Returns the parameters in the order the calls were made, so back() is the latest request. It
  // is empty if the procedure was never called, and back() on an empty vector is undefined: make
  // sure a call has gone out first.
  std::vector<json> paramsOf(const std::string& name) const {
    std::vector<json> out;
    for (const auto& [n, p] : sent)
      if (n == name) out.push_back(p);
    return out;
  }

  // The callbacks capture this and read the members when they are called, not when the backend is
  // made. That is why a test can sign the user out, change the state or swap a reply after the
  // services exist. It also means that the wire must stay at its address and outlive them.
  LigaBackend backend() {
    LigaBackend b;
    b.currentUserId = [this] { return user; };
    b.rpc = [this](std::string name, json p) -> Task<json> {
      // Counted before the reply is looked up, so offline, rejected and still waiting requests
      // count as well. A test that expects no new request compares this number before and after.
      ++calls[name];
      // Stores a copy, because p itself is moved into the scripted procedure below.
      sent.emplace_back(name, p);
      auto it = procs.find(name);
      if (it == procs.end()) return ligaOffline();
      return it->second(std::move(p));
    };
    b.profileStateCode = [this] { return profileState; };
    b.fetchStateCode = [this](std::string) {
      ++stateReads;
      return ligaState(storedState);
    };
    b.nacionalRankingCheck = [this](int64_t p) { nacionalChecks.push_back(p); };
    b.estadualRankingCheck = [this](int64_t p) { estadualChecks.push_back(p); };
    return b;
  }
};

class LigaTest : public ::testing::Test {
 protected:
  // SetUp runs after the fixture's members are built, so the two services already exist when the
  // stores are opened. Their first use of the cache has to come later, from a test body.
  void SetUp() override { test::useFreshLocalStores(dir_.path()); }
  void TearDown() override {
    // Work still queued on the main loop runs first, while the stores are open. Closing them
    // before the drain would let a late callback reach a closed store.
    test::drainMainContext();
    test::closeLocalStores();
  }
  void advance(int64_t ms) { clock_.advance(std::chrono::milliseconds(ms)); }

  // The declaration order matters. Members are built from top to bottom and destroyed in reverse,
  // so the clock and the wire are there before the services and outlast them. The services get no
  // clock as an argument, yet their copies age when this one is advanced.
  test::FakeClock clock_;
  test::TempDir dir_{"pexaro-liga"};
  LigaWire wire_;
  RankingService ranking_{wire_.backend()};
  LeagueService leagues_{wire_.backend()};
};

// ---- records

TEST(RankingRecords, ExactAndCompactXpLabels) {
  // The dot groups thousands and the sign is not counted as a digit: -999 stays ungrouped while
  // -1500 becomes "-1.500".
  const std::vector<std::pair<int64_t, std::string>> exact = {
      {0, "0"},          {999, "999"},           {1000, "1.000"},
      {12345, "12.345"}, {1234567, "1.234.567"}, {-1500, "-1.500"},
      {-999, "-999"},    {100000, "100.000"}};
  for (const auto& [n, text] : exact) EXPECT_EQ(formatXpExact(n), text) << n;

  // Here the dot is the decimal mark, unlike in the exact label. 999949 is 999.949 thousand and
  // shows as 999.9K, but 999950 would round to 1000.0K, so it moves up to 1.0M. 1250000 is exactly
  // 1.25 million and must give 1.3: ties round up, while printf's "%.1f" would usually round that
  // tie to the even 1.2.
  const std::vector<std::pair<int64_t, std::string>> compact = {
      {0, "0 XP"},
      {950, "950 XP"},
      {999, "999 XP"},
      {1000, "1.0K XP"},
      {12345, "12.3K XP"},
      {999949, "999.9K XP"},
      // The unit follows the rounded value.
      {999950, "1.0M XP"},
      {999999, "1.0M XP"},
      {1000000, "1.0M XP"},
      {1234567, "1.2M XP"},
      {1250000, "1.3M XP"}};
  for (const auto& [n, text] : compact) EXPECT_EQ(compactXpLabel(n), text) << n;

  RankingEntry e;
  e.xpTotal = 12345;
  EXPECT_EQ(e.xpLabel(), "12.3K XP");
  EXPECT_EQ(e.xpExactLabel(), "12.345 XP");
}

TEST(RankingRecords, DisplayNameFallsBackToUsernameThenUsuario) {
  struct Case {
    std::string name, username, shown;
  };
  // The name is trimmed before it is tested, so spaces or a tab alone count as no name. The
  // username gets an "@" in front, and "Usuário" is used when both are blank. Markup in a name
  // passes through as plain characters; this method does not escape or strip it.
  const std::vector<Case> cases = {{"  Ana Souza ", "ana", "Ana Souza"},
                                   {"   ", "ana", "@ana"},
                                   {"", "", "Usuário"},
                                   {"\t", "", "Usuário"},
                                   {"<b>Léo</b>", "leo", "<b>Léo</b>"}};
  for (const auto& c : cases) {
    RankingEntry e;
    e.name = c.name;
    e.username = c.username;
    EXPECT_EQ(e.displayName(), c.shown) << "'" << c.name << "'";
  }
}

TEST(RankingRecords, ReplyDefaultsMeAndClampedTiers) {
  RankingData empty = RankingData::fromJson(Json::object());
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_EQ(empty.scope, "nacional");
  EXPECT_EQ(empty.period, "all");
  EXPECT_EQ(empty.participants, 0);
  EXPECT_FALSE(empty.me());

  // Mixes what a reply may get wrong. Of five entries, the one with a numeric name and the bare
  // string are dropped, leaving a, b and d. Tiers are clamped to 0..5, so 9 becomes 5 and -1
  // becomes 0, and 1500.9 XP is cut to 1500, not rounded.
  Json j = Json::parse(R"({
    "entries": [
      {"position": 1, "user_id": "a", "tier": 9, "xp_total": 1500.9},
      {"position": 2, "user_id": "b", "tier": -1, "is_current_user": true},
      {"position": 3, "user_id": "c", "name": 42},
      "not a row",
      {"position": 4, "user_id": "d", "tier": 3}
    ],
    "participants": 80.0, "week_ends_at": "not a date", "tier": 2,
    "league": "not an object"
  })");
  RankingData d = RankingData::fromJson(j);
  // Malformed rows are left out; the rest keep their order.
  ASSERT_EQ(d.entries.size(), 3u);
  EXPECT_EQ(d.entries[0].tier, 5);
  EXPECT_EQ(d.entries[0].xpTotal, 1500);
  EXPECT_EQ(d.entries[1].tier, 0);
  EXPECT_EQ(d.entries[2].userId, "d");
  EXPECT_EQ(d.participants, 80);
  // An unreadable date or league only leaves its own field empty. It does not cost the reader the
  // whole board.
  EXPECT_FALSE(d.weekEndsAt);
  EXPECT_FALSE(d.league);
  // Without current_user, me is the flagged row.
  ASSERT_TRUE(d.me());
  EXPECT_EQ(d.me()->userId, "b");
  EXPECT_TRUE(d.currentUserInEntries());

  // A current_user record wins over a flagged row: me moves from b at place 2 to the record at 57,
  // although the record carries no is_current_user. The gap is read from the same record, which is
  // how 40 reaches the board's xpNextPosition.
  j["current_user"] = {{"position", 57}, {"user_id", "me"}, {"xp_next_position", 40}};
  d = RankingData::fromJson(j);
  EXPECT_EQ(d.me()->position, 57);
  EXPECT_EQ(d.xpNextPosition, 40);

  // Only a wrong overall shape throws: a reply that is not an object, or entries that is not a
  // list. An empty object is accepted above as an empty board.
  EXPECT_THROW(RankingData::fromJson(Json::array()), RecordFormatError);
  EXPECT_THROW(RankingData::fromJson(Json{{"entries", "x"}}), RecordFormatError);
}

TEST(RankingRecords, JsonRoundTripKeepsTheGapAndDropsLeagueAndDelta) {
  Json j = boardJson(1, 3, 40, 7, "estadual", "week");
  j["state_code"] = "SP";
  j["current_user"]["ahead_username"] = "bia";
  j["week_ends_at"] = "2025-01-06T03:00:00Z";
  j["league"] = {{"id", "L1"}, {"name", "3º ano B"}};
  // The second argument sets positionDelta. It is filled here, and the league is asserted present,
  // so that their absence after the round trip shows that toJson left them out and not that they
  // were empty from the start.
  RankingData d = RankingData::fromJson(j).copyWith(std::nullopt, -2);
  ASSERT_TRUE(d.league);
  RankingData back = RankingData::fromJson(d.toJson());
  EXPECT_EQ(back.entries, d.entries);
  EXPECT_EQ(back.xpNextPosition, 11);
  EXPECT_EQ(back.aheadUsername, "bia");
  EXPECT_EQ(back.stateCode, "SP");
  EXPECT_EQ(back.period, "week");
  ASSERT_TRUE(back.weekEndsAt);
  EXPECT_EQ(back.weekEndsAt->epochMs(), d.weekEndsAt->epochMs());
  EXPECT_FALSE(back.league);
  EXPECT_FALSE(back.positionDelta);
  // Rows are equal by user and position only.
  RankingEntry a = back.entries[0];
  // A changed name must not make the row unequal. The comparison of whole entry lists above
  // therefore proves users and positions, not names or XP.
  a.name = "Outro nome";
  EXPECT_EQ(a, back.entries[0]);
}

TEST(RankingRecords, StateNamesMatchExactUpperCaseCodes) {
  EXPECT_EQ(brStateName("DF"), "Distrito Federal");
  EXPECT_EQ(brStateName("SP"), "São Paulo");
  // The lookup does not fold case, and a code it does not know comes back as it was given, so
  // callers always get some text to show.
  EXPECT_EQ(brStateName("sp"), "sp");
  EXPECT_EQ(brStateName("XX"), "XX");
}

TEST(LeagueRecords, SummaryProgressAndDefaults) {
  // A fixed now is passed in because a summary without a week end gets one computed from it:
  // exactly seven days later.
  const DateTime now = DateTime::utc(2025, 1, 1, 12);
  LeagueSummary bare = LeagueSummary::fromJson(Json::object(), now);
  // Without a next floor there is no distance to report, and the bar counts as full.
  EXPECT_FALSE(bare.xpToNextTier());
  EXPECT_DOUBLE_EQ(bare.tierProgress(), 1.0);
  EXPECT_TRUE(bare.ranked);
  EXPECT_EQ(bare.weekEndsAt.epochMs() - now.epochMs(), 7LL * 86'400'000);
  EXPECT_FALSE(bare.rank.slot("week", "nacional"));

  struct Case {
    int64_t floor, next, xp;
    double progress;
    int64_t left;
  };
  // Progress is (xp - floor) / (next - floor), held within 0..1: for 150 XP it is 50 / 200 = 0.25.
  // The remaining XP is measured from xp and not from the floor, so 50 XP leaves 250, and it stops
  // at 0 when xp is past the next floor.
  const std::vector<Case> cases = {{100, 300, 150, 0.25, 150},
                                   {100, 300, 50, 0.0, 250},
                                   {100, 300, 400, 1.0, 0},
                                   {400, 2025, 400, 0.0, 1625}};
  for (const auto& c : cases) {
    LeagueSummary s = LeagueSummary::fromJson(
        Json{{"tier_floor", c.floor}, {"next_tier_floor", c.next}, {"xp", c.xp}}, now);
    EXPECT_DOUBLE_EQ(s.tierProgress(), c.progress) << c.xp;
    EXPECT_EQ(s.xpToNextTier(), c.left) << c.xp;
  }

  LeagueSummary full = LeagueSummary::fromJson(Json::parse(R"({
    "tier": 7, "rank": {"week": {"nacional": {"pos": 12, "total": 60}, "estadual": 3},
                        "all": {"liga": {"total": 14}}},
    "history": [{"week_start": "2024-12-23T03:00:00Z", "xp": 310.5, "position": 4,
                 "participants": 14}, {"week_start": "?"}]
  })"),
                                               now);
  EXPECT_EQ(full.tier, 5);
  ASSERT_TRUE(full.rank.slot("week", "nacional"));
  EXPECT_EQ(full.rank.slot("week", "nacional")->pos, 12);
  EXPECT_EQ(full.rank.slot("week", "nacional")->total, 60);
  // A slot that is not an object counts as missing, while a slot with only a total exists with an
  // empty pos. Callers must test both the slot and its pos before they show a place.
  EXPECT_FALSE(full.rank.slot("week", "estadual"));  // not an object
  ASSERT_TRUE(full.rank.slot("all", "liga"));
  EXPECT_FALSE(full.rank.slot("all", "liga")->pos);
  // Unlike malformed board rows, a week with an unreadable start stays in the history, with its
  // start at the epoch.
  ASSERT_EQ(full.history.size(), 2u);
  EXPECT_EQ(full.history[0].xp, 310);
  EXPECT_EQ(full.history[1].weekStart.epochMs(), 0);
}

TEST(LeagueRecords, CodeLabelsAndTheJoinBoxFormatter) {
  PrivateLeague l;
  EXPECT_EQ(l.codeLabel(), "");
  // The dash is put in only for an eight-character code. The seven-character one below is returned
  // as stored, without a guess at where to split it.
  l.code = "ABCD2345";
  EXPECT_EQ(l.codeLabel(), "ABCD-2345");
  l.code = "ABC2345";
  EXPECT_EQ(l.codeLabel(), "ABC2345");

  // Letters are raised to upper case, and what is not an ASCII letter, a digit or a dash is
  // dropped: "ação" loses its two accented letters and gives "AO". A typed dash is kept but none
  // is added, so "ab12 cd34" has no dash in the result. Longer input is cut after the length of
  // "ABCD-EFGH".
  const std::vector<std::pair<std::string, std::string>> typed = {
      {"abcd-efgh", "ABCD-EFGH"},  {"ab12 cd34", "AB12CD34"},       {"ação", "AO"},
      {"ab.cd_ef!gh", "ABCDEFGH"}, {"abcd-efgh-ijkl", "ABCD-EFGH"}, {"", ""}};
  for (const auto& [in, out] : typed) EXPECT_EQ(formatLeagueCodeInput(in), out) << in;
}

TEST(LeagueRecords, ErrorCodesGiveTheirMessages) {
  // not_owner and not_member share one text, and a code the table does not know gets the same text
  // as "unknown". toString still shows the code received, so the two can be told apart in a log.
  const std::vector<std::pair<std::string, std::string>> table = {
      {"invalid_name", "Esse nome não vale. Use de 3 a 30 caracteres, sem telefone, link ou @."},
      {"invalid_code", "Código não encontrado. Confere com quem criou a liga."},
      {"already_member", "Você já está nessa liga."},
      {"league_full", "Essa liga está cheia."},
      {"rankings_off", "Você está fora dos rankings. Ative em Configurações para usar ligas."},
      {"rate_limited", "Muitas tentativas seguidas. Espere um pouco e tente de novo."},
      {"not_owner", "Você não pode fazer isso nessa liga."},
      {"not_member", "Você não pode fazer isso nessa liga."},
      {"not_allowed", "Sua conta não pode usar ligas agora."},
      {"unknown", "Não deu certo agora. Tenta de novo daqui a pouco."},
      {"something_new", "Não deu certo agora. Tenta de novo daqui a pouco."}};
  for (const auto& [code, message] : table) {
    LeagueException e(code);
    EXPECT_EQ(e.message(), message) << code;
    EXPECT_EQ(e.toString(), "LeagueException(" + code + ")");
  }
}

// ---- tab texts

TEST(LigaTexts, CountdownsToTheWeeksEnd) {
  const int64_t now = 1'735'732'800'000;
  // Units are cut, never rounded up: 45min 59s reads "45min" and 47h 59min reads "1d 23h". Below
  // one minute, and after the end, the text is "fechando agora". From one day on the minutes
  // disappear, but a zero in the smaller unit stays, as in "1h 0min".
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {-5'000, "fechando agora"},
      {30'000, "fechando agora"},
      {59'999, "fechando agora"},
      {60'000, "1min"},
      {45 * 60'000 + 59'000, "45min"},
      {3'600'000, "1h 0min"},
      {3 * 3'600'000 + 7 * 60'000, "3h 7min"},
      {25 * 3'600'000, "1d 1h"},
      {47 * 3'600'000 + 59 * 60'000, "1d 23h"},
      {2 * 86'400'000 + 5 * 3'600'000, "2d 5h"}};
  for (const auto& [ahead, text] : cases) EXPECT_EQ(ligaCountdown(now + ahead, now), text) << ahead;
}

TEST(LigaTexts, DayLabelsAndWeekRangesOnTheBrasiliaCalendar) {
  // Monday 8 December 00:00 in Brasília, read back as UTC and as a local value.
  const DateTime monday = DateTime::utc(2025, 12, 8, 3);
  EXPECT_EQ(ligaDayLabel(monday), "8 dez");
  EXPECT_EQ(ligaDayLabel(monday.toLocal()), "8 dez");
  EXPECT_EQ(ligaWeekRange(monday), "8 dez a 14 dez");
  // The range ends six days after its start, the last day of the week and not the next Monday, so
  // 29 December runs to 4 January across the year.
  EXPECT_EQ(ligaWeekRange(DateTime::utc(2025, 12, 29, 3)), "29 dez a 4 jan");
  // At 02:59 UTC on 1 March it is still 23:59 on 28 February in Brasília, which is three hours
  // behind. A label taken from the UTC date would be a day late.
  EXPECT_EQ(ligaDayLabel(DateTime::utc(2025, 3, 1, 2, 59)), "28 fev");
  // The history's week start arrives as an instant; a device in another zone reads the same day.
  const char* tz = std::getenv("TZ");
  // Copied at once, because setenv may invalidate the pointer that getenv returned. After the loop
  // tz is only tested for null, never read.
  const std::string saved = tz ? tz : "";
  // Manaus is the telling zone: 03:00 UTC is 23:00 on 7 December there, so a label made from the
  // device's calendar would read "7 dez". In Tokyo and UTC the date is the 8th either way.
  for (const char* zone : {"America/Manaus", "Asia/Tokyo", "UTC"}) {
    setenv("TZ", zone, 1);
    tzset();
    LeagueWeekResult w = LeagueWeekResult::fromJson(Json{{"week_start", "2025-12-08T03:00:00Z"}});
    EXPECT_EQ(ligaDayLabel(w.weekStart), "8 dez") << zone;
  }
  // The zone belongs to the whole process, so it is put back for the tests that follow, and a
  // variable that was unset is unset again rather than left empty. The loop uses EXPECT and not
  // ASSERT, since an early return would skip this step.
  if (tz)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(LigaTexts, TiersLevelsStreaksAndTheLadder) {
  // Indexes outside the ladder are clamped to its ends, so a stray tier number gets a name instead
  // of reading past the table.
  EXPECT_STREQ(ligaTierFromIndex(-3).name, "Bronze");
  EXPECT_STREQ(ligaTierFromIndex(7).name, "Mestre");
  EXPECT_EQ(ligaTierFromIndex(3).colour, 0xA0E9E0u);
  // The floors agree with 25 × (level - 1)² XP: level 5 needs 25 × 16 = 400 and level 18 needs 25
  // × 289 = 7.225. If the level curve changes, these lines and the level cases below must change
  // together.
  const std::vector<std::pair<int, std::string>> ladder = {
      {0, "Onde todo mundo começa"},           {1, "A partir do nível 5 · 400 XP"},
      {2, "A partir do nível 10 · 2.025 XP"},  {3, "A partir do nível 18 · 7.225 XP"},
      {4, "A partir do nível 30 · 21.025 XP"}, {5, "A partir do nível 50 · 60.025 XP"}};
  for (const auto& [tier, line] : ladder) EXPECT_EQ(ligaLadderLine(ligaTierFromIndex(tier)), line);
  // Pairs around the edges: 24 XP is still level 1 and 25 is level 2, 399 is level 4 and 400 is
  // level 5. Negative XP is level 1, not 0 or less.
  const std::vector<std::pair<int64_t, int64_t>> levels = {{-5, 1},  {0, 1},   {24, 1},   {25, 2},
                                                           {399, 4}, {400, 5}, {2025, 10}};
  for (const auto& [xp, level] : levels) EXPECT_EQ(ligaLevelOf(xp), level) << xp;
  EXPECT_EQ(ligaStreakLabel(1), "1 dia");
  EXPECT_EQ(ligaStreakLabel(2), "2 dias");
}

LigaSnapshot snapOf(LigaScope scope, LigaPeriod period) {
  LigaSnapshot s;
  s.scope = scope;
  s.period = period;
  return s;
}

TEST(LigaTexts, TheSixEmptyBoards) {
  struct Case {
    LigaSnapshot snap;
    LigaEmptyKind kind;
    std::string title, action;
  };
  LigaSnapshot failed = snapOf(LigaScope::amigos, LigaPeriod::week);
  failed.failed = true;
  LigaSnapshot withOwnState = snapOf(LigaScope::estadual, LigaPeriod::all);
  withOwnState.myState = "SP";
  // Several cases fit more than one kind and so fix the precedence. The failed board is also a
  // friends board, yet failure wins. The private week and the friends' all-time board get the text
  // of their scope, not that of their period. A state board asks for a state only while none is
  // known; once the user's own is there, the period decides.
  const std::vector<Case> cases = {
      {failed, LigaEmptyKind::failed, "Não deu para carregar o quadro", "Tentar de novo"},
      {snapOf(LigaScope::estadual, LigaPeriod::week), LigaEmptyKind::noState, "Escolha um estado",
       "Escolher estado"},
      {snapOf(LigaScope::privada, LigaPeriod::week), LigaEmptyKind::privada,
       "Ninguém pontuou ainda", ""},
      {snapOf(LigaScope::amigos, LigaPeriod::all), LigaEmptyKind::amigos, "Ninguém por aqui ainda",
       "Ver quem eu sigo"},
      {withOwnState, LigaEmptyKind::allTime, "Nenhum aluno no ranking ainda", ""},
      {snapOf(LigaScope::liga, LigaPeriod::week), LigaEmptyKind::week,
       "Ninguém pontuou esta semana ainda", "Responder questões"}};
  for (const auto& c : cases) {
    LigaEmptyState e = ligaEmptyState(c.snap);
    EXPECT_EQ(e.kind, c.kind) << c.title;
    EXPECT_EQ(e.title, c.title);
    EXPECT_EQ(e.actionLabel, c.action) << c.title;
  }
}

// The me card's tier line and bar. Tiers move when the week closes, so a student can hold the
// next tier's XP already: the line then reads 0 XP to go over a full bar until the move.
TEST(LigaTexts, MeCardTierLineAndBarAcrossTheTier) {
  struct Case {
    const char* name;
    Json summary;
    const char* line;
    double bar;
  };
  // In the first case 2025 - 1645 = 380 XP are left and the bar is (1645 - 400) / (2025 - 400) =
  // 1245 / 1625. The next league's name comes from the tier index plus one, so tier 1 points to
  // Ouro. With both floors at 400 the span is zero: the bar is then full, while the text still
  // counts 400 - 10 = 390.
  const std::vector<Case> cases = {
      {"inside the tier",
       {{"tier", 1}, {"xp", 1645}, {"tier_floor", 400}, {"next_tier_floor", 2025}},
       "Faltam 380 XP para a Liga Ouro",
       1245.0 / 1625.0},
      {"at its floor",
       {{"tier", 1}, {"xp", 400}, {"tier_floor", 400}, {"next_tier_floor", 2025}},
       "Faltam 1.625 XP para a Liga Ouro",
       0.0},
      {"one short of the next",
       {{"tier", 1}, {"xp", 2024}, {"tier_floor", 400}, {"next_tier_floor", 2025}},
       "Faltam 1 XP para a Liga Ouro",
       1624.0 / 1625.0},
      {"exactly the next floor, before the week closes",
       {{"tier", 1}, {"xp", 2025}, {"tier_floor", 400}, {"next_tier_floor", 2025}},
       "Faltam 0 XP para a Liga Ouro",
       1.0},
      {"past the next floor, before the week closes",
       {{"tier", 1}, {"xp", 3100}, {"tier_floor", 400}, {"next_tier_floor", 2025}},
       "Faltam 0 XP para a Liga Ouro",
       1.0},
      {"no next floor below the top",
       {{"tier", 2}, {"xp", 3000}, {"tier_floor", 2025}},
       "Faltam 0 XP para a Liga Platina",
       1.0},
      {"floors out of order",
       {{"tier", 0}, {"xp", 10}, {"tier_floor", 400}, {"next_tier_floor", 400}},
       "Faltam 390 XP para a Liga Prata",
       1.0},
      {"the top tier",
       {{"tier", 5}, {"xp", 70000}, {"tier_floor", 60025}},
       "Você está na Liga mais alta.",
       1.0},
      {"a tier past the top", {{"tier", 8}, {"xp", 70000}}, "Você está na Liga mais alta.", 1.0},
  };
  for (const Case& c : cases) {
    const LeagueSummary s = LeagueSummary::fromJson(c.summary);
    EXPECT_EQ(ligaProgressText(s), c.line) << c.name;
    EXPECT_DOUBLE_EQ(s.tierProgress(), c.bar) << c.name;
  }
}

TEST(LigaTexts, ContextLinesChipsCountsAndHints) {
  LigaSnapshot s = snapOf(LigaScope::estadual, LigaPeriod::week);
  s.myState = "SP";
  EXPECT_EQ(ligaContextLabel(s), "em São Paulo");
  EXPECT_EQ(ligaStateChipLabel(s), "SP");
  // A state picked for the board comes before the user's own, in the context line and on the chip
  // alike. The chip falls back to "Estado" only when there is neither.
  s.stateCode = "RJ";
  EXPECT_EQ(ligaContextLabel(s), "em Rio de Janeiro");
  EXPECT_EQ(ligaStateChipLabel(s), "RJ");
  EXPECT_EQ(ligaStateChipLabel(snapOf(LigaScope::nacional, LigaPeriod::week)), "Estado");
  s = snapOf(LigaScope::liga, LigaPeriod::week);
  s.tier = 4;
  EXPECT_EQ(ligaContextLabel(s), "na Liga Diamante");
  // Without a chosen tier the one in the summary is used, 2 here. With neither, as in the fresh
  // snapshot below, the shown tier is 0.
  s.tier.reset();
  s.summary = LeagueSummary::fromJson(Json{{"tier", 2}, {"week_xp", 0}});
  EXPECT_EQ(ligaContextLabel(s), "na Liga Ouro");
  EXPECT_EQ(ligaShownTier(snapOf(LigaScope::nacional, LigaPeriod::week)), 0);
  EXPECT_EQ(ligaParticipantsLabel(0), "");
  EXPECT_EQ(ligaParticipantsLabel(1), "1 no quadro");
  EXPECT_EQ(ligaParticipantsLabel(57), "57 no quadro");

  // Hints: the gap to the place above, the leader, and the nudge to enter the week's board.
  Json j = boardJson(1, 3, 40, 4);
  j["current_user"]["xp_next_position"] = 120;
  j["current_user"]["ahead_username"] = "ana";
  s.board = RankingData::fromJson(j);
  EXPECT_EQ(ligaHint(s).text, "Faltam 120 XP para passar @ana.");
  j["current_user"].erase("ahead_username");
  s.board = RankingData::fromJson(j);
  EXPECT_EQ(ligaHint(s).text, "Faltam 120 XP para passar.");
  // boardJson gives first place a gap of 11 too, so these cases also show that the place is looked
  // at before the gap. Alone on the board there is no hint at all; with a second participant the
  // same place earns the leader's text.
  s.board = RankingData::fromJson(boardJson(1, 1, 1, 1));
  EXPECT_EQ(ligaHint(s).kind, LigaHintKind::none);
  s.board = RankingData::fromJson(boardJson(1, 2, 2, 1));
  EXPECT_EQ(ligaHint(s).text, "Você lidera este quadro.");
  // No myPos means the user is not on the board. That brings the call to practise on the weekly
  // board, and nothing on the all-time one.
  s.board = RankingData::fromJson(boardJson(1, 3, 3));
  EXPECT_EQ(ligaHint(s).actionLabel, "Praticar");
  s.period = LigaPeriod::all;
  EXPECT_EQ(ligaHint(s).kind, LigaHintKind::none);

  PrivateLeague l;
  l.name = "3º ano B";
  EXPECT_EQ(
      ligaInvitation(l, "ABCD-2345", "https://app.pexaro.com.br"),
      "Entra na minha liga \"3º ano B\" no Pexaro! Abra a aba Liga, toque em \"Entrar\" e use "
      "o código ABCD-2345. https://app.pexaro.com.br");
}

// ---- ranking service

TEST_F(LigaTest, BoardKeysByScopeQualifierAndUser) {
  struct Case {
    std::string scope, period;
    std::optional<std::string> state;
    std::optional<int64_t> tier;
    std::optional<std::string> user;
    std::string key;
  };
  // The third part of the key is the state on state boards, the tier on league boards and "-"
  // where there is none. The last part is the user, or "anon" when signed out, which keeps two
  // accounts on one device from reading each other's boards.
  const std::vector<Case> cases = {
      {"estadual", "all", "SP", std::nullopt, "u1", "ranking_estadual_all_SP_u1_v5"},
      {"nacional", "week", std::nullopt, std::nullopt, "u1", "ranking_nacional_week_-_u1_v5"},
      {"liga", "week", std::nullopt, 3, "u1", "ranking_liga_week_3_u1_v5"},
      {"liga", "all", std::nullopt, std::nullopt, "u1", "ranking_liga_all_-_u1_v5"},
      {"amigos", "week", std::nullopt, std::nullopt, std::nullopt,
       "ranking_amigos_week_-_anon_v5"}};
  for (const auto& c : cases) {
    wire_.user = c.user;
    wire_.reply("get_league_ranking", boardJson(1, 2, 2, 0, c.scope, c.period));
    RankingService::Request r;
    r.period = c.period;
    r.stateCode = c.state;
    r.tier = c.tier;
    ASSERT_TRUE(runTask(ranking_.getRanking(c.scope, r))) << c.key;
    // A second CacheService sees what the ranking service stored, because both work on the same
    // local store. The store puts "cache_" in front of the key that the service uses.
    EXPECT_TRUE(CacheService().getAllKeys().count("cache_" + c.key)) << c.key;
    const json sent = wire_.paramsOf("get_league_ranking").back();
    EXPECT_EQ(sent["p_scope"], c.scope);
    EXPECT_EQ(sent["p_period"], c.period);
    EXPECT_EQ(sent["p_limit"], 30);
    EXPECT_EQ(sent["p_offset"], 0);
    // The tier is sent as an explicit null when it is not set. Because sent is const, operator[]
    // may only be used on a key that exists, so this check also depends on p_tier being in every
    // request.
    EXPECT_EQ(sent["p_tier"], c.tier ? json(*c.tier) : json());
  }
}

TEST_F(LigaTest, FirstPagesLiveForTheirPeriodsTtl) {
  struct Case {
    std::string period;
    int64_t freshMs, staleMs;
  };
  // One second on either side of each lifetime: five minutes for a weekly board, one hour for an
  // all-time one. Both rounds use the same scope and user but not the same period, so the second
  // starts without a copy.
  const std::vector<Case> cases = {{"week", 299'000, 301'000}, {"all", 3'599'000, 3'601'000}};
  for (const auto& c : cases) {
    wire_.calls.clear();
    wire_.reply("get_league_ranking", boardJson(1, 3, 3));
    RankingService::Request r;
    r.period = c.period;
    ASSERT_TRUE(runTask(ranking_.getRanking("amigos", r)));
    advance(c.freshMs);
    ASSERT_TRUE(runTask(ranking_.getRanking("amigos", r)));
    EXPECT_EQ(wire_.calls["get_league_ranking"], 1) << c.period;
    // Adds only the two seconds between the marks, since the clock already stands at freshMs. The
    // copy's age is then staleMs, counted from the first load.
    advance(c.staleMs - c.freshMs);
    ASSERT_TRUE(runTask(ranking_.getRanking("amigos", r)));
    EXPECT_EQ(wire_.calls["get_league_ranking"], 2) << c.period;
  }
}

TEST_F(LigaTest, ForcedRefreshWaitsThirtySecondsAfterAnyNetworkLoad) {
  wire_.reply("get_league_ranking", boardJson(1, 3, 3));
  RankingService::Request r;
  r.period = "week";
  ASSERT_TRUE(runTask(ranking_.getRanking("nacional", r)));
  const std::string key = RankingService::boardKey("nacional", "week", std::nullopt, "u1");
  // Ten seconds into the thirty-second window leaves 20. A forced refresh in that time is answered
  // from the copy, without a request and without an error.
  advance(10'000);
  EXPECT_EQ(ranking_.secondsUntilRefresh("nacional", "week", std::nullopt), 20);
  r.forceRefresh = true;
  auto refused = runTask(ranking_.getRanking("nacional", r));
  ASSERT_TRUE(refused);  // the copy
  EXPECT_EQ(refused->entries.size(), 3u);
  EXPECT_EQ(wire_.calls["get_league_ranking"], 1);
  // With the copy gone a refused refresh has nothing to show, and still asks nobody.
  CacheService().clear(key);
  EXPECT_FALSE(runTask(ranking_.getRanking("nacional", r)));
  EXPECT_EQ(wire_.calls["get_league_ranking"], 1);
  // Makes 30.001 ms since the load. The refused attempts in between did not restart the window, or
  // the next call would be refused as well.
  advance(20'001);
  EXPECT_EQ(ranking_.secondsUntilRefresh("nacional", "week", std::nullopt), 0);
  ASSERT_TRUE(runTask(ranking_.getRanking("nacional", r)));
  EXPECT_EQ(wire_.calls["get_league_ranking"], 2);
  // A plain load through the network (the copy expired) opens a new window too.
  advance(301'000);
  r.forceRefresh = false;
  ASSERT_TRUE(runTask(ranking_.getRanking("nacional", r)));
  EXPECT_EQ(wire_.calls["get_league_ranking"], 3);
  EXPECT_EQ(ranking_.secondsUntilRefresh("nacional", "week", std::nullopt), 30);
}

TEST_F(LigaTest, APlacesMovedAndTheOvertakeFlag) {
  struct Step {
    std::string scope, period;
    int pos;
    std::optional<int64_t> delta;
    bool overtaken;
  };
  // National all time: the first load only remembers; a worse place raises the flag once.
  const std::vector<Step> steps = {{"nacional", "all", 10, std::nullopt, false},
                                   {"nacional", "all", 12, -2, true},
                                   {"nacional", "all", 15, -3, false},
                                   {"nacional", "all", 11, 4, false},
                                   {"nacional", "all", 11, std::nullopt, false},
                                   {"estadual", "all", 5, std::nullopt, false},
                                   {"estadual", "all", 8, -3, false},
                                   {"nacional", "week", 40, std::nullopt, false}};
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    wire_.reply("get_league_ranking", boardJson(1, 3, 60, s.pos, s.scope, s.period));
    RankingService::Request r;
    r.period = s.period;
    // Forcing is needed because an all-time copy would answer for an hour, and the 31 seconds
    // carry each step past the refresh window. With either one missing, a step would read the
    // board of the step before.
    r.forceRefresh = true;
    if (s.scope == "estadual") r.stateCode = "MG";
    advance(31'000);
    auto board = runTask(ranking_.getRanking(s.scope, r));
    ASSERT_TRUE(board) << i;
    EXPECT_EQ(board->positionDelta, s.delta) << i;
    EXPECT_EQ(ranking_.wasOvertaken(), s.overtaken) << i;
  }
  // The hooks are called for each all-time load, also when the place did not change, and state
  // places go to their own hook. The weekly 40 is in neither list.
  EXPECT_EQ(wire_.nacionalChecks, (std::vector<int64_t>{10, 12, 15, 11, 11}));
  EXPECT_EQ(wire_.estadualChecks, (std::vector<int64_t>{5, 8}));
  // Remembered places have their own keys, with the state and the user in them, so a change of
  // state is not mistaken for a move.
  EXPECT_TRUE(CacheService().getAllKeys().count("cache_ranking_prev_pos_estadual_MG_u1_v1"));
  EXPECT_FALSE(CacheService().getAllKeys().count("cache_ranking_prev_pos_nacional_week_u1_v1"));

  // clearCache lets the next overtake raise the flag again.
  ranking_.clearCache();
  wire_.reply("get_league_ranking", boardJson(1, 3, 60, 20));
  advance(31'000);
  auto board = runTask(ranking_.getRanking("nacional", {}));
  ASSERT_TRUE(board);
  // Measured from 11, the last national place: 11 - 20 = -9. clearCache drops the boards but not
  // the remembered places.
  EXPECT_EQ(board->positionDelta, -9);
  EXPECT_TRUE(ranking_.wasOvertaken());
}

TEST_F(LigaTest, FurtherPagesNeverTouchTheCacheOrThePlaces) {
  wire_.reply("get_league_ranking", boardJson(31, 30, 75, 40));
  RankingService::Request r;
  r.offset = 30;
  auto page = runTask(ranking_.getRanking("nacional", r));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->entries.front().position, 31);
  EXPECT_FALSE(page->positionDelta);
  EXPECT_EQ(wire_.paramsOf("get_league_ranking").back()["p_offset"], 30);
  // Neither the page nor a place is stored. A cached second page would otherwise stand in for the
  // first one under the same key, as the key has no offset.
  EXPECT_TRUE(CacheService().getAllKeys().empty());
  EXPECT_TRUE(wire_.nacionalChecks.empty());
  // The same request goes out again, since there is no copy to answer it and the refresh window
  // does not hold back a further page.
  runTask(ranking_.getRanking("nacional", r));
  EXPECT_EQ(wire_.calls["get_league_ranking"], 2);
}

TEST_F(LigaTest, StateBoardsFindTheStateOrAskNobody) {
  wire_.reply("get_league_ranking", boardJson(1, 2, 2, 0, "estadual"));
  // No state anywhere: no board and no request.
  EXPECT_FALSE(runTask(ranking_.getRanking("estadual", {})));
  EXPECT_EQ(wire_.stateReads, 1);
  EXPECT_EQ(wire_.calls["get_league_ranking"], 0);
  // Signed out: not even the profile row is read.
  wire_.user.reset();
  EXPECT_FALSE(runTask(ranking_.getRanking("estadual", {})));
  EXPECT_EQ(wire_.stateReads, 1);
  wire_.user = "u1";
  wire_.storedState = "BA";
  ASSERT_TRUE(runTask(ranking_.getRanking("estadual", {})));
  EXPECT_EQ(wire_.paramsOf("get_league_ranking").back()["p_state_code"], "BA");
  // The state in the profile comes before the stored one, so stateReads stays at 2. The new state
  // also makes a new key, which is why the BA board, still fresh, does not answer for PE.
  wire_.profileState = "PE";
  ASSERT_TRUE(runTask(ranking_.getRanking("estadual", {})));
  EXPECT_EQ(wire_.paramsOf("get_league_ranking").back()["p_state_code"], "PE");
  EXPECT_EQ(wire_.stateReads, 2);
}

TEST_F(LigaTest, FailuresAndEmptyRepliesGiveNoBoardAndCacheNothing) {
  // The four replies are a lost connection, a null, a list and an object with bad entries. Each
  // gives an empty optional and no exception. Since none of them is cached, the next unforced call
  // asks again.
  wire_.offline("get_league_ranking");
  EXPECT_FALSE(runTask(ranking_.getRanking("nacional", {})));
  wire_.reply("get_league_ranking", nullptr);
  EXPECT_FALSE(runTask(ranking_.getRanking("nacional", {})));
  wire_.reply("get_league_ranking", json::array());
  EXPECT_FALSE(runTask(ranking_.getRanking("nacional", {})));
  wire_.reply("get_league_ranking", json{{"entries", 3}});
  EXPECT_FALSE(runTask(ranking_.getRanking("nacional", {})));
  EXPECT_TRUE(CacheService().getAllKeys().empty());
}

TEST_F(LigaTest, CachedPositionsAndClearingOneUsersBoards) {
  EXPECT_FALSE(ranking_.getCachedNacionalPosition());
  wire_.reply("get_league_ranking", boardJson(1, 2, 2));
  json zero = boardJson(1, 2, 2);
  // Place 0 is treated differently by the two readers: the national one returns it as 0, the state
  // one reports no place. An empty state code finds nothing either.
  zero["current_user"] = {{"position", 0}, {"user_id", "u1"}};
  wire_.reply("get_league_ranking", zero);
  runTask(ranking_.getRanking("nacional", {}));
  RankingService::Request sp;
  sp.stateCode = "SP";
  runTask(ranking_.getRanking("estadual", sp));
  EXPECT_EQ(ranking_.getCachedNacionalPosition(), 0);
  EXPECT_FALSE(ranking_.getCachedEstadualPosition("SP"));
  EXPECT_FALSE(ranking_.getCachedEstadualPosition(std::string()));

  wire_.reply("get_league_ranking", boardJson(1, 2, 2, 7));
  // The first state load opened a refresh window, so the clock has to pass it before the forced
  // load can fetch place 7.
  advance(31'000);
  sp.forceRefresh = true;
  runTask(ranking_.getRanking("estadual", sp));
  EXPECT_EQ(ranking_.getCachedEstadualPosition("SP"), 7);

  // An anonymous board beside the user's: signed out, clearCache takes only the "anon" ones.
  wire_.user.reset();
  runTask(ranking_.getRanking("nacional", {}));
  // Clearing goes by the current user, here nobody, so u1's boards survive. Signing out before
  // clearing would therefore leave that user's copies behind.
  ranking_.clearCache();
  auto keys = CacheService().getAllKeys();
  EXPECT_FALSE(keys.count("cache_ranking_nacional_all_-_anon_v5"));
  EXPECT_TRUE(keys.count("cache_ranking_nacional_all_-_u1_v5"));
  wire_.user = "u1";
  ranking_.clearCache();
  keys = CacheService().getAllKeys();
  EXPECT_FALSE(keys.count("cache_ranking_nacional_all_-_u1_v5"));
  EXPECT_FALSE(keys.count("cache_ranking_estadual_all_SP_u1_v5"));
  // Places and refresh stamps stay.
  EXPECT_TRUE(keys.count("cache_ranking_prev_pos_estadual_SP_u1_v1"));
  // Still the full 30 seconds, because the clock has not moved since the forced state load.
  // Clearing the copies does not open a way round the refresh wait.
  EXPECT_EQ(ranking_.secondsUntilRefresh("estadual", "all", std::string("SP")), 30);
}

TEST_F(LigaTest, TodayReadsTheAllTimeBoardsInItsOwnForm) {
  json j = boardJson(1, 2, 40, 2);
  j["entries"][0]["name"] = "  ";
  j["entries"][0]["username"] = "bia";
  j["entries"][0]["xp_total"] = 12345;
  RankingData d = RankingData::fromJson(Json(j)).copyWith(std::nullopt, 3);
  // The conversion settles the display texts: a blank name becomes "@bia" and the XP becomes the
  // compact label. The user's place, the gap and the delta are carried over as they are.
  LeagueBoard b = todayBoardOf(d);
  ASSERT_EQ(b.entries.size(), 2u);
  EXPECT_EQ(b.entries[0].name, "@bia");
  EXPECT_EQ(b.entries[0].xpLabel, "12.3K XP");
  EXPECT_TRUE(b.entries[1].isCurrentUser);
  ASSERT_TRUE(b.me());
  EXPECT_EQ(b.me()->position, 2);
  EXPECT_EQ(b.xpNextPosition, 11);
  EXPECT_EQ(b.positionDelta, 3);
}

// ---- league service

TEST_F(LigaTest, ActionFailuresBecomeLeagueExceptions) {
  struct Case {
    std::function<void()> arrange;
    std::string code;
  };
  // PostgreSQL reports a RAISE EXCEPTION in a procedure as P0001, so only under that code is the
  // message read as a league code. A message under another code, or a network error, becomes
  // "unknown".
  const std::vector<Case> cases = {
      {[&] { wire_.reject("join_league", "P0001", "invalid_code"); }, "invalid_code"},
      {[&] { wire_.reject("join_league", "P0001", "league_full"); }, "league_full"},
      // The same text under another code is no business refusal.
      {[&] { wire_.reject("join_league", "42501", "invalid_code"); }, "unknown"},
      {[&] { wire_.offline("join_league"); }, "unknown"}};
  for (const auto& c : cases) {
    c.arrange();
    try {
      runTask(leagues_.join("ABCD-2345"));
      // Reached only if join did not throw. Without this line a call that wrongly succeeded would
      // skip the catch block and the case would pass.
      ADD_FAILURE() << c.code;
    } catch (const LeagueException& e) {
      EXPECT_EQ(e.code(), c.code);
    }
  }
  // The code goes out as it was typed, dash included. The service does not normalise it.
  EXPECT_EQ(wire_.paramsOf("join_league").back(), (json{{"p_code", "ABCD-2345"}}));
  wire_.reject("delete_league", "P0001", "not_owner");
  try {
    runTask(leagues_.remove("L1"));
    ADD_FAILURE();
  } catch (const LeagueException& e) {
    EXPECT_EQ(e.message(), "Você não pode fazer isso nessa liga.");
  }
}

TEST_F(LigaTest, ActionRepliesAndTheirFallbacks) {
  wire_.reply("join_league", json{{"id", "L1"},
                                  {"name", "3º ano B"},
                                  {"role", "owner"},
                                  {"code", nullptr},
                                  {"member_count", 12.0}});
  PrivateLeague joined = runTask(leagues_.join("ABCD2345"));
  // Whoever joins is not the owner, even though this reply says so: join sets the role itself.
  // create, further down, keeps the owner role of its reply.
  EXPECT_FALSE(joined.isOwner());
  EXPECT_EQ(joined.memberCount, 12);

  // A reply without a name falls back to the name that was asked for, and a name in the reply wins
  // over it. rotateCode has nothing to fall back to and returns an empty code.
  wire_.reply("rename_league", json::object());
  EXPECT_EQ(runTask(leagues_.rename("L1", "Turma A")), "Turma A");
  wire_.reply("rename_league", json{{"name", "Turma B"}});
  EXPECT_EQ(runTask(leagues_.rename("L1", "x")), "Turma B");
  wire_.reply("rotate_league_code", json::array());
  EXPECT_EQ(runTask(leagues_.rotateCode("L1")), "");
  wire_.reply("rotate_league_code", json{{"code", "WXYZ6789"}});
  EXPECT_EQ(runTask(leagues_.rotateCode("L1")), "WXYZ6789");

  wire_.reply("create_league",
              json{{"id", "L9"}, {"name", "Clube"}, {"role", "owner"}, {"code", "ABCD2345"}});
  PrivateLeague made = runTask(leagues_.create("Clube"));
  EXPECT_TRUE(made.isOwner());
  EXPECT_EQ(made.codeLabel(), "ABCD-2345");
  wire_.reply("kick_league_member", nullptr);
  runTask(leagues_.kick("L9", "u5"));
  EXPECT_EQ(wire_.paramsOf("kick_league_member").back(),
            (json{{"p_league_id", "L9"}, {"p_user_id", "u5"}}));
}

TEST_F(LigaTest, SummaryIsCachedFiveMinutesAndAForcedFailureKeepsTheCopy) {
  wire_.reply("get_my_league_summary", json{{"xp", 150}, {"tier", 1}, {"week_xp", 40}});
  auto first = runTask(leagues_.getSummary(false));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->tier, 1);
  advance(299'000);
  runTask(leagues_.getSummary(false));
  EXPECT_EQ(wire_.calls["get_my_league_summary"], 1);
  // A forced summary has no thirty-second wait, unlike a forced board: the request goes out
  // although the copy is still fresh.
  runTask(leagues_.getSummary(true));
  EXPECT_EQ(wire_.calls["get_my_league_summary"], 2);
  wire_.offline("get_my_league_summary");
  // The caller learns of the failure through the empty result, but the stored copy is left alone,
  // so the unforced call that follows still shows 40 XP. The third request counted below is this
  // failed one.
  EXPECT_FALSE(runTask(leagues_.getSummary(true)));
  auto kept = runTask(leagues_.getSummary(false));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->weekXp, 40);
  EXPECT_EQ(wire_.calls["get_my_league_summary"], 3);
  leagues_.clearCache();
  EXPECT_FALSE(runTask(leagues_.getSummary(false)));

  wire_.offline("get_my_leagues");
  // A failed list looks the same as having no leagues: both are an empty vector. The controller's
  // handling of a league on show depends on this.
  EXPECT_TRUE(runTask(leagues_.myLeagues()).empty());
  wire_.reply("get_league_board", nullptr);
  EXPECT_FALSE(runTask(leagues_.board("L1", "week")));
}

// ---- controller

class LigaControllerTest : public LigaTest {
 protected:
  void SetUp() override {
    // The base opens the stores and must come first. The replies below then let each controller
    // open with a summary of tier 2, one league and 30 of 75 places, which leaves room for a
    // further page.
    LigaTest::SetUp();
    wire_.reply("get_my_league_summary", json{{"xp", 2400}, {"tier", 2}});
    wire_.reply("get_my_leagues",
                json::array({json{
                    {"id", "L1"}, {"name", "3º ano B"}, {"role", "owner"}, {"code", "ABCD2345"}}}));
    wire_.reply("get_league_ranking", boardJson(1, 30, 75, 12, "nacional", "week"));
    wire_.reply("get_league_board", boardJson(1, 8, 8, 2, "privada", "week"));
  }
  std::unique_ptr<LigaController> make() {
    LigaController::Deps d;
    d.ranking = &ranking_;
    d.leagues = &leagues_;
    d.profileStateCode = [this] { return wire_.profileState; };
    // The controller gets the same clock that ages the services' copies, so one advance moves its
    // reload limits and theirs together.
    d.nowMs = [this] { return clock_.nowMs(); };
    auto c = std::make_unique<LigaController>(d);
    // Runs the first loads to their end, so a test starts from a settled snapshot and takes its
    // request counts from there.
    test::drainMainContext();
    return c;
  }
  // Counts what reaches the wire. A board that the service answers from its copy leaves this
  // number unchanged, even when the controller asked for it.
  int rankingCalls() { return wire_.calls["get_league_ranking"]; }
};

TEST_F(LigaControllerTest, OpensOnTheProfilesStateOrTheNationalWeek) {
  struct Case {
    std::optional<std::string> state;
    std::string key;
  };
  const std::vector<Case> cases = {{std::nullopt, "nacional|week|-"},
                                   {std::string(), "nacional|week|-"},
                                   {std::string("MG"), "estadual|week|MG"}};
  for (const auto& c : cases) {
    // Has to be set before make(), because the opening scope is chosen when the controller starts.
    // An empty code counts as no state and opens the national week.
    wire_.profileState = c.state;
    auto controller = make();
    EXPECT_EQ(controller->currentKey(), c.key);
    LigaSnapshot s = controller->snapshot();
    ASSERT_TRUE(s.board) << c.key;
    EXPECT_FALSE(s.loading);
    ASSERT_TRUE(s.summary);
    EXPECT_EQ(s.myLeagues.size(), 1u);
  }
}

TEST_F(LigaControllerTest, AStateBoardWithoutAnyStateIsEmptyNotFailed) {
  auto controller = make();
  // The service answers a missing state and a failed load alike, with no board. The controller has
  // to tell them apart, or a student without a state would see an error and a retry button.
  const int before = rankingCalls();
  controller->setScope(LigaScope::estadual);
  test::drainMainContext();
  LigaSnapshot s = controller->snapshot();
  EXPECT_EQ(controller->currentKey(), "estadual|week|-");
  EXPECT_FALSE(s.board);
  EXPECT_FALSE(s.loading);
  EXPECT_FALSE(s.failed);
  EXPECT_EQ(rankingCalls(), before);
  // An empty code is no state either.
  controller->setStateCode("");
  test::drainMainContext();
  EXPECT_FALSE(controller->snapshot().failed);
  controller->setStateCode("RS");
  test::drainMainContext();
  EXPECT_EQ(controller->currentKey(), "estadual|week|RS");
  EXPECT_EQ(wire_.paramsOf("get_league_ranking").back()["p_state_code"], "RS");
}

TEST_F(LigaControllerTest, EnsureReloadsOnlyBoardsOlderThanTwoMinutes) {
  auto controller = make();
  controller->setPeriod(LigaPeriod::all);
  test::drainMainContext();
  const int afterAll = rankingCalls();
  controller->setPeriod(LigaPeriod::week);
  test::drainMainContext();
  controller->setPeriod(LigaPeriod::all);
  test::drainMainContext();
  EXPECT_EQ(rankingCalls(), afterAll);
  // Past 120 s the controller asks again; the service's own copy still answers until its TTL.
  advance(3'601'000);
  controller->setPeriod(LigaPeriod::week);
  test::drainMainContext();
  EXPECT_EQ(rankingCalls(), afterAll + 1);
}

TEST_F(LigaControllerTest, RevalidateAndRefreshRespectTheirWindows) {
  auto controller = make();
  const int loaded = rankingCalls();
  advance(59'000);
  // One second short of the minute that revalidate waits, so the league list is not asked for
  // again.
  runTask(controller->revalidate());
  EXPECT_EQ(wire_.calls["get_my_leagues"], 1);
  // Within 30 s of the last network load a refresh only tells how long to wait.
  EXPECT_EQ(runTask(controller->refresh()), 0);  // 59 s since the load
  EXPECT_EQ(rankingCalls(), loaded + 1);
  advance(10'000);
  // The result is the number of seconds still to wait, and 0 means that the refresh was done: ten
  // seconds after a load, 20 remain.
  EXPECT_EQ(runTask(controller->refresh()), 20);
  EXPECT_EQ(rankingCalls(), loaded + 1);
  advance(51'000);
  runTask(controller->revalidate());
  // Three list loads: the opening one, the refresh that was carried out at 59 s, and this
  // revalidate 61 s after it. The refused refresh in between added none.
  EXPECT_EQ(wire_.calls["get_my_leagues"], 3);
  // A private board always reloads.
  controller->selectLeague("L1");
  test::drainMainContext();
  const int boards = wire_.calls["get_league_board"];
  EXPECT_EQ(runTask(controller->refresh()), 0);
  EXPECT_EQ(wire_.calls["get_league_board"], boards + 1);
}

// A credit the ledger made, within the refresh's 30-second wait: her week and the board on show
// load again at once, from the services whose copies the credit dropped.
TEST_F(LigaControllerTest, ALedgerMoveReloadsHerWeekAndTheBoardAtOnce) {
  // Declared before the controller, so it is destroyed after it and outlives the controller's
  // subscription. The controller is built by hand because make() sets no ledger.
  ChangeNotifier ledger;
  LigaController::Deps d;
  d.ranking = &ranking_;
  d.leagues = &leagues_;
  d.profileStateCode = [this] { return wire_.profileState; };
  d.nowMs = [this] { return clock_.nowMs(); };
  d.ledger = &ledger;
  LigaController controller(d);
  test::drainMainContext();
  ASSERT_TRUE(controller.snapshot().summary);
  const int boards = rankingCalls(), summaries = wire_.calls["get_my_league_summary"];
  advance(5'000);
  wire_.reply("get_my_league_summary", json{{"xp", 2450}, {"tier", 2}, {"week_xp", 90}});
  // The copies are dropped before the notice. In the other order the reload could be answered from
  // the old board and summary, and the new 90 XP would not show.
  ranking_.forgetBoards();
  leagues_.clearCache();
  ledger.notifyListeners();
  // Waits for both loads, since the summary and the board arrive on their own. The exact counts
  // also catch a reload that was sent twice.
  ASSERT_TRUE(test::runUntil([&] {
    auto s = controller.snapshot();
    return s.summary && s.summary->weekXp == 90 && rankingCalls() == boards + 1;
  }));
  EXPECT_EQ(wire_.calls["get_my_league_summary"], summaries + 1);
  controller.dispose();
  ledger.notifyListeners();  // a disposed page asks for nothing
  test::drainMainContext();
  EXPECT_EQ(rankingCalls(), boards + 1);
}

TEST_F(LigaControllerTest, LoadMoreAppendsTheNextPageOnce) {
  auto controller = make();
  json page = boardJson(31, 30, 75);
  // The next page can repeat a student who moved down between the two requests. The repeated row
  // is left out, so 30 + 29 gives 59 and index 30 holds u32.
  page["entries"][0]["user_id"] = "u5";  // already on the first page
  wire_.reply("get_league_ranking", page);
  runTask(controller->loadMore());
  EXPECT_EQ(wire_.paramsOf("get_league_ranking").back()["p_offset"], 30);
  LigaSnapshot s = controller->snapshot();
  ASSERT_TRUE(s.board);
  EXPECT_EQ(s.board->entries.size(), 59u);
  EXPECT_EQ(s.board->entries[30].userId, "u32");
  // The page has no current_user, so a board simply replaced by the reply would have lost this
  // gap. Only the rows are taken from it.
  EXPECT_EQ(s.board->xpNextPosition, 11);  // the rest of the board is kept

  // A board that holds all its participants asks for nothing.
  wire_.reply("get_league_ranking", boardJson(1, 30, 30, 0, "nacional", "all"));
  controller->setPeriod(LigaPeriod::all);
  test::drainMainContext();
  const int before = rankingCalls();
  runTask(controller->loadMore());
  EXPECT_EQ(rankingCalls(), before);

  // Two presses while a page loads send one request.
  wire_.reply("get_league_ranking", boardJson(1, 30, 90, 0, "nacional", "week"));
  controller->setPeriod(LigaPeriod::week);
  // Brings the weekly board back to a plain first page of 30 out of 90. Without the refresh it
  // would still hold the 59 rows from above and the final count would not come out at 60.
  advance(3'601'000);
  runTask(controller->refresh());
  auto gate = std::make_shared<Completer<json>>();
  wire_.procs["get_league_ranking"] = [gate](json) { return ligaGated(gate); };
  const int gated = rankingCalls();
  // spawn starts the work without waiting for it, so the second call arrives while the first is
  // held at the gate.
  spawn(controller->loadMore());
  spawn(controller->loadMore());
  test::drainMainContext();
  EXPECT_TRUE(controller->snapshot().loadingMore);
  EXPECT_EQ(rankingCalls(), gated + 1);
  gate->complete(boardJson(31, 30, 90));
  test::drainMainContext();
  EXPECT_FALSE(controller->snapshot().loadingMore);
  EXPECT_EQ(controller->snapshot().board->entries.size(), 60u);
}

TEST_F(LigaControllerTest, TheOwnTierSharesTheUnsetTiersKey) {
  auto controller = make();
  // 2 is the tier in the summary, so choosing it means the same as choosing none. Sharing the key
  // keeps one board from being loaded and held twice.
  controller->setTier(2);
  EXPECT_EQ(controller->currentKey(), "liga|week|-");
  controller->setTier(4);
  EXPECT_EQ(controller->currentKey(), "liga|week|4");
  test::drainMainContext();
  EXPECT_EQ(wire_.paramsOf("get_league_ranking").back()["p_tier"], 4);
  controller->setScope(LigaScope::nacional);
  // Changing the scope forgets the chosen tier 4, so the return shows the student's own league.
  controller->setScope(LigaScope::liga);  // back to the own tier
  EXPECT_EQ(controller->currentKey(), "liga|week|-");
}

TEST_F(LigaControllerTest, AFailedReloadKeepsTheBoardAndAFirstFailureShowsTheError) {
  auto controller = make();
  ASSERT_TRUE(controller->snapshot().board);
  wire_.offline("get_league_ranking");
  // Past the refresh window, so the request really goes out and fails. Inside it, refresh would
  // only return the wait and prove nothing about failures.
  advance(31'000);
  runTask(controller->refresh());
  LigaSnapshot s = controller->snapshot();
  ASSERT_TRUE(s.board);
  EXPECT_FALSE(s.failed);
  // The all-time board has not been loaded before, so there is nothing to keep and the failure is
  // shown. Boards are held by key: the weekly one does not stand in for it.
  controller->setPeriod(LigaPeriod::all);
  test::drainMainContext();
  s = controller->snapshot();
  EXPECT_FALSE(s.board);
  EXPECT_TRUE(s.failed);
  EXPECT_FALSE(s.loading);
}

TEST_F(LigaControllerTest, AnOlderReplyOfTheSameBoardIsDropped) {
  auto controller = make();
  auto slow = std::make_shared<Completer<json>>();
  auto fast = std::make_shared<Completer<json>>();
  wire_.procs["get_league_ranking"] = [slow](json) { return ligaGated(slow); };
  advance(31'000);
  spawn(controller->refresh());
  // Lets the first refresh reach the wire before the reply is swapped. Each request then waits on
  // its own gate, and the clock step after it keeps the second refresh from being refused.
  test::drainMainContext();
  wire_.procs["get_league_ranking"] = [fast](json) { return ligaGated(fast); };
  advance(31'000);
  spawn(controller->refresh());
  test::drainMainContext();
  fast->complete(boardJson(1, 5, 5, 3, "nacional", "week"));
  test::drainMainContext();
  // The first request is answered last. Its nine rows must not replace the five of the newer
  // request, and its late end must not leave the board marked as loading.
  slow->complete(boardJson(1, 9, 9, 8, "nacional", "week"));
  test::drainMainContext();
  LigaSnapshot s = controller->snapshot();
  ASSERT_TRUE(s.board);
  EXPECT_EQ(s.board->entries.size(), 5u);
  EXPECT_FALSE(s.loading);
}

TEST_F(LigaControllerTest, PrivateLeagueFollowUps) {
  auto controller = make();
  // Joining selects the league and shows its board.
  wire_.reply("join_league", json{{"id", "L2"}, {"name", "Cursinho"}, {"role", "member"}});
  // The list has to hold L2 before the join, because the controller reloads it afterwards and
  // finds the league on show by its id. A selected league that is not in the list is left again.
  wire_.reply("get_my_leagues",
              json::array({json{{"id", "L1"}, {"name", "3º ano B"}, {"role", "owner"}},
                           json{{"id", "L2"}, {"name", "Cursinho"}}}));
  PrivateLeague joined = runTask(controller->joinLeague("ABCD-EFGH"));
  test::drainMainContext();
  EXPECT_EQ(joined.id, "L2");
  EXPECT_EQ(controller->currentKey(), "privada|week|L2");
  LigaSnapshot s = controller->snapshot();
  ASSERT_TRUE(s.board);
  ASSERT_TRUE(s.league);
  EXPECT_EQ(s.league->name, "Cursinho");
  EXPECT_EQ(wire_.paramsOf("get_league_board").back(),
            (json{{"p_league_id", "L2"}, {"p_period", "week"}}));

  // A failed action runs no follow-up.
  wire_.reject("rename_league", "P0001", "not_owner");
  const int lists = wire_.calls["get_my_leagues"];
  // The exception passes through the controller to the caller, so the page can show its message,
  // and the list is not reloaded for a change that did not happen.
  EXPECT_THROW(runTask(controller->renameLeague("L2", "Novo")), LeagueException);
  EXPECT_EQ(wire_.calls["get_my_leagues"], lists);

  // Leaving the league on show goes back to the national board.
  wire_.reply("leave_league", json::object());
  wire_.reply("get_my_leagues", json::array({json{{"id", "L1"}, {"name", "3º ano B"}}}));
  runTask(controller->leaveLeague("L2"));
  test::drainMainContext();
  EXPECT_EQ(controller->currentKey(), "nacional|week|-");
  EXPECT_EQ(controller->snapshot().myLeagues.size(), 1u);

  // A league list that fails while a league is shown empties the list and leaves the scope.
  controller->selectLeague("L1");
  test::drainMainContext();
  wire_.offline("get_my_leagues");
  advance(61'000);
  // The failed list comes back empty, L1 is no longer in it, and the controller returns to the
  // national board. The 61 seconds before this are needed to pass revalidate's one-minute limit.
  runTask(controller->revalidate());
  test::drainMainContext();
  EXPECT_EQ(controller->snapshot().scope, LigaScope::nacional);
  EXPECT_TRUE(controller->snapshot().myLeagues.empty());
}

TEST_F(LigaControllerTest, ADisposedControllerNotifiesNobody) {
  auto controller = make();
  int notes = 0;
  auto sub = controller->addListener([&] { ++notes; });
  auto gate = std::make_shared<Completer<json>>();
  wire_.procs["get_league_ranking"] = [gate](json) { return ligaGated(gate); };
  controller->setPeriod(LigaPeriod::all);
  test::drainMainContext();
  // Taken after the load has started, so notices from the change of period are already counted.
  // What follows can only come from dispose or from the late reply.
  const int before = notes;
  controller->dispose();
  // The request outlives the page: its reply arrives after dispose and must end quietly, without
  // calling listeners that may be gone.
  gate->complete(boardJson(1, 2, 2));
  test::drainMainContext();
  EXPECT_EQ(notes, before);
}

}  // namespace
}  // namespace pexaro
