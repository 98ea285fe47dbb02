// The study-cycle service's writes against a real pexaro-devbackend: each procedure's parameter
// map (keys sent only on a condition, both ways), the refreshes that follow and their order, the
// block fit taken once, a reply without an id, the exam event put back, and library access.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/supabase/supabase_client.h"
#include "cycle_test_support.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using test::runTask;

// The reads that follow a write, named as the server's procedures, so they can be compared with
// the names of the recorded calls.
constexpr const char* kState = "get_study_cycle_state";
constexpr const char* kBlocks = "get_study_cycle_round_blocks";
constexpr const char* kToday = "get_study_cycle_today";

// Runs the shared StudyCycleService against the test server and judges it by the calls that http_
// records: tests note the number of calls before an operation and then look at what came after.
// The service is a singleton, so what it published or cached in one step is still there in the
// next step of the same test.
class CycleWritesTest : public test::CycleClientTest {
 protected:
  StudyCycleService& service() { return StudyCycleService::instance(); }
  // Returns a shared, constant snapshot. References taken into it, such as a subject, stay valid
  // through later writes as long as the caller keeps the pointer, even when the service publishes
  // a newer state.
  std::shared_ptr<const StudyCycleState> loadState() {
    auto state = runTask(service().getState(true));
    EXPECT_TRUE(state);
    return state;
  }
  // Gives the first subject with exactly this name, as a reference into s, so s has to outlive it.
  // When there is none the test is marked failed but goes on, and the static empty subject keeps
  // the returned reference valid.
  const StudyCycleSubject& subjectNamed(const StudyCycleState& s, const std::string& name) {
    for (const auto& g : s.groups)
      for (const auto& sub : g.allSubjects)
        if (sub.name == name) return sub;
    ADD_FAILURE() << "no subject " << name;
    static StudyCycleSubject none;
    return none;
  }
  // Picks the first block that is still pending and is no commitment. With none it marks the
  // failure and returns an empty id; a function that returns a value cannot use ASSERT, so the
  // caller has to check for empty.
  std::string firstPendingBlock() {
    auto blocks = runTask(service().getWeekBlocks(true));
    for (const auto& b : blocks->blocks)
      if (b.status == BlockStatus::pending && !b.isCommitment) return b.id;
    ADD_FAILURE() << "no pending block";
    return {};
  }
  // Blocks and today's agenda are asked for together: either may go first.
  static std::vector<std::string> refreshes(std::vector<std::string> names) {
    // A single pass that turns a neighbouring today, blocks pair into blocks, today: state, today,
    // blocks becomes state, blocks, today. Only the order of that pair is forgiven; a missing,
    // repeated or extra read still makes the lists differ. Writing i + 1 < size() instead of i <
    // size() - 1 keeps an empty list from wrapping around.
    for (size_t i = 0; i + 1 < names.size(); ++i)
      if (names[i] == kToday && names[i + 1] == kBlocks) std::swap(names[i], names[i + 1]);
    return names;
  }
};

