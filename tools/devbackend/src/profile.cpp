// The public profile: the showcase document of any user (owner-only blocks to the owner, the
// visibility, age and privacy rules applied here, on the server), declared olympiad results and
// goals, follows, name and username changes, profile edits and the week's missions.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "brasilia_day.h"
#include "calendar_exams.h"
#include "db.h"
#include "earned_xp.h"
#include "focus_totals.h"
#include "guardian.h"
#include "league_board.h"
#include "registry.h"
#include "seeded_students.h"

namespace devbackend {

// The names nobody may take (defined with the availability check).
bool isReservedUsername(const std::string& name);

// Named, not anonymous: the unity build joins this file with others that have helpers of the
// same names.
namespace profile_rpc {

using D = Column::Default;

// Shorthand for a column. With no further arguments it is nullable and has no default, so required
// columns must pass false explicitly.
Column pcol(std::string name, ColumnType type, bool nullable = true, D def = D::none,
            Json value = nullptr) {
  return Column{std::move(name), type, nullable, def, std::move(value)};
}

constexpr int kGoalLimit = 3;
constexpr int kResultLimit = 40;
// Counted in characters, not bytes: saveProfileEdits skips UTF-8 continuation bytes.
constexpr int kBioLimit = 150;
constexpr long long kUsernameCooldownMs = 7 * kDayMs;
constexpr long long kNameCooldownMs = kDayMs;
// More writes than this in one minute are refused with "rate_limited".
constexpr std::size_t kWritesPerMinute = 20;

// One list drives the table's boolean columns, the defaults of settingsOf, the keys
// saveProfileEdits accepts and the seeds. A new name here reaches all of those, but
// getProfileShowcase reports its flags from a separate list and needs its own entry.
const char* kShowColumns[] = {
    "show_state",   "show_goals",        "show_stats",       "show_streak",  "show_bio",
    "show_heatmap", "show_achievements", "show_performance", "show_records", "show_medals"};

// Level n starts at 25 * (n - 1)^2 XP: 24 XP is level 1, 25 is level 2 and 100 is level 3, since
// sqrt(100) / 5 = 2, plus 1. Zero and negative totals count as level 1, which also keeps sqrt away
// from negative input.
long long levelOf(long long xp) {
  if (xp <= 0) return 1;
  return static_cast<long long>(std::floor(std::sqrt(static_cast<double>(xp)) / 5.0)) + 1;
}

std::string lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // the bytes of accented letters can be where char is signed.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Reads the text as UTC and ignores fractions and any zone suffix. A date alone gives its
// midnight, because the time fields start at 0. Null or unreadable input gives 0, which the
// cooldown checks take to mean "never changed".
long long msOfIso(const Json& v) {
  if (!v.is_string()) return 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(v.get<std::string>().c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s) < 3)
    return 0;
  return brasiliaDayOfDate(y, mo, d) * kDayMs + (h * 3600LL + mi * 60LL + s) * 1000LL;
}

std::string isoOfMs(long long ms) {
  long long day = ms >= 0 ? ms / kDayMs : (ms - kDayMs + 1) / kDayMs;
  long long rest = ms - day * kDayMs;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%sT%02lld:%02lld:%02lld.000Z", brasiliaDateIso(day).c_str(),
                rest / 3'600'000, rest / 60'000 % 60, rest / 1000 % 60);
  return buf;
}

// Returns the first match, or a null Json when there is none. Callers must test is_object or
// is_null before relying on fields.
Json rowOf(CallContext& ctx, const std::string& table, const Json& equals) {
  Json rows = ctx.select(table, equals);
  return rows.empty() ? Json() : rows[0];
}

std::optional<std::string> demoId(CallContext& ctx, const char* email) {
  auto rows = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {std::string(email)});
  if (rows.empty()) return std::nullopt;
  return rows[0][0].get<std::string>();
}

std::optional<std::string> idOfUsername(CallContext& ctx, const std::string& username) {
  // Both sides are lowered, so lookups ignore case. The expression lower(username) is the one the
  // index made at startup covers; writing it differently would bring back a full scan of the
  // profiles.
  auto rows = ctx.db().query("SELECT user_id FROM user_profiles WHERE lower(username) = ?",
                             {lower(username)});
  if (rows.empty()) return std::nullopt;
  return rows[0][0].get<std::string>();
}

// The stored settings row, or every default.
Json settingsOf(CallContext& ctx, const std::string& uid) {
  Json row = rowOf(ctx, "profile_settings", Json{{"user_id", uid}});
  if (row.is_object()) return row;
  // These values repeat the column defaults set in addTables. Keep the two in step: otherwise a
  // user without a row would see the settings change as soon as ensureSettings creates one. Later
  // code indexes these keys directly, so they have to be present even when null.
  Json d{{"user_id", uid},
         {"cover_theme", "malha"},
         {"avatar_frame", "nivel"},
         {"showcase_achievements", Json::array()},
         {"featured_olympiads", Json::array()},
         {"accent_color", nullptr},
         {"equipped_title", nullptr}};
  for (const char* c : kShowColumns) d[c] = true;
  return d;
}

// Inserts a row with the user id alone and lets the column defaults fill the rest, then reloads it
// into cache. Callers run this before updating profile_settings, because an update that matches no
// row would store nothing. The returned reference is to the caller's own cache object.
Json& ensureSettings(CallContext& ctx, const std::string& uid, Json& cache) {
  if (rowOf(ctx, "profile_settings", Json{{"user_id", uid}}).is_null())
    ctx.insert("profile_settings", Json{{"user_id", uid}});
  cache = settingsOf(ctx, uid);
  return cache;
}

// Only an explicit false hides a block. A missing or non-boolean value counts as visible.
bool show(const Json& settings, const char* column) {
  auto it = settings.find(column);
  return it == settings.end() || !it->is_boolean() || it->get<bool>();
}

int ageYears(CallContext& ctx, const Json& profile) {
  // An unknown birth date gives age 0, so the age rules treat such a profile as underage and
  // bioLocked hides its bio.
  if (!profile["birth_year"].is_number_integer() || !profile["birth_month"].is_number_integer())
    return 0;
  BrasiliaDate today = brasiliaDateOfDay(brasiliaDayIndex(ctx.nowMs()));
  int age = today.year - profile["birth_year"].get<int>();
  // Only the month is stored, so the birthday is taken as the first of that month: born in June
  // 2009, the student is 15 in May 2025 and 16 from 1 June.
  if (today.month < profile["birth_month"].get<int>()) --age;
  return age;
}

// What the age rules and a guardian's controls lock for visitors: the state and the study map
// (below 14, while a required account waits for a guardian, or when the guardian turned profile
// details off), the bio below 16.
bool stateLocked(CallContext& ctx, const Json& profile) {
  // A profile without a user id is treated as locked. The test also has to run first, because the
  // conversion to a string on the right would fail on anything else.
  return !profile["user_id"].is_string() ||
         guardianHidesState(ctx, profile["user_id"].get<std::string>());
}
bool bioLocked(CallContext& ctx, const Json& profile) {
  return ageYears(ctx, profile) < 16;
}

