// The dev backend's study cycle: the demo student's seeded cycle read through the client
// records, the fingerprint, the refusals at their rules and the deadlock hook.

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <set>

#include "devbackend_process.h"
#include "features/screens/study_cycle/models/study_block.h"
#include "features/screens/study_cycle/models/study_credit_result.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "support/devbackend_requests.h"

namespace pexaro {
namespace {

using test::DevBackendProcess;
using test::devRequest;
using test::devSignIn;

// One backend process and two signed-in students serve the whole suite, so what one test writes is
// there for the next. Tests that read seeded counts, such as the empty cycle of aluno or the
// twelve library items, have to run before those that create groups or publish. Google Test keeps
// the definition order unless told to shuffle; a new test that writes belongs after them or on an
// account of its own.
class CycleBackend : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process has to exist before the sign-ins, which are requests to it.
    server_ = new DevBackendProcess();
    aluna_ = new std::string(devSignIn(*server_, "aluna@pexaro.dev"));
    aluno_ = new std::string(devSignIn(*server_, "aluno@pexaro.dev"));
  }
  static void TearDownTestSuite() {
    delete server_;
    delete aluna_;
    delete aluno_;
  }
  // Returns the raw reply and expects nothing of it, so ok() can demand a 200, refusal() can read
  // an error, and a test can look at a status on its own.
  static test::DevReply rpc(const std::string& token, const std::string& name, const Json& params) {
    return devRequest(*server_, "POST", "/rest/v1/rpc/" + name, token, params.dump());
  }
  static Json ok(const std::string& token, const std::string& name,
                 const Json& params = Json::object()) {
    auto r = rpc(token, name, params);
    EXPECT_EQ(r.status, 200) << name << ": " << r.body;
    // Parsing with exceptions turned off gives a discarded value for a body that is not JSON. The
    // status expectation above has then already printed the body, and a later field access shows
    // as a failure near its cause.
    return Json::parse(r.body, nullptr, false);
  }
  // The P0001 message of a refusal, or "" when the call was not refused that way.
  static std::string refusal(const std::string& token, const std::string& name,
                             const Json& params) {
    auto r = rpc(token, name, params);
    Json j = Json::parse(r.body, nullptr, false);
    // A reply that is not a P0001 refusal comes back as "status 200 ..." with its body, so
    // comparing the result with an expected code fails and prints what the server really answered.
    if (r.status == 200 || !j.is_object() || j.value("code", "") != "P0001")
      return "status " + std::to_string(r.status) + " " + r.body;
    return j.value("message", "");
  }
  static DevBackendProcess* server_;
  static std::string* aluna_;
  static std::string* aluno_;
};

DevBackendProcess* CycleBackend::server_ = nullptr;
std::string* CycleBackend::aluna_ = nullptr;
std::string* CycleBackend::aluno_ = nullptr;

TEST_F(CycleBackend, DemoStudentHasASeededCycleAndTheOtherNone) {
  // Reading the replies through the client's own records, not as raw JSON, makes the test cover
  // the field names and types both sides must agree on.
  auto state = StudyCycleState::fromJson(ok(*aluna_, "get_study_cycle_state"));
  ASSERT_EQ(state.groups.size(), 2u);
  EXPECT_EQ(state.groups[0].focusKind, "olympiad");
  EXPECT_TRUE(state.groups[0].targetDate);
  EXPECT_EQ(state.groups[1].focusKind, "enem");
  EXPECT_TRUE(state.hasWindows);
  // The pool is the sum of the week's windows: five evenings of 180 minutes, 180 on Saturday and
  // 120 on Sunday make 1200. The windows table read further down has the matching seven rows.
  EXPECT_EQ(state.poolMinutesWeek, 5 * 180 + 180 + 120);  // weekday evenings, Saturday, Sunday
  EXPECT_TRUE(state.isReady());
  EXPECT_GT(state.blocks.done, 0);
  EXPECT_EQ(state.blocks.skipped, 1);
  EXPECT_GT(state.blocks.pending, 0);
  ASSERT_TRUE(state.topPriority);
  EXPECT_TRUE(state.topPriority->nextBlock);
  EXPECT_TRUE(state.fp);

  auto today = StudyCycleToday::fromJson(ok(*aluna_, "get_study_cycle_today"));
  ASSERT_EQ(today.checkins.size(), 1u);
  auto round = StudyCycleRoundBlocks::fromJson(ok(*aluna_, "get_study_cycle_round_blocks"));
  EXPECT_EQ(round.roundNumber, 3);
  // The state's summary and the round's list come from two procedures and must count the same
  // blocks, skipped ones included.
  EXPECT_EQ(int64_t(round.blocks.size()), state.blocks.total);

  auto empty = StudyCycleState::fromJson(ok(*aluno_, "get_study_cycle_state"));
  EXPECT_TRUE(empty.groups.empty());
  EXPECT_EQ(empty.setupStep(), StudyCycleSetupStep::noGroup);
  // A student without a cycle gets a 200 with a JSON null, not an error, so ok() passes and the
  // client can treat "no priority" as a normal answer.
  EXPECT_TRUE(ok(*aluno_, "get_study_cycle_top_priority").is_null());
}

TEST_F(CycleBackend, KnownFingerprintAnswersUnchangedUntilTheCycleMoves) {
  Json first = ok(*aluna_, "get_study_cycle_state");
  // Sending back the fingerprint just received lets the server answer with a short "unchanged"
  // mark. The default false in value() makes a reply that lacks the key fail the check.
  Json again = ok(*aluna_, "get_study_cycle_state", Json{{"p_known_fp", first["fp"]}});
  EXPECT_EQ(again.value("unchanged", false), true);
  Json groupId = first["groups"][1]["id"];
  // A write to a group's subject is used to move the cycle. It changes the shared backend's data,
  // so the fingerprint in first is stale from here on.
  ok(*aluna_, "upsert_study_group_subject",
     Json{{"p_group_id", groupId},
          {"p_name", "Linguagens"},
          {"p_id", nullptr},
          {"p_weight", 5},
          {"p_difficulty", 4},
          {"p_sessions_per_round", 2},
          {"p_clear_sessions", false}});
  Json moved = ok(*aluna_, "get_study_cycle_state", Json{{"p_known_fp", first["fp"]}});
  // A full state has no "unchanged" key at all, so a client may decide by the key's presence. The
  // new fingerprint must differ, or the next poll would wrongly answer that nothing moved.
  EXPECT_FALSE(moved.contains("unchanged"));
  EXPECT_NE(moved["fp"], first["fp"]);
}

TEST_F(CycleBackend, CommitmentsLocksAndTheLibraryAreSeeded) {
  Json state = ok(*aluna_, "get_study_cycle_state");
  ASSERT_EQ(state["commitments"].size(), 2u);
  bool essay = false, exam = false;
  // The two commitments are recognised by their content and not by position, so the test does not
  // depend on the order in which the server lists them. Weekday 0 is Sunday.
  for (const Json& c : state["commitments"]) {
    essay = essay || (c["subject_name"] == "Redação" && c["weekday"] == 0);
    exam = exam || (c["is_exam"] == true && c["frequency"] == "monthly");
  }
  EXPECT_TRUE(essay && exam);
  EXPECT_EQ(state["groups"][0]["subjects"][0]["locked_minutes_week"], 240);
  EXPECT_EQ(state["locked_minutes_total"], 240);

  Json page = ok(*aluna_, "search_study_cycle_library", Json{{"p_sort", "recent"}});
  // Twelve is the size of the seeded library that this student can see. Items published by later
  // tests would raise it, so this test needs the library as seeded.
  ASSERT_EQ(page["items"].size(), 12u);
  EXPECT_EQ(page["items"][0]["title"], "Inglês do básico ao intermediário");
  EXPECT_EQ(page["categories"]["olimpiada"], 2);
  EXPECT_EQ(page["has_more"], false);
  // Offset 10 of 12 leaves two items although five are asked for, and has_more must be false on
  // that short last page. A limit of 5 from the start leaves seven behind and must say true.
  Json tail = ok(*aluna_, "search_study_cycle_library", Json{{"p_offset", 10}, {"p_limit", 5}});
  EXPECT_EQ(tail["items"].size(), 2u);
  EXPECT_EQ(tail["has_more"], false);
  EXPECT_EQ(ok(*aluna_, "search_study_cycle_library", Json{{"p_limit", 5}})["has_more"], true);
  Json olympiad = ok(*aluna_, "search_study_cycle_library", Json{{"p_category", "olimpiada"}});
  ASSERT_EQ(olympiad["items"].size(), 2u);
  EXPECT_EQ(olympiad["items"][0]["title"], "OBMEP nível 2: rumo à medalha");
  // The same item is read by both students, so the difference in can_manage comes from the caller
  // and not from the item.
  Json id{{"p_id", olympiad["items"][0]["id"]}};
  Json detail = ok(*aluna_, "get_study_cycle_library_item", id);
  EXPECT_EQ(detail["subjects"][0]["name"], "Combinatória");
  EXPECT_EQ(detail["can_manage"], true) << "aluna reviews the library";
  EXPECT_EQ(ok(*aluno_, "get_study_cycle_library_item", id)["can_manage"], false);
  Json access = ok(*aluna_, "get_study_cycle_library_access");
  EXPECT_EQ(access["uploads_enabled"], true);
  EXPECT_EQ(access["can_publish"], true);
  EXPECT_EQ(ok(*aluno_, "get_study_cycle_library_access")["can_publish"], false);
}

