/*
 * Reads a user's achievements from the backend, keeps them in a short-lived per-user cache, and
 * turns study events into backend checks whose replies may hold new unlocks. A list read goes
 * through one shared request, then the cache, then the network, and a failure travels as a flag
 * that each public method either drops or throws. A check sends its request, queues the unlocks in
 * the reply for the notices, signals the XP ledger and drops the cached list, so the next read
 * fetches fresh progress. The queue, the cache, the running request, the hydration flag and the
 * count of open checks are the state these paths share.
 */
#include "features/user/achievements/services/achievement_service.h"

#include <exception>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/auth_client.h"
#include "core/supabase/supabase_client.h"
#include "core/user/ledger_feed.h"
#include "core/utils/date_time.h"
#include "features/pages/today/services/today_sources.h"
#include "features/screens/timer/models/timer_session_entry.h"

namespace pexaro {

AchievementNotifier& AchievementNotifier::instance() {
  static AchievementNotifier notifier;
  return notifier;
}

// With a and b queued, pushing b, c, c leaves a, b, c and sets the value once. If nothing is new,
// the value is not set at all.
void AchievementNotifier::push(const std::vector<Achievement>& list) {
  if (list.empty()) return;
  std::set<std::string> seen;
  // Only ids still in the queue count as seen, so an achievement already popped can be queued
  // again.
  for (const auto& a : value()) seen.insert(a.id);
  std::vector<Achievement> queue = value();
  bool added = false;
  for (const auto& a : list) {
    if (!seen.insert(a.id).second) continue;
    queue.push_back(a);
    added = true;
  }
  if (added) setValue(std::move(queue));
}

void AchievementNotifier::pop() {
  // Needed before the copy below: begin() + 1 on an empty vector is undefined behaviour.
  if (value().empty()) return;
  std::vector<Achievement> rest(value().begin() + 1, value().end());
  setValue(std::move(rest));
}

void AchievementNotifier::clear() {
  setValue({});
}

AchievementService& AchievementService::instance() {
  static AchievementService service(
      Deps{[](std::string name, nlohmann::json params) -> Task<nlohmann::json> {
             // The lambda captures nothing and takes its arguments by value, so they live in the
             // coroutine frame until the call completes.
             co_return co_await SupabaseClient::instance().rpc(std::move(name), std::move(params));
           },
           []() -> std::optional<std::string> {
             // Before the backend client exists the user counts as signed out, so this lookup can
             // run early without touching the client.
             if (!SupabaseClient::hasInstance()) return std::nullopt;
             auto user = SupabaseClient::instance().auth().currentUser();
             if (!user) return std::nullopt;
             return user->id;
           },
           nullptr, &AchievementNotifier::instance()});
  return service;
}

PreferencesStore& AchievementCacheService::prefs() const {
  return prefs_ ? *prefs_ : PreferencesStore::instance();
}

// The array is built and dumped before either key is written, so a row that cannot be serialised
// leaves the previous entry intact. Exceptions are logged and swallowed: a failed write costs the
// caller nothing but the cache.
void AchievementCacheService::saveAchievements(const std::string& user,
                                               const std::vector<Achievement>& list) {
  try {
    Json array = Json::array();
    for (const auto& a : list) array.push_back(a.toJson());
    prefs().setString(kListKeyPrefix + user, array.dump());
    prefs().setString(kListTimeKeyPrefix + user, DateTime::now().toIso());
  } catch (const std::exception& e) {
    debugLog("🏆 AchievementCache: gravação falhou: {}", e.what());
  }
}

std::optional<std::vector<Achievement>> AchievementCacheService::getAchievements(
    const std::string& user) const {
  try {
    // The time is checked first, so a dropped or expired entry is rejected without parsing the
    // list.
    auto stamp = prefs().getString(kListTimeKeyPrefix + user);
    if (!stamp) return std::nullopt;
    auto written = DateTime::parseIso(*stamp);
    if (!written) return std::nullopt;
    // The comparison is strict: a list written at 12:00:00 is still returned at exactly 12:05:00
    // and refused one microsecond later.
    if (DateTime::now().epochUs() - written->epochUs() > kMaxAgeUs) return std::nullopt;
    auto text = prefs().getString(kListKeyPrefix + user);
    if (!text) return std::nullopt;
    Json array = Json::parse(*text);
    if (!array.is_array()) return std::nullopt;
    std::vector<Achievement> list;
    for (const auto& row : array) list.push_back(Achievement::fromJson(row));
    return list;
  } catch (const std::exception&) {
    // Text or a row that does not parse counts as a miss, so the service falls back to a request
    // and overwrites the entry.
    return std::nullopt;
  }
}

void AchievementCacheService::invalidate(const std::string& user) {
  prefs().remove(kListTimeKeyPrefix + user);
}

// Removes the list text too, unlike invalidate, as well as four other per-user keys that the save
// above does not write.
void AchievementCacheService::clearAll(const std::string& user) {
  for (const char* prefix : {kListKeyPrefix, kListTimeKeyPrefix, "ach_tag_counts_v1_",
                             "ach_focus_total_v1_", "ach_rest_count_v1_", "ach_pomodoro_count_v1_"})
    prefs().remove(prefix + user);
}

// Say A runs unforced and B is forced meanwhile: B replaces the stored request, A ends and leaves
// it alone because it is not its own, and a later unforced C joins B.
Task<AchievementService::ListOutcome> AchievementService::fetchShared(bool forceRefresh) {
  // A finished task is not joined, since its result could be older than the cache rules allow.
  if (!forceRefresh && inFlight_.valid() && !inFlight_.done()) co_return co_await inFlight_;
  SharedTask<ListOutcome> mine(fetchFresh(forceRefresh));
  // Stored before it starts, so a call arriving while it runs finds it.
  inFlight_ = mine;
  mine.start();
  ListOutcome out;
  // Catching everything here makes sure the code below still runs; otherwise a failed task would
  // stay stored as the current request.
  try {
    out = co_await mine;
  } catch (...) {
    out.failed = true;
  }
  // A forced call that took over leaves the newer request in place.
  if (inFlight_.sameAs(mine)) inFlight_ = SharedTask<ListOutcome>();
  co_return out;
}

// Drops the failure flag, so a failed read and an account without achievements look the same to
// the caller.
Task<std::vector<Achievement>> AchievementService::fetchWithProgress(bool forceRefresh) {
  ListOutcome out = co_await fetchShared(forceRefresh);
  co_return std::move(out.list);
}

Task<std::vector<Achievement>> AchievementService::fetchWithProgressChecked(bool forceRefresh) {
  ListOutcome out = co_await fetchShared(forceRefresh);
  // Being signed out is not a failure: it gives an empty list here, without a throw.
  if (out.failed) throw AchievementLoadError("achievements: list read failed");
  co_return std::move(out.list);
}

// The user id is read once, before the request, so the reply is cached under the account that
// asked for it. Forcing skips only the cache read; the result is still saved. A failed read leaves
// the cache as it was.
Task<AchievementService::ListOutcome> AchievementService::fetchFresh(bool forceRefresh) {
  std::optional<std::string> u = user();
  if (!u) co_return ListOutcome{};
  if (!forceRefresh) {
    if (auto cached = cache_.getAchievements(*u)) co_return ListOutcome{std::move(*cached), false};
  }
  try {
    nlohmann::json reply =
        co_await deps_.rpc("get_achievements_with_progress", nlohmann::json::object());
    // A reply of another shape must count as a failed read; taken as an empty list it would be
    // cached and shown as no achievements.
    if (!reply.is_array()) throw RecordFormatError("achievements: reply is not a list");
    std::vector<Achievement> list;
    for (const auto& row : reply) list.push_back(Achievement::fromJson(Json(row)));
    // Reached only when every row has parsed, so a partial list is never cached.
    cache_.saveAchievements(*u, list);
    co_return ListOutcome{std::move(list), false};
  } catch (const std::exception& e) {
    debugLog("🏆 AchievementService.fetchWithProgress: {}", e.what());
  }
  co_return ListOutcome{{}, true};
}

// Uses neither the cache nor the shared request and needs no signed-in user: each call sends its
// own request.
Task<AchievementService::ListOutcome> AchievementService::fetchPublic(std::string username) {
  try {
    // The name is copied, not moved, because the catch block logs it.
    nlohmann::json params = {{"p_username", username}};
    nlohmann::json reply =
        co_await deps_.rpc("get_public_achievements_for_user", std::move(params));
    if (!reply.is_array()) throw RecordFormatError("achievements: reply is not a list");
    std::vector<Achievement> list;
    for (const auto& row : reply) list.push_back(Achievement::fromJson(Json(row)));
    co_return ListOutcome{std::move(list), false};
  } catch (const std::exception& e) {
    debugLog("🏆 AchievementService.fetchPublicAchievements {}: {}", username, e.what());
  }
  co_return ListOutcome{{}, true};
}

Task<std::vector<Achievement>> AchievementService::fetchPublicAchievements(std::string username) {
  ListOutcome out = co_await fetchPublic(std::move(username));
  co_return std::move(out.list);
}

Task<std::vector<Achievement>> AchievementService::fetchPublicAchievementsChecked(
    std::string username) {
  ListOutcome out = co_await fetchPublic(std::move(username));
  if (out.failed) throw AchievementLoadError("achievements: public list read failed");
  co_return std::move(out.list);
}

// The flag is set after the read, and clearCache resets it for the next account. A forced call may
// find unlocks that are still queued; the queue's own id check keeps them from appearing twice.
Task<void> AchievementService::hydratePendingNotifications(bool forceRefresh) {
  if (!user()) co_return;
  if (hydrated_ && !forceRefresh) co_return;
  std::vector<Achievement> list = co_await fetchWithProgress(forceRefresh);
  std::vector<Achievement> pending;
  for (auto& a : list)
    if (a.isUnlocked && !a.notificationShown) pending.push_back(std::move(a));
  if (!pending.empty() && deps_.notifier) deps_.notifier->push(pending);
  hydrated_ = true;
}

Task<void> AchievementService::markNotificationsShown(std::vector<std::string> ids) {
  if (ids.empty()) co_return;
  try {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& id : ids) array.push_back(id);
    nlohmann::json params = {{"p_achievement_ids", array}};
    co_await deps_.rpc("mark_achievement_notifications_shown", std::move(params));
    // The cached rows still say the notice was not shown, so a later hydration reading them would
    // queue the same unlocks again. This runs only after the backend accepted the call.
    invalidateList();
  } catch (const std::exception& e) {
    debugLog("🏆 AchievementService.markNotificationsShown: {}", e.what());
  }
}

