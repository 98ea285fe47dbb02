#pragma once
// The command palette over the signed-in app: a search field, the matching destinations and the
// items made from the typed text, driven from the keyboard.

#include <functional>
#include <memory>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include "core/router/router.h"
#include "features/pages/home/command_palette_model.h"

namespace pexaro {

class ImplicitValue;
class Surface;
class WidgetTickerProvider;

class CommandPaletteView : public Gtk::Box {
 public:
  // `run` opens an item (after the palette closed); `close` closes the palette without one.
  CommandPaletteView(PaletteContext context, bool desktop, std::function<void(PaletteItem)> run,
                     std::function<void()> close);
  ~CommandPaletteView() override;

  Gtk::Entry& field() { return field_; }
  // The hint drawn over the empty field (focused or not).
  Gtk::Label& hint() { return *hint_; }
  const std::vector<PaletteItem>& results() const { return results_; }
  int selected() const { return selected_; }
  // Key handling as the field sees it; true when handled.
  bool handleKey(unsigned keyval);
  // Enter: runs the highlighted row.
  void submit();
  void runAt(int index);

 private:
  void rebuild();
  void select(int index);
  void scrollToSelected();

  PaletteContext context_;
  std::function<void(PaletteItem)> run_;
  std::function<void()> close_;
  Gtk::Entry field_;
  Gtk::Overlay fieldStack_;
  Gtk::Label* hint_ = nullptr;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 2};
  std::vector<PaletteItem> results_;
  std::vector<Surface*> rows_;
  // Each row's selected look, 0 to 1: the background changes over 90 ms.
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::vector<std::unique_ptr<ImplicitValue>> rowOn_;
  int selected_ = 0;
};

// Opens the palette over the window of `context`; completes when it closes. Items open through
// `router`.
PushResult showCommandPalette(Gtk::Widget& context, Router& router);

// What the palette offers in the running app: the AI tutor when the account may use it and its
// screen exists; destinations whose location resolves to a screen.
PaletteContext paletteContextFor(Router& router);

}  // namespace pexaro
