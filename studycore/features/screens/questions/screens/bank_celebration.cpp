/*
 * Lays a confetti layer over the bank screen and fires it from session changes. Each notification
 * compares the new entry count with the last one seen, and the rule function decides from both
 * counts, the session's flag and the reduced-motion setting.
 */
#include "features/screens/questions/screens/bank_celebration.h"

#include <gtkmm.h>

#include "core/motion/app_motion.h"
#include "core/motion/frame_ticker.h"
#include "core/widgets/celebrations.h"
#include "features/screens/questions/screens/questions_screen_rules.h"
#include "features/screens/questions/services/answer_state_store.h"

namespace pexaro {

BankCelebration::BankCelebration(BankSession& session, Gtk::Widget& child)
    : session_(session), lastCount_(session.entries().size()) {
  set_name("bank-celebration");
  add(child);
  confetti_ = Gtk::make_managed<ConfettiLayer>(bankCelebrationConfetti(), 0.5, 0);
  confetti_->set_name("bank-confetti");
  add_overlay(*confetti_);
  // The burst never takes a tap, a scroll or a hover from the screen below.
  set_overlay_pass_through(*confetti_, true);
  confetti_->set_sensitive(false);
  changed_ = session_.addListener([this] { onSessionChanged(); });
}

// The callback captures `this`, so the subscription ends before any member is destroyed.
BankCelebration::~BankCelebration() {
  changed_.reset();
}

void BankCelebration::onSessionChanged() {
  const std::size_t previous = lastCount_;
  // Updated before the early returns, so a skipped burst is not made up for at the next
  // notification.
  lastCount_ = session_.entries().size();
  const bool reduced = AppMotion::isReduced(MotionPreferences::contextFor(this));
  if (!bankCelebrationPlays(previous, lastCount_, session_.justHitCelebration(), reduced)) return;
  if (!get_mapped()) return;
  ++bursts_;
  confetti_->fire();
}

}  // namespace pexaro
