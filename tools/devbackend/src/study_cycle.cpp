// The study cycle: groups, subjects and topics, preferences, fixed windows, the round of blocks
// shared by weight and difficulty (rebuilt on read when dirty), today's agenda, the top
// priority, skips, extra blocks, completion with its credit and undo, check-ins and manual
// study. Refusals are P0001 with a snake_case code. Seed: the demo student's olympiad and ENEM
// groups with evening windows and a round half done.

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backend.h"
#include "brasilia_day.h"
#include "daily_streak.h"
#include "db.h"
#include "earned_xp.h"
#include "registry.h"

namespace devbackend {

namespace {

// Five minutes. undo_complete_study_block refuses with undo_expired once this much time has passed
// since completed_ms, and cycleBlockJson works out `undoable` with the same strict comparison, so
// the flag sent to the client and the procedure agree at the very edge. Change one test and the
// other has to follow.
constexpr long long kCycleUndoMs = 300'000;
// 1500 minutes in a rolling seven days, drawn on by manual entries and by the untimed part of
// completed blocks alike. Both callers refuse only a strictly larger sum, so a student at 1470 can
// still register 30 minutes but not 31.
constexpr long long kCycleManualWeekMinutes = 25 * 60;
// Per group. A subject added by hand is refused when 30 already stand, and both import paths
// refuse a document that lists more than 30.
constexpr int kCycleMaxSubjects = 30;
// Counts groups set inactive, and is tested only when a group is being switched off. Reactivating
// has no limit of its own.
constexpr int kCycleMaxArchived = 20;
// Per round, whatever the blocks' status: kept, planned, added and split ones all count.
// cycleRebuildBlocks simply stops planning at the cap, while add_study_block and split_study_block
// refuse with block_limit_reached.
constexpr int kCycleMaxBlocks = 120;
constexpr int kCycleMaxWindowsPerDay = 3;
// Postponements of one block in a round: the last of them takes it out.
constexpr long long kCycleSkipsPerRound = 3;

// The tables below pass a `value` only together with Default::value. The parameters are ordered so
// that a plain required column needs just its name and type.
Column cycleCol(std::string name, ColumnType type, bool nullable = false,
                Column::Default def = Column::Default::none, Json value = nullptr) {
  return Column{std::move(name), type, nullable, def, std::move(value)};
}

// Common shape of the cycle's tables: keyed by id, readable by the owner and not writable from
// outside, so rows change through procedures that check ownership and limits. A table that differs
// overrides the field after the call, as the preferences do with their key and the library with
// its read access.
Table cycleTable(std::string name, std::vector<Column> columns) {
  Table t;
  t.name = std::move(name);
  t.columns = std::move(columns);
  t.primaryKey = {"id"};
  t.read = Access::owner;
  t.write = Access::nobody;
  t.realtime = false;
  return t;
}

// Columns ending in _ms hold epoch milliseconds as integers, start_minute and end_minute count
// from midnight, and weekday 0 is Sunday. Columns with a default may be left out by an insert:
// create_study_group, for one, relies on this for exam_stage and phase_mode.
void cycleAddTables(Registry& registry) {
  using CT = ColumnType;
  using D = Column::Default;
  // `mode` decides how a group is planned: "lista" gets no blocks, "rodizio" is scheduled without
  // regard to a date, and "planejado" with an exam date ahead also has its topics cut to what fits
  // before that day.
  Table groups =
      cycleTable("study_cycle_groups",
                 {cycleCol("id", CT::uuid, false, D::uuid), cycleCol("user_id", CT::uuid),
                  cycleCol("label", CT::text), cycleCol("focus_kind", CT::text),
                  cycleCol("focus_olympiad_id", CT::text, true), cycleCol("icon_name", CT::text),
                  cycleCol("color_hex", CT::text), cycleCol("weight", CT::integer),
                  cycleCol("is_active", CT::boolean), cycleCol("mode", CT::text),
                  cycleCol("display_order", CT::integer), cycleCol("target_date", CT::text, true),
                  cycleCol("exam_minutes", CT::integer, true),
                  cycleCol("exam_stage", CT::integer, false, D::value, 1),
                  cycleCol("phase_mode", CT::text, false, D::value, "auto")});
  groups.indexes = {{"user_id"}};
  registry.addTable(groups);

  // A null block_minutes means the length in the preferences, and a positive locked_minutes_week
  // takes the subject out of the weighted share and gives it that time instead. Subjects with
  // is_exam set are passed over by the planner.
  Table subjects = cycleTable(
      "study_cycle_subjects",
      {cycleCol("id", CT::uuid, false, D::uuid), cycleCol("user_id", CT::uuid),
       cycleCol("group_id", CT::uuid), cycleCol("name", CT::text), cycleCol("weight", CT::integer),
       cycleCol("difficulty", CT::integer), cycleCol("display_order", CT::integer),
       cycleCol("block_minutes", CT::integer, true), cycleCol("is_exam", CT::boolean),
       cycleCol("locked_minutes_week", CT::integer, true),
       cycleCol("sessions_per_round", CT::integer, true), cycleCol("exam_phase", CT::integer, true),
       cycleCol("hint_dismissed", CT::boolean, false, D::value, false)});
  subjects.indexes = {{"user_id"}, {"group_id"}};
  registry.addTable(subjects);

  // Two clocks run on a topic: pass_seconds goes back to 0 when a pass ends, while
  // invested_seconds_total keeps adding up. mastery_state moves from "novo" to "aprendido" to
  // "dominado", and in_scope is written by cycleRebuildBlocks, not by the student.
  Table topics = cycleTable(
      "study_cycle_topics",
      {cycleCol("id", CT::uuid, false, D::uuid), cycleCol("user_id", CT::uuid),
       cycleCol("subject_id", CT::uuid), cycleCol("name", CT::text), cycleCol("size", CT::integer),
       cycleCol("priority", CT::integer), cycleCol("display_order", CT::integer),
       cycleCol("note", CT::text, true), cycleCol("link_url", CT::text, true),
       cycleCol("mastery_state", CT::text), cycleCol("pass_seconds", CT::integer),
       cycleCol("passes_completed", CT::integer), cycleCol("invested_seconds_total", CT::integer),
       cycleCol("is_archived", CT::boolean), cycleCol("last_studied_ms", CT::integer, true),
       cycleCol("in_scope", CT::boolean, false, D::value, true),
       cycleCol("relearn", CT::boolean, false, D::value, false),
       cycleCol("force_scope", CT::boolean, false, D::value, false),
       cycleCol("done_ms", CT::integer, true)});
  topics.indexes = {{"user_id"}, {"subject_id"}};
  registry.addTable(topics);

  // One row a student, made on first use by cyclePrefs. round_number says which blocks are current
  // and blocks_dirty says whether they must be planned again before they are read, so these two
  // columns steer every reader of the round.
  Table prefs = cycleTable(
      "study_cycle_preferences",
      {cycleCol("user_id", CT::uuid), cycleCol("block_minutes", CT::integer),
       cycleCol("break_minutes", CT::integer), cycleCol("reminder_enabled", CT::boolean),
       cycleCol("reminder_hour", CT::integer), cycleCol("reminder_mode", CT::text),
       cycleCol("flexible_schedule", CT::boolean), cycleCol("sync_timer_goal", CT::boolean),
       cycleCol("today_minutes", CT::integer, true), cycleCol("blocks_dirty", CT::boolean),
       cycleCol("round_number", CT::integer), cycleCol("round_started_ms", CT::integer),
       cycleCol("rounds_completed", CT::integer), cycleCol("last_activity_ms", CT::integer, true),
       cycleCol("review_minutes", CT::integer, false, D::value, 15),
       cycleCol("session_group_blocks", CT::integer, false, D::value, 2)});
  prefs.primaryKey = {"user_id"};
  registry.addTable(prefs);

  // With at least one row here the windows alone make up the week, and study_cycle_availability is
  // not read for the pool.
  Table windows =
      cycleTable("user_study_windows",
                 {cycleCol("id", CT::uuid, false, D::uuid), cycleCol("user_id", CT::uuid),
                  cycleCol("weekday", CT::integer), cycleCol("start_minute", CT::integer),
                  cycleCol("end_minute", CT::integer), cycleCol("label", CT::text, true)});
  windows.indexes = {{"user_id"}};
  registry.addTable(windows);

  // Rows of earlier rounds stay in place under their own round_number, because the week's and the
  // last four weeks' figures in cycleState are summed from done blocks of all rounds. A pending
  // block with skipped_from_order set is one that was postponed and can be put back.
  Table blocks = cycleTable(
      "study_cycle_blocks",
      {cycleCol("id", CT::uuid, false, D::uuid), cycleCol("user_id", CT::uuid),
       cycleCol("round_number", CT::integer), cycleCol("topic_id", CT::uuid),
       cycleCol("display_order", CT::integer), cycleCol("kind", CT::text),
       cycleCol("intent", CT::text), cycleCol("note", CT::text, true), cycleCol("status", CT::text),
       cycleCol("planned_seconds", CT::integer), cycleCol("actual_seconds", CT::integer),
       cycleCol("timer_seconds", CT::integer), cycleCol("skip_count", CT::integer),
       cycleCol("completed_ms", CT::integer, true), cycleCol("checkin_pending", CT::boolean),
       cycleCol("checkin_reason", CT::text, true),
       cycleCol("is_commitment", CT::boolean, false, D::value, false),
       cycleCol("skipped_ms", CT::integer, true), cycleCol("skipped_from_order", CT::integer, true),
       // The topic as it was before the block's completion, for its undo.
       cycleCol("topic_before", CT::json, true)});
  blocks.indexes = {{"user_id"}, {"user_id", "round_number"}};
  registry.addTable(blocks);

  // Study entered without a block. It adds to the topic's time and to the weekly manual limit, and
  // earns no XP.
  Table manual =
      cycleTable("study_cycle_manual_entries",
                 {cycleCol("id", CT::uuid, false, D::uuid), cycleCol("user_id", CT::uuid),
                  cycleCol("topic_id", CT::uuid), cycleCol("minutes", CT::integer),
                  cycleCol("studied_ms", CT::integer)});
  manual.indexes = {{"user_id"}};
  registry.addTable(manual);

  // An exam event has is_exam set and no subject_id, so the planner, which looks commitments up by
  // subject, plans no block for it. The ordinary ones belong to a subject and come first in the
  // round.
  Table commitments =
      cycleTable("study_cycle_commitments",
                 {cycleCol("id", CT::uuid, false, D::uuid), cycleCol("user_id", CT::uuid),
                  cycleCol("subject_id", CT::uuid, true), cycleCol("group_id", CT::uuid),
                  cycleCol("weekday", CT::integer), cycleCol("minutes", CT::integer),
                  cycleCol("intent", CT::text), cycleCol("frequency", CT::text),
                  cycleCol("is_exam", CT::boolean)});
  commitments.indexes = {{"user_id"}};
  registry.addTable(commitments);

  // Minutes per weekday for a student without fixed windows. A weekday with no row here counts as
  // no time.
  Table availability =
      cycleTable("study_cycle_availability",
                 {cycleCol("id", CT::uuid, false, D::uuid), cycleCol("user_id", CT::uuid),
                  cycleCol("weekday", CT::integer), cycleCol("minutes", CT::integer)});
  availability.indexes = {{"user_id"}};
  registry.addTable(availability);

  // The public library: anyone signed in may read published items through the procedures.
  Table library = cycleTable(
      "study_cycle_library_items",
      {cycleCol("id", CT::uuid, false, D::uuid), cycleCol("author_id", CT::uuid, true),
       cycleCol("author_kind", CT::text), cycleCol("author_name", CT::text),
       cycleCol("title", CT::text), cycleCol("description", CT::text),
       cycleCol("category", CT::text), cycleCol("tags", CT::json), cycleCol("file", CT::json),
       cycleCol("status", CT::text), cycleCol("is_verified", CT::boolean),
       cycleCol("has_routine", CT::boolean), cycleCol("downloads_count", CT::integer),
       cycleCol("created_ms", CT::integer), cycleCol("source_group_id", CT::uuid, true)});
  library.read = Access::nobody;
  registry.addTable(library);

  // Who reviews the library: they publish without review and may take any item out.
  Table moderators =
      cycleTable("study_cycle_library_moderators",
                 {cycleCol("id", CT::uuid, false, D::uuid), cycleCol("user_id", CT::uuid)});
  moderators.read = Access::nobody;
  registry.addTable(moderators);

  // Written once per install, together with the group it created. cycleLibraryItemJson looks here
  // to tell a student that an item is already installed.
  Table installs =
      cycleTable("study_cycle_library_installs",
                 {cycleCol("id", CT::uuid, false, D::uuid), cycleCol("user_id", CT::uuid),
                  cycleCol("item_id", CT::uuid), cycleCol("group_id", CT::uuid)});
  installs.indexes = {{"user_id"}};
  registry.addTable(installs);

  // The focus sessions a done block counted, each for one block only: a session linked again to
  // another block measures nothing there.
  Table claims = cycleTable("study_cycle_block_sessions",
                            {cycleCol("session_id", CT::text), cycleCol("user_id", CT::uuid),
                             cycleCol("block_id", CT::uuid), cycleCol("seconds", CT::integer)});
  claims.primaryKey = {"session_id"};
  claims.indexes = {{"block_id"}, {"user_id"}};
  registry.addTable(claims);
}

// ---- parameter readers: a wrong kind is the client's fault, refused as the hosted procedures do

// A Postgres "integer" parameter: whole and within 32 bits, so that days times a day's
// milliseconds or an offset plus a page still fit.
long long cycleInt(const Json& p, const char* key, long long fallback) {
  // Absent and null both give the fallback, so a caller that needs the value passes a fallback
  // outside its range, such as -1 for a weekday, and lets its own range check refuse it. For
  // p_weight the substr(2) drops the prefix and the refusal reads invalid_weight.
  auto it = p.find(key);
  if (it == p.end() || it->is_null()) return fallback;
  // Fractions and strings stop here, before the range check: 2.0 sent as a float is refused, not
  // rounded.
  if (!it->is_number_integer()) raise("invalid_" + std::string(key).substr(2));
  return boundedInt(p, key, -2147483648LL, 2147483647LL, fallback,
                    "invalid_" + std::string(key).substr(2));
}

std::string cycleText(const Json& p, const char* key) {
  // Required text: an absent key, a null and a wrong kind are all refused. An empty string passes,
  // so callers that need content test for it themselves.
  auto it = p.find(key);
  if (it == p.end() || !it->is_string()) raise("invalid_" + std::string(key).substr(2));
  return it->get<std::string>();
}

std::optional<std::string> cycleOptText(const Json& p, const char* key) {
  // Unlike cycleText, absent and null mean "not sent" and give nullopt. An empty string is a value
  // and comes back as one, which is why the label checks still test for empty.
  auto it = p.find(key);
  if (it == p.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) raise("invalid_" + std::string(key).substr(2));
  return it->get<std::string>();
}

bool cycleFlag(const Json& p, const char* key) {
  // This reader refuses nothing: everything but a JSON true reads as false, including an absent
  // key, the text "true" and the number 1. A setting that is written straight from a flag is
  // therefore switched off when the client leaves it out.
  auto it = p.find(key);
  return it != p.end() && it->is_boolean() && it->get<bool>();
}

// The row readers are lenient where the parameter readers refuse. A null column gives the
// fallback, and that is how a subject without its own block_minutes takes on the preference's
// length and a topic without a size counts as size 2.
long long cycleRowInt(const Json& row, const char* key, long long fallback = 0) {
  auto it = row.find(key);
  return it != row.end() && it->is_number() ? it->get<long long>() : fallback;
}

// An empty string stands for an absent, null or non-text value. The lookups below lean on this: an
// exam event's null subject_id becomes "" and matches no subject.
std::string cycleRowText(const Json& row, const char* key) {
  auto it = row.find(key);
  return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Null and absent read as false, so a row written before a column was filled behaves as if the
// flag were off.
bool cycleRowBool(const Json& row, const char* key) {
  auto it = row.find(key);
  return it != row.end() && it->is_boolean() && it->get<bool>();
}

// The Brasília day of an exam date: a bare date ("2026-03-07", as the group rows keep it) or a
// full ISO instant.
std::optional<long long> cycleDayOfTarget(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The trailing %c catches leftovers. "2026-03-07" converts three fields and stops at the end,
  // while "2026-3-071" has the same ten characters but converts a fourth, so it is not taken for a
  // bare date.
  if (text.size() == 10 && std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) == 3)
    return brasiliaDayOfDate(y, m, d);
  // A full instant counts on the day it falls on in Brasília, which near midnight can differ from
  // the day written in the text.
  if (auto ms = Backend::msFromIso(text)) return brasiliaDayIndex(*ms);
  return std::nullopt;
}

// A group's values as they are stored, whichever way the group comes in: a colour "#RRGGBB", an
// icon key of at most 40 characters, an exam date as a day, and at most kCycleMaxGroups groups.
constexpr int kCycleMaxGroups = 40;
// For commitments tied to subjects, across all the student's groups. Exam events are not counted
// against it.
constexpr int kCycleMaxCommitments = 14;

bool cycleIsColour(const std::string& c) {
  // The length is tested first, so the loop may read positions 1 to 6 without a further bounds
  // check. Upper and lower case digits both pass, short forms such as "#FFF" do not.
  if (c.size() != 7 || c[0] != '#') return false;
  for (size_t i = 1; i < 7; ++i)
    if (!g_ascii_isxdigit(c[i])) return false;
  return true;
}

bool cycleIsIcon(const std::string& icon) {
  // Empty is refused here too. Callers differ in what they do next: the procedures raise
  // invalid_icon, the imports fall back to "target".
  if (icon.empty() || icon.size() > 40) return false;
  return std::all_of(icon.begin(), icon.end(),
                     [](char c) { return g_ascii_isalnum(c) || c == '_' || c == '-' || c == '.'; });
}

bool cycleIsDate(const std::string& date) {
  // The length test is what keeps full instants out: cycleDayOfTarget would accept one, but group
  // rows hold the bare ten-character date.
  return date.size() == 10 && cycleDayOfTarget(date);
}

void cycleCheckGroupRoom(CallContext& ctx, const std::string& user) {
  // Archived groups count as well as active ones. With 39 groups the next one fits, with 40 it is
  // refused. The check belongs before the insert, since the new row would otherwise be counted
  // too.
  if ((long long)ctx.select("study_cycle_groups", Json{{"user_id", user}}).size() >=
      kCycleMaxGroups)
    raise("group_limit_reached");
}

// ---- the user's cycle as rows

// A block as a round makes it: pending, nothing studied, no check-in asked.
Json cyclePendingBlock(const std::string& user, const Json& round, const Json& topic,
                       long long order, const Json& intent, long long minutes,
                       const Json& note = nullptr) {
  // One place for the fields of a fresh block, shared by the planner and add_study_block.
  // `minutes` is turned into seconds here, so 50 is stored as 3000. Columns not named, such as
  // is_commitment and skipped_from_order, are left to their default or null.
  return Json{{"user_id", user},
              {"round_number", round},
              {"topic_id", topic},
              {"display_order", order},
              {"kind", "study"},
              {"intent", intent},
              {"note", note},
              {"status", "pending"},
              {"planned_seconds", minutes * 60},
              {"actual_seconds", 0},
              {"timer_seconds", 0},
              {"skip_count", 0},
              {"completed_ms", nullptr},
              {"checkin_pending", false},
              {"checkin_reason", nullptr}};
}

Json cyclePrefs(CallContext& ctx, const std::string& user) {
  // Reads the row or makes it, so a procedure that only reads may write once for a new student.
  // The new row starts dirty at round 1: the first reader of the round plans it without anything
  // else having to ask for it.
  Json rows = ctx.select("study_cycle_preferences", Json{{"user_id", user}});
  if (!rows.empty()) return rows[0];
  return ctx.insert("study_cycle_preferences", Json{{"user_id", user},
                                                    {"block_minutes", 50},
                                                    {"break_minutes", 10},
                                                    {"reminder_enabled", true},
                                                    {"reminder_hour", 19},
                                                    {"reminder_mode", "before_window"},
                                                    {"flexible_schedule", false},
                                                    {"sync_timer_goal", true},
                                                    {"today_minutes", nullptr},
                                                    {"blocks_dirty", true},
                                                    {"round_number", 1},
                                                    {"round_started_ms", ctx.nowMs()},
                                                    {"rounds_completed", 0},
                                                    {"last_activity_ms", nullptr}});
}

// Takes its rows by value and hands back the sorted copy. The sort is stable, so rows with equal
// display_order keep the order the select gave them.
Json cycleSorted(Json rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return cycleRowInt(a, "display_order") < cycleRowInt(b, "display_order");
  });
  return rows;
}

// The week's pool: the fixed windows when there are any, else the minutes given per weekday.
long long cyclePoolMinutes(CallContext& ctx, const std::string& user) {
  // Windows win as soon as one exists, even if the sum comes out 0. Each window is clamped to
  // 0..1440, so one that ends before it starts adds nothing instead of shrinking the pool. The
  // seed's week gives 5 × 180 + 180 + 120 = 1200 minutes.
  long long total = 0;
  Json windows = ctx.select("user_study_windows", Json{{"user_id", user}});
  for (const Json& w : windows)
    total += std::clamp(cycleRowInt(w, "end_minute") - cycleRowInt(w, "start_minute"), 0LL, 1440LL);
  if (!windows.empty()) return total;
  for (const Json& d : ctx.select("study_cycle_availability", Json{{"user_id", user}}))
    total += std::clamp(cycleRowInt(d, "minutes"), 0LL, 1440LL);
  return total;
}

void cycleMarkDirty(CallContext& ctx, const std::string& user) {
  // The call looks idle but makes sure a preferences row exists for the update to change. Nothing
  // is planned here: several edits in a row cost a single rebuild, done by the next
  // cycleRoundBlocks.
  cyclePrefs(ctx, user);
  ctx.update("study_cycle_preferences", Json{{"user_id", user}}, Json{{"blocks_dirty", true}});
}

// The three rows of one topic, held as copies, so an index stays as it was when built even if the
// rows are updated afterwards.
struct CycleTopicRef {
  Json topic, subject, group;
};

// Joins topics to their subject and group in memory with three selects instead of one lookup per
// block. Archived topics and inactive groups are included, because blocks already in the round may
// still point to them.
std::map<std::string, CycleTopicRef> cycleTopicIndex(CallContext& ctx, const std::string& user) {
  std::map<std::string, Json> groups, subjects;
  for (Json& g : ctx.select("study_cycle_groups", Json{{"user_id", user}}))
    groups[cycleRowText(g, "id")] = g;
  for (Json& s : ctx.select("study_cycle_subjects", Json{{"user_id", user}}))
    subjects[cycleRowText(s, "id")] = s;
  std::map<std::string, CycleTopicRef> out;
  for (Json& t : ctx.select("study_cycle_topics", Json{{"user_id", user}})) {
    auto s = subjects.find(cycleRowText(t, "subject_id"));
    // A topic without its subject or group gets no entry. Whoever finds an entry can rely on all
    // three rows being there, and whoever finds none has to cope, as cycleTopPriority does by
    // moving on.
    if (s == subjects.end()) continue;
    auto g = groups.find(cycleRowText(s->second, "group_id"));
    if (g == groups.end()) continue;
    out[cycleRowText(t, "id")] = {t, s->second, g->second};
  }
  return out;
}

// Declared ahead because the scope code uses both before their definitions further down.
long long cycleSizeSeconds(const Json& topic);
long long cycleNextEnemDay(long long today);

// The days from today to the exam a group works toward: the date she set, else, for ENEM, the
// next exam's first Sunday of November (then `estimated`); none without a date.
std::optional<long long> cycleDaysToExam(const Json& g, long long today, bool* estimated,
                                         Json* effective) {
  // The result is negative once the date has passed and 0 on the day itself. `estimated` and
  // `effective` may be null for callers that want only the number of days, as the planner does.
  Json date = g.contains("target_date") ? g["target_date"] : Json(nullptr);
  bool guessed = false;
  // The estimate steps in only when no date is set. A date that is set but cannot be read is not
  // replaced by it: the group then counts as having none.
  if (!date.is_string() && cycleRowText(g, "focus_kind") == "enem") {
    date = brasiliaDateIso(cycleNextEnemDay(today));
    guessed = true;
  }
  std::optional<long long> days;
  if (date.is_string())
    if (auto day = cycleDayOfTarget(date.get<std::string>())) days = *day - today;
  // Both outputs depend on `days`, so a group without a usable date reports no effective date and
  // no estimate.
  if (estimated) *estimated = days && guessed;
  if (effective) *effective = days ? date : Json(nullptr);
  return days;
}

// What one topic still needs before the exam, for the scope.
struct CycleScopeNeed {
  // `remaining` is in seconds and only topics with something left are collected, so a zero need
  // does not occur in the list. `forced` mirrors the topic's force_scope.
  std::string topicId;
  long long priority = 2, remaining = 0;
  bool forced = false;
};

// The topics of a dated planned group that do not fit before its exam at `weekSeconds` a week:
// the syllabus is taken by priority and then along the trail until the time runs out; a topic
// she keeps in stays in. `needs` come in trail order.
std::vector<std::string> cycleOutOfScope(std::vector<CycleScopeNeed> needs,
                                         std::optional<long long> days, long long weekSeconds) {
  std::vector<std::string> out;
  // No date, or a date gone by, leaves nothing out: the cut makes sense only with time still to
  // fill.
  if (!days || *days < 0) return out;
  // Seconds available until the exam at the given pace. With 36000 seconds a week and 21 days left
  // that is 36000 × 21 / 7 = 108000. On the exam day itself it is 0, and then only forced topics
  // stay among the needs.
  const long long capacity = std::llround(double(std::max(0LL, weekSeconds)) * double(*days) / 7.0);
  // The sort must be stable: within one priority the needs keep the trail order they came in, and
  // that order decides who gets the time first.
  std::stable_sort(
      needs.begin(), needs.end(),
      [](const CycleScopeNeed& a, const CycleScopeNeed& b) { return a.priority > b.priority; });
  long long used = 0;
  for (const CycleScopeNeed& n : needs) {
    // A topic that does not fit is passed over without ending the loop, so a shorter one later may
    // still get in. With a capacity of 10800 and needs of 7200, 7200 and 3600, the second is left
    // out and the third fills the rest. A forced topic is counted even past the capacity, which
    // leaves less for those after it.
    if (used + n.remaining <= capacity || n.forced) {
      used = addSaturated(used, n.remaining);
      continue;
    }
    out.push_back(n.topicId);
  }
  return out;
}