// Every key each operation sends, keys sent only on a condition both ways, and the reads that
// follow before the operation returns.
TEST_F(CycleWritesTest, WritesSendTheirParameterMapsAndRefreshInOrder) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  auto state = loadState();
  const auto& redacao = subjectNamed(*state, "Redação");
  const auto& combinatoria = subjectNamed(*state, "Combinatória");
  const std::string topicId = redacao.topics.at(0).id;
  const std::string groupId = state->groups.at(1).id;
  const std::vector<std::string> stateOnly = {kState};
  const std::vector<std::string> stateAndBlocks = {kState, kBlocks, kToday};
  // Redação's edit as both subject writes send it; the block minutes' keys come on top.
  const Json redacaoSubject = {{"p_group_id", groupId},    {"p_name", "Redação"},
                               {"p_id", redacao.id},       {"p_weight", 7},
                               {"p_difficulty", 5},        {"p_sessions_per_round", 2},
                               {"p_clear_sessions", false}};
  // Takes the base by value, so redacaoSubject stays untouched for the other case; update adds the
  // new keys and would overwrite those already there.
  auto withKeys = [](Json base, const Json& more) {
    base.update(more);
    return base;
  };

  // run builds the task only when the loop calls it, so no request leaves before its turn. The
  // lambdas are coroutines that capture by reference: a suspended one reads its captures through
  // the closure, which stays alive in cases until the loop is done.
  struct Case {
    const char* what;
    std::function<Task<void>()> run;
    const char* procedure;
    Json params;
    std::vector<std::string> after;
  };
  const std::vector<Case> cases = {
      {"subject without block minutes",
       [&]() -> Task<void> {
         // Leaving out the block minutes must leave out both keys, not send them as null: the
         // whole maps are compared, so a stray null key fails.
         co_await service().upsertSubject(groupId, redacao.id, "Redação", 7, 5, 2);
       },
       "upsert_study_group_subject", redacaoSubject, stateOnly},
      {"subject with block minutes cleared and given",
       [&]() -> Task<void> {
         co_await service().upsertSubject(groupId, redacao.id, "Redação", 7, 5, 2, 45, true);
       },
       "upsert_study_group_subject",
       withKeys(redacaoSubject, {{"p_block_minutes", 45}, {"p_clear_block_minutes", true}}),
       stateOnly},
      {"second phase off is 0",
       [&]() -> Task<void> { co_await service().setSubjectSecondPhase(combinatoria.id, false); },
       "set_study_subject_exam_phase", Json{{"p_subject_id", combinatoria.id}, {"p_phase", 0}},
       stateAndBlocks},
      {"second phase on is 2",
       [&]() -> Task<void> { co_await service().setSubjectSecondPhase(combinatoria.id, true); },
       "set_study_subject_exam_phase", Json{{"p_subject_id", combinatoria.id}, {"p_phase", 2}},
       stateAndBlocks},
      {"lock removed",
       [&]() -> Task<void> { co_await service().setSubjectLock(combinatoria.id, std::nullopt); },
       "set_study_subject_lock", Json{{"p_subject_id", combinatoria.id}, {"p_minutes", nullptr}},
       stateAndBlocks},
      {"commitment",
       [&]() -> Task<void> {
         co_await service().setCommitment(redacao.id, 3, 90, BlockIntent::correcao,
                                          CommitmentFrequency::biweekly);
       },
       "set_study_commitment",
       Json{{"p_subject_id", redacao.id},
            {"p_weekday", 3},
            {"p_minutes", 90},
            {"p_intent", "correcao"},
            {"p_frequency", "biweekly"}},
       stateAndBlocks},
      {"topic ticked off refreshes the state alone",
       [&]() -> Task<void> { co_await service().setTopicState(topicId, "done"); },
       "set_study_topic_state", Json{{"p_topic_id", topicId}, {"p_action", "done"}}, stateOnly},
      {"topic archived refreshes the round too",
       [&]() -> Task<void> { co_await service().setTopicState(topicId, "archive"); },
       "set_study_topic_state", Json{{"p_topic_id", topicId}, {"p_action", "archive"}},
       stateAndBlocks},
      {"reminder alone",
       [&]() -> Task<void> {
         // Fields not set in the patch still go out, as null, so the map has all ten keys. The
         // reminder does not touch the round, which is why the state alone is read again, unlike
         // after the block length in the next case.
         StudyCyclePreferencesPatch p;
         p.reminderEnabled = false;
         co_await service().setPreferences(p);
       },
       "set_study_cycle_preferences",
       Json{{"p_reminder_enabled", false},
            {"p_reminder_hour", nullptr},
            {"p_sync_timer_goal", nullptr},
            {"p_block_minutes", nullptr},
            {"p_break_minutes", nullptr},
            {"p_day_start_minute", nullptr},
            {"p_review_minutes", nullptr},
            {"p_session_group_blocks", nullptr},
            {"p_reminder_mode", nullptr},
            {"p_flexible_schedule", nullptr}},
       stateOnly},
      {"block length moves the round",
       [&]() -> Task<void> {
         StudyCyclePreferencesPatch p;
         p.blockMinutes = 45;
         co_await service().setPreferences(p);
       },
       "set_study_cycle_preferences",
       Json{{"p_reminder_enabled", nullptr},
            {"p_reminder_hour", nullptr},
            {"p_sync_timer_goal", nullptr},
            {"p_block_minutes", 45},
            {"p_break_minutes", nullptr},
            {"p_day_start_minute", nullptr},
            {"p_review_minutes", nullptr},
            {"p_session_group_blocks", nullptr},
            {"p_reminder_mode", nullptr},
            {"p_flexible_schedule", nullptr}},
       stateAndBlocks},
      {"names trimmed, blanks dropped",
       [&]() -> Task<void> {
         // GCC 12 cannot take a braced list inside a coroutine lambda.
         std::vector<std::string> names{" ", "", "  Funções  "};
         // Of three names one survives: the blank and the empty one are dropped, and the spaces
         // around Funções go. Size and priority were not given and go as null.
         co_await service().bulkAddTopics(redacao.id, names);
       },
       "bulk_add_study_group_topics",
       Json{{"p_subject_id", redacao.id},
            {"p_names", Json::array({"Funções"})},
            {"p_size", nullptr},
            {"p_priority", nullptr}},
       stateOnly},
      {"group mode changed",
       [&]() -> Task<void> {
         // The time of day, 15h, does not travel: the target date is sent as 2026-11-08 alone.
         // This change reads the round again, while the next case, which gives no mode, reads only
         // the state.
         co_await service().updateGroup(groupId, "ENEM 2026", std::nullopt, std::nullopt, 7,
                                        DateTime::local(2026, 11, 8, 15), false,
                                        StudyGroupMode::rodizio);
       },
       "update_study_group",
       Json{{"p_group_id", groupId},
            {"p_label", "ENEM 2026"},
            {"p_icon_name", nullptr},
            {"p_color_hex", nullptr},
            {"p_weight", 7},
            {"p_target_date", "2026-11-08"},
            {"p_clear_target_date", false},
            {"p_mode", "rodizio"}},
       stateAndBlocks},
      {"group label only",
       [&]() -> Task<void> {
         co_await service().updateGroup(groupId, "ENEM", std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt, true, std::nullopt);
       },
       "update_study_group",
       Json{{"p_group_id", groupId},
            {"p_label", "ENEM"},
            {"p_icon_name", nullptr},
            {"p_color_hex", nullptr},
            {"p_weight", nullptr},
            {"p_target_date", nullptr},
            {"p_clear_target_date", true},
            {"p_mode", nullptr}},
       stateOnly},
      {"phase mode off",
       [&]() -> Task<void> { co_await service().setGroupPhaseMode(groupId, false); },
       "set_study_group_phase_mode", Json{{"p_group_id", groupId}, {"p_mode", "off"}},
       stateAndBlocks},
      {"today's minutes", [&]() -> Task<void> { co_await service().setTodayMinutes(120); },
       "set_study_today_minutes", Json{{"p_minutes", 120}}, stateAndBlocks},
      {"check-ins dismissed",
       [&]() -> Task<void> { co_await service().dismissCheckin(); },
       "dismiss_study_checkin",
       Json{{"p_block_id", nullptr}},
       {kBlocks, kToday}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Marks where this case's calls begin in the running record, so the write is found at
    // calls[from] and the reads after it.
    const size_t from = http_->calls.size();
    runTask(c.run());
    // Read right after runTask, without waiting, so the list holds what was sent before the
    // operation returned; a refresh started but not awaited might be missing here.
    auto names = http_->namesFrom(from);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], c.procedure);
    // Both sides are nlohmann::json, whose objects keep their keys sorted, so the order in which a
    // case lists its keys does not matter, but a missing or extra one does.
    EXPECT_EQ(http_->calls[from].params, nlohmann::json(c.params));
    EXPECT_EQ(refreshes({names.begin() + 1, names.end()}), refreshes(c.after));
  }

  // Nothing to send: no call at all.
  const size_t before = http_->calls.size();
  // The service itself answers with 0 added when trimming leaves no name, and reorder with an
  // empty list sends nothing either. The outer parentheses keep the macro from splitting the
  // braced value at its comma.
  EXPECT_EQ(runTask(service().bulkAddTopics(redacao.id, {" ", "\t"})), (Json{{"added", 0}}));
  runTask(service().reorder({}, StudyNodeKind::topic));
  EXPECT_EQ(http_->calls.size(), before);
}

