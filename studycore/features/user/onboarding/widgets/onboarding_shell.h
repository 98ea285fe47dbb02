#pragma once
// The wizard's frame pieces: the journey track (desktop), the journey bar (mobile), the
// primary forward button and the back handling.

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/router/back_scope.h"
#include "core/widgets/kit_widgets.h"
#include "features/user/onboarding/controllers/onboarding_controller.h"

namespace Gtk {
class Label;
}

namespace pexaro {

class StepProgressMotion;
class WidgetTickerProvider;

// Kept alive by its screen and moved on with setCurrent, so that nodes (300 ms) and links
// (350 ms) ease into their new look.
class JourneyTrack : public Gtk::Box {
 public:
  // `onTap` (optional) is offered on the steps already done.
  JourneyTrack(const std::vector<OnboardingStepMeta>& steps, int current,
               std::function<void(int)> onTap);
  ~JourneyTrack() override;
  void setCurrent(int current, std::function<void(int)> onTap);
  int current() const;

 private:
  struct Node {
    Surface* surface = nullptr;
    Gtk::DrawingArea* circle = nullptr;
    Gtk::Label* label = nullptr;
    Gtk::DrawingArea* linkBefore = nullptr;
  };
  std::vector<OnboardingStepMeta> steps_;
  std::vector<Node> nodes_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<StepProgressMotion> motion_;
};

// Segments ease to their new colours over 350 ms when setCurrent moves them.
class JourneyBar : public Gtk::DrawingArea {
 public:
  JourneyBar(int count, int current);
  ~JourneyBar() override;
  void setCurrent(int current);
  int current() const { return current_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  int count_, current_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<StepProgressMotion> motion_;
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

// What the back handling reads at the moment of a back request.
struct OnboardingBackProps {
  bool canGoBack = false, busy = false;
  std::function<void()> onBack;
  // Present on the settings screen's first page only: there back may leave.
  std::function<void()> onClose;
};

// True when the request is refused (the route stays); onBack runs when it may.
bool onboardingBackRequest(const OnboardingBackProps& props);

// Takes the router's back requests for the wizard: they walk back through the steps and never
// leave it.
class OnboardingBackScope : public BackScope {
 public:
  explicit OnboardingBackScope(std::function<OnboardingBackProps()> props);
};

// The product mark: a purple rounded square with a gold "P".
Gtk::Widget* pexaroMark(int size);

}  // namespace pexaro
