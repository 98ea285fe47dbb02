#include "features/pages/liga/services/liga_today_source.h"

#include <memory>

#include "core/auth/auth_service.h"
#include "core/notify/change_notifier.h"
#include "core/user/user_profile_service.h"
#include "features/pages/liga/services/league_service.h"
#include "features/pages/liga/services/ranking_service.h"

namespace pexaro {
namespace {

LeagueBoardRow todayRowOf(const RankingEntry& e) {
  LeagueBoardRow r;
  r.position = e.position;
  r.name = e.displayName();
  r.username = e.username;
  r.xpLabel = e.xpLabel();
  r.isCurrentUser = e.isCurrentUser;
  return r;
}

class RankingServiceSource final : public RankingSource {
 public:
  Task<std::optional<LeagueBoard>> getRanking(std::string scope, bool forceRefresh) override {
    RankingService::Request request;
    request.forceRefresh = forceRefresh;
    request.period = "all";
    auto board = co_await RankingService::instance().getRanking(std::move(scope), request);
    if (!board) co_return std::nullopt;
    co_return todayBoardOf(*board);
  }
};

}  // namespace

LeagueBoard todayBoardOf(const RankingData& board) {
  LeagueBoard b;
  b.scope = board.scope;
  b.stateCode = board.stateCode;
  b.entries.reserve(board.entries.size());
  for (const auto& e : board.entries) b.entries.push_back(todayRowOf(e));
  if (board.currentUser) b.currentUser = todayRowOf(*board.currentUser);
  b.xpNextPosition = board.xpNextPosition;
  b.positionDelta = board.positionDelta;
  return b;
}

void installLigaTodaySource() {
  TodaySources::install(std::make_unique<RankingServiceSource>());
}

void installLigaSignOutHook() {
  AuthService::addSignOutHook("leagues", [] {
    RankingService::instance().clearCache();
    LeagueService::instance().clearCache();
  });
  // A changed profile (a new name, avatar, state, XP or ranking choice) makes the boards and the
  // summary stale; notifications that change nothing keep them.
  static std::string seen;
  static Subscription watch = UserProfileService::instance().addListener([] {
    auto p = UserProfileService::instance().currentProfile();
    if (!p) return;
    Json mark = p->toJson();
    mark.erase("_cached_at");
    mark.erase("updated_at");
    std::string now = mark.dump();
    if (now == seen) return;
    const bool first = seen.empty();
    seen = std::move(now);
    if (first) return;
    RankingService::instance().clearCache();
    LeagueService::instance().clearCache();
  });
}

}  // namespace pexaro