// One block goes through its steps in order: postponed, brought back, changed to 45 minutes,
// completed. The steps depend on one another, since the credit at the end is checked against the
// length set on the way.
TEST_F(CycleWritesTest, BlockWritesRefreshTheRoundAndCompletionReturnsAfterIt) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  loadState();
  const std::string block = firstPendingBlock();
  ASSERT_FALSE(block.empty());

  size_t from = http_->calls.size();
  Json skip = runTask(service().skipBlock(block));
  EXPECT_EQ(skip.value("status", ""), "pending") << "a first postponement keeps it in the round";
  EXPECT_EQ(skip.value("skips_left", -1), 2);
  EXPECT_EQ(refreshes(http_->namesFrom(from + 1)), refreshes({kBlocks, kToday}));
  runTask(service().unskipBlock(block));

  from = http_->calls.size();
  runTask(service().setBlock(block, BlockIntent::revisao, "Refazer exercícios", 45));
  EXPECT_EQ(http_->calls[from].params, nlohmann::json(Json{{"p_block_id", block},
                                                           {"p_intent", "revisao"},
                                                           {"p_note", "Refazer exercícios"},
                                                           {"p_planned_minutes", 45},
                                                           {"p_clear_note", false}}));

  // Completion: blocks and today are back before the credit; the state follows unawaited.
  from = http_->calls.size();
  auto credit = runTask(service().completeBlock(block));
  // No minutes were passed, so p_minutes goes as null and the credit is the planned length of 45
  // set just above.
  EXPECT_EQ(credit.minutes, 45);
  auto names = http_->namesFrom(from);
  // At least three and not exactly three: the state read and the achievement check run unawaited
  // and may or may not be on record yet.
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], "complete_study_block");
  EXPECT_EQ(http_->calls[from].params,
            nlohmann::json(Json{{"p_block_id", block}, {"p_minutes", nullptr}}));
  // Sorted because either read can go first; the expected pair is already in alphabetical order.
  std::vector<std::string> next(names.begin() + 1, names.begin() + 3);
  std::sort(next.begin(), next.end());
  EXPECT_EQ(next, (std::vector<std::string>{kBlocks, kToday}));
  ASSERT_TRUE(test::runUntil([&] { return http_->last("trigger_achievement_checks"); }));
  // Counts only from the completion on. The state read by loadState is already on record, so a
  // search of all calls would succeed at once and prove nothing.
  ASSERT_TRUE(test::runUntil([&] {
    auto n = http_->namesFrom(from);
    return std::count(n.begin(), n.end(), std::string(kState)) >= 1;
  }));

  // The seeded check-in waiting on the last block done.
  auto today = runTask(service().getToday(true));
  ASSERT_TRUE(today);
  ASSERT_FALSE(today->checkins.empty());
  const std::string asked = today->checkins[0].blockId;
  from = http_->calls.size();
  auto checkin = runTask(service().submitCheckin(asked, "partial"));
  EXPECT_FALSE(checkin.alreadyAnswered);
  EXPECT_EQ(http_->calls[from].name, "submit_study_checkin");
  EXPECT_EQ(http_->calls[from].params,
            nlohmann::json(Json{{"p_block_id", asked}, {"p_mastery", "partial"}}));
  // The answered check-in has to be gone from the published agenda, without the test asking for
  // today again.
  EXPECT_TRUE(service().todayNotifier.value()->checkins.empty());
}