// A topic's need: its pass's size less what the pass already has; nothing once learned.
long long cycleTopicRemaining(const Json& t) {
  // A size 2 topic with 1800 seconds in its pass still needs 7200 - 1800 = 5400. One completed
  // pass is enough to need nothing, even if the topic was later sent back to "novo", and such a
  // topic cannot be cut from the scope.
  const long long size = cycleSizeSeconds(t);
  const bool learned =
      cycleRowText(t, "mastery_state") != "novo" || cycleRowInt(t, "passes_completed") > 0;
  return learned ? 0 : size - std::clamp(cycleRowInt(t, "pass_seconds"), 0LL, size);
}

// Shares the week's pool among the subjects of the scheduled groups by group weight × subject
// weight × difficulty, then hands each subject's blocks to its topics in scope along the trail.
// The scope is decided here, once a round, and kept on the topics: the round and the coverage
// card read the same topics as left out.
void cycleRebuildBlocks(CallContext& ctx, const std::string& user, const Json& prefs) {
  // The row passed in decides the round, so a caller that has just changed round_number must read
  // the preferences again first, as the seed does.
  const long long round = cycleRowInt(prefs, "round_number", 1);
  // The floor of 5 keeps a zero or negative stored length from reaching the divisions by block
  // length below.
  const long long blockMinutes = std::max(5LL, cycleRowInt(prefs, "block_minutes", 50));
  // Blocks already done or skipped in this round stay and count against their subject's share
  // (a kept fixed commitment against its commitment): a change mid-round plans only the rest of
  // the round, so the round keeps the size the week's pool gives it.
  std::map<std::string, long long> keptOfSubject, keptCommitments;
  long long kept = 0;
  for (const Json& b :
       ctx.select("study_cycle_blocks", Json{{"user_id", user}, {"round_number", round}})) {
    // Pending blocks are thrown away and planned afresh. That includes blocks added, split or
    // given a note by hand, so those last only until something marks the round dirty.
    if (cycleRowText(b, "status") == "pending") {
      ctx.remove("study_cycle_blocks", Json{{"id", cycleRowText(b, "id")}});
      continue;
    }
    // Counted before the topic is looked up: a kept block whose topic has gone still takes a place
    // in the queue and in the cap, but is charged to no subject.
    ++kept;
    Json topic = ctx.select("study_cycle_topics", Json{{"id", cycleRowText(b, "topic_id")}});
    if (topic.empty()) continue;
    const std::string subject = cycleRowText(topic[0], "subject_id");
    // The conditional picks the map and then one is added in it. Commitments are counted apart
    // because they are matched against commitments below, not against the subject's weighted
    // share.
    ++(cycleRowBool(b, "is_commitment") ? keptCommitments : keptOfSubject)[subject];
  }

  // One schedulable subject. `locked` and `weight` are alternatives: with a lock above 0 the
  // weight plays no part. `active` goes false when the scope leaves the subject nothing to study,
  // and its index stays the same as in `counts`.
  struct Share {
    std::string subjectId, groupId;
    std::vector<std::string> topics;  // what may get a block, along the trail
    double weight = 0;
    long long minutes = 50;
    long long locked = 0;
    bool active = true;
  };
  // Kept per group because topics of all its subjects compete for the same days before the exam.
  struct GroupScope {
    std::optional<long long> days;
    std::vector<CycleScopeNeed> needs;
  };
  std::vector<Share> shares;
  std::map<std::string, GroupScope> scopes;  // the dated planned groups
  const long long today = brasiliaDayIndex(ctx.nowMs());
  for (const Json& g : cycleSorted(ctx.select("study_cycle_groups", Json{{"user_id", user}}))) {
    // The same test decides which groups count as scheduled in cycleState. If the two ever differ,
    // the expected blocks shown there no longer match what is planned here.
    if (!cycleRowBool(g, "is_active") || cycleRowText(g, "mode") == "lista") continue;
    const std::string groupId = cycleRowText(g, "id");
    GroupScope* scope = nullptr;
    if (cycleRowText(g, "mode") == "planejado") {
      // Only a dated "planejado" group gets a scope. The pointer taken into the map stays good
      // while other groups are added, since std::map does not move its elements.
      if (auto days = cycleDaysToExam(g, today, nullptr, nullptr); days && *days >= 0) {
        scope = &scopes[groupId];
        scope->days = days;
      }
    }
    for (const Json& s :
         cycleSorted(ctx.select("study_cycle_subjects", Json{{"group_id", groupId}}))) {
      if (cycleRowBool(s, "is_exam")) continue;
      Share share;
      share.subjectId = cycleRowText(s, "id");
      share.groupId = groupId;
      // The three factors multiply, each 1 to 10 as stored by the procedures. The seed's number
      // theory gets 8 × 7 × 8 = 448 and its essay subject 6 × 7 × 5 = 210, so the first is due a
      // little over twice the time.
      share.weight = double(cycleRowInt(g, "weight", 6)) * double(cycleRowInt(s, "weight", 6)) *
                     double(cycleRowInt(s, "difficulty", 6));
      share.minutes = cycleRowInt(s, "block_minutes", blockMinutes);
      share.locked = cycleRowInt(s, "locked_minutes_week", 0);
      for (const Json& t : cycleSorted(
               ctx.select("study_cycle_topics", Json{{"subject_id", cycleRowText(s, "id")}}))) {
        if (cycleRowBool(t, "is_archived")) continue;
        // Needs are gathered in subject and then topic order, and cycleOutOfScope relies on that
        // trail order to break ties within a priority.
        if (scope)
          if (const long long need = cycleTopicRemaining(t); need > 0)
            scope->needs.push_back({cycleRowText(t, "id"), cycleRowInt(t, "priority", 2), need,
                                    cycleRowBool(t, "force_scope")});
        // Mastered topics and those ticked off by the student get no further blocks. Learned ones
        // still do, because one more pass is what masters them.
        if (cycleRowText(t, "mastery_state") != "dominado" && !t["done_ms"].is_number())
          share.topics.push_back(cycleRowText(t, "id"));
      }
      // A subject with nothing to study is dropped here, before the sharing, so its weight does
      // not hold back time from the others.
      if (share.topics.empty() || share.weight <= 0) continue;
      shares.push_back(std::move(share));
    }
  }
  const Json commitments = ctx.select("study_cycle_commitments", Json{{"user_id", user}});
  long long weekPool = cyclePoolMinutes(ctx, user);
  // Today's override can only raise the week's pool. With 1200 minutes of windows, an override of
  // 60 leaves 1200, while a student with no windows and no weekday minutes still gets a round from
  // it.
  if (prefs["today_minutes"].is_number())
    weekPool = std::max(weekPool, prefs["today_minutes"].get<long long>());

  // Each subject's blocks by its share of what the commitments and locks leave; the time that
  // gives each dated group decides its scope. A subject left with nothing in scope steps out and
  // the others share again.
  std::vector<long long> counts(shares.size(), 0);
  std::map<std::string, std::vector<std::string>> outOfScope;
  // Each turn shares the pool, derives the scope from the shares and drops subjects left with no
  // topic. Dropping changes everyone's time, hence the repeat. It ends because a further turn
  // needs at least one share to go inactive, and none comes back.
  for (;;) {
    std::map<std::string, long long> commitmentMinutes;  // by subject
    long long pool = weekPool;
    std::map<std::string, bool> activeSubject;
    for (const Share& sh : shares)
      if (sh.active) activeSubject[sh.subjectId] = true;
    for (const Json& c : commitments) {
      const std::string subject = cycleRowText(c, "subject_id");
      // Commitments of subjects that are out, and exam events, whose subject reads as "", take
      // nothing from the pool.
      if (!activeSubject.count(subject)) continue;
      const long long minutes = cycleRowInt(c, "minutes", 60);
      commitmentMinutes[subject] += minutes;
      pool -= minutes;
    }
    double totalWeight = 0;
    for (const Share& sh : shares)
      if (sh.active) {
        // Locks come off the pool in full and add no weight. Only what is left is divided among
        // the unlocked subjects.
        pool -= sh.locked;
        if (sh.locked <= 0) totalWeight += sh.weight;
      }
    // Commitments and locks may together exceed the week, and then the unlocked subjects share
    // nothing and are given no blocks.
    pool = std::max(0LL, pool);
    std::map<std::string, long long> groupSeconds;
    for (size_t k = 0; k < shares.size(); ++k) {
      const Share& sh = shares[k];
      // With 900 minutes to share, a weight of 448 out of 1534 and 50-minute blocks, a subject is
      // due 5.26 and gets 5. A lock of 240 minutes gives 240 / 50 = 4.8, so also 5. Rounding down
      // to zero is lifted to one block, so a light subject still appears in the round.
      counts[k] =
          !sh.active      ? 0
          : sh.locked > 0 ? std::max(1LL, std::llround(double(sh.locked) / double(sh.minutes)))
          : totalWeight > 0 && pool > 0
              ? std::max(1LL,
                         std::llround(double(pool) * sh.weight / totalWeight / double(sh.minutes)))
              : 0;
      // A group's weekly pace is its blocks plus its commitments, in seconds. It is taken from the
      // rounded counts, so the scope reflects what the round will really hold.
      if (sh.active)
        groupSeconds[sh.groupId] += (counts[k] * sh.minutes + commitmentMinutes[sh.subjectId]) * 60;
    }
    // Lists from an earlier turn were made with other shares and would keep topics out that now
    // fit.
    outOfScope.clear();
    for (const auto& [groupId, scope] : scopes)
      outOfScope[groupId] = cycleOutOfScope(scope.needs, scope.days, groupSeconds[groupId]);
    bool dropped = false;
    for (Share& sh : shares) {
      if (!sh.active) continue;
      const auto& out = outOfScope[sh.groupId];
      // One topic in scope is enough for the subject to stay. For a group without a dated plan the
      // lookup in outOfScope creates an empty list, so all its topics count as in.
      const bool anyIn = std::any_of(sh.topics.begin(), sh.topics.end(), [&](const std::string& t) {
        return std::find(out.begin(), out.end(), t) == out.end();
      });
      // The flag changes nothing in this turn's counts. The next turn sees it, sets this share to
      // 0 and lets the others have the time.
      if (!anyIn) {
        sh.active = false;
        dropped = true;
      }
    }
    if (!dropped) break;
  }
  // The scope is kept on the topics: what the coverage card counts as left out is what got no
  // block here.
  std::map<std::string, bool> left;
  // The lists of all groups flattened into one set for the lookups that follow.
  for (const auto& [groupId, out] : outOfScope)
    for (const std::string& t : out) left[t] = true;
  // Runs over all the student's topics, not only the scheduled ones, so a topic left out earlier
  // returns to scope once its group loses its date or changes mode. Only rows whose flag differs
  // are written.
  for (const Json& t : ctx.select("study_cycle_topics", Json{{"user_id", user}})) {
    const bool in = !left.count(cycleRowText(t, "id"));
    if (cycleRowBool(t, "in_scope") != in)
      ctx.update("study_cycle_topics", Json{{"id", t["id"]}}, Json{{"in_scope", in}});
  }
  // An inactive share can end with an empty list. Its count is 0, so the modulo on the list's size
  // below is not reached for it. An active share keeps at least one topic by the test above.
  for (Share& sh : shares)
    std::erase_if(sh.topics, [&](const std::string& t) { return left.count(t) > 0; });

  // New positions start at the number of blocks kept. The same counter serves as the test against
  // kCycleMaxBlocks, so kept blocks use up part of the cap.
  long long order = kept;
  // Fixed commitments come first, each a block of its own length.
  std::map<std::string, std::string> firstTopicOfSubject;
  // A commitment names a subject, not a topic, so its block goes to the first topic that is still
  // in scope along the trail. front() is fine here because active shares are not empty.
  for (const Share& sh : shares)
    if (sh.active) firstTopicOfSubject.emplace(sh.subjectId, sh.topics.front());
  for (const Json& c : commitments) {
    auto topic = firstTopicOfSubject.find(cycleRowText(c, "subject_id"));
    if (topic == firstTopicOfSubject.end() || order >= kCycleMaxBlocks) continue;
    const long long minutes = cycleRowInt(c, "minutes", 60);
    // Each kept commitment block pays off one commitment of its subject. With two a week and one
    // already done, the first in the loop is passed over and the second is planned. The bracket
    // lookup makes a zero entry for a subject with none kept.
    if (long long& done = keptCommitments[cycleRowText(c, "subject_id")]; done > 0) {
      --done;
      continue;
    }
    Json block =
        cyclePendingBlock(user, round, topic->second, order++, cycleRowText(c, "intent"), minutes);
    // The mark is what lets the next rebuild charge this block to its commitment. Without it the
    // block would be taken off the subject's weighted share and the commitment planned a second
    // time.
    block["is_commitment"] = true;
    ctx.insert("study_cycle_blocks", block);
  }
  // Interleave: one pass per block index so subjects alternate along the queue. What is kept of a
  // subject comes off its count; the rest goes on along its topics.
  long long most = 0;
  // Where each subject resumes in its list of topics, so a rebuild in mid-round goes on with the
  // next topic instead of starting again at the first.
  std::vector<long long> from(shares.size(), 0);
  for (size_t k = 0; k < shares.size(); ++k) {
    if (const auto done = keptOfSubject.find(shares[k].subjectId); done != keptOfSubject.end()) {
      // With a count of 5 and 2 blocks kept, 3 are planned and they begin at topic index 2. When
      // more were kept than the new share allows, the count stops at 0 and the kept ones stay as
      // they are.
      from[k] = done->second;
      counts[k] = std::max(0LL, counts[k] - done->second);
    }
    most = std::max(most, counts[k]);
  }
  // The outer loop is the pass, the inner one the subject: counts of 2 and 1 give first, second,
  // first. Subjects with the larger counts are therefore alone at the end of the queue. Both loops
  // test the cap, since it can be reached within a pass.
  for (long long i = 0; i < most && order < kCycleMaxBlocks; ++i)
    for (size_t k = 0; k < shares.size() && order < kCycleMaxBlocks; ++k) {
      // A subject that has used up its count sits out the remaining passes. In the others the
      // modulo wraps, so a subject with fewer topics than blocks comes back to its first, and each
      // third pass asks for "questoes" instead of "teoria".
      if (i >= counts[k]) continue;
      const auto& topics = shares[k].topics;
      ctx.insert("study_cycle_blocks",
                 cyclePendingBlock(user, round, topics[size_t(i + from[k]) % topics.size()],
                                   order++, i % 3 == 2 ? "questoes" : "teoria", shares[k].minutes));
    }
  // Cleared last, after the blocks are in place, so the flag stands for a finished plan.
  ctx.update("study_cycle_preferences", Json{{"user_id", user}}, Json{{"blocks_dirty", false}});
}

// The way to read the round: a dirty one is planned first, so callers see current blocks of all
// statuses in queue order. A reader that selects the blocks directly would get the stale plan.
Json cycleRoundBlocks(CallContext& ctx, const std::string& user) {
  Json prefs = cyclePrefs(ctx, user);
  if (cycleRowBool(prefs, "blocks_dirty")) {
    cycleRebuildBlocks(ctx, user, prefs);
    // Read again so the round number used in the select comes from the row as it stands after the
    // rebuild.
    prefs = cyclePrefs(ctx, user);
  }
  return cycleSorted(
      ctx.select("study_cycle_blocks",
                 Json{{"user_id", user}, {"round_number", cycleRowInt(prefs, "round_number", 1)}}));
}

Json cycleBlockJson(CallContext& ctx, const Json& b,
                    const std::map<std::string, CycleTopicRef>& idx) {
  // Shared by the round, the agenda and the top priority, so a block looks the same in all three.
  // Stored _ms values go out as ISO text, and `undoable` is judged at the moment of the call, not
  // stored.
  Json out{
      {"id", b["id"]},
      {"display_order", b["display_order"]},
      {"kind", b["kind"]},
      {"intent", b["intent"]},
      {"note", b["note"]},
      {"status", b["status"]},
      {"planned_seconds", b["planned_seconds"]},
      {"actual_seconds", b["actual_seconds"]},
      {"timer_seconds", b["timer_seconds"]},
      {"skip_count", b["skip_count"]},
      {"is_commitment", cycleRowBool(b, "is_commitment")},
      {"topic_implicit", false},
      {"completed_at", b["completed_ms"].is_number()
                           ? Json(Backend::isoSecondsFromMs(b["completed_ms"].get<long long>()))
                           : Json(nullptr)},
      {"undoable", b["completed_ms"].is_number() &&
                       ctx.nowMs() - b["completed_ms"].get<long long>() < kCycleUndoMs},
      {"checkin_pending", b["checkin_pending"]},
      {"checkin_reason", b["checkin_reason"]},
      {"origin", "round"}};
  // The topic, subject and group fields appear only when the topic is in the index. For a block
  // without an entry these keys are left out.
  auto it = idx.find(cycleRowText(b, "topic_id"));
  if (it != idx.end()) {
    out["topic_id"] = it->second.topic["id"];
    out["topic_name"] = it->second.topic["name"];
    out["subject_id"] = it->second.subject["id"];
    out["subject_name"] = it->second.subject["name"];
    out["group_id"] = it->second.group["id"];
    out["group_label"] = it->second.group["label"];
    out["group_color"] = it->second.group["color_hex"];
    out["group_icon"] = it->second.group["icon_name"];
  }
  return out;
}

// The first pending block in queue order decides, since the planner has already put weight and
// difficulty into that order. Nothing is ranked here, and the ratio returned is information about
// the choice, not its cause.
Json cycleTopPriority(CallContext& ctx, const std::string& user) {
  auto idx = cycleTopicIndex(ctx, user);
  Json blocks = cycleRoundBlocks(ctx, user);
  for (const Json& b : blocks) {
    if (cycleRowText(b, "status") != "pending") continue;
    auto it = idx.find(cycleRowText(b, "topic_id"));
    if (it == idx.end()) continue;
    // These tallies cover the chosen topic's blocks over the whole round, skipped ones included in
    // the total.
    long long total = 0, done = 0;
    for (const Json& o : blocks)
      if (o["topic_id"] == b["topic_id"]) {
        ++total;
        if (cycleRowText(o, "status") == "done") ++done;
      }
    Json next = cycleBlockJson(ctx, b, idx);
    next["total_blocks"] = total;
    next["done_blocks"] = done;
    // Takes the chosen block's length for all blocks of the topic. Four blocks of 3000 give a
    // target of 12000, and with 3000 studied the deficit is 1 - 3000 / 12000 = 0.75. It goes below
    // 0 when more was studied than planned.
    const long long target = total * cycleRowInt(b, "planned_seconds", 3000);
    long long invested = 0;
    for (const Json& o : blocks)
      if (o["topic_id"] == b["topic_id"]) invested += cycleRowInt(o, "actual_seconds");
    return Json{{"topic_id", it->second.topic["id"]},
                {"topic_name", it->second.topic["name"]},
                {"subject_name", it->second.subject["name"]},
                {"group_id", it->second.group["id"]},
                {"group_label", it->second.group["label"]},
                {"group_color", it->second.group["color_hex"]},
                {"target_seconds_week", target},
                {"invested_seconds_week", invested},
                {"deficit_ratio", target > 0 ? 1.0 - double(invested) / double(target) : 0.0},
                {"next_block", next},
                {"topic_implicit", false}};
  }
  // Nothing pending, or no pending block with a known topic: the client gets null.
  return nullptr;
}

Json cycleAvailabilityJson(CallContext& ctx, const std::string& user) {
  Json out = Json::array();
  Json rows = ctx.select("study_cycle_availability", Json{{"user_id", user}});
  // The weekday is the order the client shows, and nothing in the select asks for it.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return cycleRowInt(a, "weekday") < cycleRowInt(b, "weekday");
  });
  for (const Json& d : rows)
    out.push_back(Json{{"weekday", d["weekday"]}, {"minutes", d["minutes"]}});
  return out;
}

Json cycleCommitmentsJson(CallContext& ctx, const std::string& user) {
  // One select for the names instead of one per commitment. An exam event finds no name and the
  // bracket lookup gives it an empty one.
  std::map<std::string, std::string> subjectNames;
  for (const Json& s : ctx.select("study_cycle_subjects", Json{{"user_id", user}}))
    subjectNames[cycleRowText(s, "id")] = cycleRowText(s, "name");
  Json out = Json::array();
  Json rows = ctx.select("study_cycle_commitments", Json{{"user_id", user}});
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return cycleRowInt(a, "weekday") < cycleRowInt(b, "weekday");
  });
  for (const Json& c : rows)
    out.push_back(Json{{"id", c["id"]},
                       {"subject_id", c["subject_id"]},
                       {"subject_name", subjectNames[cycleRowText(c, "subject_id")]},
                       {"group_id", c["group_id"]},
                       {"weekday", c["weekday"]},
                       {"minutes", c["minutes"]},
                       {"intent", c["intent"]},
                       {"frequency", c["frequency"]},
                       {"is_exam", c["is_exam"]}});
  return out;
}

// The time one pass over the topic takes, by its size.
long long cycleSizeSeconds(const Json& topic) {
  // Sizes 1 to 4 stand for 1, 2, 3 and 5 hours. The clamp keeps a stray stored size inside the
  // table, and a topic without a size counts as 2 hours. The scope, the coverage and the end of a
  // pass all measure with this function.
  static constexpr long long kSeconds[] = {3600, 7200, 10800, 18000};
  return kSeconds[std::clamp(cycleRowInt(topic, "size", 2), 1LL, 4LL) - 1];
}

// The next ENEM's first day as the backend estimates it: the first Sunday of November, this year's
// while it has not passed, else next year's.
long long cycleNextEnemDay(long long today) {
  // The year is taken from the Brasília date, so on New Year's Eve the estimate does not jump
  // ahead with UTC.
  int y = 0, m = 0, d = 0;
  std::sscanf(brasiliaDateIso(today).c_str(), "%4d-%2d-%2d", &y, &m, &d);
  // The inner loop moves forward at most six days: when the 1st is a Monday it stops on the 7th.
  // On the exam day itself this year's date still counts, and from the next day on the estimate is
  // next year's.
  for (int year : {y, y + 1}) {
    long long day = brasiliaDayOfDate(year, 11, 1);
    while ((day + 4) % 7 != 0) ++day;  // 0 is Sunday (day 0 was a Thursday)
    if (day >= today) return day;
  }
  // Next year's November cannot lie before today, so the loop has returned by now. The line gives
  // the function a value on every path.
  return today;
}

// The group's phase by the days left to its exam: the week of the exam, the last month, the two
// months before it, and the base before that.
const char* cyclePhase(std::optional<long long> days) {
  // The limits belong to the nearer phase: 7 days is still "vespera" and 8 is "reta_final", 30 is
  // "reta_final" and 31 "consolidacao", 60 "consolidacao" and 61 "base". The day of the exam, 0,
  // is "vespera", and a date gone by reads like no date.
  if (!days || *days < 0) return "sem_data";
  if (*days <= 7) return "vespera";
  if (*days <= 30) return "reta_final";
  if (*days <= 60) return "consolidacao";
  return "base";
}

// How much of a dated planned group's syllabus fits before the exam at the plan's weekly pace and
// at the pace of the last four weeks. Which topics are left out is the round's own decision
// (kept on the topics when the round is planned).
Json cycleCoverage(const Json& group, std::optional<long long> days, long long recentSeconds,
                   long long recentBlocks) {
  // Works on the JSON that cycleState has built, where topics carry size_seconds, and not on table
  // rows. It must therefore be called when the group's subjects and target are complete.
  long long total = 0, studied = 0;
  for (const Json& s : group["subjects"]) {
    if (cycleRowBool(s, "is_exam")) continue;
    for (const Json& t : s["topics"]) {
      if (cycleRowBool(t, "is_archived")) continue;
      const long long size = cycleRowInt(t, "size_seconds", 7200);
      // A learned topic counts with its whole size, as in cycleTopicRemaining, so what is studied
      // here and what the scope still needs add up to the same total.
      const bool learned =
          cycleRowText(t, "mastery_state") != "novo" || cycleRowInt(t, "passes_completed") > 0;
      const long long done = learned ? size : std::clamp(cycleRowInt(t, "pass_seconds"), 0LL, size);
      total = addSaturated(total, size);
      studied = addSaturated(studied, done);
    }
  }
  Json coverage{{"total_seconds", total},
                {"covered_seconds", 0},
                {"plan_ratio", nullptr},
                {"real_ratio", nullptr},
                {"real_blocks_week", double(recentBlocks) / 4.0}};
  // The ratios stay null when there is no date ahead, no syllabus or no plan toward a date. The
  // client can then tell "not applicable" from a ratio of 0.
  if (!days || *days < 0 || total <= 0 || cycleRowText(group, "mode") != "planejado")
    return coverage;
  // With 21 days left and a target of 36000 a week, the plan adds 108000 seconds. If 20000 of a
  // 200000 syllabus is studied, 128000 is covered and plan_ratio is 0.64. The cap at `total` keeps
  // the ratio at 1 or below.
  const double weeks = double(*days) / 7.0;
  const long long capacity =
      std::llround(double(cycleRowInt(group, "target_seconds_week")) * weeks);
  const long long covered = std::min(total, addSaturated(studied, capacity));
  coverage["covered_seconds"] = covered;
  coverage["plan_ratio"] = double(covered) / double(total);
  // The same sum at the pace really kept: 72000 seconds in four weeks is 18000 a week, which over
  // three weeks adds 54000 to the 20000 and gives 0.37. With nothing studied lately the ratio
  // stays null instead of showing only the past.
  if (recentSeconds > 0)
    coverage["real_ratio"] =
        std::min(1.0, (double(studied) + double(recentSeconds) / 4.0 * weeks) / double(total));
  return coverage;
}

