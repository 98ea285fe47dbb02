#pragma once
// Gallery pages of the profile covers (blocks "profile-cover-…"): each cover playing its intro at
// the hero's sizes, and its picker thumbnails in three accents.

#include <memory>
#include <string>
#include <vector>

#include "gallery_blocks.h"

namespace pexaro::gallery {

const std::vector<BlockInfo>& profileCoverBlocks();
// nullptr for a name that is not one of these blocks.
std::unique_ptr<Gtk::Widget> buildProfileCoverBlock(const std::string& name);

}  // namespace pexaro::gallery
