/*
 * Checks how the app's records are read from JSON and written back, and the ISO 8601 text their
 * times rely on. Strictness differs by record: sessions and topic links throw on most mistyped
 * values, while the dashboard readers turn them into zero, empty or none, and chat messages do
 * some of both. Tests that depend on the present moment put a SetClock in place before reading,
 * and those that depend on the time zone or locale set it themselves, as both belong to the whole
 * process. Tables of cases print their name or value on failure, so one bad row can be found.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/utils/date_time.h"
#include "data_test_support.h"
#include "features/screens/ai/models/chat_message.h"
#include "features/screens/study_cycle/dashboard/models/study_cycle_dashboard.h"
#include "features/screens/study_cycle/models/study_topic_ref.h"
#include "features/screens/timer/models/activity_item.h"
#include "features/screens/timer/models/timer_session_entry.h"
#include "support/locale_guard.h"

namespace pexaro {
namespace {

// ---------------------------------------------------------------- ISO 8601 instants

TEST(DateTimeIso, WritesMillisecondsMicrosecondsAndZone) {
  // The last argument counts microseconds. The fraction has three digits when they make whole
  // milliseconds (7000 gives .007) and six otherwise (7001 gives .007001). Years are padded to
  // four digits, and a local time carries no zone mark.
  EXPECT_EQ(DateTime::utc(2025, 3, 9, 2, 30).toIso(), "2025-03-09T02:30:00.000Z");
  EXPECT_EQ(DateTime::utc(2025, 3, 9, 2, 30, 5, 7000).toIso(), "2025-03-09T02:30:05.007Z");
  EXPECT_EQ(DateTime::utc(2025, 3, 9, 2, 30, 5, 7001).toIso(), "2025-03-09T02:30:05.007001Z");
  EXPECT_EQ(DateTime::local(900, 1, 5, 8).toIso(), "0900-01-05T08:00:00.000");
}

TEST(DateTimeIso, ReadsZonesAndLocalTime) {
  auto z = DateTime::parseIso("2025-03-10T02:30:00Z");
  ASSERT_TRUE(z);
  EXPECT_TRUE(z->isUtc());
  EXPECT_EQ(z->epochMs(), 1741573800000);
  // 23:30 at three hours behind UTC is 02:30 on the next day, the same instant as z although the
  // two texts name different dates.
  auto off = DateTime::parseIso("2025-03-09T23:30:00-03:00");
  ASSERT_TRUE(off);
  EXPECT_EQ(off->epochMs(), z->epochMs());
  auto local = DateTime::parseIso("2025-03-09T23:30:00.250");
  ASSERT_TRUE(local);
  EXPECT_FALSE(local->isUtc());
  EXPECT_EQ(local->fields().hour, 23);
  EXPECT_EQ(local->fields().microsecond, 250000);
  // A date without a time is refused unless the caller asks for it, so a bare day is not silently
  // taken for midnight.
  for (const char* bad : {"", "ontem", "2025-13-01T00:00:00", "2025-03-09"}) {
    EXPECT_FALSE(DateTime::parseIso(bad)) << bad;
  }
  EXPECT_TRUE(DateTime::parseIso("2025-03-09", /*allowDateOnly=*/true));
}

TEST(DateTimeIso, LocalTimeFollowsTheDeviceZone) {
  const char* old = std::getenv("TZ");
  // The text is copied before setenv runs, because the memory getenv points to may change once the
  // environment does.
  std::string saved = old ? old : "";
  ::setenv("TZ", "America/New_York", 1);
  // 02:30 on 9 March 2025 does not exist there: the clock jumps from 02:00 to 03:00.
  DateTime skipped = DateTime::local(2025, 3, 9, 2, 30);
  EXPECT_EQ(skipped.fields().hour, 3);
  EXPECT_EQ(DateTime::local(2025, 7, 1, 12).toUtc().fields().hour, 16);  // EDT, UTC-4
  auto parsed = DateTime::parseIso("2025-01-15T08:00:00.000");
  EXPECT_EQ(parsed->toUtc().toIso(), "2025-01-15T13:00:00.000Z");  // EST, UTC-5
  // The general parser and the fast path agree.
  EXPECT_EQ(DateTime::parseIso("2025-01-15T13:00:00+00:00")->epochMs(), parsed->epochMs());
  ::setenv("TZ", "UTC", 1);
  // The same text gave 13:00 UTC under New York and gives 08:00 under UTC, so the zone must be
  // looked up on each call and not kept from the first.
  EXPECT_EQ(DateTime::parseIso("2025-01-15T08:00:00.000")->toUtc().fields().hour, 8);
  // Here old only tells whether TZ was set at all. An unset variable is removed again, as leaving
  // it empty would not be the same state.
  if (old) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
}

