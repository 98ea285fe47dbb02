#pragma once
// Gallery pages of the mock-exam statistics views, fed by the fixture replies of
// stats_fixtures.h: the statistics kit, the four charts and the exam views.

#include <memory>
#include <string>
#include <vector>

#include "gallery_blocks.h"

namespace pexaro::gallery {

const std::vector<BlockInfo>& statsBlocks();
// nullptr for a name that is not a statistics page.
std::unique_ptr<Gtk::Widget> buildStatsBlock(const std::string& name);

}  // namespace pexaro::gallery