TEST_F(CycleWritesTest, BlockFitIsTakenOnceAndSavedWindowsArePublishedWithoutReadingBack) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  loadState();
  // Times are minutes from midnight: 19 * 60 is 1140 and 40 minutes later is 1180, as the
  // parameters below show. The two windows last 40 and 30 minutes, which gives the 70 that
  // setWindows returns.
  std::vector<StudyWindow> windows = {{1, 19 * 60, 19 * 60 + 40, std::string("Antes do jantar")},
                                      {3, 8 * 60, 8 * 60 + 30, std::nullopt}};
  int published = 0;
  auto sub = service().windowsNotifier.addListener([&] { ++published; });
  const size_t from = http_->calls.size();
  EXPECT_EQ(runTask(service().setWindows(false, windows)), 70);
  // A window without a label sends no label key at all, unlike optional parameters such as p_note
  // or p_target_date, which go as null.
  EXPECT_EQ(http_->calls[from].params,
            nlohmann::json(Json{{"p_days",
                                 {{{"weekday", 1},
                                   {"start_minute", 1140},
                                   {"end_minute", 1180},
                                   {"label", "Antes do jantar"}},
                                  {{"weekday", 3}, {"start_minute", 480}, {"end_minute", 510}}}},
                                {"p_sync_timer_goal", false}}));
  EXPECT_EQ(published, 1);
  EXPECT_EQ(runTask(service().getWindows()), windows);
  EXPECT_FALSE(http_->last("user_study_windows")) << "the saved list is served, not read back";
  EXPECT_EQ(refreshes(http_->namesFrom(from + 1)), refreshes({kState, kBlocks, kToday}));

  // 50-minute blocks do not fit a 40-minute evening: cut to 30, told once.
  EXPECT_EQ(service().consumeBlockFit(), (StudyBlockFit{50, 30}));
  EXPECT_EQ(service().consumeBlockFit(), std::nullopt);
  EXPECT_EQ(service().stateNotifier.value()->blockMinutes, 30);

  // A save without an adjustment drops a notice nobody took.
  runTask(service().setWindows(false, {{2, 8 * 60, 9 * 60, std::nullopt}}));
  runTask(service().setAvailability({{0, 120}}, false));
  EXPECT_EQ(service().consumeBlockFit(), std::nullopt);

  // The focus goal follows the windows when asked.
  runTask(service().setWindows(true, windows));
  // The focus read may start after setWindows has returned, hence the wait.
  ASSERT_TRUE(test::runUntil([&] { return http_->last("get_focus_cockpit"); }));
}