// ---------------------------------------------------------------- focus session record

TEST(TimerSessionEntryJson, RowAndLocalFormsReadAlike) {
  Json row = Json::parse(R"({"id":"s1","user_id":"u","started_at":"2025-03-09T17:00:00.000Z",
    "saved_at":"2025-03-09T17:25:00.000Z","duration_seconds":1500,"activity_type":"treino",
    "mode":"pomodoro","tags":["a"],"notes":null,"pomodoro_session_number":2,
    "study_group_topic_id":"t1","study_cycle_block_id":"b1","source":"web"})");
  TimerSessionEntry e = TimerSessionEntry::fromJson(row);
  // The row's time ends in Z, but the entry holds it as local time. The instant is unchanged, and
  // toRow turns it back into the same UTC text.
  EXPECT_FALSE(e.startedAt.isUtc());
  EXPECT_EQ(e.startedAt.toUtc().toIso(), "2025-03-09T17:00:00.000Z");
  EXPECT_EQ(e.toRow("u")["started_at"], "2025-03-09T17:00:00.000Z");
  ASSERT_TRUE(e.studyTopic);
  EXPECT_EQ(e.studyTopic->topicId, "t1");
  EXPECT_EQ(e.studyTopic->colorHex, "#8B45A3");
  EXPECT_FALSE(e.studyTopic->blockId);  // the block id column is not read
  EXPECT_EQ(e.source, "web");
  // The source is kept when read but not written back: a row made by toRow says app even if the
  // session came from elsewhere.
  EXPECT_EQ(e.toRow("u")["source"], "app");

  // toJson writes the camelCase form, so this sends the local form through the same reader that
  // has just read a snake_case row.
  TimerSessionEntry local = TimerSessionEntry::fromJson(e.toJson());
  EXPECT_EQ(local.toJson(), e.toJson());

  Json mixed = e.toJson();
  mixed["duration_seconds"] = 42;  // snake_case wins over camelCase
  EXPECT_EQ(TimerSessionEntry::fromJson(mixed).durationSeconds, 42);
}

TEST(TimerSessionEntryJson, DefaultsAndFailures) {
  // The smallest session that can be read. Activity, duration and tags have defaults, but id, both
  // times and mode do not, and the failure cases below each spoil one thing in it.
  const Json base = Json::parse(
      R"({"id":"s","startedAt":"2025-03-09T10:00:00.000","savedAt":"2025-03-09T10:30:00.000",
          "mode":"stopwatch"})");
  TimerSessionEntry d = TimerSessionEntry::fromJson(base);
  EXPECT_EQ(d.activityType, "estudo");
  EXPECT_EQ(d.durationSeconds, 0);
  EXPECT_TRUE(d.tags.empty());

  // An empty topic id means no topic, while a numeric one is an error, as the failure table shows.
  Json emptyTopic = base;
  emptyTopic["study_group_topic_id"] = "";
  EXPECT_FALSE(TimerSessionEntry::fromJson(emptyTopic).studyTopic);

  struct Case {
    const char* name;
    const char* patch;  // merged into the base
    const char* message;
  };
  // With both times gone, the start is the one reported. A null message means that the read must
  // throw but its text is not fixed.
  const Case failures[] = {
      {"no times", R"({"startedAt":null,"savedAt":null})", "Missing startedAt/started_at"},
      {"no saved time", R"({"savedAt":null})", "Missing savedAt/saved_at"},
      {"unknown mode", R"({"mode":"timer"})", nullptr},
      {"missing mode", R"({"mode":null})", nullptr},
      {"fractional duration", R"({"durationSeconds":12.5})", nullptr},
      {"numeric id", R"({"id":7})", nullptr},
      {"numeric topic id", R"({"study_group_topic_id":7})", nullptr},
      {"unparsable time", R"({"startedAt":"09/03/2025"})", nullptr},
      {"tag that is a number", R"({"tags":["a",1]})", nullptr},
  };
  for (const auto& c : failures) {
    Json j = base;
    j.merge_patch(Json::parse(c.patch));  // a null in the patch removes the key
    // A try block is used instead of EXPECT_THROW so that the message can be compared. ADD_FAILURE
    // records the failure without throwing, so the handler below does not swallow it.
    try {
      TimerSessionEntry::fromJson(j);
      ADD_FAILURE() << c.name << " was read";
    } catch (const std::exception& e) {
      if (c.message) {
        EXPECT_STREQ(e.what(), c.message) << c.name;
      }
    }
  }
}

