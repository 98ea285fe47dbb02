#pragma once
// Offline-first saving of focus sessions: the device copy first, then the upload with an 8 s
// limit; a session that fails in transit waits on the pending list for the next retry, one the
// backend refuses for good leaves the device with its reason in Portuguese.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/timer/models/timer_session_entry.h"
#include "features/screens/timer/services/timer_cache_service.h"
#include "features/screens/timer/services/timer_supabase_service.h"

namespace pexaro {

// Who must hear that the backend's session rows changed (the focus summaries' caches, the study
// cycle, the next action). Process-wide; the summaries' services subscribe when they exist.
class TimerSyncEvents {
 public:
  static TimerSyncEvents& instance();
  // Uploads accepted or refused, a backend delete done: the focus summaries are stale.
  ChangeNotifier& sessionsChanged() { return sessionsChanged_; }
  // An accepted session linked to the study cycle.
  ChangeNotifier& studyLinkedSaved() { return studyLinkedSaved_; }

 private:
  TimerSyncEvents() = default;
  ChangeNotifier sessionsChanged_;
  ChangeNotifier studyLinkedSaved_;
};

class TimerSyncService {
 public:
  static constexpr std::chrono::milliseconds kUploadTimeout{8000};

  Task<SessionSaveOutcome> saveSession(TimerSessionEntry session);
  Task<SessionSaveOutcome> updateSession(TimerSessionEntry session);
  // False when the device copy could not be removed or the backend delete failed.
  Task<bool> deleteSession(std::string id);
  std::vector<TimerSessionEntry> getSessions() { return cache_.getSessions(); }
  Task<void> retryPendingUploads();

  static std::string describeRejection(const std::optional<std::string>& message);

  // The pending list, per user: ids queued by one account never upload for another.
  std::vector<std::string> pendingIds();

 private:
  Task<SessionSaveOutcome> uploadOne(TimerSessionEntry session, bool removeOnReject);
  void addPending(const std::string& id);
  void removePending(const std::string& id);
  void storePending(const std::vector<std::string>& ids);
  void clearPending();

  TimerCacheService cache_;
  TimerSupabaseService remote_;
};

}  // namespace pexaro
