#pragma once
// Age bracket of the account, birth-date reads and changes, and the features that unlock as the
// user grows older. The backend derives the bracket; the client only mirrors it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"

namespace pexaro {

enum class AgeBracket { under14, age14to15, age16to17, adult };

const char* ageBracketWire(AgeBracket bracket);
AgeBracket ageBracketFromWire(const std::optional<std::string>& text);

// Starts as the most restricted bracket until the backend says otherwise.
class AgeNotifier : public ChangeNotifier {
 public:
  static AgeNotifier& instance();
  AgeBracket value() const { return value_; }
  // Notifies once more even when the bracket stays the same.
  void update(AgeBracket bracket);
  void reset();

 private:
  AgeBracket value_ = AgeBracket::under14;
};

struct BirthDateInfo {
  AgeBracket bracket = AgeBracket::under14;
  int64_t changeCount = 0;
  int64_t cooldownDaysRemaining = 0;
  int64_t freeChangesLeft = 0;
  std::optional<int64_t> month;
  std::optional<int64_t> year;
  bool operator==(const BirthDateInfo&) const = default;
};

struct BirthDateUpdateResult {
  bool success = false;
  std::optional<std::string> errorCode;
  std::optional<int64_t> daysRemaining;
  std::optional<int64_t> freeChangesLeft;
  bool operator==(const BirthDateUpdateResult&) const = default;
};

struct UnlockCopy {
  std::string title;
  std::string body;
};

class AgeService {
 public:
  static AgeService& instance();

  Task<AgeBracket> syncOnStartup();
  Task<std::optional<BirthDateInfo>> getBirthDateInfo();
  Task<BirthDateUpdateResult> updateBirthDate(int64_t month, int64_t year);

  static std::string birthDateErrorMessage(const std::optional<std::string>& code,
                                           std::optional<int64_t> daysRemaining);
  static std::optional<UnlockCopy> unlockCopy(const std::vector<std::string>& keys);

  std::optional<std::vector<std::string>> consumePendingUnlocks();
  const std::optional<std::vector<std::string>>& pendingUnlocks() const { return pending_; }
  void resetForTesting() { pending_.reset(); }

 private:
  AgeService() = default;
  std::optional<std::vector<std::string>> pending_;
};

}  // namespace pexaro
