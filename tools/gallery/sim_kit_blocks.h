#pragma once
// Gallery pages of the mock-exam screens' parts (block names beginning "sim-").

#include <memory>
#include <string>
#include <vector>

#include "gallery_blocks.h"

namespace Gtk {
class Widget;
}

namespace pexaro::gallery {

const std::vector<BlockInfo>& simBlocks();
// nullptr for a name that is not one of these blocks.
std::unique_ptr<Gtk::Widget> buildSimBlock(const std::string& name);

}  // namespace pexaro::gallery
