// The profile core's tables and procedures: profiles, streaks, age brackets and birth-date
// changes, public avatars, and the avatar image service stand-in under /avatars/.

#include <glib.h>

#include <algorithm>
#include <map>
#include <string>

#include "avatar_art.h"
#include "backend.h"
#include "brasilia_day.h"
#include "daily_streak.h"
#include "earned_xp.h"
#include "guardian.h"
#include "registry.h"

namespace devbackend {
namespace {

// The first date a student gives is not counted, so this is the number of later corrections
// allowed before the cooldown starts to apply.
constexpr int kFreeBirthDateChanges = 1;
// Counted from last_changed_at, which a correction sets and a first date does not.
constexpr int kBirthDateCooldownDays = 35;
// Compared with the raw length of the request, repeats included, because publicAvatars runs one
// select for each id.
constexpr size_t kMaxAvatarIds = 200;

// The study day on the Brasília wall clock, as "YYYY-MM-DD".
std::string studyDate(long long nowMs, int daysBack = 0) {
  // The days are taken off the day index, not off the text, so going back over the end of a month
  // or year needs no special case here.
  return brasiliaDateIso(brasiliaDayIndex(nowMs) - daysBack);
}

// Climbs one level at a time until the next threshold is above xp. For 2400: 25 * 81 = 2025 is
// reached, so l becomes 10; 25 * 100 = 2500 is not, so the level is 10. At the edge, 24 gives 1
// and 25 gives 2.
long long levelFromXp(long long xp) {
  // Zero and negative totals are level 1, so a level is never below 1.
  if (xp <= 0) return 1;
  long long l = 1;
  while (25 * l * l <= xp) ++l;  // level L begins at 25 (L - 1)^2
  return l;
}

// Each limit is the first age of the next bracket: 13 gives under_14, 14 gives 14_15, 18 gives
// 18_plus. The same texts are stored in last_bracket and read back by bracketRank, so a renamed
// bracket must change in both functions and in the stored rows.
std::string bracketForAge(int age) {
  if (age < 14) return "under_14";
  if (age < 16) return "14_15";
  if (age < 18) return "16_17";
  return "18_plus";
}

// Puts the brackets in order so that they can be compared as numbers. Text it does not know ranks
// 0, the same as under_14.
int bracketRank(const std::string& b) {
  if (b == "14_15") return 1;
  if (b == "16_17") return 2;
  if (b == "18_plus") return 3;
  return 0;
}

// Only the month and year of birth are known, so the age goes up on the first day of the birth
// month. Born in August 2010, a student is 15 all through July 2026 (16 less 1) and 16 from 1
// August.
int ageAt(const BrasiliaDate& today, long long month, long long year) {
  int age = today.year - static_cast<int>(year);
  if (today.month < month) --age;
  return age;
}

// Gives a null Json when the user has no row. Callers test is_object() before they read a column.
Json profileOf(CallContext& ctx, const std::string& uid) {
  Json rows = ctx.select("user_profiles", Json{{"user_id", uid}});
  return rows.empty() ? Json() : rows[0];
}

// Works the bracket out from today's Brasília date at each call, so it moves on with a birthday
// without any write. With no profile, or with half a birth date, it falls back to the youngest
// bracket, the most restricted one.
std::string bracketOf(CallContext& ctx, const Json& profile) {
  // is_object() has to come first: a null profile has no keys to look up.
  if (!profile.is_object() || !profile["birth_month"].is_number_integer() ||
      !profile["birth_year"].is_number_integer())
    return "under_14";
  BrasiliaDate today = brasiliaDateOfDay(brasiliaDayIndex(ctx.nowMs()));
  return bracketForAge(ageAt(today, profile["birth_month"].get<long long>(),
                             profile["birth_year"].get<long long>()));
}

// Creates the row on first use, so even the procedures that only report may write here. Callers
// read change_count and guardian_supervised straight from the result, so the row that insert
// returns must carry the column defaults.
Json ageState(CallContext& ctx, const std::string& uid) {
  Json rows = ctx.select("user_age_state", Json{{"user_id", uid}});
  if (!rows.empty()) return rows[0];
  return ctx.insert("user_age_state", Json{{"user_id", uid}});
}

// One row per user, holding both what the student edits and the totals that procedures keep. The
// streak columns are a copy of user_streaks, refreshed by advanceDailyStreak. Owners alone read
// the row directly; other students get just the avatar, through get_public_avatars.
Table profilesTable() {
  Table t;
  t.name = "user_profiles";
  using D = Column::Default;
  t.columns = {
      {"user_id", ColumnType::uuid, false, D::none, {}},
      {"name", ColumnType::text, true, D::none, {}},
      {"username", ColumnType::text, true, D::none, {}},
      {"avatar_url", ColumnType::text, true, D::none, {}},
      // Served to every reader of her showcase, boards and rooms: a few options deep.
      {"avatar_config", ColumnType::json, true, D::value, Json::object(), 16 * 1024, 6},
      {"bio", ColumnType::text, true, D::none, {}},
      {"state", ColumnType::text, true, D::none, {}},
      {"state_code", ColumnType::text, true, D::none, {}},
      {"experience", ColumnType::text, true, D::none, {}},
      {"main_goals", ColumnType::json, true, D::value, Json::array()},
      {"daily_time", ColumnType::text, true, D::none, {}},
      {"birth_month", ColumnType::integer, true, D::none, {}},
      {"birth_year", ColumnType::integer, true, D::none, {}},
      {"level", ColumnType::integer, false, D::value, 1},
      {"xp", ColumnType::integer, false, D::value, 0},
      {"current_streak", ColumnType::integer, false, D::value, 0},
      {"longest_streak", ColumnType::integer, false, D::value, 0},
      {"total_questions_answered", ColumnType::integer, false, D::value, 0},
      {"correct_answers", ColumnType::integer, false, D::value, 0},
      {"onboarding_completed", ColumnType::boolean, false, D::value, false},
      {"onboarding_completed_at", ColumnType::timestamp, true, D::none, {}},
      {"user_permissions", ColumnType::json, true, D::value, Json::array({"user"})},
      {"show_in_rankings", ColumnType::boolean, false, D::value, true},
      {"name_style", ColumnType::text, true, D::value, "none"},
      {"name_speed", ColumnType::text, true, D::value, "normal"},
      // Name and username changes (their procedures keep the cooldowns).
      {"previous_username", ColumnType::text, true, D::none, {}},
      {"last_username_change", ColumnType::timestamp, true, D::none, {}},
      {"last_name_change", ColumnType::timestamp, true, D::none, {}},
      {"created_at", ColumnType::timestamp, false, D::now, {}},
      {"updated_at", ColumnType::timestamp, false, D::now, {}},
  };
  t.primaryKey = {"user_id"};
  t.read = Access::owner;
  // This opens the row to its owner, and clientColumns below then narrows the writable columns to
  // two.
  t.write = Access::owner;
  // What the app writes itself; xp, level, streaks, counters, permissions and the birth date
  // change only through their procedures.
  t.clientColumns = std::set<std::string>{"avatar_config", "show_in_rankings"};
  // The sign-up makes the row and the account's deletion removes it: a student never sheds her
  // birth date by deleting her row and writing a new one.
  t.rowsByProcedures = true;
  // Ranking visibility is the student's own choice only where no guardian's control or age rule
  // decides it: turning it on is refused there.
  t.checkWrite = [](CallContext& ctx, const Json& row, const Json& replaced) {
    // Only a change to true is of interest. A write that leaves the column out, or turns it off,
    // passes at once.
    if (!row.contains("show_in_rankings") || row["show_in_rankings"] != true) return;
    // A row that is already visible may be saved with true again, so the lock is tested on the
    // switch from off to on and not on repeated values.
    if (replaced.is_object() && replaced.value("show_in_rankings", Json()) == true) return;
    const Json owner = row.value("user_id", Json());
    if (owner.is_string() && guardianHoldsOffRankings(ctx, owner.get<std::string>()))
      raise("rankings_locked");
  };
  return t;
}

// The source for the streak rules: advanceDailyStreak decides from this row and then copies the
// result to user_profiles. A null last_activity_date means no day has been counted yet.
Table streaksTable() {
  Table t;
  t.name = "user_streaks";
  using D = Column::Default;
  t.columns = {
      {"user_id", ColumnType::uuid, false, D::none, {}},
      {"current_streak", ColumnType::integer, false, D::value, 0},
      {"longest_streak", ColumnType::integer, false, D::value, 0},
      {"last_activity_date", ColumnType::text, true, D::none, {}},  // Brasília study day
      {"updated_at", ColumnType::timestamp, false, D::now, {}},
  };
  t.primaryKey = {"user_id"};
  t.read = Access::owner;
  t.write = Access::nobody;  // only update_daily_streak writes it
  return t;
}

// Bookkeeping for the age rules, closed to clients in both directions; they see parts of it
// through fn_my_age_bracket. change_count leaves out the first date given, and last_bracket is the
// one fn_get_age_unlocks last reported, which can lag behind the bracket of today.
Table ageStateTable() {
  Table t;
  t.name = "user_age_state";
  using D = Column::Default;
  t.columns = {
      {"user_id", ColumnType::uuid, false, D::none, {}},
      {"change_count", ColumnType::integer, false, D::value, 0},
      {"last_changed_at", ColumnType::timestamp, true, D::none, {}},
      {"last_bracket", ColumnType::text, true, D::none, {}},
      {"guardian_supervised", ColumnType::boolean, false, D::value, false},
  };
  t.primaryKey = {"user_id"};
  t.read = Access::nobody;
  t.write = Access::nobody;
  t.realtime = false;
  return t;
}

}  // namespace

// Counts today for the user, at most once per Brasília day: a second call on the same day changes
// nothing and reports 0 XP. The caller supplies uid, so checking who is signed in is left to it,
// as updateDailyStreak does.
Json advanceDailyStreak(CallContext& ctx, const std::string& uid) {
  std::string today = studyDate(ctx.nowMs()), yesterday = studyDate(ctx.nowMs(), 1);
  Json rows = ctx.select("user_streaks", Json{{"user_id", uid}});
  long long current = 0, longest = 0;
  std::string last;
  // With no row yet, current stays 0 and last stays empty, so the code below falls into the branch
  // that starts a streak at 1.
  if (!rows.empty()) {
    current = rows[0]["current_streak"].get<long long>();
    longest = rows[0]["longest_streak"].get<long long>();
    if (rows[0]["last_activity_date"].is_string()) last = rows[0]["last_activity_date"];
  }
  // The test on current matters for a row dated today whose streak is 0: it goes on and starts a
  // streak instead of being reported as done.
  if (last == today && current > 0)
    return Json{{"status", "already_updated"},
                {"new_streak", current},
                {"xp_gained", 0},
                {"has_bonus", false},
                {"bonus_value", 0}};
  std::string status;
  // Dates are compared as text, which works because both come from studyDate. Last active
  // yesterday with 12 gives 13; last active two days ago gives 1.
  if (last == yesterday && current > 0) {
    ++current;
    status = "updated";
  } else {
    // Must be decided before current is overwritten. "reset" tells the app that a running streak
    // was lost; a first day, or a start from 0, is "updated".
    status = current > 0 ? "reset" : "updated";
    current = 1;
  }
  // Taken after current has its new value, so a record day counts at once.
  longest = std::max(longest, current);
  // Days 7, 14, 21 and so on earn 50 on top of the daily 10, so day 14 gives 60 XP and day 15
  // gives 10. current is at least 1 here, so 0 cannot pass as a multiple of 7.
  bool bonus = current % 7 == 0;
  long long xp = 10 + (bonus ? 50 : 0);
  Json patch{{"current_streak", current},
             {"longest_streak", longest},
             {"last_activity_date", today},
             {"updated_at", ctx.nowIso()}};
  // An insert needs the key inside the row, while an update finds the row by its key, so user_id
  // joins the patch in the first case alone.
  if (rows.empty()) {
    patch["user_id"] = uid;
    ctx.insert("user_streaks", patch);
  } else {
    ctx.update("user_streaks", Json{{"user_id", uid}}, patch);
  }
  // A user without a profile row still gets the streak row; the XP credit and the copied columns
  // are left out.
  Json profile = profileOf(ctx, uid);
  if (profile.is_object()) {
    // Through the ledger, so that the week and the boards count it as the total does.
    creditXp(ctx, uid, xp, "daily_streak", today);
    // This patch leaves out xp and level on purpose: profile was read before creditXp ran, so its
    // totals may be old by now. The larger of the two records is kept, so the copy never lowers
    // longest_streak.
    ctx.update(
        "user_profiles", Json{{"user_id", uid}},
        Json{{"current_streak", current},
             {"longest_streak", std::max(longest, profile["longest_streak"].get<long long>())},
             {"updated_at", ctx.nowIso()}});
  }
  return Json{{"status", status},
              {"new_streak", current},
              {"xp_gained", xp},
              {"has_bonus", bonus},
              {"bonus_value", bonus ? 50 : 0}};
}

// Compares the whole name and is case-sensitive, so "admin" is reserved and "admin1" is not.
// checkUsername calls it after its shape test, which has already turned away capitals.
bool isReservedUsername(const std::string& name) {
  static const char* reserved[] = {"admin",   "pexaro", "suporte", "moderador", "root",
                                   "sistema", "equipe", "oficial", "ajuda"};
  for (const char* r : reserved)
    if (name == r) return true;
  return false;
}

namespace {

// Answers whether a name could be taken now, without holding it for the caller. A missing or
// non-text parameter raises an error, while a badly formed name is a normal answer with a reason.
// The tests go from cheap to costly, and the database is asked last.
Json checkUsername(CallContext& ctx, const Json& params) {
  if (!params.contains("p_username") || !params["p_username"].is_string())
    raise("invalid_username");
  std::string u = params["p_username"].get<std::string>();
  // size() counts bytes, which equals characters here because the accepted set is plain ASCII. An
  // accented letter or a capital fails the set, so "joão" and "Ana" are both invalid_format.
  bool shaped = u.size() >= 3 && u.size() <= 20 && std::all_of(u.begin(), u.end(), [](char c) {
                  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
                });
  if (!shaped) return Json{{"available", false}, {"reason", "invalid_format"}};
  if (isReservedUsername(u)) return Json{{"available", false}, {"reason", "reserved"}};
  Json rows = ctx.select("user_profiles", Json{{"username", u}});
  // The caller's own current name counts as available. Without a signed-in user there is no own
  // row to excuse, so a match is always "taken".
  for (const auto& row : rows)
    if (!ctx.userId() || row["user_id"] != *ctx.userId())
      return Json{{"available", false}, {"reason", "taken"}};
  return Json{{"available", true}, {"reason", nullptr}};
}

// Takes the user from the session and ignores the parameters, so a client can advance no streak
// but its own.
Json updateDailyStreak(CallContext& ctx, const Json&) {
  return advanceDailyStreak(ctx, ctx.requireUser());
}

// Compares the bracket of today with the remembered one, then remembers today's, so an unlock is
// reported once. updateBirthDate leaves last_bracket alone, so a corrected date that raises the
// bracket is also announced on the next call here.
Json getAgeUnlocks(CallContext& ctx, const Json&) {
  const std::string& uid = ctx.requireUser();
  Json profile = profileOf(ctx, uid);
  std::string bracket = bracketOf(ctx, profile);
  // Also makes sure the row exists, which the update at the end depends on.
  Json state = ageState(ctx, uid);
  Json unlocked = Json::array();
  // Without a birth date the bracket is only the default: remembering it would make the first
  // date the student gives look like a birthday.
  if (!profile.is_object() || !profile["birth_year"].is_number_integer())
    return Json{{"bracket", bracket}, {"newly_unlocked", unlocked}};
  // On the first call with a birth date nothing is remembered yet, so nothing is announced and the
  // bracket is just stored. Later, under_14 to 14_15 gives ai_chat, 14_15 to 16_17 gives
  // public_name, and a jump from under_14 to 16_17 gives both.
  if (state["last_bracket"].is_string()) {
    int before = bracketRank(state["last_bracket"].get<std::string>());
    int now = bracketRank(bracket);
    if (before < 1 && now >= 1) unlocked.push_back("ai_chat");
    if (before < 2 && now >= 2) unlocked.push_back("public_name");
  }
  // Must follow the comparison above; written earlier, it would make before and now equal and no
  // unlock would be seen.
  ctx.update("user_age_state", Json{{"user_id", uid}}, Json{{"last_bracket", bracket}});
  return Json{{"bracket", bracket}, {"newly_unlocked", unlocked}};
}

// Whole days until the next correction, rounded up, where 0 means it is allowed now. Both
// myAgeBracket and updateBirthDate use it, so the number shown and the rule applied agree.
long long cooldownDaysLeft(CallContext& ctx, const Json& state) {
  if (state["change_count"].get<long long>() < kFreeBirthDateChanges) return 0;
  if (!state["last_changed_at"].is_string()) return 0;
  // No default time zone is passed, so GLib returns null for a text without a zone. The stored
  // timestamp has to carry one for the cooldown to count.
  GDateTime* last =
      g_date_time_new_from_iso8601(state["last_changed_at"].get<std::string>().c_str(), nullptr);
  if (!last) return 0;
  long long lastMs = g_date_time_to_unix(last) * 1000;
  g_date_time_unref(last);
  // Thirty-five days in milliseconds do not fit a 32-bit int, so this product needs kDayMs to be a
  // wider type.
  long long left = lastMs + kBirthDateCooldownDays * kDayMs - ctx.nowMs();
  // Adding a day less one millisecond before dividing rounds up: 23 hours left gives 1, exactly 30
  // days left gives 30. So 0 is never shown while a wait remains.
  return left <= 0 ? 0 : (left + kDayMs - 1) / kDayMs;
}

// Reports the age data for the settings. A student without a birth date gets the bracket under_14
// with null month and year, which is how the app can tell the default from a real age.
Json myAgeBracket(CallContext& ctx, const Json&) {
  const std::string& uid = ctx.requireUser();
  Json profile = profileOf(ctx, uid);
  Json state = ageState(ctx, uid);
  long long count = state["change_count"].get<long long>();
  // The count keeps growing with later corrections, so the free ones left are held at 0 instead of
  // going negative.
  return Json{{"bracket", bracketOf(ctx, profile)},
              {"birth_month", profile.is_object() ? profile["birth_month"] : Json(nullptr)},
              {"birth_year", profile.is_object() ? profile["birth_year"] : Json(nullptr)},
              {"change_count", count},
              {"free_changes_left", std::max(0LL, kFreeBirthDateChanges - count)},
              {"cooldown_days_remaining", cooldownDaysLeft(ctx, state)}};
}

// Sets or corrects the birth date. Rule refusals come back as success false with an error_code,
// while a missing profile raises. The checks run before the first profile write, so a refused date
// leaves the stored one as it was.
Json updateBirthDate(CallContext& ctx, const Json& params) {
  const std::string& uid = ctx.requireUser();
  auto fail = [](const char* code) { return Json{{"success", false}, {"error_code", code}}; };
  if (!params.contains("p_month") || !params["p_month"].is_number_integer() ||
      !params.contains("p_year") || !params["p_year"].is_number_integer())
    return fail("implausible_date");
  long long month = params["p_month"], year = params["p_year"];
  BrasiliaDate today = brasiliaDateOfDay(brasiliaDayIndex(ctx.nowMs()));
  // The year is bounded here before ageAt narrows it to int, so an enormous number cannot wrap
  // into a believable age. A later month of the current year is a future date and is refused too.
  if (month < 1 || month > 12 || year < today.year - 100 || year > today.year ||
      (year == today.year && month > today.month))
    return fail("implausible_date");
  int age = ageAt(today, month, year);
  // With today in December 2026, a birth in December 2014 gives 12 and passes, and January 2015
  // gives 11 and is refused.
  if (age < 12) return fail("age_below_minimum");
  Json profile = profileOf(ctx, uid);
  if (!profile.is_object()) raise("profile_not_found");
  Json state = ageState(ctx, uid);
  // Comes before the first-time test, so a supervised student cannot enter even a first date here.
  if (state["guardian_supervised"].get<bool>()) return fail("guardian_supervised");
  // A first date skips the downgrade and cooldown rules and is not counted.
  bool firstTime = !profile["birth_year"].is_number_integer();
  std::string next = bracketForAge(age);
  long long count = state["change_count"].get<long long>();
  if (!firstTime) {
    // A correction may keep the bracket or raise it, never lower it: 16_17 to 14_15 is rank 2 to
    // rank 1 and is refused, whatever the cooldown says.
    if (bracketRank(next) < bracketRank(bracketOf(ctx, profile)))
      return fail("downgrade_not_allowed");
    // A wait can only exist once the free correction is used, which is why free_changes_left is a
    // plain 0 in this answer.
    if (long long left = cooldownDaysLeft(ctx, state); left > 0)
      return Json{{"success", false},
                  {"error_code", "cooldown"},
                  {"days_remaining", left},
                  {"free_changes_left", 0}};
    ++count;
  }
  ctx.update("user_profiles", Json{{"user_id", uid}},
             Json{{"birth_month", month}, {"birth_year", year}, {"updated_at", ctx.nowIso()}});
  // A first date writes the count back unchanged and sets no timestamp. The first correction then
  // makes the count 1 and starts the 35 days, and a second one inside them gets "cooldown".
  Json patch{{"change_count", count}};
  if (!firstTime) patch["last_changed_at"] = ctx.nowIso();
  ctx.update("user_age_state", Json{{"user_id", uid}}, patch);
  return Json{{"success", true},
              {"bracket", next},
              {"free_changes_left", std::max(0LL, kFreeBirthDateChanges - count)}};
}

// Hands out avatar_config alone from other students' rows. Ids without a profile are skipped and
// repeated ids are answered again, so callers should match results by user_id and not by position.
// A single id that is not text fails the whole request.
Json publicAvatars(CallContext& ctx, const Json& params) {
  // The returned id is not needed; the call is here to require a signed-in user.
  ctx.requireUser();
  if (!params.contains("p_user_ids") || !params["p_user_ids"].is_array()) raise("invalid_user_ids");
  const Json& ids = params["p_user_ids"];
  if (ids.size() > kMaxAvatarIds) raise("too_many_user_ids");
  Json out = Json::array();
  for (const auto& id : ids) {
    if (!id.is_string()) raise("invalid_user_ids");
    Json rows = ctx.select("user_profiles", Json{{"user_id", id}});
    if (rows.empty()) continue;
    out.push_back(Json{{"user_id", id}, {"avatar_config", rows[0]["avatar_config"]}});
  }
  return out;
}

// Draws an avatar for GET /avatars/v1/avatar/<style>?seed=... and answers errors as JSON. Nothing
// is stored: the picture comes from the style and the query alone.
ServiceResponse avatarImage(CallContext& ctx, const ServiceRequest& r) {
  ServiceResponse res;
  auto error = [&](int status, const char* message) {
    res.status = status;
    res.body = Json{{"error", message}}.dump();
    return res;
  };
  if (r.method != "GET") return error(405, "method not allowed");
  // Same rule as the hosted service: a signed-in user's token, nothing else.
  if (!ctx.userId()) return error(401, "invalid token");
  const std::string prefix = "/avatars/v1/avatar/";
  // rfind with position 0 tests for a prefix without searching the rest of the path.
  if (r.path.rfind(prefix, 0) != 0) return error(404, "not found");
  std::string style = r.path.substr(prefix.size());
  std::map<std::string, std::string> params;
  // emplace keeps the first value when a name is repeated.
  for (const auto& [k, v] : r.query) params.emplace(k, v);
  auto seed = params.find("seed");
  // The seed must be 1 to 64 bytes long; an empty one is treated like a missing one.
  if (seed == params.end() || seed->second.empty() || seed->second.size() > 64)
    return error(400, "seed required");
  auto svg = drawAvatar(style, params);
  // The style is whatever follows the prefix, so a bare or longer path also ends here when
  // drawAvatar returns nothing for it.
  if (!svg) return error(404, "unknown style");
  res.contentType = "image/svg+xml";
  res.body = *svg;
  // Clients may keep the picture for 365 days without asking again. The same URL should therefore
  // keep giving the same drawing; a change in drawAvatar does not reach copies already cached.
  res.headers.emplace_back("Cache-Control", "public, max-age=31536000, immutable");
  return res;
}

// Empty when no such account exists, which lets seedProfiles skip that student instead of failing.
std::optional<std::string> demoUserId(CallContext& ctx, const char* email) {
  auto rows = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {std::string(email)});
  if (rows.empty()) return std::nullopt;
  return rows[0][0].get<std::string>();
}

// Fills in two contrasting students: one with XP and a running streak, one just starting. The
// accounts must already be in auth_users when this runs, or nothing is inserted.
void seedProfiles(CallContext& ctx) {
  std::string now = ctx.nowIso();
  if (auto aluna = demoUserId(ctx, "aluna@pexaro.dev")) {
    // The level is computed from the same 2400 XP (level 10), so the two columns agree.
    // show_in_rankings is left out and takes its default, true.
    ctx.insert("user_profiles",
               Json{{"user_id", *aluna},
                    {"name", "Aluna Demo"},
                    {"username", "aluna"},
                    {"avatar_config",
                     {{"style", "lorelei"},
                      {"seed", "aluna-demo"},
                      {"backgroundColor", "c0aede"},
                      {"radius", 50},
                      {"options", {{"hair", {"variant12"}}, {"frecklesProbability", 100}}}}},
                    {"bio", "Treinando para a OBF e o ENEM."},
                    {"state", "São Paulo"},
                    {"state_code", "SP"},
                    // The onboarding's own option keys, so the settings read them back.
                    {"experience", "base"},
                    {"main_goals", {"medal", "university"}},
                    {"daily_time", "60+"},
                    {"birth_month", 3},
                    {"birth_year", 2009},
                    {"level", levelFromXp(2400)},
                    {"xp", 2400},
                    {"current_streak", 12},
                    {"longest_streak", 21},
                    // The Today seed sets the answered counts from the answers it writes.
                    {"total_questions_answered", 0},
                    {"correct_answers", 0},
                    {"onboarding_completed", true},
                    {"onboarding_completed_at", now},
                    {"name_style", "gold"},
                    {"name_speed", "normal"},
                    // She was "aluna.sp" until three days ago: the settings show the cooldown.
                    {"previous_username", "aluna.sp"},
                    {"last_username_change", Backend::isoFromMs(ctx.nowMs() - 3 * 86'400'000LL)}});
    // Last active yesterday, so the first update after seeding continues the streak from 12 to 13
    // and earns the plain 10 XP.
    ctx.insert("user_streaks", Json{{"user_id", *aluna},
                                    {"current_streak", 12},
                                    {"longest_streak", 21},
                                    {"last_activity_date", studyDate(ctx.nowMs(), 1)}});
    // Remembering the bracket in advance lets a later birthday be seen as a change; with no stored
    // value the first call would only record it.
    ctx.insert("user_age_state", Json{{"user_id", *aluna}, {"last_bracket", "16_17"}});
  }
  if (auto aluno = demoUserId(ctx, "aluno@pexaro.dev")) {
    // Fifteen on the seed's day, born in August: a database seeded in any month keeps him 15
    // until his next birthday, not until a fixed year runs out.
    const BrasiliaDate today = brasiliaDateOfDay(brasiliaDayIndex(ctx.nowMs()));
    // Seeded in August 2026 this gives 2011, already 15; seeded in March 2026 it gives 2010, which
    // is 16 less 1 because August has not come.
    const int alunoBornYear = today.year - (today.month >= 8 ? 15 : 16);
    ctx.insert("user_profiles", Json{{"user_id", *aluno},
                                     {"name", "Aluno Demo"},
                                     {"username", "aluno"},
                                     {"avatar_config",
                                      {{"style", "openPeeps"},
                                       {"seed", "aluno-demo"},
                                       {"backgroundColor", "b6e3f4"},
                                       {"radius", 50},
                                       {"options", {{"head", {"afro"}}, {"face", {"smileBig"}}}}}},
                                     {"state", "Pernambuco"},
                                     {"state_code", "PE"},
                                     {"experience", "zero"},
                                     {"main_goals", {"university"}},
                                     {"daily_time", "15-30"},
                                     {"birth_month", 8},
                                     {"birth_year", alunoBornYear},
                                     // A new student: no XP, no streak, nothing answered.
                                     {"level", levelFromXp(0)},
                                     {"xp", 0},
                                     {"current_streak", 0},
                                     {"longest_streak", 0},
                                     {"total_questions_answered", 0},
                                     {"correct_answers", 0},
                                     {"onboarding_completed", true},
                                     {"onboarding_completed_at", now},
                                     {"show_in_rankings", true}});
    // No last_activity_date: the first update takes the starting branch and gives a streak of 1
    // with status "updated".
    ctx.insert("user_streaks",
               Json{{"user_id", *aluno}, {"current_streak", 0}, {"longest_streak", 0}});
    // Matches his age of 15, so nothing is announced until he turns 16 and public_name unlocks.
    ctx.insert("user_age_state", Json{{"user_id", *aluno}, {"last_bracket", "14_15"}});
  }
}

}  // namespace

// The texts here are the names clients call, so they must stay as they are even if the functions
// are renamed. The route covers all of /avatars/, and avatarImage itself answers 404 for paths
// outside its own prefix.
void registerUserProfile(Registry& registry) {
  registry.addTable(profilesTable());
  registry.addTable(streaksTable());
  registry.addTable(ageStateTable());
  registry.addProcedure("check_username_available", checkUsername);
  registry.addProcedure("update_daily_streak", updateDailyStreak);
  registry.addProcedure("fn_get_age_unlocks", getAgeUnlocks);
  registry.addProcedure("fn_my_age_bracket", myAgeBracket);
  registry.addProcedure("update_birth_date", updateBirthDate);
  registry.addProcedure("get_public_avatars", publicAvatars);
  registry.addServiceRoute("/avatars/", avatarImage);
  registry.addSeed(seedProfiles);
}

}  // namespace devbackend