TEST(TimerSessionEntryJson, CopyEqualityAndLimits) {
  TimerSessionEntry e;
  e.id = "x";
  e.durationSeconds = 125;
  e.notes = "old";
  // The copy has another activity, other tags and no notes, and still equals the original. Code
  // that looks for changed details can't rely on equality.
  auto c = e.copyWith("pausa", {"t"}, "new", std::nullopt, /*clearNotes=*/true);
  EXPECT_FALSE(c.notes);  // the flag wins over the value given beside it
  EXPECT_EQ(c, e);        // same id, same session
  // 125 seconds print as 2min: whole minutes, with the rest cut off.
  EXPECT_EQ(e.toString(), "TimerSession(id: x, duration: 2min, activity: estudo)");

  struct Limit {
    const char* key;
    int64_t seconds;
    bool refused;
  };
  // Both ends of a range are allowed: 300 to 7200 seconds for estudo, 60 to 1800 for pausa. Keys
  // are matched by exact case, so "Pausa" gets no pause limits and its 120 seconds are refused as
  // too short.
  const Limit limits[] = {{"estudo", 299, true},     {"estudo", 300, false},
                          {"estudo", 7200, false},   {"estudo", 7201, true},
                          {"pausa", 59, true},       {"pausa", 60, false},
                          {"descanso", 1800, false}, {"descanso", 1801, true},
                          {"Pausa", 120, true},      {"custom", 300, false}};
  for (const auto& l : limits) {
    // rejectionFor gives a text when the session is refused and none when it is accepted.
    EXPECT_EQ(TimerSessionLimits::rejectionFor(l.key, l.seconds).has_value(), l.refused)
        << l.key << " " << l.seconds;
  }
  EXPECT_EQ(TimerSessionLimits::rejectionFor("pausa", 1801),
            "Pausa acima de 30 minutos não entra no histórico.");
}

// ---------------------------------------------------------------- study topic link

TEST(StudyTopicRefJson, ReadDefaultsRoundTripAndFailures) {
  // Null, an empty object and an empty id all mean that there is no topic, so the reader gives
  // none. An id of the wrong kind throws instead, further down.
  EXPECT_FALSE(StudyTopicRef::fromJson(Json()));
  EXPECT_FALSE(StudyTopicRef::fromJson(Json::object()));
  EXPECT_FALSE(StudyTopicRef::fromJson(Json{{"topicId", ""}}));
  auto bare = StudyTopicRef::fromJson(Json{{"topicId", "t"}});
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->colorHex, "#8B45A3");
  // A full topic is built from nine values, but a bare one writes six keys: unset optional values
  // are left out rather than written as null.
  EXPECT_EQ(bare->toJson().size(), 6u);
  // A fractional number is cut to 12, not rounded, and a text such as "9" throws. The session
  // duration is stricter and refuses 12.5.
  EXPECT_EQ(StudyTopicRef::fromJson(Json{{"topicId", "t"}, {"blockCloseSeconds", 12.9}})
                ->blockCloseSeconds,
            12);
  // The default colour stands in for a missing key only. An empty text is kept as it is.
  EXPECT_EQ(StudyTopicRef::fromJson(Json{{"topicId", "t"}, {"colorHex", ""}})->colorHex, "");

  StudyTopicRef full{"t", "Óptica", "Física", "g", "Exatas", "#123456", "b", "Revisar", 600};
  auto back = StudyTopicRef::fromJson(full.toJson());
  EXPECT_EQ(back->toJson(), full.toJson());

  EXPECT_THROW(StudyTopicRef::fromJson(Json{{"topicId", 5}}), RecordFormatError);
  EXPECT_THROW(StudyTopicRef::fromJson(Json{{"topicId", "t"}, {"blockCloseSeconds", "9"}}),
               RecordFormatError);
}

