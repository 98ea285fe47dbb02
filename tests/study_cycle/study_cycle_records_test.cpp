// Readers, enumerations and records of the study cycle: tolerant fallbacks, strict failures and
// the disk round trip.

#include <gtest/gtest.h>

#include "core/utils/date_time.h"
#include "features/screens/study_cycle/models/study_block.h"
#include "features/screens/study_cycle/models/study_cycle_color.h"
#include "features/screens/study_cycle/models/study_cycle_readers.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "support/fake_clock.h"

namespace pexaro {
namespace {

using namespace cycle_read;

// Runs small JSON fragments through the study cycle's value readers, enumeration parsers and
// records, and checks what each gives for missing, odd or mistyped input. The readers take a
// pointer to the value, so a null pointer stands for an absent key and a JSON null can be tested
// apart from it. The later tests build on them: whole states, blocks and the day's agenda are read
// and their derived minutes and labels compared. richState supplies the full sample that is
// written, parsed from text and read back.
Json J(const char* text) {
  return Json::parse(text);
}

TEST(CycleReaders, IntegerTable) {
  struct Case {
    const char* json;
    int64_t want;
  } cases[] = {{"4.9", 4},   {"-4.9", -4}, {"\" 42 \"", 42},  {"\"4.5\"", -1},
               {"true", -1}, {"null", -1}, {"\"\"", -1},      {"\"-7\"", -7},
               {"12", 12},   {"[1]", -1},  {"\"12abc\"", -1}, {"1e30", -1}};
  for (const auto& c : cases) {
    Json v = J(c.json);
    EXPECT_EQ(toInt(&v, -1), c.want) << c.json;
  }
  EXPECT_EQ(toInt(nullptr, 9), 9);
}

TEST(CycleReaders, RealDateStringAndList) {
  // The values are named locals because the readers take addresses, which a temporary does not
  // have.
  Json d1 = J("\" 2.5 \""), d2 = J("3"), d3 = J("\"x\""), d4 = J("\"\""), d5 = J("false");
  EXPECT_EQ(toDouble(&d1), 2.5);
  EXPECT_EQ(toDouble(&d2), 3.0);
  EXPECT_FALSE(toDouble(&d3));
  EXPECT_FALSE(toDouble(&d4));
  EXPECT_FALSE(toDouble(&d5));

  Json day = J("\"2025-11-09\""), utc = J("\"2025-11-09T10:00:00Z\""), bad = J("\"ontem\""),
       empty = J("\"\""), num = J("5");
  ASSERT_TRUE(toDate(&day));
  // A bare day becomes local midnight, while a trailing Z keeps the value in UTC. Mixing the two
  // up would move dates by the zone offset.
  EXPECT_EQ(*toDate(&day), DateTime::local(2025, 11, 9));
  ASSERT_TRUE(toDate(&utc));
  EXPECT_TRUE(toDate(&utc)->isUtc());
  EXPECT_FALSE(toDate(&bad));
  EXPECT_FALSE(toDate(&empty));
  EXPECT_FALSE(toDate(&num));

  Json s1 = J("\"  nota \""), s2 = J("\"   \""), s3 = J("3");
  // Text that is blank after trimming counts as absent, so callers need not test for an empty
  // string.
  EXPECT_EQ(toStr(&s1), "nota");
  EXPECT_FALSE(toStr(&s2));
  EXPECT_FALSE(toStr(&s3));

  Json obj = J("{\"a\":1}"), mixed = J("[3, {\"a\":1}, \"x\"]");
  // A lone object is not wrapped into a list, and inside a list the entries that are not objects
  // are skipped. The elements come back as pointers, hence the dereference below.
  EXPECT_TRUE(toList(&obj).empty());
  ASSERT_EQ(toList(&mixed).size(), 1u);
  EXPECT_EQ((*toList(&mixed)[0])["a"], 1);
}

// Valid hours are 1 to 23. Values outside take the default of 19 and are not clamped: 24 gives 19,
// not 23, and 0 is refused as well.
TEST(CycleReaders, ReminderHourTable) {
  struct Case {
    const char* json;
    int64_t want;
  } cases[] = {{"0", 19},    {"24", 19},   {"-3", 19}, {"\"abc\"", 19},
               {"null", 19}, {"\"7\"", 7}, {"23", 23}, {"1", 1}};
  for (const auto& c : cases) {
    Json v = J(c.json);
    EXPECT_EQ(reminderHour(&v), c.want) << c.json;
  }
}

TEST(CycleColor, HexTexts) {
  // The constant has a leading FF for full opacity, which the six-digit texts do not carry.
  const Color orange(0xFFFF8800u);
  EXPECT_EQ(parseHexColor("#ff8800"), orange);
  EXPECT_EQ(parseHexColor("ff8800"), orange);
  EXPECT_EQ(parseHexColor("  #FF8800 "), orange);
  // Five digits, eight digits with an alpha part, letters that are not hex and empty text all give
  // the default colour; the alpha form is not read in part.
  for (const char* bad : {"#ff880", "#80ff8800", "zzzzzz", ""})
    EXPECT_EQ(parseHexColor(bad), kDefaultCycleColor) << bad;
}

TEST(CycleVocabulary, WireValuesAreExactAndCaseSensitive) {
  Json v;
  v = "reta_final";
  EXPECT_EQ(parseStudyPhase(&v), StudyPhase::retaFinal);
  v = "retaFinal";
  // The enumerator's spelling is not the wire value: retaFinal without the underscore falls back
  // just like a missing key.
  EXPECT_EQ(parseStudyPhase(&v), StudyPhase::semData);
  EXPECT_EQ(parseStudyPhase(nullptr), StudyPhase::semData);
  v = "LISTA";
  EXPECT_EQ(parseStudyGroupMode(&v), StudyGroupMode::planejado);
  v = "rodizio";
  EXPECT_EQ(parseStudyGroupMode(&v), StudyGroupMode::rodizio);
  v = "3";
  // Sizes and priorities also accept digits sent as text. Out of range they take the middle value,
  // so 7 gives m and is not clamped to the largest size.
  EXPECT_EQ(parseTopicSize(&v), TopicSize::g);
  v = 7;
  EXPECT_EQ(parseTopicSize(&v), TopicSize::m);
  EXPECT_EQ(parseTopicSize(nullptr), TopicSize::m);
  v = 0;
  EXPECT_EQ(parseTopicPriority(&v), TopicPriority::normal);
  v = 3;
  EXPECT_EQ(parseTopicPriority(&v), TopicPriority::high);
  v = "auto";
  // The enumerator ends in an underscore because auto is a C++ keyword; the wire text has none.
  EXPECT_EQ(parseCommitmentFrequency(&v), CommitmentFrequency::auto_);
  v = "Monthly";
  EXPECT_EQ(parseCommitmentFrequency(&v), CommitmentFrequency::weekly);
  EXPECT_EQ(parseBlockIntent("simulado"), BlockIntent::simulado);
  EXPECT_EQ(parseBlockIntent("Questoes"), BlockIntent::teoria);
  EXPECT_EQ(blockIntentLabel(BlockIntent::correcao), "Corrigir erros");
  v = "topicEnd";
  // This parser has no default: an unknown reason yields an empty optional, so the caller can tell
  // it from a real one.
  EXPECT_FALSE(parseCheckinReason(&v));
  v = "topic_end";
  EXPECT_EQ(parseCheckinReason(&v), CheckinReason::topicEnd);
  EXPECT_EQ(studyPhaseLabel(StudyPhase::consolidacao), "Consolidação");
  EXPECT_EQ(topicSizeHint(TopicSize::gg), "~5h");
  // Weekdays count from Sunday as 0 and are clamped, not wrapped: 9 becomes 6, Saturday. Wrapping
  // would give 2 for it, and Saturday for -1.
  EXPECT_EQ(weekdayLongLabel(9), "Sábado");
  EXPECT_EQ(weekdayLongLabel(-1), "Domingo");
}

// Optional fields fall back, but a mistyped id or subject_name throws. The weekday arrives as the
// text "3" and still reads as Wednesday, and writing the record and reading it again must give an
// equal one.
TEST(CycleSmallRecords, CommitmentFallbacksAndStrictId) {
  auto c = StudyCommitment::fromJson(J(R"({"id":"c1","weekday":"3"})"));
  EXPECT_EQ(c.frequency, CommitmentFrequency::weekly);
  EXPECT_EQ(c.intent, "questoes");
  EXPECT_EQ(c.minutes, 60);
  EXPECT_EQ(c.weekdayLabel(), "Quarta");
  EXPECT_THROW(StudyCommitment::fromJson(J(R"({"id":12})")), RecordFormatError);
  EXPECT_THROW(StudyCommitment::fromJson(J(R"({"id":"c","subject_name":5})")), RecordFormatError);
  EXPECT_EQ(StudyCommitment::fromJson(c.toJson()), c);
}

TEST(CycleState, EmptyObjectGivesDefaults) {
  // A missing week_start is filled with the current time. The fake clock makes that time known, so
  // it can be compared to the millisecond.
  test::FakeClock clock;
  auto s = StudyCycleState::fromJson(Json::object());
  EXPECT_EQ(s.weekStart.epochMs(), clock.nowMs());
  EXPECT_TRUE(s.groups.empty());
  EXPECT_FALSE(s.round);
  EXPECT_FALSE(s.topPriority);
  EXPECT_EQ(s.blocks, StudyCycleBlockSummary{});
  EXPECT_TRUE(s.reminderEnabled);
  EXPECT_EQ(s.reminderHour, 19);
  EXPECT_EQ(s.reminderMode, "before_window");
  EXPECT_EQ(s.blockMinutes, 50);
  EXPECT_EQ(s.breakMinutes, 10);
  EXPECT_EQ(s.dayStartMinute, 480);
  EXPECT_EQ(s.reviewMinutes, 15);
  EXPECT_EQ(s.sessionGroupBlocks, 2);
  EXPECT_TRUE(s.syncTimerGoal);
  // Unset and 0 are different states for today's minutes: an absent key leaves the optional empty.
  EXPECT_FALSE(s.todayMinutes);
}

TEST(CycleState, TolerantFields) {
  auto s = StudyCycleState::fromJson(J(R"({
    "today_minutes": "abc", "reminder_hour": 24, "blocks": [1], "availability": {"weekday": 1},
    "groups": [{"id":"g1","is_active":null,"subjects":[
        {"id":"s1","exam_phase":null,"topics":[{"id":"t1","in_progress":"sim"}]},
        {"id":"s2","exam_phase":"x"}]}, "texto", {"id":"g2","mode":"lista"}]})"));
  // An unreadable value gives 0, while a null one, checked at the end, leaves the field unset.
  EXPECT_EQ(s.todayMinutes, 0);
  EXPECT_EQ(s.reminderHour, 19);
  EXPECT_TRUE(s.availability.empty());
  ASSERT_EQ(s.groups.size(), 2u);
  const auto& g = s.groups[0];
  EXPECT_TRUE(g.isActive);
  EXPECT_EQ(g.mode, StudyGroupMode::planejado);
  EXPECT_EQ(g.iconName, "target");
  EXPECT_EQ(g.colorHex, "#8B45A3");
  // The same distinction with another default: null leaves the phase unset, but a present value
  // that cannot be read becomes 2.
  EXPECT_FALSE(g.allSubjects[0].examPhase);
  EXPECT_EQ(g.allSubjects[1].examPhase, 2);
  const auto& t = g.allSubjects[0].topics[0];
  // A flag must be a real boolean. "sim" is not taken as true and leaves the default of false.
  EXPECT_FALSE(t.inProgress);
  EXPECT_TRUE(t.inScopeCurrent);
  EXPECT_EQ(t.sizeSeconds, 7200);
  EXPECT_EQ(s.groups[1].mode, StudyGroupMode::lista);
  EXPECT_FALSE(StudyCycleState::fromJson(J(R"({"today_minutes": null})")).todayMinutes);
}

// Entries that are not objects are skipped, but an object with a bad id or a mistyped text throws,
// and nothing on the way up catches it. One topic with a null id, three levels down, therefore
// rejects the complete state.
TEST(CycleState, StrictFailuresFailTheWholeState) {
  const char* bad[] = {
      R"({"groups":[{"id":7}]})",
      R"({"groups":[{"id":"g","label":3}]})",
      R"({"groups":[{"id":"g","subjects":[{"name":"sem id"}]}]})",
      R"({"groups":[{"id":"g","subjects":[{"id":"s","topics":[{"id":null}]}]}]})",
      R"({"commitments":[{"id":1}]})",
      R"({"top_priority":{"topic_name":"x"}})",
      R"({"reminder_mode":false})",
      R"({"fp":12})",
  };
  for (const char* b : bad) EXPECT_THROW(StudyCycleState::fromJson(J(b)), RecordFormatError) << b;
}

// Besides ordinary data the sample carries values that must change on reading: hours and minutes
// sent as text, a padded note, a blank link, an unknown key and a next_block that the written form
// leaves out.
Json richState() {
  return J(R"({
    "fp":"abc123","week_start":"2025-11-09","active_groups":2,"pool_minutes_week":600,
    "availability":[{"weekday":1,"minutes":90}],"has_windows":true,"reminder_enabled":false,
    "reminder_hour":"7","reminder_mode":"fixed","today_minutes":45,"extra":"drop me",
    "blocks":{"total":10,"pending":5,"done":4,"skipped":1,"planned_seconds":30000,"done_seconds":12000,"timer_done":2},
    "totals":{"target_seconds_week":36000,"invested_seconds_week":9000,"topics_behind":3,"topics_done":1},
    "top_priority":{"topic_id":"t1","topic_name":"Funções","subject_name":"Matemática","group_id":"g1",
      "group_label":"OBMEP","group_color":"#3366FF","target_seconds_week":7200,"invested_seconds_week":600,
      "deficit_ratio":0.75,"next_block":{"id":"b9","total_blocks":3,"done_blocks":1}},
    "groups":[{"id":"g1","label":"OBMEP","focus_kind":"olympiad","focus_olympiad_id":"obmep","mode":"rodizio",
      "exam_minutes":270,"target_date":"2026-06-02T00:00:00Z","phase":"base",
      "coverage":{"total_seconds":100,"covered_seconds":50,"plan_ratio":0.5},
      "subjects":[{"id":"s1","name":"Matemática","locked_minutes_week":"120","plan_expected_blocks":2.5,
        "topics":[{"id":"t1","name":"Funções","size":3,"priority":"1","note":"  revisar  ","link_url":"  ",
          "last_studied_at":"2025-11-10T13:45:00.123456Z","in_progress":false,"size_factor":1.25}]}]}],
    "round":{"id":"r1","number":4,"started_at":"2025-11-09T03:00:00Z"},
    "rounds_completed":3,"last_activity_at":"2025-11-10T13:45:00Z",
    "commitments":[{"id":"c1","subject_id":"s1","group_id":"g1","is_exam":true,"frequency":"monthly"}]})");
}

TEST(CycleState, DiskRoundTripKeepsEverythingButTheNextBlock) {
  auto first = StudyCycleState::fromJson(richState());
  ASSERT_TRUE(first.topPriority);
  // The block counts are not sent beside the topic; they are taken from inside next_block, which
  // matters for the comparison at the end.
  EXPECT_EQ(first.topPriority->totalBlocks, 3);
  ASSERT_TRUE(first.topPriority->nextBlock);
  const auto& topic = first.groups[0].allSubjects[0].topics[0];
  EXPECT_EQ(topic.note, "revisar");
  EXPECT_FALSE(topic.linkUrl);
  EXPECT_EQ(topic.size, TopicSize::g);
  EXPECT_EQ(topic.priority, TopicPriority::low);

  Json disk = first.toJson();
  std::vector<std::string> keys;
  for (auto it = disk.begin(); it != disk.end(); ++it) keys.push_back(it.key());
  // The list also holds keys the sample never sent, such as flexible_schedule and block_minutes,
  // because the state writes its defaults too. A new field in toJson has to be added here at its
  // exact position.
  const std::vector<std::string> want = {"fp",
                                         "week_start",
                                         "active_groups",
                                         "pool_minutes_week",
                                         "availability",
                                         "has_windows",
                                         "reminder_enabled",
                                         "reminder_hour",
                                         "reminder_mode",
                                         "flexible_schedule",
                                         "today_minutes",
                                         "sync_timer_goal",
                                         "block_minutes",
                                         "break_minutes",
                                         "day_start_minute",
                                         "review_minutes",
                                         "session_group_blocks",
                                         "blocks_dirty",
                                         "locks_over_subscribed",
                                         "floors_over_subscribed",
                                         "locked_minutes_total",
                                         "blocks",
                                         "totals",
                                         "top_priority",
                                         "groups",
                                         "round",
                                         "rounds_completed",
                                         "last_activity_at",
                                         "commitments"};
  EXPECT_EQ(keys, want);
  // On an object, back() gives the value of the last key, so this checks position and value at
  // once.
  EXPECT_EQ(disk["groups"][0].back(), 270) << "exam_minutes comes last in a group";
  EXPECT_EQ(disk["groups"][0]["mode"], "rodizio");
  EXPECT_EQ(disk["groups"][0]["subjects"][0]["topics"][0]["size"], 3);
  // All six fractional digits must survive; cutting to milliseconds would make the state read back
  // differ from the first one.
  EXPECT_EQ(disk["groups"][0]["subjects"][0]["topics"][0]["last_studied_at"],
            "2025-11-10T13:45:00.123456Z");
  EXPECT_EQ(disk["commitments"][0]["frequency"], "monthly");
  EXPECT_FALSE(disk.contains("extra"));
  EXPECT_FALSE(disk["top_priority"].contains("next_block"));

  // Through text, as the preferences store keeps it.
  auto back = StudyCycleState::fromJson(Json::parse(disk.dump()));
  // The expected state is the first one minus what is not stored. Without next_block there is no
  // source for the two counts, so they have to be set to 0 along with it.
  auto expected = first;
  expected.topPriority->nextBlock.reset();
  expected.topPriority->totalBlocks = 0;
  expected.topPriority->doneBlocks = 0;
  EXPECT_EQ(back, expected);
  EXPECT_EQ(back.toJson(), disk);
}

// A block takes its id from id or from block_id and throws if both are absent. A mistyped origin
// or icon throws too, yet an unknown status such as "DONE" just falls back to pending.
TEST(CycleBlocks, IdsAndStrictTexts) {
  EXPECT_THROW(StudyBlock::fromJson(J(R"({"topic_name":"x"})")), RecordFormatError);
  EXPECT_EQ(StudyBlock::fromJson(J(R"({"block_id":"b2"})")).id, "b2");
  EXPECT_THROW(StudyBlock::fromJson(J(R"({"id":"b","origin":4})")), RecordFormatError);
  EXPECT_THROW(StudyBlock::fromJson(J(R"({"id":"b","group_icon":[]})")), RecordFormatError);
  auto b = StudyBlock::fromJson(J(R"({"id":"b","note":"   ","intent":"revisao","status":"DONE"})"));
  EXPECT_FALSE(b.note);
  EXPECT_EQ(b.intent, BlockIntent::revisao);
  EXPECT_EQ(b.status, BlockStatus::pending);
  EXPECT_EQ(b.plannedMinutes(), 50);
  EXPECT_EQ(b.remainingMinutes(), 50);
  auto w = StudyWindow::fromJson(J(R"({"weekday":2,"label":12})"));
  // A window's label is more lenient than a block's texts: a number is dropped without an error,
  // while an empty string is kept as empty and not turned into absent.
  EXPECT_FALSE(w.label);
  EXPECT_EQ(w.startMinute, 480);
  EXPECT_EQ(StudyWindow::fromJson(J(R"({"label":""})")).label, "");
}

// Remaining time never falls below 5 minutes. With 2950 of 3000 seconds done, 50 seconds are left
// and 5 minutes are shown; an overrun to 3600 gives 5 as well, and 600 untouched seconds give 10.
TEST(CycleBlocks, MinutesAndTimerShare) {
  struct Case {
    int64_t planned, actual, remaining;
  } cases[] = {{3000, 2950, 5}, {3000, 3600, 5}, {600, 0, 10}, {120, 0, 5}, {3000, 0, 50}};
  for (const auto& c : cases) {
    StudyBlock b;
    b.plannedSeconds = c.planned;
    b.actualSeconds = c.actual;
    EXPECT_EQ(b.remainingMinutes(), c.remaining) << c.planned << "/" << c.actual;
  }
  StudyBlock done;
  done.status = BlockStatus::done;
  done.plannedSeconds = 3000;
  // 1800 of 3000 seconds is exactly 60 percent, which still counts, and one second less does not.
  // The status is checked as well, so a pending block fails even with the full time on the timer.
  done.timerSeconds = 1800;
  EXPECT_TRUE(done.doneWithTimer());
  done.timerSeconds = 1799;
  EXPECT_FALSE(done.doneWithTimer());
  StudyBlock pending = done;
  pending.status = BlockStatus::pending;
  pending.timerSeconds = 3000;
  EXPECT_FALSE(pending.doneWithTimer());
  StudyBlock path;
  path.subjectName = "Física";
  path.topicName = "Cinemática";
  EXPECT_EQ(path.path(), "Física \u203a Cinemática");
  // An implicit topic is left out of the path although its name is still set.
  path.topicImplicit = true;
  EXPECT_EQ(path.path(), "Física");
}

// Minutes count from midnight, so 615 is 10 hours and 15 minutes. 1440 stays "24:00" and does not
// wrap to "00:00", which lets a window run to the end of the day.
TEST(CycleBlocks, ClockTexts) {
  struct Case {
    std::optional<int64_t> minute;
    const char* want;
  } cases[] = {{0, "00:00"},    {615, "10:15"}, {1439, "23:59"},
               {1440, "24:00"}, {-30, "00:30"}, {std::nullopt, "--:--"}};
  for (const auto& c : cases) EXPECT_EQ(cycleHhmm(c.minute), c.want);

  auto all = StudyWindow::fromJson(J(R"({"start_minute":0,"end_minute":1440})"));
  EXPECT_EQ(all.minutes(), 1440);
  EXPECT_EQ(all.rangeLabel(), "00:00 \u2013 24:00");
  // An end before the start gives 0 minutes; the window is not carried over midnight.
  EXPECT_EQ(StudyWindow::fromJson(J(R"({"start_minute":1380,"end_minute":60})")).minutes(), 0);

  // With no start minute the scheduled flag picks the text. A start without an end keeps the range
  // and shows the placeholder for the open side.
  auto hoje = StudyAgendaItem::fromJson(J(R"({"id":"a","scheduled":true})"));
  EXPECT_EQ(hoje.rangeLabel(), "Hoje");
  EXPECT_EQ(StudyAgendaItem::fromJson(J(R"({"id":"a"})")).rangeLabel(), "Sem horário");
  EXPECT_EQ(StudyAgendaItem::fromJson(J(R"({"id":"a","start_minute":1140})")).rangeLabel(),
            "19:00 \u2013 --:--");
}

TEST(CycleToday, AgendaAndPriority) {
  auto t = StudyCycleToday::fromJson(J(R"({"agenda":[{"id":"a1"}],"done_seconds_today":90,
      "checkins":[{"block_id":"b","kind":"review"}],"exam_notices":[{"kind":"day"}],"today_override":null})"));
  // The single agenda item is the current one, so nothing is left over as upcoming. The 90 seconds
  // done are 1.5 minutes and round up to 2.
  ASSERT_TRUE(t.current());
  EXPECT_TRUE(t.upcoming().empty());
  EXPECT_EQ(t.doneMinutesToday(), 2);
  EXPECT_TRUE(t.checkins[0].isReview);
  EXPECT_TRUE(t.examNotices[0].isExamDay);
  EXPECT_EQ(t.examNotices[0].groupColor, "#8B45A3");
  EXPECT_FALSE(t.todayOverride);
  EXPECT_FALSE(StudyCycleToday::fromJson(Json::object()).current());

  StudyCyclePriority p;
  p.targetSecondsWeek = 100;
  p.investedSecondsWeek = 500;
  // Suggestions stay between 5 and 120 minutes. More time invested than planned still gives 5,
  // while 10000 open seconds round to 167 minutes remaining and are capped at 120.
  EXPECT_EQ(p.suggestedMinutes(), 5);
  p.targetSecondsWeek = 10000;
  p.investedSecondsWeek = 0;
  EXPECT_EQ(p.remainingMinutes(), 167);
  EXPECT_EQ(p.suggestedMinutes(), 120);
}

}  // namespace
}  // namespace pexaro