// Where her study day starts: her first window today, else 08:00.
long long cycleDayStartMinute(CallContext& ctx, const std::string& user) {
  const long long today = brasiliaDayIndex(ctx.nowMs());
  // -1 means none found yet, because 0 is a valid start at midnight. 480 is 08:00 in minutes.
  long long first = -1;
  for (const Json& w :
       ctx.select("user_study_windows", Json{{"user_id", user}, {"weekday", (today + 4) % 7}}))
    if (first < 0 || cycleRowInt(w, "start_minute") < first) first = cycleRowInt(w, "start_minute");
  return first >= 0 ? first : 480;
}

// Order matters here: the round is read first, which may rebuild it and rewrite the topics'
// in_scope, and only then are topics and preferences read for the reply. The loops below collect
// figures by topic, and the group loop then sums them upward to subjects and groups.
Json cycleState(CallContext& ctx, const std::string& user) {
  Json prefs = cyclePrefs(ctx, user);
  Json blocks = cycleRoundBlocks(ctx, user);
  // Taken before the round was read, the first copy may predate a rebuild. The reply is built from
  // this one.
  prefs = cyclePrefs(ctx, user);
  const long long now = ctx.nowMs();
  const long long today = brasiliaDayIndex(now);
  // Weeks start on Sunday (1970-01-01, day 0, was a Thursday).
  const long long weekStartDay = today - ((today + 4) % 7);

  std::map<std::string, std::pair<long long, long long>> topicRound;  // blocks, done
  std::map<std::string, long long> topicPlannedSeconds;  // the round's share of each topic
  // The keys bear the names of the block statuses, so summary[st] finds a counter that is already
  // 0. A new status would need its key here before the first block carries it.
  Json summary{{"total", 0},           {"pending", 0},      {"done", 0},      {"skipped", 0},
               {"planned_seconds", 0}, {"done_seconds", 0}, {"timer_done", 0}};
  for (const Json& b : blocks) {
    const std::string st = cycleRowText(b, "status");
    summary["total"] = summary["total"].get<long long>() + 1;
    summary[st] = summary[st].get<long long>() + 1;
    summary["planned_seconds"] =
        summary["planned_seconds"].get<long long>() + cycleRowInt(b, "planned_seconds");
    auto& tr = topicRound[cycleRowText(b, "topic_id")];
    ++tr.first;
    topicPlannedSeconds[cycleRowText(b, "topic_id")] += cycleRowInt(b, "planned_seconds");
    if (st == "done") {
      ++tr.second;
      summary["done_seconds"] =
          summary["done_seconds"].get<long long>() + cycleRowInt(b, "actual_seconds");
      // The 60 % test in whole numbers, avoiding a division: of 3000 planned seconds, 1800 counts
      // as done with the timer and 1799 does not. cycleDoneWithTimer applies the same rule when a
      // round is paid.
      if (cycleRowInt(b, "timer_seconds") * 10 >= cycleRowInt(b, "planned_seconds") * 6)
        summary["timer_done"] = summary["timer_done"].get<long long>() + 1;
    }
  }

  // What each topic got this week (from Sunday on the Brasília clock) and in the last four
  // weeks: the blocks done, by their completion, and the study entered by hand, by its day.
  struct TopicWeek {
    // The first three cover the calendar week from Sunday, the last two a rolling 28 days. A study
    // on Saturday leaves the former the next day but stays in the latter.
    long long invested = 0, manual = 0, sessions = 0, recentSeconds = 0, recentBlocks = 0;
  };
  std::map<std::string, TopicWeek> topicWeek;
  // A day index times a day gives midnight as if in UTC, and taking the offset away turns it into
  // the instant of midnight in Brasília.
  const long long weekStartMs = weekStartDay * kDayMs - kBrasiliaOffsetMs;
  const long long recentMs = now - 28 * kDayMs;
  // One query from the earlier of the two limits serves both sums, and the tests inside sort each
  // block into the spans it belongs to. It reads done blocks of all rounds, unlike `blocks`,
  // because a week can cross rounds.
  for (const Json& b : ctx.selectWhere("study_cycle_blocks",
                                       "user_id = ? AND status = 'done' AND completed_ms >= ?",
                                       {user, std::min(weekStartMs, recentMs)})) {
    TopicWeek& w = topicWeek[cycleRowText(b, "topic_id")];
    const long long at = cycleRowInt(b, "completed_ms");
    const long long seconds = std::max(0LL, cycleRowInt(b, "actual_seconds"));
    if (at >= weekStartMs) {
      w.invested = addSaturated(w.invested, seconds);
      // What the timer did not measure of a done block counts as entered by hand. A block planned
      // for 3000 and timed for 1000 adds 2000 here, and one the timer overran adds 0.
      w.manual = addSaturated(w.manual, std::max(0LL, seconds - cycleRowInt(b, "timer_seconds")));
      ++w.sessions;
    }
    if (at >= recentMs) {
      w.recentSeconds = addSaturated(w.recentSeconds, seconds);
      ++w.recentBlocks;
    }
  }
  // Entries lie on the day they were studied, not the day they were typed in, so one added today
  // for last Saturday does not count in this week.
  for (const Json& e : ctx.select("study_cycle_manual_entries", Json{{"user_id", user}})) {
    TopicWeek& w = topicWeek[cycleRowText(e, "topic_id")];
    const long long at = cycleRowInt(e, "studied_ms");
    const long long seconds = std::max(0LL, cycleRowInt(e, "minutes")) * 60;
    if (at >= weekStartMs) {
      w.invested = addSaturated(w.invested, seconds);
      w.manual = addSaturated(w.manual, seconds);
      ++w.sessions;
    }
    // recentBlocks is not raised here: real_blocks_week speaks of blocks, while the real pace in
    // seconds includes study entered by hand.
    if (at >= recentMs) w.recentSeconds = addSaturated(w.recentSeconds, seconds);
  }
  // Blocks postponed twice or more this round, by topic: a subject that keeps them is a struggle.
  std::map<std::string, long long> topicPostponed;
  // Counts blocks, not postponements: a block skipped three times and out of the round adds one,
  // like a block postponed twice. Two such blocks in a subject mark it as struggling.
  for (const Json& b : blocks)
    if (cycleRowInt(b, "skip_count") >= 2) ++topicPostponed[cycleRowText(b, "topic_id")];

  // The blocks each subject of the scheduled groups should get this round by its weight, as the
  // planner shares the pool, before rounding.
  const long long pool = cyclePoolMinutes(ctx, user);
  // The same default and floor as in cycleRebuildBlocks, so expected and planned blocks are
  // measured with one length.
  const long long prefBlock = std::max(5LL, cycleRowInt(prefs, "block_minutes", 50));
  double weightTotal = 0;
  long long lockedPool = 0, floorMinutes = 0;
  {
    for (const Json& g : ctx.select("study_cycle_groups", Json{{"user_id", user}})) {
      if (!cycleRowBool(g, "is_active") || cycleRowText(g, "mode") == "lista") continue;
      for (const Json& s : ctx.select("study_cycle_subjects", Json{{"group_id", g["id"]}})) {
        if (cycleRowBool(s, "is_exam")) continue;
        const long long locked = cycleRowInt(s, "locked_minutes_week", 0);
        lockedPool += std::max(0LL, locked);
        // Every subject gets a block a round at least.
        floorMinutes += cycleRowInt(s, "block_minutes", prefBlock);
        // Locked subjects add no weight, as in the planner, because their time has been taken from
        // the pool already.
        if (locked <= 0)
          weightTotal += double(cycleRowInt(g, "weight", 6)) * double(cycleRowInt(s, "weight", 6)) *
                         double(cycleRowInt(s, "difficulty", 6));
      }
    }
  }
  const long long sharedPool = std::max(0LL, pool - lockedPool);

  Json groups = Json::array();
  long long active = 0, lockedTotal = 0;
  Json totals{{"target_seconds_week", 0},
              {"invested_seconds_week", 0},
              {"topics_behind", 0},
              {"topics_done", 0}};
  for (const Json& g : cycleSorted(ctx.select("study_cycle_groups", Json{{"user_id", user}}))) {
    if (cycleRowBool(g, "is_active")) ++active;
    const bool scheduled = cycleRowBool(g, "is_active") && cycleRowText(g, "mode") != "lista";
    Json subjects = Json::array();
    long long groupTarget = 0, groupInvested = 0, neverStudied = 0, groupRecentSeconds = 0,
              groupRecentBlocks = 0;
    bool secondPhase = false;
    for (const Json& s :
         cycleSorted(ctx.select("study_cycle_subjects", Json{{"group_id", g["id"]}}))) {
      Json topics = Json::array();
      long long subjectRound = 0, subjectSeconds = 0, subjectInvested = 0, postponed = 0,
                relearning = 0;
      for (const Json& t :
           cycleSorted(ctx.select("study_cycle_topics", Json{{"subject_id", s["id"]}}))) {
        const std::string tid = cycleRowText(t, "id");
        // Bracket lookups on these maps give zeros for a topic that has no block or no study, so
        // no test is needed. They may insert entries, which leaves the reference `tw` valid, since
        // std::map does not move its elements.
        auto tr = topicRound[tid];
        const TopicWeek& tw = topicWeek[tid];
        // The target is what the round plans for the topic. A topic without a block this round has
        // a target of 0 and is counted neither as done nor as behind.
        const long long target = topicPlannedSeconds[tid];
        subjectRound += tr.first;
        subjectSeconds += target;
        subjectInvested = addSaturated(subjectInvested, tw.invested);
        groupRecentSeconds = addSaturated(groupRecentSeconds, tw.recentSeconds);
        groupRecentBlocks += tw.recentBlocks;
        postponed += topicPostponed[tid];
        const long long sizeSeconds = cycleSizeSeconds(t);
        const std::string mastery = cycleRowText(t, "mastery_state");
        const bool visible = !cycleRowBool(t, "is_archived");
        const bool relearn = cycleRowBool(t, "relearn");
        if (relearn) ++relearning;
        // The total alone could lag behind a study of this week, so both have to be empty before
        // the topic counts as not studied.
        if (visible && cycleRowInt(t, "invested_seconds_total") <= 0 && tw.invested <= 0)
          ++neverStudied;
        // Only topics the round asks for are judged, and only in scheduled groups: a topic of an
        // archived group is not behind.
        if (visible && scheduled && target > 0) {
          if (tw.invested >= target)
            totals["topics_done"] = totals["topics_done"].get<long long>() + 1;
          else
            totals["topics_behind"] = totals["topics_behind"].get<long long>() + 1;
        }
        // The pass actually took longer or shorter than its size says: from one full pass on.
        double sizeFactor = 1.0;
        // Compares all the time spent with what the passes should have taken: one finished pass of
        // 7200, 10800 seconds spent and nothing in the current pass give 1.5. Before the first
        // full pass there is nothing to compare and it stays 1. The clamp keeps one odd topic
        // within half to double.
        const long long passes = cycleRowInt(t, "passes_completed");
        if (passes > 0 && cycleRowInt(t, "invested_seconds_total") > 0)
          sizeFactor = std::clamp(double(cycleRowInt(t, "invested_seconds_total")) /
                                      double(passes * sizeSeconds + cycleRowInt(t, "pass_seconds")),
                                  0.5, 2.0);
        Json reviewDue = nullptr;
        // Two weeks after the last study of any kind. Topics still being learned have no review
        // date, since their next block comes from the round.
        if ((mastery == "aprendido" || mastery == "dominado") && t["last_studied_ms"].is_number())
          reviewDue =
              Backend::isoSecondsFromMs(t["last_studied_ms"].get<long long>() + 14 * kDayMs);
        topics.push_back(
            Json{{"id", t["id"]},
                 {"name", t["name"]},
                 {"size", t["size"]},
                 {"priority", t["priority"]},
                 {"display_order", t["display_order"]},
                 {"target_seconds_week", target},
                 {"invested_seconds_week", tw.invested},
                 {"manual_seconds_week", tw.manual},
                 {"sessions_count_week", tw.sessions},
                 {"invested_seconds_total", t["invested_seconds_total"]},
                 {"last_studied_at",
                  t["last_studied_ms"].is_number()
                      ? Json(Backend::isoSecondsFromMs(t["last_studied_ms"].get<long long>()))
                      : Json(nullptr)},
                 {"mastery_state", t["mastery_state"]},
                 {"in_scope_current", cycleRowBool(t, "in_scope")},
                 {"next_review_due", reviewDue},
                 {"pass_seconds", t["pass_seconds"]},
                 {"size_seconds", sizeSeconds},
                 {"passes_completed", t["passes_completed"]},
                 {"relearn", relearn},
                 {"round_blocks", tr.first},
                 {"round_blocks_done", tr.second},
                 {"note", t["note"]},
                 {"link_url", t["link_url"]},
                 {"done_at", t["done_ms"].is_number()
                                 ? Json(Backend::isoSecondsFromMs(t["done_ms"].get<long long>()))
                                 : Json(nullptr)},
                 {"force_scope", cycleRowBool(t, "force_scope")},
                 {"is_implicit", false},
                 {"is_archived", t["is_archived"]},
                 {"in_progress", mastery != "dominado" && cycleRowInt(t, "pass_seconds") > 0},
                 {"weak", relearn},
                 {"size_factor", sizeFactor}});
      }
      double expected = 0;
      // Shown beside the blocks really planned, so it stays unrounded to whole blocks: a lock of
      // 240 minutes at 50 a block expects 4.8. A subject outside the schedule expects 0.
      if (scheduled && !cycleRowBool(s, "is_exam")) {
        const double minutes = double(cycleRowInt(s, "block_minutes", prefBlock));
        const long long locked = cycleRowInt(s, "locked_minutes_week", 0);
        if (locked > 0)
          expected = double(locked) / minutes;
        else if (weightTotal > 0)
          expected = double(sharedPool) * double(cycleRowInt(g, "weight", 6)) *
                     double(cycleRowInt(s, "weight", 6)) * double(cycleRowInt(s, "difficulty", 6)) /
                     weightTotal / minutes;
      }
      // One subject of the second phase is enough for the group to count as a two-phase exam.
      // ask_stage below needs it.
      if (cycleRowInt(s, "exam_phase", 0) == 2) secondPhase = true;
      groupTarget = addSaturated(groupTarget, subjectSeconds);
      groupInvested = addSaturated(groupInvested, subjectInvested);
      subjects.push_back(Json{{"id", s["id"]},
                              {"name", s["name"]},
                              {"weight", s["weight"]},
                              {"difficulty", s["difficulty"]},
                              {"display_order", s["display_order"]},
                              {"target_seconds_week", subjectSeconds},
                              {"invested_seconds_week", subjectInvested},
                              {"locked_minutes_week", s["locked_minutes_week"]},
                              {"sessions_per_round", s["sessions_per_round"]},
                              {"block_minutes", s["block_minutes"]},
                              {"plan_round_blocks", subjectRound},
                              {"plan_expected_blocks", std::round(expected * 100) / 100},
                              {"exam_phase", s["exam_phase"]},
                              {"struggling", postponed >= 2 || relearning >= 2},
                              {"is_exam", s["is_exam"]},
                              {"topics", topics}});
      lockedTotal += cycleRowInt(s, "locked_minutes_week", 0);
    }
    // Groups that are archived or mere lists report their own figures but do not enter the week's
    // totals, since no one is planning time for them.
    if (scheduled) {
      totals["target_seconds_week"] = totals["target_seconds_week"].get<long long>() + groupTarget;
      totals["invested_seconds_week"] =
          totals["invested_seconds_week"].get<long long>() + groupInvested;
    }

    // The date the plan works toward: the one she set, else, for ENEM, the next exam's first
    // Sunday of November.
    Json effective;
    bool estimated = false;
    // Without a date both outputs say so and `days` is empty. cyclePhase and cycleCoverage accept
    // that case and give "sem_data" and null ratios.
    const std::optional<long long> days = cycleDaysToExam(g, today, &estimated, &effective);

    // The phase and the days left are worked out on every read from today's date and not stored,
    // so they move on by themselves. next_exam_stage stops at 2, the last stage
    // set_study_group_stage accepts.
    Json group{
        {"id", g["id"]},
        {"label", g["label"]},
        {"focus_kind", g["focus_kind"]},
        {"focus_olympiad_id", g["focus_olympiad_id"]},
        {"icon_name", g["icon_name"]},
        {"color_hex", g["color_hex"]},
        {"weight", g["weight"]},
        {"is_active", g["is_active"]},
        {"mode", g["mode"]},
        {"display_order", g["display_order"]},
        {"target_seconds_week", groupTarget},
        {"invested_seconds_week", groupInvested},
        {"subjects", subjects},
        {"exam_minutes", g["exam_minutes"]},
        {"target_date", g["target_date"]},
        {"effective_target_date", effective},
        {"target_date_estimated", estimated},
        {"topics_never_studied", neverStudied},
        {"phase", cyclePhase(days)},
        {"phase_mode", g["phase_mode"]},
        {"exam_stage", g["exam_stage"]},
        {"exam_stage_set", g["exam_stage"]},
        {"next_exam_stage", std::min(2LL, cycleRowInt(g, "exam_stage", 1) + 1)},
        // A first phase done (its date today or gone) and a second one ahead: did she pass?
        {"ask_stage", secondPhase && cycleRowInt(g, "exam_stage", 1) == 1 && days && *days <= 0}};
    // Without a date these keys are left out, not sent as null. On the exam day deadline_passed is
    // still false, since 0 is not below 0.
    if (days) {
      group["days_until_target"] = *days;
      group["deadline_passed"] = *days < 0;
    }
    // Has to come after `group` is filled: the coverage reads its subjects, its mode and its
    // weekly target.
    group["coverage"] = cycleCoverage(group, days, groupRecentSeconds, groupRecentBlocks);
    groups.push_back(group);
  }

  Json windowsRows = ctx.select("user_study_windows", Json{{"user_id", user}});
  // blocks_dirty is a plain false here because reading the round above has already rebuilt it if
  // it was due.
  Json state{
      {"week_start", brasiliaDateIso(weekStartDay)},
      {"active_groups", active},
      {"pool_minutes_week", cyclePoolMinutes(ctx, user)},
      {"availability", cycleAvailabilityJson(ctx, user)},
      {"has_windows", !windowsRows.empty()},
      {"reminder_enabled", prefs["reminder_enabled"]},
      {"reminder_hour", prefs["reminder_hour"]},
      {"reminder_mode", prefs["reminder_mode"]},
      {"flexible_schedule", prefs["flexible_schedule"]},
      {"today_minutes", prefs["today_minutes"]},
      {"sync_timer_goal", prefs["sync_timer_goal"]},
      {"block_minutes", prefs["block_minutes"]},
      {"break_minutes", prefs["break_minutes"]},
      {"review_minutes", prefs["review_minutes"]},
      {"session_group_blocks", prefs["session_group_blocks"]},
      {"locked_minutes_total", lockedTotal},
      // Locks are requests: past the week's pool the planner scales them all down.
      {"locks_over_subscribed", lockedTotal > cyclePoolMinutes(ctx, user)},
      {"floors_over_subscribed", pool > 0 && floorMinutes > pool},
      {"day_start_minute", cycleDayStartMinute(ctx, user)},
      {"totals", totals},
      {"blocks_dirty", false},
      {"blocks", summary},
      {"top_priority", cycleTopPriority(ctx, user)},
      {"groups", groups},
      {"round",
       Json{{"id", "round-" + std::to_string(cycleRowInt(prefs, "round_number", 1))},
            {"number", prefs["round_number"]},
            {"started_at", Backend::isoSecondsFromMs(cycleRowInt(prefs, "round_started_ms"))}}},
      {"rounds_completed", prefs["rounds_completed"]},
      {"last_activity_at",
       prefs["last_activity_ms"].is_number()
           ? Json(Backend::isoSecondsFromMs(prefs["last_activity_ms"].get<long long>()))
           : Json(nullptr)},
      {"commitments", cycleCommitmentsJson(ctx, user)}};
  // The fingerprint covers everything but itself, so an unchanged cycle is not sent again.
  gchar* fp = g_compute_checksum_for_string(G_CHECKSUM_SHA1, state.dump().c_str(), -1);
  // The first 16 of SHA-1's 40 hex digits are enough to notice a change. The checksum is a string
  // owned by the caller, so it is copied and then released with g_free.
  state["fp"] = std::string(fp).substr(0, 16);
  g_free(fp);
  return state;
}

// Today's agenda. Her minutes today are her override when she set one, else her windows' time,
// else (a flexible week) the minutes she gave this weekday; none of them is a rest day. Pending
// blocks fill those minutes: in today's windows from now on with their times; on a day without
// windows as today's, at no set time; and what no window holds any more as unscheduled.
Json cycleToday(CallContext& ctx, const std::string& user) {
  // Built before the round is read. A rebuild in the next line changes only the topics' in_scope,
  // which cycleBlockJson does not use.
  auto idx = cycleTopicIndex(ctx, user);
  Json blocks = cycleRoundBlocks(ctx, user);
  Json prefs = cyclePrefs(ctx, user);
  const long long now = ctx.nowMs();
  const long long today = brasiliaDayIndex(now);
  const long long weekday = (today + 4) % 7;
  // Minutes since midnight in Brasília, 0 to 1439, on the same scale as the windows' start and
  // end.
  const long long nowMinute = (now + kBrasiliaOffsetMs - today * kDayMs) / 60'000;
  const long long breakMinutes = std::clamp(cycleRowInt(prefs, "break_minutes", 10), 0LL, 60LL);
  Json windows = Json::array();
  long long windowMinutes = 0, remaining = 0;
  bool over = true;
  std::vector<std::pair<long long, long long>> spans;
  // For each window, its full length goes into the day's minutes and only the part after now into
  // what is left. For 19:00 to 22:00 at 20:00 that is 180 and 120.
  for (const Json& w :
       ctx.select("user_study_windows", Json{{"user_id", user}, {"weekday", weekday}})) {
    windows.push_back(Json{{"weekday", w["weekday"]},
                           {"start_minute", w["start_minute"]},
                           {"end_minute", w["end_minute"]},
                           {"label", w["label"]}});
    long long s = cycleRowInt(w, "start_minute"), e = cycleRowInt(w, "end_minute");
    windowMinutes += std::max(0LL, e - s);
    remaining += std::max(0LL, e - std::max(s, nowMinute));
    // `over` survives only if no window ends later than now. With no window at all it also stays
    // true, which is why the reply tests for windows besides it.
    if (e > nowMinute) over = false;
    spans.push_back({s, e});
  }
  // Asks for windows on any weekday. A student with windows on other days only has a day off
  // today, and the weekday minutes are not consulted to fill it.
  const bool hasWindows = !ctx.select("user_study_windows", Json{{"user_id", user}}).empty();
  long long available = windowMinutes;
  // The override goes before windows and weekday minutes. An override of 0 is a number like any
  // other and makes today a rest day.
  if (prefs["today_minutes"].is_number()) {
    available = std::clamp(prefs["today_minutes"].get<long long>(), 0LL, 1440LL);
  } else if (!hasWindows) {
    available = 0;
    for (const Json& d :
         ctx.select("study_cycle_availability", Json{{"user_id", user}, {"weekday", weekday}}))
      available = std::clamp(cycleRowInt(d, "minutes"), 0LL, 1440LL);
  }
  // The walk below only moves forward, so the windows have to be in order of their start.
  std::sort(spans.begin(), spans.end());
  Json agenda = Json::array(), doneToday = Json::array(), checkins = Json::array();
  long long doneSeconds = 0, planned = 0;
  size_t span = 0;
  // Starts at the first window or, inside it, at the present minute: nothing is scheduled in the
  // past.
  long long cursor = spans.empty() ? 0 : std::max(spans[0].first, nowMinute);
  for (const Json& b : blocks) {
    const std::string st = cycleRowText(b, "status");
    Json item = cycleBlockJson(ctx, b, idx);
    if (st == "done") {
      // A block done on another day of the same round takes nothing from today's minutes. Its
      // check-in is still offered below, whatever the day, until it is answered or dismissed.
      if (b["completed_ms"].is_number() &&
          brasiliaDayIndex(b["completed_ms"].get<long long>()) == today) {
        doneSeconds += cycleRowInt(b, "actual_seconds");
        doneToday.push_back(item);
      }
      if (cycleRowBool(b, "checkin_pending"))
        checkins.push_back(Json{{"block_id", b["id"]},
                                {"topic_name", item["topic_name"]},
                                {"subject_name", item["subject_name"]},
                                {"group_color", item["group_color"]},
                                {"kind", cycleRowText(b, "kind")},
                                {"reason", b["checkin_reason"]}});
      continue;
    }
    if (st != "pending") continue;
    const long long len = cycleRowInt(b, "planned_seconds", 3000) / 60;
    // Today's minutes hold it or they do not: past them the day's agenda ends.
    if (planned + doneSeconds / 60 + len > available) break;
    // A block is not divided between windows. With the cursor at 1170, a block of 50 and a window
    // ending at 1200, it moves to the next window's start. Windows left behind are not revisited,
    // even if a shorter block later would have fitted.
    while (span < spans.size() && cursor + len > spans[span].second) {
      if (++span < spans.size()) cursor = std::max(spans[span].first, nowMinute);
    }
    item["start_minute"] = nullptr;
    item["end_minute"] = nullptr;
    if (span < spans.size()) {
      item["start_minute"] = cursor;
      item["end_minute"] = cursor + len;
      item["scheduled"] = true;
      // Only the first block on the agenda can be the current one, and only if it starts within a
      // minute from now.
      item["is_now"] = agenda.empty() && cursor <= nowMinute + 1;
      // The break moves the clock time of the next block but is not counted in `planned`: breaks
      // use up the window, not the minutes of study.
      cursor += len + breakMinutes;
    } else {
      // No window of today holds it: today's, at no set time; on a day of windows, unscheduled.
      item["scheduled"] = spans.empty();
      item["is_now"] = agenda.empty();
    }
    planned += len;
    agenda.push_back(item);
  }
  // Still to study today: her minutes less what she did, and no more than her windows have left.
  const long long toStudy = std::max(0LL, available - doneSeconds / 60);
  // (her own minutes of today stand apart from the windows).
  remaining =
      spans.empty() || prefs["today_minutes"].is_number() ? toStudy : std::min(remaining, toStudy);
  // is_rest_day follows from the minutes alone, so a day with windows and an override of 0 is a
  // rest day, and its windows are still listed.
  return Json{{"today", brasiliaDateIso(today)},
              {"weekday", weekday},
              {"is_rest_day", available <= 0},
              {"available_minutes", available},
              {"remaining_minutes_today", remaining},
              {"windows_over", !windows.empty() && over},
              {"flexible", prefs["flexible_schedule"]},
              {"today_override", prefs["today_minutes"]},
              {"windows", windows},
              {"agenda", agenda},
              {"done_today", doneToday},
              {"done_seconds_today", doneSeconds},
              {"exam_notices", Json::array()},
              {"checkins", checkins},
              {"break_minutes", breakMinutes},
              {"now_minute", nowMinute}};
}

