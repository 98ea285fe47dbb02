// Guardian supervision: the accounts of 12 to 15 year olds linked to a legal guardian.
//
// Tables (none readable or writable by a client: everything goes through the procedures and the
// guardian web paths):
// - guardian_accounts: one row per guardian sign-in (user_id of its auth user, whose
//   app_metadata.account_kind is "guardian"): the name the panel shows and the e-mail.
// - guardian_links: one row per supervision, active or ended. teen_id, guardian_id, status
//   ("active" or "ended"), since, terms_version, controls_updated_at, and once ended ended_at
//   and end_reason ("aged_out", "birth_date", "admin", "guardian"). At most one active row per
//   teen; while it is active the teen's user_age_state.guardian_supervised is true.
// - guardian_invitations: the e-mails a teen sent to ask a guardian to link. token_hash is the
//   SHA-256 of the 43-character token in the e-mailed link (the token itself is never stored),
//   status "pending", "accepted", "declined", "cancelled" or "replaced"; expires_at, sends (1 for
//   the first e-mail, up to 3 with the two resends), last_sent_at and email_failed.
// - guardian_controls: the controls in force for a linked teen (allow_rankings,
//   allow_profile_details, allow_ai, allow_reminders, daily_limit_minutes or null for none).
// - guardian_control_events: the history of a link, newest last: kind "linked",
//   "controls_changed" (details: the changed key and its new value), "birth_date_changed" or
//   "teen_suspended", who did it (actor "guardian", "teen" or "system") and when.
// - guardian_usage_days: seconds of app use per teen and Brasília study day ("YYYY-MM-DD"),
//   counted by me_usage_ping while a guardian is linked.
//
// The student's side: me_guardian_status, me_guardian_invite_cancel, me_usage_ping and the
// signed POSTs "/guardian/link/invite" and "/guardian/link/invite/resend". The signature only
// shows the request came from the app: every path authorises by the bearer, and the limit and
// the AI control are enforced here and by the AI tutor, whatever the client gates.
//
// Seed: responsavel@pexaro.dev (Marta Souza) supervises Beatriz (bia@pexaro.dev, 13) and Caio
// (caio@pexaro.dev, 15), both with a 60-minute daily limit and the AI tutor off, with 14 days of
// usage and of control changes; her supervision of Rafael (rafa@pexaro.dev) ended when he
// turned 16. Lívia (livia@pexaro.dev, 14) has a pending invitation to her mother. The teens
// sign in with the demo password.

#include "guardian.h"

#include <glib.h>

#include <algorithm>
#include <optional>
#include <string>

#include "backend.h"
#include "brasilia_day.h"
#include "crypto.h"
#include "registry.h"

