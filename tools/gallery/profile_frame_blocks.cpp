/*
 * Builds one gallery page for each avatar frame and maps block names of the form prefix plus frame
 * key back to those pages. A page shows the same frame six times: a row that varies the size under
 * one accent, then a row that varies the accent at one size. The rings get generated ids, and the
 * shared spin state is reset before they are created.
 */
#include "profile_frame_blocks.h"

#include <gtkmm.h>

#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/user/profile/widgets/showcase/avatar_frame_ring.h"

namespace pexaro::gallery {

namespace {

const char* kFramePrefix = "profile-frame-";

std::unique_ptr<Gtk::Widget> frameBlock(const AvatarFrameInfo& info) {
  // Has to come before the rings are made: their ids start again from "gallery-0" on each build,
  // so a page opened a second time uses the same ids as before.
  AvatarFrameRing::resetSpinsForTesting();
  auto host = std::make_unique<OverlayHost>();
  auto* page = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 16);
  page->setPainter([](cairo_t* cr, double, double) {
    canvas::setColour(cr, Color(0xFF1A1A1A));
    cairo_paint(cr);
  });
  page->setPadding(EdgeInsets::all(24));
  auto* caption = Gtk::make_managed<Gtk::Label>(std::string(info.label) + " — " + info.description);
  caption->set_xalign(0);
  page->box().pack_start(*caption, Gtk::PACK_SHRINK);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
  const Json avatar = Json::object();
  // The counter runs on through both rows: the sizes take "gallery-0" to "gallery-2" and the
  // accents "gallery-3" to "gallery-5", so no two rings on the page share an id.
  int n = 0;
  for (double size : {172.0, 116.0, 72.0})
    row->pack_start(
        *Gtk::make_managed<AvatarFrameRing>("gallery-" + std::to_string(n++), "Aluna", avatar, 1300,
                                            8, size, Color(0xFF26C6DA), info.frame),
        Gtk::PACK_SHRINK);
  page->box().pack_start(*row, Gtk::PACK_SHRINK);
  auto* accents = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
  for (Color accent : {Color(0xFF8B45A3), Color(0xFFECC855), Color(0xFF808080)})
    accents->pack_start(
        *Gtk::make_managed<AvatarFrameRing>("gallery-" + std::to_string(n++), "Aluna", avatar, 1300,
                                            8, 116, accent, info.frame),
        Gtk::PACK_SHRINK);
  page->box().pack_start(*accents, Gtk::PACK_SHRINK);
  host->setContent(*page);
  return host;
}

}  // namespace

const std::vector<BlockInfo>& profileFrameBlocks() {
  static const std::vector<BlockInfo> list = [] {
    std::vector<BlockInfo> out;
    for (const auto& f : avatarFrames())
      out.push_back({kFramePrefix + std::string(f.key), "Moldura: " + std::string(f.label)});
    return out;
  }();
  return list;
}

std::unique_ptr<Gtk::Widget> buildProfileFrameBlock(const std::string& name) {
  // Tests the start of the name and nothing else; an unknown key falls through the loop below to
  // nullptr.
  if (name.rfind(kFramePrefix, 0) != 0) return nullptr;
  const std::string key = name.substr(std::string(kFramePrefix).size());
  for (const auto& f : avatarFrames())
    if (key == f.key) return frameBlock(f);
  return nullptr;
}

}  // namespace pexaro::gallery
