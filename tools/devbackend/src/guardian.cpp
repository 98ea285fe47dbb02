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
//   counted by me_usage_ping whether or not a guardian is linked.
//
// Seed: responsavel@pexaro.dev (Marta Souza) supervises Beatriz (bia@pexaro.dev, 13) and Caio
// (caio@pexaro.dev, 15), both with a 60-minute daily limit and the AI tutor off, with 14 days of
// usage and of control changes; her supervision of Rafael (rafa@pexaro.dev) ended when he
// turned 16. Lívia (livia@pexaro.dev, 14) has a pending invitation to her mother. The teens
// sign in with the demo password.

#include "guardian.h"

#include <algorithm>
#include <string>

#include "backend.h"
#include "brasilia_day.h"
#include "crypto.h"
#include "registry.h"

namespace devbackend {

namespace {

using GdDefault = Column::Default;

Column gdCol(const char* name, ColumnType type, bool nullable = true,
             GdDefault def = GdDefault::none, Json value = {}) {
  return Column{name, type, nullable, def, std::move(value)};
}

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
  t.primaryKey = {"user_id"};
  t.indexes = {{"email"}};
  return t;
}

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
  t.indexes = {{"teen_id", "status"}, {"guardian_id", "status"}};
  return t;
}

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
  t.indexes = {{"teen_id", "status"}, {"token_hash"}, {"email"}};
  return t;
}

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
  t.primaryKey = {"teen_id", "day"};
  return t;
}

std::optional<std::string> gdUserIdByEmail(CallContext& ctx, const std::string& email) {
  auto rows = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {email});
  if (rows.empty()) return std::nullopt;
  return rows[0][0].get<std::string>();
}

struct GdSeedTeen {
  const char* email;
  const char* name;
  const char* username;
  int age;
  const char* avatarStyle;
  const char* background;
  const char* state;
  const char* stateCode;
};

// A student who signs in with the demo password, `age` years old today.
std::string gdSeedTeen(CallContext& ctx, const GdSeedTeen& s, bool supervised) {
  if (auto id = gdUserIdByEmail(ctx, s.email)) return *id;
  const std::string id = crypto::uuid4();
  const std::string now = ctx.nowIso();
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
                                   {"onboarding_completed", true},
                                   {"onboarding_completed_at", now},
                                   // Kept out of the boards the other features' tests count.
                                   {"show_in_rankings", false}});
  ctx.insert("user_streaks", Json{{"user_id", id}, {"current_streak", 0}, {"longest_streak", 0}});
  const char* bracket = s.age < 14 ? "under_14" : s.age < 16 ? "14_15" : "16_17";
  ctx.insert("user_age_state",
             Json{{"user_id", id}, {"last_bracket", bracket}, {"guardian_supervised", supervised}});
  return id;
}

void gdSeedGuardian(CallContext& ctx) {
  const auto guardian = gdUserIdByEmail(ctx, "responsavel@pexaro.dev");
  if (!guardian) return;
  const long long now = ctx.nowMs();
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
  const std::string caio = gdSeedTeen(
      ctx,
      {"caio@pexaro.dev", "Caio Souza", "caio.souza", 15, "openPeeps", "b6e3f4", "Bahia", "BA"},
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
    event("linked", Json::object(), 28, 0);
    event("controls_changed", Json{{"daily_limit_minutes", 120}}, 13, 1);
    event("controls_changed", Json{{"allow_reminders", true}}, 11, 2);
    event("controls_changed", Json{{"daily_limit_minutes", 90}}, 9, 1);
    event("controls_changed", Json{{"allow_ai", false}}, 6, 3);
    if (l.rankings) event("controls_changed", Json{{"allow_rankings", true}}, 5, 2);
    event("controls_changed", Json{{"daily_limit_minutes", 60}}, 3, 1);
  }
  // Ended by age: the panel lists it among the recently ended, his status keeps the reason.
  ctx.insert("guardian_links", Json{{"teen_id", rafa},
                                    {"guardian_id", *guardian},
                                    {"status", "ended"},
                                    {"since", iso(400)},
                                    {"ended_at", iso(4)},
                                    {"end_reason", "aged_out"}});

  // Lívia's invitation went out two days ago and was resent once.
  const std::string token = crypto::randomToken(32);
  ctx.insert("guardian_invitations", Json{{"teen_id", livia},
                                          {"email", "mae.da.livia@exemplo.com.br"},
                                          {"token_hash", crypto::sha256Hex(token)},
                                          {"created_at", iso(2)},
                                          {"expires_at", iso(-5)},
                                          {"sends", 2},
                                          {"last_sent_at", iso(1)}});
  recordGuardianInviteMail(ctx, "mae.da.livia@exemplo.com.br", token);
}

}  // namespace

void recordGuardianInviteMail(CallContext& ctx, const std::string& email,
                              const std::string& token) {
  const std::string link = ctx.baseUrl() + "/responsavel/convite?token=" + token;
  ctx.db().query(
      "INSERT INTO auth_mail (email, kind, otp, token_hash, link, sent_at) VALUES (?, ?, ?, ?, ?, "
      "?)",
      {email, std::string("guardian_invite"), std::string(), crypto::sha256Hex(token), link,
       ctx.nowIso()});
}

void registerGuardian(Registry& registry) {
  registry.addTable(gdAccountsTable());
  registry.addTable(gdLinksTable());
  registry.addTable(gdInvitationsTable());
  registry.addTable(gdControlsTable());
  registry.addTable(gdEventsTable());
  registry.addTable(gdUsageTable());
  registry.addSeed(gdSeedGuardian);
}

}  // namespace devbackend
