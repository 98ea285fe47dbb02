#pragma once
// A guided tour over the window: one control at a time is circled in a dimmed window, with a
// dark tooltip (title, description, "Anterior" / "Próximo" / "Entendi") beside it. Shown on
// the window's overlay host; any screen's feature tour runs through it.

#include <functional>
#include <string>
#include <vector>

#include <gtkmm/eventbox.h>

#include "core/async/lifetime.h"

namespace Gtk {
class Box;
class Label;
}  // namespace Gtk

namespace pexaro {

class Surface;

struct CoachMarkStep {
  Gtk::Widget* anchor = nullptr;  // must be shown when its step starts
  std::string title;
  std::string description;
};

class CoachMarkTour : public Gtk::EventBox {
 public:
  enum class End { completed, dismissed, abandoned };
  // `onEnd` runs once: completed ("Entendi" on the last step), dismissed (Esc, a tap outside
  // the tooltip) or abandoned (a control went away, the tour was stopped by its screen).
  static CoachMarkTour* start(Gtk::Widget& context, std::vector<CoachMarkStep> steps,
                              std::function<void(End)> onEnd);
  // The tour shown in `context`'s window, if any.
  static CoachMarkTour* active(Gtk::Widget& context);

  int index() const { return index_; }
  int count() const { return static_cast<int>(steps_.size()); }
  void next();
  void previous();
  void dismiss() { end(End::dismissed); }
  // Ends without marking anything (the screen closes).
  void stop() { end(End::abandoned); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  CoachMarkTour(std::vector<CoachMarkStep> steps, std::function<void(End)> onEnd);
  void show(int index);
  void end(End how);
  bool anchorRect(double& x, double& y, double& w, double& h);

  std::vector<CoachMarkStep> steps_;
  std::vector<LifetimeObserver> anchorsAlive_;
  std::function<void(End)> onEnd_;
  int index_ = 0;
  bool ended_ = false;
  Gtk::Box* tooltip_ = nullptr;
  Gtk::Label* title_ = nullptr;
  Gtk::Label* description_ = nullptr;
  Surface *prev_ = nullptr, *next_ = nullptr, *done_ = nullptr;
};

}  // namespace pexaro
