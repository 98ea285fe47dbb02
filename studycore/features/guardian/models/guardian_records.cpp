/*
 * Turns backend JSON into plain value structs through a small set of tolerant readers. The helpers
 * look up a key and fall back to a default when the value is missing or of another type, and the
 * fromJson functions combine them, down to the nested records. The strict fields throw
 * JsonFormatException instead, and nothing here catches it, so a bad one inside a nested record
 * reaches the caller of the outermost fromJson.
 */
#include "features/guardian/models/guardian_records.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/json/json_reader.h"

namespace pexaro {

using nlohmann::json;

namespace {

// A non-object or a missing key gives a shared null, so callers test the type once and need no
// separate check for absence. The reference may point into j, so it must not outlive j.
const json& member(const json& j, const char* key) {
  static const json kNull;
  if (!j.is_object()) return kNull;
  auto it = j.find(key);
  return it == j.end() ? kNull : *it;
}

std::string text(const json& j, const char* key, std::string fallback = {}) {
  const json& v = member(j, key);
  return v.is_string() ? v.get<std::string>() : fallback;
}

bool isTrue(const json& j, const char* key) {
  const json& v = member(j, key);
  return v.is_boolean() && v.get<bool>();
}

// Fractions are cut towards zero: 90.9 gives 90 and -1.5 gives -1. A numeric string, a bool or a
// non-finite value gives none.
std::optional<int64_t> number(const json& j, const char* key) {
  const json& v = member(j, key);
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (std::isfinite(d)) return static_cast<int64_t>(std::trunc(d));
  }
  return std::nullopt;
}

DateTime requiredTime(const json& j, const char* key) {
  const json& v = member(j, key);
  if (v.is_string())
    if (auto t = DateTime::parseIso(v.get<std::string>())) return *t;
  throw JsonFormatException(std::string(key) + ": expected an ISO-8601 date-time");
}

// An unreadable string gives none just like a missing one; use requiredTime() where that
// difference must stop the reading.
std::optional<DateTime> optionalTime(const json& j, const char* key) {
  const json& v = member(j, key);
  if (!v.is_string()) return std::nullopt;
  return DateTime::parseIso(v.get<std::string>());
}

// A value that is not an array gives an empty list, and entries that are not objects are skipped:
// [{...}, 3, {...}] gives two records. The order is kept, which matters for usage, whose last
// entry is taken as today.
template <typename T>
std::vector<T> objects(const json& j, const char* key) {
  std::vector<T> out;
  const json& list = member(j, key);
  if (!list.is_array()) return out;
  for (const auto& e : list)
    if (e.is_object()) out.push_back(T::fromJson(e));
  return out;
}

const json& objectOrEmpty(const json& j, const char* key) {
  // Static, because the function returns a reference and a local object would be gone by then.
  static const json kEmpty = json::object();
  const json& v = member(j, key);
  return v.is_object() ? v : kEmpty;
}

}  // namespace

std::optional<json> guardianMap(const json& value) {
  if (value.is_object()) return value;
  return std::nullopt;
}

GuardianTeenSummary GuardianTeenSummary::fromJson(const json& j) {
  GuardianTeenSummary s;
  // Read without text(), which would turn a missing id into an empty string that then passes for
  // an account.
  const json& id = member(j, "teen_id");
  if (!id.is_string()) throw JsonFormatException("teen_id: required text");
  s.teenId = id.get<std::string>();
  s.username = text(j, "username");
  s.name = text(j, "name");
  s.avatarConfig = guardianMap(member(j, "avatar_config"));
  s.usageTodaySeconds = number(j, "usage_today_seconds").value_or(0);
  s.suspended = isTrue(j, "suspended");
  s.bracket = text(j, "bracket");
  s.since = requiredTime(j, "since");
  s.dailyLimitMinutes = number(j, "daily_limit_minutes");
  return s;
}

GuardianEndedLink GuardianEndedLink::fromJson(const json& j) {
  // Aggregate initialisation follows the order of the struct's members, so reordering those means
  // reordering this line.
  return {text(j, "username"), requiredTime(j, "ended_at"), text(j, "reason")};
}

GuardianMe GuardianMe::fromJson(const json& j) {
  if (!j.is_object()) throw JsonFormatException("guardian_me: expected an object");
  GuardianMe me;
  me.name = text(j, "name");
  me.email = text(j, "email");
  me.teens = objects<GuardianTeenSummary>(j, "teens");
  me.recentlyEnded = objects<GuardianEndedLink>(j, "recently_ended");
  return me;
}

GuardianControls GuardianControls::fromJson(const json& j) {
  GuardianControls c;
  c.allowRankings = isTrue(j, "allow_rankings");
  c.allowProfileDetails = isTrue(j, "allow_profile_details");
  c.allowAi = isTrue(j, "allow_ai");
  c.allowReminders = isTrue(j, "allow_reminders");
  // No value_or here: a missing limit stays none and is kept apart from a limit of 0.
  c.dailyLimitMinutes = number(j, "daily_limit_minutes");
  return c;
}

GuardianLinkEvent GuardianLinkEvent::fromJson(const json& j) {
  GuardianLinkEvent e;
  e.kind = text(j, "kind");
  e.details = objectOrEmpty(j, "details");
  e.at = requiredTime(j, "at");
  e.actor = text(j, "actor");
  return e;
}

