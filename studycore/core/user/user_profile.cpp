/*
 * Turns a user profile into JSON and back, and judges how old a cached copy is. fromJson() reads
 * through small helpers that fill in defaults for absent values and throw RecordFormatError for
 * some malformed ones. toJson() writes the same keys, including the time of caching, so a stored
 * profile keeps its age when read again. The freshness checks compare that time with the clock at
 * each call.
 */
#include "core/user/user_profile.h"

#include <cmath>

namespace pexaro {

using namespace json_kinds;

namespace {

// Ages are in microseconds: 120 seconds here, one hour below.
constexpr int64_t kFreshUs = 120'000'000;
constexpr int64_t kHourUs = 3'600'000'000;

std::optional<std::string> optString(const Json& m, const char* key) {
  return optText(m, key);
}

std::string textOr(const Json& m, const char* key) {
  return optText(m, key).value_or("");
}

// Any JSON number; a fraction is cut toward zero.
std::optional<int64_t> optTruncated(const Json& m, const char* key) {
  const Json* v = present(m, key);
  if (!v) return std::nullopt;
  // Integers are taken directly, since going through a double would round large ones.
  if (v->is_number_integer()) return v->get<int64_t>();
  if (v->is_number_float()) {
    double d = v->get<double>();
    // The limit lies just under 2^53, where doubles still hold every whole number, and keeps the
    // cast within int64_t. 6.9 becomes 6 and -6.9 becomes -6.
    if (!std::isfinite(d) || std::fabs(d) > 9.0e15)
      throw RecordFormatError(std::string("\"") + key + "\" is out of range");
    return static_cast<int64_t>(std::trunc(d));
  }
  throw RecordFormatError(std::string("\"") + key + "\" is not a number");
}

int64_t wholeOr(const Json& m, const char* key, int64_t fallback) {
  return optInteger(m, key).value_or(fallback);
}

std::optional<std::vector<std::string>> optTextList(const Json& m, const char* key) {
  const Json* v = present(m, key);
  if (!v) return std::nullopt;
  if (!v->is_array()) throw RecordFormatError(std::string("\"") + key + "\" is not a list");
  std::vector<std::string> out;
  out.reserve(v->size());
  // Items that are not text are kept as their JSON text instead of failing the list: ["a", 3,
  // true] gives "a", "3" and "true".
  for (const auto& e : *v) out.push_back(e.is_string() ? e.get<std::string>() : e.dump());
  return out;
}

// A time that does not parse is treated as absent, unlike _cached_at in fromJson(), which throws.
std::optional<DateTime> lenientTime(const Json& m, const char* key) {
  auto t = optText(m, key);
  if (!t) return std::nullopt;
  return DateTime::parseIso(*t, true);
}

// These overloads write an absent value as an explicit null, so the key is still present in the
// output.
Json opt(const std::optional<std::string>& s) {
  return s ? Json(*s) : Json(nullptr);
}
Json opt(const std::optional<int64_t>& n) {
  return n ? Json(*n) : Json(nullptr);
}
Json opt(const std::optional<DateTime>& t) {
  return t ? Json(t->toIso()) : Json(nullptr);
}

}  // namespace

UserProfile UserProfile::fromJson(const Json& m) {
  // Without this check, looking up keys in a list or a number would have no meaning; callers must
  // expect the exception.
  if (!m.is_object()) throw RecordFormatError("profile is not a map");
  UserProfile p;
  p.userId = textOr(m, "user_id");
  p.name = textOr(m, "name");
  p.username = textOr(m, "username");
  p.avatarUrl = optString(m, "avatar_url");
  if (const Json* c = present(m, "avatar_config")) {
    if (!c->is_object()) throw RecordFormatError("\"avatar_config\" is not a map");
    p.avatarConfig = *c;
  }
  p.bio = optString(m, "bio");
  p.state = optString(m, "state");
  p.stateCode = optString(m, "state_code");
  p.experience = optString(m, "experience");
  p.mainGoals = optTextList(m, "main_goals").value_or(std::vector<std::string>{});
  p.dailyTime = optString(m, "daily_time");
  p.birthMonth = optTruncated(m, "birth_month");
  p.birthYear = optTruncated(m, "birth_year");
  // Absent numbers start a new user at level 1 with nothing earned.
  p.level = wholeOr(m, "level", 1);
  p.xp = wholeOr(m, "xp", 0);
  p.currentStreak = wholeOr(m, "current_streak", 0);
  p.longestStreak = wholeOr(m, "longest_streak", 0);
  p.totalQuestionsAnswered = wholeOr(m, "total_questions_answered", 0);
  p.correctAnswers = wholeOr(m, "correct_answers", 0);
  p.onboardingCompleted = optBool(m, "onboarding_completed").value_or(false);
  p.onboardingCompletedAt = lenientTime(m, "onboarding_completed_at");
  // An absent list means an ordinary user, so the profile does not end up without a permission.
  p.userPermissions = optTextList(m, "user_permissions").value_or(std::vector<std::string>{"user"});
  p.showInRankings = optBool(m, "show_in_rankings").value_or(true);
  p.createdAt = lenientTime(m, "created_at");
  p.updatedAt = lenientTime(m, "updated_at");
  // The stamp decides how long the copy may be used, so a malformed one is an error rather than a
  // guess. Data without a stamp counts as cached at this moment.
  if (auto stamp = optText(m, "_cached_at")) {
    auto parsed = DateTime::parseIso(*stamp);
    if (!parsed) throw RecordFormatError("\"_cached_at\" is not an ISO 8601 time");
    p.cachedAt = *parsed;
  } else {
    p.cachedAt = DateTime::now();
  }
  return p;
}

Json UserProfile::toJson() const {
  Json j = Json::object();
  j["user_id"] = userId;
  j["name"] = name;
  j["username"] = username;
  j["avatar_url"] = opt(avatarUrl);
  // Written as a map even when none is held, because fromJson() rejects any other kind of value.
  j["avatar_config"] = avatarConfig.is_object() ? avatarConfig : Json::object();
  j["bio"] = opt(bio);
  j["state"] = opt(state);
  j["state_code"] = opt(stateCode);
  j["experience"] = opt(experience);
  j["main_goals"] = mainGoals;
  j["daily_time"] = opt(dailyTime);
  j["birth_month"] = opt(birthMonth);
  j["birth_year"] = opt(birthYear);
  j["level"] = level;
  j["xp"] = xp;
  j["current_streak"] = currentStreak;
  j["longest_streak"] = longestStreak;
  j["total_questions_answered"] = totalQuestionsAnswered;
  j["correct_answers"] = correctAnswers;
  j["onboarding_completed"] = onboardingCompleted;
  j["onboarding_completed_at"] = opt(onboardingCompletedAt);
  j["user_permissions"] = userPermissions;
  j["show_in_rankings"] = showInRankings;
  j["created_at"] = opt(createdAt);
  j["updated_at"] = opt(updatedAt);
  j["_cached_at"] = cachedAt.toIso();
  return j;
}

// Fields left unset in the changes keep their value, so this can replace onboardingCompletedAt but
// not clear it. cachedAt is copied too: an edited profile is as old as its source.
UserProfile UserProfile::copyWith(const Changes& c) const {
  UserProfile p = *this;
  // A config that is not a map is ignored and the present one kept.
  if (c.avatarConfig && c.avatarConfig->is_object()) p.avatarConfig = *c.avatarConfig;
  if (c.currentStreak) p.currentStreak = *c.currentStreak;
  if (c.onboardingCompleted) p.onboardingCompleted = *c.onboardingCompleted;
  if (c.onboardingCompletedAt) p.onboardingCompletedAt = c.onboardingCompletedAt;
  if (c.showInRankings) p.showInRankings = *c.showInRankings;
  return p;
}

int64_t UserProfile::cacheAgeUs() const {
  return DateTime::now().epochUs() - cachedAt.epochUs();
}

// The bound is exclusive: a copy exactly 120 seconds old is no longer fresh.
bool UserProfile::isFresh() const {
  return cacheAgeUs() < kFreshUs;
}

bool UserProfile::isCacheValid() const {
  // Division drops the part hour, so 23 h 59 min counts as 23 and is valid, while 24 h exactly is
  // not.
  return cacheAgeUs() / kHourUs < 24;
}

// A short summary with a few chosen fields; toJson() is the form that can be read back.
std::string UserProfile::toString() const {
  return "UserProfile(userId: " + userId + ", username: " + username +
         ", onboarding: " + (onboardingCompleted ? "true" : "false") +
         ", cachedAt: " + cachedAt.toIso() + ")";
}

}  // namespace pexaro