// A default block longer than the longest study day is cut to the longest length that fits.
Json cycleFitBlock(CallContext& ctx, const std::string& user,
                   const std::map<long long, long long>& dayMinutes) {
  // Takes the total minutes of each day, so two short windows on a day count together. The object
  // returned is the start of the caller's reply, and block_adjusted_from is in it only when the
  // length changed.
  Json prefs = cyclePrefs(ctx, user);
  const long long current = cycleRowInt(prefs, "block_minutes", 50);
  long long longest = 0;
  for (const auto& [day, minutes] : dayMinutes) longest = std::max(longest, minutes);
  // A week with no time at all is no reason to shorten the block, and neither is a length that
  // fits.
  if (longest <= 0 || current <= longest) return Json{{"block_minutes", current}};
  long long fitted = 25;
  // The lengths rise, so the last one that fits stays: for a longest day of 40 minutes a block of
  // 50 becomes 30. If not even 25 fits, 25 is kept as the shortest length there is.
  for (long long len : {25LL, 30LL, 45LL, 50LL, 60LL, 90LL})
    if (len <= longest) fitted = len;
  if (fitted == current) return Json{{"block_minutes", current}};
  ctx.update("study_cycle_preferences", Json{{"user_id", user}},
             Json{{"block_minutes", fitted}, {"blocks_dirty", true}});
  return Json{{"block_adjusted_from", current}, {"block_minutes", fitted}};
}

Json cycleOwnedBlock(CallContext& ctx, const std::string& user, const Json& p) {
  // Looks for the id and the owner together, so another student's block and one that does not
  // exist give the same block_not_found. The procedures rely on this as their only ownership test
  // and may afterwards update by id alone.
  Json rows =
      ctx.select("study_cycle_blocks", Json{{"id", cycleText(p, "p_block_id")}, {"user_id", user}});
  if (rows.empty()) raise("block_not_found");
  return rows[0];
}

// Marks study, not use: completing a block and entering study by hand call it, while skipping and
// editing do not.
void cycleTouch(CallContext& ctx, const std::string& user) {
  ctx.update("study_cycle_preferences", Json{{"user_id", user}},
             Json{{"last_activity_ms", ctx.nowMs()}});
}

// XP for study time comes from the timer alone, which pays its sessions by its own rules: a
// credit of the cycle (a block done, a manual entry) pays no minute XP, so that time registered
// by hand earns none and time studied with the timer is never paid twice. On top, a round that
// closes pays 5 XP for each of its blocks the timer measured (at least 60 % of the plan), once
// per round; a round reset closes without counting and pays nothing. A topic mastered pays
// once, ever.
// Rounds pay at most 320 XP a Brasília day: 64 blocks measured for 15 minutes each, the 16 h
// the timer itself pays in a day, however many sessions a client sends.
constexpr long long kCycleRoundXpPerTimedBlock = 5;
constexpr long long kCycleRoundXpPerDay = 320;
// A topic mastered by a timed pass pays this once, ever.
constexpr long long kCycleMasteryXp = 15;

// What closed rounds have paid the student on the Brasília day under way.
long long cycleRoundXpToday(CallContext& ctx, const std::string& user) {
  // The instant of today's midnight in Brasília, so the daily ceiling starts anew at local
  // midnight.
  const long long dayStart = brasiliaDayIndex(ctx.nowMs()) * kDayMs - kBrasiliaOffsetMs;
  long long paid = 0;
  // The source text must be the same that complete_study_block gives to creditXp, otherwise the
  // sum stays 0 and the daily ceiling no longer holds.
  for (const Json& line : ctx.selectWhere("xp_credits",
                                          "user_id = ? AND source = 'study_round' AND "
                                          "credited_ms >= ?",
                                          {user, dayStart}))
    paid = addSaturated(paid, std::max(0LL, cycleRowInt(line, "xp")));
  return paid;
}

// The rule complete_study_block applies to the block at hand, put here as a function for counting
// the timed blocks of a whole round from their rows.
bool cycleDoneWithTimer(const Json& b) {
  return cycleRowText(b, "status") == "done" &&
         cycleRowInt(b, "timer_seconds") * 10 >= cycleRowInt(b, "planned_seconds", 3000) * 6;
}

// The reply's full set of fields at rest. A manual entry sends it with xp 0 as it stands, and
// complete_study_block fills in what happened. Minutes are cut, not rounded: 119 seconds count as
// 1.
Json cycleCredit(long long seconds, bool manual) {
  return Json{{"minutes", seconds / 60}, {"xp", 0},          {"is_manual", manual},
              {"pass_completed", false}, {"mastered_xp", 0}, {"mastery_counted", false},
              {"round_closed", false},   {"round_xp", 0}};
}

// The lengths a study block may be given (the preference's, a subject's, a new or edited block).
bool cycleBlockLength(long long minutes) {
  // The same list serves cycleFitBlock. A length added to one belongs in the other too, or the
  // fitting would choose a length the procedures refuse, or overlook one they accept.
  for (long long len : {25LL, 30LL, 45LL, 50LL, 60LL, 90LL})
    if (minutes == len) return true;
  return false;
}

// A single block of the round is edited to 15..120 minutes and extended by 15..60: its time is
// paid by the timer alone, whatever its length, and the round's XP is bounded by the day.
constexpr long long kCycleBlockMinMinutes = 15;
constexpr long long kCycleBlockMaxMinutes = 120;
// The upper limit for a block added to the round. Editing an existing block goes up to
// kCycleBlockMaxMinutes.
constexpr long long kCycleExtraMaxMinutes = 60;

// What the timer measured of the block: the student's focus sessions saved for it (her breaks
// are no study) that no other block has counted. Each is claimed for this block as it is done.
long long cycleClaimTimerSeconds(CallContext& ctx, const std::string& user,
                                 const std::string& blockId) {
  // The sessions are gathered first and the claims written after the query has finished, so the
  // table reads and the writes do not mix.
  std::vector<std::pair<std::string, long long>> sessions;
  ctx.db().each(
      "SELECT id, duration_seconds FROM timer_sessions WHERE user_id = ? AND "
      "study_cycle_block_id = ? AND activity_type NOT IN ('pausa', 'descanso')",
      {user, blockId}, [&](const Db::Row& r) {
        // Sessions with an unexpected type in a column or with no positive length are passed over,
        // so the total cannot shrink.
        if (r.isText(0) && r.isInteger(1) && r.integer(1) > 0)
          sessions.emplace_back(std::string(r.text(0)), r.integer(1));
      });
  // Frees what this block claimed before. Otherwise its own old claims would look like another
  // block's in the test below, and completing it again would count nothing.
  ctx.remove("study_cycle_block_sessions", Json{{"block_id", blockId}});
  long long total = 0;
  for (const auto& [id, seconds] : sessions) {
    // The claims are keyed by session, so a row found here belongs to another block. The session
    // is then worth nothing for this one, which keeps an hour on the timer from being counted in
    // two blocks.
    if (!ctx.select("study_cycle_block_sessions", Json{{"session_id", id}}).empty()) continue;
    ctx.insert(
        "study_cycle_block_sessions",
        Json{{"session_id", id}, {"user_id", user}, {"block_id", blockId}, {"seconds", seconds}});
    total = addSaturated(total, seconds);
  }
  return total;
}

// Minutes registered without the timer in the last 7 days: manual entries by the day they were
// studied, blocks done by hand (the part of their plan the timer did not measure) by the time
// they were done. Both draw on the one weekly limit.
long long cycleManualWeekMinutes(CallContext& ctx, const std::string& user) {
  // A rolling span back from this moment, not the calendar week: room returns bit by bit as
  // entries grow older than seven days.
  const long long since = ctx.nowMs() - 7 * kDayMs;
  long long minutes = 0;
  for (const Json& e : ctx.select("study_cycle_manual_entries", Json{{"user_id", user}}))
    if (cycleRowInt(e, "studied_ms") > since)
      minutes = addSaturated(minutes, std::max(0LL, cycleRowInt(e, "minutes")));
  long long seconds = 0;
  // A done block weighs only with the part the timer did not measure: 3000 counted and 1200 timed
  // leave 1800 seconds, or 30 minutes of the limit.
  for (const Json& b :
       ctx.selectWhere("study_cycle_blocks", "user_id = ? AND status = 'done' AND completed_ms > ?",
                       {user, since}))
    seconds = addSaturated(
        seconds, std::max(0LL, cycleRowInt(b, "actual_seconds") - cycleRowInt(b, "timer_seconds")));
  // Rounded up once, over the whole sum: three blocks with 20 untimed seconds each make one
  // minute, not three. Even a single second counts as a minute, so the limit is not undercut by
  // rounding.
  return addSaturated(minutes, (seconds + 59) / 60);
}

// Each procedure asks for the signed-in user first, checks what it was sent, then writes. Those
// that change what the planner reads end with cycleMarkDirty and leave the planning to the next
// read of the round.
void cycleRegisterProcedures(Registry& registry) {
  registry.addProcedure("get_study_cycle_state", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    Json state = cycleState(ctx, user);
    // The whole state is built before the comparison, so a match saves the transfer, not the work.
    // A client that sends no fingerprint, or an old one, gets everything.
    if (auto known = p.find("p_known_fp"); known != p.end() && *known == state["fp"])
      return Json{{"unchanged", true}, {"fp", state["fp"]}};
    return state;
  });
  registry.addProcedure("get_study_cycle_round_blocks", [](CallContext& ctx, const Json&) {
    const std::string user = ctx.requireUser();
    auto idx = cycleTopicIndex(ctx, user);
    Json out = Json::array();
    for (const Json& b : cycleRoundBlocks(ctx, user)) out.push_back(cycleBlockJson(ctx, b, idx));
    // Read after the blocks, so the round number in the reply is that of the round just listed.
    // blocks_dirty is false because listing them has rebuilt the round if needed.
    Json prefs = cyclePrefs(ctx, user);
    return Json{
        {"blocks", out},
        {"round", Json{{"id", "round-" + std::to_string(cycleRowInt(prefs, "round_number", 1))},
                       {"number", prefs["round_number"]}}},
        {"blocks_dirty", false}};
  });
  registry.addProcedure("get_study_cycle_today", [](CallContext& ctx, const Json&) {
    return cycleToday(ctx, ctx.requireUser());
  });
  registry.addProcedure("get_study_cycle_top_priority", [](CallContext& ctx, const Json&) {
    return cycleTopPriority(ctx, ctx.requireUser());
  });

  // All checks stand before the insert, so a refusal leaves no half-made group. Optional fields
  // are read a second time while the row is put together, with the same defaults as in the checks.
  registry.addProcedure("create_study_group", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string label = cycleText(p, "p_label");
    // The size is in bytes, so an accented letter takes two of the 80.
    if (label.empty() || label.size() > 80) raise("invalid_label");
    cycleCheckGroupRoom(ctx, user);
    Json existing = ctx.select("study_cycle_groups", Json{{"user_id", user}});
    std::string mode = cycleOptText(p, "p_mode").value_or("planejado");
    // The three words the planner knows. Another one would be scheduled like "rodizio", because
    // only "lista" and "planejado" are tested for by name.
    if (mode != "lista" && mode != "rodizio" && mode != "planejado") raise("invalid_mode");
    if (!cycleIsIcon(cycleOptText(p, "p_icon_name").value_or("target"))) raise("invalid_icon");
    if (!cycleIsColour(cycleOptText(p, "p_color_hex").value_or("#8B45A3"))) raise("invalid_color");
    if (auto date = cycleOptText(p, "p_target_date"); date && !cycleIsDate(*date))
      raise("invalid_date");
    Json row =
        ctx.insert("study_cycle_groups",
                   Json{{"user_id", user},
                        {"label", label},
                        {"focus_kind", cycleOptText(p, "p_focus_kind").value_or("custom")},
                        {"focus_olympiad_id", cycleOptText(p, "p_focus_olympiad_id")
                                                  ? Json(*cycleOptText(p, "p_focus_olympiad_id"))
                                                  : Json(nullptr)},
                        {"icon_name", cycleOptText(p, "p_icon_name").value_or("target")},
                        {"color_hex", cycleOptText(p, "p_color_hex").value_or("#8B45A3")},
                        {"weight", std::clamp(cycleInt(p, "p_weight", 6), 1LL, 10LL)},
                        {"is_active", true},
                        {"mode", mode},
                        {"display_order", (long long)existing.size()},
                        {"target_date", cycleOptText(p, "p_target_date")
                                            ? Json(*cycleOptText(p, "p_target_date"))
                                            : Json(nullptr)},
                        {"exam_minutes", nullptr}});
    // A new group changes every other subject's part of the pool once it has topics, so the whole
    // round is due.
    cycleMarkDirty(ctx, user);
    return Json{{"id", row["id"]}};
  });

  registry.addProcedure("set_study_group_active", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string id = cycleText(p, "p_group_id");
    Json rows = ctx.select("study_cycle_groups", Json{{"id", id}, {"user_id", user}});
    if (rows.empty()) raise("group_not_found");
    const bool active = cycleFlag(p, "p_active");
    // Only the way into the archive is limited. Archived groups keep their subjects, topics and
    // history, and lose their pending blocks at the next rebuild.
    if (!active) {
      long long archived = 0;
      for (const Json& g : ctx.select("study_cycle_groups", Json{{"user_id", user}}))
        if (!cycleRowBool(g, "is_active")) ++archived;
      if (archived >= kCycleMaxArchived) raise("archive_limit_reached");
    }
    // Updating by id alone is enough: the select above has shown that the group belongs to this
    // user.
    ctx.update("study_cycle_groups", Json{{"id", id}}, Json{{"is_active", active}});
    cycleMarkDirty(ctx, user);
    return Json{{"ok", true}};
  });

  registry.addProcedure("upsert_study_group_subject", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string groupId = cycleText(p, "p_group_id");
    if (ctx.select("study_cycle_groups", Json{{"id", groupId}, {"user_id", user}}).empty())
      raise("group_not_found");
    const std::string name = cycleText(p, "p_name");
    if (name.empty() || name.size() > 80) raise("invalid_name");
    // One patch serves both the update and the insert, so the two follow the same limits. Weight
    // and difficulty are written on every call and go back to 6 when the client does not send
    // them. Values outside 1 to 10 are drawn to the nearest end, not refused.
    Json patch{{"name", name},
               {"weight", std::clamp(cycleInt(p, "p_weight", 6), 1LL, 10LL)},
               {"difficulty", std::clamp(cycleInt(p, "p_difficulty", 6), 1LL, 10LL)}};
    if (p.contains("p_block_minutes")) {
      long long m = cycleInt(p, "p_block_minutes", 50);
      if (!cycleBlockLength(m)) raise("invalid_block_minutes");
      patch["block_minutes"] = m;
    }
    // Applied after the value, so a request that carries both a length and the clear flag clears
    // it. Null makes the subject follow the preference again.
    if (cycleFlag(p, "p_clear_block_minutes")) patch["block_minutes"] = nullptr;
    if (p.contains("p_sessions_per_round") && p["p_sessions_per_round"].is_number())
      patch["sessions_per_round"] = std::clamp(cycleInt(p, "p_sessions_per_round", 2), 1LL, 20LL);
    if (cycleFlag(p, "p_clear_sessions")) patch["sessions_per_round"] = nullptr;
    std::string id;
    // With an id the subject is edited where it is: its group and position do not change, whatever
    // p_group_id says, as long as that group is the user's.
    if (auto given = cycleOptText(p, "p_id")) {
      if (ctx.select("study_cycle_subjects", Json{{"id", *given}, {"user_id", user}}).empty())
        raise("subject_not_found");
      ctx.update("study_cycle_subjects", Json{{"id", *given}}, patch);
      id = *given;
    } else {
      // The number of siblings is both the limit and the new position, which puts the subject
      // last.
      Json siblings = ctx.select("study_cycle_subjects", Json{{"group_id", groupId}});
      if ((long long)siblings.size() >= kCycleMaxSubjects) raise("subject_limit_reached");
      patch["user_id"] = user;
      patch["group_id"] = groupId;
      patch["display_order"] = (long long)siblings.size();
      patch["is_exam"] = false;
      // Written out as null so that the new row states it follows the preference's block length.
      if (!patch.contains("block_minutes")) patch["block_minutes"] = nullptr;
      id = ctx.insert("study_cycle_subjects", patch)["id"].get<std::string>();
    }
    cycleMarkDirty(ctx, user);
    return Json{{"id", id}};
  });

  registry.addProcedure("upsert_study_group_topic", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string subjectId = cycleText(p, "p_subject_id");
    if (ctx.select("study_cycle_subjects", Json{{"id", subjectId}, {"user_id", user}}).empty())
      raise("subject_not_found");
    const std::string name = cycleText(p, "p_name");
    if (name.empty() || name.size() > 120) raise("invalid_name");
    // Starts with the name alone, and size, priority, note and link join only when sent. An edit
    // that names one thing leaves the others as they are.
    Json patch{{"name", name}};
    if (p.contains("p_size") && !p["p_size"].is_null())
      patch["size"] = std::clamp(cycleInt(p, "p_size", 2), 1LL, 4LL);
    if (p.contains("p_priority") && !p["p_priority"].is_null())
      patch["priority"] = std::clamp(cycleInt(p, "p_priority", 2), 1LL, 3LL);
    if (auto link = cycleOptText(p, "p_link_url"); link && !link->empty()) {
      if (link->rfind("https://", 0) != 0) raise("invalid_link");
      patch["link_url"] = *link;
    }
    if (auto note = cycleOptText(p, "p_note"); note && !note->empty()) patch["note"] = *note;
    // The clear flags come after the values and win over them, as for subjects.
    if (cycleFlag(p, "p_clear_note")) patch["note"] = nullptr;
    if (cycleFlag(p, "p_clear_link")) patch["link_url"] = nullptr;
    std::string id;
    if (auto given = cycleOptText(p, "p_id")) {
      if (ctx.select("study_cycle_topics", Json{{"id", *given}, {"user_id", user}}).empty())
        raise("topic_not_found");
      ctx.update("study_cycle_topics", Json{{"id", *given}}, patch);
      id = *given;
    } else {
      Json siblings = ctx.select("study_cycle_topics", Json{{"subject_id", subjectId}});
      // A full row of starting values. `row.update(patch)` then lays what the client sent over
      // them, so defaults are written once and the patch stays the same for both paths.
      Json row{{"user_id", user},
               {"subject_id", subjectId},
               {"size", 2},
               {"priority", 2},
               {"display_order", (long long)siblings.size()},
               {"note", nullptr},
               {"link_url", nullptr},
               {"mastery_state", "novo"},
               {"pass_seconds", 0},
               {"passes_completed", 0},
               {"invested_seconds_total", 0},
               {"is_archived", false},
               {"last_studied_ms", nullptr}};
      row.update(patch);
      id = ctx.insert("study_cycle_topics", row)["id"].get<std::string>();
    }
    cycleMarkDirty(ctx, user);
    return Json{{"id", id}};
  });

  // The list replaces the whole week. It is checked to the end before the old windows are removed,
  // so a refused request leaves the week as it was.
  registry.addProcedure("set_study_windows_bulk", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    auto days = p.find("p_days");
    if (days == p.end() || !days->is_array()) raise("invalid_days");
    std::map<long long, int> perDay;
    for (const Json& w : *days) {
      if (!w.is_object()) raise("invalid_window");
      // A field that is absent becomes -1 and fails the range test in the next step. Ends may be
      // 1440, midnight at the end of the day, and a window cannot run past it.
      long long wd = cycleInt(w, "weekday", -1), s = cycleInt(w, "start_minute", -1),
                e = cycleInt(w, "end_minute", -1);
      if (wd < 0 || wd > 6 || s < 0 || e > 1440 || e <= s) raise("invalid_window");
      // Counts while it reads: the fourth window of a weekday is refused.
      if (++perDay[wd] > kCycleMaxWindowsPerDay) raise("too_many_windows");
    }
    // Compares each pair once. Up to three windows on seven days have passed the count above, so
    // there are at most 21 of them.
    for (size_t i = 0; i < days->size(); ++i)
      for (size_t k = i + 1; k < days->size(); ++k) {
        const Json &a = (*days)[i], &b = (*days)[k];
        // Strict comparisons on both sides: 600 to 660 and 660 to 720 only touch and are accepted,
        // 600 to 661 and 660 to 720 overlap.
        if (a["weekday"] == b["weekday"] &&
            a["start_minute"].get<long long>() < b["end_minute"].get<long long>() &&
            b["start_minute"].get<long long>() < a["end_minute"].get<long long>())
          raise("overlapping_windows");
      }
    ctx.remove("user_study_windows", Json{{"user_id", user}});
    for (const Json& w : *days)
      ctx.insert("user_study_windows",
                 Json{{"user_id", user},
                      {"weekday", w["weekday"]},
                      {"start_minute", w["start_minute"]},
                      {"end_minute", w["end_minute"]},
                      {"label", w.contains("label") && w["label"].is_string() ? w["label"]
                                                                              : Json(nullptr)}});
    // Creates the preferences row if there is none, so the update that follows has something to
    // change.
    cyclePrefs(ctx, user);
    ctx.update(
        "study_cycle_preferences", Json{{"user_id", user}},
        Json{{"sync_timer_goal", cycleFlag(p, "p_sync_timer_goal")}, {"blocks_dirty", true}});
    // The sum per weekday, since a block only has to fit the day's study as a whole for
    // cycleFitBlock.
    std::map<long long, long long> dayMinutes;
    for (const Json& w : *days)
      dayMinutes[w["weekday"].get<long long>()] +=
          w["end_minute"].get<long long>() - w["start_minute"].get<long long>();
    // Comes after the new preferences are saved and may change them again by shortening the block
    // length. The pool is then added from the windows just written.
    Json reply = cycleFitBlock(ctx, user, dayMinutes);
    reply["pool_minutes_week"] = cyclePoolMinutes(ctx, user);
    return reply;
  });

  registry.addProcedure("add_study_block", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string topicId = cycleText(p, "p_topic_id");
    if (ctx.select("study_cycle_topics", Json{{"id", topicId}, {"user_id", user}}).empty())
      raise("topic_not_found");
    const long long minutes = cycleInt(p, "p_minutes", 25);
    if (minutes < kCycleBlockMinMinutes || minutes > kCycleExtraMaxMinutes)
      raise("invalid_block_minutes");
    // Reads the round through cycleRoundBlocks before adding to it. A rebuild still due would
    // otherwise run at the next read and delete the new block with the other pending ones.
    Json blocks = cycleRoundBlocks(ctx, user);
    if ((long long)blocks.size() >= kCycleMaxBlocks) raise("block_limit_reached");
    Json prefs = cyclePrefs(ctx, user);
    long long next = 0;
    // One past the highest position in use, because positions can have gaps and the number of
    // blocks may already be taken as a position.
    for (const Json& o : blocks) next = std::max(next, cycleRowInt(o, "display_order") + 1);
    Json row = ctx.insert("study_cycle_blocks",
                          cyclePendingBlock(user, prefs["round_number"], topicId, next,
                                            cycleOptText(p, "p_intent").value_or("teoria"), minutes,
                                            p.contains("p_note") ? p["p_note"] : Json(nullptr)));
    return Json{{"id", row["id"]}};
  });

  // A postponement sends the block to the end of the queue; the third takes it out of the round.
  // Its undo puts it back where it was, with the count it had.
  registry.addProcedure("skip_study_block", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    Json b = cycleOwnedBlock(ctx, user, p);
    // Blocks done or already out cannot be postponed. The refusal is its own code, apart from
    // block_not_found.
    if (cycleRowText(b, "status") != "pending") raise("block_not_pending");
    // The first postponement leaves 2, the second leaves 1, and the third reaches
    // kCycleSkipsPerRound and takes the block out.
    const long long skips = std::max(0LL, cycleRowInt(b, "skip_count")) + 1;
    if (skips >= kCycleSkipsPerRound) {
      // The block keeps its display_order, so undoing this last skip brings it back to the same
      // place without moving the others.
      ctx.update("study_cycle_blocks", Json{{"id", b["id"]}},
                 Json{{"status", "skipped"},
                      {"skip_count", skips},
                      {"skipped_ms", ctx.nowMs()},
                      {"skipped_from_order", nullptr}});
      return Json{{"status", "skipped"}, {"skips_left", 0}};
    }
    long long last = 0;
    for (const Json& o : ctx.select("study_cycle_blocks",
                                    Json{{"user_id", user}, {"round_number", b["round_number"]}}))
      last = std::max(last, cycleRowInt(o, "display_order"));
    // skipped_from_order remembers only the latest move: after two postponements, the undo returns
    // the block to where the first one had put it.
    ctx.update("study_cycle_blocks", Json{{"id", b["id"]}},
               Json{{"display_order", last + 1},
                    {"skip_count", skips},
                    {"skipped_ms", ctx.nowMs()},
                    {"skipped_from_order", b["display_order"]}});
    return Json{{"status", "pending"}, {"skips_left", kCycleSkipsPerRound - skips}};
  });

  registry.addProcedure("unskip_study_block", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    Json b = cycleOwnedBlock(ctx, user, p);
    const std::string status = cycleRowText(b, "status");
    // Two kinds can be undone: a block taken out, and a pending one that was moved and still knows
    // its old place. Splitting clears that place, and then the move can no longer be undone.
    const bool moved = status == "pending" && b["skipped_from_order"].is_number();
    if (status != "skipped" && !moved) raise("block_not_skipped");
    // One postponement is given back. A block taken out at the third returns with 2, so the next
    // skip takes it out again at once.
    Json patch{{"status", "pending"},
               {"skipped_ms", nullptr},
               {"skipped_from_order", nullptr},
               {"skip_count", std::max(0LL, cycleRowInt(b, "skip_count") - 1)}};
    if (moved) {
      // Its old place is free unless the queue moved since (a split); then it goes right there.
      const long long from = b["skipped_from_order"].get<long long>();
      // Everything at or after the old place moves down by one, and the block goes in: from 2, the
      // blocks at 2 and 3 become 3 and 4. Where the place was still empty this leaves a gap, which
      // is harmless since positions are only compared.
      for (const Json& o : ctx.select("study_cycle_blocks",
                                      Json{{"user_id", user}, {"round_number", b["round_number"]}}))
        if (o["id"] != b["id"] && cycleRowInt(o, "display_order") >= from)
          ctx.update("study_cycle_blocks", Json{{"id", o["id"]}},
                     Json{{"display_order", cycleRowInt(o, "display_order") + 1}});
      patch["display_order"] = from;
    }
    ctx.update("study_cycle_blocks", Json{{"id", b["id"]}}, patch);
    return Json{{"status", "pending"}};
  });

  registry.addProcedure("complete_study_block", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    Json b = cycleOwnedBlock(ctx, user, p);
    // As the hosted procedure: only a pending block can be completed; one done elsewhere (the
    // timer) is no longer found, and the client looks again.
    if (cycleRowText(b, "status") == "done") raise("block_not_found");
    const long long planned = cycleRowInt(b, "planned_seconds", 3000);
    // Claims the timer's sessions before anything is judged, since the time to register by hand
    // depends on how much the timer measured.
    const long long timer = cycleClaimTimerSeconds(ctx, user, cycleRowText(b, "id"));
    // A block counts for its plan at least, and for more when the timer ran longer. With 3000
    // planned and 1200 timed, 3000 are credited and 1800 of them, 30 minutes, are by hand. With
    // 3600 timed, 3600 are credited and nothing is by hand.
    const long long seconds = std::max(planned, timer);
    // What the timer did not measure is registered by hand, within the week's manual limit.
    const long long byHand = (std::max(0LL, seconds - timer) + 59) / 60;
    // Must come before the block is set to done: cycleManualWeekMinutes adds up done blocks, and
    // this one would be counted twice. A block the timer covered in full passes even when the
    // limit is used up.
    if (byHand > 0 && cycleManualWeekMinutes(ctx, user) + byHand > kCycleManualWeekMinutes)
      raise("manual_weekly_limit");
    // completed_ms is what starts the undo time, and it places the block in its day and week.
    ctx.update("study_cycle_blocks", Json{{"id", b["id"]}},
               Json{{"status", "done"},
                    {"actual_seconds", seconds},
                    {"timer_seconds", timer},
                    {"completed_ms", ctx.nowMs()}});
    // Done with the timer when it measured at least 60 % of the plan, as the app counts it.
    const bool timed = timer * 10 >= planned * 6;
    Json credit = cycleCredit(seconds, !timed);
    credit["block_id"] = b["id"];
    // The topic may have been deleted since the round was planned. The block is then completed all
    // the same, without any change to a topic.
    Json topics = ctx.select("study_cycle_topics", Json{{"id", b["topic_id"]}});
    if (!topics.empty()) {
      const Json& t = topics[0];
      Json patch{{"pass_seconds", addSaturated(cycleRowInt(t, "pass_seconds"), seconds)},
                 {"invested_seconds_total",
                  addSaturated(cycleRowInt(t, "invested_seconds_total"), seconds)},
                 {"last_studied_ms", ctx.nowMs()}};
      // A pass through the topic ends when its time reaches the topic's size: a check-in asks how
      // it went. A pass ended on a topic already learned masters it, paid once per topic ever and
      // only for a pass the timer closed.
      if (patch["pass_seconds"].get<long long>() >= cycleSizeSeconds(t) &&
          cycleRowText(t, "mastery_state") != "dominado") {
        // The time over the size is not carried into the next pass: 6000 in the pass plus 3000
        // makes 9000 against 7200, and the new pass starts at 0. The total invested keeps it all.
        patch["pass_seconds"] = 0;
        patch["passes_completed"] = cycleRowInt(t, "passes_completed") + 1;
        credit["pass_completed"] = true;
        // Two passes lead to mastery: the first ends with a check-in whose "yes" makes the topic
        // learned, and a further one ends here. A pass done by hand also masters the topic but
        // pays nothing.
        if (cycleRowText(t, "mastery_state") == "aprendido") {
          patch["mastery_state"] = "dominado";
          patch["relearn"] = false;
          credit["mastery_counted"] = true;
          if (timed)
            credit["mastered_xp"] =
                creditXp(ctx, user, kCycleMasteryXp, "study_mastery", cycleRowText(t, "id"));
        } else {
          // The topic is still "novo", so its state waits for the answer in submit_study_checkin.
          // A learned topic gets no question.
          ctx.update("study_cycle_blocks", Json{{"id", b["id"]}},
                     Json{{"checkin_pending", true}, {"checkin_reason", "topic_end"}});
        }
      }
      // Taken from the topic as read before this block touched it. The undo writes these five
      // fields back. The invested total is not among them, because other study may be added to it
      // meanwhile.
      ctx.update("study_cycle_blocks", Json{{"id", b["id"]}},
                 Json{{"topic_before", Json{{"pass_seconds", t["pass_seconds"]},
                                            {"passes_completed", t["passes_completed"]},
                                            {"mastery_state", t["mastery_state"]},
                                            {"relearn", t["relearn"]},
                                            {"last_studied_ms", t["last_studied_ms"]}}}});
      ctx.update("study_cycle_topics", Json{{"id", b["topic_id"]}}, patch);
    }
    cycleTouch(ctx, user);
    // The last block of the round closes it: its timed blocks are paid, and the next one begins.
    Json prefs = cyclePrefs(ctx, user);
    // Read after the block was saved. Its own round_number is compared with this one, so finishing
    // a leftover block of an earlier round cannot close the current one.
    const long long round = cycleRowInt(prefs, "round_number", 1);
    if (cycleRowInt(b, "round_number", 1) == round) {
      Json blocks =
          ctx.select("study_cycle_blocks", Json{{"user_id", user}, {"round_number", round}});
      // Blocks taken out do not hold the round open: it is over when nothing is pending, with the
      // rest either done or skipped.
      if (std::none_of(blocks.begin(), blocks.end(),
                       [](const Json& o) { return cycleRowText(o, "status") == "pending"; })) {
        const long long timed = std::count_if(blocks.begin(), blocks.end(), cycleDoneWithTimer);
        // What the day still allows. With 200 XP paid today, 30 timed blocks are worth 150 but
        // bring only 120.
        const long long room = std::max(0LL, kCycleRoundXpPerDay - cycleRoundXpToday(ctx, user));
        // The round number is the key of the credit, which is what ties a payment to one round.
        // The amount shown to the student is what creditXp returns, not what was asked for.
        const long long paid =
            creditXp(ctx, user, std::min(timed * kCycleRoundXpPerTimedBlock, room), "study_round",
                     std::to_string(round));
        // Only the number moves on. The old blocks stay for the statistics, and the new round is
        // planned by whoever reads it next, because the row is marked dirty.
        ctx.update("study_cycle_preferences", Json{{"user_id", user}},
                   Json{{"round_number", round + 1},
                        {"round_started_ms", ctx.nowMs()},
                        {"rounds_completed", cycleRowInt(prefs, "rounds_completed") + 1},
                        {"blocks_dirty", true}});
        credit["round_closed"] = true;
        credit["round_xp"] = paid;
      }
    }
    // The two kinds of XP a block can bring: the round it closed and the topic it mastered. The
    // minutes themselves add none here.
    credit["xp"] = cycleRowInt(credit, "round_xp") + cycleRowInt(credit, "mastered_xp");
    // Every completed block counts for today's streak, timed or not.
    credit["streak"] = advanceDailyStreak(ctx, user);
    return credit;
  });

  registry.addProcedure("undo_complete_study_block", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    Json b = cycleOwnedBlock(ctx, user, p);
    // Three reasons, one code: not done, no time of completion, or five minutes gone. The client
    // needs no more than that the undo is no longer to be had.
    if (cycleRowText(b, "status") != "done" || !b["completed_ms"].is_number() ||
        ctx.nowMs() - b["completed_ms"].get<long long>() >= kCycleUndoMs)
      raise("undo_expired");
    // A block whose round has closed (and been paid) stays done.
    if (cycleRowInt(b, "round_number", 1) != cycleRowInt(cyclePrefs(ctx, user), "round_number", 1))
      raise("undo_expired");
    // A block credited when blocks still paid XP gives it back, so that none is paid twice; its
    // sessions are free again.
    withdrawXp(ctx, user, "study_block", cycleRowText(b, "id"));
    // Frees the timer's sessions, so they can be claimed again, by this block when it is done once
    // more or by another one.
    ctx.remove("study_cycle_block_sessions", Json{{"block_id", b["id"]}});
    // The topic goes back to where the block found it, its time taken back. A mastery it paid
    // stays paid and is not paid again: the ledger line is once per topic.
    if (const Json& before = b["topic_before"]; before.is_object()) {
      Json topics = ctx.select("study_cycle_topics", Json{{"id", b["topic_id"]}});
      if (!topics.empty()) {
        Json patch = before;
        // Only this block's seconds are taken off the current total. A manual entry made after the
        // block therefore stays in it. The floor of 0 covers a total that has since become
        // smaller.
        patch["invested_seconds_total"] =
            std::max(0LL, cycleRowInt(topics[0], "invested_seconds_total") -
                              std::max(0LL, cycleRowInt(b, "actual_seconds")));
        ctx.update("study_cycle_topics", Json{{"id", b["topic_id"]}}, patch);
      }
    }
    // Back to pending in its old place in the queue. The snapshot is cleared too, so that the next
    // completion takes a fresh one.
    ctx.update("study_cycle_blocks", Json{{"id", b["id"]}},
               Json{{"status", "pending"},
                    {"actual_seconds", 0},
                    {"completed_ms", nullptr},
                    {"checkin_pending", false},
                    {"checkin_reason", nullptr},
                    {"topic_before", nullptr}});
    return Json{{"ok", true}};
  });

  registry.addProcedure("submit_study_checkin", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    Json b = cycleOwnedBlock(ctx, user, p);
    const std::string answer = cycleText(p, "p_mastery");
    if (answer != "yes" && answer != "partial" && answer != "no") raise("invalid_mastery");
    // A second answer, sent by another device or by a repeated request, changes nothing and is not
    // an error. The answer's wording is checked before this, so a malformed one is refused either
    // way.
    if (!cycleRowBool(b, "checkin_pending")) return Json{{"already_answered", true}};
    ctx.update("study_cycle_blocks", Json{{"id", b["id"]}},
               Json{{"checkin_pending", false}, {"checkin_reason", nullptr}});
    // "partial" closes the question and leaves the topic as it is, so the reply goes out with
    // these values unchanged.
    Json reply{{"already_answered", false},
               {"extra_blocks_added", 0},
               {"review_added", false},
               {"mastery_deferred", false},
               {"review_demoted", false}};
    // "Dominei" after a pass makes the topic learned: the next pass masters it. "Ainda não
    // entendi" sends it back to be learned again.
    Json topics = ctx.select("study_cycle_topics", Json{{"id", b["topic_id"]}, {"user_id", user}});
    if (topics.empty()) return reply;
    const std::string state = cycleRowText(topics[0], "mastery_state");
    // Yes lifts a new topic to "aprendido" and does nothing for one already there, because mastery
    // takes another full pass. No works only on a topic past "novo" and marks it for relearning,
    // which the state reports as weak.
    if (answer == "yes" && state == "novo") {
      ctx.update("study_cycle_topics", Json{{"id", b["topic_id"]}},
                 Json{{"mastery_state", "aprendido"}, {"relearn", false}});
      reply["mastery_deferred"] = true;
    } else if (answer == "no" && state != "novo") {
      ctx.update("study_cycle_topics", Json{{"id", b["topic_id"]}},
                 Json{{"mastery_state", "novo"}, {"relearn", true}});
      reply["review_demoted"] = true;
    }
    return reply;
  });

  registry.addProcedure("mark_topic_studied_manual", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string topicId = cycleText(p, "p_topic_id");
    Json topics = ctx.select("study_cycle_topics", Json{{"id", topicId}, {"user_id", user}});
    if (topics.empty()) raise("topic_not_found");
    // The fallback of 0 fails the range test, so leaving the minutes out is refused. One entry
    // covers at most 240 minutes, or 4 hours.
    const long long minutes = cycleInt(p, "p_minutes", 0);
    if (minutes < 1 || minutes > 240) raise("invalid_minutes");
    long long at = ctx.nowMs();
    // Without a time the study counts as of now. With one, the entry is placed on the day it
    // names, for the week's figures and the limit alike.
    if (auto when = cycleOptText(p, "p_studied_at")) {
      auto ms = Backend::msFromIso(*when);
      if (!ms) raise("invalid_studied_at");
      at = *ms;
    }
    // One minute of grace for a client whose clock runs ahead of the server's.
    if (at > ctx.nowMs() + 60'000) raise("future_session");
    // The same seven days cycleManualWeekMinutes looks back over. An older entry would fall
    // outside the limit and could be added without end.
    if (ctx.nowMs() - at > 7 * kDayMs) raise("too_old");
    // Stands before the insert, since the new entry would otherwise be counted in its own limit.
    // Landing exactly on 1500 is allowed.
    if (cycleManualWeekMinutes(ctx, user) + minutes > kCycleManualWeekMinutes)
      raise("manual_weekly_limit");
    ctx.insert(
        "study_cycle_manual_entries",
        Json{{"user_id", user}, {"topic_id", topicId}, {"minutes", minutes}, {"studied_ms", at}});
    const Json& t = topics[0];
    // The pass grows but is not closed here, even if it reaches the topic's size. The next block
    // completed on the topic finds it full and closes it then, with its check-in or its mastery.
    ctx.update(
        "study_cycle_topics", Json{{"id", topicId}},
        Json{{"pass_seconds", cycleRowInt(t, "pass_seconds") + minutes * 60},
             {"invested_seconds_total", cycleRowInt(t, "invested_seconds_total") + minutes * 60},
             {"last_studied_ms", at}});
    cycleTouch(ctx, user);
    Json credit = cycleCredit(minutes * 60, true);
    // Only a study of today lights today's streak. One recorded for an earlier day carries no
    // streak at all: an unchanged one would read to the app as lit today on another device.
    if (brasiliaDayIndex(at) == brasiliaDayIndex(ctx.nowMs()))
      credit["streak"] = advanceDailyStreak(ctx, user);
    return credit;
  });
}

