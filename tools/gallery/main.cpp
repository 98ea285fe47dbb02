// pexaro-gallery: every building block of the UI kit in one window.
//   pexaro-gallery                      interactive window
//   pexaro-gallery --render NAME OUT [WIDTH HEIGHT]
//                                       draws one block to a PNG (900 x 640) and exits
#include <gtkmm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/theme/app_fonts.h"
#include "gallery_blocks.h"

namespace {

// Returns false for an unknown name or when no pixbuf comes back, which main turns into exit code
// 1. The widget is drawn in an offscreen window, so nothing appears on the desktop.
bool renderBlock(const std::string& name, const std::string& out, int width, int height) {
  auto block = pexaro::gallery::buildBlock(name);
  if (!block) {
    std::fprintf(stderr, "unknown block: %s\n", name.c_str());
    return false;
  }
  Gtk::OffscreenWindow window;
  block->set_size_request(width, height);
  window.add(*block);
  window.show_all();
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  // Long enough for the 900 ms intros of the charts to end.
  Glib::signal_timeout().connect_once([] {}, 500);
  // The monotonic clock counts microseconds, so this is 1.2 s: the 900 ms intros plus 300 ms of
  // slack. The loop must keep iterating, since animations advance only while the main loop runs.
  const gint64 until = g_get_monotonic_time() + 1200000;
  while (g_get_monotonic_time() < until) Gtk::Main::iteration(false);
  auto pixbuf = window.get_pixbuf();
  window.remove();
  if (!pixbuf) return false;
  pixbuf->save(out, "png");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  pexaro::registerAppFonts(pexaro::defaultFontsDir());
  // argc 4 is program, flag, name and output; 6 adds width and height. Any other count, such as a
  // width without a height, falls through to the interactive window.
  if ((argc == 4 || argc == 6) && std::strcmp(argv[1], "--render") == 0) {
    int width = argc == 6 ? std::atoi(argv[4]) : 900;
    int height = argc == 6 ? std::atoi(argv[5]) : 640;
    // atoi yields 0 for text that is not a number, so "abc" is rejected here too.
    if (width <= 0 || height <= 0) {
      std::fprintf(stderr, "bad size\n");
      return 1;
    }
    // GTK must be initialised before the theme or any widget; no Gtk::Application does it on this
    // path.
    Gtk::Main kit;
    pexaro::installAppTheme();
    return renderBlock(argv[2], argv[3], width, height) ? 0 : 1;
  }
  auto app = Gtk::Application::create("br.com.pexaro.gallery");
  app->signal_activate().connect([app] {
    pexaro::installAppTheme();
    auto* window = new Gtk::ApplicationWindow(app);
    window->set_title("Pexaro — galeria do kit de interface");
    window->set_default_size(1100, 720);
    auto* paned = Gtk::make_managed<Gtk::Paned>(Gtk::ORIENTATION_HORIZONTAL);
    auto* list = Gtk::make_managed<Gtk::ListBox>();
    auto* stage = Gtk::make_managed<Gtk::Box>();
    // Keeps the shown block alive between activations. The shared_ptr makes the lambda copyable,
    // which a signal slot needs and a captured unique_ptr would prevent.
    auto current = std::make_shared<std::unique_ptr<Gtk::Widget>>();
    for (const auto& b : pexaro::gallery::blocks()) {
      auto* label = Gtk::make_managed<Gtk::Label>(b.title);
      label->set_xalign(0);
      label->set_margin_start(12);
      label->set_margin_end(12);
      label->set_margin_top(8);
      label->set_margin_bottom(8);
      // The widget name carries the block's key, which the row handler passes to buildBlock.
      label->set_name(b.name);
      list->append(*label);
    }
    list->signal_row_activated().connect([stage, current](Gtk::ListBoxRow* row) {
      auto* label = dynamic_cast<Gtk::Label*>(row->get_child());
      // Detach the old block first, because the assignment below destroys it.
      if (*current) stage->remove(**current);
      *current = pexaro::gallery::buildBlock(label->get_name());
      if (*current) {
        stage->pack_start(**current, Gtk::PACK_EXPAND_WIDGET);
        (*current)->show_all();
      }
    });
    paned->pack1(*list, false, false);
    paned->pack2(*stage, true, false);
    window->add(*paned);
    window->show_all();
  });
  return app->run(argc, argv);
}
