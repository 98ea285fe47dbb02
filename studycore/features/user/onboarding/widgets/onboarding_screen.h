#pragma once
// The page of "/onboarding": the six steps inside the wizard's frame (desktop or mobile by the
// available width), its shortcuts, and completion through the preparing screen.

#include <gtkmm/overlay.h>
#include <gtkmm/stack.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/user/user_profile_service.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

class OnboardingController;
struct OnboardingStepMeta;
class OnboardingPrimaryButton;
class PreparingProfileScreen;
class AthleteCard;
class AthleteCardStrip;
class AnimatedReveal;
class IdentityStep;
class OnboardingBackScope;
class JourneyTrack;
class JourneyBar;

// What completing onboarding needs from the session guard and the app; each has a default
// (the profile service, the streak service and the router's "/").
struct OnboardingScreenHooks {
  std::function<Task<void>()> refreshSession;
  std::function<Task<void>()> markOnboardingComplete;
  std::function<Task<void>()> recordStudyToday;
  std::function<void(Gtk::Widget&)> goHome;
  std::function<Task<UsernameCheck>(std::string)> checkUsername;
  // A host that lets the student leave without saving (the profile editor) passes its close
  // action and its section title; the wizard has neither and shows the logo and step counter.
  std::function<void()> onClose;
  std::optional<std::string> title;
};

// A host that reuses the wizard's frame for some of its steps (the profile editor): its own
// controller with the page set it built on it, the labels of those pages, the finish label and
// what the last forward move does instead of the preparing screen. The host loads the lists and
// answers itself; no draft is restored.
struct OnboardingScreenParts {
  std::unique_ptr<OnboardingController> controller;
  std::vector<Gtk::Widget*> pages;
  std::vector<OnboardingStepMeta> steps;
  std::string finishLabel;
  std::function<void()> complete;
};

class OnboardingScreen : public Gtk::Overlay {
 public:
  explicit OnboardingScreen(OnboardingScreenHooks hooks = {});
  OnboardingScreen(OnboardingScreenHooks hooks, OnboardingScreenParts parts);
  ~OnboardingScreen() override;

  OnboardingController& controller() { return *ctrl_; }
  bool busy() const { return busy_; }
  bool desktop() const { return desktop_; }
  PreparingProfileScreen* preparing() { return preparing_; }
  // The forward action and the blocked-forward action, as the primary button runs them.
  void forward();
  void forwardAttempt();
  void back();
  void stepTap(int index);
  // The host's completion runs: the frame shows busy and takes no moves.
  void setBusy(bool busy);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_map() override;
  void on_unmap() override;

 private:
  void rebuild();
  void rebuildBars();
  Surface* closeButton();
  void startCompletion();
  void closePreparing();
  bool onKey(GdkEventKey* event);
  Task<void> restoreDraft();

  void build(std::vector<Gtk::Widget*> pages);

  OnboardingScreenHooks hooks_;
  std::unique_ptr<OnboardingController> ctrl_;
  std::vector<OnboardingStepMeta> steps_;
  std::string finishLabel_ = "Concluir";
  std::function<void()> complete_;
  std::unique_ptr<OnboardingBackScope> backScope_;
  Surface root_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box desktopTop_{Gtk::ORIENTATION_HORIZONTAL, 12}, mobileTop_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Stack pages_;
  Gtk::Box desktopBottom_{Gtk::ORIENTATION_HORIZONTAL, 14},
      mobileBottom_{Gtk::ORIENTATION_VERTICAL, 0};
  Surface cardPanel_{Gtk::ORIENTATION_VERTICAL, 16};
  AthleteCard* card_ = nullptr;
  // Moved between the two layouts, so owned here rather than by a container.
  std::unique_ptr<AthleteCardStrip> strip_;
  // Holds the strip, growing and shrinking as it comes and goes.
  std::unique_ptr<AnimatedReveal> stripReveal_;
  std::unique_ptr<OnboardingPrimaryButton> desktopButton_, mobileButton_;
  // Kept across rebuilds so that a step change animates them.
  std::unique_ptr<JourneyTrack> track_;
  std::unique_ptr<JourneyBar> bar_;
  PreparingProfileScreen* preparing_ = nullptr;
  // Narrow until the first allocation: the desktop frame's minimum width would hold the window
  // wide.
  bool busy_ = false, desktop_ = false, wideCard_ = false;
  int width_ = 0;
  Subscription sub_;
  sigc::connection key_, idle_;
  LifetimeToken lifetime_;
};

// The factory for the "/onboarding" route.
Gtk::Widget* makeOnboardingScreen(OnboardingScreenHooks hooks = {});

}  // namespace pexaro
