#pragma once
// The wizard's frame pieces: the journey track (desktop), the journey bar (mobile) and the
// primary forward button.

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

#include <functional>
#include <string>
#include <vector>

#include "core/widgets/kit_widgets.h"
#include "features/user/onboarding/controllers/onboarding_controller.h"

namespace pexaro {

class JourneyTrack : public Gtk::Box {
 public:
  // `onTap` (optional) is offered on the steps already done.
  JourneyTrack(const std::vector<OnboardingStepMeta>& steps, int current,
               std::function<void(int)> onTap);
};

class JourneyBar : public Gtk::DrawingArea {
 public:
  JourneyBar(int count, int current);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  int count_, current_;
};

struct PrimaryButtonState {
  bool enabled = false, busy = false, last = false;
  std::string finishLabel = "Concluir";
};

class OnboardingPrimaryButton : public Surface {
 public:
  OnboardingPrimaryButton(double height, std::function<void()> onForward,
                          std::function<void()> onForwardAttempt);
  void setState(const PrimaryButtonState& state);
  const PrimaryButtonState& state() const { return state_; }
  std::string labelText() const;

 private:
  PrimaryButtonState state_;
  std::function<void()> onForward_, onForwardAttempt_;
  bool built_ = false;
};

// The product mark: a purple rounded square with a gold "P".
Gtk::Widget* pexaroMark(int size);

}  // namespace pexaro