TEST(StudyTopicRefJson, PathAfterSessionAndEquality) {
  // The path joins subject and topic. Without a subject the topic stands alone, but without a
  // topic name the subject is dropped too and a fixed text is shown.
  StudyTopicRef t{"t", "Óptica", "Física", "g", "L", "#123456", "b", "Revisar", 1800};
  EXPECT_EQ(t.path(), "Física › Óptica");
  EXPECT_EQ(t.copyWith(std::nullopt).path(), "Física › Óptica");
  StudyTopicRef noSubject = t;
  noSubject.subjectName = "";
  EXPECT_EQ(noSubject.path(), "Óptica");
  StudyTopicRef noTopic = t;
  noTopic.topicName = "";
  EXPECT_EQ(noTopic.path(), "Conteúdo do ciclo");

  // The session's length is taken off the seconds left: 1800 - 1500 leaves 300. At zero or below,
  // as with 1800 and 2000, the link to the block goes and the topic stays.
  EXPECT_EQ(t.afterSession(1500).blockCloseSeconds, 300);
  EXPECT_FALSE(t.afterSession(1800).blockId);
  EXPECT_FALSE(t.afterSession(2000).blockId);
  // With no seconds recorded there is nothing to count down, so even a one-second session ends the
  // link to the block.
  StudyTopicRef noClose = t;
  noClose.blockCloseSeconds.reset();
  EXPECT_FALSE(noClose.afterSession(1).blockId);
  // The second argument of copyWith removes the block. afterSession then has nothing to reduce and
  // gives the topic back unchanged.
  StudyTopicRef topicOnly = t.copyWith(std::nullopt, true);
  EXPECT_EQ(topicOnly.afterSession(10).toJson(), topicOnly.toJson());

  // Topic name and seconds left take no part in equality, so the hash must ignore them too. The
  // block does count, as the last check shows.
  StudyTopicRef other = t;
  other.blockCloseSeconds = 5;
  other.topicName = "x";
  EXPECT_EQ(other, t);
  EXPECT_EQ(other.hash(), t.hash());
  EXPECT_NE(topicOnly, t);
}

// ---------------------------------------------------------------- activity item

TEST(ActivityItemJson, ColoursIconsAndRequiredKeys) {
  struct Colour {
    Json value;
    const char* hex;
  };
  // A missing colour, a wrong number of digits or letters outside hex give the default instead of
  // an error. The leading # is optional, and colorHex writes capitals.
  const Colour colours[] = {{Json(), "#9D6EAD"},           {Json("#12345"), "#9D6EAD"},
                            {Json("#1234567"), "#9D6EAD"}, {Json("zzzzzz"), "#9D6EAD"},
                            {Json("9d6ead"), "#9D6EAD"},   {Json("#f97316"), "#F97316"}};
  for (const auto& c : colours) {
    Json row{{"key", "k"}, {"label", "L"}, {"icon_name", "zap"}};
    // A null in the table stands for a row without the key, so it is left out rather than stored
    // as null.
    if (!c.value.is_null()) row["color_hex"] = c.value;
    ActivityItem item = ActivityItem::fromJson(row);
    EXPECT_EQ(item.colorHex(), c.hex) << c.value.dump();
    EXPECT_FALSE(item.isBuiltin);
  }
  EXPECT_THROW(ActivityItem::fromJson(Json{{"key", "k"}, {"label", "L"}}), RecordFormatError);
  EXPECT_EQ(ActivityItem::iconFromName("Star"), "star");
  EXPECT_EQ(ActivityItem::iconFromName(""), "star");
  EXPECT_EQ(ActivityItem::iconFromName("rocket"), "rocket");
  EXPECT_EQ(ActivityItem::iconNames().size(), 36u);
  // The whole text is compared, so the order of the keys counts as well: it is the order of
  // writing, not alphabetical. The argument 2 becomes display_order.
  EXPECT_EQ(ActivityItem::estudo.toSupabaseJson(2).dump(),
            R"({"key":"estudo","label":"Estudo","icon_name":"bookOpen","color_hex":"#9D6EAD",)"
            R"("is_builtin":true,"display_order":2})");
}