// ---- the rest of the writes: groups, subjects, locks, commitments, topics, preferences,
// availability, the round, blocks, check-ins and the public library

Json cycleOwnedRow(CallContext& ctx, const std::string& table, const std::string& user,
                   const std::string& id, const char* missing) {
  // The general form of cycleOwnedBlock. Many callers ignore the row and want only the refusal:
  // `missing` is the code raised when the id is unknown or belongs to someone else.
  Json rows = ctx.select(table, Json{{"id", id}, {"user_id", user}});
  if (rows.empty()) raise(missing);
  return rows[0];
}

// cycleFrequency refuses a word outside this list when a commitment is set by hand, while an
// import replaces it with its default.
const char* const kCycleFrequencies[] = {"weekly", "biweekly", "monthly", "auto"};
// What a block or commitment may be for. The planner itself uses only "teoria" and "questoes". The
// others come from commitments and from edits by hand.
const char* const kCycleIntents[] = {"teoria",   "questoes", "revisao",
                                     "correcao", "resumo",   "simulado"};
// Checked when an item is sent to the library. Searches count results under these names.
const char* const kCycleCategories[] = {"enem",     "vestibular", "olimpiada",
                                        "concurso", "escola",     "outros"};

template <size_t N>
bool cycleOneOf(const std::string& value, const char* const (&allowed)[N]) {
  // The array's length is deduced from the argument, so a word added to one of the lists above
  // needs no change here.
  return std::find(std::begin(allowed), std::end(allowed), value) != std::end(allowed);
}

std::string cycleFrequency(const Json& p) {
  // Weekly when not sent. An unknown word is refused with the commitment's own code, since both
  // callers are setting one.
  std::string f = cycleOptText(p, "p_frequency").value_or("weekly");
  if (!cycleOneOf(f, kCycleFrequencies)) raise("invalid_commitment");
  return f;
}

void cycleDeleteTopicRows(CallContext& ctx, const std::string& topicId) {
  // Blocks of every round go, done ones included, so the study they recorded also leaves the
  // week's figures. The topic's own row goes last, after what points to it.
  ctx.remove("study_cycle_blocks", Json{{"topic_id", topicId}});
  ctx.remove("study_cycle_manual_entries", Json{{"topic_id", topicId}});
  ctx.remove("study_cycle_topics", Json{{"id", topicId}});
}

void cycleDeleteSubjectRows(CallContext& ctx, const std::string& subjectId) {
  // Works from the leaves up: topics with their blocks and entries, then commitments, then the
  // subject. The caller has checked ownership and marks the round dirty afterwards.
  for (const Json& t : ctx.select("study_cycle_topics", Json{{"subject_id", subjectId}}))
    cycleDeleteTopicRows(ctx, cycleRowText(t, "id"));
  ctx.remove("study_cycle_commitments", Json{{"subject_id", subjectId}});
  ctx.remove("study_cycle_subjects", Json{{"id", subjectId}});
}

// A cycle file's subjects and topics become a new group of the user. The file is
// {"group": {...}, "subjects": [{"name", "weight", "difficulty", "topics": [{"name", "size",
// "priority"} or a name]}], "routine": {"windows": [...]}}; anything unreadable is invalid_file.
Json cycleGroupFromFile(CallContext& ctx, const std::string& user, const Json& file,
                        const std::optional<std::string>& label, const Json& difficulties,
                        const Json& known, bool applyRoutine) {
  // The shape of the document is checked strictly and its values leniently: something that is not
  // a list of subjects is refused, while a weight of 50 becomes 10 and an unknown mode
  // "planejado".
  if (!file.is_object()) raise("invalid_file");
  const Json group =
      file.contains("group") && file["group"].is_object() ? file["group"] : Json::object();
  auto subjects = file.find("subjects");
  if (subjects == file.end() || !subjects->is_array()) raise("invalid_file");
  if ((long long)subjects->size() > kCycleMaxSubjects) raise("subject_limit_reached");
  // The label is the installer's own, else the group's in the document, else the document's title.
  // Only if all three are empty is it refused.
  std::string name = label.value_or(cycleRowText(group, "label"));
  if (name.empty()) name = cycleRowText(file, "title");
  if (name.empty() || name.size() > 80) raise("invalid_label");
  cycleCheckGroupRoom(ctx, user);
  Json existing = ctx.select("study_cycle_groups", Json{{"user_id", user}});
  std::string mode = cycleRowText(group, "mode");
  // An olympiad group from the library keeps its kind but names no olympiad, as the id is written
  // as null below.
  std::string kind = cycleRowText(group, "focus_kind");
  if (kind != "olympiad" && kind != "enem") kind = "custom";
  const std::string icon = cycleRowText(group, "icon_name");
  const std::string colour = cycleRowText(group, "color_hex");
  // Anything but the two other modes becomes "planejado", the empty text of an absent mode
  // included.
  if (mode != "lista" && mode != "rodizio") mode = "planejado";
  Json row = ctx.insert("study_cycle_groups",
                        Json{{"user_id", user},
                             {"label", name},
                             {"focus_kind", kind},
                             {"focus_olympiad_id", nullptr},
                             {"icon_name", cycleIsIcon(icon) ? icon : "target"},
                             {"color_hex", cycleIsColour(colour) ? colour : "#8B45A3"},
                             {"weight", std::clamp(cycleRowInt(group, "weight", 6), 1LL, 10LL)},
                             {"is_active", true},
                             {"mode", mode},
                             {"display_order", (long long)existing.size()},
                             {"target_date", nullptr},
                             {"exam_minutes", nullptr}});
  long long topicsAdded = 0, sOrder = 0;
  for (size_t si = 0; si < subjects->size(); ++si) {
    const Json& s = (*subjects)[si];
    if (!s.is_object() || cycleRowText(s, "name").empty()) raise("invalid_file");
    long long difficulty = std::clamp(cycleRowInt(s, "difficulty", 5), 1LL, 10LL);
    // The installer's own difficulties come as a list in the document's subject order and replace
    // the author's one by one. A list that is shorter, or has a gap, leaves the author's value in
    // place.
    if (difficulties.is_array() && si < difficulties.size() && difficulties[si].is_number_integer())
      difficulty = std::clamp(difficulties[si].get<long long>(), 1LL, 10LL);
    Json srow = ctx.insert("study_cycle_subjects",
                           Json{{"user_id", user},
                                {"group_id", row["id"]},
                                {"name", cycleRowText(s, "name")},
                                {"weight", std::clamp(cycleRowInt(s, "weight", 6), 1LL, 10LL)},
                                {"difficulty", difficulty},
                                {"display_order", sOrder++},
                                {"block_minutes", nullptr},
                                {"is_exam", false}});
    long long tOrder = 0;
    // A subject without topics is allowed and comes in empty. The planner passes over it until it
    // has one.
    const Json topics =
        s.contains("topics") && s["topics"].is_array() ? s["topics"] : Json::array();
    for (size_t ti = 0; ti < topics.size(); ++ti) {
      const Json& t = topics[ti];
      // A topic is either an object or just its name. In the second form it gets size 2 and
      // priority 2.
      const std::string tname = t.is_string() ? t.get<std::string>() : cycleRowText(t, "name");
      if (tname.empty()) continue;
      bool isKnown = false;
      // `known` holds pairs of subject and topic positions in the document, so {"s": 0, "t": 2} is
      // the first subject's third topic. Positions count unnamed topics too, though these are not
      // inserted. A known topic starts as "aprendido", needs nothing from the scope and is
      // mastered by its next full pass.
      if (known.is_array())
        for (const Json& k : known)
          if (k.is_object() && cycleRowInt(k, "s", -1) == (long long)si &&
              cycleRowInt(k, "t", -1) == (long long)ti)
            isKnown = true;
      ctx.insert("study_cycle_topics",
                 Json{{"user_id", user},
                      {"subject_id", srow["id"]},
                      {"name", tname},
                      {"size", std::clamp(t.is_object() ? cycleRowInt(t, "size", 2) : 2, 1LL, 4LL)},
                      {"priority",
                       std::clamp(t.is_object() ? cycleRowInt(t, "priority", 2) : 2, 1LL, 3LL)},
                      {"display_order", tOrder++},
                      {"note", nullptr},
                      {"link_url", nullptr},
                      {"mastery_state", isKnown ? "aprendido" : "novo"},
                      {"pass_seconds", 0},
                      {"passes_completed", 0},
                      {"invested_seconds_total", 0},
                      {"is_archived", false},
                      {"last_studied_ms", nullptr}});
      ++topicsAdded;
    }
  }
  // The author's hours replace the student's own, and only when she asked for them. Structure and
  // routine are separate choices.
  if (applyRoutine && file.contains("routine") && file["routine"].is_object()) {
    const Json& routine = file["routine"];
    if (routine.contains("windows") && routine["windows"].is_array()) {
      ctx.remove("user_study_windows", Json{{"user_id", user}});
      for (const Json& w : routine["windows"])
        if (w.is_object())
          ctx.insert("user_study_windows",
                     Json{{"user_id", user},
                          {"weekday", std::clamp(cycleRowInt(w, "weekday"), 0LL, 6LL)},
                          {"start_minute", std::clamp(cycleRowInt(w, "start_minute"), 0LL, 1439LL)},
                          {"end_minute", std::clamp(cycleRowInt(w, "end_minute"), 1LL, 1440LL)},
                          {"label", nullptr}});
    }
  }
  // Marked once, after the last row, whether or not the routine was taken.
  cycleMarkDirty(ctx, user);
  return Json{{"group_id", row["id"]},
              {"subjects", (long long)subjects->size()},
              {"topics", topicsAdded},
              {"olympiad_missing", false}};
}

// ---- ".pxa" imports: the export document as the app normalised it. The backend checks it once
// more (bounds, lists, windows) before anything is written.

const Json* pxaKey(const Json& o, const char* key) {
  // Gives a pointer into `o`, valid as long as `o` is neither changed nor destroyed. Null and
  // absent look the same to the caller, and something that is not an object has no keys at all.
  if (!o.is_object()) return nullptr;
  auto it = o.find(key);
  return it == o.end() || it->is_null() ? nullptr : &*it;
}

long long pxaNumber(const Json& o, const char* key, long long fallback) {
  const Json* v = pxaKey(o, key);
  if (!v) return fallback;
  if (v->is_number_integer()) return v->get<long long>();
  // A document may hold 25 as 25.0, so floats are taken and cut toward zero. The bounds come first
  // because converting an infinite or huge double to an integer is undefined.
  if (v->is_number_float() && std::isfinite(v->get<double>()) && std::fabs(v->get<double>()) < 1e15)
    return static_cast<long long>(v->get<double>());
  // Present but no usable number: the whole import is refused. Only an absent or null field gives
  // the fallback.
  raise("invalid_file");
}

// Absent reads as empty and a wrong kind refuses the import. Callers can therefore treat an empty
// text as "not given".
std::string pxaString(const Json& o, const char* key) {
  const Json* v = pxaKey(o, key);
  if (!v) return "";
  if (!v->is_string()) raise("invalid_file");
  return v->get<std::string>();
}

Json pxaOptNumber(const Json& o, const char* key, long long lo, long long hi) {
  // Keeps null apart from a number: null means the setting is off, and clamping it would turn an
  // absent lock into one of 15 minutes.
  if (!pxaKey(o, key)) return nullptr;
  return std::clamp(pxaNumber(o, key, lo), lo, hi);
}

// A commitment row of the document, or null when it is not one.
Json pxaCommitment(const Json& c, const char* defaultFrequency) {
  // A null result means "pass over this one" and is not an error. A field of the wrong kind inside
  // it still refuses the import, through pxaNumber and pxaString.
  if (!c.is_object()) return nullptr;
  const long long weekday = pxaNumber(c, "weekday", -1);
  if (weekday < 0 || weekday > 6 || !pxaKey(c, "minutes")) return nullptr;
  // Unknown words are replaced, not refused, so a document with an intent this backend does not
  // know still comes in.
  std::string intent = pxaString(c, "intent");
  if (!cycleOneOf(intent, kCycleIntents)) intent = "questoes";
  std::string frequency = pxaString(c, "frequency");
  if (!cycleOneOf(frequency, kCycleFrequencies)) frequency = defaultFrequency;
  return Json{{"weekday", weekday},
              {"minutes", pxaNumber(c, "minutes", 60)},
              {"intent", intent},
              {"frequency", frequency}};
}

