#pragma once
// The answer quality the user last chose, and the unlock state of the AI tutor (level 5 and
// whether its celebration was shown). Both keep memory per account, emptied at sign-out.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "features/screens/ai/services/ai_chat_service.h"

namespace pexaro {

class AiQualityStore {
 public:
  static AiQualityStore& instance();
  std::optional<std::string> load();
  void save(const std::string& id);
  static std::optional<AiQualityLevel> resolve(const std::vector<AiQualityLevel>& levels,
                                               const std::optional<std::string>& selectedId,
                                               const std::string& defaultId);
  void reset();

 private:
  std::optional<std::string> value_;
  bool read_ = false;
};

class AiUnlockService {
 public:
  static AiUnlockService& instance();
  static constexpr int64_t kRequiredLevel = 5;
  int64_t currentLevel() const;
  bool isUnlocked() const { return currentLevel() >= kRequiredLevel; }
  bool shouldCelebrate();
  void markCelebrated();
  void reset() { celebrated_.clear(); }

 private:
  std::map<std::string, bool> celebrated_;
};

// The signed-in user's id, or none.
std::optional<std::string> aiCurrentUserId();

}  // namespace pexaro
