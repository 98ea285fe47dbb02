#include "features/screens/timer/services/timer_today_source.h"

#include <memory>
#include <optional>
#include <string>

#include "core/auth/auth_service.h"
#include "core/notify/change_notifier.h"
#include "core/utils/date_time.h"
#include "features/pages/today/services/today_sources.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/services/focus_dashboard_service.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "features/screens/timer/services/timer_style_service.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "features/screens/timer/services/user_activity_service.h"

namespace pexaro {

namespace {

class BeaconTimerSource : public TimerSource {
 public:
  BeaconTimerSource()
      : subscription_(TimerBeacon::instance().info().addListener([this] { notifyListeners(); })) {}

  std::optional<TimerRunningView> running() const override {
    const auto& info = TimerBeacon::instance().info().value();
    if (!info) return std::nullopt;
    TimerRunningView v;
    // A paused run's time stands still: its start is read as now minus the frozen time.
    v.startMs = info->isPaused && info->pausedElapsedMs
                    ? DateTime::now().epochMs() - *info->pausedElapsedMs
                    : info->startedAt.epochMs();
    v.label = info->label;
    v.paused = info->isPaused;
    return v;
  }

  std::optional<int64_t> clearTimeMs() const override {
    const auto& cleared = TimerBeacon::instance().lastClearedAt();
    if (!cleared) return std::nullopt;
    return cleared->epochMs();
  }

  std::optional<SavedTimerView> loadState() const override {
    auto snapshot = TimerStorageService().loadState();
    if (!snapshot) return std::nullopt;
    SavedTimerView v;
    v.startMs = snapshot->startedAt.epochMs();
    v.activityKey = snapshot->activity;
    v.paused = snapshot->isPaused;
    v.pausedElapsedMs = snapshot->pausedElapsedMs;
    return v;
  }

  std::string activityLabel(const std::string& key) const override {
    return UserActivityService::instance().resolve(key).label;
  }

 private:
  Subscription subscription_;
};

}  // namespace

void installTimerTodaySource() {
  TodaySources::install(std::make_unique<BeaconTimerSource>());
}

void resetTimerAccountState() {
  TimerBeacon::instance().clear();
  UserActivityService::instance().reset();
  TimerStyleService::instance().reload();
  FocusCockpitService::instance().reset();
  FocusDashboardService::instance().reset();
}

void installTimerSignOutHook() {
  AuthService::addSignOutHook("focus_timer", [] { resetTimerAccountState(); });
}

Task<void> retryPendingTimerUploads() {
  TimerSyncService sync;
  co_await sync.retryPendingUploads();
}

}  // namespace pexaro
