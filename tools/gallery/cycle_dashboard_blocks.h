#pragma once
// Gallery pages of the cycle dashboard's cards (blocks "cycle-dash-…"): the week's pulse, the
// weekday clock, the heat map and the topic lists in their cards, laid out for the window's
// width; their empty states; and the story card the image export renders.

#include <memory>
#include <string>
#include <vector>

#include "gallery_blocks.h"

namespace pexaro::gallery {

const std::vector<BlockInfo>& cycleDashboardBlocks();
std::unique_ptr<Gtk::Widget> buildCycleDashboardBlock(const std::string& name);

}  // namespace pexaro::gallery