namespace devbackend {

namespace {

using GdDefault = Column::Default;

// A column may be null unless the caller passes false, and `value` is given together with
// GdDefault::value. The JSON default is moved into the column, so each call needs its own value.
Column gdCol(const char* name, ColumnType type, bool nullable = true,
             GdDefault def = GdDefault::none, Json value = {}) {
  return Column{name, type, nullable, def, std::move(value)};
}

// Each table of this feature starts from here, which is what keeps it closed to clients: reading
// and writing are set to nobody and realtime is off. A new guardian table should start here too,
// or it takes whatever access a bare Table has.
Table gdClosedTable(const char* name) {
  Table t;
  t.name = name;
  t.read = Access::nobody;
  t.write = Access::nobody;
  t.realtime = false;
  return t;
}

Table gdAccountsTable() {
  Table t = gdClosedTable("guardian_accounts");
  t.columns = {gdCol("user_id", ColumnType::uuid, false), gdCol("name", ColumnType::text, false),
               gdCol("email", ColumnType::text, false),
               gdCol("created_at", ColumnType::timestamp, false, GdDefault::now),
               gdCol("updated_at", ColumnType::timestamp, false, GdDefault::now)};
  // Keyed by the auth user, so a guardian has one row however many teens are supervised. gdStatus
  // looks the row up by a link's guardian_id.
  t.primaryKey = {"user_id"};
  t.indexes = {{"email"}};
  return t;
}

// An insert that gives just teen_id and guardian_id yields an active link from now on, under the
// current terms version. Ending a link updates its row instead of deleting it, so a teen may have
// several ended rows beside the active one, and gdStatus reads the latest of them.
Table gdLinksTable() {
  Table t = gdClosedTable("guardian_links");
  t.columns = {
      gdCol("id", ColumnType::uuid, false, GdDefault::uuid),
      gdCol("teen_id", ColumnType::uuid, false),
      gdCol("guardian_id", ColumnType::uuid, false),
      gdCol("status", ColumnType::text, false, GdDefault::value, "active"),
      gdCol("since", ColumnType::timestamp, false, GdDefault::now),
      gdCol("terms_version", ColumnType::text, false, GdDefault::value, kGuardianTermsVersion),
      gdCol("controls_updated_at", ColumnType::timestamp),
      gdCol("ended_at", ColumnType::timestamp),
      gdCol("end_reason", ColumnType::text)};
  t.primaryKey = {"id"};
  // The first index serves gdLiveLink, which runs on nearly every guardian check of a student; the
  // second finds the same rows from the guardian's side.
  t.indexes = {{"teen_id", "status"}, {"guardian_id", "status"}};
  return t;
}

// The defaults describe a first e-mail: pending, one send, not failed. expires_at has no default
// and may not be null, so every insert has to work out the deadline itself.
Table gdInvitationsTable() {
  Table t = gdClosedTable("guardian_invitations");
  t.columns = {gdCol("id", ColumnType::uuid, false, GdDefault::uuid),
               gdCol("teen_id", ColumnType::uuid, false),
               gdCol("email", ColumnType::text, false),
               gdCol("token_hash", ColumnType::text, false),
               gdCol("status", ColumnType::text, false, GdDefault::value, "pending"),
               gdCol("created_at", ColumnType::timestamp, false, GdDefault::now),
               gdCol("expires_at", ColumnType::timestamp, false),
               gdCol("sends", ColumnType::integer, false, GdDefault::value, 1),
               gdCol("last_sent_at", ColumnType::timestamp, false, GdDefault::now),
               gdCol("email_failed", ColumnType::boolean, false, GdDefault::value, false),
               gdCol("closed_at", ColumnType::timestamp)};
  t.primaryKey = {"id"};
  // Pending rows are looked up by teen and status, and the daily limit per address counts by
  // e-mail. The hash has its own index because the token in a link is the one thing its holder
  // brings.
  t.indexes = {{"teen_id", "status"}, {"token_hash"}, {"email"}};
  return t;
}

// Every allow_ column defaults to false, so a row created with nothing but teen_id permits
// nothing. The minute limit works the other way: null means no limit, and gdLimitSeconds passes
// that null on.
Table gdControlsTable() {
  Table t = gdClosedTable("guardian_controls");
  t.columns = {gdCol("teen_id", ColumnType::uuid, false),
               gdCol("allow_rankings", ColumnType::boolean, false, GdDefault::value, false),
               gdCol("allow_profile_details", ColumnType::boolean, false, GdDefault::value, false),
               gdCol("allow_ai", ColumnType::boolean, false, GdDefault::value, false),
               gdCol("allow_reminders", ColumnType::boolean, false, GdDefault::value, false),
               gdCol("daily_limit_minutes", ColumnType::integer),
               gdCol("updated_at", ColumnType::timestamp, false, GdDefault::now)};
  t.primaryKey = {"teen_id"};
  return t;
}

// guardian_id may be null because an event need not come from a guardian. The autoincrement id
// gives the history an order even when two events share a timestamp.
Table gdEventsTable() {
  Table t = gdClosedTable("guardian_control_events");
  t.columns = {gdCol("id", ColumnType::integer, false, GdDefault::autoincrement),
               gdCol("teen_id", ColumnType::uuid, false),
               gdCol("guardian_id", ColumnType::uuid),
               gdCol("kind", ColumnType::text, false),
               gdCol("details", ColumnType::json, false, GdDefault::value, Json::object()),
               gdCol("actor", ColumnType::text, false, GdDefault::value, "guardian"),
               gdCol("at", ColumnType::timestamp, false, GdDefault::now)};
  t.primaryKey = {"id"};
  t.indexes = {{"teen_id"}};
  return t;
}

Table gdUsageTable() {
  Table t = gdClosedTable("guardian_usage_days");
  t.columns = {gdCol("teen_id", ColumnType::uuid, false), gdCol("day", ColumnType::text, false),
               gdCol("seconds", ColumnType::integer, false, GdDefault::value, 0),
               gdCol("updated_at", ColumnType::timestamp, false, GdDefault::now)};
  // One row per teen and day: gdAddUsage looks for the pair first and updates it if it is there,
  // since a second insert would break this key.
  t.primaryKey = {"teen_id", "day"};
  return t;
}

// The address is compared exactly as given, so the caller must pass it in the form auth_users
// stores. No match gives nullopt, which the seed uses to tell a new account from one already
// there.
std::optional<std::string> gdUserIdByEmail(CallContext& ctx, const std::string& email) {
  auto rows = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {email});
  if (rows.empty()) return std::nullopt;
  return rows[0][0].get<std::string>();
}

// The strings are bare pointers and are expected to be literals. xp comes last and has a default,
// so an initialiser list may stop at stateCode.
struct GdSeedTeen {
  const char* email;
  const char* name;
  const char* username;
  int age;
  const char* avatarStyle;
  const char* background;
  const char* state;
  const char* stateCode;
  int xp = 0;
};

// Counts up until the next level's threshold is above xp, so the result is at least 1. With xp
// 820: 25 * 5 * 5 = 625 is reached and 25 * 6 * 6 = 900 is not, which gives level 6. With xp 0 the
// loop never runs.
long long gdLevelOf(long long xp) {
  long long l = 1;
  while (25 * l * l <= xp) ++l;  // level L begins at 25 (L - 1)^2
  return l;
}

// A student who signs in with the demo password, `age` years old today.
std::string gdSeedTeen(CallContext& ctx, const GdSeedTeen& s, bool supervised) {
  if (auto id = gdUserIdByEmail(ctx, s.email)) return *id;
  // Reached when no account has this e-mail. An existing account is returned above untouched, so
  // its age, profile and supervised flag are not brought into line with the arguments.
  const std::string id = crypto::uuid4();
  const std::string now = ctx.nowIso();
  // This insert goes straight to SQL, so the two metadata objects are dumped to text by hand,
  // unlike the ctx.insert calls below, which take JSON as it is. The e-mail counts as confirmed
  // from the start.
  ctx.db().query(
      "INSERT INTO auth_users (id, email, password_hash, email_confirmed_at, app_metadata, "
      "user_metadata, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {id, std::string(s.email), crypto::hashPassword("pexaro123"), now,
       Json{{"provider", "email"}, {"providers", {"email"}}}.dump(), Json{{"name", s.name}}.dump(),
       now, now});
  // Born in January: the age holds whatever month the seed runs in.
  const BrasiliaDate today = brasiliaDateOfDay(brasiliaDayIndex(ctx.nowMs()));
  ctx.insert("user_profiles", Json{{"user_id", id},
                                   {"name", s.name},
                                   {"username", s.username},
                                   {"avatar_config",
                                    {{"style", s.avatarStyle},
                                     {"seed", s.username},
                                     {"backgroundColor", s.background},
                                     {"radius", 50}}},
                                   {"state", s.state},
                                   {"state_code", s.stateCode},
                                   {"experience", "base"},
                                   {"main_goals", {"university"}},
                                   {"daily_time", "30-60"},
                                   {"birth_month", 1},
                                   {"birth_year", today.year - s.age},
                                   {"xp", s.xp},
                                   {"level", gdLevelOf(s.xp)},
                                   {"onboarding_completed", true},
                                   {"onboarding_completed_at", now},
                                   // Kept out of the boards the other features' tests count.
                                   {"show_in_rankings", false}});
  ctx.insert("user_streaks", Json{{"user_id", id}, {"current_streak", 0}, {"longest_streak", 0}});
  // The bounds are exclusive at the top: 13 gives "under_14", 14 and 15 give "14_15", 16 gives
  // "16_17", and 18 or more gives "adult".
  const char* bracket = s.age < 14   ? "under_14"
                        : s.age < 16 ? "14_15"
                        : s.age < 18 ? "16_17"
                                     : "adult";
  // guardian_supervised has to agree with an active row in guardian_links. This function does not
  // insert that row, so a caller passing true must add it, as gdSeedGuardian does for its two
  // linked teens.
  ctx.insert("user_age_state",
             Json{{"user_id", id}, {"last_bracket", bracket}, {"guardian_supervised", supervised}});
  return id;
}