// Takes the id as an argument instead of asking for the current user, so it also works once the
// session has ended.
Task<void> AchievementService::clearCache(std::string userId) {
  cache_.clearAll(userId);
  hydrated_ = false;
  if (deps_.notifier) deps_.notifier->clear();
  co_return;
}

// With a streak of 0 and 120 questions, the call carries total_questions 120 and
// correct_answers_total 1. The last check is added unconditionally, so the batch is never empty.
Task<void> AchievementService::triggerAnswerChecks(int64_t streakDays, int64_t totalQuestions) {
  if (!user()) co_return;
  std::vector<std::pair<std::string, int64_t>> checks;
  if (streakDays > 0) checks.emplace_back("streak_days", streakDays);
  if (totalQuestions > 0) checks.emplace_back("total_questions", totalQuestions);
  checks.emplace_back("correct_answers_total", 1);
  co_await triggerMany(std::move(checks));
}

Task<void> AchievementService::triggerLevelCheck(int64_t level) {
  if (level <= 0) co_return;
  co_await trigger("level_reached", level);
}

Task<void> AchievementService::triggerEstadualRankingCheck(int64_t position) {
  // A position of 0 or less sends nothing; trigger itself has no range check, so each caller
  // guards its own value.
  if (position <= 0) co_return;
  co_await trigger("ranking_estadual_position", position);
}

