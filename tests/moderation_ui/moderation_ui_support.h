#pragma once
// A window in small for the moderation pages: an overlay host of a given width around a page,
// with the app's fonts and style sheet, rendered to PNG under build/test-output/moderation.

#include <gtkmm/offscreenwindow.h>

#include <filesystem>
#include <string>

#include "core/widgets/overlay_host.h"

namespace pexaro::test {

void prepareModerationLook();
std::filesystem::path moderationShotDir();

struct PageStage {
  Gtk::OffscreenWindow window;
  OverlayHost host;
  int width, height;
  PageStage(Gtk::Widget& page, int width, int height = 760);
  ~PageStage();
  // Runs the loop until the window's layout has come to rest in painted frames.
  void settle();
  // Renders the host once its entrances have ended and its layout has come to rest.
  void shot(const std::string& name);
  // Renders what is on screen now, mid-animation included.
  void shotNow(const std::string& name);
  bool hasText(std::string_view text);
  bool hasTextContaining(std::string_view fragment);
};

}  // namespace pexaro::test