// Needs the guardian's auth user to exist already and does nothing at all without it. The teens
// come first because the links, controls, usage, events and follows below all refer to their ids.
void gdSeedGuardian(CallContext& ctx) {
  const auto guardian = gdUserIdByEmail(ctx, "responsavel@pexaro.dev");
  if (!guardian) return;
  const long long now = ctx.nowMs();
  // Days count back from now and hours count forward from there: iso(13, 1) is 13 days ago plus
  // one hour, and a negative day count such as iso(-5) lies five days ahead.
  auto iso = [&](long long daysBack, long long hour = 0) {
    return Backend::isoFromMs(now - daysBack * kDayMs + hour * 3'600'000LL);
  };
  ctx.insert("guardian_accounts", Json{{"user_id", *guardian},
                                       {"name", "Marta Souza"},
                                       {"email", "responsavel@pexaro.dev"},
                                       {"created_at", iso(30)}});

  const std::string bia = gdSeedTeen(
      ctx, {"bia@pexaro.dev", "Beatriz Souza", "bia.souza", 13, "lorelei", "ffd5dc", "Bahia", "BA"},
      true);
  const std::string caio = gdSeedTeen(ctx,
                                      {"caio@pexaro.dev", "Caio Souza", "caio.souza", 15,
                                       "openPeeps", "b6e3f4", "Bahia", "BA", 820},
                                      true);
  const std::string rafa = gdSeedTeen(
      ctx,
      {"rafa@pexaro.dev", "Rafael Souza", "rafa.souza", 16, "openPeeps", "d1d4f9", "Bahia", "BA"},
      false);
  const std::string livia = gdSeedTeen(ctx,
                                       {"livia@pexaro.dev", "Lívia Martins", "livia.martins", 14,
                                        "lorelei", "c0aede", "Minas Gerais", "MG"},
                                       false);

  struct GdLinked {
    std::string teen;
    bool rankings, profileDetails, reminders;
    // Seconds used on each of the last 14 days, today last.
    int usage[14];
  };
  const GdLinked linked[] = {
      {bia,
       false,
       false,
       true,
       {2280, 3120, 3600, 1500, 2700, 3480, 960, 3300, 3600, 2100, 2940, 3540, 1800, 1260}},
      {caio,
       true,
       false,
       true,
       {3600, 2820, 3360, 3600, 1980, 3060, 3600, 2400, 3240, 3600, 2700, 3480, 3120, 2460}},
  };
  const long long today = brasiliaDayIndex(now);
  for (const GdLinked& l : linked) {
    // status and terms_version are left to the column defaults, which make the link active under
    // the current terms. controls_updated_at matches updated_at of the controls row below, both
    // three days back.
    ctx.insert("guardian_links", Json{{"teen_id", l.teen},
                                      {"guardian_id", *guardian},
                                      {"since", iso(28)},
                                      {"controls_updated_at", iso(3)}});
    ctx.insert("guardian_controls", Json{{"teen_id", l.teen},
                                         {"allow_rankings", l.rankings},
                                         {"allow_profile_details", l.profileDetails},
                                         {"allow_ai", false},
                                         {"allow_reminders", l.reminders},
                                         {"daily_limit_minutes", 60},
                                         {"updated_at", iso(3)}});
    // usage[0] belongs to today - 13 and usage[13] to today. No figure exceeds 3600 seconds, the
    // 60-minute limit set above, though several reach it exactly.
    for (int i = 0; i < 14; ++i)
      ctx.insert("guardian_usage_days", Json{{"teen_id", l.teen},
                                             {"day", brasiliaDateIso(today - 13 + i)},
                                             {"seconds", l.usage[i]}});
    auto event = [&](const char* kind, Json details, long long daysBack, long long hour) {
      ctx.insert("guardian_control_events", Json{{"teen_id", l.teen},
                                                 {"guardian_id", *guardian},
                                                 {"kind", kind},
                                                 {"details", std::move(details)},
                                                 {"actor", "guardian"},
                                                 {"at", iso(daysBack, hour)}});
    };
    // The events go in oldest first, so ids rise with time. The daily limit moves from 120 to 90
    // to 60, ending at the value in the controls row; a change to the seeded controls needs a
    // matching change here.
    event("linked", Json::object(), 28, 0);
    event("controls_changed", Json{{"daily_limit_minutes", 120}}, 13, 1);
    event("controls_changed", Json{{"allow_reminders", true}}, 11, 2);
    event("controls_changed", Json{{"daily_limit_minutes", 90}}, 9, 1);
    event("controls_changed", Json{{"allow_ai", false}}, 6, 3);
    // The event is added just for the teen whose controls row allows rankings, so that history and
    // present state agree.
    if (l.rankings) event("controls_changed", Json{{"allow_rankings", true}}, 5, 2);
    event("controls_changed", Json{{"daily_limit_minutes", 60}}, 3, 1);
  }
  // An adult the supervised accounts meet: Caio's maths teacher, whom he follows and who follows
  // him and Bia back, as the panel's list of adult contacts shows them.
  const std::string helena = gdSeedTeen(
      ctx,
      {"helena@pexaro.dev", "Helena Prado", "prof.helena", 34, "lorelei", "d1d4f9", "Bahia", "BA"},
      false);
  // OR IGNORE lets a pair that already exists pass without an error, and the older follow then
  // keeps its own date.
  auto follow = [&](const std::string& from, const std::string& to, long long daysBack) {
    ctx.db().query(
        "INSERT OR IGNORE INTO user_follows (follower_id, following_id, created_at) VALUES (?, ?, "
        "?)",
        {from, to, iso(daysBack)});
  };
  follow(caio, helena, 40);
  follow(helena, caio, 12);
  follow(helena, bia, 5);
  // Ended by age: the panel lists it among the recently ended, his status keeps the reason.
  ctx.insert("guardian_links", Json{{"teen_id", rafa},
                                    {"guardian_id", *guardian},
                                    {"status", "ended"},
                                    {"since", iso(400)},
                                    {"ended_at", iso(4)},
                                    {"end_reason", "aged_out"}});

  // Lívia's invitation went out two days ago and was resent once.
  const std::string token = crypto::randomToken(32);
  // The dates follow the real rules: sent two days ago with seven days to live leaves five, hence
  // iso(-5). With two sends out of three, the status shows one resend left.
  ctx.insert("guardian_invitations", Json{{"teen_id", livia},
                                          {"email", "mae.da.livia@exemplo.com.br"},
                                          {"token_hash", crypto::sha256Hex(token)},
                                          {"created_at", iso(2)},
                                          {"expires_at", iso(-5)},
                                          {"sends", 2},
                                          {"last_sent_at", iso(1)}});
  // The mail must carry the same token whose hash was stored above, or its link would match no
  // invitation.
  recordGuardianInviteMail(ctx, "mae.da.livia@exemplo.com.br", token);
}

