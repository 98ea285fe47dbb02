/*
 * Keeps the achievements list and answers the screen's questions about it: filtered, sorted,
 * counted. load() awaits the fetch and setFilter() changes the category; both announce changes to
 * listeners, and the filter is applied when a list is asked for, not when it is stored. A shared
 * disposed flag lets a suspended load find out that the controller has gone.
 */
#include "features/user/achievements/controllers/achievement_controller.h"

#include <exception>
#include <utility>

#include "features/user/achievements/models/achievement_format.h"
#include "features/user/achievements/services/achievement_service.h"

namespace pexaro {

AchievementController::AchievementController(Fetch fetch) : fetch_(std::move(fetch)) {
  if (!fetch_)
    fetch_ = [](bool force) {
      return AchievementService::instance().fetchWithProgressChecked(force);
    };
}

AchievementController::~AchievementController() {
  *disposed_ = true;
}

Task<void> AchievementController::load(bool forceRefresh) {
  if (*disposed_) co_return;
  // The controller may be gone when the read ends: only the flag is touched then.
  auto disposed = disposed_;
  loading_ = true;
  error_.reset();
  notifyListeners();
  // The result waits in locals, so the list and the error stay untouched until the disposed check
  // below has passed.
  std::vector<Achievement> list;
  bool failed = false;
  try {
    list = co_await fetch_(forceRefresh);
  } catch (const std::exception&) {
    failed = true;
  }
  if (*disposed) co_return;
  if (failed)
    error_ = kLoadError;
  else
    list_ = std::move(list);
  loading_ = false;
  notifyListeners();
}

void AchievementController::setFilter(AchievementCategory category) {
  if (category == filter_) return;
  filter_ = category;
  notifyListeners();
}

void AchievementController::dispose() {
  *disposed_ = true;
}

std::vector<Achievement> AchievementController::unlocked() const {
  std::vector<Achievement> out;
  for (const auto& a : list_)
    if (a.isUnlocked) out.push_back(a);
  return out;
}

int AchievementController::unlockedCount() const {
  int n = 0;
  // isUnlocked counts as 0 or 1.
  for (const auto& a : list_) n += a.isUnlocked;
  return n;
}

int64_t AchievementController::totalXpEarned() const {
  int64_t sum = 0;
  // Adds the XP actually granted, not the reward on offer, and skips locked entries.
  for (const auto& a : list_)
    if (a.isUnlocked) sum += a.xpGranted;
  return sum;
}

std::vector<Achievement> AchievementController::filtered() const {
  return achievementsOfCategory(list_, filter_);
}

std::vector<Achievement> AchievementController::filteredSorted() const {
  std::vector<Achievement> out = filtered();
  sortAchievementsForScreen(out);
  return out;
}

}  // namespace pexaro