// A reply without an id is different from a refusal. The group exists on the server by then, so an
// exception would invite a second try and a duplicate; the service returns an empty id, and the
// reloaded state with a third group proves the write.
TEST_F(CycleWritesTest, AChangeWhoseReplyLacksAnIdIsNotReportedAsFailed) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  loadState();
  http_->blankReplies = {"create_study_group"};
  std::optional<std::string> id;
  EXPECT_NO_THROW(
      id = runTask(service().createGroup("#29B6F6", "custom", std::nullopt, "atom", "Física",
                                         StudyGroupMode::planejado, std::nullopt, 5)));
  EXPECT_FALSE(id);
  auto state = service().stateNotifier.value();
  ASSERT_TRUE(state);
  ASSERT_EQ(state->groups.size(), 3u) << "the state refreshed after the change";
  EXPECT_EQ(state->groups[2].label, "Física");
  // The arguments come in another order than the keys: the color is the first argument and the
  // label the fifth. Optionals without a value go as null.
  EXPECT_EQ(http_->last("create_study_group")->params,
            nlohmann::json(Json{{"p_label", "Física"},
                                {"p_focus_kind", "custom"},
                                {"p_focus_olympiad_id", nullptr},
                                {"p_icon_name", "atom"},
                                {"p_color_hex", "#29B6F6"},
                                {"p_weight", 5},
                                {"p_target_date", nullptr},
                                {"p_mode", "planejado"}}));

  // A refusal stays a failure, in Portuguese, and the user's text travels only as a parameter.
  http_->blankReplies.clear();
  const std::string subjectId = subjectNamed(*state, "Redação").id;
  try {
    // The quote and dashes in the name must arrive unchanged as data. The link is refused only
    // after the call went out: the parameters checked below come from the record of this refused
    // request.
    runTask(service().upsertTopic(subjectId, std::nullopt, "Cinemática'); --", TopicSize::g,
                                  TopicPriority::high, std::nullopt, "http://exemplo.com"));
    ADD_FAILURE() << "a plain http link was accepted";
  } catch (const StudyCycleException& e) {
    EXPECT_EQ(e.code(), "invalid_link");
    EXPECT_EQ(e.message(), "O link precisa começar com https://.");
  }
  EXPECT_EQ(http_->last("upsert_study_group_topic")->params,
            nlohmann::json(Json{{"p_subject_id", subjectId},
                                {"p_name", "Cinemática'); --"},
                                {"p_id", nullptr},
                                {"p_size", 3},
                                {"p_priority", 3},
                                {"p_note", nullptr},
                                {"p_link_url", "http://exemplo.com"},
                                {"p_clear_note", false},
                                {"p_clear_link", false}}));
}