GuardianAdultContact GuardianAdultContact::fromJson(const json& j) {
  GuardianAdultContact a;
  a.username = text(j, "username");
  a.name = text(j, "name");
  a.avatarConfig = guardianMap(member(j, "avatar_config"));
  const json& kinds = member(j, "kinds");
  // The set removes duplicates and sorts. An entry that is not a string is kept as its JSON text,
  // so ["b", "a", "b", 3] becomes "3", "a", "b".
  if (kinds.is_array())
    for (const auto& k : kinds) a.kinds.insert(k.is_string() ? k.get<std::string>() : k.dump());
  a.lastAt = optionalTime(j, "last_at");
  return a;
}

int GuardianUsageDay::weekday() const {
  // 1970-01-01 was a Thursday (4).
  const int64_t days = daysFromCivil(year, month, day);
  // Adding 7 lifts the negative remainder of dates before 1970, and adding 3 makes day 0 a
  // Thursday. Day 0 gives 3 + 1 = 4; day -1 gives (-1 + 7 + 3) % 7 + 1 = 3, a Wednesday.
  return static_cast<int>(((days % 7) + 7 + 3) % 7) + 1;
}

GuardianUsageDay GuardianUsageDay::fromJson(const json& j) {
  GuardianUsageDay d;
  const json& v = member(j, "day");
  int y = 0, m = 0, dd = 0;
  char tail = 0;
  // Three fields read are enough, and the fourth only catches what follows the date, so
  // "2024-05-06T00:00" is read as 2024-05-06.
  if (!v.is_string() ||
      std::sscanf(v.get<std::string>().c_str(), "%4d-%2d-%2d%c", &y, &m, &dd, &tail) < 3 || m < 1 ||
      m > 12 || dd < 1 || dd > 31)
    throw JsonFormatException("day: expected an ISO date");
  d.year = y;
  d.month = m;
  d.day = dd;
  d.seconds = number(j, "seconds").value_or(0);
  return d;
}

GuardianTeenDetail GuardianTeenDetail::fromJson(const json& j) {
  if (!j.is_object()) throw JsonFormatException("guardian_teen_detail: expected an object");
  // A missing section acts as an empty object. Without "privacy" the flags read false, while a
  // missing "teen" or "link" still throws, through teen_id and since.
  const json& teen = objectOrEmpty(j, "teen");
  const json& link = objectOrEmpty(j, "link");
  const json& privacy = objectOrEmpty(j, "privacy");
  GuardianTeenDetail d;
  const json& id = member(teen, "teen_id");
  if (!id.is_string()) throw JsonFormatException("teen.teen_id: required text");
  d.teenId = id.get<std::string>();
  d.username = text(teen, "username");
  d.name = text(teen, "name");
  d.avatarConfig = guardianMap(member(teen, "avatar_config"));
  const json& bracket = member(teen, "bracket");
  // A bracket that is not text is passed on as none, which leaves the choice of bracket to
  // ageBracketFromWire().
  d.bracket = ageBracketFromWire(
      bracket.is_string() ? std::optional<std::string>(bracket.get<std::string>()) : std::nullopt);
  if (auto m = number(teen, "birth_month")) d.birthMonth = static_cast<int>(*m);
  if (auto y = number(teen, "birth_year")) d.birthYear = static_cast<int>(*y);
  d.since = requiredTime(link, "since");
  d.termsVersion = text(link, "terms_version");
  d.controls = GuardianControls::fromJson(objectOrEmpty(j, "controls"));
  d.showInRankings = isTrue(privacy, "show_in_rankings");
  d.showState = isTrue(privacy, "show_state");
  d.showHeatmap = isTrue(privacy, "show_heatmap");
  d.usage = objects<GuardianUsageDay>(j, "usage");
  d.adults = objects<GuardianAdultContact>(j, "adults");
  const json& suspension = member(j, "suspension");
  // The presence of the object is what marks a suspension. One without a readable ends_at still
  // counts as suspended, with no known end.
  d.suspended = suspension.is_object();
  if (d.suspended) d.suspensionEndsAt = optionalTime(suspension, "ends_at");
  d.events = objects<GuardianLinkEvent>(j, "events");
  return d;
}

// Replaces the controls alone. The events stay as they were, so a new history entry appears only
// after the detail is fetched again.
GuardianTeenDetail GuardianTeenDetail::copyWith(const GuardianControls& newControls) const {
  GuardianTeenDetail d = *this;
  d.controls = newControls;
  return d;
}

GuardianInviteView GuardianInviteView::fromJson(const json& j) {
  GuardianInviteView v;
  // An empty reply reads as "expired" with account "none", so isOpen() is false unless the backend
  // says "pending".
  v.status = text(j, "status", "expired");
  v.email = text(j, "email");
  v.username = text(j, "username");
  v.avatarConfig = guardianMap(member(j, "avatar_config"));
  v.expiresAt = optionalTime(j, "expires_at");
  v.account = text(j, "account", "none");
  v.teenLinked = isTrue(j, "teen_linked");
  v.consentText = text(j, "consent_text");
  const json& terms = member(j, "terms_version");
  if (terms.is_string()) v.termsVersion = terms.get<std::string>();
  return v;
}

}  // namespace pexaro