// ---------------------------------------------------------------- chat message

TEST(ChatMessageJson, StorageFormWritesOnlyWhatIsSet) {
  ChatMessage m;
  m.role = ChatRole::user;
  m.content = "oi";
  m.timestamp = DateTime::local(2025, 3, 9, 10, 0, 0, 5);
  Json j = m.toStorageJson();
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  // The last three keys are written even though the message sets none of them. Other unset fields,
  // such as thinking_ms, are left out.
  EXPECT_EQ(keys, (std::vector<std::string>{"role", "content", "timestamp", "session_summary",
                                            "insight_cards", "suggested_routes"}));
  EXPECT_EQ(j["timestamp"], "2025-03-09T10:00:00.000005");
  EXPECT_TRUE(j["session_summary"].is_null());

  // Two images of one byte each. The history form replaces them with a note that gives their
  // number, placed before the text.
  m.images = {{1}, {2}};
  EXPECT_EQ(m.toHistoryJson()["content"],
            "[2 imagem(ns) anexada(s) nesta mensagem, visíveis só naquele turno] oi");
  // Images are not part of the stored form, so the message read back equals a copy without them.
  // The lambda builds that copy on the spot.
  EXPECT_EQ(ChatMessage::fromHistoryJson(m.toStorageJson()), [&] {
    ChatMessage c = m;
    c.images.clear();
    return c;
  }());
}

TEST(ChatMessageJson, DraftListsTrimUnicodeWhiteSpace) {
  // No-break, em and ideographic spaces around ids; a line of them alone is dropped.
  ChatMessage m = ChatMessage::fromHistoryJson(Json::parse(
      R"({"simulation_draft":{"questionIds":["\u00A0q1\u2003","\u3000","\ufeffq2 "],
          "participants":["\u2009ana\u00A0"]}})"));
  // The escapes stand in a raw string, so the JSON parser decodes them and not the compiler.
  // U+FEFF is trimmed as well, and the id made of one ideographic space ends up empty and is
  // dropped.
  EXPECT_EQ(m.simulationDraft->questionIds, (std::vector<std::string>{"q1", "q2"}));
  EXPECT_EQ(m.simulationDraft->participants, (std::vector<std::string>{"ana"}));
}

TEST(ChatMessageJson, CopyWithReplacesOnlyWhatIsGiven) {
  ChatMessage m;
  m.role = ChatRole::assistant;
  m.content = "Olá";
  m.timestamp = DateTime::local(2025, 3, 9, 10);
  m.thinkingMs = 120;
  m.isProcessing = true;
  m.sessionSummary = "resumo";
  m.images = {{1, 2, 3}};
  m.questionAttachments = {AiQuestionAttachment{"enem", "42", "Q42", ""}};

  const ChatMessage same = m.copyWith({});
  EXPECT_EQ(same, m);

  // Fields not named here count as not given. An explicit false must still replace the true in the
  // original, so "not given" and "false" have to be told apart.
  const ChatMessage next = m.copyWith({.content = "Olá, tudo bem?",
                                       .steps = std::vector<AiProcessStep>{{"search", "Buscando"}},
                                       .isProcessing = false,
                                       .permissionOutcome = "granted"});
  EXPECT_EQ(next.content, "Olá, tudo bem?");
  ASSERT_EQ(next.steps.size(), 1u);
  EXPECT_EQ(next.steps[0].label, "Buscando");
  EXPECT_FALSE(next.isProcessing);
  EXPECT_EQ(next.permissionOutcome, "granted");
  // Untouched fields and the ones copyWith never changes stay as they were.
  EXPECT_EQ(next.thinkingMs, 120);
  EXPECT_EQ(next.sessionSummary, "resumo");
  EXPECT_EQ(next.role, ChatRole::assistant);
  EXPECT_EQ(next.timestamp, m.timestamp);
  EXPECT_EQ(next.images, m.images);
  EXPECT_EQ(next.questionAttachments, m.questionAttachments);
  EXPECT_EQ(m.content, "Olá");  // the original is a value of its own
}

