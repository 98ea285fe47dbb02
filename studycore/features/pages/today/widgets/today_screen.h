#pragma once
// The Today tab ("/hoje"): owns the Today controller, hands the views one snapshot and one
// actions record, picks the wide or narrow layout by its width, celebrates a right answer to the
// question of the day and performs the navigation behind every control.

#include <any>
#include <functional>
#include <memory>
#include <string>

#include <gtkmm/eventbox.h>
#include <gtkmm/stack.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/pages/today/widgets/today_actions.h"

namespace pexaro {

class CelebrationOverlay;
class Router;
class TodayController;
class TodayLayout;
struct TodayStep;

class TodayScreen : public Gtk::EventBox {
 public:
  struct Deps {
    Router* router = nullptr;
    // Made by the screen when empty (the app's services).
    std::function<std::unique_ptr<TodayController>()> makeController;
    std::function<void(Gtk::Widget& context)> openPalette;
    // After a step's screen closed: the next action is asked again.
    std::function<void()> invalidateNextAction;
  };
  explicit TodayScreen(Deps deps);
  ~TodayScreen() override;

  // The shell's flag: true while the Today tab is shown; turning true revalidates.
  void setActive(bool active);
  TodayController& controller() { return *controller_; }
  const TodayActions& actions() const { return actions_; }
  // The layout on screen (nullptr before the first allocation).
  TodayLayout* layout() const;
  bool wide() const { return wide_; }
  int revalidations() const { return revalidations_; }
  // Draws the current snapshot now (tests, benchmarks).
  void refreshNow();

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void bindActions();
  void scheduleUpdate();
  void applyUpdate();
  void chooseLayout(bool wide);
  void push(const std::string& route, std::any extra = {});
  void openStep(const TodayStep& step);
  void openStreak();
  static Task<void> pushThenRefresh(TodayScreen* self, LifetimeObserver alive, std::string route,
                                    std::any extra);
  static Task<void> answerQod(TodayScreen* self, LifetimeObserver alive, std::string route);

  Deps deps_;
  std::unique_ptr<TodayController> controller_;
  TodayActions actions_;
  CelebrationOverlay* celebration_ = nullptr;
  Gtk::Stack stack_;
  TodayLayout* wideLayout_ = nullptr;
  TodayLayout* narrowLayout_ = nullptr;
  bool wide_ = false, chosen_ = false, active_ = true;
  int revalidations_ = 0;
  Subscription subscription_;
  sigc::connection pending_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
