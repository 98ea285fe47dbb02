#pragma once
// The achievements screen's state: the list with progress, the category filter, loading and the
// error text. No GTK.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/user/achievements/models/achievement.h"

namespace pexaro {

class AchievementController : public ChangeNotifier {
 public:
  using Fetch = std::function<Task<std::vector<Achievement>>(bool forceRefresh)>;
  static constexpr const char* kLoadError = "Erro ao carregar conquistas.";

  // Reads through the achievement service unless another read is given.
  explicit AchievementController(Fetch fetch = {});
  ~AchievementController() override;

  // Loading shows again on every load; a failure keeps the old list and sets the error.
  Task<void> load(bool forceRefresh = false);
  void setFilter(AchievementCategory category);
  void dispose();

  const std::vector<Achievement>& achievements() const { return list_; }
  AchievementCategory filter() const { return filter_; }
  bool loading() const { return loading_; }
  const std::optional<std::string>& error() const { return error_; }
  bool disposed() const { return *disposed_; }

  std::vector<Achievement> unlocked() const;
  int unlockedCount() const;
  int totalCount() const { return static_cast<int>(list_.size()); }
  int64_t totalXpEarned() const;
  std::vector<Achievement> filtered() const;
  std::vector<Achievement> filteredSorted() const;

 private:
  Fetch fetch_;
  std::vector<Achievement> list_;
  AchievementCategory filter_ = AchievementCategory::all;
  bool loading_ = false;
  std::optional<std::string> error_;
  std::shared_ptr<bool> disposed_ = std::make_shared<bool>(false);
};

}  // namespace pexaro