TEST(ChatMessageJson, TolerantReading) {
  // The clock is fixed before the read, because an unreadable timestamp is replaced by the present
  // moment and could not be checked otherwise.
  test_data::SetClock clock(1741521600000);
  ChatMessage odd = ChatMessage::fromHistoryJson(
      Json::parse(R"({"role":"system","timestamp":"agora","thinking_ms":12.9,
        "question_attachments":[{"source":"enem","id":42,"label":"Q42"},3],
        "simulation_draft":{"questionIds":["a","  ",null,7],"questionCount":5}})"));
  EXPECT_EQ(odd.role, ChatRole::assistant);
  EXPECT_EQ(odd.timestamp.epochMs(), 1741521600000);  // unreadable time: now
  // 12.9 is cut to 12 here, whereas the dashboard reader rounds its numbers.
  EXPECT_EQ(odd.thinkingMs, 12);
  ASSERT_EQ(odd.questionAttachments.size(), 1u);
  EXPECT_EQ(odd.questionAttachments[0].id, "42");
  // Equal although the labels differ ("Q42" and "other"), so the label takes no part in comparing
  // attachments.
  EXPECT_EQ(odd.questionAttachments[0], (AiQuestionAttachment{"enem", "42", "other", ""}));
  // Of the four ids the blank one and the null are dropped, and the number 7 becomes text.
  EXPECT_EQ(odd.simulationDraft->questionIds, (std::vector<std::string>{"a", "7"}));
  EXPECT_EQ(odd.simulationDraft->sourceLabel, "Banco de questões");
  EXPECT_EQ(ChatMessage::fromHistoryJson(Json::object()).role, ChatRole::assistant);

  // Tolerance ends at these two keys: content that is not a text and steps that are not a list
  // throw.
  EXPECT_THROW(ChatMessage::fromHistoryJson(Json{{"content", 5}}), RecordFormatError);
  EXPECT_THROW(ChatMessage::fromHistoryJson(Json{{"steps", "x"}}), RecordFormatError);
}

// ---------------------------------------------------------------- dashboard records