// Procedures of the student's side.

constexpr int kGdInviteDays = 7;
// Compared with the `sends` column, which starts at 1: two resends bring it to 3, and gdResend
// then refuses.
constexpr int kGdMaxSends = 3;  // the first e-mail and two resends
// The wait counts from last_sent_at, so each resend starts it anew. gdStatus uses the same
// constant for resend_available_at, which keeps the time shown to the student equal to the one
// enforced.
constexpr long long kGdResendWaitMs = 60'000;
// Both daily limits cover the 24 hours before the request, not a calendar day, and count the
// invitations created. Resends update a row and so do not count here.
constexpr int kGdInvitesPerUserDay = 5;
constexpr int kGdInvitesPerEmailDay = 3;
constexpr long long kGdSignatureWindowMs = 5 * 60'000;
// The most one ping may report. gdUsagePing refuses a larger number outright instead of cutting it
// down to this.
constexpr int kGdMaxPingSeconds = 330;

// Milliseconds since 1970, or 0 for anything but a readable ISO 8601 string. No default time zone
// is passed, so a text without an offset or Z also gives 0. Callers lean on that zero: an
// unreadable expiry counts as past, and an unreadable creation date falls outside the daily
// limits.
long long gdMsOfIso(const Json& v) {
  if (!v.is_string()) return 0;
  GDateTime* t = g_date_time_new_from_iso8601(v.get<std::string>().c_str(), nullptr);
  if (!t) return 0;
  long long ms = g_date_time_to_unix(t) * 1000 + g_date_time_get_microsecond(t) / 1000;
  g_date_time_unref(t);
  return ms;
}

// Age in whole years on the Brasília day; none without a birth date.
std::optional<int> gdAge(CallContext& ctx, const std::string& uid) {
  Json rows = ctx.select("user_profiles", Json{{"user_id", uid}});
  if (rows.empty()) return std::nullopt;
  const Json& p = rows[0];
  // Both parts are needed, and a null or a non-integer in either makes the age unknown. Callers
  // differ in how they take an unknown age: gdRequired treats it as under 16, while the ranking
  // and state checks do not.
  if (!p["birth_month"].is_number_integer() || !p["birth_year"].is_number_integer())
    return std::nullopt;
  const BrasiliaDate today = brasiliaDateOfDay(brasiliaDayIndex(ctx.nowMs()));
  int age = today.year - static_cast<int>(p["birth_year"].get<long long>());
  // No day of birth is read, so a birthday falls on the first of the birth month. Someone born in
  // March 2010 is 15 through February 2026 and 16 from 1 March.
  if (today.month < p["birth_month"].get<long long>()) --age;
  return age;
}

// gdAge answers nothing both for a missing profile and for a missing birth date; this tells the
// two apart, so that an account with no student profile is not asked for a guardian.
bool gdHasProfile(CallContext& ctx, const std::string& uid) {
  return !ctx.select("user_profiles", Json{{"user_id", uid}}).empty();
}

// A student account under 16 (without a birth date the youngest bracket holds).
bool gdRequired(CallContext& ctx, const std::string& uid) {
  if (!gdHasProfile(ctx, uid)) return false;
  const auto age = gdAge(ctx, uid);
  return !age || *age < 16;
}

// Empty when the account is not found. gdInvite compares it with an address that has already
// passed gdEmailShaped and so is not empty, which means a missing account never counts as a match.
std::string gdEmailOf(CallContext& ctx, const std::string& uid) {
  auto rows = ctx.db().query("SELECT email FROM auth_users WHERE id = ?", {uid});
  return rows.empty() ? std::string() : rows[0][0].get<std::string>();
}

// "ma***@exemplo.com.br": two letters of the mailbox, the domain whole.
std::string gdMask(const std::string& email) {
  const auto at = email.find('@');
  if (at == std::string::npos) return "***";
  std::string local = email.substr(0, at);
  std::string shown;
  for (std::size_t i = 0, n = 0; i < local.size() && n < 2; ++n) {
    std::size_t len = 1;
    // Bytes of the form 10xxxxxx continue the letter before them, so they are taken along with it.
    // The cast avoids testing a negative char.
    while (i + len < local.size() && (static_cast<unsigned char>(local[i + len]) & 0xC0) == 0x80)
      ++len;
    shown += local.substr(i, len);
    i += len;
  }
  return shown + "***" + email.substr(at);
}

// Ends the link and clears the supervised flag. The two updates belong together: either one alone
// would leave user_age_state disagreeing with guardian_links. The controls row stays, but it no
// longer counts, because its readers look for a live link first.
void gdEndLink(CallContext& ctx, const Json& link, const std::string& reason) {
  ctx.update("guardian_links", Json{{"id", link["id"]}},
             Json{{"status", "ended"}, {"ended_at", ctx.nowIso()}, {"end_reason", reason}});
  ctx.update("user_age_state", Json{{"user_id", link["teen_id"]}},
             Json{{"guardian_supervised", false}});
}

// The caller's active link; a teen who turned 16 meanwhile leaves supervision here, as the
// hosted job does at midnight.
Json gdLiveLink(CallContext& ctx, const std::string& uid) {
  Json rows = ctx.select("guardian_links", Json{{"teen_id", uid}, {"status", "active"}});
  if (rows.empty()) return nullptr;
  const auto age = gdAge(ctx, uid);
  // An unknown age keeps the link; just a known age of 16 or more ends it. This lookup can
  // therefore write, and its callers must be ready for the link to be gone after the call.
  if (age && *age >= 16) {
    gdEndLink(ctx, rows[0], "aged_out");
    return nullptr;
  }
  return rows[0];
}

