#pragma once
// The league services' place in the rest of the app: the Today page's all-time boards read
// RankingService, and signing out forgets the boards, the overtake flags and the summary.

#include <optional>

#include "features/pages/liga/models/ranking_data.h"
#include "features/pages/today/services/today_sources.h"

namespace pexaro {

// The Today page's form of a board.
LeagueBoard todayBoardOf(const RankingData& board);

void installLigaTodaySource();
void installLigaSignOutHook();

}  // namespace pexaro