Task<void> AchievementService::triggerNacionalRankingCheck(int64_t position) {
  if (position <= 0) co_return;
  co_await trigger("ranking_nacional_position", position);
}

Task<void> AchievementService::triggerMany(std::vector<std::pair<std::string, int64_t>> checks) {
  // Lives in the coroutine frame, so the count stays raised across the await and drops on every
  // way out, exceptions included.
  const CheckInFlight counted(checksInFlight_);
  if (checks.empty()) co_return;
  std::string types;
  try {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& [type, value] : checks) {
      // Each pair becomes an object, for example trigger_type "streak_days" with value 7. The
      // names are also joined for the log line, as the batch fails or succeeds as one call.
      array.push_back({{"trigger_type", type}, {"value", value}});
      types += (types.empty() ? "" : ", ") + type;
    }
    nlohmann::json params = {{"p_checks", array}};
    nlohmann::json reply = co_await deps_.rpc("trigger_achievement_checks", std::move(params));
    pushNew(reply);
  } catch (const std::exception& e) {
    debugLog("🏆 AchievementService.triggerMany {}: {}", types, e.what());
  }
  // Runs after a failure too: the backend may have recorded progress even though the reply was
  // lost or did not parse.
  invalidateList();
}

Task<void> AchievementService::triggerStreakCheck(int64_t days) {
  if (days <= 0) co_return;
  co_await trigger("streak_days", days);
}

Task<void> AchievementService::triggerSimulationsCheck(int64_t count) {
  if (count <= 0) co_return;
  co_await trigger("simulations_completed", count);
}

