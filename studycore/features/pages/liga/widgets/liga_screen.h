#pragma once
// The League tab ("/liga"): owns the League controller and the actions bundle, picks the wide or
// narrow page by its own width, and carries out what the views ask (refresh with its wait
// toast, the state picker, the overtake warning, copying a join code, profiles, navigation).

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/eventbox.h>
#include <gtkmm/stack.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/pages/liga/widgets/liga_page.h"

namespace pexaro {

class Router;
class RankingService;

class LigaScreen : public Gtk::EventBox {
 public:
  struct Deps {
    Router* router = nullptr;
    // Made by the screen when empty (the app's services).
    std::function<std::unique_ptr<LigaController>()> makeController;
    RankingService* ranking = nullptr;  // the app's when null
    std::function<void(const std::string&)> copyText;
  };
  explicit LigaScreen(Deps deps);
  ~LigaScreen() override;

  // The shell's flag: true while the League tab is shown; turning true revalidates.
  void setActive(bool active);
  LigaController& controller() { return *controller_; }
  const LigaActions& actions() const { return actions_; }
  LigaPage* page() const;
  bool wide() const { return wide_; }
  int overtakeWarnings() const { return overtakeWarnings_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void bindActions();
  void scheduleUpdate();
  void applyUpdate();
  void choosePage(bool wide);
  void warnIfOvertaken();
  static Task<void> refreshWithFeedback(LigaScreen* self, LifetimeObserver alive);
  static Task<void> revalidateThenWarn(LigaScreen* self, LifetimeObserver alive);

  Deps deps_;
  std::unique_ptr<LigaController> controller_;
  LigaActions actions_;
  Gtk::Stack stack_;
  LigaPage* widePage_ = nullptr;
  LigaPage* narrowPage_ = nullptr;
  bool wide_ = false, chosen_ = false, active_ = true, overtakeShown_ = false;
  int overtakeWarnings_ = 0;
  Subscription subscription_;
  sigc::connection pending_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
