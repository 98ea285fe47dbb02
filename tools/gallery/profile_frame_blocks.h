#pragma once
// Gallery pages of the avatar frame rings (blocks "profile-frame-…"): each frame at the hero's
// two sizes and the picker's, spinning in, and at rest in three accents.

#include <memory>
#include <string>
#include <vector>

#include "gallery_blocks.h"

namespace pexaro::gallery {

const std::vector<BlockInfo>& profileFrameBlocks();
std::unique_ptr<Gtk::Widget> buildProfileFrameBlock(const std::string& name);

}  // namespace pexaro::gallery
