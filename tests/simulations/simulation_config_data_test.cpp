// What a mock-exam configuration reads: availability records and their local counts, the memos
// of the availability calls on the fake clock, invite and weekly records, and the display-free
// rules of the configuration form.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "features/screens/simulations/controllers/simulation_config_rules.h"
#include "features/screens/simulations/models/simulation_availability.h"
#include "features/screens/simulations/models/simulation_invites.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "sim_fake_backend.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::FakeHttpClient;
using test::runTask;
using namespace std::chrono_literals;

// Goes through fromJson, so the tests also cover reading. The year 2020.7 is there on purpose: it
// is cut to 2020, and the filter on 2020 then finds its 5 questions.
OlympiadQuestionConfig cfgDataOlympiad() {
  return OlympiadQuestionConfig::fromJson(
      Json(json{{"olympiad_id", "x"},
                {"total_questions", 25},
                {"years", {2019, 2020}},
                {"levels", {1, 2}},
                {"stages", {1, 2}},
                {"combos",
                 {{{"year", 2019}, {"level", 1}, {"stage", 1}, {"count", 12}},
                  {{"year", 2019}, {"level", 2}, {"stage", 1}, {"count", 8}},
                  {{"year", 2020.7}, {"level", 1}, {"stage", 2}, {"count", 5}}}}}));
}