// Windows the week can hold: a weekday, 0 <= start < end <= 1440, at most three a day, none
// over another. Anything else refuses the whole import.
Json pxaWindows(const Json& routine) {
  Json out = Json::array();
  const Json* ws = pxaKey(routine, "windows");
  if (!ws) return out;
  // 21 is three windows on each of seven days. A longer list must break the daily limit somewhere,
  // so it is turned away before any comparison.
  if (!ws->is_array() || ws->size() > 21) raise("invalid_file");
  for (const Json& w : *ws) {
    const long long day = pxaNumber(w, "weekday", -1);
    const long long start = pxaNumber(w, "start_minute", -1);
    const long long end = pxaNumber(w, "end_minute", -1);
    if (day < 0 || day > 6 || start < 0 || start >= end || end > 1440) raise("invalid_window");
    // Counts the windows already accepted for the day. With two there the third passes, and with
    // three the count reaches the limit and a fourth is refused. The overlap test in the same loop
    // lets windows touch, as in set_study_windows_bulk.
    int sameDay = 0;
    for (const Json& k : out)
      if (k["weekday"] == day) {
        if (++sameDay >= kCycleMaxWindowsPerDay) raise("invalid_window");
        if (start < k["end_minute"].get<long long>() && k["start_minute"].get<long long>() < end)
          raise("invalid_window");
      }
    out.push_back(Json{{"weekday", day}, {"start_minute", start}, {"end_minute", end}});
  }
  return out;
}