// Setting the exam takes two separate calls, minutes first and then the event. When the second
// fails the service has to undo the first, or the group would keep 200 minutes for an event that
// was not set.
TEST_F(CycleWritesTest, AFailedExamEventPutsTheExamMinutesBack) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  auto state = loadState();
  const StudyCycleGroup& olympiad = state->groups.at(0);
  // The old value the service must restore; pinned here so that the check for 270 below means
  // something.
  ASSERT_EQ(olympiad.examMinutes, 270);
  const size_t from = http_->calls.size();
  // Weekday 9 is refused by the second call, after the first wrote 200 minutes.
  try {
    runTask(service().setExamEvent(olympiad.id, 9, 200, CommitmentFrequency::monthly));
    ADD_FAILURE() << "weekday 9 was accepted";
  } catch (const StudyCycleException& e) {
    EXPECT_EQ(e.code(), "invalid_commitment");
  }
  // The exact list, without refreshes(): write, refused write, write back, and no read after them.
  EXPECT_EQ(http_->namesFrom(from),
            (std::vector<std::string>{"set_study_group_exam_minutes", "set_study_exam_event",
                                      "set_study_group_exam_minutes"}));
  EXPECT_EQ(http_->calls[from + 1].params, nlohmann::json(Json{{"p_group_id", olympiad.id},
                                                               {"p_weekday", 9},
                                                               {"p_minutes", 200},
                                                               {"p_frequency", "monthly"}}));
  EXPECT_EQ(http_->calls[from + 2].params,
            nlohmann::json(Json{{"p_group_id", olympiad.id}, {"p_minutes", 270}}));
  EXPECT_EQ(loadState()->groups.at(0).examMinutes, 270);

  // Accepted: both calls, then the state and the round.
  const size_t ok = http_->calls.size();
  runTask(service().setExamEvent(olympiad.id, 6, 240, CommitmentFrequency::monthly));
  // Here the list starts at the first call: the two writes have their fixed places at the front,
  // as the helper swaps only the two reads at the end.
  EXPECT_EQ(
      refreshes(http_->namesFrom(ok)),
      refreshes({"set_study_group_exam_minutes", "set_study_exam_event", kState, kBlocks, kToday}));
  auto after = service().stateNotifier.value();
  EXPECT_EQ(after->groups.at(0).examMinutes, 240);
  const StudyCommitment* exam = after->examEventOf(olympiad.id);
  ASSERT_TRUE(exam);
  EXPECT_EQ(exam->minutes, 240);
  EXPECT_EQ(exam->frequency, CommitmentFrequency::monthly);
}

// Counts requests to see the caching: two reads cost one call, reset costs one more, and a failed
// read costs two without being kept.
TEST_F(CycleWritesTest, LibraryAccessIsKeptUntilResetAndAFailureIsNotRemembered) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  EXPECT_EQ(runTask(service().getLibraryAccess()), (LibraryAccess{true, true}));
  EXPECT_EQ(runTask(service().getLibraryAccess()), (LibraryAccess{true, true}));
  auto count = [&] {
    return std::count_if(http_->calls.begin(), http_->calls.end(),
                         [](const auto& c) { return c.name == "get_study_cycle_library_access"; });
  };
  EXPECT_EQ(count(), 1);
  service().reset();
  runTask(service().getLibraryAccess());
  EXPECT_EQ(count(), 2);

  service().reset();
  // Makes the next two calls of the procedure fail. That uses up both tries of the first read,
  // which then ends in none() instead of an exception; the read after it asks again and succeeds,
  // so 2 + 2 + 1 gives the 5 calls.
  server_.post("/_dev/deadlock", R"({"procedure":"get_study_cycle_library_access","times":2})");
  EXPECT_EQ(runTask(service().getLibraryAccess()), LibraryAccess::none());
  EXPECT_EQ(runTask(service().getLibraryAccess()), (LibraryAccess{true, true}));
  EXPECT_EQ(count(), 5) << "two failed tries, then asked again";
}

