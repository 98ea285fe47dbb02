#pragma once
// Wraps the bank screen: every third right answer in a row of the visit a short burst of
// confetti falls from the top centre. No text, sound or dialog; taps pass through the burst.

#include <gtkmm/overlay.h>

#include <cstddef>

#include "core/notify/change_notifier.h"

namespace pexaro {

class BankSession;
class ConfettiLayer;

class BankCelebration : public Gtk::Overlay {
 public:
  // The session must outlive the widget; `child` is managed and taken over.
  BankCelebration(BankSession& session, Gtk::Widget& child);
  ~BankCelebration() override;
  ConfettiLayer& confetti() { return *confetti_; }
  int bursts() const { return bursts_; }

 private:
  void onSessionChanged();

  BankSession& session_;
  std::size_t lastCount_ = 0;
  ConfettiLayer* confetti_ = nullptr;
  int bursts_ = 0;
  Subscription changed_;
};

}  // namespace pexaro
