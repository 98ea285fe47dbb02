#pragma once
// The daily streak: the backend owns the count ("user_streaks", "update_daily_streak"); the
// client keeps a per-user copy ("streak_v3_" + id), reads today's status on the Brasília study
// calendar, records study days and keeps one pending celebration.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/async/completer.h"
#include "core/async/task.h"
#include "core/models/json_kinds.h"
#include "core/notify/value_notifier.h"
#include "core/utils/date_time.h"

namespace pexaro {

enum class StreakStatus { ativo, inativo, desativado };
enum class StreakUpdateStatus { updated, alreadyUpdated, reset };

const char* streakUpdateStatusWire(StreakUpdateStatus status);

struct StreakData {
  int64_t currentStreak = 0;
  DateTime lastActivityDate;
  DateTime fetchedAt;

  // On the study calendar: the last activity's instant read on the Brasília wall clock.
  StreakStatus status() const;
  int64_t displayStreak() const { return status() == StreakStatus::desativado ? 0 : currentStreak; }

  // All three keys required; throws RecordFormatError otherwise.
  static StreakData fromJson(const Json& map);
  Json toJson() const;
  bool operator==(const StreakData&) const = default;
};

// The Brasília calendar day an instant falls on, as days since 1970-01-01.
int64_t brasiliaDayOf(const DateTime& instant);

struct StreakResult {
  StreakUpdateStatus status = StreakUpdateStatus::alreadyUpdated;
  int64_t newStreak = 0;
  int64_t xpGained = 0;
  bool hasBonus = false;
  int64_t bonusValue = 0;
  bool failed = false;

  static StreakResult fromSupabase(const Json& map);
  static StreakResult fromCache(int64_t streak, bool failed = false);
  bool shouldShowDialog() const {
    return status == StreakUpdateStatus::updated || status == StreakUpdateStatus::reset;
  }
  std::string toString() const;
  bool operator==(const StreakResult&) const = default;
};

class StreakCacheService {
 public:
  static constexpr const char* kDiskPrefix = "streak_v3_";
  void save(int64_t streak, const DateTime& lastActivityDate, const std::string& userId) const;
  // A lost streak that still shows its count is rewritten as 0.
  std::optional<StreakData> get(const std::string& userId) const;
  void clear(const std::string& userId) const;
};

class StreakNotifier : public ValueNotifier<std::optional<StreakData>> {
 public:
  static StreakNotifier& instance();
  int64_t displayStreak(int64_t fallback) const {
    return value() ? value()->displayStreak() : fallback;
  }
};

class StreakService {
 public:
  static StreakService& instance();

  Task<std::optional<StreakData>> initializeOnSplash();
  Task<StreakResult> activateStreak();
  // `value` is the "streak" object of another procedure's reply.
  Task<std::optional<StreakResult>> adoptServerResult(nlohmann::json value);
  Task<std::optional<StreakData>> getStreakNoNetwork();
  Task<void> clearCache(std::optional<std::string> userIdOverride = std::nullopt);

  const std::optional<StreakResult>& pendingCelebration() const { return pendingCelebration_; }
  void clearPendingCelebration() { pendingCelebration_.reset(); }
  // Takes the pending celebration and clears it.
  std::optional<StreakResult> takePendingCelebration() {
    return std::exchange(pendingCelebration_, std::nullopt);
  }
  const std::optional<StreakData>& memoryCopy() const { return memory_; }

  void resetForTesting();

 private:
  using Load = Completer<std::optional<StreakData>>;
  StreakService() = default;
  static Task<void> runStartupLoad(std::shared_ptr<Load> load, std::string userId,
                                   std::uint64_t generation);
  StreakResult promote(StreakResult result) const;
  void apply(const StreakResult& result, const std::string& userId);

  StreakCacheService cache_;
  std::optional<StreakData> memory_;
  bool loaded_ = false;
  std::shared_ptr<Load> startupLoad_;
  std::optional<StreakResult> pendingCelebration_;
  std::uint64_t generation_ = 0;
};

}  // namespace pexaro