Json gdPendingInvite(CallContext& ctx, const std::string& uid) {
  // An expired invitation keeps the status "pending", so the deadline has to be checked on every
  // row. The newest one still valid wins, and null means there is none.
  Json rows = ctx.selectWhere("guardian_invitations", "teen_id = ? AND status = 'pending'", {uid},
                              "created_at DESC");
  for (const auto& row : rows)
    if (gdMsOfIso(row["expires_at"]) > ctx.nowMs()) return row;
  return nullptr;
}

// The day is part of the key, so the count starts again at Brasília midnight without any reset:
// the new day has no row yet and reads as 0.
long long gdUsedToday(CallContext& ctx, const std::string& uid) {
  Json rows =
      ctx.select("guardian_usage_days",
                 Json{{"teen_id", uid}, {"day", brasiliaDateIso(brasiliaDayIndex(ctx.nowMs()))}});
  return rows.empty() ? 0 : rows[0]["seconds"].get<long long>();
}

// Returns null, not an empty object, when the teen has no row. Callers must test is_object()
// before reading a key.
Json gdControlsRow(CallContext& ctx, const std::string& uid) {
  Json rows = ctx.select("guardian_controls", Json{{"teen_id", uid}});
  return rows.empty() ? Json() : rows[0];
}

// The controls as the student's app applies them: a guardian's while linked, every protection
// while a required account waits for one, none otherwise.
Json gdMinorControls(CallContext& ctx, const std::string& uid, const Json& link) {
  if (link.is_object()) {
    // A link without a controls row is treated as the strictest choice for the flags: every
    // permission reads false. The daily limit is then null, meaning none.
    Json c = gdControlsRow(ctx, uid);
    if (!c.is_object()) c = Json::object();
    auto flag = [&](const char* k) { return c.value(k, false); };
    return Json{{"supervised", true},
                {"rankings", flag("allow_rankings")},
                {"profile_details", flag("allow_profile_details")},
                {"ai", flag("allow_ai")},
                {"reminders", flag("allow_reminders")},
                {"daily_limit_minutes",
                 c.contains("daily_limit_minutes") ? c["daily_limit_minutes"] : Json(nullptr)}};
  }
  // Null tells the caller that no restriction applies; guardianAllowsAi reads it that way. An
  // object with every flag false is the opposite case, a student who still waits for a guardian.
  if (!gdRequired(ctx, uid)) return nullptr;
  return Json{{"supervised", false}, {"rankings", false},  {"profile_details", false},
              {"ai", false},         {"reminders", false}, {"daily_limit_minutes", nullptr}};
}

Json gdStatus(CallContext& ctx, const Json&) {
  const std::string uid = ctx.requireUser();
  // Has to come before the rest. If the teen has turned 16, this call ends the link, and the same
  // answer then already shows no controls and "aged_out" under last_ended.
  const Json link = gdLiveLink(ctx, uid);
  Json out{{"required", gdRequired(ctx, uid)},
           {"controls", gdMinorControls(ctx, uid, link)},
           {"link", nullptr},
           {"invite", nullptr},
           {"last_ended", nullptr},
           {"usage_today_seconds", link.is_object() ? gdUsedToday(ctx, uid) : 0}};
  if (link.is_object()) {
    Json guardian = ctx.select("guardian_accounts", Json{{"user_id", link["guardian_id"]}});
    const Json g = guardian.empty() ? Json::object() : guardian[0];
    out["link"] = Json{{"guardian_name", g.value("name", "Responsável")},
                       {"guardian_email_masked",
                        g.contains("email") ? Json(gdMask(g["email"].get<std::string>())) : Json()},
                       {"since", link["since"]},
                       {"controls_updated_at", link["controls_updated_at"]}};
  } else {
    // The latest end comes first, so an older supervision does not hide the reason for the most
    // recent one.
    Json ended = ctx.selectWhere("guardian_links", "teen_id = ? AND status = 'ended'", {uid},
                                 "ended_at DESC");
    if (!ended.empty())
      out["last_ended"] =
          Json{{"reason", ended[0]["end_reason"]}, {"ended_at", ended[0]["ended_at"]}};
    Json invite = gdPendingInvite(ctx, uid);
    if (invite.is_object()) {
      // The subtraction is floored at zero so that the app never receives a negative number: 2
      // sends leave 1, while 3 or more leave 0.
      const long long sends = invite["sends"].get<long long>();
      out["invite"] =
          Json{{"email_masked", gdMask(invite["email"].get<std::string>())},
               {"expires_at", invite["expires_at"]},
               {"sends_left", std::max(0LL, kGdMaxSends - sends)},
               {"email_failed", invite["email_failed"]},
               {"resend_available_at",
                Backend::isoFromMs(gdMsOfIso(invite["last_sent_at"]) + kGdResendWaitMs)}};
    }
  }
  return out;
}

// Closes every pending row of the caller, expired ones included. Calling it again is harmless:
// nothing is pending, so the answer is still ok, with `cancelled` at 0.
Json gdInviteCancel(CallContext& ctx, const Json&) {
  const std::string uid = ctx.requireUser();
  long long cancelled = 0;
  for (const auto& row :
       ctx.select("guardian_invitations", Json{{"teen_id", uid}, {"status", "pending"}})) {
    ctx.update("guardian_invitations", Json{{"id", row["id"]}},
               Json{{"status", "cancelled"}, {"closed_at", ctx.nowIso()}});
    ++cancelled;
  }
  return Json{{"ok", true}, {"cancelled", cancelled}};
}

// With `replace` the seconds become the day's total; without it they are added to it. A total of
// 1260 and a ping of 30 give 1290, or 30 when replacing. The first write of a day inserts the row,
// so both modes then do the same.
void gdAddUsage(CallContext& ctx, const std::string& uid, long long seconds, bool replace) {
  const std::string day = brasiliaDateIso(brasiliaDayIndex(ctx.nowMs()));
  Json rows = ctx.select("guardian_usage_days", Json{{"teen_id", uid}, {"day", day}});
  if (rows.empty())
    ctx.insert("guardian_usage_days", Json{{"teen_id", uid}, {"day", day}, {"seconds", seconds}});
  else
    ctx.update("guardian_usage_days", Json{{"teen_id", uid}, {"day", day}},
               Json{{"seconds", replace ? seconds : rows[0]["seconds"].get<long long>() + seconds},
                    {"updated_at", ctx.nowIso()}});
}

