/*
 * Builds one gallery page for each entry of the cover catalogue and finds a page again by its
 * block name. The names are the shared prefix plus the cover's key, so the listing and the builder
 * have to agree on that prefix. A page stacks a caption, two cover views and a row of thumbnails
 * inside an overlay host, which is what the caller receives and owns.
 */
#include "profile_cover_blocks.h"

#include <gtkmm.h>

#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/user/profile/cover/profile_cover_view.h"
#include "features/user/profile/cover/profile_covers.h"

namespace pexaro::gallery {

namespace {

const char* kPrefix = "profile-cover-";

std::unique_ptr<Gtk::Widget> coverBlock(const ProfileCover& cover) {
  auto host = std::make_unique<OverlayHost>();
  auto* page = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 16);
  page->setPainter([](cairo_t* cr, double, double) {
    canvas::setColour(cr, Color(0xFF1A1A1A));
    cairo_paint(cr);
  });
  page->setPadding(EdgeInsets::all(24));
  auto caption = [&](const std::string& text) {
    auto* l = Gtk::make_managed<Gtk::Label>(text);
    l->set_xalign(0);
    page->box().pack_start(*l, Gtk::PACK_SHRINK);
  };
  caption(std::string(cover.title) + " — " + cover.description);
  // The hero's two heights; both play the intro once when shown.
  page->box().pack_start(
      *Gtk::make_managed<ProfileCoverView>(cover.key, Color(0xFF8B45A3), 220, 118.0 / 900),
      Gtk::PACK_SHRINK);
  auto* narrow = Gtk::make_managed<ProfileCoverView>(cover.key, Color(0xFF1E88E5), 156, 0.5);
  narrow->set_size_request(420, -1);
  narrow->set_halign(Gtk::ALIGN_START);
  page->box().pack_start(*narrow, Gtk::PACK_SHRINK);
  caption("Miniaturas: roxo, dourado e cinza");
  auto* thumbs = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  for (Color accent : {Color(0xFF8B45A3), Color(0xFFECC855), Color(0xFF808080)}) {
    auto* t = Gtk::make_managed<Gtk::DrawingArea>();
    t->set_size_request(200, 80);
    const std::string key = cover.key;
    // The handler holds its own copy of the key and colour, since it runs on later redraws, long
    // after this function has returned. The size is read at draw time, so the painting follows the
    // real allocation.
    t->signal_draw().connect([t, key, accent](const Cairo::RefPtr<Cairo::Context>& cr) {
      ProfileCoverPainter::paintThumbnail(cr->cobj(), t->get_allocated_width(),
                                          t->get_allocated_height(), key, accent);
      return true;
    });
    thumbs->pack_start(*t, Gtk::PACK_SHRINK);
  }
  page->box().pack_start(*thumbs, Gtk::PACK_SHRINK);
  host->setContent(*page);
  return host;
}

}  // namespace

const std::vector<BlockInfo>& profileCoverBlocks() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<BlockInfo> list = [] {
    std::vector<BlockInfo> out;
    for (const ProfileCover& c : ProfileCovers::all())
      out.push_back({kPrefix + std::string(c.key), "Capa: " + std::string(c.title)});
    return out;
  }();
  return list;
}

std::unique_ptr<Gtk::Widget> buildProfileCoverBlock(const std::string& name) {
  if (name.rfind(kPrefix, 0) != 0) return nullptr;
  // The prefix has 14 characters, so "profile-cover-abc" leaves "abc", which must equal a cover's
  // key exactly.
  const std::string key = name.substr(std::string(kPrefix).size());
  for (const ProfileCover& c : ProfileCovers::all())
    if (key == c.key) return coverBlock(c);
  return nullptr;
}

}  // namespace pexaro::gallery