TEST(DashboardJson, TolerantReaders) {
  struct IntCase {
    Json value;
    int64_t want;
  };
  // Numbers are rounded with halves away from zero, so 3599.5 gives 3600 and -2.5 gives -3. A text
  // must hold a whole number and nothing else apart from outer spaces: "36a" and "4.5" both give
  // 0.
  const IntCase ints[] = {{Json("3600"), 3600}, {Json(3599.5), 3600}, {Json(-2.5), -3},
                          {Json("36a"), 0},     {Json(true), 0},      {Json(" 12 "), 12},
                          {Json("4.5"), 0}};
  for (const auto& c : ints) {
    EXPECT_EQ(DashTotals::fromJson(Json{{"invested_seconds", c.value}}).invested_seconds, c.want)
        << c.value.dump();
  }
  struct BoolCase {
    Json value;
    bool want;
  };
  // Only a real true or the exact lower-case text counts. The number 1 and "TRUE" read as false.
  for (const auto& c : {BoolCase{Json("true"), true}, BoolCase{Json("TRUE"), false},
                        BoolCase{Json(1), false}, BoolCase{Json(true), true}}) {
    EXPECT_EQ(DashWeek::fromJson(Json{{"is_current", c.value}}).is_current, c.want)
        << c.value.dump();
  }
  // The ratio is optional, so an absent or unreadable one stays none and can't be mistaken for a
  // real 0.
  EXPECT_EQ(DashSummary::fromJson(Json{{"adherence", "0.85"}}).adherence, 0.85);
  EXPECT_FALSE(DashSummary::fromJson(Json{{"adherence", ""}}).adherence);
  EXPECT_FALSE(DashSummary::fromJson(Json{{"adherence", "x1"}}).adherence);
  EXPECT_FALSE(DashSummary::fromJson(Json::object()).adherence);

  test_data::SetClock clock(DateTime::local(2025, 3, 9, 15).epochMs());
  // The 3 among the days is skipped, leaving one row, whereas the stored snapshot turns such an
  // item into a row of defaults. An object in place of the weeks list gives no weeks, and an empty
  // today becomes the clock's day at midnight.
  auto d = StudyCycleDashboard::fromJson(Json::parse(
      R"({"weeks_requested":12.0,"today":"","weeks":{"a":1},"days":[3,{"day":"2025-03-08"}],
          "group_id":12})"));
  EXPECT_EQ(d.weeks_requested, 12);
  EXPECT_EQ(d.today, DateTime::local(2025, 3, 9));
  EXPECT_TRUE(d.weeks.empty());
  ASSERT_EQ(d.days.size(), 1u);
  EXPECT_EQ(d.group_id, "12");
  // dashDayKey takes year, month and day as the value shows them, with no change of zone: 01:00
  // UTC on the 10th stays the 10th.
  EXPECT_EQ(dashDayKey(DateTime::utc(2025, 3, 10, 1)), DateTime::local(2025, 3, 10));
  EXPECT_EQ(dashDayKey(DateTime::local(2025, 3, 9, 23, 59)), DateTime::local(2025, 3, 9));
  // A UTC instant early on 10 March names 10 March wherever the device is.
  EXPECT_EQ(StudyCycleDashboard::fromJson(Json{{"today", "2025-03-10T01:00:00Z"}}).today,
            DateTime::local(2025, 3, 10));
}

// GTK runs the app under the students' locale; machine numbers in texts must not follow it.
TEST(DashboardJson, NumericTextsIgnoreTheLocale) {
  // Declared first, so that the reads below run while the locale is in force.
  test::ScopedStudentLocale locale;
  struct RatioCase {
    Json value;
    std::optional<double> want;
  };
  // strtod would accept inf, nan and 0x1p-2, and would turn 1e999 into infinity. The reader gives
  // none for these, and for a decimal comma.
  const RatioCase ratios[] = {
      {Json("0.85"), 0.85},
      {Json("0.7"), 0.7},
      {Json(" 0.5 "), 0.5},
      {Json("\u00A00.25\u2003"), 0.25},
      {Json(0.7), 0.7},
      {Json("0,7"), std::nullopt},
      {Json("inf"), std::nullopt},
      {Json("nan"), std::nullopt},
      {Json("0x1p-2"), std::nullopt},
      {Json("1e999"), std::nullopt},
      {Json("Infinity"), std::nullopt},
  };
  for (const auto& c : ratios)
    EXPECT_EQ(DashSummary::fromJson(Json{{"adherence", c.value}}).adherence, c.want)
        << c.value.dump();
  EXPECT_EQ(DashTotals::fromJson(Json{{"invested_seconds", "\u00A012\u2003"}}).invested_seconds,
            12);
}