// A moderator publishes at once and takes items out; a student may do neither.
TEST_F(CycleBackend, OnlyTheModeratorPublishesAndTakesCyclesOut) {
  // A plain file with its subjects at the top level. The tag "laboratório" serves as the handle
  // for finding this one item again, since search results are what the test has to go by.
  Json submission{{"p_file", {{"subjects", Json::array({Json{{"name", "Química"}}})}}},
                  {"p_title", "Química do zero"},
                  {"p_description", ""},
                  {"p_category", "vestibular"},
                  {"p_tags", Json::array({"laboratório"})},
                  {"p_include_routine", false},
                  {"p_item_id", nullptr},
                  {"p_source_group_id", nullptr}};
  EXPECT_EQ(ok(*aluna_, "submit_study_cycle_library_item", submission)["status"], "published");
  Json found = ok(*aluno_, "search_study_cycle_library", Json{{"p_tag", "laboratório"}});
  ASSERT_EQ(found["items"].size(), 1u);
  EXPECT_EQ(found["items"][0]["author_kind"], "pexaro");
  EXPECT_EQ(found["items"][0]["is_verified"], true);
  // One parameter set is used for both callers, so the student's "forbidden" can come from nothing
  // but who is asking. The refused attempt goes first; after the removal there would be no
  // published item left to protect.
  Json id{{"p_id", found["items"][0]["id"]}, {"p_status", "removed"}, {"p_note", nullptr}};
  EXPECT_EQ(refusal(*aluno_, "set_study_cycle_library_status", id), "forbidden");
  ok(*aluna_, "set_study_cycle_library_status", id);
  EXPECT_TRUE(
      ok(*aluno_, "search_study_cycle_library", Json{{"p_tag", "laboratório"}})["items"].empty());
  // A removed item answers with the same code as an id that never existed, so a student cannot
  // tell the two apart.
  EXPECT_EQ(refusal(*aluno_, "get_study_cycle_library_item", Json{{"p_id", id["p_id"]}}),
            "library_item_not_found");

  // A ".pxa" document as the app builds it (subjects inside the group) is kept installable.
  Json pxa{{"format", "pxa"},
           {"version", 3},
           {"group",
            {{"label", "Soluções"},
             {"focusKind", "custom"},
             {"iconName", "flask"},
             {"colorHex", "#FF7043"},
             {"mode", "lista"},
             {"subjects",
              Json::array({Json{
                  {"name", "Química"},
                  {"examPhase", 2},
                  {"topics",
                   Json::array({Json{{"name", "Diluição"}, {"size", 2}, {"priority", 3}}})}}})}}}};
  // The submission is reused with a new file and a new tag. The title stays the same, so the tag
  // is what keeps the search down to this item.
  submission["p_file"] = pxa;
  submission["p_tags"] = Json::array({"soluções"});
  ok(*aluna_, "submit_study_cycle_library_item", submission);
  Json listed = ok(*aluno_, "search_study_cycle_library", Json{{"p_tag", "soluções"}});
  ASSERT_EQ(listed["items"].size(), 1u);
  EXPECT_EQ(listed["items"][0]["mode"], "lista");
  EXPECT_EQ(listed["items"][0]["topics_count"], 1);
  Json shown =
      ok(*aluno_, "get_study_cycle_library_item", Json{{"p_id", listed["items"][0]["id"]}});
  EXPECT_EQ(shown["subjects"][0]["is_exam_phase_2"], true);
  EXPECT_EQ(shown["subjects"][0]["topics"][0]["priority"], 3);
  // Installed by the student who did not publish it, which shows the stored document is complete
  // enough to build a group from. The topic count of 1 must match the one topic in the file.
  Json installed = ok(*aluno_, "install_study_cycle_library_item",
                      Json{{"p_id", listed["items"][0]["id"]},
                           {"p_label", nullptr},
                           {"p_difficulties", nullptr},
                           {"p_known", Json::array()},
                           {"p_apply_routine", false}});
  EXPECT_EQ(installed["topics"], 1);
}

TEST_F(CycleBackend, FourteenCommitmentsAtMostAndThreeSubmissionsAwaitingReview) {
  Json group = ok(*aluno_, "create_study_group",
                  Json{{"p_label", "Vestibular"},
                       {"p_focus_kind", "custom"},
                       {"p_focus_olympiad_id", nullptr},
                       {"p_icon_name", "target"},
                       {"p_color_hex", "#29B6F6"},
                       {"p_weight", 6},
                       {"p_target_date", nullptr},
                       {"p_mode", "planejado"}});
  Json subject = ok(*aluno_, "upsert_study_group_subject",
                    Json{{"p_group_id", group["id"]},
                         {"p_name", "Química"},
                         {"p_id", nullptr},
                         {"p_weight", 6},
                         {"p_difficulty", 6},
                         {"p_sessions_per_round", 2},
                         {"p_clear_sessions", false}});
  // The same commitment is sent fourteen times, same weekday and minutes included, and each is
  // accepted as a separate entry. The limit counts entries, so the fifteenth is refused; aluno
  // must therefore start this test with none.
  Json commitment{{"p_subject_id", subject["id"]},
                  {"p_weekday", 1},
                  {"p_minutes", 30},
                  {"p_intent", "questoes"},
                  {"p_frequency", "weekly"}};
  for (int i = 0; i < 14; ++i) ok(*aluno_, "set_study_commitment", commitment);
  EXPECT_EQ(refusal(*aluno_, "set_study_commitment", commitment), "commitment_limit_reached");

  Json submission{{"p_file", {{"subjects", Json::array({Json{{"name", "Química"}}})}}},
                  {"p_title", "Química do zero"},
                  {"p_description", ""},
                  {"p_category", "vestibular"},
                  {"p_tags", Json::array()},
                  {"p_include_routine", false},
                  {"p_item_id", nullptr},
                  {"p_source_group_id", group["id"]}};
  // A student's submission waits for review where the moderator's was published at once. Three may
  // wait together, with equal titles allowed; the fourth gets the limit code.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(ok(*aluno_, "submit_study_cycle_library_item", submission)["status"], "pending");
  EXPECT_EQ(refusal(*aluno_, "submit_study_cycle_library_item", submission),
            "library_pending_limit");
}

TEST_F(CycleBackend, RefusalsCarryTheirCodes) {
  Json state = ok(*aluna_, "get_study_cycle_state");
  // The ids are taken from the seeded cycle so that each request names a real topic or subject.
  // The refusal then comes from the value under test and not from an unknown id.
  const std::string topic = state["groups"][0]["subjects"][0]["topics"][0]["id"];
  const std::string subject = state["groups"][0]["subjects"][0]["id"];
  // Each row breaks one rule with the rest of the request acceptable. The manual minutes are tried
  // just outside 1 to 240, and the lock just past 50 hours (3001 minutes). The four windows of
  // weekday 1 do not overlap, so the count is what fails; the two of weekday 2 share the 20
  // minutes from 700 to 720.
  struct Case {
    const char* proc;
    Json params;
    const char* code;
  } cases[] = {
      {"mark_topic_studied_manual",
       {{"p_topic_id", topic}, {"p_minutes", 0}, {"p_studied_at", nullptr}},
       "invalid_minutes"},
      {"mark_topic_studied_manual",
       {{"p_topic_id", topic}, {"p_minutes", 241}, {"p_studied_at", nullptr}},
       "invalid_minutes"},
      {"mark_topic_studied_manual",
       {{"p_topic_id", topic}, {"p_minutes", 30}, {"p_studied_at", "2020-01-01T10:00:00Z"}},
       "too_old"},
      {"upsert_study_group_topic",
       {{"p_subject_id", subject},
        {"p_name", "Lista"},
        {"p_id", nullptr},
        {"p_link_url", "http://exemplo.com"}},
       "invalid_link"},
      {"complete_study_block",
       {{"p_block_id", "00000000-0000-0000-0000-000000000000"}, {"p_minutes", nullptr}},
       "block_not_found"},
      {"set_study_windows_bulk",
       {{"p_sync_timer_goal", false},
        {"p_days",
         Json::array({Json{{"weekday", 1}, {"start_minute", 60}, {"end_minute", 120}},
                      Json{{"weekday", 1}, {"start_minute", 180}, {"end_minute", 240}},
                      Json{{"weekday", 1}, {"start_minute", 300}, {"end_minute", 360}},
                      Json{{"weekday", 1}, {"start_minute", 400}, {"end_minute", 460}}})}},
       "too_many_windows"},
      {"set_study_windows_bulk",
       {{"p_sync_timer_goal", false},
        {"p_days",
         Json::array({Json{{"weekday", 2}, {"start_minute", 600}, {"end_minute", 720}},
                      Json{{"weekday", 2}, {"start_minute", 700}, {"end_minute", 800}}})}},
       "overlapping_windows"},
      {"set_study_subject_lock",
       {{"p_subject_id", subject}, {"p_minutes", 10}},
       "invalid_lock_minutes"},
      {"set_study_subject_lock",
       {{"p_subject_id", subject}, {"p_minutes", 50 * 60 + 1}},
       "invalid_lock_minutes"},
      {"set_study_commitment",
       {{"p_subject_id", subject},
        {"p_weekday", 2},
        {"p_minutes", 10},
        {"p_intent", "teoria"},
        {"p_frequency", "weekly"}},
       "invalid_commitment"},
      {"set_study_commitment",
       {{"p_subject_id", subject},
        {"p_weekday", 2},
        {"p_minutes", 60},
        {"p_intent", "dormir"},
        {"p_frequency", "weekly"}},
       "invalid_intent"},
      {"set_study_cycle_preferences", {{"p_block_minutes", 40}}, "invalid_block_minutes"},
      {"set_study_cycle_preferences", {{"p_review_minutes", 25}}, "invalid_review_minutes"},
      {"get_study_cycle_library_item",
       {{"p_id", "00000000-0000-0000-0000-000000000000"}},
       "library_item_not_found"},
      {"submit_study_cycle_library_item",
       {{"p_file", {{"subjects", Json::array({Json{{"name", "Física"}}})}}},
        {"p_title", "Fí"},
        {"p_category", "vestibular"}},
       "library_invalid_title"},
      {"submit_study_cycle_library_item",
       {{"p_file", {{"subjects", Json::array({Json{{"name", "Física"}}})}}},
        {"p_title", "Física básica"},
        {"p_category", "culinaria"}},
       "library_invalid_category"},
      {"submit_study_cycle_library_item",
       {{"p_file", {{"subjects", Json::array()}}}, {"p_title", "Vazio"}, {"p_category", "outros"}},
       "library_empty_cycle"},
  };
  // The order of the rows does not matter, because a refused call is expected to leave the cycle
  // as it was. The procedure's name is printed on failure, since several rows expect the same
  // code.
  for (const auto& c : cases) EXPECT_EQ(refusal(*aluna_, c.proc, c.params), c.code) << c.proc;

  // Another student's block is as unknown as a missing one.
  auto round = ok(*aluna_, "get_study_cycle_round_blocks");
  // The id is a real block of aluna's round, so the refusal to aluno proves an ownership check and
  // not just a lookup that found nothing.
  const std::string block = round["blocks"][0]["id"];
  EXPECT_EQ(
      refusal(*aluno_, "complete_study_block", Json{{"p_block_id", block}, {"p_minutes", nullptr}}),
      "block_not_found");

  // The manual week holds 25 h: six entries of 240 min pass, the seventh does not. On aluno,
  // whose week holds nothing yet (aluna's has her blocks done by hand, and the other cases
  // complete her blocks).
  Json ownGroup = ok(*aluno_, "create_study_group", Json{{"p_label", "Revisão da semana"}});
  // Created with a label alone: the other parameters of create_study_group may be left out and
  // take the server's defaults.
  Json ownSubject =
      ok(*aluno_, "upsert_study_group_subject",
         Json{{"p_group_id", ownGroup["id"]}, {"p_name", "Química"}, {"p_id", nullptr}});
  const std::string own =
      ok(*aluno_, "upsert_study_group_topic",
         Json{{"p_subject_id", ownSubject["id"]}, {"p_name", "Estequiometria"}})["id"];
  for (int i = 0; i < 6; ++i)
    ok(*aluno_, "mark_topic_studied_manual",
       Json{{"p_topic_id", own}, {"p_minutes", 240}, {"p_studied_at", nullptr}});
  // Six entries make 1440 of the 1500 minutes, which leaves 60. Asking for 61 is one minute too
  // many for the week but well within the 240 allowed for one entry, so the weekly rule is the one
  // that answers.
  EXPECT_EQ(refusal(*aluno_, "mark_topic_studied_manual",
                    Json{{"p_topic_id", own}, {"p_minutes", 61}, {"p_studied_at", nullptr}}),
            "manual_weekly_limit");
}

