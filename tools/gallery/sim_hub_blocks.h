#pragma once
// Gallery pages of the mock-exam hub's hero, weekly challenge cards and weekly ranking (block
// names beginning "sim-hub").

#include <memory>
#include <string>
#include <vector>

#include "gallery_blocks.h"

namespace Gtk {
class Widget;
}

namespace pexaro {
struct IndividualStats;
struct WeeklyChallenges;
struct WeeklyRanking;
}  // namespace pexaro

namespace pexaro::gallery {

const std::vector<BlockInfo>& simHubBlocks();
// nullptr for a name that is not one of these blocks.
std::unique_ptr<Gtk::Widget> buildSimHubBlock(const std::string& name);

// The fixtures the pages show: a student four weeks into a streak, this week's two challenges in
// every state, and a ranking of twelve where the student stands outside the list.
IndividualStats hubSampleStats();
WeeklyChallenges hubSampleChallenges();
WeeklyChallenges hubStateChallenges();
WeeklyRanking hubSampleRanking();

}  // namespace pexaro::gallery
