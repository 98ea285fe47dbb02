/*
 * Encodes records through BoxCodec and its registered adapters, reads them back and checks what
 * survives. Values reach the decoder by two routes: roundTrip lets the adapter write the bytes,
 * while frame lays them out by hand, so a test can leave pairs out, repeat them, give them the
 * wrong kind or announce too many. Both routes go through decode, which turns a value of another
 * type into an exception. Absent optional fields give defaults, unknown field numbers are passed
 * over, and a missing or mistyped required field makes the read throw.
 */
#include <gtest/gtest.h>

#include "core/db/adapters/activity_item_hive_adapter.h"
#include "core/db/adapters/ai_conversation_adapter.h"
#include "core/db/adapters/pomodoro_config_adapter.h"
#include "core/db/adapters/study_cycle_dashboard_adapter.h"
#include "core/db/adapters/timer_session_entry_adapter.h"
#include "core/db/box_codec.h"
#include "core/db/box_json.h"

namespace pexaro {
namespace {

using Fields = std::vector<std::pair<int, BoxValue>>;

// gtest builds a new fixture for each test, so a codec and its adapters are not carried from one
// test to the next.
class RecordAdapters : public ::testing::Test {
 protected:
  // The codec needs an adapter for each type id it meets. These five serve the ids used below: 0,
  // 1, 2, 4 and 5.
  RecordAdapters() {
    codec_.registerAdapter(std::make_shared<TimerSessionEntryAdapter>());
    codec_.registerAdapter(std::make_shared<PomodoroConfigAdapter>());
    codec_.registerAdapter(std::make_shared<ActivityItemHiveAdapter>());
    codec_.registerAdapter(std::make_shared<AiConversationAdapter>());
    codec_.registerAdapter(std::make_shared<StudyCycleDashboardAdapter>());
  }

  // A record frame built by hand: count byte, then (field number, value) pairs.
  std::string frame(int typeId, const Fields& fields, int count = -1) const {
    // Version byte 1, then tag 8 for a record. The type id is pushed separately because it can be
    // 0, and a zero byte inside the literal would end the string there.
    std::string out = "\x01\x08";
    out.push_back(static_cast<char>(typeId));
    // A negative count means the true number of pairs. Giving another number makes the frame
    // announce more than it holds, as the short frame test does with 12 for 6.
    out.push_back(static_cast<char>(count < 0 ? fields.size() : count));
    for (const auto& [n, v] : fields) {
      out.push_back(static_cast<char>(n));
      // encode puts a version byte before every value it writes. A frame has just the one at its
      // front, so the first byte of each inner value is cut off.
      out += codec_.encode(v).substr(1);
    }
    return out;
  }

  template <typename T>
  T decode(const std::string& bytes) const {
    // recordAs gives null when the value holds another type. The result is copied out while v
    // still exists, so the caller does not depend on this local.
    BoxValue v = codec_.decode(bytes);
    const T* r = v.recordAs<T>();
    if (r == nullptr) throw std::runtime_error("not a record of the expected type");
    return *r;
  }

  // Writer and reader are tested against each other here, so a field number changed on both sides
  // would still pass. The tests that use frame fix the numbers themselves.
  template <typename T>
  T roundTrip(int typeId, const T& value) const {
    return decode<T>(codec_.encode(BoxValue::record(typeId, value)));
  }