// False when the caller wrote too often in the last minute.
bool withinRate(CallContext& ctx, const std::string& uid) {
  // A sliding window for each user, held in memory with the oldest write at the front. The
  // procedures that call this share one budget, and an accepted call takes a slot even if its
  // input is refused afterwards, so call it once per request. A call refused here takes no slot.
  static std::map<std::string, std::deque<long long>> writes;
  auto& mine = writes[uid];
  long long now = ctx.nowMs();
  while (!mine.empty() && now - mine.front() > 60'000) mine.pop_front();
  if (mine.size() >= kWritesPerMinute) return false;
  mine.push_back(now);
  return true;
}

// The code goes under "error", not under the "error_code" key that the onboarding uses; clients of
// these procedures read this one.
Json failure(const std::string& code) {
  return Json{{"success", false}, {"error", code}};
}

// ---- derived blocks

// XP per Brasília day, as the league and Today count it.
std::map<long long, long long> xpByDay(CallContext& ctx, const std::string& uid) {
  auto all = earnedXpByDay(ctx, 0, ctx.nowMs() + 1, uid);
  auto it = all.find(uid);
  // The inner map is moved out rather than copied. A user who earned nothing has no entry and gets
  // an empty map, so callers can iterate without a check.
  return it != all.end() ? std::move(it->second) : std::map<long long, long long>();
}

long long weekStartDay(long long day) {
  // 1970-01-01 was a Thursday: Monday-based weeks.
  long long dow = ((day % 7) + 7 + 3) % 7;  // 0 = Monday
  return day - dow;
}

// Returns null for an id that matches no olympiad, so callers that read fields from the result
// must test is_object first.
Json olympiadRef(CallContext& ctx, const std::string& id) {
  Json o = rowOf(ctx, "olympiads", Json{{"id", id}});
  if (!o.is_object()) return Json();
  return Json{
      {"id", o["id"]}, {"short_name", o["short_name"]}, {"name", o["name"]}, {"slug", o["slug"]}};
}

// Newest year first and, within a year, in the order they were declared. An entry whose olympiad
// cannot be found stays in the list with a null "olympiad".
Json medalsOf(CallContext& ctx, const std::string& uid) {
  Json out = Json::array();
  for (const auto& r :
       ctx.selectWhere("profile_olympic_results", "user_id = ?", {uid}, "year DESC, created_at"))
    out.push_back(Json{{"id", r["id"]},
                       {"olympiad", olympiadRef(ctx, r["olympiad_id"].get<std::string>())},
                       {"year", r["year"]},
                       {"result", r["result"]}});
  return out;
}

long long metricProgress(CallContext& ctx, const Json& profile, const std::string& metric,
                         long long year) {
  const std::string uid = profile["user_id"].get<std::string>();
  // Level and streak are standing figures taken from the profile, so the goal's year does not
  // affect them. The other metrics count within that year alone.
  if (metric == "level") return profile["level"].get<long long>();
  if (metric == "streak") return profile["longest_streak"].get<long long>();
  if (metric == "xp") {
    long long sum = 0;
    // Days are assigned to a year by their Brasília date, so XP earned late on 31 December in
    // Brasília stays in the old year even though it is already January in UTC.
    for (const auto& [day, xp] : xpByDay(ctx, uid))
      if (brasiliaDateOfDay(day).year == year) sum += xp;
    return sum;
  }
  if (metric == "questions") {
    auto rows = ctx.db().query(
        "SELECT count(*) FROM user_answers WHERE user_id = ? AND substr(answered_at, 1, 4) = ?",
        {uid, std::to_string(year)});
    return rows.empty() ? 0 : rows[0][0].get<long long>();
  }
  if (metric == "focus_hours") {
    // Subtracting the offset turns midnight in Brasília into a UTC instant, 03:00 UTC at UTC-3.
    // The range runs from this 1 January to the next, which handles leap years without counting
    // days.
    const long long from =
        brasiliaDayOfDate(static_cast<int>(year), 1, 1) * kDayMs - kBrasiliaOffsetMs;
    const long long to =
        brasiliaDayOfDate(static_cast<int>(year) + 1, 1, 1) * kDayMs - kBrasiliaOffsetMs;
    // Integer division: only full hours count, so 7199 seconds are 1 hour.
    return focusTotals(ctx, uid, from, to).seconds / 3600;
  }
  return 0;
}

Json goalsOf(CallContext& ctx, const Json& profile) {
  const std::string uid = profile["user_id"].get<std::string>();
  // Loaded once, outside the loop, because each olympiad goal is compared with the same results.
  Json results = medalsOf(ctx, uid);
  Json out = Json::array();
  for (const auto& g : ctx.selectWhere("profile_goals", "user_id = ?", {uid}, "created_at")) {
    Json goal{{"id", g["id"]}, {"kind", g["kind"]}, {"year", g["year"]}};
    if (g["kind"] == "olympiad") {
      goal["olympiad"] = olympiadRef(ctx, g["olympiad_id"].get<std::string>());
      goal["target_result"] = g["target_result"];
      // Stays null until a result is declared for the same olympiad and year. saveOlympicResult
      // keeps one result for that pair, so at most one can match.
      goal["result"] = nullptr;
      for (const auto& r : results)
        if (r["olympiad"].is_object() && r["olympiad"]["id"] == g["olympiad_id"] &&
            r["year"] == g["year"])
          goal["result"] = r["result"];
      goal["next_exam"] = nextOlympiadExam(ctx, g["olympiad_id"]);
    } else {
      // "progress" is computed on each read and not stored with the goal, so it follows the
      // student's data without any update step.
      goal["metric"] = g["metric"];
      goal["target_value"] = g["target_value"];
      goal["progress"] =
          metricProgress(ctx, profile, g["metric"].get<std::string>(), g["year"].get<long long>());
    }
    out.push_back(goal);
  }
  return out;
}

long long countOf(CallContext& ctx, const std::string& sql, const std::string& uid) {
  auto rows = ctx.db().query(sql, {uid});
  // An empty answer or an SQL NULL counts as 0.
  return rows.empty() || !rows[0][0].is_number() ? 0 : rows[0][0].get<long long>();
}

// trigger must be one of the keys weekProgressOf fills, and target uses that key's unit:
// "focus_seconds" with 36'000 is 10 hours. missionsOf copies these texts and numbers into the
// week's rows, so an edit here shows only in weeks whose rows do not exist yet.
struct MissionTemplate {
  const char* code;
  const char* title;
  const char* description;
  const char* icon;
  const char* color;
  const char* trigger;
  long long target;
  long long reward;
};
const MissionTemplate kMissions[] = {
    {"questions_50", "Maratona de questões", "Responda 50 questões nesta semana.", "quiz",
     "#8B45A3", "questions_answered", 50, 40},
    {"correct_30", "Mira certeira", "Acerte 30 questões nesta semana.", "target", "#4CAF50",
     "correct_answers", 30, 50},
    {"days_5", "Cinco dias de estudo", "Estude em 5 dias diferentes da semana.", "calendar",
     "#26C6DA", "active_days", 5, 60},
    {"focus_10h", "10 horas de foco", "Some 10 horas no cronômetro de segunda a domingo.", "timer",
     "#FF6B35", "focus_seconds", 36'000, 80},
    {"sim_1", "Um simulado completo", "Termine um simulado nesta semana.", "clipboard", "#FFF",
     "simulations_completed", 1, 50},
};

// Like countOf, for queries with more parameters than the user id.
long long countWhere(CallContext& ctx, const std::string& sql, const std::vector<Json>& params) {
  auto rows = ctx.db().query(sql, params);
  return rows.empty() || !rows[0][0].is_number() ? 0 : rows[0][0].get<long long>();
}

// Exams the student handed in: the history's rows, and what "Simulados feitos" counts.
constexpr const char* kFinishedExamsSql =
    "SELECT count(*) FROM simulation_room_members m JOIN simulation_rooms r ON r.id = m.room_id "
    "WHERE m.user_id = ? AND m.status = 'submitted'";

// The day she answered most questions, by the rows the profile's question total counts.
Json bestQuestionsDay(CallContext& ctx, const std::string& uid) {
  // Both answer tables add to the same map, keyed by Brasília day, so a day's figure is the sum of
  // the two kinds of question.
  std::map<long long, long long> perDay;
  for (const char* table : {"question_answers", "enem_answers"})
    for (const auto& row : ctx.db().query(std::string("SELECT answered_ms FROM ") + table +
                                              " WHERE user_id = ? AND answered_ms IS NOT NULL",
                                          {uid}))
      ++perDay[brasiliaDayIndex(row[0].get<long long>())];
  long long count = 0, day = 0;
  // Days come in ascending order and the comparison is strict, so the earliest of several equal
  // days wins. With no answers the count stays 0 and the day is returned as null.
  for (const auto& [d, n] : perDay)
    if (n > count) count = n, day = d;
  return Json{{"count", count}, {"day", count ? Json(brasiliaDateIso(day)) : Json()}};
}

// What the student did in the week starting on the Monday `weekDay`, up to now, by what a
// mission counts: the rows themselves, as the screens that show each figure read them.
std::map<std::string, long long> weekProgressOf(CallContext& ctx, const std::string& uid,
                                                long long weekDay) {
  // The range is half-open in UTC milliseconds: it starts at Monday's midnight in Brasília and
  // ends one past the current instant, so an answer given in this very millisecond is included.
  const long long from = weekDay * kDayMs - kBrasiliaOffsetMs;
  const long long to = ctx.nowMs() + 1;
  std::map<std::string, long long> out;
  for (const char* table : {"question_answers", "enem_answers"}) {
    const std::string where = std::string(" FROM ") + table +
                              " WHERE user_id = ? AND answered_ms >= ? AND answered_ms < ?";
    // += matters here: the loop runs once per answer table and the exam answers are added
    // afterwards. A new map entry starts at 0.
    out["questions_answered"] += countWhere(ctx, "SELECT count(*)" + where, {uid, from, to});
    out["correct_answers"] +=
        countWhere(ctx, "SELECT count(*)" + where + " AND is_correct = 1", {uid, from, to});
  }
  // A question answered in a mock exam handed in this week is answered too.
  const std::string examAnswers =
      " FROM simulation_answers a JOIN simulation_room_members m ON m.id = a.member_id "
      "WHERE m.user_id = ? AND m.status = 'submitted' AND a.choice IS NOT NULL AND "
      "CAST(ROUND((julianday(m.finished_at) - 2440587.5) * 86400000) AS INTEGER) BETWEEN ? AND ?";
  // julianday returns days as a floating-point number and 2440587.5 is the Unix epoch on that
  // scale, so the expression yields Unix milliseconds; ROUND absorbs the floating-point error.
  // BETWEEN includes both ends, hence to - 1 where the queries above use "< to". Blank answers are
  // left out by the test on choice.
  out["questions_answered"] +=
      countWhere(ctx, "SELECT count(*)" + examAnswers, {uid, from, to - 1});
  out["correct_answers"] += countWhere(
      ctx, "SELECT count(*)" + examAnswers + " AND a.is_correct = 1", {uid, from, to - 1});
  // A day studied is a day that earned XP, as the profile's week counts its active days.
  const auto earned = earnedXpByDay(ctx, from, to, uid);
  // Adds 1 for each day with positive XP. If the user earned nothing the key is not created, and
  // missionsOf reads a missing key as 0.
  if (auto it = earned.find(uid); it != earned.end())
    for (const auto& [day, xp] : it->second) out["active_days"] += xp > 0;
  out["focus_seconds"] = focusTotals(ctx, uid, from, to).seconds;
  out["simulations_completed"] = countWhere(
      ctx,
      std::string(kFinishedExamsSql) +
          " AND CAST(ROUND((julianday(m.finished_at) - 2440587.5) * 86400000) AS INTEGER) "
          "BETWEEN ? AND ?",
      {uid, from, to - 1});
  return out;
}

// This week's missions of a user, made on first sight of the week, with the progress of her
// rows: a mission is completed when that reaches its target, and stays so once claimed.
Json missionsOf(CallContext& ctx, const std::string& uid) {
  // Makes this week's five rows if there are none, then recomputes progress from weekProgressOf
  // and writes back only what differs. Both the showcase and claimWeeklyMission go through here,
  // so what the student sees and what she may claim come from the same figures.
  long long today = brasiliaDayIndex(ctx.nowMs());
  std::string week = brasiliaDateIso(weekStartDay(today));
  Json rows = ctx.selectWhere("profile_weekly_missions", "user_id = ? AND week_start = ?",
                              {uid, week}, "ord");
  if (rows.empty()) {
    long long ord = 0;
    for (const auto& t : kMissions) {
      // New rows start empty; the pass after this block puts the real progress in within the same
      // call, so a student who was already active sees it at once.
      const long long progress = 0;
      const bool done = false;
      ctx.insert("profile_weekly_missions",
                 Json{{"user_id", uid},
                      {"week_start", week},
                      {"code", t.code},
                      {"ord", ord++},
                      {"title", t.title},
                      {"description", t.description},
                      {"icon", t.icon},
                      {"icon_color_hex", t.color},
                      {"trigger_type", t.trigger},
                      {"target_value", t.target},
                      {"progress", progress},
                      {"xp_reward", t.reward},
                      {"is_completed", done},
                      {"is_claimed", false},
                      {"completed_at", done ? Json(ctx.nowIso()) : Json()}});
    }
    // Read back so that new rows have the same shape and order as stored ones before the common
    // pass below.
    rows = ctx.selectWhere("profile_weekly_missions", "user_id = ? AND week_start = ?", {uid, week},
                           "ord");
  }
  const auto done = weekProgressOf(ctx, uid, weekStartDay(today));
  for (auto& r : rows) {
    const long long target = r.value("target_value", 1LL);
    auto it = done.find(r.value("trigger_type", std::string()));
    // Capped at the target: 62 answers against a target of 50 are stored as 50. A trigger without
    // a figure counts as 0.
    const long long progress = std::min(target, it != done.end() ? it->second : 0LL);
    const bool claimed = r["is_claimed"] == true;
    // A claimed mission stays completed even if the underlying rows shrink. An unclaimed one is
    // reopened in that case, and its completed_at goes back to null.
    const bool completed = claimed || progress >= target;
    Json patch = Json::object();
    if (r["progress"] != progress) patch["progress"] = progress;
    if ((r["is_completed"] == true) != completed) {
      patch["is_completed"] = completed;
      patch["completed_at"] = completed ? Json(ctx.nowIso()) : Json();
    }
    // Nothing changed, so there is no write. Repeated views of the profile with no new activity
    // leave the table alone.
    if (patch.empty()) continue;
    ctx.update("profile_weekly_missions",
               Json{{"user_id", uid}, {"week_start", week}, {"code", r["code"]}}, patch);
    // Copies the patch into the rows in memory, so the answer built below matches the table
    // without another query.
    for (auto& [k, v] : patch.items()) r[k] = v;
  }
  Json missions = Json::array();
  for (const auto& r : rows)
    missions.push_back(Json{{"code", r["code"]},
                            {"title", r["title"]},
                            {"description", r["description"]},
                            {"icon", r["icon"]},
                            {"icon_color_hex", r["icon_color_hex"]},
                            {"trigger_type", r["trigger_type"]},
                            {"target_value", r["target_value"]},
                            {"progress", r["progress"]},
                            {"xp_reward", r["xp_reward"]},
                            {"is_completed", r["is_completed"]},
                            {"is_claimed", r["is_claimed"]},
                            {"completed_at", r["completed_at"]}});
  // The week ends six days after its Monday, on Sunday: a week starting on 2024-09-30 ends on
  // 2024-10-06.
  return Json{{"week_start", week},
              {"week_end", brasiliaDateIso(weekStartDay(today) + 6)},
              {"missions", missions}};
}

// Her place among the students the boards rank by all-time XP: nationally, or in her state among
// those whose state is not kept from the others. The league's kept board answers it: the same
// place its all-time boards show her, without ranking every profile on each call.
Json rankSpot(CallContext& ctx, const Json& code, const BoardPlace& place) {
  // Position 0 means that the board gives the user no place; the client then gets null instead of
  // a rank.
  if (place.position == 0) return Json();
  return Json{{"code", code},           {"pos", place.position}, {"of", place.of},
              {"best", place.position}, {"best_of", place.of},   {"best_at", ctx.nowIso()}};
}

Json achievementRow(const Json& def, const Json& mine) {
  return Json{{"id", def["id"]},
              {"code", def["code"]},
              {"category", def["category"]},
              {"name", def["name"]},
              {"description", def["description"]},
              {"icon", def["icon"]},
              {"icon_color_hex", def["icon_color_hex"]},
              {"xp_reward", def["xp_reward"]},
              {"requirement_value", def["requirement_value"]},
              {"tier", def["tier"]},
              {"title", def["title"]},
              {"trigger_type", def["trigger_type"]},
              {"unlocked_at", mine.is_object() ? mine["unlocked_at"] : Json()},
              {"progress", mine.is_object() ? mine["progress_value"] : Json(0)}};
}

// Sorts the user's rows into unlocked emblems, newest first, and those still in progress, then
// builds the showcase from the pins or the latest unlocks. settings must contain
// "showcase_achievements", which settingsOf supplies even without a stored row.
Json achievementsOf(CallContext& ctx, const std::string& uid, const Json& settings, bool owner) {
  std::map<std::string, Json> defs;
  for (const auto& d : ctx.select("achievements")) defs[d["id"].get<std::string>()] = d;
  Json unlocked = Json::array(), near = Json::array();
  Json byTier = Json::object();
  std::vector<std::pair<long double, Json>> closeOnes;
  for (const auto& u :
       ctx.selectWhere("user_achievements", "user_id = ?", {uid}, "unlocked_at DESC")) {
    auto def = defs.find(u["achievement_id"].get<std::string>());
    // A row whose achievement is no longer in the catalog is skipped, so it counts neither as
    // unlocked nor towards a tier.
    if (def == defs.end()) continue;
    if (u["is_unlocked"] == true) {
      unlocked.push_back(achievementRow(def->second, u));
      // The tier becomes an object key, hence the string. An achievement without a numeric tier is
      // counted under "1".
      std::string tier = std::to_string(
          def->second["tier"].is_number() ? def->second["tier"].get<long long>() : 1);
      byTier[tier] = byTier.value(tier, 0LL) + 1;
    } else if (def->second["requirement_value"].is_number() &&
               def->second["requirement_value"].get<long long>() > 0) {
      // The share of the requirement already done, so goals of different sizes compare fairly: 8
      // of 10 (0.8) ranks ahead of 30 of 50 (0.6). The condition above guarantees a divisor
      // greater than 0.
      long double f = static_cast<long double>(u["progress_value"].get<long long>()) /
                      def->second["requirement_value"].get<long long>();
      closeOnes.emplace_back(f, achievementRow(def->second, u));
    }
  }
  // Stable, so equal shares keep the order of the query. The three closest are kept.
  std::stable_sort(closeOnes.begin(), closeOnes.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = 0; i < closeOnes.size() && i < 3; ++i) near.push_back(closeOnes[i].second);
  Json showcase = Json::array();
  bool pinned = false;
  if (settings["showcase_achievements"].is_array() && !settings["showcase_achievements"].empty()) {
    pinned = true;
    // The outer loop follows the pins, so the showcase keeps the student's order. A pin may be an
    // id or a code; one that matches no unlocked emblem drops out silently. "pinned" stays true
    // even then, and the newest emblems do not fill the gap.
    for (const auto& code : settings["showcase_achievements"])
      for (const auto& a : unlocked)
        if (a["id"] == code || a["code"] == code) showcase.push_back(a);
  } else {
    for (std::size_t i = 0; i < unlocked.size() && i < 3; ++i) showcase.push_back(unlocked[i]);
  }
  // The league title is offered to everyone. The others come from unlocked achievements that carry
  // a title, the same rule saveProfileEdits applies when a title is equipped, so the choices
  // listed here are ones it accepts.
  Json titles = Json::array({Json{{"code", "liga"}, {"label", "Título da liga"}, {"tier", 1}}});
  for (const auto& a : unlocked)
    if (a["title"].is_string())
      titles.push_back(Json{{"code", a["code"]}, {"label", a["title"]}, {"tier", a["tier"]}});
  Json recent = Json::array();
  for (std::size_t i = 0; i < unlocked.size() && i < 4; ++i) recent.push_back(unlocked[i]);
  Json out{{"unlocked", static_cast<long long>(unlocked.size())},
           {"total", static_cast<long long>(defs.size())},
           {"slots", 3},
           {"by_tier", byTier},
           {"pinned", pinned},
           {"showcase", showcase},
           {"recent", recent}};
  // Titles to choose from and emblems close to being unlocked go to the owner alone; a visitor's
  // document lacks both keys.
  if (owner) {
    out["titles"] = titles;
    out["near"] = near;
  }
  return out;
}

// ---- procedures

Json getProfileShowcase(CallContext& ctx, const Json& params) {
  // The viewer must be signed in. A missing name, a name that is not text and an unknown username
  // all give the same "found": false.
  const std::string viewer = ctx.requireUser();
  if (!params.contains("p_username") || !params["p_username"].is_string())
    return Json{{"found", false}};
  auto uid = idOfUsername(ctx, params["p_username"].get<std::string>());
  if (!uid) return Json{{"found", false}};
  Json profile = rowOf(ctx, "user_profiles", Json{{"user_id", *uid}});
  Json settings = settingsOf(ctx, *uid);
  const bool owner = viewer == *uid;
  // The owner sees everything; a visitor sees what the settings and the age rules allow.
  auto visible = [&](const char* column) { return owner || show(settings, column); };
  // Two conditions apply to a visitor: the setting must allow it and no age or guardian lock may
  // hold. The lock is evaluated here on each read, so it applies even if the stored setting still
  // says true.
  const bool showState = owner || (show(settings, "show_state") && !stateLocked(ctx, profile));
  const bool showBio = owner || (show(settings, "show_bio") && !bioLocked(ctx, profile));

  long long followers =
      countOf(ctx, "SELECT count(*) FROM user_follows WHERE following_id = ?", *uid);
  long long following =
      countOf(ctx, "SELECT count(*) FROM user_follows WHERE follower_id = ?", *uid);
  bool isFollowing =
      !ctx.select("user_follows", Json{{"follower_id", viewer}, {"following_id", *uid}}).empty();
  Json title;
  if (settings["equipped_title"].is_string()) {
    std::string code = settings["equipped_title"].get<std::string>();
    // The label stays null when no achievement has this code, so the client must supply the text
    // itself. That is the case for a title such as "liga" unless the catalog defines it.
    title = Json{{"code", code}, {"label", nullptr}, {"tier", nullptr}};
    for (const auto& d : ctx.select("achievements", Json{{"code", code}}))
      title = Json{{"code", code}, {"label", d["title"]}, {"tier", d["tier"]}};
  }
  Json identity{{"user_id", *uid},
                {"username", profile["username"]},
                {"name", profile["name"]},
                {"bio", showBio ? profile["bio"] : Json()},
                {"state", showState ? profile["state"] : Json()},
                {"state_code", showState ? profile["state_code"] : Json()},
                {"avatar_config", profile["avatar_config"]},
                {"level", profile["level"]},
                {"xp", profile["xp"]},
                {"created_at", profile["created_at"]},
                {"followers", followers},
                {"following", following},
                {"is_following", isFollowing},
                {"cover_theme", settings["cover_theme"]},
                {"accent_color", settings["accent_color"]},
                {"name_style", profile["name_style"]},
                {"name_speed", profile["name_speed"]},
                {"frame", settings["avatar_frame"]},
                {"title", title}};
  Json visibility{{"state", showState}, {"bio", showBio}};
  const char* flags[][2] = {{"stats", "show_stats"},
                            {"goals", "show_goals"},
                            {"heatmap", "show_heatmap"},
                            {"achievements", "show_achievements"},
                            {"performance", "show_performance"},
                            {"records", "show_records"},
                            {"medals", "show_medals"},
                            {"streak", "show_streak"}};
  // These flags report the stored settings to the owner as well, so the owner can receive a block
  // below while its flag is false. For a visitor, a hidden block is left out of the document.
  for (auto& f : flags) visibility[f[0]] = show(settings, f[1]) || false;
  if (!showState) visibility["state"] = false;
  if (!showBio) visibility["bio"] = false;
  visibility["rankings"] = profile["show_in_rankings"];

  Json doc{
      {"found", true}, {"is_owner", owner}, {"visibility", visibility}, {"identity", identity}};
  // Loaded once and shared by the records, the week's figures and the heatmap, so the three agree
  // with each other.
  auto days = xpByDay(ctx, *uid);
  long long today = brasiliaDayIndex(ctx.nowMs());
  if (visible("show_streak")) {
    Json streak = rowOf(ctx, "user_streaks", Json{{"user_id", *uid}});
    if (streak.is_object())
      doc["streak"] = Json{{"current", streak["current_streak"]},
                           {"last_activity", streak["last_activity_date"]},
                           {"longest", streak["longest_streak"]}};
  }
  // A profile that opted out of the rankings shows its place only to its owner. The state place
  // also depends on showState: otherwise the code in it would reveal the state that the identity
  // block has just withheld.
  if (profile["show_in_rankings"] == true || owner) {
    const BoardPlaces places = allTimeBoardPlaces(ctx, *uid);
    doc["rank"] = Json{{"national", rankSpot(ctx, "BR", places.national)},
                       {"state", showState && profile["state_code"].is_string()
                                     ? rankSpot(ctx, profile["state_code"], places.state)
                                     : Json()}};
  }
  // Focus as the focus dashboard counts it: no pauses or rests.
  const FocusTotals focus = focusTotals(ctx, *uid, 0, ctx.nowMs() + 1);
  const long long focusSeconds = focus.seconds, focusSessions = focus.sessions;
  if (visible("show_records")) {
    doc["focus"] = focusShowcase(ctx, *uid);
    // Overwrites the totals inside focusShowcase's block, so that the records and the stats block
    // below show the same number.
    doc["focus"]["records"]["total_seconds"] = focusSeconds;
    doc["focus"]["records"]["total_sessions"] = focusSessions;
    long long bestDay = 0, bestDayIdx = 0;
    std::map<long long, long long> weeks;
    for (const auto& [d, xp] : days) {
      // The strict comparison keeps the earliest of several equal days, and the weeks below follow
      // the same rule. With no XP the best stays 0 and its date is returned as null.
      if (xp > bestDay) bestDay = xp, bestDayIdx = d;
      weeks[weekStartDay(d)] += xp;
    }
    long long bestWeek = 0, bestWeekIdx = 0;
    for (const auto& [w, xp] : weeks)
      if (xp > bestWeek) bestWeek = xp, bestWeekIdx = w;
    doc["records"] =
        Json{{"best_day_xp",
              {{"xp", bestDay}, {"day", bestDay ? Json(brasiliaDateIso(bestDayIdx)) : Json()}}},
             {"best_week_xp",
              {{"xp", bestWeek},
               {"week_start", bestWeek ? Json(brasiliaDateIso(bestWeekIdx)) : Json()}}},
             {"best_day_questions", bestQuestionsDay(ctx, *uid)},
             {"longest_streak", profile["longest_streak"]}};
  }
  if (visible("show_stats")) {
    long long week = weekStartDay(today), weekXp = 0, prevXp = 0, bestXp = 0, active = 0;
    std::map<long long, long long> weeks;
    for (const auto& [d, xp] : days) {
      weeks[weekStartDay(d)] += xp;
      // This week runs from Monday to today, and the previous one covers the seven days before
      // that Monday. active counts only days with positive XP. On a Wednesday, weekXp covers three
      // days while prevXp covers a full week.
      if (d >= week && d <= today) weekXp += xp, active += xp > 0;
      if (d >= week - 7 && d < week) prevXp += xp;
    }
    for (const auto& [w, xp] : weeks) bestXp = std::max(bestXp, xp);
    doc["week"] =
        Json{{"xp", weekXp},
             {"active_days", active},
             {"prev_xp", prevXp},
             {"best_xp", bestXp},
             {"focus_seconds",
              focusTotals(ctx, *uid, week * kDayMs - kBrasiliaOffsetMs, ctx.nowMs() + 1).seconds},
             {"start", brasiliaDateIso(week)}};
    doc["stats"] = Json{{"questions", profile["total_questions_answered"]},
                        {"correct", profile["correct_answers"]},
                        {"simulations", countOf(ctx, kFinishedExamsSql, *uid)},
                        {"focus_seconds", focusSeconds}};
  }
  if (visible("show_achievements"))
    doc["achievements"] = achievementsOf(ctx, *uid, settings, owner);
  Json featured = Json::array();
  if (settings["featured_olympiads"].is_array())
    for (const auto& id : settings["featured_olympiads"])
      if (id.is_string()) {
        Json ref = olympiadRef(ctx, id.get<std::string>());
        // An id that no longer matches an olympiad is left out instead of appearing as null.
        // Featured olympiads have no switch of their own, so visitors see them regardless of the
        // medal and goal settings.
        if (ref.is_object()) featured.push_back(ref);
      }
  Json olympics{{"featured", featured}};
  if (visible("show_medals")) olympics["medals"] = medalsOf(ctx, *uid);
  if (visible("show_goals")) olympics["goals"] = goalsOf(ctx, profile);
  doc["olympics"] = olympics;
  // The activity map follows the state lock as well as its own setting, so a profile whose state
  // is locked for visitors hides its daily activity from them too.
  if (visible("show_heatmap") && (owner || !stateLocked(ctx, profile))) {
    Json heat = Json::array();
    // Covers 365 days including today. Days without an entry are not sent, so the client has to
    // draw the gaps.
    for (const auto& [d, xp] : days)
      if (d > today - 365 && d <= today) heat.push_back(Json::array({brasiliaDateIso(d), xp}));
    doc["heatmap"] = heat;
  }
  // The week's missions are the owner's alone.
  if (owner) doc["missions"] = missionsOf(ctx, *uid);
  return doc;
}

std::optional<std::string> activeOlympiad(CallContext& ctx, const Json& id) {
  if (!id.is_string()) return std::nullopt;
  Json o = rowOf(ctx, "olympiads", Json{{"id", id}});
  // Only an explicit false makes an olympiad inactive. The id comes back on success, so callers
  // store a value that was looked up rather than the raw input.
  if (!o.is_object() || o["active"] == false) return std::nullopt;
  return id.get<std::string>();
}

// Accepts 2000 up to the current Brasília year plus ahead. Results pass 0, since they are already
// won; goals pass 1, so in 2025 a goal may aim at 2026.
bool validYear(CallContext& ctx, const Json& year, int ahead) {
  if (!year.is_number_integer()) return false;
  int now = brasiliaDateOfDay(brasiliaDayIndex(ctx.nowMs())).year;
  long long y = year.get<long long>();
  return y >= 2000 && y <= now + ahead;
}

Json saveOlympicResult(CallContext& ctx, const Json& p) {
  const std::string uid = ctx.requireUser();
  if (!withinRate(ctx, uid)) return failure("rate_limited");
  static const std::vector<std::string> kResults = {"participacao", "classificado", "mencao",
                                                    "bronze",       "prata",        "ouro"};
  auto olympiad = activeOlympiad(ctx, p.value("p_olympiad_id", Json()));
  if (!olympiad) return failure("invalid_olympiad");
  if (!validYear(ctx, p.value("p_year", Json()), 0)) return failure("invalid_year");
  Json result = p.value("p_result", Json());
  if (!result.is_string() ||
      std::find(kResults.begin(), kResults.end(), result.get<std::string>()) == kResults.end())
    return failure("invalid_target");
  // One result per olympiad and year, kept by this lookup and not by the table's key. Declaring
  // again corrects the stored result and returns the same id. Because this comes before the limit,
  // a user who already has 40 results can still change them.
  Json same = ctx.select("profile_olympic_results",
                         Json{{"user_id", uid}, {"olympiad_id", *olympiad}, {"year", p["p_year"]}});
  if (!same.empty()) {
    ctx.update("profile_olympic_results", Json{{"id", same[0]["id"]}}, Json{{"result", result}});
    return Json{{"success", true}, {"id", same[0]["id"]}};
  }
  if (ctx.select("profile_olympic_results", Json{{"user_id", uid}}).size() >= kResultLimit)
    return failure("result_limit");
  Json row = ctx.insert(
      "profile_olympic_results",
      Json{
          {"user_id", uid}, {"olympiad_id", *olympiad}, {"year", p["p_year"]}, {"result", result}});
  return Json{{"success", true}, {"id", row["id"]}};
}

// Serves both results and goals; the table name comes from the registration, never from the
// request. The filter includes the caller's id, so another user's row is not removed and gives
// "not_found", the same answer as an id that does not exist.
Json deleteOwnRow(CallContext& ctx, const std::string& table, const Json& p) {
  const std::string uid = ctx.requireUser();
  if (!withinRate(ctx, uid)) return failure("rate_limited");
  Json id = p.value("p_id", Json());
  if (!id.is_string()) return failure("not_found");
  Json removed = ctx.remove(table, Json{{"id", id}, {"user_id", uid}});
  if (removed.is_array() && removed.empty()) return failure("not_found");
  return Json{{"success", true}};
}

Json saveProfileGoal(CallContext& ctx, const Json& p) {
  const std::string uid = ctx.requireUser();
  if (!withinRate(ctx, uid)) return failure("rate_limited");
  static const std::vector<std::string> kTargets = {"participar", "classificar", "mencao",
                                                    "bronze",     "prata",       "ouro"};
  static const std::vector<std::string> kMetrics = {"focus_hours", "xp", "questions", "streak",
                                                    "level"};
  Json g = p.value("p_goal", Json());
  if (!g.is_object()) return failure("invalid_target");
  if (!validYear(ctx, g.value("year", Json()), 1)) return failure("invalid_year");
  // Built from checked values only: fields of p_goal that are not named here never reach the
  // table.
  Json row{{"user_id", uid}, {"year", g["year"]}};
  if (g.value("kind", Json()) == "olympiad") {
    auto olympiad = activeOlympiad(ctx, g.value("olympiad_id", Json()));
    if (!olympiad) return failure("invalid_olympiad");
    Json target = g.value("target_result", Json());
    if (!target.is_string() ||
        std::find(kTargets.begin(), kTargets.end(), target.get<std::string>()) == kTargets.end())
      return failure("invalid_target");
    row["kind"] = "olympiad";
    row["olympiad_id"] = *olympiad;
    row["target_result"] = target;
  } else {
    Json metric = g.value("metric", Json()), value = g.value("target_value", Json());
    if (!metric.is_string() ||
        std::find(kMetrics.begin(), kMetrics.end(), metric.get<std::string>()) == kMetrics.end())
      return failure("invalid_target");
    // is_number_integer must come first, because the conversions after it assume an integer.
    // Fractions such as 1.5 are refused, not rounded.
    if (!value.is_number_integer() || value.get<long long>() < 1 ||
        value.get<long long>() > 1'000'000)
      return failure("invalid_target");
    row["kind"] = "metric";
    row["metric"] = metric;
    row["target_value"] = value;
  }
  Json existing = g.value("id", Json());
  // Two goals clash when kind, year and olympiad or metric agree; the target is not compared, so a
  // second XP goal for 2025 is a duplicate even with another value. The goal being edited is
  // skipped, or changing just its target would clash with itself.
  for (const auto& other : ctx.select("profile_goals", Json{{"user_id", uid}})) {
    if (existing.is_string() && other["id"] == existing) continue;
    bool same = other["kind"] == row["kind"] && other["year"] == row["year"] &&
                (row["kind"] == "olympiad" ? other["olympiad_id"] == row["olympiad_id"]
                                           : other["metric"] == row["metric"]);
    if (same) return failure("goal_duplicate");
  }
  if (existing.is_string()) {
    // This is the ownership check for the edit. The update below filters by id alone, so it must
    // not be reached for a goal that belongs to someone else.
    if (ctx.select("profile_goals", Json{{"id", existing}, {"user_id", uid}}).empty())
      return failure("not_found");
    Json patch = row;
    patch.erase("user_id");
    // The columns of the other kind are cleared. When an olympiad goal becomes a metric goal,
    // olympiad_id and target_result would otherwise keep their old values.
    for (const char* k : {"olympiad_id", "target_result", "metric", "target_value"})
      if (!patch.contains(k)) patch[k] = nullptr;
    ctx.update("profile_goals", Json{{"id", existing}}, patch);
    return Json{{"success", true}, {"id", existing}};
  }
  // Applies to new goals only, so a user who already has three can still edit them.
  if (ctx.select("profile_goals", Json{{"user_id", uid}}).size() >= kGoalLimit)
    return failure("goal_limit");
  Json stored = ctx.insert("profile_goals", row);
  return Json{{"success", true}, {"id", stored["id"]}};
}

Json getXpComparison(CallContext& ctx, const Json& p) {
  const std::string viewer = ctx.requireUser();
  Json target = p.value("p_target_user_id", Json());
  if (!target.is_string()) return Json{{"available", false}};
  Json profile = rowOf(ctx, "user_profiles", Json{{"user_id", target}});
  // A profile that hides its statistics and one that does not exist give the same answer.
  if (!profile.is_object() || !show(settingsOf(ctx, target.get<std::string>()), "show_stats"))
    return Json{{"available", false}};
  long long today = brasiliaDayIndex(ctx.nowMs());
  auto series = [&](const std::string& uid) {
    Json out = Json::array();
    // The last 30 days including today. Days without XP may be absent, so the two series can
    // differ in length and must be matched by "day", not by index.
    for (const auto& [d, xp] : xpByDay(ctx, uid))
      if (d > today - 30 && d <= today)
        out.push_back(Json{{"day", brasiliaDateIso(d)}, {"xp", xp}});
    return out;
  };
  return Json{
      {"available", true}, {"mine", series(viewer)}, {"theirs", series(target.get<std::string>())}};
}

Json getPerformanceBreakdown(CallContext& ctx, const Json& p) {
  const std::string viewer = ctx.requireUser();
  Json name = p.value("p_username", Json());
  auto uid = name.is_string() ? idOfUsername(ctx, name.get<std::string>()) : std::nullopt;
  if (!uid) return Json{{"found", false}, {"visible", false}};
  Json settings = settingsOf(ctx, *uid);
  bool owner = viewer == *uid;
  bool visible = owner || (show(settings, "show_stats") && show(settings, "show_performance"));
  // A hidden breakdown has the same shape with empty lists, so the client can read the lists in
  // both cases and use "visible" to tell "hidden" from "no data".
  Json out{{"found", true},         {"is_owner", owner},
           {"visible", visible},    {"olympiads", Json::array()},
           {"enem", Json::array()}, {"subjects", Json::array()}};
  if (!visible) return out;
  for (const auto& s :
       ctx.selectWhere("profile_performance_slices", "user_id = ?", {*uid}, "ord")) {
    long long total = s["total"].get<long long>(), correct = s["correct"].get<long long>();
    double pct =
        total > 0
            ? std::round(1000.0 * static_cast<double>(correct) / static_cast<double>(total)) / 10.0
            : 0;
    Json slice{{"total_attempts", total}, {"correct_count", correct}, {"accuracy_pct", pct}};
    std::string kind = s["kind"].get<std::string>();
    if (kind == "olympiad") {
      slice["olympiad_id"] = s["slice_id"];
      slice["olympiad_name"] = s["name"];
      slice["olympiad_short_name"] = s["short_name"];
      out["olympiads"].push_back(slice);
    } else if (kind == "enem") {
      slice["discipline"] = s["slice_id"];
      out["enem"].push_back(slice);
    } else {
      slice["subject_id"] = s["slice_id"];
      slice["subject_name"] = s["name"];
      out["subjects"].push_back(slice);
    }
  }
  return out;
}

Json getFollowList(CallContext& ctx, const Json& p) {
  const std::string viewer = ctx.requireUser();
  Json name = p.value("p_username", Json()), type = p.value("p_type", Json());
  auto uid = name.is_string() ? idOfUsername(ctx, name.get<std::string>()) : std::nullopt;
  if (!uid || !type.is_string() || (type != "followers" && type != "following"))
    return Json{{"success", false}, {"error", "not_found"}};
  const bool followers = type == "followers";
  // Both queries must select the same columns in the same order, because the loop below reads them
  // by index. They differ only in the side of the follow they filter on and the side they join.
  // Newest follows come first, with the username deciding ties.
  auto rows = ctx.db().query(followers ? "SELECT p.user_id, p.name, p.username, p.level, "
                                         "p.name_style, p.name_speed FROM user_follows f "
                                         "JOIN user_profiles p ON p.user_id = f.follower_id WHERE "
                                         "f.following_id = ? ORDER BY f.created_at DESC, p.username"
                                       : "SELECT p.user_id, p.name, p.username, p.level, "
                                         "p.name_style, p.name_speed FROM user_follows f "
                                         "JOIN user_profiles p ON p.user_id = f.following_id WHERE "
                                         "f.follower_id = ? ORDER BY f.created_at DESC, p.username",
                             {*uid});
  Json items = Json::array();
  for (const auto& r : rows) {
    // Tells whether the viewer follows this person, not whether the owner of the list does, so
    // each viewer gets the right follow button.
    bool mine =
        !ctx.select("user_follows", Json{{"follower_id", viewer}, {"following_id", r[0]}}).empty();
    items.push_back(Json{{"user_id", r[0]},
                         {"name", r[1]},
                         {"username", r[2]},
                         {"level", r[3]},
                         {"name_style", r[4]},
                         {"name_speed", r[5]},
                         {"is_following", mine}});
  }
  return Json{{"success", true}, {"items", items}};
}

Json followUser(CallContext& ctx, const Json& p) {
  const std::string uid = ctx.requireUser();
  Json target = p.value("p_target_user_id", Json());
  if (!target.is_string() || target == uid) return failure("invalid_target");
  if (rowOf(ctx, "user_profiles", Json{{"user_id", target}}).is_null()) return failure("not_found");
  // Following twice succeeds without adding a second row, so a repeated tap or a retried request
  // does not inflate the follower count.
  if (ctx.select("user_follows", Json{{"follower_id", uid}, {"following_id", target}}).empty())
    ctx.insert("user_follows", Json{{"follower_id", uid}, {"following_id", target}});
  return Json{{"success", true}};
}

Json unfollowUser(CallContext& ctx, const Json& p) {
  const std::string uid = ctx.requireUser();
  Json target = p.value("p_target_user_id", Json());
  if (!target.is_string()) return failure("invalid_target");
  // Succeeds even when there was nothing to remove, unlike removeFollower, which reports
  // "not_found".
  ctx.remove("user_follows", Json{{"follower_id", uid}, {"following_id", target}});
  return Json{{"success", true}};
}

// Only the caller's own followers can be removed.
Json removeFollower(CallContext& ctx, const Json& p) {
  const std::string uid = ctx.requireUser();
  Json follower = p.value("p_follower_user_id", Json());
  if (!follower.is_string()) return failure("invalid_target");
  Json removed = ctx.remove("user_follows", Json{{"follower_id", follower}, {"following_id", uid}});
  if (removed.is_array() && removed.empty()) return failure("not_found");
  return Json{{"success", true}};
}

// 3 to 20 characters, a letter first, a letter or digit last, letters, digits, "." and "_",
// never two of "." and "_" side by side.
bool usernameShaped(const std::string& name) {
  // The length test comes first, so front() and back() are never called on an empty string. Sizes
  // are in bytes, which equal characters here because anything outside a-z, 0-9, "." and "_" is
  // refused below.
  if (name.size() < 3 || name.size() > 20) return false;
  // Lower case only: the caller must lower the name beforehand, as updateProfileUsername does, or
  // "Ana" would be refused.
  auto alpha = [](char c) { return c >= 'a' && c <= 'z'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  auto mark = [](char c) { return c == '.' || c == '_'; };
  if (!alpha(name.front()) || !(alpha(name.back()) || digit(name.back()))) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (!alpha(c) && !digit(c) && !mark(c)) return false;
    // Compares with the previous character, so "a.b_c" passes while "a._b" and "a..b" do not.
    if (i > 0 && mark(c) && mark(name[i - 1])) return false;
  }
  return true;
}

Json updateProfileUsername(CallContext& ctx, const Json& p) {
  const std::string uid = ctx.requireUser();
  Json name = p.value("p_new_username", Json());
  if (!name.is_string()) return failure("invalid_username");
  std::string next = lower(name.get<std::string>());
  if (!usernameShaped(next)) return failure("invalid_username");
  if (isReservedUsername(next)) return failure("username_reserved");
  Json profile = rowOf(ctx, "user_profiles", Json{{"user_id", uid}});
  // Saving the current name again succeeds without a write, so it neither starts a cooldown nor
  // overwrites the previous name.
  if (profile["username"] == next) return Json{{"success", true}};
  long long last = msOfIso(profile.value("last_username_change", Json()));
  // Going back to the name just left is never held back.
  const bool revert = profile.value("previous_username", Json()) == next;
  if (!revert && last != 0 && ctx.nowMs() - last < kUsernameCooldownMs) {
    // Rounded up to whole days, so the answer is never 0 while the cooldown still holds: with 23
    // hours left it says 1, and right after a change it says 7.
    long long left = (kUsernameCooldownMs - (ctx.nowMs() - last) + kDayMs - 1) / kDayMs;
    return Json{{"success", false}, {"error", "cooldown"}, {"days_remaining", left}};
  }
  if (idOfUsername(ctx, next)) return failure("username_taken");
  // The name being left becomes previous_username, which is what allows the immediate way back.
  // The time is reset on a return too, so the next different name has to wait again.
  ctx.update("user_profiles", Json{{"user_id", uid}},
             Json{{"username", next},
                  {"previous_username", profile["username"]},
                  {"last_username_change", ctx.nowIso()}});
  return Json{{"success", true}};
}

Json updateProfileName(CallContext& ctx, const Json& p) {
  const std::string uid = ctx.requireUser();
  Json name = p.value("p_new_name", Json());
  if (!name.is_string()) return failure("invalid_name");
  std::string next = name.get<std::string>();
  auto first = next.find_first_not_of(" \t\n");
  // The blank test protects the subtraction: for a name made only of spaces first is npos. The
  // empty result then fails the length check.
  next = first == std::string::npos
             ? ""
             : next.substr(first, next.find_last_not_of(" \t\n") - first + 1);
  std::size_t chars = 0;
  // Counts characters by skipping UTF-8 continuation bytes, whose top bits are 10: "José" has 5
  // bytes and counts as 4.
  for (unsigned char c : next) chars += (c & 0xC0) != 0x80;
  if (chars < 2 || chars > 50) return failure("invalid_name");
  Json profile = rowOf(ctx, "user_profiles", Json{{"user_id", uid}});
  long long last = msOfIso(profile.value("last_name_change", Json()));
  if (last != 0 && ctx.nowMs() - last < kNameCooldownMs) {
    // Rounded up to whole hours: with 30 minutes left it says 1.
    long long left = (kNameCooldownMs - (ctx.nowMs() - last) + 3'600'000 - 1) / 3'600'000;
    return Json{{"success", false}, {"error", "cooldown"}, {"hours_remaining", left}};
  }
  Json settings;
  // previous_name is kept in profile_settings, so that row has to exist before the update below
  // can store it. The old name is saved before user_profiles receives the new one.
  ensureSettings(ctx, uid, settings);
  ctx.update("profile_settings", Json{{"user_id", uid}},
             Json{{"previous_name", profile["name"]}, {"last_name_change", ctx.nowIso()}});
  ctx.update("user_profiles", Json{{"user_id", uid}},
             Json{{"name", next}, {"last_name_change", ctx.nowIso()}});
  return Json{{"success", true}};
}

bool bioHasContact(const std::string& bio) {
  std::string l = lower(bio);
  if (l.find("http") != std::string::npos || l.find("www.") != std::string::npos ||
      l.find(".com") != std::string::npos)
    return true;
  if (bio.find('@') != std::string::npos) return true;
  int digits = 0;
  for (char c : bio) {
    // Spaces, hyphens, brackets and dots do not break a run of digits; any other character resets
    // it. "(11) 98765-4321" reaches 8 and is refused, while "2024, 2025" stays at 4 and 4 because
    // of the comma.
    if (std::isdigit(static_cast<unsigned char>(c)))
      ++digits;
    else if (c != ' ' && c != '-' && c != '(' && c != ')' && c != '.')
      digits = 0;
    if (digits >= 8) return true;
  }
  return false;
}

Json saveProfileEdits(CallContext& ctx, const Json& p) {
  const std::string uid = ctx.requireUser();
  if (!withinRate(ctx, uid)) return failure("rate_limited");
  Json profile = rowOf(ctx, "user_profiles", Json{{"user_id", uid}});
  // Changes are collected in two patches, one per table, and no write happens until the whole
  // request has been checked. Keep new checks above the ensureSettings call, or a refused request
  // could leave half of its changes stored.
  Json profilePatch = Json::object();
  // A missing or null bio means "no change". An empty string is a value and replaces the stored
  // bio with an empty one.
  if (p.contains("p_bio") && !p["p_bio"].is_null()) {
    if (!p["p_bio"].is_string()) raise("invalid_bio");
    std::string bio = p["p_bio"].get<std::string>();
    std::size_t chars = 0;
    for (unsigned char c : bio) chars += (c & 0xC0) != 0x80;
    // Length is reported as a returned failure, whereas the other bio refusals go through raise,
    // so the client receives them in two different ways.
    if (chars > kBioLimit) return failure("too_long");
    if (bioHasContact(bio)) raise("bio_contact_info");
    profilePatch["bio"] = bio;
  }
  if (p.contains("p_name_style") && p["p_name_style"].is_string()) {
    std::string style = p["p_name_style"].get<std::string>();
    if (style != "none" && style != "gold" && style != "blueWater") raise("invalid_name_style");
    profilePatch["name_style"] = style;
  }
  if (p.contains("p_name_speed") && p["p_name_speed"].is_string()) {
    std::string speed = p["p_name_speed"].get<std::string>();
    if (speed != "slow" && speed != "normal" && speed != "fast") raise("invalid_name_style");
    profilePatch["name_speed"] = speed;
  }
  // Without p_settings the request may still change the bio or the name style; the settings patch
  // then stays empty.
  Json s = p.value("p_settings", Json::object());
  if (!s.is_object()) raise("invalid_settings");
  Json patch = Json::object();
  for (const char* c : kShowColumns)
    if (s.contains(c)) {
      if (!s[c].is_boolean()) raise("invalid_settings");
      patch[c] = s[c];
    }
  // What the age rules lock stays off, whatever the client sent.
  if (stateLocked(ctx, profile) && patch.contains("show_state")) patch["show_state"] = false;
  // Forced to false rather than refused, so an app that sends all its switches can still save the
  // rest. A switch the client did not send is not added to the patch.
  if (bioLocked(ctx, profile) && patch.contains("show_bio")) patch["show_bio"] = false;
  if (s.contains("accent_color")) {
    static const std::vector<std::string> kAccents = {"#8B45A3", "#D66BFF", "#F06292", "#EF5350",
                                                      "#FF6B35", "#ECC855", "#4DD0A1", "#26C6DA",
                                                      "#1E88E5", "#7C83FF"};
    // Null is allowed and clears the colour. Other values must equal a palette entry exactly,
    // including upper-case hex digits.
    if (!s["accent_color"].is_null() &&
        (!s["accent_color"].is_string() ||
         std::find(kAccents.begin(), kAccents.end(), s["accent_color"].get<std::string>()) ==
             kAccents.end()))
      raise("invalid_accent_color");
    patch["accent_color"] = s["accent_color"];
  }
  if (s.contains("cover_theme")) {
    if (!s["cover_theme"].is_string()) raise("invalid_settings");
    patch["cover_theme"] = s["cover_theme"];
  }
  if (s.contains("avatar_frame")) {
    static const std::vector<std::string> kFrames = {"nivel",  "liga",  "aro",    "holo",  "cometa",
                                                     "aurora", "brasa", "laurel", "orbita"};
    // The message has the wording of a PostgreSQL check-constraint error, unlike the short codes
    // used for the other settings. Changing it would break a client that matches on that text.
    if (!s["avatar_frame"].is_string() ||
        std::find(kFrames.begin(), kFrames.end(), s["avatar_frame"].get<std::string>()) ==
            kFrames.end())
      raise(
          "new row for relation \"profile_settings\" violates check constraint "
          "\"profile_settings_avatar_frame_check\"");
    patch["avatar_frame"] = s["avatar_frame"];
  }
  // Holds both the id and the code of each unlocked achievement, because pins may arrive in either
  // form. "liga" is in titles from the start, since it is not earned through an achievement.
  std::set<std::string> unlocked, titles = {"liga"};
  for (const auto& u :
       ctx.select("user_achievements", Json{{"user_id", uid}, {"is_unlocked", true}}))
    for (const auto& d : ctx.select("achievements", Json{{"id", u["achievement_id"]}})) {
      unlocked.insert(d["id"].get<std::string>());
      unlocked.insert(d["code"].get<std::string>());
      if (d["title"].is_string()) titles.insert(d["code"].get<std::string>());
    }
  if (s.contains("showcase_achievements")) {
    if (!s["showcase_achievements"].is_array()) raise("invalid_settings");
    std::set<std::string> seen;
    for (const auto& code : s["showcase_achievements"]) {
      if (!code.is_string() || !unlocked.count(code.get<std::string>()))
        raise("showcase_not_unlocked");
      // insert reports whether the value was new, so this one call both records the pin and
      // detects a repeat.
      if (!seen.insert(code.get<std::string>()).second) raise("showcase_duplicate");
    }
    patch["showcase_achievements"] = s["showcase_achievements"];
  }
  if (s.contains("equipped_title")) {
    if (!s["equipped_title"].is_null() &&
        (!s["equipped_title"].is_string() || !titles.count(s["equipped_title"].get<std::string>())))
      raise("title_not_owned");
    patch["equipped_title"] = s["equipped_title"];
  }
  if (s.contains("featured_olympiads")) {
    // At most four, each of which must exist and be active at the time of saving. An empty list is
    // valid and clears the selection.
    if (!s["featured_olympiads"].is_array() || s["featured_olympiads"].size() > 4)
      raise("invalid_olympiad");
    for (const auto& id : s["featured_olympiads"])
      if (!activeOlympiad(ctx, id)) raise("invalid_olympiad");
    patch["featured_olympiads"] = s["featured_olympiads"];
  }
  Json settings;
  // Creates the row if needed: for a user who never saved settings the updates below would
  // otherwise match nothing.
  ensureSettings(ctx, uid, settings);
  if (!patch.empty()) ctx.update("profile_settings", Json{{"user_id", uid}}, patch);
  if (!profilePatch.empty()) ctx.update("user_profiles", Json{{"user_id", uid}}, profilePatch);
  // Name style and speed are stored twice, in user_profiles and here. Both copies come from the
  // same checked patch so that they cannot drift apart in this procedure.
  Json stylePatch = Json::object();
  for (const char* k : {"name_style", "name_speed"})
    if (profilePatch.contains(k)) stylePatch[k] = profilePatch[k];
  if (!stylePatch.empty()) ctx.update("profile_settings", Json{{"user_id", uid}}, stylePatch);
  return Json{{"success", true}};
}

Json claimWeeklyMission(CallContext& ctx, const Json& p) {
  const std::string uid = ctx.requireUser();
  Json code = p.value("p_template_code", Json());
  if (!code.is_string()) return Json{{"claimed", false}, {"xp_gained", 0}};
  std::string week = brasiliaDateIso(weekStartDay(brasiliaDayIndex(ctx.nowMs())));
  // Completed or not by her rows as they stand now, whatever the row said before.
  missionsOf(ctx, uid);
  Json row = rowOf(ctx, "profile_weekly_missions",
                   Json{{"user_id", uid}, {"week_start", week}, {"code", code}});
  // Reads the row that missionsOf has just refreshed. A mission from an earlier week is not found,
  // because the filter uses the current Monday, and one already claimed pays nothing the second
  // time.
  if (!row.is_object() || row["is_completed"] != true || row["is_claimed"] == true)
    return Json{{"claimed", false}, {"xp_gained", 0}};
  ctx.update("profile_weekly_missions",
             Json{{"user_id", uid}, {"week_start", week}, {"code", code}},
             Json{{"is_claimed", true}});
  Json profile = rowOf(ctx, "user_profiles", Json{{"user_id", uid}});
  // XP and level are written together so that they stay consistent. A student with 90 XP (level 2)
  // who claims 40 reaches 130, and sqrt(130) / 5 = 2.28 gives level 3.
  long long xp = profile["xp"].get<long long>() + row["xp_reward"].get<long long>();
  ctx.update("user_profiles", Json{{"user_id", uid}}, Json{{"xp", xp}, {"level", levelOf(xp)}});
  return Json{{"claimed", true}, {"xp_gained", row["xp_reward"]}};
}

// Pins are stored as the app writes them: achievement ids, in pin order.
Json pinIds(CallContext& ctx, std::initializer_list<const char*> codes) {
  Json out = Json::array();
  for (const char* code : codes)
    for (const auto& d : ctx.select("achievements", Json{{"code", code}})) out.push_back(d["id"]);
  return out;
}

// ---- tables and seed

void addTables(Registry& registry) {
  Table settings;
  settings.name = "profile_settings";
  settings.columns = {pcol("user_id", ColumnType::uuid, false)};
  // Each switch defaults to true, so a row made with just the user id shows everything, in line
  // with show() and settingsOf.
  for (const char* c : kShowColumns)
    settings.columns.push_back(pcol(c, ColumnType::boolean, false, D::value, true));
  for (auto& c : {pcol("last_name_change", ColumnType::timestamp),
                  pcol("previous_name", ColumnType::text), pcol("accent_color", ColumnType::text),
                  pcol("cover_theme", ColumnType::text, false, D::value, "malha"),
                  pcol("avatar_frame", ColumnType::text, false, D::value, "nivel"),
                  pcol("showcase_achievements", ColumnType::json, false, D::value, Json::array()),
                  pcol("equipped_title", ColumnType::text),
                  pcol("featured_olympiads", ColumnType::json, false, D::value, Json::array()),
                  // Mirrors user_profiles, which every name on every board reads.
                  pcol("name_style", ColumnType::text, false, D::value, "none"),
                  pcol("name_speed", ColumnType::text, false, D::value, "normal"),
                  pcol("updated_at", ColumnType::timestamp, false, D::now)})
    settings.columns.push_back(c);
  settings.primaryKey = {"user_id"};
  // Only the owner reads the row directly. Visitors see its effect through getProfileShowcase,
  // which applies the switches on the server.
  settings.read = Access::owner;
  settings.write = Access::nobody;  // save_profile_edits checks every value
  settings.realtime = false;
  registry.addTable(settings);

  Table results;
  results.name = "profile_olympic_results";
  // The id is generated on insert, and saveOlympicResult returns it from the stored row so that
  // the client can delete the entry later.
  results.columns = {pcol("id", ColumnType::uuid, false, D::uuid),
                     pcol("user_id", ColumnType::uuid, false),
                     pcol("olympiad_id", ColumnType::text, false),
                     pcol("year", ColumnType::integer, false),
                     pcol("result", ColumnType::text, false),
                     pcol("created_at", ColumnType::timestamp, false, D::now)};
  results.primaryKey = {"id"};
  results.indexes = {{"user_id"}};
  results.read = Access::owner;
  results.write = Access::nobody;
  results.realtime = false;
  registry.addTable(results);

  Table goals;
  goals.name = "profile_goals";
  // The last four columns before created_at are nullable because a goal uses just two of them:
  // olympiad and target result, or metric and target value.
  goals.columns = {pcol("id", ColumnType::uuid, false, D::uuid),
                   pcol("user_id", ColumnType::uuid, false),
                   pcol("kind", ColumnType::text, false),
                   pcol("year", ColumnType::integer, false),
                   pcol("olympiad_id", ColumnType::text),
                   pcol("target_result", ColumnType::text),
                   pcol("metric", ColumnType::text),
                   pcol("target_value", ColumnType::integer),
                   pcol("created_at", ColumnType::timestamp, false, D::now)};
  goals.primaryKey = {"id"};
  goals.indexes = {{"user_id"}};
  goals.read = Access::owner;
  goals.write = Access::nobody;
  goals.realtime = false;
  registry.addTable(goals);

  Table days;
  days.name = "profile_xp_days";
  days.columns = {pcol("user_id", ColumnType::uuid, false), pcol("day", ColumnType::text, false),
                  pcol("xp", ColumnType::integer, false, D::value, 0)};
  // One row per user and date, so a second insert for the same day would collide with the key
  // instead of adding to it.
  days.primaryKey = {"user_id", "day"};
  days.read = Access::owner;
  days.write = Access::nobody;
  days.realtime = false;
  registry.addTable(days);

  Table missions;
  missions.name = "profile_weekly_missions";
  missions.columns = {pcol("user_id", ColumnType::uuid, false),
                      pcol("week_start", ColumnType::text, false),
                      pcol("code", ColumnType::text, false),
                      pcol("ord", ColumnType::integer, false, D::value, 0),
                      pcol("title", ColumnType::text, false),
                      pcol("description", ColumnType::text, false),
                      pcol("icon", ColumnType::text, false),
                      pcol("icon_color_hex", ColumnType::text, false),
                      pcol("trigger_type", ColumnType::text, false),
                      pcol("target_value", ColumnType::integer, false),
                      pcol("progress", ColumnType::integer, false),
                      pcol("xp_reward", ColumnType::integer, false),
                      pcol("is_completed", ColumnType::boolean, false, D::value, false),
                      pcol("is_claimed", ColumnType::boolean, false, D::value, false),
                      pcol("completed_at", ColumnType::timestamp)};
  // The week is part of the key, so earlier weeks stay as they ended and a new Monday starts a
  // fresh set. The texts are stored in the row, which keeps an old week readable after the
  // templates change.
  missions.primaryKey = {"user_id", "week_start", "code"};
  missions.read = Access::owner;
  missions.write = Access::nobody;
  missions.realtime = false;
  registry.addTable(missions);

  Table slices;
  slices.name = "profile_performance_slices";
  // slice_id means something different for each kind: an olympiad id, an ENEM discipline or a
  // subject. That is why kind is part of the key and why the id is text: "matematica" occurs under
  // two kinds.
  slices.columns = {pcol("user_id", ColumnType::uuid, false),
                    pcol("kind", ColumnType::text, false),
                    pcol("slice_id", ColumnType::text, false),
                    pcol("ord", ColumnType::integer, false, D::value, 0),
                    pcol("name", ColumnType::text),
                    pcol("short_name", ColumnType::text),
                    pcol("total", ColumnType::integer, false),
                    pcol("correct", ColumnType::integer, false)};
  slices.primaryKey = {"user_id", "kind", "slice_id"};
  slices.read = Access::owner;
  slices.write = Access::nobody;
  slices.realtime = false;
  registry.addTable(slices);
}

// Looks the olympiad up by short name, so the seeds do not depend on its id. The callers skip the
// medal, goal or featured entry when nothing is found.
std::optional<std::string> olympiadId(CallContext& ctx, const char* shortName) {
  Json rows = ctx.select("olympiads", Json{{"short_name", shortName}});
  if (rows.empty()) return std::nullopt;
  return rows[0]["id"].get<std::string>();
}

// Aluna's full profile: medals, goals, featured olympiads, pinned emblems, months of daily XP, a
// performance analysis and missions (one done, waiting to be claimed); Thiago keeps his profile
// private; Larissa is twelve, so visitors never see her state, bio or activity.
void seedProfile(CallContext& ctx) {
  auto aluna = demoId(ctx, "aluna@pexaro.dev");
  long long today = brasiliaDayIndex(ctx.nowMs());
  int year = brasiliaDateOfDay(today).year;
  if (aluna) {
    Json featured = Json::array();
    for (const char* s : {"OBF", "OBMEP", "OBQ"})
      if (auto id = olympiadId(ctx, s)) featured.push_back(*id);
    ctx.insert("profile_settings",
               Json{{"user_id", *aluna},
                    {"accent_color", "#26C6DA"},
                    {"cover_theme", "orbitas"},
                    {"avatar_frame", "aurora"},
                    {"equipped_title", "liga"},
                    {"name_style", "gold"},
                    {"featured_olympiads", featured},
                    {"showcase_achievements", pinIds(ctx, {"streak_3", "q_1", "correct_10"})}});
    struct Medal {
      const char* olympiad;
      int yearsBack;
      const char* result;
    };
    // The shelf: bronze at the OBF two years ago, a mention at the OBMEP last year.
    for (const Medal& m : {Medal{"OBF", 2, "bronze"}, Medal{"OBMEP", 1, "mencao"}})
      if (auto id = olympiadId(ctx, m.olympiad))
        ctx.insert("profile_olympic_results", Json{{"user_id", *aluna},
                                                   {"olympiad_id", *id},
                                                   {"year", year - m.yearsBack},
                                                   {"result", m.result}});
    if (auto obmep = olympiadId(ctx, "OBMEP"))
      ctx.insert("profile_goals", Json{{"user_id", *aluna},
                                       {"kind", "olympiad"},
                                       {"year", year},
                                       {"olympiad_id", *obmep},
                                       {"target_result", "ouro"}});
    ctx.insert("profile_goals", Json{{"user_id", *aluna},
                                     {"kind", "metric"},
                                     {"year", year},
                                     {"metric", "focus_hours"},
                                     {"target_value", 200}});
    // Four months of study before the answers the bank seeded (its last two weeks).
    for (long long d = today - 120; d < today - 14; ++d) {
      long long dow = ((d % 7) + 7 + 3) % 7;
      // Computed from the day number, so the same day gets the same XP on every run. One day in
      // nine is empty; the others get 20 to 89, plus 25 at weekends. Day 20000, a Friday, gives 20
      // + 60 = 80.
      long long xp = (d * 37 + 11) % 9 == 0 ? 0 : 20 + ((d * 53) % 70) + (dow >= 5 ? 25 : 0);
      if (xp > 0)
        ctx.insert("profile_xp_days",
                   Json{{"user_id", *aluna}, {"day", brasiliaDateIso(d)}, {"xp", xp}});
    }
    struct Slice {
      const char* kind;
      const char* id;
      const char* name;
      const char* shortName;
      int total;
      int correct;
    };
    long long ord = 0;
    // These must outlive list, because its entries keep the pointers from c_str(). Creating the
    // ids inside the initializer would leave the pointers dangling when the inserts run.
    std::optional<std::string> obfId = olympiadId(ctx, "OBF"), obmepId = olympiadId(ctx, "OBMEP");
    std::vector<Slice> list = {
        {"olympiad", obfId ? obfId->c_str() : "obf", "Olimpíada Brasileira de Física", "OBF", 64,
         47},
        {"olympiad", obmepId ? obmepId->c_str() : "obmep",
         "Olimpíada Brasileira de Matemática das Escolas Públicas", "OBMEP", 40, 26},
        {"enem", "matematica", nullptr, nullptr, 36, 25},
        {"enem", "ciencias-natureza", nullptr, nullptr, 30, 22},
        {"subject", "fisica", "Física", nullptr, 58, 44},
        {"subject", "matematica", "Matemática", nullptr, 46, 30},
        {"subject", "quimica", "Química", nullptr, 22, 12}};
    for (const auto& s : list)
      ctx.insert("profile_performance_slices",
                 Json{{"user_id", *aluna},
                      {"kind", s.kind},
                      {"slice_id", s.id},
                      {"ord", ord++},
                      {"name", s.name ? Json(s.name) : Json()},
                      {"short_name", s.shortName ? Json(s.shortName) : Json()},
                      {"total", s.total},
                      {"correct", s.correct}});
  }
  // Students are addressed by index below, so this code depends on the order in which
  // seededStudentIds returns them; reordering that list would move these profiles to other people.
  auto students = seededStudentIds(ctx);
  // Marina, aluna's public classmate, shows her own choices: another cover, frame and accent,
  // a gold and a silver, one goal and the emblems she pinned.
  if (!students.empty()) {
    const std::string& marina = students[0];
    Json featured = Json::array();
    for (const char* s : {"OBMEP", "OBA"})
      if (auto id = olympiadId(ctx, s)) featured.push_back(*id);
    // name_style and name_speed are not set here, so the column defaults apply.
    Json settings{{"user_id", marina},
                  {"accent_color", "#FF6B35"},
                  {"cover_theme", "constelacao"},
                  {"avatar_frame", "cometa"},
                  {"featured_olympiads", featured},
                  {"showcase_achievements", pinIds(ctx, {"streak_7", "q_50", "sim_1"})}};
    for (const char* c : kShowColumns) settings[c] = true;
    ctx.insert("profile_settings", settings);
    ctx.update("user_profiles", Json{{"user_id", marina}},
               Json{{"bio", "Matemática <b>todo dia</b> & astronomia nas férias."},
                    {"birth_year", year - 17},
                    {"birth_month", 3}});
    struct Medal {
      const char* olympiad;
      int yearsBack;
      const char* result;
    };
    for (const Medal& m :
         {Medal{"OBA", 1, "ouro"}, Medal{"OBMEP", 1, "prata"}, Medal{"OBMEP", 2, "classificado"}})
      if (auto id = olympiadId(ctx, m.olympiad))
        ctx.insert("profile_olympic_results", Json{{"user_id", marina},
                                                   {"olympiad_id", *id},
                                                   {"year", year - m.yearsBack},
                                                   {"result", m.result}});
    if (auto oba = olympiadId(ctx, "OBA"))
      ctx.insert("profile_goals", Json{{"user_id", marina},
                                       {"kind", "olympiad"},
                                       {"year", year},
                                       {"olympiad_id", *oba},
                                       {"target_result", "ouro"}});
  }
  // kCfgStudents order: thiago.nunes is the tenth, larissa.mendes the ninth.
  if (students.size() > 9) {
    Json closed{{"user_id", students[9]}};
    for (const char* c : kShowColumns) closed[c] = false;
    ctx.insert("profile_settings", closed);
    BrasiliaDate now = brasiliaDateOfDay(today);
    // Born in January twelve years back, so ageYears gives 12 in whatever month the seed runs. Her
    // settings are left at their defaults, which show everything, so it is the age rules alone
    // that hide her details from visitors.
    ctx.update("user_profiles", Json{{"user_id", students[8]}},
               Json{{"birth_year", now.year - 12},
                    {"birth_month", 1},
                    {"bio", "Curto astronomia e desenho."}});
  }
}

// Older databases lack the change columns of user_profiles.
void addProfileColumns(CallContext& ctx) {
  std::set<std::string> have;
  for (const auto& r : ctx.db().query("PRAGMA table_info(user_profiles)"))
    have.insert(r[1].get<std::string>());
  // The new columns are null in existing rows. msOfIso turns that null into 0, so these users
  // count as never having changed their name and have no cooldown.
  for (const char* c : {"previous_username", "last_username_change", "last_name_change"})
    if (!have.count(c))
      ctx.db().exec(std::string("ALTER TABLE user_profiles ADD COLUMN ") + c + " TEXT");
}

}  // namespace profile_rpc

void registerProfile(Registry& registry) {
  // The tables are registered before the seed that fills them.
  profile_rpc::addTables(registry);
  registry.addReadProcedure("get_profile_showcase", profile_rpc::getProfileShowcase);
  registry.addProcedure("save_olympic_result", profile_rpc::saveOlympicResult);
  // The lambda fixes the table name, so the request can choose a row id but not the table it is
  // removed from.
  registry.addProcedure("delete_olympic_result", [](CallContext& ctx, const Json& p) {
    return profile_rpc::deleteOwnRow(ctx, "profile_olympic_results", p);
  });
  registry.addProcedure("save_profile_goal", profile_rpc::saveProfileGoal);
  registry.addProcedure("delete_profile_goal", [](CallContext& ctx, const Json& p) {
    return profile_rpc::deleteOwnRow(ctx, "profile_goals", p);
  });
  registry.addProcedure("get_xp_comparison", profile_rpc::getXpComparison);
  registry.addProcedure("get_profile_performance_breakdown", profile_rpc::getPerformanceBreakdown);
  registry.addProcedure("get_follow_list", profile_rpc::getFollowList);
  registry.addProcedure("follow_user", profile_rpc::followUser);
  registry.addProcedure("unfollow_user", profile_rpc::unfollowUser);
  registry.addProcedure("remove_follower", profile_rpc::removeFollower);
  registry.addProcedure("update_profile_username", profile_rpc::updateProfileUsername);
  registry.addProcedure("update_profile_name", profile_rpc::updateProfileName);
  registry.addProcedure("save_profile_edits", profile_rpc::saveProfileEdits);
  registry.addProcedure("claim_weekly_mission", profile_rpc::claimWeeklyMission);
  registry.addSeed(profile_rpc::seedProfile);
  // A showcase is found by its username in any case: without this index every call read every
  // profile.
  registry.addStartup([](CallContext& ctx) {
    // The indexed expression has to be the same as in idOfUsername for SQLite to use it. IF NOT
    // EXISTS lets the statement run at each start. The index is not unique: it speeds up the
    // lookup, while updateProfileUsername checks for taken names itself.
    ctx.db().exec(
        "CREATE INDEX IF NOT EXISTS user_profiles_lower_username_idx ON user_profiles "
        "(lower(username))");
  });
  registry.addStartup(profile_rpc::addProfileColumns);
}

}  // namespace devbackend
