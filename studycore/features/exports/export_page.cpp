/*
 * Opens a page as a dialog without insets or a practical size limit, and makes it request more
 * room than a window has so that it fills the space.
 */
#include "features/exports/export_page.h"

#include "core/theme/palette.h"
#include "core/widgets/overlay_host.h"

namespace pexaro {

PushResult ExportPage::present(Gtk::Widget& context, ExportPage& page) {
  auto* host = OverlayHost::of(context);
  // Without a host nothing takes ownership of the page, so it is deleted here and the caller must
  // not use it afterwards.
  if (!host) {
    delete &page;
    return PushResult();
  }
  DialogOptions o;
  o.barrier = palette::kBlack;
  o.maxWidth = 1 << 20;
  o.insetH = o.insetV = 0;
  o.maxHeightFraction = 1;
  page.show_all();
  return host->showDialog(page, o);
}

void ExportPage::close() {
  OverlayHost::closeModalOf(*this);
}

void ExportPage::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // The minimum of 1 lets the page follow a small window whatever its content needs; the natural 1
  // << 20 (1,048,576) asks for all the room there is.
  minimum = 1;
  natural = 1 << 20;
}

void ExportPage::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = 1;
  natural = 1 << 20;
}

void ExportPage::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
  minimum = 1;
  natural = 1 << 20;
}

}  // namespace pexaro