// Null stands for no limit, whether the row is missing or its minutes are null. A limit of 60
// minutes gives 3600 seconds, the unit used in guardian_usage_days.
Json gdLimitSeconds(CallContext& ctx, const std::string& uid) {
  Json c = gdControlsRow(ctx, uid);
  if (!c.is_object() || !c["daily_limit_minutes"].is_number_integer()) return nullptr;
  return c["daily_limit_minutes"].get<long long>() * 60;
}

Json gdUsagePing(CallContext& ctx, const Json& params) {
  const std::string uid = ctx.requireUser();
  // The conditional yields a temporary, and binding it to a const reference keeps it alive to the
  // end of the function. A missing parameter becomes null and fails the integer test below.
  const Json& s = params.is_object() && params.contains("p_seconds") ? params["p_seconds"] : Json();
  if (!s.is_number_integer() || s.get<long long>() < 1 || s.get<long long>() > kGdMaxPingSeconds)
    raise("invalid_seconds");
  // Without a live link nothing is stored, so usage is counted only while a guardian is linked.
  // The app still gets a normal answer with `tracked` false, not an error.
  if (!gdLiveLink(ctx, uid).is_object())
    return Json{{"tracked", false}, {"used_seconds", 0}, {"limit_seconds", nullptr}};
  // The seconds are added before the total is read, so used_seconds in the answer already includes
  // this ping.
  gdAddUsage(ctx, uid, s.get<long long>(), false);
  return Json{{"tracked", true},
              {"used_seconds", gdUsedToday(ctx, uid)},
              {"limit_seconds", gdLimitSeconds(ctx, uid)}};
}

ServiceResponse gdRefuse(int status, const char* code) {
  return ServiceResponse::json(status, Json{{"error", code}});
}