// The search's parameters as sent: blank text is no query, the rest trimmed; the detail's reply
// is read into its record.
TEST_F(CycleWritesTest, LibrarySearchSendsItsFiltersAndReadsThePage) {
  ASSERT_FALSE(signIn("aluno@pexaro.dev").empty());
  // Three spaces trim to nothing and go as null, not as an empty string. The other defaults show
  // in the map: popular, offset 0 and limit 20.
  LibraryPage page = runTask(service().searchLibrary("   ", std::nullopt, std::nullopt));
  EXPECT_EQ(http_->last("search_study_cycle_library")->params,
            nlohmann::json::parse(R"({"p_query": null, "p_category": null, "p_tag": null,
              "p_verified_only": false, "p_sort": "popular", "p_offset": 0, "p_limit": 20})"));
  EXPECT_EQ(page.items.size(), 12u);
  ASSERT_TRUE(page.categories);
  EXPECT_EQ(page.categories->at(LibraryCategory::olimpiada), 2);
  page = runTask(service().searchLibrary("  obmep ", LibraryCategory::olimpiada, "obmep", true,
                                         LibrarySort::recent, 0, 5));
  EXPECT_EQ(http_->last("search_study_cycle_library")->params,
            nlohmann::json::parse(R"({"p_query": "obmep", "p_category": "olimpiada",
              "p_tag": "obmep", "p_verified_only": true, "p_sort": "recent", "p_offset": 0,
              "p_limit": 5})"));
  ASSERT_EQ(page.items.size(), 1u);
  const LibraryItemDetail detail = runTask(service().getLibraryItem(page.items[0].id));
  EXPECT_EQ(detail.item.title, "OBMEP nível 2: rumo à medalha");
  EXPECT_TRUE(detail.item.isOfficial);
  EXPECT_FALSE(detail.canManage);
  ASSERT_EQ(detail.subjects.size(), 3u);
  EXPECT_EQ(detail.subjects[0].topics[1].priority, 3) << "asked often";
  EXPECT_TRUE(detail.subjects[2].isExamPhase2);
  try {
    runTask(service().getLibraryItem("00000000-0000-0000-0000-000000000000"));
    ADD_FAILURE() << "an unknown item was read";
  } catch (const StudyCycleException& e) {
    EXPECT_EQ(e.message(), "Esse ciclo não está mais disponível na biblioteca.");
  }
}

TEST_F(CycleWritesTest, InstallingALibraryCycleSendsTheChoicesAndBringsTheGroupIn) {
  ASSERT_FALSE(signIn("aluna@pexaro.dev").empty());
  loadState();
  // Asks through the client directly, so the service's own search is no part of this step; it is
  // needed just for the item's id.
  auto page = runTask(SupabaseClient::instance().rpc("search_study_cycle_library",
                                                     nlohmann::json{{"p_query", "20 semanas"},
                                                                    {"p_category", nullptr},
                                                                    {"p_tag", nullptr},
                                                                    {"p_verified_only", true},
                                                                    {"p_sort", "popular"},
                                                                    {"p_offset", 0},
                                                                    {"p_limit", 20}}));
  ASSERT_EQ(page["items"].size(), 1u);
  const std::string item = page["items"][0]["id"];
  LibraryInstallChoices choices;
  // Pairs of subject index and topic index, both from 0: {0, 2} goes out as s 0, t 2 and marks the
  // third topic of the first subject.
  choices.knownTopics = {{0, 2}, {1, 0}};
  const size_t from = http_->calls.size();
  Json reply = runTask(service().installLibraryItem(item, choices));
  EXPECT_EQ(http_->calls[from].params,
            nlohmann::json(Json{{"p_id", item},
                                {"p_label", nullptr},
                                {"p_difficulties", nullptr},
                                {"p_known", {{{"s", 0}, {"t", 2}}, {{"s", 1}, {"t", 0}}}},
                                {"p_apply_routine", false}}));
  EXPECT_EQ(refreshes(http_->namesFrom(from + 1)), refreshes({kState, kBlocks, kToday}));
  auto state = service().stateNotifier.value();
  const StudyCycleGroup* group = state->groupById(reply.value("group_id", ""));
  ASSERT_TRUE(group);
  EXPECT_EQ(group->label, "ENEM em 20 semanas");
  // Topic 2 was named as known and comes in as aprendido; topic 0 was not and stays novo, so the
  // choice was not applied to the whole subject.
  EXPECT_EQ(group->allSubjects.at(0).topics.at(2).masteryState, "aprendido");
  EXPECT_EQ(group->allSubjects.at(0).topics.at(0).masteryState, "novo");

  // aluna reviews the library: her submission is public at once, and she may take it out.
  Json sent = runTask(service().submitLibraryItem(
      Json{{"subjects", {{{"name", "Química"}, {"topics", {"Estequiometria"}}}}}},
      "Química do zero", "Para quem começa agora.", "vestibular", {"química"}, false, group->id));
  EXPECT_EQ(sent.value("status", ""), "published");
  runTask(service().setLibraryItemStatus(sent.value("id", "")));
  EXPECT_TRUE(runTask(service().searchLibrary("Química do zero", std::nullopt, std::nullopt))
                  .items.empty());
  // The fallback is 1 and not null, so a missing p_item_id would fail: the key has to be sent, and
  // sent as null.
  EXPECT_EQ(
      http_->last("submit_study_cycle_library_item")->params.value("p_item_id", nlohmann::json(1)),
      nlohmann::json(nullptr));
}

}  // namespace
}  // namespace pexaro
