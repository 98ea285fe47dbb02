/*
 * Counts the seconds a supervised student spends in the foreground, reports them in chunks and
 * raises a flag when the daily limit is reached. sync() starts, updates or stops the count from
 * the guardian status; a timer gathers elapsed time into pending_, and flush() sends it and takes
 * the day's total and limit from the reply. The flag is judged on the total plus pending_, so
 * unsent time counts too. stop() raises the generation, which makes replies from an earlier run
 * harmless to the next.
 */
#include "core/user/guardian/usage_tracker.h"

#include <algorithm>
#include <chrono>

#include "core/log/log.h"
#include "core/supabase/supabase_client.h"
#include "core/time/clock.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/utils/study_day.h"

namespace pexaro {

namespace {

constexpr auto kTick = std::chrono::seconds(30);
constexpr int64_t kFlushAt = 300;
// With a tick every 30 s, pending_ is normally below 330 when it passes 300, so one chunk takes it
// all. A backlog of 700 leaves 370, which the next tick sends on.
constexpr int64_t kMaxChunk = 330;

UsageTracker* gUsageOverride = nullptr;

std::optional<int64_t> intOf(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return std::nullopt;
  if (it->is_number_float()) return static_cast<int64_t>(it->get<double>());
  return it->get<int64_t>();
}

}  // namespace

UsageTracker::Deps UsageTracker::defaultDeps() {
  Deps d;
  // Taken once, when the tracker is built; a guardian override set later does not reach it.
  d.guardian = &GuardianStatusService::instance();
  d.rpc = [](std::string name, nlohmann::json params) {
    return SupabaseClient::instance().rpc(std::move(name), std::move(params));
  };
  d.todayIso = [] { return StudyDay::todayIso(); };
  return d;
}

UsageTracker& UsageTracker::instance() {
  if (gUsageOverride) return *gUsageOverride;
  static UsageTracker* tracker = new UsageTracker(defaultDeps());
  return *tracker;
}

void UsageTracker::setInstanceForTesting(UsageTracker* tracker) {
  gUsageOverride = tracker;
}

UsageTracker::UsageTracker(Deps deps) : deps_(std::move(deps)) {}

UsageTracker::~UsageTracker() {
  *alive_ = false;
}

bool UsageTracker::linked() const {
  return deps_.guardian && deps_.guardian->supervised();
}

std::optional<int64_t> UsageTracker::statusLimitSeconds() const {
  if (!deps_.guardian) return std::nullopt;
  auto c = deps_.guardian->controls();
  if (!c || !c->dailyLimitMinutes) return std::nullopt;
  return static_cast<int64_t>(*c->dailyLimitMinutes) * 60;
}

void UsageTracker::setLimitReached(bool value) {
  // Listeners hear only of changes, not of every tick.
  if (limitReached_ == value) return;
  limitReached_ = value;
  notifyListeners();
}

void UsageTracker::sync() {
  const bool isLinked = linked();
  if (isLinked && !running_) {
    // supervised() is true only while a status is held, so the dereference has a value.
    used_ = deps_.guardian->status()->usageTodaySeconds;
    limit_ = statusLimitSeconds();
    day_ = deps_.todayIso();
    start();
  } else if (!isLinked && running_) {
    stop();
  } else if (isLinked && running_) {
    // While running, only the limit is taken over: used_ and pending_ hold the count kept since
    // the start.
    limit_ = statusLimitSeconds();
    evaluate();
  }
}

void UsageTracker::start() {
  running_ = true;
  foregroundStartMs_ = Clock::instance().nowMs();
  timer_.startPeriodic(kTick, [this] { tick(); });
  evaluate();
}

void UsageTracker::stop() {
  running_ = false;
  ++generation_;
  timer_.cancel();
  foregroundStartMs_.reset();
  // Seconds not yet sent are discarded with the run.
  pending_ = 0;
  setLimitReached(false);
}

void UsageTracker::reset() {
  if (running_) stop();
  used_ = 0;
  limit_.reset();
}

void UsageTracker::collect() {
  if (!foregroundStartMs_) return;
  const int64_t now = Clock::instance().nowMs();
  // Whole seconds are added, so 30,900 ms gives 30; a clock set back gives 0 instead of a negative
  // amount.
  pending_ += std::max<int64_t>(0, (now - *foregroundStartMs_) / 1000);
  // Moving the start forward keeps the same stretch from being counted twice.
  foregroundStartMs_ = now;
}

void UsageTracker::evaluate() {
  if (!running_ || !limit_) {
    setLimitReached(false);
    return;
  }
  // Meeting the limit exactly counts: 2,400 used plus 300 pending reaches 2,700.
  setLimitReached(used_ + pending_ >= *limit_);
}

void UsageTracker::tick() {
  const std::string today = deps_.todayIso();
  // This must run before collect(): the unsent seconds and the stretch since the last collection
  // would otherwise be added to the new day.
  if (today != day_) {
    day_ = today;
    used_ = 0;
    pending_ = 0;
    if (foregroundStartMs_) foregroundStartMs_ = Clock::instance().nowMs();
  }
  collect();
  evaluate();
  if (pending_ >= kFlushAt) spawn(flush());
}

Task<void> UsageTracker::flush() {
  if (pending_ <= 0) co_return;
  const int64_t chunk = std::min(pending_, kMaxChunk);
  // Taken off before the wait, so a flush started meanwhile cannot send the same seconds; a failed
  // call puts them back.
  pending_ -= chunk;
  const int64_t generation = generation_;
  auto alive = alive_;
  nlohmann::json reply;
  try {
    nlohmann::json params{{"p_seconds", chunk}};
    reply = co_await deps_.rpc("me_usage_ping", std::move(params));
  } catch (const std::exception& e) {
    debugLog("⚠️ UsageTracker ping: {}", e.what());
    // After a stop, pending_ belongs to a later run, so the chunk is not returned to it.
    if (*alive && generation == generation_) pending_ += chunk;
    co_return;
  }
  // Late replies after a stop or reset change nothing: a stopped tracker never reports a limit.
  if (!*alive || generation != generation_ || !reply.is_object()) co_return;
  auto tracked = reply.find("tracked");
  // The server is not tracking this account, so the held guardian status may be out of date;
  // forcing the refresh gets past its freshness window.
  if (tracked == reply.end() || !tracked->is_boolean() || !tracked->get<bool>()) {
    if (deps_.guardian)
      spawn([](GuardianStatusService* g) -> Task<void> {
        co_await g->refresh(true);
      }(deps_.guardian));
    co_return;
  }
  // The reply's total replaces used_ and is not added to it. A missing total keeps the old one,
  // but a missing limit clears limit_.
  if (auto used = intOf(reply, "used_seconds")) used_ = *used;
  limit_ = intOf(reply, "limit_seconds");
  evaluate();
}

void UsageTracker::didChangeAppLifecycleState(AppLifecycleState state) {
  if (!running_) return;
  switch (state) {
    case AppLifecycleState::resumed: {
      // Counting restarts now, so time in the background is left out. The sync after the refresh
      // picks up a link or limit that changed meanwhile.
      foregroundStartMs_ = Clock::instance().nowMs();
      auto alive = alive_;
      spawn([](UsageTracker* self, std::shared_ptr<bool> alive) -> Task<void> {
        if (self->deps_.guardian) co_await self->deps_.guardian->refresh(false);
        if (*alive) self->sync();
      }(this, alive));
      break;
    }
    case AppLifecycleState::inactive:
    case AppLifecycleState::hidden:
    case AppLifecycleState::paused:
      // Several of these states may follow one another. The first collects and clears the start,
      // so the next finds no stretch to add.
      collect();
      foregroundStartMs_.reset();
      spawn(flush());
      break;
    case AppLifecycleState::detached:
      break;
  }
}

}  // namespace pexaro
