#pragma once
// State of the announcements screen: the cached list at once, a background refresh, a manual
// refresh at most once per 30 s, and the selected announcement of the wide layout.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/services/cache_service.h"
#include "features/screens/announcements/services/announcements_service.h"

namespace pexaro {

enum class AnnouncementsStatus { loading, success, error };

class AnnouncementsController : public ChangeNotifier {
 public:
  explicit AnnouncementsController(SupabaseClient* client = nullptr);
  ~AnnouncementsController() override;

  Task<void> init();
  Task<bool> refresh();
  Task<void> retry();
  void select(const AnnouncementModel& announcement);
  // No listener is called afterwards; replies still under way are dropped.
  void dispose();

  const std::vector<AnnouncementModel>& items() const { return items_; }
  AnnouncementsStatus status() const { return status_; }
  const std::optional<std::string>& errorMessage() const { return errorMessage_; }
  bool refreshing() const { return refreshing_; }
  const std::optional<AnnouncementModel>& selected() const { return selected_; }
  int64_t secondsUntilRefresh() const { return secondsUntilRefresh_; }
  bool isEmpty() const { return items_.empty() && status_ == AnnouncementsStatus::success; }

 private:
  void loadFromCache();
  Task<void> backgroundRefresh();
  Task<void> fetchFromBackend(bool silent);
  void notify();

  AnnouncementsService service_;
  CacheService cache_;
  std::vector<AnnouncementModel> items_;
  AnnouncementsStatus status_ = AnnouncementsStatus::loading;
  std::optional<std::string> errorMessage_;
  bool refreshing_ = false;
  std::optional<AnnouncementModel> selected_;
  int64_t secondsUntilRefresh_ = 0;
  // Order of fetches started, and of the newest one applied: an older reply never replaces a
  // newer one.
  uint64_t fetchesStarted_ = 0;
  uint64_t newestApplied_ = 0;
  bool disposed_ = false;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
