#pragma once
// The state behind one profile page: the document (a kept copy at once, newer copies as they
// come), the performance breakdown and XP comparison below the fold, follows and mission claims
// applied once the backend confirms them.

#include <cstdint>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/user/profile/models/performance_breakdown.h"
#include "features/user/profile/models/profile_showcase.h"
#include "features/user/profile/models/xp_comparison.h"

namespace pexaro {

class ProfileController : public ChangeNotifier {
 public:
  ProfileController() = default;
  ~ProfileController() override { life_.invalidate(); }

  Task<void> loadOwnProfile(bool forceRefresh = false);
  Task<void> loadProfile(std::string username, bool forceRefresh = false);
  Task<void> refresh();
  Task<void> revalidate();
  Task<void> toggleFollow();
  Task<void> claimMission(std::string code);
  void consumeClaimReward();
  void dispose();

  bool loading = true;
  bool followBusy = false;
  std::optional<std::string> error;
  ShowcasePtr showcase;
  std::optional<PerformanceBreakdown> breakdown;
  std::optional<XpComparisonData> xpComparison;
  std::optional<std::string> claimingCode;
  std::optional<int64_t> pendingClaimReward;
  std::optional<std::string> username;

 private:
  void notify();
  void apply(ShowcasePtr document);
  void onFresh(ShowcasePtr document);
  void loadBelowFold(ShowcasePtr document);

  bool disposed_ = false;
  // Each document load takes a number; only the newest one may set the page.
  uint64_t loadSeq_ = 0;
  LifetimeToken life_;
};

}  // namespace pexaro