TEST_F(CycleBackend, SubjectLimitAtThirty) {
  // A group of its own gives the count a clean start, since the limit is tested on the subjects of
  // one group. aluno may already own another "Vestibular" from an earlier test; labels need not be
  // unique.
  Json g = ok(*aluno_, "create_study_group",
              Json{{"p_label", "Vestibular"},
                   {"p_focus_kind", "custom"},
                   {"p_focus_olympiad_id", nullptr},
                   {"p_icon_name", "book"},
                   {"p_color_hex", "#3366FF"},
                   {"p_weight", 6},
                   {"p_target_date", nullptr},
                   {"p_mode", "planejado"}});
  ASSERT_TRUE(g["id"].is_string());
  for (int i = 0; i < 30; ++i)
    ok(*aluno_, "upsert_study_group_subject",
       Json{{"p_group_id", g["id"]},
            {"p_name", "Matéria " + std::to_string(i)},
            {"p_id", nullptr},
            {"p_weight", 6},
            {"p_difficulty", 6},
            {"p_sessions_per_round", 2},
            {"p_clear_sessions", false}});
  // Thirty subjects with different names have passed, so the thirty-first is refused for the
  // number and not for a repeated name.
  EXPECT_EQ(refusal(*aluno_, "upsert_study_group_subject",
                    Json{{"p_group_id", g["id"]},
                         {"p_name", "Demais"},
                         {"p_id", nullptr},
                         {"p_weight", 6},
                         {"p_difficulty", 6},
                         {"p_sessions_per_round", 2},
                         {"p_clear_sessions", false}}),
            "subject_limit_reached");
}

TEST_F(CycleBackend, CompletionCreditsAndUndoWithinFiveMinutes) {
  auto round = StudyCycleRoundBlocks::fromJson(ok(*aluna_, "get_study_cycle_round_blocks"));
  // The pointer looks into round.blocks, so round has to stay alive and unchanged to the end of
  // the test. The later reading goes into a separate variable for that reason.
  const StudyBlock* pending = nullptr;
  for (const auto& b : round.blocks)
    if (b.status == BlockStatus::pending) {
      pending = &b;
      break;
    }
  ASSERT_TRUE(pending);
  // With p_minutes null the server credits the block's planned minutes, which the comparison with
  // plannedMinutes() confirms below.
  Json credit = ok(*aluna_, "complete_study_block",
                   Json{{"p_block_id", pending->id}, {"p_minutes", nullptr}});
  // Done without the timer: the minutes and the streak count, XP does not.
  EXPECT_EQ(credit.value("xp", -1), 0);
  // The fallback values in these checks are the opposite of what is expected (-1 for xp, false for
  // is_manual), so a field missing from the reply fails instead of passing unnoticed.
  EXPECT_EQ(credit.value("is_manual", false), true);
  EXPECT_EQ(StudyCreditResult::fromJson(credit).minutes, pending->plannedMinutes());
  EXPECT_TRUE(credit["streak"].is_object());
  auto after = StudyCycleRoundBlocks::fromJson(ok(*aluna_, "get_study_cycle_round_blocks"));
  for (const auto& b : after.blocks)
    if (b.id == pending->id) EXPECT_TRUE(b.undoable);
  ok(*aluna_, "undo_complete_study_block", Json{{"p_block_id", pending->id}});
  // The second undo follows at once, well inside the five minutes, and still gets "undo_expired".
  // The code also stands for a block that has no completion left to undo, so it must not be read
  // as a pure time-out.
  EXPECT_EQ(refusal(*aluna_, "undo_complete_study_block", Json{{"p_block_id", pending->id}}),
            "undo_expired");
}

TEST_F(CycleBackend, DeadlockHookFailsTheNamedProcedureOnce) {
  // Arms the hook for one named procedure, without a user token. The failing call then goes
  // through rpc(), because ok() would report the expected error as a test failure.
  auto armed = devRequest(*server_, "POST", "/_dev/deadlock", {},
                          R"({"procedure":"get_study_cycle_today"})");
  ASSERT_EQ(armed.status, 200) << armed.body;
  auto failed = rpc(*aluna_, "get_study_cycle_today", Json::object());
  // 40P01 is PostgreSQL's code for a detected deadlock. The hook is used up by that one call, so
  // the same request succeeds right after, which is what a client that retries needs.
  EXPECT_EQ(Json::parse(failed.body, nullptr, false).value("code", ""), "40P01");
  EXPECT_EQ(rpc(*aluna_, "get_study_cycle_today", Json::object()).status, 200);
}

TEST_F(CycleBackend, WindowsTableReadsOnlyTheCallersRows) {
  // Neither request filters by user; the different results of seven rows and none come from the
  // token alone. aluno must not have been given windows by an earlier test.
  auto mine = devRequest(*server_, "GET", "/rest/v1/user_study_windows?select=*", *aluna_);
  ASSERT_EQ(mine.status, 200);
  EXPECT_EQ(mine.json().size(), 7u);
  StudyWindow w = StudyWindow::fromJson(mine.json()[0]);
  EXPECT_EQ(w.minutes(), 180);
  auto theirs = devRequest(*server_, "GET", "/rest/v1/user_study_windows?select=*", *aluno_);
  EXPECT_EQ(theirs.json().size(), 0u);
}

