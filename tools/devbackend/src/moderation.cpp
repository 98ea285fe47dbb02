// Maintenance windows behind the data API's "/status", the maintenance administrators, and the
// account moderation state: suspensions, warnings, appeals and return notices. The test
// switches (enabled with --test-hooks) let a test open a window or suspend its own account.

#include <glib.h>

#include <optional>
#include <string>

#include "backend.h"
#include "registry.h"

namespace devbackend {
namespace {

// 14 days, or 1,209,600,000 ms, counted from the start of the case. accountStatus and submitAppeal
// share it, so the deadline shown is the one enforced.
constexpr long long kAppealWindowMs = 14LL * 86'400'000;
// 7 days, or 604,800,000 ms, counted from the appeal's creation. It feeds the date that
// accountStatus shows; submitAppeal does not consult it.
constexpr long long kReviewDelayMs = 7LL * 86'400'000;

// Milliseconds since the epoch, or nothing for null, for a value that is not a string and for text
// GLib cannot parse. No default time zone is passed, so text without an offset or "Z" gives
// nothing too.
std::optional<long long> msFromIso(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  GDateTime* dt = g_date_time_new_from_iso8601(v.get<std::string>().c_str(), nullptr);
  if (!dt) return std::nullopt;
  // g_date_time_to_unix drops the fraction, so it is added back: "1970-01-01T00:00:01.250Z" gives
  // 1 * 1000 + 250,000 / 1000 = 1250.
  long long ms = g_date_time_to_unix(dt) * 1000 + g_date_time_get_microsecond(dt) / 1000;
  g_date_time_unref(dt);
  return ms;
}

// Shorthand for a column without a default. Columns that need one (generated ids, false flags,
// creation times) are spelled out in braces in the tables below.
Column modColumn(const char* name, ColumnType type, bool nullable = true) {
  return Column{name, type, nullable, Column::Default::none, {}};
}

// Optional fields that are null are left out of the result, so a reader must test for their
// presence.
Json windowOf(const Json& row) {
  Json w = {{"id", row["id"]}, {"starts_at", row["starts_at"]}, {"ends_at", row["ends_at"]}};
  for (const char* k : {"notice_from", "title", "summary", "body_md", "contact_email"})
    if (!row[k].is_null()) w[k] = row[k];
  return w;
}

// Lists the stored windows without comparing them to the clock: one that is over or has not begun
// appears too. "now" carries the server's time, against which the reader can judge starts_at and
// ends_at.
Json statusDocument(CallContext& ctx, const std::map<std::string, std::string>&) {
  Json full = nullptr;
  Json features = Json::object();
  // The scope is the table's primary key, so no window overwrites another here.
  for (const auto& row : ctx.select("maintenance_windows")) {
    std::string scope = row.value("scope", "");
    if (scope == "full")
      full = windowOf(row);
    else
      features[scope] = windowOf(row);
  }
  return Json{{"v", 1}, {"now", ctx.nowIso()}, {"full", full}, {"features", features}};
}

// The case in force for the user: the latest suspension not lifted and not yet over.
std::optional<Json> activeCase(CallContext& ctx, const std::string& uid) {
  std::optional<Json> best;
  for (const auto& row : ctx.select("account_suspensions", Json{{"user_id", uid}})) {
    if (!row["lifted_at"].is_null()) continue;
    auto end = msFromIso(row["ends_at"]);
    // A missing ends_at gives no value and leaves the case in force until it is lifted. A case
    // whose end equals the present moment is already over.
    if (end && *end <= ctx.nowMs()) continue;
    // The dates are compared as text, which matches time order while the rows share one ISO format
    // and offset. On a tie the first row found stays.
    if (!best || row["starts_at"].get<std::string>() > (*best)["starts_at"].get<std::string>())
      best = row;
  }
  return best;
}

// The latest case that ended (lifted or expired) and whose notice was not acknowledged.
std::optional<Json> unackedReturn(CallContext& ctx, const std::string& uid) {
  std::optional<Json> best;
  for (const auto& row : ctx.select("account_suspensions", Json{{"user_id", uid}})) {
    if (row["return_acked"] == true) continue;
    auto end = msFromIso(row["ends_at"]);
    // The exact opposite of what activeCase accepts: a case that is neither lifted nor past its
    // end has not ended. Change the two together, or a case could be both in force and returned,
    // or neither.
    bool ended = !row["lifted_at"].is_null() || (end && *end <= ctx.nowMs());
    if (ended &&
        (!best || row["starts_at"].get<std::string>() > (*best)["starts_at"].get<std::string>()))
      best = row;
  }
  return best;
}

// accountStatus takes the last element as the latest appeal. submitAppeal refuses a second one for
// the same case, so cases filled through it have at most one.
Json appealsOf(CallContext& ctx, const std::string& caseId) {
  return ctx.select("account_appeals", Json{{"case_id", caseId}});
}

Json accountStatus(CallContext& ctx, const Json&) {
  const std::string& uid = ctx.requireUser();
  // These keys are present in every answer, as is "appeal"; "returned" and "warning" appear only
  // when there is something to show.
  Json out = {{"now", ctx.nowIso()}, {"suspended", false}, {"case", nullptr}};
  Json appeal = {
      {"can_appeal", false}, {"deadline", nullptr}, {"next_review_at", nullptr}, {"last", nullptr}};
  if (auto kase = activeCase(ctx, uid)) {
    out["suspended"] = true;
    // Reasons that are not an array become an empty one, and the comparison with true turns a null
    // username_reset into false, so the reader gets fixed types.
    out["case"] = {{"code", (*kase)["code"]},
                   {"starts_at", (*kase)["starts_at"]},
                   {"ends_at", (*kase)["ends_at"]},
                   {"public_message", (*kase)["public_message"]},
                   {"reasons", (*kase)["reasons"].is_array() ? (*kase)["reasons"] : Json::array()},
                   {"username_reset", (*kase)["username_reset"] == true}};
    // If starts_at cannot be read, the present moment stands in, which puts the deadline 14 days
    // from now. submitAppeal falls back the same way.
    long long start = msFromIso((*kase)["starts_at"]).value_or(ctx.nowMs());
    long long deadline = start + kAppealWindowMs;
    Json appeals = appealsOf(ctx, (*kase)["id"].get<std::string>());
    appeal["deadline"] = Backend::isoFromMs(deadline);
    // The same conditions submitAppeal checks, the last millisecond of the window included. Keep
    // them in step, or the app would offer an appeal that is then refused.
    appeal["can_appeal"] = appeals.empty() && ctx.nowMs() <= deadline;
    if (!appeals.empty()) {
      const Json& last = appeals.back();
      appeal["last"] = {{"status", last["status"]},
                        {"channel", last["channel"]},
                        {"created_at", last["created_at"]},
                        {"decision_message", last["decision_message"]}};
      // An open appeal has no next review date. Once decided, it shows creation plus 7 days: an
      // appeal created on 1 March gives 8 March.
      if (last["status"] != "open")
        appeal["next_review_at"] =
            Backend::isoFromMs(msFromIso(last["created_at"]).value_or(start) + kReviewDelayMs);
    }
  } else if (auto ended = unackedReturn(ctx, uid)) {
    // Reached only without a case in force, so the notice of an earlier case waits while a newer
    // suspension runs. A lifted case reports the time of lifting, even if it also had an end date.
    out["returned"] = {
        {"code", (*ended)["code"]},
        {"ended_at", (*ended)["lifted_at"].is_null() ? (*ended)["ends_at"] : (*ended)["lifted_at"]},
        {"lifted", !(*ended)["lifted_at"].is_null()},
        {"lift_kind", (*ended)["lift_kind"]},
        {"lift_message", (*ended)["lift_message"]},
        {"username_reset", (*ended)["username_reset"] == true}};
  }
  out["appeal"] = appeal;
  // Shows the first warning not acknowledged, whether or not the user is suspended; acknowledging
  // it lets the next one appear on a later call.
  for (const auto& w : ctx.select("account_warnings", Json{{"user_id", uid}})) {
    if (!w["acked_at"].is_null()) continue;
    out["warning"] = {{"id", w["id"]}, {"message", w["message"]}, {"created_at", w["created_at"]}};
    break;
  }
  return out;
}

Json ackWarning(CallContext& ctx, const Json& params) {
  const std::string& uid = ctx.requireUser();
  if (!params.contains("p_warning_id") || !params["p_warning_id"].is_string())
    raise("warning_id_required");
  // Filtering by user as well makes another user's warning look like one that does not exist. The
  // update below can then go by id alone.
  Json rows =
      ctx.select("account_warnings", Json{{"id", params["p_warning_id"]}, {"user_id", uid}});
  if (rows.empty()) return Json{{"success", false}, {"error", "not_found"}};
  ctx.update("account_warnings", Json{{"id", params["p_warning_id"]}},
             Json{{"acked_at", ctx.nowIso()}});
  return Json{{"success", true}};
}

// Takes no id: it marks the case that unackedReturn picks, the latest one. An older ended case
// still unacknowledged then becomes the next notice. With nothing to mark it still answers
// success.
Json ackReturn(CallContext& ctx, const Json&) {
  const std::string& uid = ctx.requireUser();
  if (auto ended = unackedReturn(ctx, uid))
    ctx.update("account_suspensions", Json{{"id", (*ended)["id"]}}, Json{{"return_acked", true}});
  return Json{{"success", true}};
}

// Malformed parameters go through raise, while a refusal by the rules returns success false with
// an error code the app can read.
Json submitAppeal(CallContext& ctx, const Json& params) {
  const std::string& uid = ctx.requireUser();
  if (!params.contains("p_body") || !params["p_body"].is_string()) raise("body_required");
  std::string body = params["p_body"].get<std::string>();
  // The length counts characters, not bytes: 30 times "ã" is 60 bytes in UTF-8 but counts as 30
  // and passes. Both limits, 30 and 2000, are accepted lengths.
  glong chars = g_utf8_strlen(body.c_str(), static_cast<gssize>(body.size()));
  if (chars < 30) return Json{{"success", false}, {"error", "body_too_short"}};
  if (chars > 2000) return Json{{"success", false}, {"error", "body_too_long"}};
  // A case that has expired or been lifted is no longer active, so it cannot be appealed even
  // inside the 14 days.
  auto kase = activeCase(ctx, uid);
  if (!kase) return Json{{"success", false}, {"error", "not_suspended"}};
  long long start = msFromIso((*kase)["starts_at"]).value_or(ctx.nowMs());
  if (ctx.nowMs() > start + kAppealWindowMs)
    return Json{{"success", false}, {"error", "deadline_passed"}};
  std::string caseId = (*kase)["id"].get<std::string>();
  // One appeal for a case, whatever its status: a decided appeal blocks another just as an open
  // one does.
  if (!appealsOf(ctx, caseId).empty())
    return Json{{"success", false}, {"error", "already_appealed"}};
  // "open" is the status accountStatus tests for; while it stands, no review date is shown.
  ctx.insert("account_appeals", Json{{"case_id", caseId},
                                     {"user_id", uid},
                                     {"body", body},
                                     {"status", "open"},
                                     {"channel", "app"},
                                     {"created_at", ctx.nowIso()}});
  return Json{{"success", true}};
}

}  // namespace

// Declares the tables with read and write set to nobody, so their rows are meant to be reached
// through the route and procedures registered here, which check the caller themselves.
void registerModeration(Registry& registry) {
  registry.addDataRoute("/status", statusDocument);

  Table windows;
  windows.name = "maintenance_windows";
  windows.columns = {modColumn("id", ColumnType::text, false),
                     modColumn("scope", ColumnType::text, false),  // "full" or a feature key
                     modColumn("starts_at", ColumnType::text, false),
                     modColumn("ends_at", ColumnType::text, false),
                     modColumn("notice_from", ColumnType::text),
                     modColumn("title", ColumnType::text),
                     modColumn("summary", ColumnType::text),
                     modColumn("body_md", ColumnType::text),
                     modColumn("contact_email", ColumnType::text)};
  // Keyed by scope rather than id, which allows one window per scope; statusDocument and
  // dev_set_maintenance rely on that.
  windows.primaryKey = {"scope"};
  windows.read = Access::nobody;
  windows.write = Access::nobody;
  windows.realtime = false;
  registry.addTable(windows);

  Table admins;
  admins.name = "maintenance_admins";
  admins.columns = {modColumn("user_id", ColumnType::uuid, false)};
  admins.primaryKey = {"user_id"};
  admins.read = Access::nobody;
  admins.write = Access::nobody;
  admins.realtime = false;
  registry.addTable(admins);
  registry.addProcedure("ops_am_i_maintenance_admin", [](CallContext& ctx, const Json&) {
    // A caller who is not signed in gets a plain false, unlike the account procedures, which call
    // requireUser.
    if (!ctx.userId()) return Json(false);
    return Json(!ctx.select("maintenance_admins", Json{{"user_id", *ctx.userId()}}).empty());
  });

  Table suspensions;
  suspensions.name = "account_suspensions";
  // A null ends_at means no end is set, and a null lifted_at means not lifted. return_acked starts
  // false, so a case yields a return notice once it ends.
  suspensions.columns = {
      {"id", ColumnType::uuid, false, Column::Default::uuid, {}},
      modColumn("user_id", ColumnType::uuid, false),
      modColumn("code", ColumnType::text, false),
      modColumn("starts_at", ColumnType::text, false),
      modColumn("ends_at", ColumnType::text),
      modColumn("public_message", ColumnType::text),
      modColumn("reasons", ColumnType::json),
      {"username_reset", ColumnType::boolean, false, Column::Default::value, false},
      modColumn("lifted_at", ColumnType::text),
      modColumn("lift_kind", ColumnType::text),
      modColumn("lift_message", ColumnType::text),
      {"return_acked", ColumnType::boolean, false, Column::Default::value, false}};
  suspensions.primaryKey = {"id"};
  suspensions.read = Access::nobody;
  suspensions.write = Access::nobody;
  suspensions.realtime = false;
  registry.addTable(suspensions);

  Table warnings;
  warnings.name = "account_warnings";
  // acked_at stays null until ackWarning fills it, and that null is what makes a warning pending.
  warnings.columns = {{"id", ColumnType::uuid, false, Column::Default::uuid, {}},
                      modColumn("user_id", ColumnType::uuid, false),
                      modColumn("message", ColumnType::text, false),
                      {"created_at", ColumnType::timestamp, false, Column::Default::now, {}},
                      modColumn("acked_at", ColumnType::text)};
  warnings.primaryKey = {"id"};
  warnings.read = Access::nobody;
  warnings.write = Access::nobody;
  warnings.realtime = false;
  registry.addTable(warnings);

  Table appeals;
  appeals.name = "account_appeals";
  // The table itself does not limit the appeals of a case; that rule lives in submitAppeal, so
  // other code that inserts here must keep it.
  appeals.columns = {{"id", ColumnType::uuid, false, Column::Default::uuid, {}},
                     modColumn("case_id", ColumnType::uuid, false),
                     modColumn("user_id", ColumnType::uuid, false),
                     modColumn("body", ColumnType::text, false),
                     modColumn("status", ColumnType::text, false),
                     modColumn("channel", ColumnType::text),
                     modColumn("created_at", ColumnType::text, false),
                     modColumn("decision_message", ColumnType::text)};
  appeals.primaryKey = {"id"};
  appeals.read = Access::nobody;
  appeals.write = Access::nobody;
  appeals.realtime = false;
  registry.addTable(appeals);

  registry.addProcedure("me_account_status", accountStatus);
  registry.addProcedure("me_account_ack_warning", ackWarning);
  registry.addProcedure("me_account_ack_return", ackReturn);
  registry.addProcedure("me_account_appeal", submitAppeal);
}

// Test switches: the caller opens or closes maintenance windows, becomes an administrator, is
// suspended or warned, or has a staff decision recorded on its appeal.
void registerModerationTestSwitches(Registry& registry) {
  registry.addProcedure("dev_set_maintenance", [](CallContext& ctx, const Json& p) {
    if (!p.contains("p_scope") || !p["p_scope"].is_string()) raise("scope_required");
    // The scope is the primary key, so the old window goes first and the call replaces it.
    ctx.remove("maintenance_windows", Json{{"scope", p["p_scope"]}});
    // One reading of the clock serves both ends. By default the window starts now and lasts an
    // hour (3,600,000 ms); a negative p_starts_in_ms gives one that has already begun.
    long long now = ctx.nowMs();
    // The default id is built from the scope, "dev-full" for "full". That text is computed even
    // when p_id is given, so the scope must be a string, as checked above.
    Json row = {{"id", p.value("p_id", "dev-" + p["p_scope"].get<std::string>())},
                {"scope", p["p_scope"]},
                {"starts_at", Backend::isoFromMs(now + p.value("p_starts_in_ms", 0LL))},
                {"ends_at", Backend::isoFromMs(now + p.value("p_ends_in_ms", 3'600'000LL))}};
    for (const char* k : {"title", "summary", "body_md", "contact_email"}) {
      std::string key = std::string("p_") + k;
      if (p.contains(key)) row[k] = p[key];
    }
    ctx.insert("maintenance_windows", row);
    return Json{{"success", true}};
  });
  registry.addProcedure("dev_clear_maintenance", [](CallContext& ctx, const Json&) {
    for (const auto& row : ctx.select("maintenance_windows"))
      ctx.remove("maintenance_windows", Json{{"scope", row["scope"]}});
    return Json{{"success", true}};
  });
  registry.addProcedure("dev_make_maintenance_admin", [](CallContext& ctx, const Json&) {
    ctx.insert("maintenance_admins", Json{{"user_id", ctx.requireUser()}});
    return Json{{"success", true}};
  });
  // Starts the case an hour ago by default. A p_started_ago_ms of 1,296,000,000 (15 days) puts it
  // beyond the appeal window, so submitAppeal answers deadline_passed.
  registry.addProcedure("dev_suspend_me", [](CallContext& ctx, const Json& p) {
    const std::string& uid = ctx.requireUser();
    long long now = ctx.nowMs();
    Json row = {{"user_id", uid},
                {"code", p.value("p_code", "SUS-0001")},
                {"starts_at", Backend::isoFromMs(now - p.value("p_started_ago_ms", 3'600'000LL))},
                {"public_message", p.value("p_message", "Uso de programa externo em simulados.")},
                {"reasons", p.value("p_reasons", Json::array({"Trapaça em simulado"}))},
                {"username_reset", p.value("p_username_reset", false)}};
    // Left out, the suspension has no end. Zero or a negative number makes a case that is already
    // over, which brings up the return notice instead.
    if (p.contains("p_ends_in_ms"))
      row["ends_at"] = Backend::isoFromMs(now + p["p_ends_in_ms"].get<long long>());
    return ctx.insert("account_suspensions", row);
  });
  registry.addProcedure("dev_lift_my_suspensions", [](CallContext& ctx, const Json& p) {
    const std::string& uid = ctx.requireUser();
    // Cases already lifted are skipped and keep their first time, kind and message. Expired ones
    // that were not lifted are marked too.
    for (const auto& row : ctx.select("account_suspensions", Json{{"user_id", uid}}))
      if (row["lifted_at"].is_null())
        ctx.update("account_suspensions", Json{{"id", row["id"]}},
                   Json{{"lifted_at", ctx.nowIso()},
                        {"lift_kind", p.value("p_kind", "appeal_accepted")},
                        {"lift_message", p.contains("p_message") ? p["p_message"] : Json()}});
    return Json{{"success", true}};
  });
  registry.addProcedure("dev_warn_me", [](CallContext& ctx, const Json& p) {
    // created_at is left to the column's default.
    return ctx.insert("account_warnings",
                      Json{{"user_id", ctx.requireUser()},
                           {"message", p.value("p_message", "Linguagem ofensiva no chat.")}});
  });
  // A REST call that the backend refuses because the account is suspended.
  registry.addProcedure("dev_suspended_call", [](CallContext& ctx, const Json&) -> Json {
    // Uses the same test as accountStatus, so the refusal ends as soon as the case is lifted or
    // expires. 42501 is PostgreSQL's code for insufficient privilege.
    if (auto kase = activeCase(ctx, ctx.requireUser()))
      throw PgError("42501", "account_suspended", 403);
    return Json{{"success", true}};
  });
}

}  // namespace devbackend
