#pragma once
// A page that takes the whole window, opened over the current screen like a full-screen dialog.

#include <gtkmm/box.h>

#include "core/router/router.h"

namespace pexaro {

class ExportPage : public Gtk::Box {
 public:
  explicit ExportPage(Gtk::Orientation orientation = Gtk::ORIENTATION_VERTICAL)
      : Gtk::Box(orientation) {}
  // Opens `page` (managed) over `context`'s window; completes when it is closed.
  static PushResult present(Gtk::Widget& context, ExportPage& page);
  void close();

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
};

}  // namespace pexaro
