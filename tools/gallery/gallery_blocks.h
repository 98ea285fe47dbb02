#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Gtk {
class Widget;
}

namespace pexaro::gallery {

struct BlockInfo {
  std::string name;
  std::string title;
};

// Every building block the gallery shows, in order.
const std::vector<BlockInfo>& blocks();

// The root of a block (an OverlayHost over a page), owned by the caller. nullptr for an unknown
// name. Blocks that show an overlay open it before returning.
std::unique_ptr<Gtk::Widget> buildBlock(const std::string& name);

// The small example screen of the screen author's guide.
std::unique_ptr<Gtk::Widget> buildExampleApp();

}  // namespace pexaro::gallery