// Accepts no sign, space or empty text. Sixteen digits always fit in a long long, so the
// std::stoll in gdCheckSigned can neither fail to parse nor overflow.
bool gdDigits(const std::string& s) {
  return !s.empty() && s.size() <= 16 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string gdHex(const std::string& raw) {
  static const char* d = "0123456789abcdef";
  std::string out;
  // The unsigned type matters: a negative char shifted right would index before the table. The
  // byte 0xAF becomes "af". The digits are lower case, so a signature sent in upper case does not
  // match.
  for (unsigned char c : raw) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

// Bearer, then the app's signature over method, path, time and body. Answers the refusal, or
// nothing when the request may go on.
std::optional<ServiceResponse> gdCheckSigned(CallContext& ctx, const ServiceRequest& r) {
  if (r.method != "POST") return gdRefuse(405, "method_not_allowed");
  // The account must be known before the signature is looked at. Both handlers dereference
  // ctx.userId() after this function returns nothing, and they rely on this test to do so.
  if (!ctx.userId()) return gdRefuse(401, "unauthorized");
  auto header = [&](const char* name) {
    auto it = r.headers.find(name);
    return it == r.headers.end() ? std::string() : it->second;
  };
  // Drops the seven characters of the scheme word and its space, then any further spaces. What
  // remains must be the bare token, because the signing key is derived from it.
  std::string token = header("authorization").substr(7);
  while (!token.empty() && token.front() == ' ') token.erase(0, 1);
  const std::string ts = header("x-px-ts"), sig = header("x-px-sig");
  // 64 is the length of a SHA-256 value in hex. The digits test has to stay ahead of std::stoll
  // below, which throws on text that is not a number.
  if (!gdDigits(ts) || sig.size() != 64) return gdRefuse(401, "invalid_signature");
  // The app signs with its own clock; the server's may run ahead in tests.
  const long long at = std::stoll(ts);
  const long long wall = g_get_real_time() / 1000;
  // Refused only when the time is more than five minutes away from both clocks, in either
  // direction. Being close to one of them is enough.
  if (std::abs(at - wall) > kGdSignatureWindowMs &&
      std::abs(at - ctx.nowMs()) > kGdSignatureWindowMs)
    return gdRefuse(401, "invalid_signature");
  // The key is made from the app secret and the bearer token, so a signature made under one token
  // does not fit a request sent with another.
  const std::string key = crypto::hmacSha256Raw(PEXARO_DEVBACKEND_APP_SECRET, token);
  // The signed text is the method, path, time and body joined by line feeds, with the body exactly
  // as received. Changing the order, a separator or the form of the body on one side makes every
  // request fail.
  const std::string want =
      gdHex(crypto::hmacSha256Raw(key, r.method + "\n" + r.path + "\n" + ts + "\n" + r.body));
  if (!crypto::constantTimeEquals(want, sig)) return gdRefuse(401, "invalid_signature");
  return std::nullopt;
}

bool gdEmailShaped(const std::string& e) {
  if (e.empty() || e.size() > 254) return false;
  const auto at = e.find('@');
  if (at == std::string::npos || at == 0 || e.find('@', at + 1) != std::string::npos) return false;
  const std::string domain = e.substr(at + 1);
  const auto dot = domain.find('.');
  if (dot == std::string::npos || dot == 0 || domain.back() == '.') return false;
  // Blanks, commas, semicolons and angle brackets separate or wrap addresses in a mail header, so
  // refusing them keeps the field to one plain address.
  return std::none_of(e.begin(), e.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ';' || c == '<' ||
           c == '>';
  });
}

// Counts rows of any status, so cancelling or replacing an invitation does not give the attempt
// back. A row created exactly at sinceMs is included.
long long gdCountSince(CallContext& ctx, const char* column, const std::string& value,
                       long long sinceMs) {
  long long n = 0;
  for (const auto& row : ctx.select("guardian_invitations", Json{{column, value}}))
    if (gdMsOfIso(row["created_at"]) >= sinceMs) ++n;
  return n;
}

// The token comes as its own argument because the invitation row holds nothing but its hash, from
// which the link could not be rebuilt.
void gdSendInvite(CallContext& ctx, const Json& invite, const std::string& token) {
  recordGuardianInviteMail(ctx, invite["email"].get<std::string>(), token);
}

ServiceResponse gdInvite(CallContext& ctx, const ServiceRequest& r) {
  if (auto refused = gdCheckSigned(ctx, r)) return *refused;
  const std::string uid = *ctx.userId();
  Json body = r.json();
  // A body that is not an object, a missing key and a value of another type all end in the same
  // refusal.
  if (!body.is_object() || !body["email"].is_string()) return gdRefuse(400, "invalid_email");
  std::string email = body["email"].get<std::string>();
  // Lowered before any comparison, so that the test against the student's own address, the block
  // list and the limit per address all see one spelling. Only A to Z change; other letters stay as
  // typed.
  for (auto& c : email)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (!gdEmailShaped(email)) return gdRefuse(400, "invalid_email");
  if (email == gdEmailOf(ctx, uid)) return gdRefuse(400, "guardian_email_is_yours");
  // This goes before gdRequired, since a linked student under 16 would pass that test too. A
  // student who has just turned 16 loses the link here and is then told that no guardian is
  // required.
  if (gdLiveLink(ctx, uid).is_object()) return gdRefuse(409, "already_linked");
  if (!gdRequired(ctx, uid)) return gdRefuse(400, "guardian_not_required");
  // An address that declined an invitation receives none until its block ends.
  for (const auto& row : ctx.select("guardian_email_blocks", Json{{"email", email}}))
    if (row["until"].get<std::string>() > ctx.nowIso())
      return gdRefuse(403, "guardian_email_blocked");
  const long long dayStart = ctx.nowMs() - kDayMs;
  if (gdCountSince(ctx, "teen_id", uid, dayStart) >= kGdInvitesPerUserDay)
    return gdRefuse(429, "rate_limited_user");
  if (gdCountSince(ctx, "email", email, dayStart) >= kGdInvitesPerEmailDay)
    return gdRefuse(429, "rate_limited_email");
  // The old invitation is closed after all the refusals above, so a refused request leaves the
  // earlier link working. Closing it before the insert keeps a single pending row per student.
  for (const auto& row :
       ctx.select("guardian_invitations", Json{{"teen_id", uid}, {"status", "pending"}}))
    ctx.update("guardian_invitations", Json{{"id", row["id"]}},
               Json{{"status", "replaced"}, {"closed_at", ctx.nowIso()}});
  const std::string token = crypto::randomToken(32);
  // status, sends and email_failed come from the column defaults: pending, 1 and false. The expiry
  // is set seven days from now and is not moved by a resend.
  Json invite =
      ctx.insert("guardian_invitations",
                 Json{{"teen_id", uid},
                      {"email", email},
                      {"token_hash", crypto::sha256Hex(token)},
                      {"created_at", ctx.nowIso()},
                      {"expires_at", Backend::isoFromMs(ctx.nowMs() + kGdInviteDays * kDayMs)},
                      {"last_sent_at", ctx.nowIso()}});
  gdSendInvite(ctx, invite, token);
  return ServiceResponse::json(200, Json{{"ok", true}});
}

ServiceResponse gdResend(CallContext& ctx, const ServiceRequest& r) {
  if (auto refused = gdCheckSigned(ctx, r)) return *refused;
  const std::string uid = *ctx.userId();
  Json invite = gdPendingInvite(ctx, uid);
  // One answer covers every reason: nothing pending, an expired invitation, all three sends used,
  // or less than a minute since the last one. The app can tell them apart through
  // me_guardian_status.
  if (!invite.is_object() || invite["sends"].get<long long>() >= kGdMaxSends ||
      gdMsOfIso(invite["last_sent_at"]) + kGdResendWaitMs > ctx.nowMs())
    return gdRefuse(409, "resend_unavailable");
  // A new token: the link of an earlier e-mail stops working.
  const std::string token = crypto::randomToken(32);
  // The row is reused, so created_at and expires_at stay as they were: a resend neither lengthens
  // the invitation nor counts as a new one for the daily limits. A failure noted for the earlier
  // e-mail is cleared.
  ctx.update("guardian_invitations", Json{{"id", invite["id"]}},
             Json{{"token_hash", crypto::sha256Hex(token)},
                  {"sends", invite["sends"].get<long long>() + 1},
                  {"last_sent_at", ctx.nowIso()},
                  {"email_failed", false}});
  gdSendInvite(ctx, invite, token);
  return ServiceResponse::json(200, Json{{"ok", true}});
}

// Walk helper: today's counted seconds of the caller, set outright.
Json gdDevSetUsage(CallContext& ctx, const Json& params) {
  const std::string uid = ctx.requireUser();
  const Json& s = params.is_object() && params.contains("p_seconds") ? params["p_seconds"] : Json();
  // Unlike a ping, 0 is allowed here, which clears the day, and the upper bound is a whole day of
  // 86,400 seconds.
  if (!s.is_number_integer() || s.get<long long>() < 0 || s.get<long long>() > kDayMs / 1000)
    raise("invalid_seconds");
  gdAddUsage(ctx, uid, s.get<long long>(), true);
  return Json{{"used_seconds", gdUsedToday(ctx, uid)}};
}

}  // namespace

// Writes the message as a row in auth_mail. The link there carries the token itself, with its hash
// in token_hash beside it, the same hash the invitation holds. There is no one-time code for this
// kind, so `otp` is stored empty.
void recordGuardianInviteMail(CallContext& ctx, const std::string& email,
                              const std::string& token) {
  const std::string link = ctx.baseUrl() + "/responsavel/convite?t=" + token;
  ctx.db().query(
      "INSERT INTO auth_mail (email, kind, otp, token_hash, link, sent_at) VALUES (?, ?, ?, ?, ?, "
      "?)",
      {email, std::string("guardian_invite"), std::string(), crypto::sha256Hex(token), link,
       ctx.nowIso()});
}

// The handlers have internal linkage, so they are reached by the names and paths given here. The
// route paths are also part of the signed text, so renaming one means the app must sign the new
// path.
void registerGuardian(Registry& registry) {
  registry.addTable(gdAccountsTable());
  registry.addTable(gdLinksTable());
  registry.addTable(gdInvitationsTable());
  registry.addTable(gdControlsTable());
  registry.addTable(gdEventsTable());
  registry.addTable(gdUsageTable());
  registry.addSeed(gdSeedGuardian);
  registry.addProcedure("me_guardian_status", gdStatus);
  registry.addProcedure("me_guardian_invite_cancel", gdInviteCancel);
  registry.addProcedure("me_usage_ping", gdUsagePing);
  registry.addServiceRoute("/guardian/link/invite", gdInvite);
  registry.addServiceRoute("/guardian/link/invite/resend", gdResend);
  registry.addProcedure("dev_guardian_set_usage_today", gdDevSetUsage);
}