TEST(DashboardJson, ColoursReadThroughParseHexColor) {
  struct Case {
    const char* text;
    // Outer spaces, including the no-break one, and leading # signs are removed, even two of them.
    // Exactly six hex digits must remain: the short #ABC and the eight-digit #FF4CAF50 fall back
    // to the default, and alpha is always FF.
    std::uint32_t argb;
  } cases[] = {{"#4CAF50", 0xFF4CAF50},  {"4caf50", 0xFF4CAF50},    {" #29B6F6 ", 0xFF29B6F6},
               {"##ECC855", 0xFFECC855}, {"#ABC", 0xFF8B45A3},      {"#GGGGGG", 0xFF8B45A3},
               {"", 0xFF8B45A3},         {"#FF4CAF50", 0xFF8B45A3}, {"\u00A0#E0708F", 0xFFE0708F}};
  for (const auto& c : cases) {
    EXPECT_EQ(parseHexColor(c.text).argb(), c.argb) << c.text;
    // The same table runs through the records, so their color() must agree with parseHexColor even
    // though DashTopic reads it from another key.
    EXPECT_EQ(DashGroup::fromJson(Json{{"color_hex", c.text}}).color().argb(), c.argb) << c.text;
    EXPECT_EQ(DashPace::fromJson(Json{{"color_hex", c.text}}).color().argb(), c.argb) << c.text;
    EXPECT_EQ(DashTopic::fromJson(Json{{"group_color_hex", c.text}}).color().argb(), c.argb)
        << c.text;
  }
  EXPECT_EQ(DashTopic::fromJson(Json::object()).color(), kDefaultCycleColor);
}

TEST(DashboardJson, DerivedValues) {
  test_data::SetClock clock(DateTime::local(2025, 3, 9, 15).epochMs());
  DashSummary s = DashSummary::fromJson(
      Json::parse(R"({"invested_seconds":900,"prev":{"invested_seconds":600,"blocks_done":0}})"));
  // (900 - 600) / 600 = 0.5. With a previous value of 0 or no previous period there is nothing to
  // divide by, so the result is none.
  EXPECT_EQ(s.investedDelta(), 0.5);
  EXPECT_FALSE(s.blocksDoneDelta());
  EXPECT_FALSE(DashSummary::fromJson(Json{{"invested_seconds", 900}}).investedDelta());

  DashWeek w = DashWeek::fromJson(Json{{"invested_seconds", 100}, {"manual_seconds", 300}});
  // 100 - 300 would be negative, so the result stops at 0.
  EXPECT_EQ(w.realSeconds(), 0);

  auto topicAt = [](int64_t hoursAgo) {
    DashTopic t;
    // Hours become microseconds: 3600 * 1000000 is 3.6 billion, too large for a 32-bit integer,
    // hence the LL. The fixed clock makes this now the same as the one daysSinceStudied compares
    // with.
    t.last_studied_at = DateTime::now().addUs(-hoursAgo * 3600LL * 1000000);
    return t.daysSinceStudied();
  };
  EXPECT_EQ(topicAt(23), 0);
  // 49 hours are two full days and one hour. Only whole periods of 24 hours count, so 23 hours
  // give 0.
  EXPECT_EQ(topicAt(49), 2);

  // The text must be the stored key. "Revisar" is not one, and like an empty text it falls back to
  // teoria.
  for (auto [text, want] :
       {std::pair{"revisao", BlockIntent::revisao}, std::pair{"Revisar", BlockIntent::teoria},
        std::pair{"", BlockIntent::teoria}}) {
    DashIntent intent{text, 0};
    EXPECT_EQ(intent.asEnum(), want) << text;
  }

  auto d = StudyCycleDashboard::fromJson(Json::parse(
      R"({"weeks":[{"is_current":false,"invested_seconds":1},{"invested_seconds":2}]})"));
  // Neither week is marked as current, so the last in the list is taken.
  EXPECT_EQ(d.currentWeek()->invested_seconds, 2);
  EXPECT_FALSE(d.isEmpty());
  // A target without any study time is enough to make the dashboard not empty, and so is a day row
  // made up of defaults.
  EXPECT_FALSE(StudyCycleDashboard::fromJson(Json{{"summary", {{"target_seconds", 5}}}}).isEmpty());
  EXPECT_FALSE(
      StudyCycleDashboard::fromJson(Json{{"days", Json::array({Json::object()})}}).isEmpty());
  EXPECT_TRUE(StudyCycleDashboard::fromJson(Json::object()).isEmpty());
}

}  // namespace
}  // namespace pexaro