TEST(SimulationAvailability, OlympiadCountsFilterEveryCombination) {
  const auto config = cfgDataOlympiad();
  struct Case {
    int64_t level, stage;
    std::optional<int64_t> year;
    int64_t expected;
  };
  // Zero for level or stage, and no year, mean "any". Level 1 alone adds 12 and 5 to give 17, with
  // 2019 it leaves 12, and level 2 with stage 2 matches no combination.
  const std::vector<Case> cases = {{0, 0, {}, 25}, {1, 0, {}, 17}, {1, 0, 2019, 12},
                                   {0, 2, {}, 5},  {2, 2, {}, 0},  {0, 0, 2020, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(config.countLocal(c.level, c.stage, c.year), c.expected)
        << c.level << "/" << c.stage << "/" << c.year.value_or(-1);
  EXPECT_TRUE(config.hasMultipleLevels());
  // Zero stands for "any" and is not a level or stage of its own, so 0 and 1 together still leave
  // nothing to choose between.
  OlympiadQuestionConfig zeroAndOne;
  zeroAndOne.levels = {0, 1};
  zeroAndOne.stages = {0, 1};
  EXPECT_FALSE(zeroAndOne.hasMultipleLevels());
  EXPECT_FALSE(zeroAndOne.hasMultipleStages());
  // A combination without its count makes the whole reply unreadable.
  EXPECT_THROW(OlympiadQuestionConfig::fromJson(
                   Json(json{{"combos", {{{"year", 2019}, {"level", 1}, {"stage", 1}}}}})),
               RecordFormatError);
  // A number written as text is refused, not converted.
  EXPECT_THROW(OlympiadQuestionConfig::fromJson(Json(json{{"years", {"2019"}}})),
               RecordFormatError);
}

TEST(SimulationAvailability, EnemCountsAreasAndYearsAndSkipsStrayItems) {
  // Items that are not objects, such as "stray" and the 7, are skipped without failing the reply.
  // A year without its count is still a year and stays in the list.
  const auto config = EnemQuestionConfig::fromJson(
      Json(json{{"total", 200},
                {"disciplines", {{{"discipline", "matematica"}, {"count", 45}}, "stray"}},
                {"years", {{{"year", 2022}, {"count", 85}}, 7, {{"year", 2021}}}},
                {"combos",
                 {{{"discipline", "matematica"}, {"year", 2022}, {"count", 45}},
                  {{"discipline", "linguagens"}, {"year", 2022}, {"count", 40}}}}}));
  EXPECT_EQ(config.countLocal({"matematica"}, std::nullopt), 45);
  // The year alone adds up all its areas, 45 + 40.
  EXPECT_EQ(config.countLocal({}, 2022), 85);
  // With no filter at all the reply's own total is used. The combinations add up to just 85.
  EXPECT_EQ(config.countLocal({}, std::nullopt), 200);
  EXPECT_EQ(config.countLocal({"matematica", "linguagens"}, 2021), 0);
  EXPECT_EQ(config.availableYears(), (std::vector<int64_t>{2022, 2021}));
  EXPECT_EQ(config.disciplines.size(), 1u);
  // A list that is not a list reads as empty here, where the olympiad reader throws on a year of
  // the wrong type.
  const auto noYears = EnemQuestionConfig::fromJson(Json(json{{"years", "2022"}}));
  EXPECT_TRUE(noYears.years.empty());
}

// ---- the availability calls and their memos

class SimAvailabilityServiceTest : public ::testing::Test {
 protected:
  // The memos are aged by this clock. It is declared before the service, so it is in place when
  // the service is built.
  test::FakeClock clock_;
  test::SimFakeBackend backend_;
  // Built on the backend's client, so it has to be declared after the backend.
  SimulationService service_{backend_.client};

  // Counts the requests that reached the fake HTTP client, failed ones included. A memo hit shows
  // as an unchanged number.
  std::size_t callsTo(const std::string& name) const {
    std::size_t n = 0;
    for (const auto& r : backend_.http->requests)
      if (FakeHttpClient::pathOf(r.url) == test::SimFakeBackend::rpcPath(name)) ++n;
    return n;
  }
  // Answers a single request with status 500. The request after it gets whatever reply is scripted
  // for that name.
  void failNext(const std::string& name) {
    backend_.http->once("POST", test::SimFakeBackend::rpcPath(name), [](const HttpRequest&) {
      return FakeHttpClient::json(500, R"({"message":"boom"})");
    });
  }
};

TEST_F(SimAvailabilityServiceTest, OlympiadCombinationsAreKeptAndCountedLocally) {
  failNext("get_olympiad_question_configs");
  // A failed load looks to the caller like an olympiad without questions.
  EXPECT_EQ(runTask(service_.getOlympiadQuestionConfigs("obmep")), OlympiadQuestionConfig::empty());
  backend_.answer("get_olympiad_question_configs",
                  json{{"total_questions", 3},
                       {"combos", {{{"year", 2021}, {"level", 2}, {"stage", 1}, {"count", 3}}}}});
  backend_.answer("count_available_questions", 7);
  // The failure was not kept: the next call asks again.
  EXPECT_EQ(runTask(service_.getOlympiadQuestionConfigs("obmep")).totalQuestions, 3);
  EXPECT_EQ(callsTo("get_olympiad_question_configs"), 2u);
  EXPECT_EQ(runTask(service_.getOlympiadQuestionConfigs("obmep")).totalQuestions, 3);
  EXPECT_EQ(callsTo("get_olympiad_question_configs"), 2u);
  // The combinations kept above are enough to count from, so the backend is not asked. Stage 0
  // leaves the stage open.
  EXPECT_EQ(runTask(service_.countAvailableQuestions("obmep", 2, 0, 2021)), 3);
  EXPECT_EQ(callsTo("count_available_questions"), 0u);
  // Another olympiad is counted by the backend, with the parameters in their order.
  EXPECT_EQ(runTask(service_.countAvailableQuestions("obf", 1, 2, std::nullopt)), 7);
  const auto& last = backend_.http->requests.back();
  // Level 1 and stage 2 differ, so a swap between them would show. A missing year is sent as null
  // and not left out.
  EXPECT_EQ(json::parse(last.body),
            (json{{"p_olympiad_id", "obf"}, {"p_level", 1}, {"p_year", nullptr}, {"p_stage", 2}}));
  failNext("count_available_questions");
  // A failed count is indistinguishable from zero questions for the caller.
  EXPECT_EQ(runTask(service_.countAvailableQuestions("obf", 0, 0, 2020)), 0);
}

TEST_F(SimAvailabilityServiceTest, EnemRepliesLiveTenMinutesAndFailuresGiveTheEmptyForm) {
  backend_.answerOnce("get_enem_question_configs", json{{"total", 50}});
  EXPECT_EQ(runTask(service_.getEnemQuestionConfigs())["total"], 50);
  // One second before the limit the memo still answers. The next second brings its age to exactly
  // ten minutes, which already counts as expired.
  clock_.advance(9min + 59s);
  EXPECT_EQ(runTask(service_.getEnemQuestionConfigs())["total"], 50);
  EXPECT_EQ(callsTo("get_enem_question_configs"), 1u);
  clock_.advance(1s);
  failNext("get_enem_question_configs");
  // Stale and failing: the empty configuration, not the stale reply.
  const Json empty = runTask(service_.getEnemQuestionConfigs());
  EXPECT_EQ(EnemQuestionConfig::fromJson(empty).total, 0);
  EXPECT_EQ(callsTo("get_enem_question_configs"), 2u);
}

TEST_F(SimAvailabilityServiceTest, CountsLiveAnHourAndAFailureKeepsTheLastMap) {
  // The 3.9 is cut to 3, not rounded to 4.
  backend_.answerOnce("get_olympiad_question_counts", json{{"a", 12}, {"b", 3.9}});
  auto counts = runTask(service_.getOlympiadQuestionCounts());
  EXPECT_EQ(counts, (std::map<std::string, int64_t>{{"a", 12}, {"b", 3}}));
  clock_.advance(59min);
  runTask(service_.getOlympiadQuestionCounts());
  EXPECT_EQ(callsTo("get_olympiad_question_counts"), 1u);
  clock_.advance(3h);
  failNext("get_olympiad_question_counts");
  // Unlike the ENEM configuration, an expired map is better than none: the old counts come back
  // when the reload fails. The call total of 2 shows that the reload was tried.
  EXPECT_EQ(runTask(service_.getOlympiadQuestionCounts()), counts);
  EXPECT_EQ(callsTo("get_olympiad_question_counts"), 2u);
}

TEST_F(SimAvailabilityServiceTest, OfficialExamsNeedSuccessAndAreNotCached) {
  backend_.answerOnce("get_official_exams", json{{"success", false}});
  // A reply without success gives no value at all, while the next one, successful but without
  // exams, gives an empty list. The controller's exam loader has the same two cases.
  EXPECT_FALSE(runTask(service_.getOfficialExams(false, std::string("obmep"))));
  EXPECT_EQ(backend_.sentParams(0), (json{{"p_type", "olympiad"}, {"p_olympiad_id", "obmep"}}));
  backend_.answerOnce("get_official_exams", json{{"success", true}});
  auto none = runTask(service_.getOfficialExams(true, std::nullopt));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  // The flag selects the type sent, and an absent olympiad travels as null.
  EXPECT_EQ(backend_.sentParams(1), (json{{"p_type", "enem"}, {"p_olympiad_id", nullptr}}));
  backend_.answerOnce("get_official_exams",
                      json{{"success", true},
                           {"exams", {{{"year", 2022}, {"day", 1}, {"question_count", 90}}, 3}}});
  auto exams = runTask(service_.getOfficialExams(true, std::nullopt));
  ASSERT_TRUE(exams);
  // The stray 3 is dropped and the real exam kept.
  ASSERT_EQ(exams->size(), 1u);
  EXPECT_EQ(exams->front().label(), "2022 · Dia 1");
}

// ---- invites and the weekly challenge

TEST(SimulationInviteRecords, DefaultsOfFriendsInvitesChallengesAndRankings) {
  // A numeric id is turned into text, and the username stands in for a missing name. With neither,
  // the name is empty.
  auto friendA = InvitableFriend::fromJson(Json(json{{"user_id", 7}, {"username", "bia"}}));
  EXPECT_EQ(friendA.userId, "7");
  EXPECT_EQ(friendA.name, "bia");
  EXPECT_FALSE(friendA.inRoom);
  EXPECT_EQ(InvitableFriend::fromJson(Json(json{{"user_id", "u"}})).name, "");
  EXPECT_FALSE(
      InvitableFriend::fromJson(Json(json{{"user_id", "u"}, {"invited", "true"}})).invited);

  auto invite = RoomInvite::fromJson(Json(json{{"room_id", "r"}, {"code", "ABC123"}}));
  EXPECT_FALSE(invite.isRematch());
  EXPECT_EQ(invite.fromName, "Alguém");
  EXPECT_EQ(invite.title, "Simulado");
  EXPECT_TRUE(RoomInvite::fromJson(Json(json{{"kind", "rematch"}})).isRematch());

  // The stray item is dropped, so two challenges remain and index 1 below is the third item of the
  // reply.
  auto weekly = WeeklyChallenges::fromJson(
      Json(json{{"ends_at", "2025-01-06T03:00:00Z"},
                {"challenges",
                 {{{"track", "enem"}, {"olympiad_name", "OBMEP"}, {"my", nullptr}},
                  "stray",
                  {{"track", "olympiad"}, {"my", {{"status", "abandoned"}}}}}}}));
  ASSERT_EQ(weekly.challenges.size(), 2u);
  // 2025-01-06 at 03:00 UTC, in milliseconds since 1970.
  EXPECT_EQ(weekly.endsAtMs, 1736132400000);
  // The label comes from the track, even though this challenge also carries an olympiad's name.
  EXPECT_EQ(weekly.challenges[0].trackLabel(), "ENEM");
  // An explicit null reads the same as a missing entry: no attempt yet.
  EXPECT_FALSE(weekly.challenges[0].my);
  EXPECT_EQ(weekly.challenges[1].trackLabel(), "Olimpíada");
  ASSERT_TRUE(weekly.challenges[1].my);
  // An abandoned attempt uses up the challenge just as a finished one would.
  EXPECT_TRUE(weekly.challenges[1].my->done());
  EXPECT_EQ(weekly.challenges[1].title, "Desafio da semana");
  EXPECT_FALSE(WeeklyChallenges::fromJson(Json(json::object())).endsAtMs);

  // The reader's own row gets a different fallback name from the other rows and is marked as
  // theirs, though the reply says neither.
  auto ranking =
      WeeklyRanking::fromJson(Json(json{{"rows", {{{"rank", 1}}}}, {"me", {{"rank", 4}}}}));
  ASSERT_EQ(ranking.rows.size(), 1u);
  EXPECT_EQ(ranking.rows[0].name, "Alguém");
  ASSERT_TRUE(ranking.me);
  EXPECT_EQ(ranking.me->name, "Você");
  EXPECT_EQ(ranking.me->rank, 4);
  EXPECT_EQ(ranking.me->scorePct, 0);
  EXPECT_TRUE(ranking.me->isMe);
  EXPECT_FALSE(WeeklyRanking::fromJson(Json(json::object())).me);
  EXPECT_EQ(WeeklyRankRow::fromJson(Json(json{{"username", "leo"}})).name, "leo");
}

TEST(SimulationInviteCalls, WireFormsAndFallbacks) {
  test::SimFakeBackend backend;
  SimulationService service(backend.client);
  backend.answerOnce("invite_to_room", json{{"success", true}});
  auto invited = runTask(service.inviteToRoom("r1", {"u1", "u2"}));
  ASSERT_TRUE(invited.ok());
  // Success without a number reads as zero people invited, not as a failure.
  EXPECT_EQ(*invited.data, 0);
  EXPECT_EQ(backend.sentParams(0), (json{{"p_room_id", "r1"}, {"p_user_ids", {"u1", "u2"}}}));
  backend.answerOnce("invite_to_room", json::array());
  // The reply is a list where an object is expected. That becomes an error code the caller can
  // handle, not an exception.
  EXPECT_EQ(runTask(service.inviteToRoom("r1", {"u1"})).error, "unknown");
  backend.answerOnce("get_my_room_invites", json{{"success", false}});
  // An unsuccessful reply gives an empty list, so a caller cannot tell it from having no invites.
  EXPECT_TRUE(runTask(service.getMyRoomInvites()).empty());
  backend.answerOnce("get_weekly_challenge_ranking", json{{"success", true}, {"participants", 3}});
  auto ranking = runTask(service.getWeeklyRanking("enem"));
  ASSERT_TRUE(ranking);
  EXPECT_EQ(ranking->participants, 3);
  // Index 3 because two invite calls and the invite list came before. The limit of 50 is the
  // service's own, as the call passes just the track.
  EXPECT_EQ(backend.sentParams(3), (json{{"p_track", "enem"}, {"p_limit", 50}}));
  backend.answerOnce("get_weekly_challenges", json{{"success", false}});
  EXPECT_FALSE(runTask(service.getWeeklyChallenges()));
  backend.answerOnce("start_weekly_challenge",
                     json{{"success", false}, {"error", "weekly_already_done"}});
  // The backend's error code is handed on unchanged.
  EXPECT_EQ(runTask(service.startWeeklyChallenge("olympiad")).error, "weekly_already_done");
  // A dismissal's failure goes nowhere.
  runTask(service.dismissRoomInvite("r1"));
}

// ---- the form's display-free rules

TEST(SimulationConfigRules, DurationLabels) {
  // Seconds are cut, never rounded up: 59 gives "0min" and 3599 gives "59min". After an hour the
  // minutes are padded to two digits, as in "1h05", and left out when they are zero.
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {600, "10min"}, {3600, "1h"},    {3900, "1h05"}, {5400, "1h30"}, {19800, "5h30"}, {0, "0min"},
      {59, "0min"},   {3599, "59min"}, {3660, "1h01"}, {7200, "2h"},   {14400, "4h"}};
  for (const auto& [seconds, label] : cases) EXPECT_EQ(simDurationLabel(seconds), label) << seconds;
}

TEST(SimulationConfigRules, CustomDialogStepsByTheMinuteThenByFive) {
  // The limits move inwards to whole minutes. 301 seconds is just over 5 minutes, so the minimum
  // is 6, and 14459 is just under 241, so the maximum is 240. No selectable minute can then fall
  // outside the range in seconds.
  const int64_t lo = customDurationMinMinutes(301), hi = customDurationMaxMinutes(14459);
  EXPECT_EQ(lo, 6);
  EXPECT_EQ(hi, 240);
  struct Case {
    int64_t minutes;
    int direction;
    int64_t expected;
  };
  // Above an hour the step is five, at or below it one, with 60 itself going up by five and down
  // by one. A step adds five without aligning, so 62 becomes 67, and the ends hold: 238 stops at
  // 240, not 243.
  const std::vector<Case> cases = {{59, +1, 60}, {60, +1, 65}, {60, -1, 59},   {65, -1, 60},
                                   {62, +1, 67}, {6, -1, 6},   {240, +1, 240}, {238, +1, 240}};
  for (const auto& c : cases)
    EXPECT_EQ(customDurationStep(c.minutes, c.direction, lo, hi), c.expected)
        << c.minutes << " " << c.direction;
}

TEST(SimulationConfigRules, CountChooserBoundsAndChips) {
  // No 90 chip for an olympiad, no lone 1 chip in lightning.
  EXPECT_EQ(countChooserUpperBound(120, 1, 50), 50);
  // With nothing available the mode's full range is kept, so the chooser does not collapse.
  EXPECT_EQ(countChooserUpperBound(0, 1, 50), 50);
  // Three are available but lightning starts at 5, and the upper bound may not fall below the
  // lower one.
  EXPECT_EQ(countChooserUpperBound(3, 5, 10), 5);
  EXPECT_EQ(countChooserUpperBound(12, 1, 90), 12);
  // The upper bound closes the row as a chip of its own. The lower bound appears only when no
  // other chip fits, as in the next case, where the range ends at 3.
  EXPECT_EQ(countChipValues(1, 50), (std::vector<int64_t>{5, 10, 15, 20, 30, 40, 45, 50}));
  EXPECT_EQ(countChipValues(1, 3), (std::vector<int64_t>{1}));
  EXPECT_EQ(countChipValues(5, countChooserUpperBound(3, 5, 10)), (std::vector<int64_t>{5}));
  EXPECT_EQ(countChipValues(1, 90).back(), 90);
}

TEST(SimulationConfigRules, TheEnemEmptyExamTextSpeaksOfTheEnem) {
  // The olympiad text points to another mode, while the ENEM one must not mention olympiads at
  // all.
  EXPECT_EQ(officialExamsEmptyText(false),
            "Essa olimpíada ainda não tem prova inteira no banco. Tenta o Clássico, filtrando pelo "
            "ano.");
  EXPECT_EQ(officialExamsEmptyText(true).find("olimpíada"), std::string::npos);
  EXPECT_NE(officialExamsEmptyText(true).find("ENEM"), std::string::npos);
}

TEST(SimulationConfigRules, YearPickerShowsEightUnlessOpened) {
  std::vector<int64_t> years;
  // 2025 down to 2005 is 21 years, so eight shown leave the 13 hidden ones named on the chip.
  for (int64_t y = 2025; y >= 2005; --y) years.push_back(y);
  auto collapsed = yearPickerView(std::nullopt, years, false);
  EXPECT_EQ(collapsed.shown.size(), 8u);
  EXPECT_EQ(collapsed.extraChip, "Mais 13 anos");
  // A chosen year beyond the first eight holds the picker open, without "Mostrar menos".
  auto forced = yearPickerView(2010, years, false);
  EXPECT_TRUE(forced.forcedOpen);
  EXPECT_EQ(forced.shown.size(), years.size());
  EXPECT_FALSE(forced.extraChip);
  // 1999 is not in the list, so opening it would not reveal the choice and the picker stays
  // closed.
  EXPECT_FALSE(yearPickerView(1999, years, false).forcedOpen);
  EXPECT_EQ(yearPickerView(std::nullopt, years, true).extraChip, "Mostrar menos");
  std::vector<int64_t> nine(years.begin(), years.begin() + 9);
  // Nine years hide one, which needs the singular.
  EXPECT_EQ(yearPickerView(std::nullopt, nine, false).extraChip, "Mais 1 ano");
  std::vector<int64_t> few(years.begin(), years.begin() + 8);
  // Eight years fit as they are, so there is nothing to open or close even when the picker is
  // marked as open.
  EXPECT_FALSE(yearPickerView(std::nullopt, few, true).extraChip);
}

}  // namespace
}  // namespace pexaro
