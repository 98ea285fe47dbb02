#pragma once
// Gallery pages of the shared UI kit's components. Each page builds itself for the width of the
// window it lands in; a name ending in ":light" shows the light forms (dialog palette, reading
// mode bar) over a light page.

#include <memory>
#include <string>
#include <vector>

#include "gallery_blocks.h"

namespace pexaro::gallery {

const std::vector<BlockInfo>& kitBlocks();
std::unique_ptr<Gtk::Widget> buildKitBlock(const std::string& name);

}  // namespace pexaro::gallery
