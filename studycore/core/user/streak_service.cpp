/*
 * Keeps the daily streak in three places: the backend row, a per-user disk copy, and a memory copy
 * published through StreakNotifier. The splash load fills memory from disk when the copy is from
 * today, and otherwise from one shared backend request. Study activity arrives through
 * activateStreak or adoptServerResult, which both pass the reply through promote and then apply.
 * generation_ rises whenever the state is cleared, so a startup reply begun before that is not
 * stored.
 */
#include "core/user/streak_service.h"

#include <fmt/format.h>

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/supabase_client.h"
#include "core/user/ledger_feed.h"
#include "core/user/profile_backend.h"
#include "core/user/user_profile_service.h"
#include "core/utils/study_day.h"

namespace pexaro {

using namespace json_kinds;

namespace {

constexpr int64_t kUsPerMs = 1000;
constexpr int64_t kTwoDaysUs = 172'800LL * 1'000'000;

std::string requiredText(const Json& m, const char* key) {
  const Json* v = present(m, key);
  if (!v) throw RecordFormatError(std::string("missing \"") + key + "\"");
  return text(*v, key);
}

DateTime requiredTime(const Json& m, const char* key) {
  auto parsed = DateTime::parseIso(requiredText(m, key));
  if (!parsed) throw RecordFormatError(std::string("\"") + key + "\" is not an ISO 8601 time");
  return *parsed;
}

// A bare date is a Brasília study day (as the backend's date column holds it); a full time is
// taken as the instant it names.
std::optional<DateTime> parseActivity(const std::string& text) {
  // Ten characters means a bare date such as 2024-05-10. Read as midnight UTC it would be 21:00 on
  // the 9th in Brasília, so its year, month and day are rebuilt as a study day.
  if (text.size() == 10) {
    auto date = DateTime::parseIso(text + "T00:00:00Z");
    if (!date) return std::nullopt;
    const CivilDateTime d = date->fields();
    return StudyDay::instant(d.year, d.month, d.day).toLocal();
  }
  return DateTime::parseIso(text);
}

int64_t wholeOr0(const Json& m, const char* key) {
  return optInteger(m, key).value_or(0);
}

}  // namespace

const char* streakUpdateStatusWire(StreakUpdateStatus status) {
  switch (status) {
    case StreakUpdateStatus::updated:
      return "updated";
    case StreakUpdateStatus::reset:
      return "reset";
    case StreakUpdateStatus::alreadyUpdated:
      break;
  }
  return "already_updated";
}

int64_t brasiliaDayOf(const DateTime& instant) {
  const CivilDateTime f = StudyDay::at(instant);
  return daysFromCivil(f.year, f.month, f.day);
}

// Computed against the current day on each call, so an unchanged copy ages by itself. With the
// last activity on day 20000, it is ativo on 20000, inativo on 20001 and desativado from 20002. A
// count of 0 is desativado whatever the date.
StreakStatus StreakData::status() const {
  if (currentStreak == 0) return StreakStatus::desativado;
  CivilDateTime today = StudyDay::now();
  int64_t todayDays = daysFromCivil(today.year, today.month, today.day);
  int64_t last = brasiliaDayOf(lastActivityDate);
  if (last == todayDays) return StreakStatus::ativo;
  if (last == todayDays - 1) return StreakStatus::inativo;
  return StreakStatus::desativado;
}

// Strict on purpose of the disk copy: a missing or malformed field throws, and
// StreakCacheService::get turns that into no copy.
StreakData StreakData::fromJson(const Json& m) {
  if (!m.is_object()) throw RecordFormatError("streak is not a map");
  const Json* count = present(m, "current_streak");
  if (!count) throw RecordFormatError("missing \"current_streak\"");
  StreakData d;
  d.currentStreak = integer(*count, "current_streak");
  d.lastActivityDate = requiredTime(m, "last_activity_date");
  d.fetchedAt = requiredTime(m, "fetched_at");
  return d;
}

Json StreakData::toJson() const {
  Json j = Json::object();
  j["current_streak"] = currentStreak;
  j["last_activity_date"] = lastActivityDate.toIso();
  j["fetched_at"] = fetchedAt.toIso();
  return j;
}

// Lenient about absent fields: numbers become 0, and a missing or unknown status reads as
// alreadyUpdated, which shows no dialog by itself.
StreakResult StreakResult::fromSupabase(const Json& m) {
  if (!m.is_object()) throw RecordFormatError("streak result is not a map");
  StreakResult r;
  std::string status = optText(m, "status").value_or("already_updated");
  r.status = status == "updated" ? StreakUpdateStatus::updated
             : status == "reset" ? StreakUpdateStatus::reset
                                 : StreakUpdateStatus::alreadyUpdated;
  r.newStreak = wholeOr0(m, "new_streak");
  r.xpGained = wholeOr0(m, "xp_gained");
  r.bonusValue = wholeOr0(m, "bonus_value");
  r.hasBonus = optBool(m, "has_bonus").value_or(false);
  r.failed = false;
  return r;
}

StreakResult StreakResult::fromCache(int64_t streak, bool failed) {
  return StreakResult{StreakUpdateStatus::alreadyUpdated, streak, 0, false, 0, failed};
}

std::string StreakResult::toString() const {
  // Indexed by enum value, so the order must match StreakUpdateStatus.
  const char* names[] = {"updated", "alreadyUpdated", "reset"};
  return fmt::format(
      "StreakResult(status: {}, streak: {}, xp: {}, hasBonus: {}, bonus: {}, failed: {})",
      names[static_cast<int>(status)], newStreak, xpGained, hasBonus, bonusValue, failed);
}

void StreakCacheService::save(int64_t streak, const DateTime& lastActivityDate,
                              const std::string& userId) const {
  // The disk copy is best effort: a failed write is swallowed and the caller carries on with its
  // memory copy.
  try {
    StreakData d{streak, lastActivityDate, DateTime::now()};
    PreferencesStore::instance().setString(kDiskPrefix + userId, d.toJson().dump());
  } catch (...) {
  }
}

std::optional<StreakData> StreakCacheService::get(const std::string& userId) const {
  try {
    auto text = PreferencesStore::instance().getString(kDiskPrefix + userId);
    if (!text) return std::nullopt;
    StreakData d = StreakData::fromJson(Json::parse(*text));
    // A count of 12 last active three days ago is saved and returned as 0, with its activity date
    // kept. The test for a count above 0 stops later reads from writing again.
    if (d.status() == StreakStatus::desativado && d.currentStreak > 0) {
      save(0, d.lastActivityDate, userId);
      return StreakData{0, d.lastActivityDate, DateTime::now()};
    }
    return d;
  } catch (...) {
    return std::nullopt;
  }
}

void StreakCacheService::clear(const std::string& userId) const {
  try {
    PreferencesStore::instance().remove(kDiskPrefix + userId);
  } catch (...) {
  }
}

StreakNotifier& StreakNotifier::instance() {
  static StreakNotifier* notifier = new StreakNotifier();
  return *notifier;
}

StreakService& StreakService::instance() {
  static StreakService* service = new StreakService();
  return *service;
}

// Waiters on a running load are released with an empty result, and the notifier is emptied too.
// Disk copies stay.
void StreakService::resetForTesting() {
  memory_.reset();
  loaded_ = false;
  if (startupLoad_ && !startupLoad_->isCompleted()) startupLoad_->complete(std::nullopt);
  startupLoad_.reset();
  pendingCelebration_.reset();
  ++generation_;
  StreakNotifier::instance().setValue(std::nullopt);
}

Task<std::optional<StreakData>> StreakService::initializeOnSplash() {
  auto uid = profile_backend::currentUserId();
  if (!uid) co_return std::nullopt;
  if (loaded_ && memory_) co_return memory_;
  if (startupLoad_) {
    // The local pointer keeps the completer alive while waiting, since the load resets
    // startupLoad_ before it completes.
    auto load = startupLoad_;
    co_return co_await load->future();
  }
  auto disk = cache_.get(*uid);
  // Only a copy already active today can skip the backend; an older one may be out of date.
  if (disk && disk->status() == StreakStatus::ativo) {
    memory_ = disk;
    loaded_ = true;
    StreakNotifier::instance().setValue(disk);
    co_return disk;
  }
  // An earlier load has finished without filling memory, or memory was never set: answer with the
  // disk copy instead of fetching again.
  if (loaded_) co_return memory_ ? memory_ : disk;
  auto load = std::make_shared<Load>();
  // Set before the spawn, so a call arriving while the request runs joins this load and does not
  // start a second one.
  startupLoad_ = load;
  loaded_ = true;
  spawn(runStartupLoad(load, *uid, generation_));
  co_return co_await load->future();
}

Task<void> StreakService::runStartupLoad(std::shared_ptr<Load> load, std::string userId,
                                         std::uint64_t generation) {
  StreakService& self = instance();
  std::optional<StreakData> result;
  try {
    SupabaseClient* client = profile_backend::client();
    if (!client) throw std::runtime_error("no backend");
    auto query = client->from("user_streaks");
    query.select("current_streak, last_activity_date").eq("user_id", userId).maybeSingle();
    PostgrestResponse res = co_await query.execute();
    Json row = res.data.is_object() ? profile_backend::ordered(res.data) : Json::object();
    int64_t count = wholeOr0(row, "current_streak");
    // Without a stored date the last activity is put two days back, neither today nor yesterday,
    // so status() gives desativado whatever the count.
    DateTime last = DateTime::now().addUs(-kTwoDaysUs);
    if (auto text = optText(row, "last_activity_date")) {
      auto parsed = parseActivity(*text);
      if (!parsed) throw RecordFormatError("\"last_activity_date\" is not a date");
      last = *parsed;
    }
    // After a clear, a late reply must not write back the disk copy that was just removed.
    if (generation == self.generation_) self.cache_.save(count, last, userId);
    result = StreakData{count, last, DateTime::now()};
  } catch (const std::exception& e) {
    debugLog("🔥 StreakService: carga inicial falhou ({}); usando cópia em disco", e.what());
    result = self.cache_.get(userId);
  }
  // Cleared meanwhile: the waiters were already failed and the late reply is dropped.
  if (generation != self.generation_ || load->isCompleted()) co_return;
  // With neither a reply nor a disk copy, memory stays empty and the waiters receive an empty
  // result.
  if (result) {
    self.memory_ = result;
    StreakNotifier::instance().setValue(result);
  }
  // Reset before completing, so a waiter that calls in again on resuming does not join a finished
  // load.
  self.startupLoad_.reset();
  load->complete(result);
}

// Turns an alreadyUpdated reply into a visible change when this device had not yet seen today's
// activity. With 7 in memory, a reply of 8 becomes updated and a reply of 1 becomes reset; with no
// memory copy, 1 is updated. Failed replies and counts of 0 pass unchanged.
StreakResult StreakService::promote(StreakResult r) const {
  if (r.failed || r.status != StreakUpdateStatus::alreadyUpdated || r.newStreak <= 0) return r;
  if (memory_ && memory_->status() == StreakStatus::ativo) return r;
  int64_t before = memory_ ? memory_->currentStreak : 0;
  r.status =
      (r.newStreak == 1 && before > 1) ? StreakUpdateStatus::reset : StreakUpdateStatus::updated;
  r.failed = false;
  return r;
}

// Must run after promote, which compares the reply with the old memory copy that is overwritten
// here. The activity date is the device's current instant, so a positive count reads as ativo for
// the rest of the study day.
void StreakService::apply(const StreakResult& r, const std::string& userId) {
  DateTime now = DateTime::now();
  cache_.save(r.newStreak, now, userId);
  memory_ = StreakData{r.newStreak, now, now};
  UserProfileService::instance().updateStreakInMemory(r.newStreak);
  StreakNotifier::instance().setValue(memory_);
  if (r.shouldShowDialog()) pendingCelebration_ = r;
}

Task<StreakResult> StreakService::activateStreak() {
  auto uid = profile_backend::currentUserId();
  if (!uid) co_return StreakResult::fromCache(0);
  // Today is already recorded, so no request is made and the result carries no XP and no dialog.
  if (memory_ && memory_->status() == StreakStatus::ativo)
    co_return StreakResult::fromCache(memory_->currentStreak);
  try {
    SupabaseClient* client = profile_backend::client();
    if (!client) throw std::runtime_error("no backend");
    std::string name = "update_daily_streak";
    nlohmann::json reply = co_await client->rpc(name);
    if (!reply.is_object()) throw RecordFormatError("update_daily_streak: not a map");
    // The account can change while the reply is awaited; applying it then would store one
    // student's streak under another's session.
    if (profile_backend::currentUserId() != uid) throw std::runtime_error("account changed");
    StreakResult r = promote(StreakResult::fromSupabase(profile_backend::ordered(reply)));
    apply(r, *uid);
    // Told after apply, so listeners find the new streak in place. An alreadyUpdated reply with no
    // XP moved nothing and is not announced.
    if (r.xpGained != 0 || r.status != StreakUpdateStatus::alreadyUpdated)
      LedgerFeed::instance().credited();
    co_return r;
  } catch (const std::exception& e) {
    debugLog("🔥 StreakService.activateStreak falhou: {}", e.what());
  }
  // A failure keeps the last known count, or 0, and sets failed so the caller can tell it from a
  // real answer.
  co_return StreakResult::fromCache(memory_ ? memory_->currentStreak : 0, true);
}

// Nothing is awaited between reading the user id and applying the result, so the id stays current
// and needs no second check. An unusable value gives an empty result and leaves the streak as it
// was.
Task<std::optional<StreakResult>> StreakService::adoptServerResult(nlohmann::json value) {
  auto uid = profile_backend::currentUserId();
  if (!value.is_object() || !uid) co_return std::nullopt;
  try {
    StreakResult r = promote(StreakResult::fromSupabase(profile_backend::ordered(value)));
    apply(r, *uid);
    if (r.xpGained != 0 || r.status != StreakUpdateStatus::alreadyUpdated)
      LedgerFeed::instance().credited();
    co_return r;
  } catch (const std::exception& e) {
    debugLog("🔥 StreakService.adoptServerResult: {}", e.what());
  }
  co_return std::nullopt;
}

// Reads without publishing: a disk copy found here is returned but not placed in memory or sent to
// the notifier.
Task<std::optional<StreakData>> StreakService::getStreakNoNetwork() {
  if (memory_) co_return memory_;
  auto uid = profile_backend::currentUserId();
  if (!uid) co_return std::nullopt;
  co_return cache_.get(*uid);
}

Task<void> StreakService::clearCache(std::optional<std::string> userIdOverride) {
  memory_.reset();
  loaded_ = false;
  pendingCelebration_.reset();
  ++generation_;
  // The load is detached before it is failed, so a waiter that resumes at once finds no load to
  // join. Its late reply is then stopped by the raised generation_.
  if (auto load = std::exchange(startupLoad_, nullptr); load && !load->isCompleted())
    load->failWith(AppException("streak_cleared", "Sessão encerrada durante o fetch"));
  // At sign-out the session may already be gone, hence the override. With no id from either
  // source, no disk copy is removed.
  auto target = userIdOverride ? userIdOverride : profile_backend::currentUserId();
  if (target) cache_.clear(*target);
  co_return;
}

}  // namespace pexaro
