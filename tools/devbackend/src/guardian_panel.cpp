// The guardian's side of supervision, as the hosted service serves it: the panel's procedures
// (each authorised by the caller's own guardian account and link), the signed account deletion
// and the public sign-in code and invitation paths of the guardian web host. Limits and the AI
// control are enforced here, whatever a client sends.

#include <algorithm>
#include <cstdio>
#include <string>

#include "backend.h"
#include "brasilia_day.h"
#include "crypto.h"
#include "guardian.h"
#include "registry.h"

#ifndef PEXARO_DEVBACKEND_APP_SECRET
#define PEXARO_DEVBACKEND_APP_SECRET ""
#endif

namespace devbackend {

namespace {

// Minutes per day, both ends allowed: 15 and 720 pass, 14 and 721 come back as "invalid_limit".
constexpr int kMinLimit = 15, kMaxLimit = 12 * 60;
// Applies in both directions, so a client clock may run up to five minutes ahead or behind.
constexpr long long kSignatureWindowMs = 5 * 60'000LL;
constexpr long long kLoginWindowMs = 15 * 60'000LL;
// Counted per address over kLoginWindowMs: five requests within fifteen minutes are served and the
// sixth gets 429.
constexpr int kLoginRequestsPerWindow = 5;
// One hour, shared by the typed sign-in code and the one-time link hash, because both live in the
// same auth_otps row.
constexpr long long kCodeTtlMs = 3600'000LL;
constexpr long long kDeclineBlockMs = 180 * kDayMs;
constexpr const char* kDeletePhrase = "UDAMFKK XXMDF WTAVI";
// Sent by inviteView together with kGuardianTermsVersion, so the page shows the wording that goes
// with that version. Changing this text calls for a look at the version too.
constexpr const char* kConsentText =
    "Declaro que sou mãe, pai ou responsável legal por esta conta e que acompanho o uso do "
    "Pexaro por ela.";

// Strips spaces, tabs, CR and LF at both ends; text made of nothing else becomes empty, which the
// name and e-mail checks then refuse.
std::string gpTrim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string gpLower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes of accented letters would be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Lowercase hex, two digits per byte: 0xAF becomes "af". Reading each byte as unsigned keeps c >>
// 4 within 0 to 15, the range of the digit table.
std::string gpHex(const std::string& raw) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : raw) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

// Compares without stopping at the first difference: the XOR of each pair is gathered in diff, so
// the time taken does not tell how many leading characters matched. Different lengths do return
// early.
bool gpSameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// UTF-8 characters in the text.
size_t gpChars(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

ServiceResponse gpError(int status, const std::string& code) {
  return ServiceResponse::json(status, Json{{"error", code}});
}

// A body that is not a JSON object is read as an empty one. The handlers then see missing fields
// and answer with their usual 4xx codes instead of failing on the type.
Json gpBody(const ServiceRequest& r) {
  Json body = r.json();
  return body.is_object() ? body : Json::object();
}

// Missing keys and values of another type both read as empty text, so callers need just one check.
std::string gpText(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// First matching row, or a null Json when there is none. Callers must test is_null() or
// is_object() before reading fields.
Json gpRow(CallContext& ctx, const std::string& table, const Json& equals) {
  Json rows = ctx.select(table, equals);
  return rows.empty() ? Json() : rows[0];
}

// The caller's guardian account, or a raise of "not_guardian".
std::string gpGuardian(CallContext& ctx) {
  const std::string uid = ctx.requireUser();
  if (gpRow(ctx, "guardian_accounts", Json{{"user_id", uid}}).is_null()) raise("not_guardian");
  return uid;
}

// The active link between the caller and the teen, or a raise of "link_not_found".
Json gpLink(CallContext& ctx, const std::string& guardian, const Json& params) {
  const std::string teen = params.is_object() ? gpText(params, "p_teen_id") : std::string();
  Json link = teen.empty()
                  ? Json()
                  : gpRow(ctx, "guardian_links",
                          Json{{"teen_id", teen}, {"guardian_id", guardian}, {"status", "active"}});
  if (link.is_null()) raise("link_not_found");
  return link;
}

// An account without a recorded bracket counts as "under_14", the strictest case: the AI control
// stays shut for it, it may still be linked to a guardian, and it is not listed among a teen's
// adult contacts.
std::string gpBracket(CallContext& ctx, const std::string& teen) {
  Json age = gpRow(ctx, "user_age_state", Json{{"user_id", teen}});
  return age.is_object() && age["last_bracket"].is_string() ? age["last_bracket"].get<std::string>()
                                                            : std::string("under_14");
}

// Reads the controls and creates the row with the table's defaults if the teen has none, so even a
// plain read may write. The switches are compared with true, so a null is reported as off; the
// daily limit is passed through as stored, null included.
Json gpControls(CallContext& ctx, const std::string& teen) {
  Json c = gpRow(ctx, "guardian_controls", Json{{"teen_id", teen}});
  if (c.is_null()) c = ctx.insert("guardian_controls", Json{{"teen_id", teen}});
  return Json{{"allow_rankings", c["allow_rankings"] == true},
              {"allow_profile_details", c["allow_profile_details"] == true},
              {"allow_ai", c["allow_ai"] == true},
              {"allow_reminders", c["allow_reminders"] == true},
              {"daily_limit_minutes", c["daily_limit_minutes"]}};
}

// The first suspension still in force, or nothing. Lifted rows are skipped, and so are those whose
// end has been reached; one without an end date stays in force until lifted. The times are
// compared as text, which works only while both sides use the same ISO format.
std::optional<Json> gpSuspension(CallContext& ctx, const std::string& teen) {
  for (const auto& row : ctx.select("account_suspensions", Json{{"user_id", teen}})) {
    if (!row["lifted_at"].is_null()) continue;
    if (row["ends_at"].is_string() && row["ends_at"].get<std::string>() <= ctx.nowIso()) continue;
    return Json{{"ends_at", row["ends_at"]}};
  }
  return std::nullopt;
}

// Days are keyed by the calendar date in Brasília, not UTC, so the count starts again at midnight
// there. No row yet means zero seconds.
long long gpUsageToday(CallContext& ctx, const std::string& teen) {
  Json row =
      gpRow(ctx, "guardian_usage_days",
            Json{{"teen_id", teen}, {"day", brasiliaDateIso(brasiliaDayIndex(ctx.nowMs()))}});
  return row.is_object() && row["seconds"].is_number() ? row["seconds"].get<long long>() : 0;
}

// Appends to the history that guardianTeenDetail lists. The details should hold just what changed,
// since they are returned to the panel as they are.
void gpEvent(CallContext& ctx, const std::string& teen, const std::string& guardian,
             const std::string& kind, Json details, const char* actor = "guardian") {
  ctx.insert("guardian_control_events", Json{{"teen_id", teen},
                                             {"guardian_id", guardian},
                                             {"kind", kind},
                                             {"details", std::move(details)},
                                             {"actor", actor},
                                             {"at", ctx.nowIso()}});
}

// Closes the link without deleting it, because guardianMe still lists recently ended links with
// their reason. Clearing guardian_supervised belongs to the same step: without it the student
// would go on counting as supervised with no active link. The teen's controls row is left alone,
// and no event is written here.
void gpEndLink(CallContext& ctx, const Json& link, const std::string& reason) {
  ctx.update("guardian_links", Json{{"id", link["id"]}},
             Json{{"status", "ended"}, {"ended_at", ctx.nowIso()}, {"end_reason", reason}});
  ctx.update("user_age_state", Json{{"user_id", link["teen_id"]}},
             Json{{"guardian_supervised", false}});
}

Json guardianMe(CallContext& ctx, const Json&) {
  const std::string uid = gpGuardian(ctx);
  // Cannot be null here, as gpGuardian has just raised for callers without this row.
  Json account = gpRow(ctx, "guardian_accounts", Json{{"user_id", uid}});
  Json teens = Json::array(), ended = Json::array();
  for (const auto& link :
       ctx.selectWhere("guardian_links", "guardian_id = ? AND status = 'active'", {uid}, "since")) {
    const std::string teen = link["teen_id"].get<std::string>();
    Json p = gpRow(ctx, "user_profiles", Json{{"user_id", teen}});
    // An active link whose profile is gone is left out, while the ended list below keeps such
    // links with an empty username.
    if (p.is_null()) continue;
    teens.push_back(Json{{"teen_id", teen},
                         {"username", p["username"]},
                         {"name", p["name"]},
                         {"avatar_config", p["avatar_config"]},
                         {"usage_today_seconds", gpUsageToday(ctx, teen)},
                         {"suspended", gpSuspension(ctx, teen).has_value()},
                         {"bracket", gpBracket(ctx, teen)},
                         {"since", link["since"]},
                         {"daily_limit_minutes", gpControls(ctx, teen)["daily_limit_minutes"]}});
  }
  // Ended links stay visible for 30 days, the latest first, so the guardian can still see why a
  // teen left the list.
  const std::string since = Backend::isoFromMs(ctx.nowMs() - 30 * kDayMs);
  for (const auto& link :
       ctx.selectWhere("guardian_links", "guardian_id = ? AND status = 'ended' AND ended_at >= ?",
                       {uid, since}, "ended_at DESC")) {
    Json p = gpRow(ctx, "user_profiles", Json{{"user_id", link["teen_id"]}});
    ended.push_back(Json{{"username", p.is_object() ? p["username"] : Json("")},
                         {"ended_at", link["ended_at"]},
                         {"reason", link["end_reason"]}});
  }
  return Json{{"name", account["name"]},
              {"email", account["email"]},
              {"teens", teens},
              {"recently_ended", ended}};
}

// Gathers everything the panel shows about one teen. Both checks come first: the caller must be a
// guardian and hold the active link, and the teen id used from then on is taken from that link row
// rather than from the parameters.
Json guardianTeenDetail(CallContext& ctx, const Json& params) {
  const std::string uid = gpGuardian(ctx);
  Json link = gpLink(ctx, uid, params);
  const std::string teen = link["teen_id"].get<std::string>();
  Json p = gpRow(ctx, "user_profiles", Json{{"user_id", teen}});
  if (p.is_null()) raise("link_not_found");
  Json settings = gpRow(ctx, "profile_settings", Json{{"user_id", teen}});
  // Visible unless explicitly turned off: no settings row, a missing key and a null all count as
  // shown. show_in_rankings below works the other way round and needs an explicit true.
  auto shown = [&](const char* key) {
    return !settings.is_object() || !settings.contains(key) || settings[key] != false;
  };
  Json usage = Json::array();
  const long long today = brasiliaDayIndex(ctx.nowMs());
  // Fourteen days, oldest first and today included: with today at index 100 the loop runs from 87
  // to 100. Days without a row are filled with zero, so the list has no gaps.
  for (long long d = today - 13; d <= today; ++d) {
    Json row =
        gpRow(ctx, "guardian_usage_days", Json{{"teen_id", teen}, {"day", brasiliaDateIso(d)}});
    usage.push_back(
        Json{{"day", brasiliaDateIso(d)}, {"seconds", row.is_object() ? row["seconds"] : Json(0)}});
  }
  // Adults the account follows or is followed by.
  Json adults = Json::array();
  // Keyed by user id, so someone found by several routes becomes one entry, and the final list is
  // ordered by id.
  std::map<std::string, Json> byId;
  // "last_at": the latest of their follows, the contact's one dated row.
  auto addAdult = [&](const Json& other, const char* kind, const Json& at) {
    const std::string id = other.get<std::string>();
    // Tested before the profile is read, so a contact who is not an adult, or has no recorded
    // bracket, never enters the list.
    if (gpBracket(ctx, id) != "adult") return;
    if (!byId.count(id)) {
      Json op = gpRow(ctx, "user_profiles", Json{{"user_id", id}});
      if (op.is_null()) return;
      byId[id] = Json{{"username", op["username"]},
                      {"name", op["name"]},
                      {"avatar_config", op["avatar_config"]},
                      {"kinds", Json::array()}};
    }
    // Each route adds its kind to the same entry. If the teen follows an adult on the 3rd and is
    // followed back on the 8th, kinds holds "follows" and "followed_by", and last_at ends as the
    // 8th.
    byId[id]["kinds"].push_back(kind);
    // The key is created as null on first use, hence the is_string() test before the comparison:
    // the first dated contact is taken as it is, and later ones replace it only when newer.
    Json& last = byId[id]["last_at"];
    if (at.is_string() && (!last.is_string() || last.get<std::string>() < at.get<std::string>()))
      last = at;
  };
  // Within the last 90 days: follows made since, and mock exam rooms shared since.
  const std::string since = Backend::isoFromMs(ctx.nowMs() - 90 * kDayMs);
  for (const auto& f :
       ctx.selectWhere("user_follows", "follower_id = ? AND created_at >= ?", {teen, since}))
    addAdult(f["following_id"], "follows", f["created_at"]);
  for (const auto& f :
       ctx.selectWhere("user_follows", "following_id = ? AND created_at >= ?", {teen, since}))
    addAdult(f["follower_id"], "followed_by", f["created_at"]);
  // The later of the two join times is when both were in the room: if the teen joined on the 10th
  // and the other on the 12th, the 12th counts. Grouping by the other member keeps the latest such
  // moment over all rooms, so "room" is added once per person.
  for (const auto& r : ctx.db().query(
           "SELECT o.user_id, max(CASE WHEN o.joined_at > m.joined_at THEN o.joined_at ELSE "
           "m.joined_at END) FROM simulation_room_members m "
           "JOIN simulation_room_members o ON o.room_id = m.room_id AND o.user_id <> m.user_id "
           "WHERE m.user_id = ? AND m.joined_at >= ? GROUP BY o.user_id",
           {teen, since}))
    addAdult(r[0], "room", r[1]);
  for (auto& [id, a] : byId) adults.push_back(a);
  Json events = Json::array();
  for (const auto& e :
       ctx.selectWhere("guardian_control_events", "teen_id = ?", {teen}, "at DESC, id DESC"))
    events.push_back(Json{
        {"kind", e["kind"]}, {"details", e["details"]}, {"at", e["at"]}, {"actor", e["actor"]}});
  auto suspension = gpSuspension(ctx, teen);
  return Json{{"teen",
               {{"teen_id", teen},
                {"username", p["username"]},
                {"name", p["name"]},
                {"avatar_config", p["avatar_config"]},
                {"bracket", gpBracket(ctx, teen)},
                {"birth_month", p["birth_month"]},
                {"birth_year", p["birth_year"]}}},
              {"link", {{"since", link["since"]}, {"terms_version", link["terms_version"]}}},
              {"privacy",
               {{"show_in_rankings", p["show_in_rankings"] == true},
                {"show_state", shown("show_state")},
                {"show_heatmap", shown("show_heatmap")}}},
              {"controls", gpControls(ctx, teen)},
              {"usage", usage},
              {"adults", adults},
              {"suspension", suspension ? *suspension : Json()},
              {"events", events}};
}

// Changes one control per call. A missing guardian account or link raises, while a bad value comes
// back as ok false with an error code, so the panel can show it beside the control.
Json guardianUpdateControls(CallContext& ctx, const Json& params) {
  const std::string uid = gpGuardian(ctx);
  Json link = gpLink(ctx, uid, params);
  const std::string teen = link["teen_id"].get<std::string>();
  const Json controls = params.contains("p_controls") ? params["p_controls"] : Json();
  // Exactly one key is accepted, which keeps each history event about a single change and means a
  // request is never half applied.
  if (!controls.is_object() || controls.size() != 1)
    return Json{{"ok", false}, {"error", "invalid_controls"}};
  // This key becomes a column name in the update below, so it must match one of the five names
  // tested here; anything else ends in the last branch.
  const std::string key = controls.begin().key();
  const Json value = controls.begin().value();
  // A null limit is accepted and stored as null. For other values the integer test must come
  // before the range test, so 30.5 or "30" is refused before it is read as a number.
  if (key == "daily_limit_minutes") {
    if (!value.is_null() && (!value.is_number_integer() || value.get<long long>() < kMinLimit ||
                             value.get<long long>() > kMaxLimit))
      return Json{{"ok", false}, {"error", "invalid_limit"}};
  } else if (key == "allow_rankings" || key == "allow_profile_details" || key == "allow_ai" ||
             key == "allow_reminders") {
    if (!value.is_boolean()) return Json{{"ok", false}, {"error", "invalid_controls"}};
    // The AI tutor opens at 14, whatever the guardian asks.
    if (key == "allow_ai" && value == true && gpBracket(ctx, teen) == "under_14")
      return Json{{"ok", false}, {"error", "ai_under_14"}};
  } else {
    return Json{{"ok", false}, {"error", "invalid_controls"}};
  }
  // Called for its side effect: it creates the row if the teen has none, as the update below would
  // otherwise match nothing and the change would be lost.
  gpControls(ctx, teen);
  ctx.update("guardian_controls", Json{{"teen_id", teen}},
             Json{{key, value}, {"updated_at", ctx.nowIso()}});
  ctx.update("guardian_links", Json{{"id", link["id"]}},
             Json{{"controls_updated_at", ctx.nowIso()}});
  // Recorded after the update with just the changed key, for example {"allow_ai": true}.
  gpEvent(ctx, teen, uid, "controls_changed", Json{{key, value}});
  return Json{{"ok", true}, {"controls", gpControls(ctx, teen)}};
}

// Corrects the teen's month and year of birth and everything derived from them: the stored
// bracket, the history and, from 16 on, the link itself.
Json guardianSetTeenBirthDate(CallContext& ctx, const Json& params) {
  const std::string uid = gpGuardian(ctx);
  Json link = gpLink(ctx, uid, params);
  const std::string teen = link["teen_id"].get<std::string>();
  std::optional<long long> m, y;
  // Out-of-range or malformed numbers raise inside optBoundedInt. The raise is swallowed so that
  // it leaves m or y empty and gives the same "implausible_date" answer as a missing value.
  try {
    m = optBoundedInt(params, "p_month", 1, 12, "implausible_date");
    y = optBoundedInt(params, "p_year", 1, 9999, "implausible_date");
  } catch (const PgError&) {
  }
  if (!m || !y) return Json{{"ok", false}, {"error", "implausible_date"}};
  const int month = static_cast<int>(*m), year = static_cast<int>(*y);
  const BrasiliaDate today = brasiliaDateOfDay(brasiliaDayIndex(ctx.nowMs()));
  if (month < 1 || month > 12 || year > today.year || year < today.year - 100)
    return Json{{"ok", false}, {"error", "implausible_date"}};
  // Whole years on the first of the birth month.
  const int age = today.year - year - (today.month < month ? 1 : 0);
  // In May 2026 a birth in June 2014 gives 2026 - 2014 - 1 = 11 and is refused, while May 2014
  // gives 12 and is accepted. Nothing has been written at this point, so a refusal leaves the old
  // date in place.
  if (age < 12) return Json{{"ok", false}, {"error", "age_below_minimum"}};
  // Each bound belongs to the older bracket: 14 is "14_15", 16 is "16_17" and 18 is "adult". These
  // strings are compared literally elsewhere, for instance in gpBracket's callers.
  const char* bracket = age < 14 ? "under_14" : age < 16 ? "14_15" : age < 18 ? "16_17" : "adult";
  ctx.update("user_profiles", Json{{"user_id", teen}},
             Json{{"birth_month", month}, {"birth_year", year}});
  ctx.update("user_age_state", Json{{"user_id", teen}}, Json{{"last_bracket", bracket}});
  // Written before the link may end, so the history also holds the correction that caused the
  // ending.
  gpEvent(ctx, teen, uid, "birth_date_changed", Json{{"birth_month", month}, {"birth_year", year}});
  // Supervision covers students under 16. In May 2026 a birth in May 2010 gives 16 and ends the
  // link, while June 2010 gives 15 and keeps it. The flag in the reply tells the panel that the
  // teen is no longer in its list.
  const bool ended = age >= 16;
  if (ended) gpEndLink(ctx, link, "birth_date");
  return Json{{"ok", true}, {"link_ended", ended}};
}

// gpLink runs first and raises without an active link, so repeating the call gives
// "link_not_found" and does not overwrite the recorded end date or reason.
Json guardianEndLink(CallContext& ctx, const Json& params) {
  const std::string uid = gpGuardian(ctx);
  gpEndLink(ctx, gpLink(ctx, uid, params), "guardian");
  return Json{{"ok", true}};
}

Json guardianUpdateName(CallContext& ctx, const Json& params) {
  const std::string uid = gpGuardian(ctx);
  // Trimmed before counting, so surrounding spaces neither help a short name reach two characters
  // nor get stored.
  const std::string name = gpTrim(params.is_object() ? gpText(params, "p_name") : std::string());
  const size_t n = gpChars(name);
  if (n < 2 || n > 80) return Json{{"ok", false}, {"error", "invalid_name"}};
  ctx.update("guardian_accounts", Json{{"user_id", uid}},
             Json{{"name", name}, {"updated_at", ctx.nowIso()}});
  return Json{{"ok", true}};
}

// "X-PX-Ts" near now and "X-PX-Sig" over method, path, time and body under the token's key.
bool gpSignatureHolds(CallContext& ctx, const ServiceRequest& r, const std::string& token) {
  const std::string ts = r.header("x-px-ts"), sig = r.header("x-px-sig");
  long long tsMs = 0;
  if (ts.empty() || ts.size() > 16 || std::sscanf(ts.c_str(), "%lld", &tsMs) != 1) return false;
  // A request 300,000 ms away from the server's clock still passes and one at 300,001 ms does not.
  // This limits how long a signed request can be repeated.
  if (std::llabs(ctx.nowMs() - tsMs) > kSignatureWindowMs) return false;
  // The signing key is derived from the bearer token, so a signature made under one token does not
  // hold under another.
  const std::string key = crypto::hmacSha256Raw(PEXARO_DEVBACKEND_APP_SECRET, token);
  // The parts are joined with line breaks in a fixed order, using the timestamp text exactly as
  // received; the client must build the same string. Including the body ties the signature to the
  // confirmation phrase as well. The result is lowercase hex, so uppercase digits do not match.
  const std::string expected =
      gpHex(crypto::hmacSha256Raw(key, r.method + "\n" + r.path + "\n" + ts + "\n" + r.body));
  return gpSameText(expected, sig);
}

// Deletes a guardian's account after several gates: signed in, valid signature, guardian account,
// exact confirmation phrase. Nothing is written until all of them pass, so a refused request
// changes nothing.
ServiceResponse accountDelete(CallContext& ctx, const ServiceRequest& r) {
  if (r.method != "POST") return gpError(405, "method_not_allowed");
  if (!ctx.userId()) return gpError(401, "unauthorized");
  const std::string auth = r.header("authorization");
  if (!gpSignatureHolds(ctx, r, auth.substr(7))) return gpError(403, "invalid_signature");
  const std::string uid = *ctx.userId();
  if (gpRow(ctx, "guardian_accounts", Json{{"user_id", uid}}).is_null())
    return gpError(403, "not_guardian");
  // An exact comparison: case and spaces count, and a missing or non-text field fails like a wrong
  // phrase.
  if (gpText(gpBody(r), "confirmation") != kDeletePhrase)
    return gpError(400, "confirmation_mismatch");
  // Links are ended before the account goes, so that each teen's guardian_supervised flag is
  // cleared; removing the account alone would not do that here.
  for (const auto& link :
       ctx.selectWhere("guardian_links", "guardian_id = ? AND status = 'active'", {uid}))
    gpEndLink(ctx, link, "guardian");
  ctx.remove("guardian_accounts", Json{{"user_id", uid}});
  ctx.db().query("UPDATE auth_refresh_tokens SET revoked = 1 WHERE user_id = ?", {uid});
  ctx.db().query("DELETE FROM auth_users WHERE id = ?", {uid});
  ctx.log("🗑️ conta de responsável excluída");
  return ServiceResponse::json(200, Json{{"ok", true}});
}

bool gpPlausibleEmail(const std::string& e) {
  const auto at = e.find('@');
  return at != std::string::npos && at > 0 && e.find('.', at) != std::string::npos &&
         e.find(' ') == std::string::npos && e.size() <= 254 && e.back() != '.';
}

// A sign-in code (and a link) for the address, kept where the auth paths verify it.
std::string gpIssueCode(CallContext& ctx, const std::string& email, std::string* code) {
  const std::string tokenHash = crypto::randomToken(24);
  const std::string rnd = crypto::randomBytes(4);
  unsigned v = 0;
  // Four random bytes make one 32-bit number, and its remainder gives the code, padded with zeros:
  // 100000042 becomes "00000042". The address is mixed into the stored digest, so a code is bound
  // to the e-mail it was issued for.
  for (char c : rnd) v = (v << 8) | static_cast<unsigned char>(c);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08u", v % 100000000u);
  const std::string otp = code ? std::string(digits) : crypto::randomToken(16);
  ctx.db().query(
      "INSERT INTO auth_otps (token_hash, otp_hash, email, kind, challenge, method, redirect_to, "
      "expires_ms) VALUES (?, ?, ?, 'magiclink', NULL, NULL, NULL, ?)",
      {crypto::sha256Hex(tokenHash), crypto::sha256Hex(otp + ":" + email), email,
       ctx.nowMs() + kCodeTtlMs});
  if (code) *code = otp;
  return tokenHash;
}

// Sends a sign-in code by mail. The address is trimmed and lowercased first, so variants in
// spacing or case share one rate limit and one account lookup.
ServiceResponse guardianLogin(CallContext& ctx, const ServiceRequest& r) {
  if (r.method != "POST") return gpError(405, "method_not_allowed");
  const std::string email = gpLower(gpTrim(gpText(gpBody(r), "email")));
  if (!gpPlausibleEmail(email)) return gpError(400, "invalid_email");
  const std::string since = Backend::isoFromMs(ctx.nowMs() - kLoginWindowMs);
  // Only the window's requests count: older ones go, so new addresses do not pile up rows.
  ctx.db().query("DELETE FROM guardian_login_requests WHERE at < ?", {since});
  if (ctx.selectWhere("guardian_login_requests", "email = ? AND at >= ?", {email, since}).size() >=
      static_cast<size_t>(kLoginRequestsPerWindow))
    return gpError(429, "rate_limited");
  // Recorded before the account lookup, so the limit works alike for guardian and other addresses
  // and does not reveal which is which. Refused requests return earlier and are not recorded, so
  // retrying does not extend the wait.
  ctx.insert("guardian_login_requests", Json{{"email", email}, {"at", ctx.nowIso()}});
  // Only a guardian account gets a code; the reply never says which addresses are guardians.
  auto rows = ctx.db().query("SELECT id, app_metadata FROM auth_users WHERE email = ?", {email});
  if (!rows.empty()) {
    // Parsing with exceptions off yields a discarded value for broken text; is_object() is then
    // false and no code is sent.
    Json app = Json::parse(rows[0][1].get<std::string>(), nullptr, false);
    if (app.is_object() && app.value("account_kind", "") == "guardian") {
      std::string code;
      const std::string tokenHash = gpIssueCode(ctx, email, &code);
      const std::string link = ctx.baseUrl() + "/responsavel/entrar?th=" + tokenHash;
      ctx.db().query(
          "INSERT INTO auth_mail (email, kind, otp, token_hash, link, sent_at) VALUES (?, ?, ?, "
          "?, ?, ?)",
          {email, std::string("guardian_login"), code, tokenHash, link, ctx.nowIso()});
      ctx.log("📧 e-mail (guardian_login) para " + email + ": código " + code + " · " + link);
    }
  }
  return ServiceResponse::json(200, Json{{"ok", true}});
}

Json gpInvitation(CallContext& ctx, const Json& body) {
  const std::string token = gpText(body, "token");
  // Any other length is treated as an unknown invitation without a query. The table holds the
  // token's digest, so the lookup hashes the token first.
  if (token.size() != 43) return Json();
  return gpRow(ctx, "guardian_invitations", Json{{"token_hash", crypto::sha256Hex(token)}});
}

// Expiry is worked out on reading and not stored: a row may still say "pending" while this returns
// "expired", already at the very moment of expires_at. Decide by this result, not by the status
// column.
std::string gpInviteStatus(CallContext& ctx, const Json& inv) {
  const std::string status = inv["status"].get<std::string>();
  if (status == "pending" && inv["expires_at"].get<std::string>() <= ctx.nowIso()) return "expired";
  return status;
}

// Any existing account not marked as a guardian's counts as "student", including one whose
// metadata cannot be parsed. inviteAccept refuses those, so a student account is not turned into a
// guardian's.
std::string gpAccountKind(CallContext& ctx, const std::string& email) {
  auto rows = ctx.db().query("SELECT app_metadata FROM auth_users WHERE email = ?", {email});
  if (rows.empty()) return "none";
  Json app = Json::parse(rows[0][0].get<std::string>(), nullptr, false);
  return app.is_object() && app.value("account_kind", "") == "guardian" ? "guardian" : "student";
}

std::string gpEmailOfUser(CallContext& ctx, const std::string& uid) {
  auto rows = ctx.db().query("SELECT email FROM auth_users WHERE id = ?", {uid});
  return rows.empty() || !rows[0][0].is_string() ? std::string() : rows[0][0].get<std::string>();
}

bool gpTeenLinked(CallContext& ctx, const std::string& teen) {
  return !ctx.select("guardian_links", Json{{"teen_id", teen}, {"status", "active"}}).empty();
}

// Shows an invitation to whoever holds its token and changes nothing. Closed or expired ones are
// returned with their status rather than refused, so the page can explain what happened.
ServiceResponse inviteView(CallContext& ctx, const ServiceRequest& r) {
  if (r.method != "POST") return gpError(405, "method_not_allowed");
  Json inv = gpInvitation(ctx, gpBody(r));
  if (inv.is_null()) return gpError(404, "invite_not_found");
  const std::string teen = inv["teen_id"].get<std::string>();
  Json p = gpRow(ctx, "user_profiles", Json{{"user_id", teen}});
  return ServiceResponse::json(
      200, Json{{"status", gpInviteStatus(ctx, inv)},
                {"email", inv["email"]},
                {"username", p.is_object() ? p["username"] : Json("")},
                {"avatar_config", p.is_object() ? p["avatar_config"] : Json()},
                {"expires_at", inv["expires_at"]},
                {"account", gpAccountKind(ctx, inv["email"].get<std::string>())},
                {"teen_linked", gpTeenLinked(ctx, teen)},
                {"consent_text", kConsentText},
                {"terms_version", kGuardianTermsVersion}});
}

// Turns an invitation into an active link. All refusals come before the first write, so a failed
// check leaves no half-made account and the invitation can be tried again.
ServiceResponse inviteAccept(CallContext& ctx, const ServiceRequest& r) {
  if (r.method != "POST") return gpError(405, "method_not_allowed");
  const Json body = gpBody(r);
  Json inv = gpInvitation(ctx, body);
  if (inv.is_null()) return gpError(404, "invite_not_found");
  if (gpInviteStatus(ctx, inv) != "pending") return gpError(409, "invite_closed");
  const std::string teen = inv["teen_id"].get<std::string>();
  // The teen may have been linked through another invitation since this one was sent; this check
  // keeps a second active link from being made here.
  if (gpTeenLinked(ctx, teen)) return gpError(409, "already_linked");
  // The value must be the JSON boolean true; "true" as text or 1 does not count as consent.
  if (!body.contains("consent") || body["consent"] != true) return gpError(400, "consent_required");
  const std::string name = gpTrim(gpText(body, "name"));
  if (gpChars(name) < 2 || gpChars(name) > 80) return gpError(400, "invalid_name");
  const std::string email = gpLower(inv["email"].get<std::string>());
  // The e-mailed token proves the invited address. A request that also carries a sign-in
  // speaks for that account: only the invited address's own may accept (the page asks any other
  // to sign out first).
  if (r.hasBearer && (!ctx.userId() || gpLower(gpEmailOfUser(ctx, *ctx.userId())) != email))
    return gpError(403, "wrong_account");
  const std::string kind = gpAccountKind(ctx, email);
  if (kind == "student") return gpError(409, "email_is_student_account");
  // Checked again at acceptance because the teen may have grown older or had her birth date
  // corrected since the invitation was sent.
  const std::string bracket = gpBracket(ctx, teen);
  if (bracket != "under_14" && bracket != "14_15") return gpError(409, "guardian_not_required");
  std::string guardian;
  // The new account has no password, and its address counts as confirmed at once because the token
  // was mailed to it. The account_kind written here is what gpAccountKind and guardianLogin look
  // for later.
  if (kind == "none") {
    guardian = crypto::uuid4();
    const std::string now = ctx.nowIso();
    ctx.db().query(
        "INSERT INTO auth_users (id, email, password_hash, email_confirmed_at, app_metadata, "
        "user_metadata, created_at, updated_at) VALUES (?, ?, NULL, ?, ?, ?, ?, ?)",
        {guardian, email, now,
         Json{{"provider", "email"}, {"providers", {"email"}}, {"account_kind", "guardian"}}.dump(),
         Json{{"name", name}}.dump(), now, now});
  } else {
    // A row must exist here: the kind is "guardian", which gpAccountKind returns only after
    // finding this address.
    guardian = ctx.db().query("SELECT id FROM auth_users WHERE email = ?", {email})[0][0];
  }
  // An existing guardian account keeps its name; the one typed with this invitation is used only
  // when the row is created.
  if (gpRow(ctx, "guardian_accounts", Json{{"user_id", guardian}}).is_null())
    ctx.insert("guardian_accounts", Json{{"user_id", guardian}, {"name", name}, {"email", email}});
  ctx.insert("guardian_links", Json{{"teen_id", teen}, {"guardian_id", guardian}});
  // A row left from an earlier link is kept, as gpEndLink does not remove it, so those settings
  // carry over to the new guardian.
  if (gpRow(ctx, "guardian_controls", Json{{"teen_id", teen}}).is_null())
    ctx.insert("guardian_controls", Json{{"teen_id", teen}});
  // The counterpart of the reset in gpEndLink; the flag and the active link must change together.
  ctx.update("user_age_state", Json{{"user_id", teen}}, Json{{"guardian_supervised", true}});
  ctx.update("guardian_invitations", Json{{"id", inv["id"]}},
             Json{{"status", "accepted"}, {"closed_at", ctx.nowIso()}});
  gpEvent(ctx, teen, guardian, "linked", Json::object());
  // The new guardian is signed in at once with a one-time link hash.
  return ServiceResponse::json(
      200, Json{{"ok", true}, {"token_hash", gpIssueCode(ctx, email, nullptr)}});
}

// The token alone is enough, with no sign-in needed. Only a pending invitation can be declined, so
// a repeated call gets 409 and adds no second block.
ServiceResponse inviteDecline(CallContext& ctx, const ServiceRequest& r) {
  if (r.method != "POST") return gpError(405, "method_not_allowed");
  Json inv = gpInvitation(ctx, gpBody(r));
  if (inv.is_null()) return gpError(404, "invite_not_found");
  if (gpInviteStatus(ctx, inv) != "pending") return gpError(409, "invite_closed");
  ctx.update("guardian_invitations", Json{{"id", inv["id"]}},
             Json{{"status", "declined"}, {"closed_at", ctx.nowIso()}});
  // The block is per address, not per student, and runs 180 days from now. The address is stored
  // in lowercase, so a lookup has to use the same form.
  ctx.insert("guardian_email_blocks",
             Json{{"email", gpLower(inv["email"].get<std::string>())},
                  {"until", Backend::isoFromMs(ctx.nowMs() + kDeclineBlockMs)}});
  return ServiceResponse::json(200, Json{{"ok", true}});
}

// A table that clients can neither read nor write and that sends no realtime changes; the code
// here still reaches it through the call context.
Table gpClosed(const char* name, std::vector<Column> columns, std::vector<std::string> key) {
  Table t;
  t.name = name;
  t.read = Access::nobody;
  t.write = Access::nobody;
  t.realtime = false;
  t.columns = std::move(columns);
  t.primaryKey = std::move(key);
  return t;
}

}  // namespace

// Adds the two private tables and the panel's entry points. The procedures identify the guardian
// themselves through gpGuardian, while the service routes check method and credentials on their
// own and answer with HTTP statuses.
void registerGuardianPanel(Registry& registry) {
  using D = Column::Default;
  // Sign-in code requests per address (the rate limit of "/guardian/login").
  Table requests = gpClosed("guardian_login_requests",
                            {{"id", ColumnType::integer, false, D::autoincrement, {}},
                             {"email", ColumnType::text, false, D::none, {}},
                             {"at", ColumnType::timestamp, false, D::now, {}}},
                            {"id"});
  // Serves the per-address count that guardianLogin makes on each request.
  requests.indexes = {{"email"}};
  registry.addTable(requests);
  // Addresses that declined an invitation receive none until `until`.
  Table blocks = gpClosed("guardian_email_blocks",
                          {{"id", ColumnType::integer, false, D::autoincrement, {}},
                           {"email", ColumnType::text, false, D::none, {}},
                           {"until", ColumnType::timestamp, false, D::none, {}}},
                          {"id"});
  blocks.indexes = {{"email"}};
  registry.addTable(blocks);

  registry.addProcedure("guardian_me", guardianMe);
  registry.addProcedure("guardian_teen_detail", guardianTeenDetail);
  registry.addProcedure("guardian_update_controls", guardianUpdateControls);
  registry.addProcedure("guardian_set_teen_birth_date", guardianSetTeenBirthDate);
  registry.addProcedure("guardian_end_link", guardianEndLink);
  registry.addProcedure("guardian_update_name", guardianUpdateName);
  registry.addServiceRoute("/guardian/account/delete", accountDelete);
  registry.addServiceRoute("/guardian/login", guardianLogin);
  registry.addServiceRoute("/guardian/invite/view", inviteView);
  registry.addServiceRoute("/guardian/invite/accept", inviteAccept);
  registry.addServiceRoute("/guardian/invite/decline", inviteDecline);
}

}  // namespace devbackend
