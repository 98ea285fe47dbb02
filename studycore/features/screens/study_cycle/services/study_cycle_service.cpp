#include "features/screens/study_cycle/services/study_cycle_service.h"

#include <chrono>

#include "core/auth/auth_service.h"
#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"
#include "core/user/streak_service.h"
#include "features/screens/study_cycle/dashboard/services/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/models/study_cycle_readers.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"

namespace pexaro {

namespace {

constexpr int64_t kCycleStateFreshMs = 300'000;
constexpr int64_t kCycleBlocksFreshMs = 60'000;
constexpr int64_t kCycleWindowsFreshMs = 300'000;

int64_t cycleNowMs() {
  return Clock::instance().nowMs();
}

bool cycleYounger(const std::optional<int64_t>& at, int64_t ms) {
  return at && cycleNowMs() - *at < ms;
}

bool cycleSameDay(const DateTime& a, const DateTime& b) {
  CivilDateTime x = a.toLocal().fields(), y = b.toLocal().fields();
  return x.year == y.year && x.month == y.month && x.day == y.day;
}

}  // namespace

StudyCycleService& StudyCycleService::instance() {
  static StudyCycleService& service = []() -> StudyCycleService& {
    static StudyCycleService s;
    // One account's cycle never shows under the next one.
    AuthService::addSignOutHook("study_cycle", [] { s.reset(); });
    return s;
  }();
  return service;
}

std::optional<std::string> StudyCycleService::userId() const {
  if (!SupabaseClient::hasInstance()) return std::nullopt;
  auto user = SupabaseClient::instance().auth().currentUser();
  if (!user) return std::nullopt;
  return user->id;
}

Task<Json> StudyCycleService::call(std::string name, Json params) {
  std::optional<std::string> retryCode;
  try {
    co_return Json(co_await SupabaseClient::instance().rpc(name, nlohmann::json(params)));
  } catch (const PostgrestException& e) {
    if (e.code() != "40P01" && e.code() != "40001") throw;
    retryCode = e.code();
  }
  debugLog("↻ {}: {}, tentando de novo", name, *retryCode);
  co_await delay(std::chrono::milliseconds(150));
  co_return Json(co_await SupabaseClient::instance().rpc(name, nlohmann::json(params)));
}

Task<Json> StudyCycleService::rpc(std::string name, Json params) {
  if (!userId()) throw StudyCycleException("not_authenticated");
  std::optional<std::string> refusal;
  try {
    co_return co_await call(name, std::move(params));
  } catch (const PostgrestException& e) {
    if (e.code() != "P0001") {
      debugLog("❌ {}: {}", name, e.message());
      throw;
    }
    refusal = e.message();
  }
  throw StudyCycleException::fromRefusal(*refusal);
}

Task<std::shared_ptr<const StudyCycleState>> StudyCycleService::getState(bool force) {
  if (!force && stateNotifier.value() && cycleYounger(stateFetchedAt_, kCycleStateFreshMs))
    co_return stateNotifier.value();
  if (!stateInFlight_) {
    stateInFlight_.emplace(fetch(force), [this] { stateInFlight_.reset(); });
  }
  auto flight = *stateInFlight_;
  co_return co_await flight;
}

Task<std::shared_ptr<const StudyCycleState>> StudyCycleService::fetch(bool force) {
  auto uid = userId();
  if (!uid) co_return nullptr;
  if (!force && !stateNotifier.value()) {
    if (auto disk = readDiskCache(*uid, false)) {
      stateNotifier.setValue(disk);
      spawn(fetchRemote(*uid));
      co_return disk;
    }
  }
  co_return co_await fetchRemote(*uid);
}

Task<std::shared_ptr<const StudyCycleState>> StudyCycleService::fetchRemote(std::string uid) {
  const uint64_t generation = generation_;
  std::string failure;
  try {
    auto held = stateNotifier.value();
    Json params = Json::object();
    if (held && held->fp) params["p_known_fp"] = *held->fp;
    Json reply = co_await call("get_study_cycle_state", params);
    if (generation != generation_) co_return nullptr;
    if (!reply.is_object()) throw RecordFormatError("reply is not an object");
    if (const Json* u = cycle_read::at(reply, "unchanged");
        u && u->is_boolean() && u->get<bool>()) {
      if (auto now = stateNotifier.value()) {
        stateFetchedAt_ = cycleNowMs();
        co_return now;
      }
      reply = co_await call("get_study_cycle_state", Json::object());
      if (generation != generation_) co_return nullptr;
      if (!reply.is_object()) throw RecordFormatError("reply is not an object");
    }
    auto state = std::make_shared<const StudyCycleState>(StudyCycleState::fromJson(reply));
    stateFetchedAt_ = cycleNowMs();
    stateNotifier.setValue(state);
    writeDiskCache(uid, *state);
    co_return state;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  debugLog("❌ getState: {}", failure);
  if (generation != generation_) co_return nullptr;
  auto held = stateNotifier.value();
  if (!held) held = readDiskCache(uid, true);
  if (held) stateNotifier.setValue(held);
  co_return held;
}

std::shared_ptr<const StudyCycleState> StudyCycleService::readDiskCache(const std::string& uid,
                                                                        bool allowStale) {
  try {
    auto& store = PreferencesStore::instance();
    auto text = store.getString(stateKey(uid));
    if (!text) return nullptr;
    std::optional<int64_t> at;
    if (!allowStale) {
      at = store.getInt(stateTimeKey(uid));
      if (!at || cycleNowMs() - *at > kCycleStateFreshMs) return nullptr;
    }
    Json j = Json::parse(*text, nullptr, false);
    if (!j.is_object()) return nullptr;
    auto state = std::make_shared<const StudyCycleState>(StudyCycleState::fromJson(j));
    if (at) stateFetchedAt_ = at;
    return state;
  } catch (const std::exception& e) {
    debugLog("❌ study cycle disk copy: {}", e.what());
    return nullptr;
  }
}

void StudyCycleService::writeDiskCache(const std::string& uid, const StudyCycleState& state) {
  try {
    auto& store = PreferencesStore::instance();
    store.setString(stateKey(uid), state.toJson().dump());
    store.setInt(stateTimeKey(uid), cycleNowMs());
  } catch (const std::exception& e) {
    debugLog("❌ study cycle disk copy: {}", e.what());
  }
}

Task<std::shared_ptr<const StudyCycleToday>> StudyCycleService::getToday(bool force) {
  auto held = todayNotifier.value();
  if (!force && held && cycleYounger(todayFetchedAt_, kCycleBlocksFreshMs) &&
      cycleSameDay(held->today, DateTime::now()))
    co_return held;
  if (!todayInFlight_) todayInFlight_.emplace(fetchToday(), [this] { todayInFlight_.reset(); });
  auto flight = *todayInFlight_;
  co_return co_await flight;
}

Task<std::shared_ptr<const StudyCycleToday>> StudyCycleService::fetchToday() {
  if (!userId()) co_return nullptr;
  const uint64_t generation = generation_;
  std::string failure;
  try {
    Json reply = co_await call("get_study_cycle_today", Json::object());
    if (generation != generation_) co_return nullptr;
    auto today = std::make_shared<const StudyCycleToday>(StudyCycleToday::fromJson(reply));
    todayFetchedAt_ = cycleNowMs();
    todayNotifier.setValue(today);
    co_return today;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  debugLog("❌ getToday: {}", failure);
  if (generation != generation_) co_return nullptr;
  co_return todayNotifier.value();
}

Task<std::shared_ptr<const StudyCycleRoundBlocks>> StudyCycleService::getWeekBlocks(bool force) {
  if (!force && blocksNotifier.value() && cycleYounger(blocksFetchedAt_, kCycleBlocksFreshMs))
    co_return blocksNotifier.value();
  if (!blocksInFlight_) blocksInFlight_.emplace(fetchBlocks(), [this] { blocksInFlight_.reset(); });
  auto flight = *blocksInFlight_;
  co_return co_await flight;
}

Task<std::shared_ptr<const StudyCycleRoundBlocks>> StudyCycleService::fetchBlocks() {
  if (!userId()) co_return nullptr;
  const uint64_t generation = generation_;
  std::string failure;
  try {
    Json reply = co_await call("get_study_cycle_round_blocks", Json::object());
    if (generation != generation_) co_return nullptr;
    auto blocks =
        std::make_shared<const StudyCycleRoundBlocks>(StudyCycleRoundBlocks::fromJson(reply));
    blocksFetchedAt_ = cycleNowMs();
    blocksNotifier.setValue(blocks);
    co_return blocks;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  debugLog("❌ getWeekBlocks: {}", failure);
  if (generation != generation_) co_return nullptr;
  co_return blocksNotifier.value();
}

Task<std::vector<StudyWindow>> StudyCycleService::getWindows(bool force) {
  if (!force && windowsNotifier.value() && cycleYounger(windowsFetchedAt_, kCycleWindowsFreshMs))
    co_return *windowsNotifier.value();
  if (!windowsInFlight_)
    windowsInFlight_.emplace(fetchWindows(), [this] { windowsInFlight_.reset(); });
  auto flight = *windowsInFlight_;
  co_return co_await flight;
}

Task<std::vector<StudyWindow>> StudyCycleService::fetchWindows() {
  auto uid = userId();
  if (!uid) co_return std::vector<StudyWindow>{};
  const uint64_t generation = generation_;
  std::string failure;
  try {
    // Filtered by the user as well: row security alone is not relied on.
    auto res = co_await SupabaseClient::instance()
                   .from("user_study_windows")
                   .select("*")
                   .eq("user_id", *uid)
                   .execute();
    if (generation != generation_) co_return std::vector<StudyWindow>{};
    std::vector<StudyWindow> out;
    if (res.data.is_array())
      for (const auto& row : res.data)
        if (row.is_object()) out.push_back(StudyWindow::fromJson(Json(row)));
    windowsFetchedAt_ = cycleNowMs();
    windowsNotifier.setValue(std::make_shared<const std::vector<StudyWindow>>(out));
    co_return out;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  debugLog("❌ getWindows: {}", failure);
  if (generation != generation_ || !windowsNotifier.value()) co_return std::vector<StudyWindow>{};
  co_return *windowsNotifier.value();
}

Task<std::optional<StudyCyclePriority>> StudyCycleService::getTopPriority() {
  auto fromState = [this]() -> std::optional<StudyCyclePriority> {
    auto s = stateNotifier.value();
    return s ? s->topPriority : std::nullopt;
  };
  if (cycleYounger(stateFetchedAt_, kCycleStateFreshMs)) co_return fromState();
  if (!userId()) co_return std::nullopt;
  std::string failure;
  try {
    Json reply = co_await call("get_study_cycle_top_priority", Json::object());
    if (reply.is_null()) co_return std::nullopt;
    co_return StudyCyclePriority::fromJson(reply);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  debugLog("❌ getTopPriority: {}", failure);
  co_return fromState();
}

Task<void> StudyCycleService::refreshBlocks() {
  blocksFetchedAt_.reset();
  todayFetchedAt_.reset();
  auto blocks = getWeekBlocks(true);
  auto today = getToday(true);
  co_await blocks;
  co_await today;
}

Task<void> StudyCycleService::invalidate() {
  stateFetchedAt_.reset();
  blocksFetchedAt_.reset();
  todayFetchedAt_.reset();
  spawn(StudyCycleDashboardService::instance().invalidate());
  co_await getState(true);
  co_await refreshBlocks();
}

void StudyCycleService::reset() {
  ++generation_;
  stateInFlight_.reset();
  todayInFlight_.reset();
  blocksInFlight_.reset();
  windowsInFlight_.reset();
  stateFetchedAt_.reset();
  blocksFetchedAt_.reset();
  todayFetchedAt_.reset();
  windowsFetchedAt_.reset();
  stateNotifier.setValue(nullptr);
  blocksNotifier.setValue(nullptr);
  todayNotifier.setValue(nullptr);
  windowsNotifier.setValue(nullptr);
}

void StudyCycleService::resetForTesting() {
  reset();
}

Task<StudyCreditResult> StudyCycleService::creditResult(Json reply) {
  if (!reply.is_object()) reply = Json::object();
  if (const Json* streak = cycle_read::objectOf(reply, "streak")) {
    try {
      co_await StreakService::instance().adoptServerResult(nlohmann::json(*streak));
    } catch (const std::exception& e) {
      debugLog("❌ study cycle streak: {}", e.what());
    }
  }
  co_return StudyCreditResult::fromJson(reply);
}

Task<StudyCreditResult> StudyCycleService::completeBlock(std::string blockId) {
  // Built before the await: g++ 12 cannot keep a braced list alive across a suspension.
  Json params = Json::object();
  params["p_block_id"] = blockId;
  params["p_minutes"] = nullptr;
  Json reply = co_await rpc("complete_study_block", std::move(params));
  co_await refreshBlocks();
  stateFetchedAt_.reset();
  spawn(getState(true));
  co_return co_await creditResult(std::move(reply));
}

}  // namespace pexaro
