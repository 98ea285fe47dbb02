#pragma once
// The confirmation that covers the exam once the answers are handed in, while the screen waits
// to move on to the results or to the waiting for the others. When that takes long it offers the
// way on by hand.

#include <functional>

#include <gtkmm/eventbox.h>

#include "core/async/timer.h"

namespace Gtk {
class Box;
}

namespace pexaro {

class ExamSubmittedOverlay : public Gtk::EventBox {
 public:
  static constexpr int kSlowMs = 3000;
  ExamSubmittedOverlay(bool resultsReady, std::function<void()> onContinue,
                       std::function<void()> onHome);
  ~ExamSubmittedOverlay() override;

  bool resultsReady() const { return resultsReady_; }
  // The fallback buttons are shown (3 s after the overlay came).
  bool slow() const { return slow_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void showSlow();
  bool resultsReady_;
  bool slow_ = false;
  std::function<void()> onContinue_, onHome_;
  Gtk::Box* slowBox_ = nullptr;
  Timer slowTimer_;
};

}  // namespace pexaro