namespace {

// Kept out of the coroutines below: g++ 12 mishandles braced lists inside them.
std::vector<std::string> sessionTriggerTypes(const TimerSessionEntry& entry) {
  // A focus session with a pomodoro number and no tags gives three types: focus_session_seconds,
  // focus_total_seconds and pomodoro_cycles. A break gives rest_sessions alone, whatever else the
  // entry holds.
  std::vector<std::string> types;
  if (TimerSessionLimits::isFocus(entry.activityType)) {
    types.push_back("focus_session_seconds");
    types.push_back("focus_total_seconds");
    if (entry.pomodoroSessionNumber) types.push_back("pomodoro_cycles");
    if (!entry.tags.empty()) types.push_back("tag_max_repeat");
  } else {
    types.push_back("rest_sessions");
  }
  return types;
}

nlohmann::json studyCycleChecks() {
  nlohmann::json checks = nlohmann::json::array();
  // Each check carries the value 0, so the request holds no amount measured on this side.
  for (const char* type : {"study_cycle_topics_completed", "study_cycle_weeks_completed",
                           "study_cycle_linked_seconds"})
    checks.push_back({{"trigger_type", type}, {"value", 0}});
  return checks;
}

}  // namespace

// Sends one request per type, each awaited before the next. The entry is taken by value because
// the caller does not wait for the coroutine to finish.
Task<void> AchievementService::triggerForSession(TimerSessionEntry entry) {
  const CheckInFlight counted(checksInFlight_);
  if (!deps_.currentUserId || !deps_.currentUserId()) co_return;
  std::vector<std::string> types = sessionTriggerTypes(entry);
  for (auto& type : types) {
    // The try sits inside the loop so that one failed check does not stop the remaining ones.
    try {
      nlohmann::json params = {{"p_trigger_type", type}, {"p_value", 0}};
      nlohmann::json reply = co_await deps_.rpc("trigger_achievement_check", std::move(params));
      pushNew(reply);
    } catch (const std::exception& e) {
      debugLog("🏆 AchievementService.triggerForSession {}: {}", type, e.what());
    }
  }
  // Once after the loop is enough, since nothing in the loop reads the cached list.
  invalidateList();
}

Task<void> AchievementService::triggerStudyCycleCheck() {
  const CheckInFlight counted(checksInFlight_);
  if (!deps_.currentUserId || !deps_.currentUserId()) co_return;
  try {
    nlohmann::json checks = studyCycleChecks();
    nlohmann::json params = {{"p_checks", checks}};
    nlohmann::json reply = co_await deps_.rpc("trigger_achievement_checks", std::move(params));
    pushNew(reply);
  } catch (const std::exception& e) {
    debugLog("🏆 AchievementService.triggerStudyCycleCheck: {}", e.what());
  }
  invalidateList();
}

Task<void> AchievementService::triggerWeeklyTimerRankingCheck() {
  // Passes 0 straight to trigger; the guard used for the other ranking checks would block this
  // call.
  co_await trigger("weekly_timer_position", 0);
}

// Common path for single checks. It does not look for a signed-in user, and a failure ends in the
// log, so callers see the same result either way.
Task<void> AchievementService::trigger(std::string type, int64_t value) {
  const CheckInFlight counted(checksInFlight_);
  try {
    nlohmann::json params = {{"p_trigger_type", type}, {"p_value", value}};
    nlohmann::json reply = co_await deps_.rpc("trigger_achievement_check", std::move(params));
    pushNew(reply);
  } catch (const std::exception& e) {
    debugLog("🏆 AchievementService.trigger {} {}: {}", type, value, e.what());
  }
  invalidateList();
}

// Call it inside a try block: a row that does not parse throws. All rows are parsed before
// anything is queued, so such a reply queues nothing and signals no XP.
void AchievementService::pushNew(const nlohmann::json& reply) {
  if (!reply.is_array()) return;
  std::vector<Achievement> unlocked;
  // One row that does not read makes the whole reply a failed trigger.
  for (const auto& row : reply) unlocked.push_back(Achievement::fromJson(Json(row)));
  // An empty reply is the normal case of no unlock and must not signal the ledger.
  if (unlocked.empty()) return;
  std::string names;
  for (const auto& a : unlocked) names += (names.empty() ? "" : ", ") + a.name;
  debugLog("🏆 AchievementService: {} desbloqueada(s): {}", unlocked.size(), names);
  if (deps_.notifier) deps_.notifier->push(unlocked);
  // An emblem unlocked put its XP in the ledger.
  LedgerFeed::instance().credited();
}

void AchievementService::invalidateList() {
  if (auto u = user()) cache_.invalidate(*u);
}

namespace {

// Adapts the interface that Today calls to this service. The service is looked up at each trigger,
// so installing the adapter does not create it, and spawn starts the check without making the
// caller wait.
class ServiceAchievementTriggers final : public AchievementTriggers {
 public:
  void triggerStreakCheck(int64_t days) override {
    spawn(AchievementService::instance().triggerStreakCheck(days));
  }
};

}  // namespace

void installAchievementTodayTriggers() {
  TodaySources::install(std::make_unique<ServiceAchievementTriggers>());
}

}  // namespace pexaro
