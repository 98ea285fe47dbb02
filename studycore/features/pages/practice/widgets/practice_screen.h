#pragma once
// The Practice tab ("/praticar"): owns the Practice controller, hands the layouts one snapshot
// and one actions record, picks the wide or narrow layout by its own width and performs every
// navigation; a tool or quick start refreshes the statistics when its screen closes.

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/eventbox.h>
#include <gtkmm/stack.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/pages/practice/widgets/practice_views.h"

namespace pexaro {

class PracticeController;
class Router;

class PracticeScreen : public Gtk::EventBox {
 public:
  struct Deps {
    Router* router = nullptr;
    // Made by the screen when empty (the app's services).
    std::function<std::unique_ptr<PracticeController>()> makeController;
    std::function<void(Gtk::Widget& context)> openPalette;
  };
  explicit PracticeScreen(Deps deps);
  ~PracticeScreen() override;

  // The shell's flag: true while the Practice tab is shown; turning true revalidates.
  void setActive(bool active);
  PracticeController& controller() { return *controller_; }
  const PracticeActions& actions() const { return actions_; }
  PracticeLayout* layout() const;
  bool wide() const { return wide_; }
  int revalidations() const { return revalidations_; }
  int returns() const { return returns_; }
  void refreshNow();

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void bindActions();
  void scheduleUpdate();
  void applyUpdate();
  void chooseLayout(bool wide);
  static Task<void> openThenRefresh(PracticeScreen* self, LifetimeObserver alive,
                                    std::string route);

  Deps deps_;
  std::function<bool(const std::string&)> canOpen_;
  std::unique_ptr<PracticeController> controller_;
  PracticeActions actions_;
  Gtk::Stack stack_;
  PracticeLayout* wideLayout_ = nullptr;
  PracticeLayout* narrowLayout_ = nullptr;
  bool wide_ = false, chosen_ = false, active_ = true;
  int revalidations_ = 0, returns_ = 0;
  Subscription subscription_;
  sigc::connection pending_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
