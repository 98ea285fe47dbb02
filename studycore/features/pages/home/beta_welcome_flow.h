#pragma once
// The first-entry welcome of the beta with the question of how the user found the app: two
// steps in a dialog on wide windows and in a bottom sheet on narrow ones, closed only by
// "Enviar" or "Pular".

#include <functional>
#include <memory>
#include <optional>

#include <gtkmm/box.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/pages/home/beta_flow_state.h"

namespace pexaro {

class BetaWelcomeView : public Gtk::Box {
 public:
  BetaWelcomeView(bool asSheet, BetaFlowState::Submit submit);
  ~BetaWelcomeView() override;

  BetaFlowState& state() { return *state_; }
  bool asSheet() const { return asSheet_; }
  // Test hooks: what the footer's buttons do.
  void pressPrimary();
  void pressSkip();
  void pickSource(AcquisitionSource source);

 private:
  void rebuild();
  void close();
  Gtk::Widget* welcomeStep();
  Gtk::Widget* sourceStep();
  Gtk::Widget* footer();

  bool asSheet_;
  std::unique_ptr<BetaFlowState> state_;
  Gtk::Box stepHolder_;
  Gtk::Box footerHolder_;
  int shownStep_ = -1;
  Subscription subscription_;
  LifetimeToken lifetime_;
};

struct BetaWelcomeFlow {
  // Asks whether the question is due; shows the flow and completes when it closed. True when
  // it was shown.
  static Task<bool> maybeShow(Gtk::Widget& context);
};

// The operators' dialogs at entry, except right after a sign-in in this run; a button's route
// is followed only when it names a screen that exists.
struct AdminDialogNotice {
  static Task<bool> maybeShow(Gtk::Widget& context, std::function<bool()> signedInDuringRun,
                              std::function<bool(const std::string&)> routeExists,
                              std::function<void(const std::string&)> push);
};

}  // namespace pexaro