Json cycleGroupFromPxa(CallContext& ctx, const std::string& user, const Json& file,
                       bool applyRoutine) {
  // The stricter of the two importers: keys are camelCase, subjects sit inside "group", and sizes
  // are limited before any row is written. Names, icons and colours that do not pass are replaced,
  // while broken structure is refused.
  if (!file.is_object()) raise("invalid_file");
  // Under the gateway's own limit on a request, so the refusal has its code.
  if (file.dump().size() > 900'000) raise("file_too_large");
  if (pxaString(file, "format") != "pxa") raise("invalid_file");
  const Json* group = pxaKey(file, "group");
  if (!group || !group->is_object()) raise("invalid_file");
  const Json* subjects = pxaKey(*group, "subjects");
  if (!subjects || !subjects->is_array() || subjects->empty()) raise("invalid_file");
  if ((long long)subjects->size() > kCycleMaxSubjects) raise("subject_limit_reached");
  // Counts first and inserts later: at most 150 topics in a subject and 800 in all. Going through
  // the subjects here also proves that each one is an object, which the loop below relies on.
  long long topicTotal = 0;
  for (const Json& s : *subjects) {
    if (!s.is_object()) raise("invalid_file");
    const Json* ts = pxaKey(s, "topics");
    if (ts && !ts->is_array()) raise("invalid_file");
    if (ts && ts->size() > 150) raise("invalid_file");
    topicTotal += ts ? (long long)ts->size() : 0;
  }
  if (topicTotal > 800) raise("invalid_file");
  std::string label = pxaString(*group, "label");
  // Counted in characters, so accents cost no more than plain letters.
  if (label.empty() || g_utf8_strlen(label.c_str(), -1) > 80) raise("invalid_label");

  std::string kind = pxaString(*group, "focusKind");
  if (kind != "olympiad" && kind != "enem") kind = "custom";
  Json olympiadId = nullptr;
  bool olympiadMissing = false;
  // The document may name the olympiad by id or by slug, and the id is tried first. If neither is
  // known here, the group comes in as "custom" and the reply's olympiad_missing says so, instead
  // of the import failing.
  if (kind == "olympiad") {
    const std::string wanted = pxaString(*group, "focusOlympiadId");
    Json found = wanted.empty() ? Json::array() : ctx.select("olympiads", Json{{"id", wanted}});
    if (found.empty() && !wanted.empty()) found = ctx.select("olympiads", Json{{"slug", wanted}});
    if (found.empty()) {
      olympiadMissing = true;
      kind = "custom";
    } else {
      olympiadId = found[0]["id"];
    }
  }
  std::string icon = pxaString(*group, "iconName");
  if (!cycleIsIcon(icon)) icon = "target";
  std::string colour = pxaString(*group, "colorHex");
  if (!cycleIsColour(colour)) colour = "#8B45A3";
  std::string mode = pxaString(*group, "mode");
  if (mode != "lista" && mode != "rodizio") mode = "planejado";
  Json target = nullptr;
  const std::string date = pxaString(*group, "targetDate");
  // A date that cannot be read is dropped and the group starts without one.
  if (cycleIsDate(date)) target = date;

  // The routine is checked whole before the first row is written.
  const Json* routineObj = pxaKey(file, "routine");
  const Json routine = routineObj && routineObj->is_object() ? *routineObj : Json::object();
  // Without the routine the windows are not even read, so a fault in them does not stop the import
  // of the structure.
  const Json windows = applyRoutine ? pxaWindows(routine) : Json::array();

  cycleCheckGroupRoom(ctx, user);
  Json existing = ctx.select("study_cycle_groups", Json{{"user_id", user}});
  Json row =
      ctx.insert("study_cycle_groups",
                 Json{{"user_id", user},
                      {"label", label},
                      {"focus_kind", kind},
                      {"focus_olympiad_id", olympiadId},
                      {"icon_name", icon},
                      {"color_hex", colour},
                      {"weight", std::clamp(pxaNumber(*group, "weight", 5), 1LL, 10LL)},
                      {"is_active", true},
                      {"mode", mode},
                      {"display_order", (long long)existing.size()},
                      {"target_date", target},
                      {"exam_minutes", pxaOptNumber(*group, "examMinutes", 15, 360)},
                      {"phase_mode", pxaString(*group, "phaseMode") == "off" ? "off" : "auto"}});
  long long topicsAdded = 0, sOrder = 0;
  // Commitments are gathered with their new subject's id and inserted after the loop, because the
  // limit is judged on their total.
  std::vector<std::pair<std::string, Json>> subjectCommitments;
  for (const Json& s : *subjects) {
    std::string name = pxaString(s, "name");
    if (name.empty()) name = "Matéria";
    const long long block = pxaNumber(s, "blockMinutes", 0);
    // The lengths cycleBlockLength accepts. Another length, or none, is stored as null, and the
    // subject then follows the preference.
    const bool blockOk =
        block == 25 || block == 30 || block == 45 || block == 50 || block == 60 || block == 90;
    Json srow = ctx.insert(
        "study_cycle_subjects",
        Json{{"user_id", user},
             {"group_id", row["id"]},
             {"name", name},
             {"weight", std::clamp(pxaNumber(s, "weight", 6), 1LL, 10LL)},
             {"difficulty", std::clamp(pxaNumber(s, "difficulty", 6), 1LL, 10LL)},
             {"display_order", sOrder++},
             {"block_minutes", blockOk ? Json(block) : Json(nullptr)},
             {"is_exam", false},
             {"locked_minutes_week", pxaOptNumber(s, "lockedMinutesWeek", 15, 3000)},
             {"sessions_per_round", pxaOptNumber(s, "sessionsPerRound", 1, 20)},
             {"exam_phase", pxaNumber(s, "examPhase", 0) == 2 ? Json(2) : Json(nullptr)}});
    // Entries that are no commitment come back as null and are left out. The rest wait in the list
    // with the subject's id just created.
    if (const Json* cs = pxaKey(s, "commitments"); cs && cs->is_array())
      for (const Json& c : *cs)
        if (Json parsed = pxaCommitment(c, "weekly"); !parsed.is_null())
          subjectCommitments.emplace_back(srow["id"].get<std::string>(), parsed);
    // The commitments follow the rules of one set by hand: 15 to 240 minutes, at most 14.
    for (const auto& [sid, c] : subjectCommitments) {
      // The list holds those of earlier subjects too, which are looked at again without harm. The
      // length is tested whether or not the routine is applied.
      const long long m = c["minutes"].get<long long>();
      if (m < 15 || m > 240) raise("invalid_commitment");
    }
    const Json* ts = pxaKey(s, "topics");
    long long tOrder = 0;
    for (const Json& t : ts ? *ts : Json::array()) {
      if (!t.is_object()) continue;
      std::string tname = pxaString(t, "name");
      if (tname.empty()) tname = "Conteúdo";
      std::string note = pxaString(t, "note");
      std::string link = pxaString(t, "link");
      // More than the eight characters of the prefix, at most 300, and no blanks or line breaks. A
      // link that fails is left out and the topic still comes in. A note over 280 characters is
      // treated likewise.
      const bool linkOk = link.rfind("https://", 0) == 0 && link.size() > 8 &&
                          g_utf8_strlen(link.c_str(), -1) <= 300 &&
                          link.find_first_of(" \t\r\n") == std::string::npos;
      const Json* archived = pxaKey(t, "archived");
      ctx.insert("study_cycle_topics",
                 Json{{"user_id", user},
                      {"subject_id", srow["id"]},
                      {"name", tname},
                      {"size", std::clamp(pxaNumber(t, "size", 2), 1LL, 4LL)},
                      {"priority", std::clamp(pxaNumber(t, "priority", 2), 1LL, 3LL)},
                      {"display_order", tOrder++},
                      {"note", note.empty() || g_utf8_strlen(note.c_str(), -1) > 280 ? Json(nullptr)
                                                                                     : Json(note)},
                      {"link_url", linkOk ? Json(link) : Json(nullptr)},
                      {"mastery_state", "novo"},
                      {"pass_seconds", 0},
                      {"passes_completed", 0},
                      {"invested_seconds_total", 0},
                      {"is_archived", archived && archived->is_boolean() && archived->get<bool>()},
                      {"last_studied_ms", nullptr}});
      ++topicsAdded;
    }
  }
  if (applyRoutine) {
    // Asks whether the key is there, not whether the list has entries: an empty list clears the
    // student's windows and a document without the key leaves them alone.
    if (pxaKey(routine, "windows")) {
      ctx.remove("user_study_windows", Json{{"user_id", user}});
      for (const Json& w : windows)
        ctx.insert("user_study_windows", Json{{"user_id", user},
                                              {"weekday", w["weekday"]},
                                              {"start_minute", w["start_minute"]},
                                              {"end_minute", w["end_minute"]},
                                              {"label", nullptr}});
    }
    // Replaces all weekday minutes when the document has them. Each is held to 960 minutes, or 16
    // hours.
    if (const Json* days = pxaKey(routine, "dailyMinutes"); days && days->is_array()) {
      ctx.remove("study_cycle_availability", Json{{"user_id", user}});
      for (const Json& d : *days)
        if (d.is_object())
          ctx.insert("study_cycle_availability",
                     Json{{"user_id", user},
                          {"weekday", std::clamp(pxaNumber(d, "weekday", 0), 0LL, 6LL)},
                          {"minutes", std::clamp(pxaNumber(d, "minutes", 0), 0LL, 960LL)}});
    }
    if (const Json* prefs = pxaKey(routine, "preferences"); prefs && prefs->is_object()) {
      cyclePrefs(ctx, user);
      Json patch = Json::object();
      // Copies a preference only if its value is in the list given. An absent or unknown one
      // leaves the student's own setting as it was.
      auto pick = [&](const char* key, const char* column, std::initializer_list<long long> ok) {
        if (!pxaKey(*prefs, key)) return;
        const long long v = pxaNumber(*prefs, key, 0);
        if (std::find(ok.begin(), ok.end(), v) != ok.end()) patch[column] = v;
      };
      pick("blockMinutes", "block_minutes", {25, 30, 45, 50, 60, 90});
      pick("breakMinutes", "break_minutes", {5, 10, 15, 20});
      pick("reviewMinutes", "review_minutes", {10, 15, 20, 30});
      pick("sessionGroupBlocks", "session_group_blocks", {1, 2, 3, 4});
      if (!patch.empty()) ctx.update("study_cycle_preferences", Json{{"user_id", user}}, patch);
    }
    // The student's present commitments and the new ones have to fit in 14 together. With 10 held,
    // a document with 5 is refused, not cut to 4.
    long long held = 0;
    for (const Json& c : ctx.select("study_cycle_commitments", Json{{"user_id", user}}))
      if (!cycleRowBool(c, "is_exam")) ++held;
    if (held + (long long)subjectCommitments.size() > kCycleMaxCommitments)
      raise("commitment_limit_reached");
    for (const auto& [subjectId, c] : subjectCommitments) {
      Json r = c;
      r["user_id"] = user;
      r["subject_id"] = subjectId;
      r["group_id"] = row["id"];
      r["is_exam"] = false;
      ctx.insert("study_cycle_commitments", r);
    }
    // An exam event belongs to the group alone. Its length is drawn into 15 to 360 minutes and its
    // intent is fixed, whatever the document says. One without a frequency gets "auto", while
    // subject commitments default to "weekly".
    if (const Json* e = pxaKey(*group, "examEvent"))
      if (Json exam = pxaCommitment(*e, "auto"); !exam.is_null()) {
        exam["minutes"] = std::clamp(exam["minutes"].get<long long>(), 15LL, 360LL);
        exam["user_id"] = user;
        exam["subject_id"] = nullptr;
        exam["group_id"] = row["id"];
        exam["intent"] = "simulado";
        exam["is_exam"] = true;
        ctx.insert("study_cycle_commitments", exam);
      }
  }
  // Everything the planner reads may have changed by now, so the round is due even when the
  // routine was left out.
  cycleMarkDirty(ctx, user);
  return Json{{"group_id", row["id"]},
              {"subjects", (long long)subjects->size()},
              {"topics", topicsAdded},
              {"olympiad_missing", olympiadMissing}};
}

// The item as listed to a student. The counts are taken from the stored document on every call,
// and `installed` is looked up for this user, so the same item reads differently for two students.
Json cycleLibraryItemJson(CallContext& ctx, const Json& item, const std::string& user) {
  const Json file = item["file"].is_object() ? item["file"] : Json::object();
  const Json group =
      file.contains("group") && file["group"].is_object() ? file["group"] : Json::object();
  long long subjects = 0, topics = 0;
  if (file.contains("subjects") && file["subjects"].is_array())
    for (const Json& s : file["subjects"]) {
      ++subjects;
      if (s.is_object() && s.contains("topics") && s["topics"].is_array())
        topics += (long long)s["topics"].size();
    }
  const bool installed =
      !ctx.select("study_cycle_library_installs", Json{{"user_id", user}, {"item_id", item["id"]}})
           .empty();
  return Json{
      {"id", item["id"]},
      {"title", item["title"]},
      {"description", item["description"]},
      {"category", item["category"]},
      {"tags", item["tags"].is_array() ? item["tags"] : Json::array()},
      {"author_kind", item["author_kind"]},
      {"author_name", item["author_name"]},
      {"is_verified", item["is_verified"]},
      {"mode", cycleRowText(group, "mode").empty() ? "planejado" : cycleRowText(group, "mode")},
      {"icon_name", group.contains("icon_name") ? group["icon_name"] : Json(nullptr)},
      {"color_hex", group.contains("color_hex") ? group["color_hex"] : Json(nullptr)},
      {"subjects_count", subjects},
      {"topics_count", topics},
      {"has_routine", item["has_routine"]},
      {"downloads_count", item["downloads_count"]},
      {"installed", installed},
      {"status", item["status"]}};
}

// A submitted ".pxa" document (subjects inside "group", camelCase keys) in the layout the
// library keeps and installs from (subjects beside the group, snake_case keys). A document
// already in that layout is kept as it is.
Json cycleLibraryDocument(const Json& file) {
  // A "subjects" key beside the group is what tells the library's layout from the submitted one.
  // Something that is no object is handed back untouched, for the caller to judge.
  if (!file.is_object() || file.contains("subjects")) return file;
  const Json group =
      file.contains("group") && file["group"].is_object() ? file["group"] : Json::object();
  if (!group.contains("subjects") || !group["subjects"].is_array()) raise("invalid_file");
  // Text or null: a wrong kind is dropped instead of being kept in the library.
  auto text = [](const Json& m, const char* key) {
    return m.contains(key) && m[key].is_string() ? m[key] : Json(nullptr);
  };
  // Only name, size and priority of a topic are carried over, so the notes and links a student
  // keeps on her topics do not go into the converted document.
  Json subjects = Json::array();
  for (const Json& s : group["subjects"]) {
    if (!s.is_object()) raise("invalid_file");
    Json topics = Json::array();
    if (s.contains("topics") && s["topics"].is_array())
      for (const Json& t : s["topics"])
        if (t.is_object())
          topics.push_back(Json{{"name", cycleRowText(t, "name")},
                                {"size", cycleRowInt(t, "size", 2)},
                                {"priority", cycleRowInt(t, "priority", 2)}});
    Json out{{"name", cycleRowText(s, "name")},
             {"weight", cycleRowInt(s, "weight", 6)},
             {"difficulty", cycleRowInt(s, "difficulty", 5)},
             {"topics", topics}};
    // Written only for the second phase. Readers take an absent key as false.
    if (cycleRowInt(s, "examPhase", 1) == 2) out["is_exam_phase_2"] = true;
    subjects.push_back(std::move(out));
  }
  // The exam date and the personal settings of the group are not among the fields carried over.
  // The routine is taken as it came.
  Json out{{"group",
            {{"label", text(group, "label")},
             {"focus_kind", text(group, "focusKind")},
             {"icon_name", text(group, "iconName")},
             {"color_hex", text(group, "colorHex")},
             {"mode", text(group, "mode")},
             {"weight", cycleRowInt(group, "weight", 6)}}},
           {"subjects", subjects}};
  if (file.contains("routine") && file["routine"].is_object()) out["routine"] = file["routine"];
  return out;
}

bool cycleLibraryModerator(CallContext& ctx, const std::string& user) {
  // One row per moderator, and its existence is the whole right. There are no levels.
  return !ctx.select("study_cycle_library_moderators", Json{{"user_id", user}}).empty();
}

Json cycleLibraryItemRow(CallContext& ctx, const Json& p) {
  // An item that waits for review or was taken out gives the same refusal as one that does not
  // exist, so opening and installing are limited to published ones.
  Json rows = ctx.select("study_cycle_library_items", Json{{"id", cycleText(p, "p_id")}});
  if (rows.empty() || cycleRowText(rows[0], "status") != "published")
    raise("library_item_not_found");
  return rows[0];
}

void cycleRegisterMoreProcedures(Registry& registry) {
  // An edit in part: only the fields sent go into the patch, under the same limits as on creation.
  // The clear flag for the date comes after the date and wins over it.
  registry.addProcedure("update_study_group", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string id = cycleText(p, "p_group_id");
    cycleOwnedRow(ctx, "study_cycle_groups", user, id, "group_not_found");
    Json patch = Json::object();
    if (auto label = cycleOptText(p, "p_label")) {
      if (label->empty() || label->size() > 80) raise("invalid_label");
      patch["label"] = *label;
    }
    if (auto icon = cycleOptText(p, "p_icon_name")) {
      if (!cycleIsIcon(*icon)) raise("invalid_icon");
      patch["icon_name"] = *icon;
    }
    if (auto color = cycleOptText(p, "p_color_hex")) {
      if (!cycleIsColour(*color)) raise("invalid_color");
      patch["color_hex"] = *color;
    }
    if (p.contains("p_weight") && !p["p_weight"].is_null())
      patch["weight"] = std::clamp(cycleInt(p, "p_weight", 6), 1LL, 10LL);
    if (auto date = cycleOptText(p, "p_target_date")) {
      if (!cycleIsDate(*date)) raise("invalid_date");
      patch["target_date"] = *date;
    }
    if (cycleFlag(p, "p_clear_target_date")) patch["target_date"] = nullptr;
    if (auto mode = cycleOptText(p, "p_mode")) {
      if (*mode != "lista" && *mode != "rodizio" && *mode != "planejado") raise("invalid_mode");
      patch["mode"] = *mode;
    }
    // With nothing sent there is no update, but the round is still marked and the reply is the
    // same.
    if (!patch.empty()) ctx.update("study_cycle_groups", Json{{"id", id}}, patch);
    cycleMarkDirty(ctx, user);
    return Json{{"ok", true}};
  });

  registry.addProcedure("set_study_group_stage", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string id = cycleText(p, "p_group_id");
    cycleOwnedRow(ctx, "study_cycle_groups", user, id, "group_not_found");
    // Stages 0 to 2 are taken. Stage 1 is what cycleState looks for when it asks whether the first
    // phase was passed, so setting another one ends the question.
    const long long stage = cycleInt(p, "p_stage", 1);
    if (stage < 0 || stage > 2) raise("invalid_stage");
    ctx.update("study_cycle_groups", Json{{"id", id}}, Json{{"exam_stage", stage}});
    cycleMarkDirty(ctx, user);
    return Json{{"ok", true}};
  });

  registry.addProcedure("set_study_group_phase_mode", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string id = cycleText(p, "p_group_id");
    cycleOwnedRow(ctx, "study_cycle_groups", user, id, "group_not_found");
    const std::string mode = cycleText(p, "p_mode");
    // The only two settings. It is stored for the client: cycleState sends it along beside the
    // phase, which it computes either way.
    if (mode != "auto" && mode != "off") raise("invalid_mode");
    ctx.update("study_cycle_groups", Json{{"id", id}}, Json{{"phase_mode", mode}});
    cycleMarkDirty(ctx, user);
    return Json{{"ok", true}};
  });

  registry.addProcedure("delete_study_group", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string id = cycleText(p, "p_group_id");
    cycleOwnedRow(ctx, "study_cycle_groups", user, id, "group_not_found");
    // Subjects first, each with its topics, blocks, entries and commitments.
    for (const Json& s : ctx.select("study_cycle_subjects", Json{{"group_id", id}}))
      cycleDeleteSubjectRows(ctx, cycleRowText(s, "id"));
    // Catches the exam event, which has no subject and is not reached by deleting the subjects.
    ctx.remove("study_cycle_commitments", Json{{"group_id", id}});
    ctx.remove("study_cycle_groups", Json{{"id", id}});
    cycleMarkDirty(ctx, user);
    return Json{{"ok", true}};
  });

  registry.addProcedure("set_study_group_exam_minutes", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string id = cycleText(p, "p_group_id");
    cycleOwnedRow(ctx, "study_cycle_groups", user, id, "group_not_found");
    Json minutes = nullptr;
    // Null or absent removes the length. The round is not marked dirty, since the planner does not
    // read exam_minutes.
    if (p.contains("p_minutes") && !p["p_minutes"].is_null()) {
      const long long m = cycleInt(p, "p_minutes", 0);
      if (m < 15 || m > 600) raise("invalid_minutes");
      minutes = m;
    }
    ctx.update("study_cycle_groups", Json{{"id", id}}, Json{{"exam_minutes", minutes}});
    return Json{{"ok", true}};
  });

  registry.addProcedure("set_study_exam_event", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string id = cycleText(p, "p_group_id");
    cycleOwnedRow(ctx, "study_cycle_groups", user, id, "group_not_found");
    const long long weekday = cycleInt(p, "p_weekday", -1);
    const long long minutes = cycleInt(p, "p_minutes", 0);
    if (weekday < 0 || weekday > 6 || minutes < 15 || minutes > 600) raise("invalid_commitment");
    const std::string frequency = cycleFrequency(p);
    // A group has one exam event at a time, so setting one replaces the last. The checks stand
    // above, so a refused request leaves the old one in place.
    ctx.remove("study_cycle_commitments", Json{{"group_id", id}, {"is_exam", true}});
    ctx.insert("study_cycle_commitments", Json{{"user_id", user},
                                               {"subject_id", nullptr},
                                               {"group_id", id},
                                               {"weekday", weekday},
                                               {"minutes", minutes},
                                               {"intent", "simulado"},
                                               {"frequency", frequency},
                                               {"is_exam", true}});
    // The planner makes no block for an exam event, so the rebuild this causes shares the same
    // pool as before.
    cycleMarkDirty(ctx, user);
    return Json{{"ok", true}};
  });

  registry.addProcedure("import_study_group", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    auto file = p.find("p_file");
    if (file == p.end()) raise("invalid_file");
    return cycleGroupFromPxa(ctx, user, *file, cycleFlag(p, "p_apply_routine"));
  });

  registry.addProcedure("delete_study_group_subject", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string id = cycleText(p, "p_id");
    cycleOwnedRow(ctx, "study_cycle_subjects", user, id, "subject_not_found");
    cycleDeleteSubjectRows(ctx, id);
    cycleMarkDirty(ctx, user);
    return Json{{"ok", true}};
  });

  registry.addProcedure("set_study_subject_lock", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string id = cycleText(p, "p_subject_id");
    cycleOwnedRow(ctx, "study_cycle_subjects", user, id, "subject_not_found");
    // Null unlocks the subject and returns it to the weighted share. A lock is 15 to 3000 minutes
    // a week, the same span an import is clamped to.
    Json minutes = nullptr;
    if (p.contains("p_minutes") && !p["p_minutes"].is_null()) {
      const long long m = cycleInt(p, "p_minutes", 0);
      if (m < 15 || m > 50 * 60) raise("invalid_lock_minutes");
      minutes = m;
    }
    ctx.update("study_cycle_subjects", Json{{"id", id}}, Json{{"locked_minutes_week", minutes}});
    cycleMarkDirty(ctx, user);
    return Json{{"ok", true}};
  });

  registry.addProcedure("set_study_subject_exam_phase", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string id = cycleText(p, "p_subject_id");
    cycleOwnedRow(ctx, "study_cycle_subjects", user, id, "subject_not_found");
    const long long phase = cycleInt(p, "p_phase", 0);
    // Only "second phase" or "no phase" can be said. 0 is stored as null, so the column holds 2 or
    // nothing.
    if (phase != 0 && phase != 2) raise("invalid_phase");
    ctx.update("study_cycle_subjects", Json{{"id", id}},
               Json{{"exam_phase", phase == 2 ? Json(2) : Json(nullptr)}});
    cycleMarkDirty(ctx, user);
    return Json{{"ok", true}};
  });

  registry.addProcedure("dismiss_study_difficulty_hint", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string id = cycleText(p, "p_subject_id");
    cycleOwnedRow(ctx, "study_cycle_subjects", user, id, "subject_not_found");
    // Changes what is shown and not what is planned, so no rebuild follows.
    ctx.update("study_cycle_subjects", Json{{"id", id}}, Json{{"hint_dismissed", true}});
    return Json{{"ok", true}};
  });

  registry.addProcedure("set_study_commitment", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string subjectId = cycleText(p, "p_subject_id");
    Json subject = cycleOwnedRow(ctx, "study_cycle_subjects", user, subjectId, "subject_not_found");
    const long long weekday = cycleInt(p, "p_weekday", -1);
    const long long minutes = cycleInt(p, "p_minutes", 0);
    if (weekday < 0 || weekday > 6 || minutes < 15 || minutes > 240) raise("invalid_commitment");
    // Practice questions when no intent is sent, as in an import.
    const std::string intent = cycleOptText(p, "p_intent").value_or("questoes");
    if (!cycleOneOf(intent, kCycleIntents)) raise("invalid_intent");
    const std::string frequency = cycleFrequency(p);
    long long count = 0;
    // Exam events do not use up the 14, which run over all groups together.
    for (const Json& c : ctx.select("study_cycle_commitments", Json{{"user_id", user}}))
      if (!cycleRowBool(c, "is_exam")) ++count;
    if (count >= 14) raise("commitment_limit_reached");
    Json row = ctx.insert("study_cycle_commitments", Json{{"user_id", user},
                                                          {"subject_id", subjectId},
                                                          {"group_id", subject["group_id"]},
                                                          {"weekday", weekday},
                                                          {"minutes", minutes},
                                                          {"intent", intent},
                                                          {"frequency", frequency},
                                                          {"is_exam", false}});
    cycleMarkDirty(ctx, user);
    return Json{{"id", row["id"]}};
  });

  registry.addProcedure("delete_study_commitment", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string id = cycleText(p, "p_id");
    cycleOwnedRow(ctx, "study_cycle_commitments", user, id, "commitment_not_found");
    ctx.remove("study_cycle_commitments", Json{{"id", id}});
    cycleMarkDirty(ctx, user);
    return Json{{"ok", true}};
  });

  registry.addProcedure("bulk_add_study_group_topics", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string subjectId = cycleText(p, "p_subject_id");
    cycleOwnedRow(ctx, "study_cycle_subjects", user, subjectId, "subject_not_found");
    auto names = p.find("p_names");
    if (names == p.end() || !names->is_array()) raise("invalid_name");
    const long long size = std::clamp(cycleInt(p, "p_size", 2), 1LL, 4LL);
    const long long priority = std::clamp(cycleInt(p, "p_priority", 2), 1LL, 3LL);
    // The subject's topics count together with the new ones. Those beyond 200 are not added, and
    // the reply says so with `truncated` instead of refusing the rest.
    constexpr long long kMaxTopics = 200;
    long long order =
        (long long)ctx.select("study_cycle_topics", Json{{"subject_id", subjectId}}).size();
    long long added = 0;
    bool truncated = false;
    for (const Json& n : *names) {
      // Blanks and entries that are not text are passed over before the limit is tested, so an
      // empty line at the end does not report a cut.
      if (!n.is_string() || n.get<std::string>().empty()) continue;
      if (order >= kMaxTopics) {
        truncated = true;
        break;
      }
      ctx.insert("study_cycle_topics", Json{{"user_id", user},
                                            {"subject_id", subjectId},
                                            {"name", n.get<std::string>().substr(0, 120)},
                                            {"size", size},
                                            {"priority", priority},
                                            {"display_order", order++},
                                            {"note", nullptr},
                                            {"link_url", nullptr},
                                            {"mastery_state", "novo"},
                                            {"pass_seconds", 0},
                                            {"passes_completed", 0},
                                            {"invested_seconds_total", 0},
                                            {"is_archived", false},
                                            {"last_studied_ms", nullptr}});
      ++added;
    }
    // Two reasons for adding nothing: no usable name in the list, or a subject that was full from
    // the start. The second is known by `truncated` being set.
    if (added == 0 && !truncated) raise("invalid_name");
    if (added == 0) raise("topic_limit_reached");
    cycleMarkDirty(ctx, user);
    return Json{{"added", added}, {"truncated", truncated}};
  });

  registry.addProcedure("delete_study_group_topic", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string id = cycleText(p, "p_id");
    cycleOwnedRow(ctx, "study_cycle_topics", user, id, "topic_not_found");
    cycleDeleteTopicRows(ctx, id);
    cycleMarkDirty(ctx, user);
    return Json{{"ok", true}};
  });

  registry.addProcedure("set_study_topic_state", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string id = cycleText(p, "p_topic_id");
    cycleOwnedRow(ctx, "study_cycle_topics", user, id, "topic_not_found");
    const std::string action = cycleText(p, "p_action");
    // Each action stands for a small fixed patch, so a client cannot write any other column
    // through this procedure. Unknown actions are refused before the update.
    Json patch;
    if (action == "done")
      patch = Json{{"done_ms", ctx.nowMs()}};
    else if (action == "undone")
      patch = Json{{"done_ms", nullptr}};
    else if (action == "archive")
      patch = Json{{"is_archived", true}};
    else if (action == "unarchive")
      patch = Json{{"is_archived", false}};
    // Kept in before the exam although it does not fit, or left to the date again.
    else if (action == "scope_off")
      patch = Json{{"force_scope", false}};
    else if (action == "scope_on")
      patch = Json{{"force_scope", true}};
    else if (action == "relearn")
      patch = Json{{"relearn", true}, {"mastery_state", "novo"}};
    else if (action == "known")
      patch = Json{{"mastery_state", "aprendido"}, {"relearn", false}};
    else if (action == "reset_size")
      patch = Json{{"size", 2}};
    else
      raise("invalid_action");
    ctx.update("study_cycle_topics", Json{{"id", id}}, patch);
    // Ticking a checklist item off does not reschedule the round.
    if (action != "done" && action != "undone") cycleMarkDirty(ctx, user);
    return Json{{"ok", true}};
  });

  registry.addProcedure("reorder_study_cycle_nodes", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string kind = cycleText(p, "p_kind");
    if (kind != "topic" && kind != "subject") raise("invalid_kind");
    auto ids = p.find("p_ids");
    if (ids == p.end() || !ids->is_array()) raise("invalid_ids");
    // The limit also bounds the work, as each id costs a lookup and an update.
    if (ids->size() > 500) raise("too_many_ids");
    const std::string table = kind == "topic" ? "study_cycle_topics" : "study_cycle_subjects";
    long long order = 0;
    // Positions follow the list, from 0. Nodes that are not in it keep their old positions and mix
    // with the new ones, so the client should send all siblings. Each id is checked for ownership
    // before it is written.
    for (const Json& id : *ids) {
      if (!id.is_string()) raise("invalid_ids");
      cycleOwnedRow(ctx, table, user, id.get<std::string>(),
                    kind == "topic" ? "topic_not_found" : "subject_not_found");
      ctx.update(table, Json{{"id", id}}, Json{{"display_order", order++}});
    }
    cycleMarkDirty(ctx, user);
    return Json{{"ok", true}};
  });

  registry.addProcedure("set_study_cycle_preferences", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    cyclePrefs(ctx, user);
    Json patch = Json::object();
    // Null counts as not sent, so a client may send the full form with only the changed fields
    // filled.
    auto given = [&](const char* key) { return p.contains(key) && !p[key].is_null(); };
    if (given("p_reminder_enabled")) patch["reminder_enabled"] = cycleFlag(p, "p_reminder_enabled");
    if (given("p_reminder_hour"))
      patch["reminder_hour"] = std::clamp(cycleInt(p, "p_reminder_hour", 19), 0LL, 23LL);
    if (given("p_sync_timer_goal")) patch["sync_timer_goal"] = cycleFlag(p, "p_sync_timer_goal");
    if (given("p_block_minutes")) {
      const long long m = cycleInt(p, "p_block_minutes", 50);
      // Refused when it is not one of the set lengths, while the break is only drawn into 0 to 60.
      // A wrong block length would change the whole round, a break only moves the agenda.
      if (!cycleBlockLength(m)) raise("invalid_block_minutes");
      patch["block_minutes"] = m;
    }
    if (given("p_break_minutes"))
      patch["break_minutes"] = std::clamp(cycleInt(p, "p_break_minutes", 10), 0LL, 60LL);
    if (given("p_review_minutes")) {
      const long long m = cycleInt(p, "p_review_minutes", 15);
      if (m != 10 && m != 15 && m != 20 && m != 30) raise("invalid_review_minutes");
      patch["review_minutes"] = m;
    }
    if (given("p_session_group_blocks"))
      patch["session_group_blocks"] =
          std::clamp(cycleInt(p, "p_session_group_blocks", 2), 1LL, 4LL);
    if (auto mode = cycleOptText(p, "p_reminder_mode")) patch["reminder_mode"] = *mode;
    if (given("p_flexible_schedule"))
      patch["flexible_schedule"] = cycleFlag(p, "p_flexible_schedule");
    // Only settings about the blocks and the schedule call for a new round. Reminders and the
    // review length leave the planned blocks alone, which matters because a rebuild discards
    // pending ones edited by hand.
    if (given("p_block_minutes") || given("p_break_minutes") || given("p_session_group_blocks") ||
        given("p_flexible_schedule"))
      patch["blocks_dirty"] = true;
    if (!patch.empty()) ctx.update("study_cycle_preferences", Json{{"user_id", user}}, patch);
    return Json{{"ok", true}};
  });

  registry.addProcedure("set_study_availability_bulk", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    auto days = p.find("p_days");
    if (days == p.end() || !days->is_array()) raise("invalid_days");
    // Keyed by weekday, so when a day is sent twice the later entry holds and one row a day is
    // written.
    std::map<long long, long long> dayMinutes;
    for (const Json& d : *days) {
      if (!d.is_object()) raise("invalid_days");
      const long long wd = cycleInt(d, "weekday", -1), m = cycleInt(d, "minutes", -1);
      if (wd < 0 || wd > 6 || m < 0 || m > 1440) raise("invalid_minutes");
      dayMinutes[wd] = m;
    }
    ctx.remove("study_cycle_availability", Json{{"user_id", user}});
    for (const auto& [wd, m] : dayMinutes)
      ctx.insert("study_cycle_availability",
                 Json{{"user_id", user}, {"weekday", wd}, {"minutes", m}});
    cyclePrefs(ctx, user);
    ctx.update(
        "study_cycle_preferences", Json{{"user_id", user}},
        Json{{"sync_timer_goal", cycleFlag(p, "p_sync_timer_goal")}, {"blocks_dirty", true}});
    // The block is fitted to these days only when they are in use. With fixed windows set, the
    // windows decide how long a day is, and the reply just repeats the present length.
    Json reply =
        ctx.select("user_study_windows", Json{{"user_id", user}}).empty()
            ? cycleFitBlock(ctx, user, dayMinutes)
            : Json{{"block_minutes", cycleRowInt(cyclePrefs(ctx, user), "block_minutes", 50)}};
    reply["pool_minutes_week"] = cyclePoolMinutes(ctx, user);
    return reply;
  });

  registry.addProcedure("set_study_today_minutes", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    cyclePrefs(ctx, user);
    Json minutes = nullptr;
    // 0 is a choice, a day without study, and differs from null, which removes the override and
    // lets windows or weekday minutes count again.
    if (p.contains("p_minutes") && !p["p_minutes"].is_null()) {
      const long long m = cycleInt(p, "p_minutes", 0);
      if (m < 0 || m > 1440) raise("invalid_minutes");
      minutes = m;
    }
    ctx.update("study_cycle_preferences", Json{{"user_id", user}},
               Json{{"today_minutes", minutes}, {"blocks_dirty", true}});
    return Json{{"ok", true}};
  });

  registry.addProcedure("reset_study_round", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string mode = cycleText(p, "p_mode");
    Json prefs = cyclePrefs(ctx, user);
    const long long round = cycleRowInt(prefs, "round_number", 1);
    if (mode == "shrink") {
      // Keep every other pending block: half the load to get back into rhythm.
      long long i = 0;
      // `i` goes up only for pending blocks, because the status is tested first: of five pending
      // ones the second and fourth go and three stay. The round is not marked dirty, since a
      // rebuild would bring the removed ones back.
      for (const Json& b : cycleSorted(
               ctx.select("study_cycle_blocks", Json{{"user_id", user}, {"round_number", round}})))
        if (cycleRowText(b, "status") == "pending" && (i++ % 2) == 1)
          ctx.remove("study_cycle_blocks", Json{{"id", b["id"]}});
      return Json{{"ok", true}};
    }
    if (mode != "new") raise("invalid_mode");
    // Begins the next round without counting the old one in rounds_completed and without paying
    // it. The old blocks keep their round number, so done ones still count in the week's figures.
    ctx.update("study_cycle_preferences", Json{{"user_id", user}},
               Json{{"round_number", round + 1},
                    {"round_started_ms", ctx.nowMs()},
                    {"blocks_dirty", true}});
    return Json{{"ok", true}};
  });

  registry.addProcedure("set_study_block", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    Json b = cycleOwnedBlock(ctx, user, p);
    Json patch = Json::object();
    if (auto intent = cycleOptText(p, "p_intent")) {
      if (!cycleOneOf(*intent, kCycleIntents)) raise("invalid_intent");
      patch["intent"] = *intent;
    }
    // An empty note is stored as an empty text. The clear flag is what sets it to null.
    if (auto note = cycleOptText(p, "p_note")) patch["note"] = *note;
    if (cycleFlag(p, "p_clear_note")) patch["note"] = nullptr;
    if (p.contains("p_planned_minutes") && !p["p_planned_minutes"].is_null()) {
      const long long m = cycleInt(p, "p_planned_minutes", 50);
      // A block keeps the length it has (a review's, a commitment's); a new one is 15..120.
      if (m * 60 != cycleRowInt(b, "planned_seconds", 3000)) {
        if (m < kCycleBlockMinMinutes || m > kCycleBlockMaxMinutes) raise("invalid_block_minutes");
        patch["planned_seconds"] = m * 60;
      }
    }
    if (!patch.empty()) ctx.update("study_cycle_blocks", Json{{"id", b["id"]}}, patch);
    return Json{{"ok", true}};
  });

  registry.addProcedure("split_study_block", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    Json b = cycleOwnedBlock(ctx, user, p);
    if (cycleRowText(b, "status") != "pending") raise("invalid_status");
    const long long planned = cycleRowInt(b, "planned_seconds", 3000);
    // A block of 30 minutes or more splits into two halves of at least 15.
    if (planned < 2 * kCycleBlockMinMinutes * 60) raise("block_too_short");
    const long long order = cycleRowInt(b, "display_order");
    const long long round = cycleRowInt(b, "round_number", 1);
    // A split adds one block, so a full round refuses it before anything has moved.
    if ((long long)ctx
            .select("study_cycle_blocks", Json{{"user_id", user}, {"round_number", round}})
            .size() >= kCycleMaxBlocks)
      raise("block_limit_reached");
    // Makes room right after the block: everything behind it moves down by one and the second half
    // takes the free place.
    for (const Json& o :
         ctx.select("study_cycle_blocks", Json{{"user_id", user}, {"round_number", round}}))
      if (cycleRowInt(o, "display_order") > order)
        ctx.update("study_cycle_blocks", Json{{"id", o["id"]}},
                   Json{{"display_order", cycleRowInt(o, "display_order") + 1}});
    // The old place of a postponed block is forgotten, as the queue has moved and its number may
    // now mean another spot.
    ctx.update("study_cycle_blocks", Json{{"id", b["id"]}},
               Json{{"planned_seconds", planned / 2}, {"skipped_from_order", nullptr}});
    // The second half is a copy with the same topic, intent, note and number of skips. Its id is
    // erased so that the insert gives it a new one. It takes the remainder, so the two halves add
    // up to the plan exactly, an odd second included.
    Json half = b;
    half["skipped_from_order"] = nullptr;
    half.erase("id");
    half["display_order"] = order + 1;
    half["planned_seconds"] = planned - planned / 2;
    half["actual_seconds"] = 0;
    half["timer_seconds"] = 0;
    ctx.insert("study_cycle_blocks", half);
    return Json{{"ok", true}};
  });

  registry.addProcedure("set_study_block_status", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    Json b = cycleOwnedBlock(ctx, user, p);
    const std::string status = cycleText(p, "p_status");
    if (status != "skipped" && status != "pending") raise("invalid_status");
    // A done block is undone only by its undo, within its time and round: set back to pending
    // here, it would be done, and counted, again.
    if (cycleRowText(b, "status") == "done") raise("invalid_status");
    // Changes the status alone: skip_count and the position stay, unlike with skip_study_block and
    // its undo.
    ctx.update("study_cycle_blocks", Json{{"id", b["id"]}}, Json{{"status", status}});
    return Json{{"ok", true}};
  });

  registry.addProcedure("dismiss_study_checkin", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    // With a block id one question is closed, without one all of the student's open questions.
    // Neither touches the topics: closing is not an answer, and a new topic stays "novo".
    if (auto id = cycleOptText(p, "p_block_id")) {
      Json b = cycleOwnedBlock(ctx, user, p);
      ctx.update("study_cycle_blocks", Json{{"id", b["id"]}},
                 Json{{"checkin_pending", false}, {"checkin_reason", nullptr}});
    } else {
      ctx.update("study_cycle_blocks", Json{{"user_id", user}, {"checkin_pending", true}},
                 Json{{"checkin_pending", false}, {"checkin_reason", nullptr}});
    }
    return Json{{"ok", true}};
  });

  // ---- the public library

  registry.addProcedure("get_study_cycle_library_access", [](CallContext& ctx, const Json&) {
    const std::string user = ctx.requireUser();
    // Everyone may send a cycle; a moderator's goes out at once, everyone else's waits for review.
    return Json{{"uploads_enabled", true}, {"can_publish", cycleLibraryModerator(ctx, user)}};
  });

  registry.addProcedure("search_study_cycle_library", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const auto query = cycleOptText(p, "p_query");
    const auto category = cycleOptText(p, "p_category");
    const auto tag = cycleOptText(p, "p_tag");
    const bool verifiedOnly = cycleFlag(p, "p_verified_only");
    const std::string sort = cycleOptText(p, "p_sort").value_or("popular");
    const long long offset = std::max(0LL, cycleInt(p, "p_offset", 0));
    // At most 50 items a page. A larger wish is cut to that and not refused.
    const long long limit = std::clamp(cycleInt(p, "p_limit", 20), 1LL, 50LL);
    // Casefolding makes upper and lower case match, accented letters included. It does not remove
    // accents, so "redacao" does not find "Redação". GLib allocates the result, hence the g_free.
    auto lower = [](std::string s) {
      gchar* folded = g_utf8_casefold(s.c_str(), -1);
      std::string out = folded;
      g_free(folded);
      return out;
    };
    Json rows = ctx.select("study_cycle_library_items", Json{{"status", "published"}});
    std::vector<Json> matched;
    Json categories = Json::object();
    for (const Json& r : rows) {
      if (verifiedOnly && !cycleRowBool(r, "is_verified")) continue;
      if (query && lower(cycleRowText(r, "title") + " " + cycleRowText(r, "description"))
                           .find(lower(*query)) == std::string::npos)
        continue;
      if (tag) {
        bool has = false;
        if (r["tags"].is_array())
          for (const Json& t : r["tags"])
            has = has || (t.is_string() && t.get<std::string>() == *tag);
        if (!has) continue;
      }
      // Counted after the other filters and before the one for the category, so a student who has
      // chosen one category still sees how many results the others hold.
      const std::string cat = cycleRowText(r, "category");
      categories[cat] = categories.value(cat, 0) + 1;
      if (category && cat != *category) continue;
      matched.push_back(r);
    }
    // Every sort but "recent" goes by downloads, an unknown word included. Equal items keep the
    // order of the select, so pages do not shift between two calls on the same rows.
    std::stable_sort(matched.begin(), matched.end(), [&](const Json& a, const Json& b) {
      if (sort == "recent") return cycleRowInt(a, "created_ms") > cycleRowInt(b, "created_ms");
      return cycleRowInt(a, "downloads_count") > cycleRowInt(b, "downloads_count");
    });
    Json items = Json::array();
    // Only the page asked for is turned into JSON, since each item costs a lookup of its installs.
    // With 45 matches, an offset of 20 and a limit of 20, 20 items go out and has_more is true
    // because 40 is below 45.
    for (long long i = offset; i < (long long)matched.size() && i < offset + limit; ++i)
      items.push_back(cycleLibraryItemJson(ctx, matched[size_t(i)], user));
    return Json{{"items", items},
                {"has_more", offset + limit < (long long)matched.size()},
                {"categories", categories}};
  });

  registry.addProcedure("get_study_cycle_library_item", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    Json item = cycleLibraryItemRow(ctx, p);
    Json out = cycleLibraryItemJson(ctx, item, user);
    Json subjects = Json::array();
    const Json file = item["file"].is_object() ? item["file"] : Json::object();
    if (file.contains("subjects") && file["subjects"].is_array())
      for (const Json& s : file["subjects"]) {
        if (!s.is_object()) continue;
        Json topics = Json::array();
        // Stored documents may hold topics as bare names or as objects. Both leave here as
        // objects, and a bare name comes without a size.
        if (s.contains("topics") && s["topics"].is_array())
          for (const Json& t : s["topics"])
            topics.push_back(t.is_string() ? Json{{"name", t}, {"priority", 2}}
                                           : Json{{"name", cycleRowText(t, "name")},
                                                  {"priority", cycleRowInt(t, "priority", 2)},
                                                  {"size", cycleRowInt(t, "size", 2)}});
        subjects.push_back(Json{{"name", cycleRowText(s, "name")},
                                {"weight", cycleRowInt(s, "weight", 6)},
                                {"difficulty", cycleRowInt(s, "difficulty", 5)},
                                {"is_exam_phase_2", cycleRowBool(s, "is_exam_phase_2")},
                                {"topics", topics}});
      }
    out["subjects"] = subjects;
    out["exam_minutes"] = file.contains("exam_minutes") ? file["exam_minutes"] : Json(nullptr);
    // Tells the client whether to offer moderation. The right itself is tested again in
    // set_study_cycle_library_status.
    out["can_manage"] = cycleLibraryModerator(ctx, user);
    return out;
  });

  registry.addProcedure("install_study_cycle_library_item", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    Json item = cycleLibraryItemRow(ctx, p);
    auto label = cycleOptText(p, "p_label");
    // An empty label means the student left the field blank, and the document's own label is used
    // instead of a refusal.
    if (label && label->empty()) label.reset();
    Json reply = cycleGroupFromFile(
        ctx, user, item["file"], label,
        p.contains("p_difficulties") ? p["p_difficulties"] : Json(nullptr),
        p.contains("p_known") ? p["p_known"] : Json(nullptr), cycleFlag(p, "p_apply_routine"));
    // Written after the group exists, since it holds the group's id. Each install counts as a
    // download, including a second one by the same student, which makes another group.
    ctx.insert("study_cycle_library_installs",
               Json{{"user_id", user}, {"item_id", item["id"]}, {"group_id", reply["group_id"]}});
    ctx.update("study_cycle_library_items", Json{{"id", item["id"]}},
               Json{{"downloads_count", cycleRowInt(item, "downloads_count") + 1}});
    return reply;
  });

  registry.addProcedure("submit_study_cycle_library_item", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    auto sent = p.find("p_file");
    if (sent == p.end() || !sent->is_object()) raise("invalid_file");
    if (sent->dump().size() > 256 * 1024) raise("file_too_large");
    // Converted before the checks, so both layouts are judged, and stored, in the library's own
    // form.
    const Json document = cycleLibraryDocument(*sent);
    const Json* file = &document;
    auto subjects = file->find("subjects");
    if (subjects == file->end() || !subjects->is_array()) raise("invalid_file");
    if (subjects->empty()) raise("library_empty_cycle");
    const std::string title = cycleText(p, "p_title");
    // At least three characters, counted as letters and not as bytes.
    if (g_utf8_strlen(title.c_str(), -1) < 3) raise("library_invalid_title");
    const auto category = cycleOptText(p, "p_category");
    if (!category || !cycleOneOf(*category, kCycleCategories)) raise("library_invalid_category");
    const bool moderator = cycleLibraryModerator(ctx, user);
    // Three items may wait for review at a time. Published and removed ones do not count, and a
    // moderator, whose items do not wait, is exempt.
    long long pending = 0;
    for (const Json& r : ctx.select("study_cycle_library_items", Json{{"author_id", user}}))
      if (cycleRowText(r, "status") == "pending") ++pending;
    if (!moderator && pending >= 3) raise("library_pending_limit");
    Json tags = Json::array();
    if (p.contains("p_tags") && p["p_tags"].is_array())
      for (const Json& t : p["p_tags"])
        if (t.is_string() && !t.get<std::string>().empty()) tags.push_back(t);
    // A moderator publishes verified, in the app's own name.
    const std::string status = moderator ? "published" : "pending";
    Json author = ctx.select("user_profiles", Json{{"user_id", user}});
    std::string handle = author.empty() ? "" : cycleRowText(author[0], "username");
    // A student without a username appears under a neutral word instead of an empty author.
    if (handle.empty()) handle = "estudante";
    Json row = ctx.insert("study_cycle_library_items",
                          Json{{"author_id", user},
                               {"author_kind", moderator ? "pexaro" : "user"},
                               {"author_name", moderator ? "Pexaro" : handle},
                               {"title", title},
                               {"description", cycleOptText(p, "p_description").value_or("")},
                               {"category", *category},
                               {"tags", tags},
                               {"file", *file},
                               {"status", status},
                               {"is_verified", moderator},
                               {"has_routine", cycleFlag(p, "p_include_routine")},
                               {"downloads_count", 0},
                               {"created_ms", ctx.nowMs()},
                               {"source_group_id", cycleOptText(p, "p_source_group_id")
                                                       ? Json(*cycleOptText(p, "p_source_group_id"))
                                                       : Json(nullptr)}});
    return Json{{"id", row["id"]}, {"status", status}};
  });

  registry.addProcedure("set_study_cycle_library_status", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    Json rows = ctx.select("study_cycle_library_items", Json{{"id", cycleText(p, "p_id")}});
    if (rows.empty()) raise("library_item_not_found");
    // The item is looked up first, so an unknown id gives the same refusal to everyone.
    if (!cycleLibraryModerator(ctx, user)) raise("forbidden");
    const std::string status = cycleText(p, "p_status");
    // "published" both approves a waiting item and brings back a removed one. The row is kept
    // either way, so taking an item out can be reversed.
    if (status != "removed" && status != "published") raise("invalid_status");
    ctx.update("study_cycle_library_items", Json{{"id", rows[0]["id"]}}, Json{{"status", status}});
    return Json{{"ok", true}};
  });
}

