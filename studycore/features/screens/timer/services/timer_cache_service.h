#pragma once
// The device copy of every saved focus and break session, and the small timer preferences
// (Pomodoro lengths, last mode, recent tags). Stateless: all instances share the boxes.

#include <optional>
#include <string>
#include <vector>

#include "features/screens/timer/models/pomodoro_config.h"
#include "features/screens/timer/models/timer_session_entry.h"

namespace pexaro {

class TimerCacheService {
 public:
  static constexpr size_t kMaxSessions = 1000;
  static constexpr size_t kMaxRecentTags = 10;

  // A session that fails isStorable or whose id is stored already is ignored. Box errors reach
  // the caller.
  void addSession(const TimerSessionEntry& session);
  // Newest start first; any failure gives an empty list.
  std::vector<TimerSessionEntry> getSessions();
  // Replaces the record with the same id; nothing when that id is not stored.
  void updateSession(const TimerSessionEntry& session);
  void removeSession(const std::string& id);
  // Stores a session that is waiting to upload even when it fails isStorable (never overwrites).
  void keepForRetry(const TimerSessionEntry& session);
  bool containsSession(const std::string& id);

  // A non-empty id, a positive duration, a start not in the future and a save time at most 60 s
  // ahead of the device clock.
  static bool isStorable(const TimerSessionEntry& session);

  void saveRecentTags(const std::vector<std::string>& tags);
  std::vector<std::string> loadRecentTags();
  void saveConfig(const PomodoroConfig& config);
  std::optional<PomodoroConfig> loadConfig();
  void saveLastMode(const std::string& mode);
  std::optional<std::string> loadLastMode();
};

}  // namespace pexaro