// A ".pxa" import becomes a group of the caller's own; the backend checks the document again.
TEST_F(CycleBackend, PxaImportsAndTheirRefusals) {
  // Wraps a group in the document's envelope and leaves the "routine" key out when none is given,
  // so that files without a routine do not carry a null in its place.
  auto pxa = [](Json group, Json routine = nullptr) {
    Json d = {{"format", "pxa"}, {"version", 3}, {"scale", 10}, {"group", std::move(group)}};
    if (!routine.is_null()) d["routine"] = std::move(routine);
    return d;
  };
  // A group that uses many of the format's parts at once: an olympiad id the backend does not
  // know, a monthly exam event, a weekly commitment and two topics, one of them archived.
  Json group = {
      {"label", "OBF 2026"},
      {"focusKind", "olympiad"},
      {"focusOlympiadId", "olimpiada-inventada"},
      {"iconName", "atom"},
      {"colorHex", "#29B6F6"},
      {"weight", 7},
      {"mode", "rodizio"},
      {"examEvent",
       {{"weekday", 6}, {"minutes", 240}, {"intent", "simulado"}, {"frequency", "monthly"}}},
      {"subjects",
       {{{"name", "Mecânica"},
         {"weight", 8},
         {"difficulty", 9},
         {"sessionsPerRound", 3},
         {"commitments", {{{"weekday", 2}, {"minutes", 60}, {"intent", "teoria"}}}},
         {"topics",
          {{{"name", "Cinemática"},
            {"size", 3},
            {"priority", 3},
            {"link", "https://pexaro.dev/cinematica"}},
           {{"name", "Dinâmica"}, {"size", 2}, {"priority", 2}, {"archived", true}}}}}}}};
  // The window runs from 19:00 to 21:00 on Monday (1140 to 1260). applyByDefault is false here,
  // yet the routine is applied when the request says p_apply_routine true: the request decides.
  Json routine = {{"applyByDefault", false},
                  {"windows", {{{"weekday", 1}, {"start_minute", 1140}, {"end_minute", 1260}}}},
                  {"preferences", {{"breakMinutes", 15}}}};
  // An account of its own: the windows it takes are not the other tests' business.
  const std::string user = devSignIn(*server_, "rafa@pexaro.dev");
  // Asks the server again on each call, so the number is the stored rows of that moment and can be
  // compared before and after an import.
  auto windows = [&] {
    return devRequest(*server_, "GET", "/rest/v1/user_study_windows?select=*", user).json().size();
  };
  Json reply =
      ok(user, "import_study_group", {{"p_file", pxa(group, routine)}, {"p_apply_routine", true}});
  EXPECT_EQ(reply["subjects"], 1);
  // The archived topic counts as imported as well; it shows up again through archivedTopics()
  // below.
  EXPECT_EQ(reply["topics"], 2);
  EXPECT_EQ(reply["olympiad_missing"], true);
  auto state = StudyCycleState::fromJson(ok(user, "get_study_cycle_state"));
  const StudyCycleGroup* made = state.groupById(reply["group_id"].get<std::string>());
  ASSERT_TRUE(made);
  EXPECT_EQ(made->label, "OBF 2026");
  // An unknown olympiad does not stop the import. The group becomes a "custom" one with its
  // olympiad id cleared, and the reply says so in olympiad_missing, so the app can tell the
  // student.
  EXPECT_EQ(made->focusKind, "custom");
  EXPECT_FALSE(made->focusOlympiadId);
  EXPECT_EQ(made->mode, StudyGroupMode::rodizio);
  ASSERT_EQ(made->subjects().size(), 1u);
  EXPECT_EQ(made->subjects()[0].sessionsPerRound, 3);
  EXPECT_EQ(made->subjects()[0].archivedTopics().size(), 1u);
  EXPECT_EQ(state.breakMinutes, 15);
  EXPECT_TRUE(state.examEventOf(made->id));
  EXPECT_EQ(windows(), 1u);

  // A known olympiad stays; without the routine nothing of it is applied.
  group["focusOlympiadId"] = "obmep";
  group["label"] = "OBMEP sem rotina";
  // A second window is added on purpose: with the routine switched off the stored count must stay
  // at 1, which it could not do if this window had been applied.
  routine["windows"].push_back({{"weekday", 3}, {"start_minute", 60}, {"end_minute", 120}});
  reply =
      ok(user, "import_study_group", {{"p_file", pxa(group, routine)}, {"p_apply_routine", false}});
  EXPECT_EQ(reply["olympiad_missing"], false);
  EXPECT_EQ(windows(), 1u);

  // Windows the week cannot hold refuse the import before anything is written.
  const auto groupsBefore =
      StudyCycleState::fromJson(ok(user, "get_study_cycle_state")).groups.size();
  // Each window fails in its own way: weekday 7 is outside 0 to 6, 1200 to 1300 overlaps Monday's
  // 1140 to 1260, and 1500 lies past the 1440 minutes of a day.
  for (Json bad : {Json{{"weekday", 7}, {"start_minute", 60}, {"end_minute", 120}},
                   Json{{"weekday", 1}, {"start_minute", 1200}, {"end_minute", 1300}},
                   Json{{"weekday", 2}, {"start_minute", 1400}, {"end_minute", 1500}}}) {
    // The bad window goes into a copy, so the cases do not pile up and each file has a single one
    // that cannot be taken.
    Json r = routine;
    r["windows"].push_back(bad);
    EXPECT_EQ(
        refusal(user, "import_study_group", {{"p_file", pxa(group, r)}, {"p_apply_routine", true}}),
        "invalid_window")
        << bad.dump();
  }
  // Checked after all three refusals: a group left behind by an import that failed half-way would
  // show in this count.
  EXPECT_EQ(StudyCycleState::fromJson(ok(user, "get_study_cycle_state")).groups.size(),
            groupsBefore);

  // A document without a group and a bare string share "invalid_file", while a well-formed
  // document with an empty label gets the label's own code. The form of the file is judged before
  // its values.
  EXPECT_EQ(refusal(user, "import_study_group", {{"p_file", {{"format", "pxa"}}}}), "invalid_file");
  EXPECT_EQ(refusal(user, "import_study_group", {{"p_file", "texto"}}), "invalid_file");
  Json nameless = group;
  nameless["label"] = "";
  EXPECT_EQ(refusal(user, "import_study_group", {{"p_file", pxa(nameless)}}), "invalid_label");
  Json huge = group;
  // One oversized note in an otherwise acceptable group, so the size of the document is the reason
  // for the refusal.
  huge["subjects"][0]["topics"][0]["note"] = std::string(950'000, 'x');
  EXPECT_EQ(refusal(user, "import_study_group", {{"p_file", pxa(huge)}}), "file_too_large");
}

// An import keeps the rules of every other way in: commitments of 15 to 240 minutes and at most
// 14, the round's blocks within their lengths; a group's colour, icon and date are checked on
// each write, and the groups are bounded.
TEST_F(CycleBackend, ImportsAndGroupWritesKeepTheCyclesRules) {
  // An account that no other test uses, because this one fills its groups up to the limit and
  // would block any later creation on a shared student.
  const std::string user = devSignIn(*server_, "caio@pexaro.dev");
  auto groups = [&] { return ok(user, "get_study_cycle_state")["groups"].size(); };
  // Builds a file with the given number of subjects, each with the same number of commitments.
  // Weekdays run through k % 7 and so stay valid however many are asked for, which leaves the
  // minutes and the total count as the values under test.
  auto fileWith = [](int subjects, int commitments, long long minutes) {
    Json list = Json::array();
    for (int i = 0; i < subjects; ++i) {
      Json cs = Json::array();
      for (int k = 0; k < commitments; ++k)
        cs.push_back({{"weekday", k % 7}, {"minutes", minutes}, {"intent", "teoria"}});
      list.push_back({{"name", "Matéria " + std::to_string(i + 1)}, {"commitments", cs}});
    }
    return Json{
        {"format", "pxa"}, {"version", 3}, {"group", {{"label", "Importado"}, {"subjects", list}}}};
  };
  const size_t before = groups();
  // This file breaks two rules at once, 300 commitments and 9999 minutes each, and the answer
  // names the minutes. Below, 10 minutes fails the lower end of 15, and 3 x 5 = 15 commitments of
  // a good length fail the count.
  EXPECT_EQ(refusal(user, "import_study_group",
                    {{"p_file", fileWith(30, 10, 9999)}, {"p_apply_routine", true}}),
            "invalid_commitment");
  EXPECT_EQ(refusal(user, "import_study_group",
                    {{"p_file", fileWith(1, 1, 10)}, {"p_apply_routine", true}}),
            "invalid_commitment");
  EXPECT_EQ(refusal(user, "import_study_group",
                    {{"p_file", fileWith(3, 5, 60)}, {"p_apply_routine", true}}),
            "commitment_limit_reached");
  EXPECT_EQ(groups(), before) << "a refused import writes nothing";
  // Exactly at both limits: 2 x 7 is 14 commitments, each of 240 minutes. This has to pass, or the
  // refusals above would be too strict by one.
  Json fine =
      ok(user, "import_study_group", {{"p_file", fileWith(2, 7, 240)}, {"p_apply_routine", true}});
  ASSERT_TRUE(fine["group_id"].is_string());
  const Json commitments = ok(user, "get_study_cycle_state")["commitments"];
  EXPECT_EQ(commitments.size(), 14u);
  for (const Json& c : commitments) EXPECT_LE(c["minutes"].get<long long>(), 240);
  // The long commitments must not lead to an unbounded round: it stays within 120 blocks, and none
  // is planned for more than 14400 seconds, the 240 minutes of the longest commitment.
  Json round = ok(user, "get_study_cycle_round_blocks")["blocks"];
  EXPECT_LE(round.size(), 120u);
  for (const Json& b : round) EXPECT_LE(b["planned_seconds"].get<long long>(), 240 * 60);

  // A group's own values, on creation and on edit.
  const std::string id = fine["group_id"].get<std::string>();
  // An empty code marks a value that must be accepted. The refused ones are tried on creation and
  // on edit, so both ways in are held to the same checks.
  struct Case {
    const char* what;
    Json params;
    const char* code;
  };
  const Case cases[] = {
      {"a colour word", {{"p_color_hex", "nope"}}, "invalid_color"},
      {"three digits", {{"p_color_hex", "#abc"}}, "invalid_color"},
      {"a long icon", {{"p_icon_name", std::string(5000, 'x')}}, "invalid_icon"},
      {"no date", {{"p_target_date", "not a date"}}, "invalid_date"},
      {"a colour", {{"p_color_hex", "#29B6F6"}}, ""},
      {"an icon", {{"p_icon_name", "atom"}}, ""},
      {"a date", {{"p_target_date", "2027-11-07"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json create = c.params;
    create["p_label"] = "Novo";
    Json edit = c.params;
    edit["p_group_id"] = id;
    if (*c.code) {
      EXPECT_EQ(refusal(user, "create_study_group", create), c.code);
      EXPECT_EQ(refusal(user, "update_study_group", edit), c.code);
    } else {
      // Accepted values are written to the imported group one after another, each edit naming a
      // single field. Reading all three back below also shows that an edit leaves the fields it
      // does not mention alone.
      ok(user, "update_study_group", edit);
    }
  }
  Json g;
  // The state is kept in a variable because the loop runs over a part of it; looping over a piece
  // of a temporary reply would leave the reference dangling.
  const Json state = ok(user, "get_study_cycle_state");
  for (const Json& x : state["groups"])
    if (x["id"] == id) g = x;
  EXPECT_EQ(g["color_hex"], "#29B6F6");
  EXPECT_EQ(g["icon_name"], "atom");
  EXPECT_EQ(g["target_date"], "2027-11-07");
  // Forty groups at most, whichever way they come.
  std::string last;
  // The loop stops at the first refusal. 45 attempts are enough to pass the limit of forty, since
  // the account already holds at least the imported group.
  for (int i = 0; i < 45 && last.empty(); ++i) {
    auto r = rpc(user, "create_study_group", {{"p_label", "Ciclo " + std::to_string(i)}});
    if (r.status != 200) last = Json::parse(r.body, nullptr, false).value("message", r.body);
  }
  EXPECT_EQ(last, "group_limit_reached");
  // The number must be exactly 40: more would mean the limit came late, fewer that it came early.
  // The import after it shows that a file is no way round the limit.
  EXPECT_EQ(groups(), 40u);
  EXPECT_EQ(refusal(user, "import_study_group", {{"p_file", fileWith(1, 0, 60)}}),
            "group_limit_reached");
}

// The demo student's cycle at a fixed instant (Tue 29 Dec 2026, 11:00 in Brasília), each case on
// a fresh backend.
class CycleStory : public ::testing::Test {
 protected:
  // This is 14:00 UTC. The dates and hours in the tests below are worked out from this instant in
  // local time, three hours behind, so changing it means reworking them.
  static constexpr long long kNowMs = 1798552800000;
  // An instance member, so each test starts its own process with the seed untouched. It must stay
  // declared before aluna_, because members are initialised in declaration order and the sign-in
  // needs a running server.
  DevBackendProcess server_{DevBackendProcess::at(kNowMs)};
  std::string aluna_ = devSignIn(server_, "aluna@pexaro.dev");

  Json ok(const std::string& name, const Json& params = Json::object()) {
    auto r = devRequest(server_, "POST", "/rest/v1/rpc/" + name, aluna_, params.dump());
    EXPECT_EQ(r.status, 200) << name << ": " << r.body;
    return Json::parse(r.body, nullptr, false);
  }
  // Gives -1 for a null, a non-string or a text that does not parse. Since real instants are
  // larger, callers can feed the result straight to std::max without a separate check.
  static long long msOf(const Json& iso) {
    auto t = iso.is_string() ? DateTime::parseIso(iso.get<std::string>()) : std::nullopt;
    return t ? t->epochUs() / 1000 : -1;
  }
  // The latest completion or skip of the round.
  long long lastBlockMs() {
    // Looks at completions and skips alike, because both are things that happened in the round.
    // The result stays -1 when no block has been touched.
    long long last = -1;
    for (const Json& b : roundBlocks())
      for (const char* k : {"completed_at", "skipped_at"})
        if (b.contains(k)) last = std::max(last, msOf(b[k]));
    return last;
  }
  // Returns a copy taken out of the reply, so a range-for over the call keeps it alive. Each call
  // is a new request: after a write it shows the new round, and results of two calls may differ.
  Json roundBlocks() { return ok("get_study_cycle_round_blocks")["blocks"]; }
  Json dashboardStreak() { return ok("get_study_cycle_dashboard", {{"p_weeks", 12}})["streak"]; }
};

// The last activity the greeting reads, the round's completions and the dashboard's streak tell
// the same story: she studied in the cycle this morning, not twelve days ago.
TEST_F(CycleStory, TheLastActivityTheRoundAndTheStreakAgree) {
  Json state = ok("get_study_cycle_state");
  const long long last = msOf(state["last_activity_at"]);
  long long lastDone = -1;
  for (const Json& b : roundBlocks())
    if (b["status"] == "done") lastDone = std::max(lastDone, msOf(b["completed_at"]));
  // Both are cut to whole seconds, so two spellings of the same moment with different fractions
  // still count as equal.
  EXPECT_EQ(last / 1000, lastDone / 1000);
  EXPECT_LT(kNowMs - last, 86'400'000) << "studied in the last day: no welcome back";
  Json streak = dashboardStreak();
  EXPECT_EQ(streak["current"], 4) << "Saturday to Tuesday";
  EXPECT_EQ(streak["last_day"].get<std::string>().substr(0, 10), "2026-12-29");

  // Twelve days away: the whole story moves back, so every screen reads the same absence.
  ok("dev_cycle_set_last_activity", {{"p_days_ago", 12}});
  state = ok("get_study_cycle_state");
  // The dev hook moves the last activity to the same time of day twelve days back. The state is
  // read again first, since the earlier copy would still show this morning.
  EXPECT_EQ(msOf(state["last_activity_at"]) / 1000, (kNowMs - 12 * 86'400'000LL) / 1000);
  EXPECT_LE(lastBlockMs(), msOf(state["last_activity_at"])) << "nothing done after it";
  // The round's start has to move back as well; otherwise the last activity would lie before the
  // round in which it happened.
  EXPECT_LT(msOf(state["round"]["started_at"]), msOf(state["last_activity_at"]));
  streak = dashboardStreak();
  EXPECT_EQ(streak["current"], 0);
  // 29 December less twelve days. The last day of study is still reported though the current
  // streak has dropped to 0.
  EXPECT_EQ(streak["last_day"].get<std::string>().substr(0, 10), "2026-12-17");
}

// A cycle installed from the library while a round runs joins the cycle as a group of its own:
// what was done stays, the rest of the round is planned again among all the subjects, so no
// subject grows, and a subject both groups name is told apart by its group.
TEST_F(CycleStory, AnInstallIntoARunningRoundPlansOnlyItsRest) {
  struct Count {
    std::string label;
    int blocks = 0, done = 0;
  };
  // Groups the blocks by subject id, since names can repeat between groups. The label joins the
  // subject's and the group's names, as "Redação · ENEM", and is what the check for duplicates
  // reads later.
  auto bySubject = [&] {
    std::map<std::string, Count> out;
    for (const Json& b : roundBlocks()) {
      Count& c = out[b["subject_id"].get<std::string>()];
      c.label = b["subject_name"].get<std::string>() + " · " + b["group_label"].get<std::string>();
      ++c.blocks;
      c.done += b["status"] == "done";
    }
    return out;
  };
  // Collects the blocks that are no longer pending, which takes in the skipped ones as well as the
  // done. These are what a new plan must leave in place.
  auto doneIds = [&] {
    std::set<std::string> out;
    for (const Json& b : roundBlocks())
      if (b["status"] != "pending") out.insert(b["id"].get<std::string>());
    return out;
  };
  // All three readings have to be taken before the installation, because afterwards the server can
  // no longer show the earlier round.
  const auto before = bySubject();
  const auto keptBefore = doneIds();
  const size_t groupsBefore = ok("get_study_cycle_state")["groups"].size();

  Json olympiad = ok("search_study_cycle_library", {{"p_category", "olimpiada"}});
  ASSERT_EQ(olympiad["items"][0]["title"], "OBMEP nível 2: rumo à medalha");
  Json installed = ok("install_study_cycle_library_item", {{"p_id", olympiad["items"][0]["id"]},
                                                           {"p_label", nullptr},
                                                           {"p_difficulties", nullptr},
                                                           {"p_known", Json::array()},
                                                           {"p_apply_routine", false}});
  ASSERT_TRUE(installed["group_id"].is_string());
  EXPECT_EQ(ok("get_study_cycle_state")["groups"].size(), groupsBefore + 1);

  const auto after = bySubject();
  EXPECT_EQ(doneIds(), keptBefore) << "done and skipped blocks stay in the round";
  std::set<std::string> labels;
  int added = 0, total = 0, totalBefore = 0;
  for (const auto& [id, c] : before) totalBefore += c.blocks;
  for (const auto& [id, c] : after) {
    total += c.blocks;
    // insert() reports false for a label seen before. Two subjects with the same name may exist
    // after the installation, but never with the same group beside it.
    EXPECT_TRUE(labels.insert(c.label).second) << c.label << " twice";
    // A subject id missing from the earlier reading belongs to the installed group. The others may
    // keep or lose blocks to make room, but not gain any, and their done count must be the same as
    // before.
    auto was = before.find(id);
    if (was == before.end()) {
      ++added;
      EXPECT_GT(c.blocks, 0) << c.label;
      continue;
    }
    EXPECT_LE(c.blocks, was->second.blocks) << c.label << " grew";
    EXPECT_EQ(c.done, was->second.done) << c.label;
    if (c.label == "Redação · ENEM") EXPECT_EQ(c.blocks, was->second.blocks);
  }
  EXPECT_EQ(added, 3);
  // The total may rise a little, since blocks come in whole pieces and the finished ones stay, but
  // by fewer than 8. Adding a full set of blocks on top of the old plan would exceed that.
  EXPECT_LT(total, totalBefore + 8) << "the new group shares the week, it is not added on top";

  // Practice's "done/total blocos desta semana" (the state's summary less the skipped) and the
  // cycle's wheel (the round's blocks less the skipped) count the same blocks.
  auto state = StudyCycleState::fromJson(ok("get_study_cycle_state"));
  int wheel = 0, wheelDone = 0;
  for (const Json& b : roundBlocks()) {
    if (b["status"] == "skipped") continue;
    ++wheel;
    wheelDone += b["status"] == "done";
  }
  // The state's total includes skipped blocks and the wheel leaves them out, so they are
  // subtracted on one side before the two are compared.
  EXPECT_EQ(state.blocks.total - state.blocks.skipped, wheel);
  EXPECT_EQ(state.blocks.done, wheelDone);

  // The check-in waiting is still the one of a block in the round, and the only one.
  std::vector<std::string> checkins;
  for (const Json& b : roundBlocks())
    if (b.value("checkin_pending", false)) checkins.push_back(b["topic_name"].get<std::string>());
  // Comparing the whole list checks the number and the topic together: a second waiting check-in
  // would fail as surely as a lost one.
  EXPECT_EQ(checkins, std::vector<std::string>{"Estatística básica"});
}

// One daily streak whatever the study: the first answer of the day advances it (12 → 13), and a
// cycle block, a second answer and the streak procedure all carry that same 13 afterwards. A study
// recorded for an earlier day is not today's: it carries no streak and leaves it.
TEST_F(CycleStory, EveryStudyCarriesTheOneDailyStreak) {
  // Reads the stored row again on each call. That is what shows whether a procedure really wrote
  // the streak or merely reported it in its reply.
  auto row = [&] {
    auto r = devRequest(server_, "GET", "/rest/v1/user_streaks?select=*", aluna_, "");
    return Json::parse(r.body, nullptr, false)[0];
  };
  EXPECT_EQ(row()["current_streak"], 12);
  // Kept from before the backdated study, to show that it changes neither the number nor the day.
  const Json lastDay = row()["last_activity_date"];
  const Json block = roundBlocks()[0];
  // Monday 28 December at 20:00 in Brasília, the evening before the test's instant.
  Json yesterday = ok("mark_topic_studied_manual", {{"p_topic_id", block["topic_id"]},
                                                    {"p_minutes", 30},
                                                    {"p_studied_at", "2026-12-28T23:00:00Z"}});
  // The "streak" key must be absent and not hold an old value, so the app has nothing to celebrate
  // for a study recorded for another day.
  EXPECT_FALSE(yesterday.contains("streak")) << yesterday.dump();
  EXPECT_EQ(row()["current_streak"], 12);
  EXPECT_EQ(row()["last_activity_date"], lastDay);
  Json questions = ok("get_enem_questions");
  ASSERT_TRUE(questions.is_array() && questions.size() >= 2);
  auto answer = [&](const Json& q) {
    return ok("submit_enem_answer",
              {{"p_question_id", q["id"]}, {"p_selected_letter", "A"}, {"p_time_spent", 40}});
  };
  // The first study of the local day moves the streak from 12 to 13 and says "updated". The calls
  // after it must find the day already counted, or one busy day would raise the number several
  // times.
  Json first = answer(questions[0])["streak"];
  EXPECT_EQ(first["status"], "updated");
  EXPECT_EQ(first["new_streak"], 13);

  std::string pending;
  for (const Json& b : roundBlocks())
    if (b["status"] == "pending") {
      pending = b["id"].get<std::string>();
      break;
    }
  ASSERT_FALSE(pending.empty());
  Json credit = ok("complete_study_block", {{"p_block_id", pending}, {"p_minutes", nullptr}});
  // Another kind of study on the same day reports "already_updated" and still carries the number,
  // so a screen can show 13 whichever study it came from.
  EXPECT_EQ(credit["streak"]["status"], "already_updated");
  EXPECT_EQ(credit["streak"]["new_streak"], 13) << "a block never reads the streak as 0";
  EXPECT_EQ(answer(questions[1])["streak"]["new_streak"], 13);
  EXPECT_EQ(ok("update_daily_streak")["new_streak"], 13);
  EXPECT_EQ(row()["current_streak"], 13);
}

// Postponing: the first two send the block to the end of the queue with the count left, the
// third takes it out of the round; each undo puts it back as it was.
TEST_F(CycleStory, APostponementGoesToTheQueueEndAndTheThirdTakesItOut) {
  // Keeps the order in which the server sends the blocks, because that order is the queue the test
  // is about.
  auto pendingOrder = [&] {
    std::vector<std::string> ids;
    for (const Json& b : roundBlocks())
      if (b["status"] == "pending") ids.push_back(b["id"].get<std::string>());
    return ids;
  };
  // Gives a null JSON when the block is not in the round. The block is fetched anew, so skip_count
  // is the stored value and not the one from the procedure's reply.
  auto blockOf = [&](const std::string& id) {
    for (const Json& b : roundBlocks())
      if (b["id"] == id) return b;
    return Json();
  };
  const std::vector<std::string> before = pendingOrder();
  // With fewer than three pending blocks, first, second and last could be the same one, and moving
  // to the end would prove little.
  ASSERT_GE(before.size(), 3u);
  const std::string id = before[0];
  auto skip = [&] { return ok("skip_study_block", {{"p_block_id", id}}); };

  Json first = skip();
  EXPECT_EQ(first["status"], "pending");
  EXPECT_EQ(first["skips_left"], 2);
  EXPECT_EQ(pendingOrder().back(), id) << "at the end of the queue";
  EXPECT_EQ(pendingOrder().front(), before[1]);
  // Its undo puts it back first, as if never postponed.
  ok("unskip_study_block", {{"p_block_id", id}});
  // The whole order is compared, so the undo must restore the block's exact place and leave the
  // others where they were. Its count returns to 0 as well.
  EXPECT_EQ(pendingOrder(), before);
  EXPECT_EQ(blockOf(id)["skip_count"], 0);

  // The count starts over after the undo: this postponement again leaves 2, not 1. From here the
  // counts go 2, 1, 0 until the block leaves the queue.
  EXPECT_EQ(skip()["skips_left"], 2);
  Json second = skip();
  EXPECT_EQ(second["status"], "pending");
  EXPECT_EQ(second["skips_left"], 1);
  EXPECT_EQ(pendingOrder().back(), id);
  EXPECT_EQ(blockOf(id)["skip_count"], 2);
  Json third = skip();
  EXPECT_EQ(third["status"], "skipped") << "the third postponement takes it out";
  EXPECT_EQ(third["skips_left"], 0);
  EXPECT_EQ(blockOf(id)["status"], "skipped");
  EXPECT_EQ(pendingOrder().size(), before.size() - 1);
  // Undone, it is back in the queue with two postponements behind it.
  ok("unskip_study_block", {{"p_block_id", id}});
  EXPECT_EQ(blockOf(id)["status"], "pending");
  // The undo takes back just the third postponement. The block is pending again with a count of 2,
  // so one more would take it out at once.
  EXPECT_EQ(blockOf(id)["skip_count"], 2);
  EXPECT_EQ(pendingOrder().size(), before.size());
  // A block never postponed has nothing to undo.
  auto r = devRequest(server_, "POST", "/rest/v1/rpc/unskip_study_block", aluna_,
                      Json{{"p_block_id", before[1]}}.dump());
  EXPECT_NE(r.status, 200);
  EXPECT_NE(r.body.find("block_not_skipped"), std::string::npos) << r.body;
}

// One block is edited to 15..120 minutes, extended by 15..60 and split from 30 minutes into two
// halves; the cycle's own block lengths stay the six of the preference.
TEST_F(CycleStory, ASingleBlockTakesTheLengthsItsSheetsOffer) {
  // Turns a reply into "ok" or the refusal's message, so one table can hold accepted and refused
  // lengths. A body that is no JSON object is returned whole and shows in the failure.
  auto call = [&](const std::string& name, const Json& params) {
    auto r = devRequest(server_, "POST", "/rest/v1/rpc/" + name, aluna_, params.dump());
    Json j = Json::parse(r.body, nullptr, false);
    if (r.status == 200) return std::string("ok");
    return j.is_object() ? j.value("message", r.body) : r.body;
  };
  std::string block, topic;
  for (const Json& b : roundBlocks())
    if (b["status"] == "pending") {
      block = b["id"].get<std::string>();
      topic = b["topic_id"].get<std::string>();
      break;
    }
  ASSERT_FALSE(block.empty());
  struct Case {
    const char* procedure;
    long long minutes;
    const char* outcome;
  };
  // The lengths lie on and beside the limits: 15 and 120 pass for an edit, 14 and 121 do not; 15
  // and 60 pass for an extra block, 10 and 90 do not. 40 and 25 show that lengths between need not
  // come from a fixed set. The last two rows refuse as a preference what a single block may have.
  const Case cases[] = {
      {"set_study_block", 15, "ok"},
      {"set_study_block", 120, "ok"},
      {"set_study_block", 40, "ok"},
      {"set_study_block", 14, "invalid_block_minutes"},
      {"set_study_block", 121, "invalid_block_minutes"},
      {"set_study_block", 240, "invalid_block_minutes"},
      {"add_study_block", 15, "ok"},
      {"add_study_block", 60, "ok"},
      {"add_study_block", 25, "ok"},
      {"add_study_block", 10, "invalid_block_minutes"},
      {"add_study_block", 90, "invalid_block_minutes"},
      {"add_study_block", 240, "invalid_block_minutes"},
      {"set_study_cycle_preferences", 120, "invalid_block_minutes"},
      {"set_study_cycle_preferences", 15, "invalid_block_minutes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.procedure) + " " + std::to_string(c.minutes));
    Json params;
    // Converted to std::string because == between two const char pointers would compare addresses
    // and not the text.
    if (std::string(c.procedure) == "set_study_block")
      params = {{"p_block_id", block}, {"p_intent", "teoria"}, {"p_planned_minutes", c.minutes}};
    else if (std::string(c.procedure) == "add_study_block")
      params = {{"p_topic_id", topic}, {"p_intent", "teoria"}, {"p_minutes", c.minutes}};
    else
      params = {{"p_block_minutes", c.minutes}};
    EXPECT_EQ(call(c.procedure, params), c.outcome);
  }
  auto planned = [&](const std::string& id) {
    for (const Json& b : roundBlocks())
      if (b["id"] == id) return b["planned_seconds"].get<long long>();
    return -1LL;
  };
  auto split = [&](const std::string& id) {
    return call("split_study_block", {{"p_block_id", id}});
  };
  auto edit = [&](long long minutes) {
    ok("set_study_block",
       {{"p_block_id", block}, {"p_intent", "teoria"}, {"p_planned_minutes", minutes}});
  };
  // The test sets the length itself before each split. The table above left the block at 40
  // minutes, and an expectation should not hang on its last accepted row.
  edit(25);
  EXPECT_EQ(split(block), "block_too_short");
  edit(30);
  const size_t count = roundBlocks().size();
  EXPECT_EQ(split(block), "ok");
  // Half of 30 minutes is 900 seconds. The original block keeps its id with the first half, and
  // the count grows by one for the other.
  EXPECT_EQ(planned(block), 900);
  EXPECT_EQ(roundBlocks().size(), count + 1);
  EXPECT_EQ(split(block), "block_too_short") << "15-minute halves split no further";
  edit(45);
  EXPECT_EQ(split(block), "ok");
  // 45 minutes split into 1350 seconds each, which is 22.5 minutes: the halves are exact in
  // seconds and not rounded to whole minutes.
  EXPECT_EQ(planned(block), 1350);
}

// A topic already learned is mastered by the pass that ends it: 15 XP the first time, when the
// timer closed that pass; never again for the same topic, after an undo or in a later round.
TEST_F(CycleStory, MasteryPaysOncePerTopic) {
  // The timer row below is written straight to its table, so it has to name its owner; the id
  // comes from the signed-in account.
  auto me = devRequest(server_, "GET", "/auth/v1/user", aluna_, "");
  const std::string userId = Json::parse(me.body, nullptr, false)["id"].get<std::string>();
  // A new topic of an hour a pass in OBMEP's geometry, learned already.
  std::string subject;
  const Json cycle = ok("get_study_cycle_state");
  for (const Json& g : cycle["groups"])
    for (const Json& s : g["subjects"])
      if (s["name"] == "Geometria") subject = s["id"].get<std::string>();
  ASSERT_FALSE(subject.empty());
  const std::string topic =
      ok("upsert_study_group_topic",
         {{"p_subject_id", subject}, {"p_name", "Polígonos regulares"}, {"p_size", 1}})["id"]
          .get<std::string>();
  // Marked as known before any study, so the first full pass is the one that masters the topic. A
  // new topic would ask for a check-in instead.
  ok("set_study_topic_state", {{"p_topic_id", topic}, {"p_action", "known"}});
  // Does what a timed study takes: adds a block, saves a timer session tied to both topic and
  // block, then reads the cockpit so the day is credited. It does not complete the block, which is
  // left to complete() so the two steps can be checked apart.
  auto timedBlock = [&](int minutes, const char* startedAt) {
    const std::string id =
        ok("add_study_block",
           {{"p_topic_id", topic}, {"p_intent", "teoria"}, {"p_minutes", minutes}})["id"]
            .get<std::string>();
    auto saved = devRequest(server_, "POST", "/rest/v1/timer_sessions", aluna_,
                            Json{{"user_id", userId},
                                 {"started_at", startedAt},
                                 {"duration_seconds", minutes * 60},
                                 {"activity_type", "estudo"},
                                 {"mode", "stopwatch"},
                                 {"study_group_topic_id", topic},
                                 {"study_cycle_block_id", id}}
                                .dump());
    EXPECT_EQ(saved.status, 201) << saved.body;
    ok("get_focus_cockpit");  // the timer credits its day as the app reads it after saving
    return id;
  };
  auto complete = [&](const std::string& id) {
    return ok("complete_study_block", {{"p_block_id", id}, {"p_minutes", nullptr}});
  };
  // Half of the topic's hour: the pass is not over and nothing is paid. The starts at 04:00 and
  // 04:35 UTC are 01:00 and 01:35 in Brasília, the same local day as the test's instant, and the
  // two sessions do not overlap.
  Json half = complete(timedBlock(30, "2026-12-29T04:00:00Z"));
  EXPECT_FALSE(half["pass_completed"].get<bool>());
  EXPECT_EQ(half["mastered_xp"], 0);
  const std::string closing = timedBlock(30, "2026-12-29T04:35:00Z");
  Json mastered = complete(closing);
  EXPECT_TRUE(mastered["pass_completed"].get<bool>());
  EXPECT_EQ(mastered["mastered_xp"], 15);
  // The total equals the mastery payment, so the block itself adds no XP of its own to this reply.
  EXPECT_EQ(mastered["xp"], 15);
  // Undone and done again: mastered once more, paid nothing.
  ok("undo_complete_study_block", {{"p_block_id", closing}});
  Json again = complete(closing);
  // The pass must close again although nothing is paid. That separates "mastered" from "rewarded",
  // and an undo cannot be used to collect the XP twice.
  EXPECT_TRUE(again["pass_completed"].get<bool>());
  EXPECT_EQ(again["mastered_xp"], 0);
  EXPECT_EQ(again["xp"], 0);
  auto lines = devRequest(server_, "GET", "/rest/v1/xp_credits?select=xp&source=eq.study_mastery",
                          aluna_, "");
  Json paid = Json::parse(lines.body, nullptr, false);
  // Looks at the credited lines as well as the replies: a second line would mean a double payment
  // even if the reply said 0.
  if (paid.is_array()) EXPECT_LE(paid.size(), 1u);
  // Sent back to learn again and learned once more: still not paid twice.
  ok("set_study_topic_state", {{"p_topic_id", topic}, {"p_action", "relearn"}});
  ok("set_study_topic_state", {{"p_topic_id", topic}, {"p_action", "known"}});
  // Two more half-hour blocks make up a whole new pass, so the 0 in the next check comes from the
  // topic having been paid before and not from an unfinished pass.
  complete(timedBlock(30, "2026-12-29T05:10:00Z"));
  EXPECT_EQ(complete(timedBlock(30, "2026-12-29T05:45:00Z"))["mastered_xp"], 0);
}

// A pass ended on a new topic asks how it went; "Dominei" makes it learned for the next pass.
TEST_F(CycleStory, APassEndedAsksAndDomineiDefersTheMastery) {
  std::string topic;
  const Json cycle = ok("get_study_cycle_state");
  for (const Json& g : cycle["groups"])
    for (const Json& s : g["subjects"])
      for (const Json& t : s["topics"])
        if (t["name"] == "Princípio da casa dos pombos") topic = t["id"].get<std::string>();
  ASSERT_FALSE(topic.empty());
  std::string last;
  // Two blocks of 30 minutes fill this topic's pass. They are completed by hand, which is enough
  // to end a pass, and last is left holding the second one, where the question has to appear.
  for (int i = 0; i < 2; ++i) {
    last = ok("add_study_block",
              {{"p_topic_id", topic}, {"p_intent", "teoria"}, {"p_minutes", 30}})["id"]
               .get<std::string>();
    ok("complete_study_block", {{"p_block_id", last}, {"p_minutes", nullptr}});
  }
  bool pending = false;
  for (const Json& b : roundBlocks())
    if (b["id"] == last) pending = b["checkin_pending"].get<bool>();
  EXPECT_TRUE(pending);
  // On a new topic "yes" does not master it at once; the reply says the mastery is deferred. The
  // same answer sent again is accepted as already given, so a repeated request does no harm.
  Json answer = ok("submit_study_checkin", {{"p_block_id", last}, {"p_mastery", "yes"}});
  EXPECT_TRUE(answer["mastery_deferred"].get<bool>());
  EXPECT_TRUE(
      ok("submit_study_checkin", {{"p_block_id", last}, {"p_mastery", "yes"}})["already_answered"]
          .get<bool>());
}

// The groups' week, coverage and phase come from the rows: the blocks done this week (from
// Sunday 27 December) count in the group, its subjects and topics; the phase follows the days to
// the exam; ENEM works toward an estimated date.
TEST_F(CycleStory, TheGroupsWeekCoverageAndPhaseComeFromTheRows) {
  auto groupNamed = [&](const Json& state, const std::string& label) {
    for (const Json& g : state["groups"])
      if (g["label"] == label) return g;
    return Json();
  };
  // Two days and eleven hours before the test's instant. Blocks of the round completed before this
  // moment are done but do not count toward the week.
  const long long weekStartMs = 1798340400000;  // Sun 27 Dec 2026 00:00 in Brasília
  std::map<std::string, long long> doneWeek;    // group label -> seconds
  for (const Json& b : roundBlocks())
    if (b["status"] == "done" && msOf(b["completed_at"]) >= weekStartMs)
      doneWeek[b["group_label"].get<std::string>()] += b["actual_seconds"].get<long long>();
  Json state = ok("get_study_cycle_state");
  for (const char* label : {"OBMEP 2ª fase", "ENEM"}) {
    SCOPED_TRACE(label);
    Json g = groupNamed(state, label);
    ASSERT_TRUE(g.is_object());
    // Without this check, a week in which nothing was done would let the comparisons below pass as
    // 0 equal to 0.
    EXPECT_GT(doneWeek[label], 0);
    EXPECT_EQ(g["invested_seconds_week"], doneWeek[label]);
    long long subjects = 0, topics = 0;
    for (const Json& s : g["subjects"]) {
      subjects += s["invested_seconds_week"].get<long long>();
      for (const Json& t : s["topics"]) topics += t["invested_seconds_week"].get<long long>();
    }
    // The same week is added up at three levels, and each must give the group's figure. A block
    // credited to a subject but not to its topic, or twice, would break one of the sums.
    EXPECT_EQ(subjects, doneWeek[label]);
    EXPECT_EQ(topics, doneWeek[label]);
    EXPECT_GT(g["target_seconds_week"].get<long long>(), 0);
    EXPECT_TRUE(g["coverage"]["plan_ratio"].is_number());
    EXPECT_GT(g["coverage"]["total_seconds"].get<long long>(), 0);
  }
  Json obmep = groupNamed(state, "OBMEP 2ª fase");
  EXPECT_EQ(obmep["phase"], "base") << "120 days out";
  EXPECT_FALSE(obmep["target_date_estimated"].get<bool>());
  Json enem = groupNamed(state, "ENEM");
  EXPECT_EQ(enem["effective_target_date"], "2027-11-07") << "the first Sunday of November";
  // The ENEM group has no date of its own: target_date stays null, and the estimate is given in
  // effective_target_date with a flag. The app can then count the days without showing the date as
  // one the student chose.
  EXPECT_TRUE(enem["target_date_estimated"].get<bool>());
  EXPECT_TRUE(enem["target_date"].is_null());
  // These two groups are the whole cycle, so the total must be their sum with nothing left over.
  EXPECT_EQ(state["totals"]["invested_seconds_week"],
            obmep["invested_seconds_week"].get<long long>() +
                enem["invested_seconds_week"].get<long long>());
  EXPECT_EQ(state["day_start_minute"], 19 * 60) << "Tuesday's window";

  // The phases by the days left, and a short date leaves topics out until the exam.
  const std::string id = obmep["id"].get<std::string>();
  struct Case {
    int days;
    const char* phase;
  };
  // The days stand on both sides of each change of phase: 61 is still base and 60 is not, 30
  // starts the final stretch, 8 is its last day and 7 begins the eve. Day 0 still belongs to the
  // eve; a date gone by has no phase.
  for (const Case& c :
       {Case{61, "base"}, Case{60, "consolidacao"}, Case{30, "reta_final"}, Case{8, "reta_final"},
        Case{7, "vespera"}, Case{0, "vespera"}, Case{-1, "sem_data"}}) {
    SCOPED_TRACE(c.days);
    // Three hours are taken off before dividing, so the day number is that of Brasília and not of
    // UTC. With day 20816 as today, adding 61 gives 28 February 2027.
    const long long day = (kNowMs - 3 * 3'600'000LL) / 86'400'000LL + c.days;
    char iso[16];
    // The day number becomes midnight UTC, which gmtime_r turns back into the same calendar date.
    // Local time functions would bring in the zone of the machine running the test.
    const std::time_t t = day * 86'400;
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::strftime(iso, sizeof iso, "%Y-%m-%d", &tm);
    ok("update_study_group", {{"p_group_id", id}, {"p_target_date", iso}});
    Json g = groupNamed(ok("get_study_cycle_state"), "OBMEP 2ª fase");
    EXPECT_EQ(g["phase"], c.phase);
    EXPECT_EQ(g["days_until_target"], c.days);
    if (c.days == 2) {
      int out = 0, forced = 0;
      for (const Json& s : g["subjects"])
        for (const Json& t : s["topics"]) out += !t["in_scope_current"].get<bool>();
      EXPECT_GT(out, 0) << "two days hold less than the whole syllabus";
      EXPECT_LT(g["coverage"]["plan_ratio"].get<double>(), 1.0);
      // Kept in by her, a topic out of scope comes back.
      for (const Json& s : g["subjects"])
        for (const Json& t : s["topics"])
          if (!t["in_scope_current"].get<bool>() && forced++ == 0)
            ok("set_study_topic_state", {{"p_topic_id", t["id"]}, {"p_action", "scope_on"}});
      int outAfter = 0;
      const Json after = groupNamed(ok("get_study_cycle_state"), "OBMEP 2ª fase");
      for (const Json& s : after["subjects"])
        for (const Json& t : s["topics"]) {
          outAfter += !t["in_scope_current"].get<bool>();
          if (t["force_scope"].get<bool>()) EXPECT_TRUE(t["in_scope_current"].get<bool>());
        }
      EXPECT_EQ(outAfter, out - 1);
    }
  }
}

// A short time to the exam leaves topics out, and the round gives them no block: the topics the
// coverage card counts as left out are the ones without a block, whatever the date.
TEST_F(CycleStory, TheRoundGivesNoBlockToATopicLeftOutUntilTheExam) {
  std::string group;
  const Json first = ok("get_study_cycle_state");
  for (const Json& g : first["groups"])
    if (g["label"] == "OBMEP 2ª fase") group = g["id"].get<std::string>();
  ASSERT_FALSE(group.empty());
  // Same reckoning as in the previous test, from the day in Brasília: 2 gives 2026-12-31 and -3
  // gives 2026-12-26.
  auto dateIn = [](int days) {
    const long long day = (kNowMs - 3 * 3'600'000LL) / 86'400'000LL + days;
    char iso[16];
    const std::time_t t = day * 86'400;
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::strftime(iso, sizeof iso, "%Y-%m-%d", &tm);
    return std::string(iso);
  };
  struct Seen {
    std::set<std::string> out, in, planned;  // topics of the group; topics with a pending block
    long long topics = 0;
  };
  // Takes one reading of the group's topics and of the pending blocks, so scope and plan can be
  // compared. Archived topics are passed over. A mastered topic outside the scope goes to in,
  // since it is finished and not left out.
  auto look = [&] {
    Seen seen;
    const Json state = ok("get_study_cycle_state");
    for (const Json& g : state["groups"])
      if (g["id"] == group)
        for (const Json& s : g["subjects"])
          for (const Json& t : s["topics"]) {
            if (t["is_archived"].get<bool>()) continue;
            ++seen.topics;
            // Left out as the coverage card counts it: out of scope and not mastered.
            const bool out = !t["in_scope_current"].get<bool>() && t["mastery_state"] != "dominado";
            (out ? seen.out : seen.in).insert(t["id"].get<std::string>());
          }
    for (const Json& b : roundBlocks())
      if (b["status"] == "pending") seen.planned.insert(b["topic_id"].get<std::string>());
    return seen;
  };
  // The overlap of both sets, returned as a list: it must be empty for the plan to respect the
  // scope, and on failure the ids can be seen.
  auto plannedOut = [](const Seen& s) {
    std::vector<std::string> both;
    for (const auto& t : s.out)
      if (s.planned.count(t)) both.push_back(t);
    return both;
  };

  const Seen far = look();
  // The starting point: at the seeded date nothing is left out, so what the loop finds is due to
  // the shorter date.
  EXPECT_TRUE(far.out.empty()) << "120 days hold the whole syllabus";

  for (int days : {2, 3}) {
    SCOPED_TRACE(days);
    ok("update_study_group", {{"p_group_id", group}, {"p_target_date", dateIn(days)}});
    const Seen near = look();
    EXPECT_FALSE(near.out.empty()) << "a short time leaves topics out";
    // A round with no blocks for the group would pass the next check without proving anything, so
    // some topics must remain in scope and some blocks must be planned.
    EXPECT_FALSE(near.in.empty());
    EXPECT_TRUE(plannedOut(near).empty()) << "a left-out topic got a block";
    EXPECT_FALSE(near.planned.empty()) << "what is in scope still has its blocks";
  }

  // Kept in by her, a left-out topic is in scope again and may get blocks; its time may leave
  // others out in its place, and they get none.
  Seen before = look();
  // The date is still the loop's last one, three days ahead, so there are left-out topics to pick
  // from. Taking the first element relies on that.
  const std::string kept = *before.out.begin();
  ok("set_study_topic_state", {{"p_topic_id", kept}, {"p_action", "scope_on"}});
  Seen after = look();
  EXPECT_FALSE(after.out.count(kept));
  EXPECT_FALSE(after.in.empty());
  EXPECT_TRUE(plannedOut(after).empty());

  // A date gone by limits nothing.
  ok("update_study_group", {{"p_group_id", group}, {"p_target_date", dateIn(-3)}});
  // Three days past the exam there is no time limit to plan for, so the topics return to scope
  // instead of all being left out.
  EXPECT_TRUE(look().out.empty());
}

// A second phase ahead asks, once the first one's date has come, whether she passed.
TEST_F(CycleStory, AFirstPhaseDoneAsksForTheStage) {
  Json state = ok("get_study_cycle_state");
  std::string group, subject;
  for (const Json& g : state["groups"])
    if (g["label"] == "OBMEP 2ª fase") {
      group = g["id"].get<std::string>();
      // The third subject is made a second-phase one below. Before that, the group must not ask
      // anything, which shows the question comes from the changes the test makes.
      subject = g["subjects"][2]["id"].get<std::string>();
      EXPECT_FALSE(g["ask_stage"].get<bool>());
    }
  ok("set_study_subject_exam_phase", {{"p_subject_id", subject}, {"p_phase", 2}});
  // Moves the group's exam to today. With p_days_ago 0 the question is already due on the day of
  // the exam and not one day later.
  ok("dev_cycle_pass_exam", {{"p_label", "OBMEP 2ª fase"}, {"p_days_ago", 0}});
  auto ask = [&] {
    const Json cycle = ok("get_study_cycle_state");
    for (const Json& g : cycle["groups"])
      if (g["id"] == group) return g["ask_stage"].get<bool>();
    return false;
  };
  // Both conditions now hold, a second-phase subject and a first phase whose date has come. Giving
  // the stage answers the question, and the flag drops although the date and the subject stay as
  // they are.
  EXPECT_TRUE(ask());
  ok("set_study_group_stage", {{"p_group_id", group}, {"p_stage", 2}});
  EXPECT_FALSE(ask()) << "answered";
}

// Today's agenda fills her minutes of the day: with windows, the blocks they hold at their times
// and, once a window is gone, the rest of the day's minutes unscheduled; on a flexible day without
// windows, the day's blocks at no set time; a day without minutes is a rest day.
TEST_F(CycleStory, TodaysAgendaFillsTheDaysMinutes) {
  auto minutes = [](const Json& agenda) {
    long long sum = 0;
    for (const Json& item : agenda) sum += item["planned_seconds"].get<long long>() / 60;
    return sum;
  };
  // 11:00 on Tuesday: the evening window (19:00 to 22:00) holds the day.
  Json morning = ok("get_study_cycle_today");
  EXPECT_FALSE(morning["is_rest_day"].get<bool>());
  EXPECT_EQ(morning["available_minutes"], 180);
  // What she did this morning comes off what is left of the day.
  EXPECT_EQ(morning["remaining_minutes_today"],
            std::max(0LL, 180 - morning["done_seconds_today"].get<long long>() / 60));
  ASSERT_FALSE(morning["agenda"].empty());
  for (const Json& item : morning["agenda"]) {
    EXPECT_TRUE(item["scheduled"].get<bool>());
    EXPECT_GE(item["start_minute"].get<long long>(), 19 * 60);
    EXPECT_LE(item["end_minute"].get<long long>(), 22 * 60);
  }

  // 22:30: the window is gone; the day's minutes list what is left, unscheduled.
  DevBackendProcess late{DevBackendProcess::at(kNowMs + 11 * 3'600'000LL + 1'800'000)};
  const std::string token = devSignIn(late, "aluna@pexaro.dev");
  auto lateCall = [&](const std::string& name, const Json& params = Json::object()) {
    auto r = devRequest(late, "POST", "/rest/v1/rpc/" + name, token, params.dump());
    EXPECT_EQ(r.status, 200) << name << ": " << r.body;
    return Json::parse(r.body, nullptr, false);
  };
  // Her three blocks of today filled the window's time; she says she has five hours today.
  Json full = lateCall("get_study_cycle_today");
  EXPECT_TRUE(full["agenda"].empty()) << full["agenda"].dump();
  lateCall("set_study_today_minutes", {{"p_minutes", 300}});
  // This reads the reply fetched before the 300 minutes were set, so it describes the day with its
  // window alone. The reply after the change is in night.
  EXPECT_EQ(full["remaining_minutes_today"], 0) << "the window's time is done and gone";
  Json night = lateCall("get_study_cycle_today");
  EXPECT_EQ(night["available_minutes"], 300);
  EXPECT_EQ(night["remaining_minutes_today"],
            300 - night["done_seconds_today"].get<long long>() / 60);
  EXPECT_TRUE(night["windows_over"].get<bool>());
  EXPECT_FALSE(night["is_rest_day"].get<bool>());
  ASSERT_FALSE(night["agenda"].empty());
  // The minutes left after the window have no place in the timetable: the items are marked
  // unscheduled and their start is null, where the morning's items had times inside the window.
  for (const Json& item : night["agenda"]) {
    EXPECT_FALSE(item["scheduled"].get<bool>());
    EXPECT_TRUE(item["start_minute"].is_null());
  }
  // Planned and done together must fit the five hours she gave, so the agenda fills what is left
  // and not the whole 300 again.
  EXPECT_LE(minutes(night["agenda"]) + night["done_seconds_today"].get<long long>() / 60, 300);
  auto parsed = StudyCycleToday::fromJson(night);
  ASSERT_FALSE(parsed.agenda.empty());
  EXPECT_FALSE(parsed.agenda[0].scheduled);
  // "Hoje não dá": a rest day, nothing on the agenda.
  lateCall("set_study_today_minutes", {{"p_minutes", 0}});
  Json off = lateCall("get_study_cycle_today");
  // Zero minutes is a choice, not a missing value: it overrides the window and the earlier 300,
  // and empties the agenda.
  EXPECT_TRUE(off["is_rest_day"].get<bool>());
  EXPECT_TRUE(off["agenda"].empty());
}

TEST_F(CycleStory, AFlexibleDayWithoutWindowsHasItsBlocks) {
  // This student has no cycle in the seed, so the group and the availability set here are all the
  // plan has to work with.
  const std::string aluno = devSignIn(server_, "aluno@pexaro.dev");
  auto call = [&](const std::string& name, const Json& params = Json::object()) {
    auto r = devRequest(server_, "POST", "/rest/v1/rpc/" + name, aluno, params.dump());
    EXPECT_EQ(r.status, 200) << name << ": " << r.body;
    return Json::parse(r.body, nullptr, false);
  };
  const std::string group = call("create_study_group", {{"p_label", "Vestibular"}})["id"];
  const std::string subject =
      call("upsert_study_group_subject", {{"p_group_id", group}, {"p_name", "Física"}})["id"];
  call("upsert_study_group_topic", {{"p_subject_id", subject}, {"p_name", "Cinemática"}});
  call("upsert_study_group_topic", {{"p_subject_id", subject}, {"p_name", "Dinâmica"}});
  // Two hours on Tuesdays and Saturdays, no windows.
  call("set_study_availability_bulk",
       {{"p_days", {{{"weekday", 2}, {"minutes", 120}}, {{"weekday", 6}, {"minutes", 120}}}},
        {"p_sync_timer_goal", true}});
  Json today = call("get_study_cycle_today");
  EXPECT_FALSE(today["is_rest_day"].get<bool>()) << "a flexible day is a study day";
  EXPECT_EQ(today["available_minutes"], 120);
  ASSERT_FALSE(today["agenda"].empty());
  long long sum = 0;
  for (const Json& item : today["agenda"]) {
    // A flexible day's items count as scheduled although they have no start time. That differs
    // from the late evening above, where a null start goes with scheduled false, so the client
    // must read both fields.
    EXPECT_TRUE(item["scheduled"].get<bool>());
    EXPECT_TRUE(item["start_minute"].is_null()) << "at no set time";
    sum += item["planned_seconds"].get<long long>() / 60;
  }
  EXPECT_LE(sum, 120);
  EXPECT_TRUE(today["agenda"][0]["is_now"].get<bool>());
  auto parsed = StudyCycleToday::fromJson(today);
  // Without a start there is no range of hours to print, so the label falls back to the word for
  // today.
  EXPECT_EQ(parsed.agenda[0].rangeLabel(), "Hoje");
  // Tuesday without minutes: a rest day.
  call("set_study_availability_bulk",
       {{"p_days", {{{"weekday", 6}, {"minutes", 120}}}}, {"p_sync_timer_goal", true}});
  // The second call lists Saturday alone, and Tuesday loses its 120 minutes: the bulk write
  // replaces the week and does not merge into it. A caller has to send all the days it wants to
  // keep.
  EXPECT_TRUE(call("get_study_cycle_today")["is_rest_day"].get<bool>());
}

}  // namespace
}  // namespace pexaro