// Three outcomes: a linked teen gets the guardian's choice, a student who still needs a guardian
// gets no, and everyone else gets yes because gdMinorControls returns null for them.
bool guardianAllowsAi(CallContext& ctx, const std::string& userId) {
  const Json controls = gdMinorControls(ctx, userId, gdLiveLink(ctx, userId));
  return !controls.is_object() || controls.value("ai", false);
}

// While a link is live the guardian's choice decides alone, and a missing controls row counts as
// held off. Without a link, a known age under 16 holds the student off; an unknown age does not.
bool guardianHoldsOffRankings(CallContext& ctx, const std::string& userId) {
  if (gdLiveLink(ctx, userId).is_object()) {
    const Json c = gdControlsRow(ctx, userId);
    return !(c.is_object() && c.value("allow_rankings", false));
  }
  const auto age = gdAge(ctx, userId);
  return age && *age < 16;
}

// The rule of guardianHoldsOffRankings for all students in one query. It does not end links of
// teens who have turned 16: an active row counts as a link until gdLiveLink closes it. The typeof
// tests mirror the integer checks in gdAge, so an unusable birth date holds nobody off.
std::set<std::string> guardianRankingsHeldOff(CallContext& ctx) {
  std::set<std::string> out;
  const BrasiliaDate today = brasiliaDateOfDay(brasiliaDayIndex(ctx.nowMs()));
  // Linked with rankings off; or born less than 16 years ago (whole years on the first of the
  // birth month) and not linked.
  auto rows = ctx.db().query(
      "SELECT l.teen_id FROM guardian_links l LEFT JOIN guardian_controls c ON c.teen_id = "
      "l.teen_id WHERE l.status = 'active' AND COALESCE(c.allow_rankings, 0) = 0 "
      "UNION SELECT p.user_id FROM user_profiles p WHERE typeof(p.birth_year) = 'integer' AND "
      "typeof(p.birth_month) = 'integer' AND ? - p.birth_year - (CASE WHEN ? < p.birth_month "
      "THEN 1 ELSE 0 END) < 16 AND NOT EXISTS (SELECT 1 FROM guardian_links l WHERE l.teen_id = "
      "p.user_id AND l.status = 'active')",
      {static_cast<long long>(today.year), static_cast<long long>(today.month)});
  for (const auto& r : rows)
    if (r[0].is_string()) out.insert(r[0].get<std::string>());
  return out;
}

bool guardianHidesState(CallContext& ctx, const std::string& userId) {
  const auto age = gdAge(ctx, userId);
  // Comes before the link on purpose: under 14 the state stays hidden even if the guardian allows
  // profile details. From 14 on, the guardian's choice decides while linked, and without a link it
  // stays hidden until 16.
  if (age && *age < 14) return true;
  if (gdLiveLink(ctx, userId).is_object()) {
    const Json c = gdControlsRow(ctx, userId);
    return !(c.is_object() && c.value("allow_profile_details", false));
  }
  return age && *age < 16;
}

// Reads the date and every active link once, so that a board can test each of its rows without a
// query. The object is a snapshot: a control changed or a midnight passed after this point is not
// seen, so build a new one for each board.
GuardianBoardRules::GuardianBoardRules(CallContext& ctx) {
  const BrasiliaDate today = brasiliaDateOfDay(brasiliaDayIndex(ctx.nowMs()));
  year_ = today.year;
  month_ = today.month;
  // The left join keeps links without a controls row, and COALESCE makes both their permissions 0.
  // The flags are compared with 1 and with true because JSON treats a number and a boolean as
  // different values.
  for (const auto& r : ctx.db().query(
           "SELECT l.teen_id, COALESCE(c.allow_rankings, 0), COALESCE(c.allow_profile_details, 0) "
           "FROM guardian_links l LEFT JOIN guardian_controls c ON c.teen_id = l.teen_id WHERE "
           "l.status = 'active'"))
    if (r[0].is_string())
      linked_[r[0].get<std::string>()] = {r[1] == 1 || r[1] == true, r[2] == 1 || r[2] == true};
}

std::optional<long long> GuardianBoardRules::age(std::optional<long long> year,
                                                 std::optional<long long> month) const {
  if (!year || !month) return std::nullopt;
  // The same sum as gdAge, on the date read by the constructor. In October 2025 a birth in
  // November 2009 gives 2025 - 2009 - 1 = 15, and one in October 2009 gives 16.
  return year_ - *year - (month_ < *month ? 1 : 0);
}

bool GuardianBoardRules::holdsOffRankings(const std::string& userId,
                                          std::optional<long long> birthYear,
                                          std::optional<long long> birthMonth) const {
  // Presence in the map means linked, and the link outweighs age. This must stay in step with
  // guardianHoldsOffRankings, which answers the same question for a single student.
  if (auto it = linked_.find(userId); it != linked_.end()) return !it->second.rankings;
  const auto a = age(birthYear, birthMonth);
  return a && *a < 16;
}

bool GuardianBoardRules::hidesState(const std::string& userId, std::optional<long long> birthYear,
                                    std::optional<long long> birthMonth) const {
  const auto a = age(birthYear, birthMonth);
  // Age is tested before the link, the reverse of holdsOffRankings, because no guardian setting
  // shows the state of a student under 14.
  if (a && *a < 14) return true;
  if (auto it = linked_.find(userId); it != linked_.end()) return !it->second.profileDetails;
  return a && *a < 16;
}

// False without a live link, even if an old controls row still names a limit, and false when the
// guardian set none.
bool guardianLimitReached(CallContext& ctx, const std::string& userId) {
  if (!gdLiveLink(ctx, userId).is_object()) return false;
  const Json limit = gdLimitSeconds(ctx, userId);
  // Reaching the limit exactly is enough: with 60 minutes, 3599 seconds pass and 3600 do not. A
  // null limit fails the integer test, so it is never converted to a number.
  return limit.is_number_integer() && gdUsedToday(ctx, userId) >= limit.get<long long>();
}

}  // namespace devbackend
