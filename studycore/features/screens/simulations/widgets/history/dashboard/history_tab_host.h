#pragma once
// What the five history tabs share: they listen to their controller (never dispose it), ask for
// their data once after their first frame, and rebuild their view when the controller notifies
// or the window crosses a width that changes the layout.

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/utils/responsive.h"
#include "core/widgets/keys_across_remakes.h"

namespace pexaro {

class WindowWidthWatch;

// Pushes a location over the history screen.
using HistoryOpen = std::function<void(const std::string& location)>;

class HistoryTabHost : public Gtk::Box {
 public:
  ~HistoryTabHost() override;
  int builds() const { return builds_; }
  // The view shown now (a stand-by view or the content).
  Gtk::Widget* view() const { return view_; }
  void rebuild();
  void markNeedsBuild();

 protected:
  explicit HistoryTabHost(ChangeNotifier& controller);
  virtual Gtk::Widget* buildView(const Responsive& r) = 0;
  virtual void firstLoad() = 0;
  // The content inside a pull-to-refresh running `refresh`.
  static Gtk::Widget* withRefresh(Gtk::ScrolledWindow& content,
                                  std::function<Task<void>()> refresh);
  void on_map() override;

 private:
  Subscription listener_;
  std::unique_ptr<WindowWidthWatch> width_;
  Gtk::Widget* view_ = nullptr;
  int widthClass_ = -1;
  int builds_ = 0;
  bool loadAsked_ = false;
  sigc::connection firstFrame_, pending_;
  // A chip pressed reloads the tab: the keys stay on it through the views made meanwhile.
  KeysAcrossRemakes keys_{*this};
};

// 0 below 600, 1 below 700, 2 below 1024, 3 from 1024: the widths where a tab's layout changes.
int historyWidthClass(double width);

}  // namespace pexaro
