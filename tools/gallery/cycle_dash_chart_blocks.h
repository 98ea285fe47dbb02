#pragma once
// Gallery pages of the cycle dashboard's charts (blocks "cycle-dash-…") in their dashboard cards,
// over a student's realistic weeks, groups, intents, deadlines and subjects, and their empty
// states.

#include <memory>
#include <string>
#include <vector>

#include "gallery_blocks.h"

namespace pexaro::gallery {

const std::vector<BlockInfo>& cycleDashChartBlocks();
// nullptr for a name that is not one of these blocks.
std::unique_ptr<Gtk::Widget> buildCycleDashChartBlock(const std::string& name);

}  // namespace pexaro::gallery