void cycleSeedLibrary(CallContext& ctx) {
  // Topics as "name" (priority 2) or "!name" (asked often: priority 3).
  auto subject = [](const char* name, int weight, int difficulty, std::vector<const char*> topics,
                    bool phase2 = false) {
    Json list = Json::array();
    for (const char* t : topics) {
      // `t + 1` steps past the mark, so the stored name is without it. "!Ecologia" becomes
      // "Ecologia" with priority 3, which puts it ahead in the scope of a dated group.
      const bool often = t[0] == '!';
      list.push_back(Json{{"name", often ? t + 1 : t}, {"size", 2}, {"priority", often ? 3 : 2}});
    }
    Json out{{"name", name}, {"weight", weight}, {"difficulty", difficulty}, {"topics", list}};
    if (phase2) out["is_exam_phase_2"] = true;
    return out;
  };
  auto group = [](const char* label, const char* kind, const char* icon, const char* colour,
                  const char* mode) {
    return Json{{"label", label},
                {"focus_kind", kind},
                {"icon_name", icon},
                {"color_hex", colour},
                {"mode", mode}};
  };
  // `author` also decides the kind: with a name the item is stored as a user's, with nullptr as
  // the app's own. `verified` is independent of it, so a user's item can be verified too.
  struct SeedItem {
    const char* title;
    const char* description;
    const char* category;
    std::vector<const char*> tags;
    const char* author;  // nullptr: in the app's own name
    bool verified;
    long long downloads;
    Json group;
    Json subjects;
    Json routine;  // null: structure only
  };
  // Three evenings and a Saturday morning: 1140 is 19:00, 1260 is 21:00 and 540 is 09:00. The one
  // item that carries it is the one whose has_routine comes out true.
  const Json evenings = Json{
      {"windows", Json::array({Json{{"weekday", 1}, {"start_minute", 1140}, {"end_minute", 1260}},
                               Json{{"weekday", 3}, {"start_minute", 1140}, {"end_minute", 1260}},
                               Json{{"weekday", 5}, {"start_minute", 1140}, {"end_minute", 1230}},
                               Json{{"weekday", 6}, {"start_minute", 540}, {"end_minute", 690}}})}};
  // Chosen to differ, so that each path of the screens has an example: the modes, the categories,
  // a subject without topics, download counts from 1 to five figures, and one item with a routine.
  const std::vector<SeedItem> items = {
      {"ENEM em 20 semanas",
       "Ciclo completo das quatro áreas com redação toda semana. Pensado para quem está no 3º ano "
       "e quer chegar em novembro com todos os conteúdos vistos pelo menos uma vez.",
       "enem",
       {"enem", "redação", "3º ano"},
       nullptr,
       true,
       1840,
       group("ENEM em 20 semanas", "enem", "graduation", "#8B45A3", "planejado"),
       Json::array(
           {subject("Matemática", 9, 7,
                    {"!Porcentagem", "!Funções do 1º e 2º grau", "Geometria espacial",
                     "!Estatística: média, moda e mediana", "Probabilidade"}),
            subject("Linguagens", 7, 5,
                    {"!Interpretação de texto", "Figuras de linguagem", "Variação linguística"}),
            subject("Redação", 8, 6,
                    {"Competência 1: norma culta", "!Competência 5: proposta de intervenção"}),
            subject("Ciências Humanas", 6, 5,
                    {"Brasil República", "!Geopolítica", "Cidadania e movimentos sociais"}),
            subject("Ciências da Natureza", 8, 7,
                    {"!Ecologia", "Eletricidade", "Estequiometria"})}),
       nullptr},
      {"OBMEP nível 2: rumo à medalha",
       "Combinatória, teoria dos números e geometria para a segunda fase, com as questões que "
       "mais aparecem nas provas dos últimos anos.",
       "olimpiada",
       {"obmep", "matemática", "olimpíada"},
       nullptr,
       true,
       962,
       group("OBMEP nível 2", "olympiad", "trophy", "#F59E0B", "planejado"),
       Json::array({subject("Combinatória", 8, 8, {"Contagem", "!Casa dos pombos"}),
                    subject("Teoria dos números", 8, 8, {"!Divisibilidade", "Restos"}),
                    subject("Geometria", 7, 7, {"Ângulos", "Áreas"}, true)}),
       nullptr},
      {"Revisão de Física para o vestibular",
       "Mecânica, termologia e eletricidade em rodízio, uma matéria por sessão.",
       "vestibular",
       {"física", "exatas"},
       "rafa.fisica",
       false,
       214,
       group("Física vestibular", "custom", "atom", "#29B6F6", "rodizio"),
       Json::array({subject("Mecânica", 8, 7, {"Cinemática", "!Leis de Newton"}),
                    subject("Termologia", 6, 6, {"Calorimetria"}),
                    subject("Eletricidade", 7, 8, {"!Circuitos"})}),
       nullptr},
      {"Redação nota 1000: uma proposta por semana",
       "Lista de tarefas para treinar a redação do ENEM: leia o tema, escreva, corrija com a "
       "grade das cinco competências e reescreva.",
       "enem",
       {"redação", "enem"},
       nullptr,
       true,
       12340,
       group("Redação nota 1000", "enem", "pen", "#EF5350", "lista"),
       Json::array({subject("Repertório", 6, 5,
                            {"Ler dois artigos de opinião", "Montar fichário de citações"}),
                    subject("Treino semanal", 8, 6,
                            {"Tema: desafios da educação digital", "Tema: saúde mental dos jovens",
                             "Tema: mobilidade urbana", "Tema: desperdício de alimentos"}),
                    subject("Correção", 7, 6, {"Reescrever a pior competência"})}),
       nullptr},
      {"OBF 1ª fase: física olímpica",
       "Cinemática, dinâmica e energia no nível da primeira fase da Olimpíada Brasileira de "
       "Física.",
       "olimpiada",
       {"obf", "física", "olimpíada"},
       nullptr,
       true,
       431,
       group("OBF 1ª fase", "olympiad", "rocket", "#5C6BC0", "planejado"),
       Json::array({subject("Cinemática", 7, 6, {"!Movimento uniforme", "Lançamento oblíquo"}),
                    subject("Dinâmica", 8, 8, {"!Plano inclinado", "Atrito"}),
                    subject("Energia", 7, 7, {"Conservação da energia", "Potência"})}),
       nullptr},
      {"FUVEST: 1ª fase em 16 semanas",
       "As nove matérias da primeira fase com peso maior para o que mais cai. Inclui a lista de "
       "leituras obrigatórias.",
       "vestibular",
       {"fuvest", "vestibular", "reta final"},
       nullptr,
       true,
       1520,
       group("FUVEST 1ª fase", "custom", "book", "#26A69A", "planejado"),
       Json::array({subject("Português e literatura", 8, 6,
                            {"!Leituras obrigatórias", "Modernismo", "Gramática"}),
                    subject("Matemática", 9, 8, {"!Funções", "Trigonometria", "Geometria plana"}),
                    subject("História", 6, 5, {"Brasil Colônia", "Guerra Fria"}),
                    subject("Biologia", 7, 6, {"!Genética", "Fisiologia humana"})}),
       nullptr},
      {"Concurso Banco do Brasil: escriturário",
       "Montei este ciclo para a prova de escriturário: conhecimentos bancários, matemática "
       "financeira e vendas, com português toda semana.",
       "concurso",
       {"concurso", "bancário"},
       "concurseira.ana",
       true,
       3210,
       group("Banco do Brasil", "custom", "calculator", "#FBC02D", "rodizio"),
       Json::array({subject("Conhecimentos bancários", 9, 7,
                            {"!Sistema Financeiro Nacional", "Produtos bancários"}),
                    subject("Matemática financeira", 8, 8, {"!Juros compostos", "Descontos"}),
                    subject("Língua portuguesa", 7, 5, {"Concordância", "Crase"}),
                    subject("Vendas e negociação", 5, 4, {})}),
       nullptr},
      {"Matemática básica do zero",
       "Para quem travou lá no fundamental: frações, potências e equações, com horários à noite "
       "durante a semana e no sábado de manhã.",
       "escola",
       {"matemática", "base"},
       "prof.julio",
       false,
       88,
       group("Matemática básica", "custom", "sigma", "#66BB6A", "planejado"),
       Json::array({subject("Números", 6, 4, {"Frações", "Potências", "Raízes"}),
                    subject("Álgebra", 7, 6, {"Equações do 1º grau", "Sistemas"})}),
       evenings},
      {"ENEM Ciências da Natureza: reta final",
       "Só o que mais cai de biologia, química e física nos últimos dez ENEMs.",
       "enem",
       {"enem", "natureza", "reta final"},
       "bio.com.lu",
       false,
       640,
       group("Natureza reta final", "enem", "dna", "#AB47BC", "planejado"),
       Json::array({subject("Biologia", 8, 6, {"!Ecologia", "!Genética", "Citologia"}),
                    subject("Química", 8, 7, {"!Estequiometria", "Soluções"}),
                    subject("Física", 7, 8, {"!Eletrodinâmica", "Ondulatória"})}),
       nullptr},
      {"Química orgânica para vestibular",
       "Funções orgânicas, isomeria e reações, do jeito que caem nas provas paulistas.",
       "vestibular",
       {"química", "exatas"},
       "quimica.da.bel",
       false,
       1,
       group("Química orgânica", "custom", "flask", "#FF7043", "planejado"),
       Json::array({subject("Orgânica", 8, 8, {"Funções orgânicas", "!Isomeria", "Reações"})}),
       nullptr},
      {"Concurso INSS: técnico do seguro social",
       "Direito previdenciário, ética e informática para o cargo de técnico do INSS.",
       "concurso",
       {"concurso", "inss"},
       nullptr,
       true,
       999,
       group("INSS técnico", "custom", "brain", "#42A5F5", "planejado"),
       Json::array({subject("Direito previdenciário", 9, 7, {"!Segurados", "Benefícios"}),
                    subject("Ética no serviço público", 5, 4, {}),
                    subject("Informática", 6, 5, {"Planilhas", "Segurança da informação"})}),
       nullptr},
      {"Inglês do básico ao intermediário",
       "Gramática e vocabulário em doses pequenas, para intercâmbio ou para a prova de inglês.",
       "outros",
       {"inglês", "idiomas"},
       "teacher.malu",
       false,
       372,
       group("Inglês", "custom", "globe", "#EC407A", "rodizio"),
       Json::array({subject("Grammar", 6, 5, {"Simple present", "Past tenses", "Modals"}),
                    subject("Vocabulary", 5, 4, {"Phrasal verbs", "False friends"})}),
       nullptr},
  };
  // Items appear a week apart from 90 days ago, so the twelve of them end 13 days ago and the
  // "recent" order runs opposite to the list.
  long long created = ctx.nowMs() - 90 * kDayMs;
  for (const SeedItem& it : items) {
    Json tags = Json::array();
    for (const char* t : it.tags) tags.push_back(t);
    // The layout cycleGroupFromFile reads, with the subjects beside the group, so the seeded items
    // can be installed like submitted ones.
    Json file{{"format", "pxa"}, {"version", 3}, {"group", it.group}, {"subjects", it.subjects}};
    if (!it.routine.is_null()) file["routine"] = it.routine;
    ctx.insert("study_cycle_library_items", Json{{"author_id", nullptr},
                                                 {"author_kind", it.author ? "user" : "pexaro"},
                                                 {"author_name", it.author ? it.author : "Pexaro"},
                                                 {"title", it.title},
                                                 {"description", it.description},
                                                 {"category", it.category},
                                                 {"tags", tags},
                                                 {"file", file},
                                                 {"status", "published"},
                                                 {"is_verified", it.verified},
                                                 {"has_routine", !it.routine.is_null()},
                                                 {"downloads_count", it.downloads},
                                                 {"created_ms", created},
                                                 {"source_group_id", nullptr}});
    created += 7 * kDayMs;
  }
  // aluna@ reviews the library.
  auto users = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {"aluna@pexaro.dev"});
  // Depends on the demo student being there already. Without her the library is still filled, only
  // without a moderator.
  if (!users.empty()) ctx.insert("study_cycle_library_moderators", Json{{"user_id", users[0][0]}});
}

// ---- seed

void cycleSeed(CallContext& ctx) {
  // Without the demo account there is nobody to own the rows, and the seed does nothing.
  auto users = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {"aluna@pexaro.dev"});
  if (users.empty()) return;
  const std::string user = users[0][0].get<std::string>();
  const long long now = ctx.nowMs();
  const long long today = brasiliaDayIndex(now);

  struct SeedTopic {
    const char* name;
    int size;
    const char* note;
    const char* link;
  };
  struct SeedSubject {
    const char* name;
    int weight, difficulty;
    std::vector<SeedTopic> topics;
  };
  struct SeedGroup {
    const char* label;
    const char* kind;
    const char* olympiad;
    const char* icon;
    const char* color;
    int weight;
    // Days from today, so the date stays ahead whenever the seed runs. nullopt leaves the group
    // undated, and for the ENEM group that shows the estimated date.
    std::optional<long long> examInDays;
    std::vector<SeedSubject> subjects;
  };
  const std::vector<SeedGroup> groups = {
      {"OBMEP 2ª fase",
       "olympiad",
       "obmep",
       "trophy",
       "#F59E0B",
       8,
       120,
       {{"Combinatória",
         8,
         8,
         {{"Princípio fundamental da contagem", 2, "Refazer a lista 3 do banco da OBMEP", nullptr},
          {"Permutações e arranjos", 2, nullptr, nullptr},
          {"Princípio da casa dos pombos", 1, nullptr, "https://portaldaobmep.impa.br"}}},
        {"Teoria dos números",
         7,
         8,
         {{"Divisibilidade e MDC", 2, nullptr, nullptr},
          {"Congruências", 3, "Revisar o pequeno teorema de Fermat", nullptr}}},
        {"Geometria",
         6,
         7,
         {{"Semelhança de triângulos", 2, nullptr, nullptr}, {"Áreas", 1, nullptr, nullptr}}}}},
      {"ENEM",
       "enem",
       nullptr,
       "graduation",
       "#8B45A3",
       6,
       std::nullopt,
       {{"Matemática",
         8,
         6,
         {{"Funções do 1º e 2º grau", 3, nullptr, nullptr},
          {"Estatística básica", 2, nullptr, nullptr}}},
        {"Redação",
         7,
         5,
         {{"Estrutura dissertativo-argumentativa", 2, "Treinar a proposta de intervenção",
           nullptr}}},
        {"Ciências da Natureza",
         6,
         7,
         {{"Ecologia", 2, nullptr, nullptr}, {"Eletrodinâmica", 3, nullptr, nullptr}}}}},
  };
  int gOrder = 0;
  for (const SeedGroup& g : groups) {
    Json target = nullptr;
    // Also decides the length of the exam below: only the dated group gets 270 minutes.
    if (g.examInDays) target = brasiliaDateIso(today + *g.examInDays);
    Json row = ctx.insert("study_cycle_groups",
                          Json{{"user_id", user},
                               {"label", g.label},
                               {"focus_kind", g.kind},
                               {"focus_olympiad_id", g.olympiad ? Json(g.olympiad) : Json(nullptr)},
                               {"icon_name", g.icon},
                               {"color_hex", g.color},
                               {"weight", g.weight},
                               {"is_active", true},
                               {"mode", "planejado"},
                               {"display_order", gOrder++},
                               {"target_date", target},
                               {"exam_minutes", g.examInDays ? Json(270) : Json(nullptr)}});
    int sOrder = 0;
    for (const SeedSubject& s : g.subjects) {
      Json srow = ctx.insert("study_cycle_subjects", Json{{"user_id", user},
                                                          {"group_id", row["id"]},
                                                          {"name", s.name},
                                                          {"weight", s.weight},
                                                          {"difficulty", s.difficulty},
                                                          {"display_order", sOrder++},
                                                          {"block_minutes", nullptr},
                                                          {"is_exam", false}});
      int tOrder = 0;
      for (const SeedTopic& t : s.topics)
        ctx.insert("study_cycle_topics", Json{{"user_id", user},
                                              {"subject_id", srow["id"]},
                                              {"name", t.name},
                                              {"size", t.size},
                                              {"priority", 2},
                                              {"display_order", tOrder++},
                                              {"note", t.note ? Json(t.note) : Json(nullptr)},
                                              {"link_url", t.link ? Json(t.link) : Json(nullptr)},
                                              {"mastery_state", "novo"},
                                              {"pass_seconds", 0},
                                              {"passes_completed", 0},
                                              {"invested_seconds_total", 0},
                                              {"is_archived", false},
                                              {"last_studied_ms", nullptr}});
    }
  }
  // Evening windows on weekdays, a morning on Saturday and a Sunday afternoon: every day of the
  // week has its window, so the home always has a today to show.
  for (int wd = 1; wd <= 5; ++wd)
    ctx.insert("user_study_windows", Json{{"user_id", user},
                                          {"weekday", wd},
                                          {"start_minute", 19 * 60},
                                          {"end_minute", 22 * 60},
                                          {"label", "Depois da aula"}});
  ctx.insert("user_study_windows", Json{{"user_id", user},
                                        {"weekday", 6},
                                        {"start_minute", 9 * 60},
                                        {"end_minute", 12 * 60},
                                        {"label", "Sábado de manhã"}});
  ctx.insert("user_study_windows", Json{{"user_id", user},
                                        {"weekday", 0},
                                        {"start_minute", 15 * 60},
                                        {"end_minute", 17 * 60},
                                        {"label", "Domingo à tarde"}});
  // A fixed Sunday essay, the olympiad's monthly mock exam and a weekly lock on combinatorics.
  for (const Json& s : ctx.select("study_cycle_subjects", Json{{"user_id", user}})) {
    // The subjects are found by the names given above, so renaming one there without changing it
    // here would leave out its commitment or its lock without any error.
    const std::string name = cycleRowText(s, "name");
    if (name == "Redação")
      ctx.insert("study_cycle_commitments", Json{{"user_id", user},
                                                 {"subject_id", s["id"]},
                                                 {"group_id", s["group_id"]},
                                                 {"weekday", 0},
                                                 {"minutes", 60},
                                                 {"intent", "resumo"},
                                                 {"frequency", "weekly"},
                                                 {"is_exam", false}});
    if (name == "Combinatória")
      ctx.update("study_cycle_subjects", Json{{"id", s["id"]}}, Json{{"locked_minutes_week", 240}});
  }
  for (const Json& g : ctx.select("study_cycle_groups", Json{{"user_id", user}}))
    if (cycleRowText(g, "focus_kind") == "olympiad")
      ctx.insert("study_cycle_commitments", Json{{"user_id", user},
                                                 {"subject_id", nullptr},
                                                 {"group_id", g["id"]},
                                                 {"weekday", 6},
                                                 {"minutes", 270},
                                                 {"intent", "simulado"},
                                                 {"frequency", "monthly"},
                                                 {"is_exam", true}});
  // The order counts: the row is created, moved to round 3, and read again, because
  // cycleRebuildBlocks takes the round number from the row it is handed.
  Json prefs = cyclePrefs(ctx, user);
  ctx.update(
      "study_cycle_preferences", Json{{"user_id", user}},
      Json{{"round_number", 3}, {"rounds_completed", 2}, {"round_started_ms", now - 3 * kDayMs}});
  prefs = cyclePrefs(ctx, user);
  // Planned at once instead of on the first read, since the lines below need the blocks to mark
  // them as done.
  cycleRebuildBlocks(ctx, user, prefs);
  // Half the round done, one block postponed out of it and a check-in waiting on the last done.
  Json blocks = cycleSorted(ctx.select("study_cycle_blocks", Json{{"user_id", user}}));
  // Rounded down: of 23 blocks, 11 are done, the twelfth is skipped and 11 remain pending.
  const size_t half = blocks.size() / 2;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const Json& b = blocks[i];
    if (i < half) {
      const long long planned = cycleRowInt(b, "planned_seconds", 3000);
      // Every other block is timed in full and the rest for a third of the plan, below the 60 %
      // line, so both kinds show. Completions lie six hours apart and the latest is six hours old,
      // well past the time for an undo.
      Json patch{{"status", "done"},
                 {"actual_seconds", planned},
                 {"timer_seconds", i % 2 == 0 ? planned : planned / 3},
                 {"completed_ms", now - (long long)(half - i) * 6 * 3'600'000}};
      if (i + 1 == half) {
        patch["checkin_pending"] = true;
        patch["checkin_reason"] = "topic_end";
      }
      ctx.update("study_cycle_blocks", Json{{"id", b["id"]}}, patch);
      // Read anew for each block, because several blocks can share a topic and each adds to what
      // the one before has written.
      Json t = ctx.select("study_cycle_topics", Json{{"id", b["topic_id"]}})[0];
      ctx.update(
          "study_cycle_topics", Json{{"id", b["topic_id"]}},
          Json{{"pass_seconds", cycleRowInt(t, "pass_seconds") + planned},
               {"invested_seconds_total", cycleRowInt(t, "invested_seconds_total") + planned},
               {"last_studied_ms", now - 6 * 3'600'000}});
    } else if (i == half) {
      // Three skips are what takes a block out, so the row looks as skip_study_block would have
      // left it.
      ctx.update("study_cycle_blocks", Json{{"id", b["id"]}},
                 Json{{"status", "skipped"}, {"skip_count", 3}, {"skipped_ms", now - 3'600'000}});
    }
  }
  // Her last study in the cycle is the last block she closed.
  ctx.update("study_cycle_preferences", Json{{"user_id", user}},
             Json{{"last_activity_ms", now - 6 * 3'600'000}});
}

// Moves the caller's whole cycle story back by `shift` ms (negative): every completion, skip,
// study mark, manual entry, the round's start and the last activity, so an absence reads the
// same on every screen.
void cycleShiftStory(CallContext& ctx, const std::string& user, long long shift) {
  // Adds the same shift to each time that is set, which keeps the distances between events. Null
  // columns stay null, so a pending block does not turn into a completed one.
  auto move = [&](const char* table, std::initializer_list<const char*> columns) {
    for (const Json& row : ctx.select(table, Json{{"user_id", user}})) {
      Json patch = Json::object();
      for (const char* c : columns)
        if (row.contains(c) && row[c].is_number()) patch[c] = row[c].get<long long>() + shift;
      if (!patch.empty()) ctx.update(table, Json{{"id", row["id"]}}, patch);
    }
  };
  move("study_cycle_blocks", {"completed_ms", "skipped_ms"});
  move("study_cycle_topics", {"last_studied_ms", "done_ms"});
  move("study_cycle_manual_entries", {"studied_ms"});
  // Handled apart from the tables above because this row is keyed by user_id and has no id for
  // `move` to update by.
  const Json prefs = cyclePrefs(ctx, user);
  Json patch = Json::object();
  for (const char* c : {"round_started_ms", "last_activity_ms"})
    if (prefs[c].is_number()) patch[c] = prefs[c].get<long long>() + shift;
  if (!patch.empty()) ctx.update("study_cycle_preferences", Json{{"user_id", user}}, patch);
}

// Walk helpers: an absence for the welcome-back prompt (the cycle's story moved back so that its
// last study is that many days ago), and an exam date moved into the past for the prompt that
// follows it.
void cycleRegisterDevProcedures(Registry& registry) {
  registry.addProcedure("dev_cycle_set_last_activity", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const long long days = std::clamp(cycleInt(p, "p_days_ago", 12), 0LL, 3650LL);
    const Json prefs = cyclePrefs(ctx, user);
    const long long target = ctx.nowMs() - days * kDayMs;
    // Without any activity the target stands in for the last one, the comparison below is then
    // false, and the date is simply written.
    const long long last =
        prefs["last_activity_ms"].is_number() ? prefs["last_activity_ms"].get<long long>() : target;
    // If the last study was 2 days ago and 12 are asked for, the whole story moves back by 10
    // days. If it is already older than the target, only the mark is brought forward and the
    // history stays where it is.
    if (target < last)
      cycleShiftStory(ctx, user, target - last);
    else
      ctx.update("study_cycle_preferences", Json{{"user_id", user}},
                 Json{{"last_activity_ms", target}});
    return Json(nullptr);
  });
  registry.addProcedure("dev_cycle_pass_exam", [](CallContext& ctx, const Json& p) {
    const std::string user = ctx.requireUser();
    const std::string label = cycleText(p, "p_label");
    const long long days = cycleInt(p, "p_days_ago", 12);
    const long long today = brasiliaDayIndex(ctx.nowMs());
    // The group is found by its label among the student's own. If two share it, the first one
    // returned is changed.
    Json rows = ctx.select("study_cycle_groups", Json{{"user_id", user}, {"label", label}});
    if (rows.empty()) raise("group_not_found");
    ctx.update("study_cycle_groups", Json{{"id", rows[0]["id"]}},
               Json{{"target_date", brasiliaDateIso(today - days)}});
    return Json(nullptr);
  });
}

}  // namespace

void registerStudyCycleDashboard(Registry& registry);

void registerStudyCycle(Registry& registry) {
  // Tables are registered before the procedures and seeds that use them, and cycleSeed is added
  // ahead of cycleSeedLibrary.
  cycleAddTables(registry);
  cycleRegisterProcedures(registry);
  cycleRegisterMoreProcedures(registry);
  cycleRegisterDevProcedures(registry);
  registry.addSeed(cycleSeed);
  registry.addSeed(cycleSeedLibrary);
  registerStudyCycleDashboard(registry);
}

}  // namespace devbackend
