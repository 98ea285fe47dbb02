#pragma once
// Assembles the signed-in student's player card from the profile and what other services
// already hold in their caches; never fetches a leaderboard.

#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/user/profile/card/models/player_card.h"

namespace pexaro {

class PlayerCardController : public ChangeNotifier {
 public:
  ~PlayerCardController() override { life_.invalidate(); }
  Task<void> load();

  bool loading = true;
  std::optional<std::string> error;
  std::optional<PlayerCardData> data;

 private:
  LifetimeToken life_;
};

}  // namespace pexaro