  BoxCodec codec_;
};

// ---------------------------------------------------------------- focus session, type 0

TimerSessionEntry plainSession() {
  // The optional fields stay unset. The two times differ on purpose in kind and precision: a local
  // one with whole milliseconds (123000 µs) and a UTC one with odd microseconds.
  TimerSessionEntry e;
  e.id = "3f0c1b5e-8d7a-4c2e-9f10-2b7f5e6a9c01";
  e.startedAt = DateTime::local(2025, 3, 9, 14, 5, 7, 123000);
  e.durationSeconds = 1500;
  e.mode = TimerMode::pomodoro;
  e.activityType = "estudo";
  e.savedAt = DateTime::utc(2025, 3, 9, 17, 30, 0, 456789);
  e.tags = {"física"};
  return e;
}

// The smallest session that can be read: fields 0 to 5. Tests add pairs to this list, or drop or
// replace one, so that each case departs from a valid record in a single way.
Fields requiredSessionFields() {
  return {{0, BoxValue("id-1")},   {1, BoxValue("2025-03-09T14:05:07.123")},
          {2, BoxValue(600)},      {3, BoxValue("stopwatch")},
          {4, BoxValue("treino")}, {5, BoxValue("2025-03-09T14:15:07.123Z")}};
}

// Seven fields are set in the sample, yet eleven pairs are written: unset optional fields are
// stored too, and come back unset.
TEST_F(RecordAdapters, SessionWritesElevenPairsAndReadsBackEqual) {
  TimerSessionEntry e = plainSession();
  std::string bytes = codec_.encode(BoxValue::record(0, e));
  EXPECT_EQ(static_cast<uint8_t>(bytes[3]), 11);  // after version, tag and type id
  TimerSessionEntry back = decode<TimerSessionEntry>(bytes);
  // The JSON forms are compared because session equality ignores differences in activity, tags and
  // notes, so comparing the entries themselves would prove little.
  EXPECT_EQ(back.toJson(), e.toJson());
  EXPECT_EQ(back.tags, std::vector<std::string>{"física"});
  EXPECT_EQ(back.startedAt, e.startedAt);  // local stays local
  EXPECT_EQ(back.savedAt, e.savedAt);      // UTC stays UTC, microseconds kept
  EXPECT_FALSE(back.notes || back.pomodoroSessionNumber || back.studyTopic || back.source);
}

TEST_F(RecordAdapters, SessionWithEveryOptionalFieldRoundTrips) {
  TimerSessionEntry e = plainSession();
  e.notes = "revisão";
  e.pomodoroSessionNumber = 3;
  e.source = "web";
  StudyTopicRef t;
  t.topicId = "t1";
  t.topicName = "Cinemática";
  t.blockId = "b9";
  t.intentLabel = "Revisar";
  t.blockCloseSeconds = 1800;
  e.studyTopic = t;
  TimerSessionEntry back = roundTrip(0, e);
  EXPECT_EQ(back.toJson(), e.toJson());
  EXPECT_EQ(back.studyTopic->blockCloseSeconds, 1800);
}

TEST_F(RecordAdapters, SessionReadDefaultsAndTolerance) {
  struct Case {
    const char* name;
    Fields extra;
    int count;  // -1: the number of pairs given
  };
  // Each row is added to the six required pairs. A text in field 9 and a null in field 6 count as
  // absent, and field 11, which the adapter does not know, is read and dropped.
  const Case cases[] = {
      {"only fields 0 to 5", {}, -1},
      {"study topic that is a text", {{9, BoxValue("t1")}}, -1},
      {"tags null", {{6, BoxValue()}}, -1},
      {"unknown twelfth field", {{11, BoxValue("future")}}, -1},
  };
  for (const auto& c : cases) {
    Fields f = requiredSessionFields();
    f.insert(f.end(), c.extra.begin(), c.extra.end());
    TimerSessionEntry e = decode<TimerSessionEntry>(frame(0, f, c.count));
    EXPECT_EQ(e.id, "id-1") << c.name;
    EXPECT_TRUE(e.tags.empty()) << c.name;
    EXPECT_FALSE(e.notes || e.pomodoroSessionNumber || e.studyTopic || e.source) << c.name;
    EXPECT_EQ(e.activityType, "treino") << c.name;
    // The text of field 1 has no zone and that of field 5 ends in Z. The adapter keeps that
    // difference, unlike TimerSessionEntry::fromJson, which turns a UTC start into local time.
    EXPECT_FALSE(e.startedAt.isUtc()) << c.name;
    EXPECT_TRUE(e.savedAt.isUtc()) << c.name;
  }
}

// Nine pairs for seven numbers: 900 replaces the 600 already given for field 2, and the second
// text replaces the first in field 7.
TEST_F(RecordAdapters, LaterPairWithTheSameNumberWins) {
  Fields f = requiredSessionFields();
  f.push_back({2, BoxValue(900)});
  f.push_back({7, BoxValue("first")});
  f.push_back({7, BoxValue("second")});
  TimerSessionEntry e = decode<TimerSessionEntry>(frame(0, f));
  EXPECT_EQ(e.durationSeconds, 900);
  EXPECT_EQ(e.notes, "second");
}

TEST_F(RecordAdapters, SessionRequiredFieldFailures) {
  struct Case {
    const char* name;
    int field;
    // Left out and null are separate cases: std::nullopt removes the pair, while BoxValue() keeps
    // it with a null inside. Both must fail for a required field.
    std::optional<BoxValue> value;  // none: the field is left out
  };
  // Numbers are not converted either: 60.0 is refused as a duration although it has no fraction,
  // because a real is another kind than an integer.
  const Case cases[] = {
      {"no id", 0, std::nullopt},
      {"id is a number", 0, BoxValue(5)},
      {"start is not ISO 8601", 1, BoxValue("ontem")},
      {"duration is a real", 2, BoxValue(60.0)},
      {"duration is null", 2, BoxValue()},
      {"unknown mode", 3, BoxValue("countdown")},
      {"no activity", 4, std::nullopt},
      {"no saved time", 5, std::nullopt},
  };
  for (const auto& c : cases) {
    Fields f;
    for (auto& [n, v] : requiredSessionFields()) {
      if (n != c.field) f.push_back({n, v});
    }
    // The replacement goes to the end of the frame, out of number order. That is harmless, since
    // fields are found by number and not by place.
    if (c.value) f.push_back({c.field, *c.value});
    EXPECT_ANY_THROW(decode<TimerSessionEntry>(frame(0, f))) << c.name;
  }
}

TEST_F(RecordAdapters, FrameEndingEarlyFailsWithEndOfData) {
  // Announces twelve pairs but holds six.
  try {
    // After the sixth pair the reader still expects six more and runs out of bytes. An exception
    // of another type is not caught here and fails the test.
    codec_.decode(frame(0, requiredSessionFields(), 12));
    FAIL() << "read a short frame";
  } catch (const BoxDecodeException& e) {
    EXPECT_STREQ(e.what(), "Not enough bytes available.");
  }
}

// ---------------------------------------------------------------- Pomodoro settings, type 1

TEST_F(RecordAdapters, PomodoroSettings) {
  // The four numbers are fields 0 to 3, all required and all integers. Leaving out field 3 or
  // giving it as 3.0 throws, while reversed order and an extra field 9 do no harm.
  PomodoroConfig c{50, 10, 20, 3};
  EXPECT_EQ(roundTrip(1, c), c);
  EXPECT_ANY_THROW(decode<PomodoroConfig>(frame(1, {{0, 50}, {1, 10}, {2, 20}})));
  EXPECT_ANY_THROW(decode<PomodoroConfig>(frame(1, {{0, 50}, {1, 10}, {2, 20}, {3, 3.0}})));
  EXPECT_EQ(decode<PomodoroConfig>(frame(1, {{3, 3}, {2, 20}, {1, 10}, {0, 50}, {9, "x"}})), c);
}

// ---------------------------------------------------------------- activity item, type 2

TEST_F(RecordAdapters, ActivityItemColourAndFlag) {
  // The colour is one ARGB integer: 0x80 is alpha, so opacity is 128 / 255, and FF is full red. It
  // is passed as int64_t because the value does not fit a signed 32-bit integer.
  ActivityItem red = decode<ActivityItem>(
      frame(2, {{0, "k"}, {1, "Rótulo"}, {2, "flame"}, {3, BoxValue(int64_t{0x80FF0000})}}));
  EXPECT_DOUBLE_EQ(red.color.redF(), 1.0);
  EXPECT_DOUBLE_EQ(red.color.greenF(), 0.0);
  EXPECT_DOUBLE_EQ(red.color.blueF(), 0.0);
  EXPECT_DOUBLE_EQ(red.color.opacity(), 128.0 / 255.0);
  EXPECT_FALSE(red.isBuiltin);  // field 4 absent

  ActivityItem t = ActivityItem::treino;
  ActivityItem back = roundTrip(2, t);
  EXPECT_EQ(back.color, t.color);
  EXPECT_EQ(back.color.argb(), 0xFFF97316u);
  EXPECT_TRUE(back.isBuiltin);
  EXPECT_EQ(back.label, "Treino");
  // A colour given as text is refused here, though ActivityItem::fromJson reads colours from text.
  EXPECT_ANY_THROW(decode<ActivityItem>(frame(2, {{0, "k"}, {1, "l"}, {2, "i"}, {3, "red"}})));
}

// Looking at the second item also shows that reading the first record stopped at the right byte.
TEST_F(RecordAdapters, ActivityListUnderOneKey) {
  BoxValue list(BoxValue::List{BoxValue::record(2, ActivityItem::estudo),
                               BoxValue::record(2, ActivityItem::pausa)});
  BoxValue back = codec_.decode(codec_.encode(list));
  ASSERT_EQ(back.asList().size(), 2u);
  EXPECT_EQ(back.asList()[1].recordAs<ActivityItem>()->key, "pausa");
}

// ---------------------------------------------------------------- AI conversation, type 4

TEST_F(RecordAdapters, ConversationRoundTripAndDefaults) {
  AiConversation c;
  c.id = "1741532400000000";
  c.userId = "u1";
  c.title = "Dúvida de óptica";
  c.createdAt = DateTime::local(2025, 3, 9, 12, 0, 0);
  // The single microsecond gives the text form a six-digit fraction, so times with and without
  // microseconds are both stored.
  c.updatedAt = DateTime::local(2025, 3, 9, 12, 5, 0, 1);
  ChatMessage q;
  q.role = ChatRole::user;
  q.content = "O que é refração?";
  q.timestamp = c.createdAt;
  ChatMessage a;
  a.role = ChatRole::assistant;
  a.content = "É a mudança de direção...";
  a.timestamp = c.updatedAt;
  a.steps = {{"search", "Buscando"}};
  a.thinkingMs = 850;
  c.messages = {q, a};
  AiConversation back = roundTrip(4, c);
  EXPECT_EQ(back, c);

  // These four fields are enough for a conversation. User id, draft flag and messages fall back to
  // empty, false and no messages.
  const Fields base = {
      {0, "id"}, {1, "t"}, {2, "2025-01-01T00:00:00.000"}, {3, "2025-01-02T00:00:00.000Z"}};
  AiConversation bare = decode<AiConversation>(frame(4, base));
  EXPECT_EQ(bare.userId, "");
  EXPECT_FALSE(bare.hasSimulationDraft);
  EXPECT_TRUE(bare.messages.empty());

  Fields mixed = base;
  // An item that is not a message is skipped: the 42 sits between two messages, and the second
  // message moves up to index 1.
  mixed.push_back({5, BoxValue(BoxValue::List{boxFromJson(q.toStorageJson()), BoxValue(42),
                                              boxFromJson(a.toStorageJson())})});
  AiConversation m = decode<AiConversation>(frame(4, mixed));
  ASSERT_EQ(m.messages.size(), 2u);
  EXPECT_EQ(m.messages[1].content, a.content);

  Fields wrong = base;
  // Field 4 may be absent, as above, but a text in it throws rather than being taken for a
  // default.
  wrong.push_back({4, "yes"});
  EXPECT_ANY_THROW(decode<AiConversation>(frame(4, wrong)));
}

// ---------------------------------------------------------------- dashboard snapshot, type 5

StudyCycleDashboard sampleDashboard() {
  // The sample goes through the JSON reader first, so the snapshot tests start from values that
  // already follow its rules. Several rows leave keys out, such as the neglected topic with no
  // name.
  Json reply = Json::parse(R"({
    "weeks_requested": 4, "week_start": "2025-03-03", "range_from": "2025-02-10",
    "today": "2025-03-09", "group_id": "g1", "generated_at": "2025-03-09T12:00:00.250Z",
    "summary": {"invested_seconds": 9000, "target_seconds": 12000, "manual_seconds": 600,
                "sessions_count": 7, "blocks_planned": 10, "blocks_done": 6,
                "blocks_skipped": 1, "topics_completed": 2,
                "prev": {"invested_seconds": 6000, "blocks_done": 4},
                "weeks_count": 4, "active_days": 9, "xp": 310, "adherence": 0.75},
    "weeks": [{"week_start": "2025-03-03T03:00:00Z", "is_current": true,
               "target_seconds": 3000, "invested_seconds": 2500, "manual_seconds": 100,
               "sessions_count": 3, "blocks_planned": 4, "blocks_done": 2,
               "blocks_skipped": 1, "topics_total": 8, "topics_completed": 1}],
    "days": [{"day": "2025-03-08", "invested_seconds": 1200, "sessions_count": 2}],
    "weekday": [{"weekday": 6, "invested_seconds": 1200, "active_days": 1}],
    "groups": [{"group_id": "g1", "label": "Física", "color_hex": "#29B6F6",
                "icon_name": "atom", "is_active": true, "invested_seconds": 9000,
                "target_seconds": 12000, "blocks_done": 6, "blocks_planned": 10}],
    "subjects": [{"subject_id": "s1", "name": "Óptica", "group_label": "Física",
                  "invested_seconds": 4000, "target_seconds": 5000, "topics_total": 4,
                  "topics_completed": 1}],
    "intents": [{"intent": "revisao", "seconds": 1800}],
    "topics": {"top": [{"topic_id": "t1", "name": "Refração", "last_studied_at":
                        "2025-03-08T22:10:00Z", "invested_seconds": 3000}],
               "neglected": [{"topic_id": "t2", "never_studied": true}]},
    "pace": [{"group_id": "g1", "label": "Física", "target_date": "2025-11-09",
              "days_until": 245, "weeks_left": 35, "topics_total": 40, "topics_never": 12,
              "coverage_ratio": 0.7, "current_week_seconds": 2500}],
    "streak": {"current": 4, "longest": 9, "last_day": "2025-03-08"}
  })");
  return StudyCycleDashboard::fromJson(reply);
}

TEST_F(RecordAdapters, DashboardSnapshotRoundTrip) {
  StudyCycleDashboardSnapshot s{1, DateTime::fromEpochMs(1741521600123), sampleDashboard()};
  std::string bytes = codec_.encode(BoxValue::record(5, s));
  // Two pairs for the version and the fetch time, and 18 for the dashboard. A snapshot without a
  // dashboard writes just the first two.
  EXPECT_EQ(static_cast<uint8_t>(bytes[3]), 20);
  auto back = decode<StudyCycleDashboardSnapshot>(bytes);
  ASSERT_TRUE(back.dashboard);
  const auto& d = *back.dashboard;
  const auto& o = *s.dashboard;
  EXPECT_EQ(back.fetchedAt.epochMs(), 1741521600123);
  EXPECT_EQ(d.group_id, "g1");
  // Epoch milliseconds are compared because they are the same whether the value is held as UTC or
  // local time.
  EXPECT_EQ(d.today.epochMs(), o.today.epochMs());
  EXPECT_EQ(d.generated_at.epochMs(), o.generated_at.epochMs());
  EXPECT_EQ(d.summary.totals.blocks_planned, 10);
  EXPECT_EQ(d.summary.prev.invested_seconds, 6000);
  EXPECT_EQ(d.summary.adherence, 0.75);
  ASSERT_EQ(d.weeks.size(), 1u);
  // Rows are stored as lists by position, without names. Neighbouring columns hold different
  // numbers, such as 3000 and 2500, so two swapped columns would show.
  EXPECT_EQ(d.weeks[0].target_seconds, 3000);
  EXPECT_EQ(d.weeks[0].invested_seconds, 2500);
  EXPECT_EQ(d.weeks[0].topics_completed, 1);
  EXPECT_EQ(d.groups[0].blocks_done, 6);
  EXPECT_EQ(d.groups[0].blocks_planned, 10);
  EXPECT_EQ(d.groups[0].icon_name, "atom");
  EXPECT_EQ(d.subjects[0].topics_total, 4);
  EXPECT_EQ(d.intents[0].asEnum(), BlockIntent::revisao);
  // A UTC instant comes back as the same instant in local time.
  EXPECT_EQ(d.top[0].last_studied_at->epochMs(), o.top[0].last_studied_at->epochMs());
  EXPECT_FALSE(d.top[0].last_studied_at->isUtc());
  EXPECT_TRUE(d.neglected[0].never_studied);
  EXPECT_DOUBLE_EQ(d.pace[0].coverage_ratio, 0.7);
  EXPECT_EQ(d.pace[0].target_date.epochMs(), o.pace[0].target_date.epochMs());
  EXPECT_EQ(d.streak.longest, 9);
  EXPECT_EQ(d.streak.last_day->epochMs(), o.streak.last_day->epochMs());
}

TEST_F(RecordAdapters, DashboardSnapshotTolerantReads) {
  // Without a dashboard: two fields, read back as version 1 built from defaults.
  StudyCycleDashboardSnapshot none{1, DateTime::fromEpochMs(5000), std::nullopt};
  std::string bytes = codec_.encode(BoxValue::record(5, none));
  EXPECT_EQ(static_cast<uint8_t>(bytes[3]), 2);
  auto back = decode<StudyCycleDashboardSnapshot>(bytes);
  EXPECT_EQ(back.version, 1);
  ASSERT_TRUE(back.dashboard);
  EXPECT_TRUE(back.dashboard->weeks.empty());
  // The stored form falls back to the epoch for a missing day, whereas
  // StudyCycleDashboard::fromJson falls back to the current day.
  EXPECT_EQ(back.dashboard->today.epochMs(), 0);
  EXPECT_EQ(back.dashboard->summary.totals.invested_seconds, 0);

  // Another schema version: no dashboard, whatever else is there.
  auto v2 = decode<StudyCycleDashboardSnapshot>(
      frame(5, {{0, 2}, {1, BoxValue(int64_t{7})}, {2, 12}, {10, "junk"}}));
  EXPECT_EQ(v2.version, 2);
  EXPECT_FALSE(v2.dashboard);
  EXPECT_EQ(v2.fetchedAt.epochMs(), 7);

  // Short rows, rows of the wrong kind, a numeric group id, a streak with a null day.
  BoxValue::List nineWeek{BoxValue(int64_t{0}), true, 1, 2, 3, 4, 5, 6, 7};
  // The nine values of the first week fill the columns from the left: true is is_current and the
  // final 7 is blocks_skipped. The two topic counts that would follow get 0.
  auto odd = decode<StudyCycleDashboardSnapshot>(
      frame(5, {{0, 1},
                {1, BoxValue(int64_t{0})},
                {7, 42},
                {10, BoxValue(BoxValue::List{BoxValue(nineWeek), BoxValue(3)})},
                {13, BoxValue(BoxValue::List{BoxValue(BoxValue::List{1, "L", 7})})},
                {19, BoxValue(BoxValue::List{4, 9, BoxValue()})},
                {33, "ignored"}}));
  ASSERT_TRUE(odd.dashboard);
  const auto& d = *odd.dashboard;
  // A numeric group id in field 7 gives none. The JSON reader would turn such a number into text.
  EXPECT_FALSE(d.group_id);
  ASSERT_EQ(d.weeks.size(), 2u);
  EXPECT_TRUE(d.weeks[0].is_current);
  EXPECT_EQ(d.weeks[0].blocks_skipped, 7);
  EXPECT_EQ(d.weeks[0].topics_total, 0);
  EXPECT_EQ(d.weeks[0].topics_completed, 0);
  EXPECT_EQ(d.weeks[1].invested_seconds, 0);  // the number became a row of defaults
  EXPECT_EQ(d.groups[0].group_id, "");        // not a text: empty, not the reader's default
  EXPECT_EQ(d.groups[0].color_hex, "");
  EXPECT_EQ(d.streak.current, 4);
  EXPECT_EQ(d.streak.longest, 9);
  EXPECT_FALSE(d.streak.last_day);
}

}  // namespace
}  // namespace pexaro
