#pragma once
// The state, olympiads, experience, goals and daily-time pages of the wizard.

#include <optional>
#include <string>

#include "core/widgets/look_motion.h"
#include "features/user/onboarding/steps/step_page.h"

namespace pexaro {

class FadeSwap;

namespace onboarding_kit {
class OnboardingSearchBox;
}

class StateStep : public StepPage {
 public:
  StateStep(OnboardingController& controller, bool inOnboarding);
  ~StateStep() override;

 protected:
  void refill() override;

 private:
  bool inOnboarding_;
  std::string query_;
  Gtk::Box header_{Gtk::ORIENTATION_VERTICAL, 0}, toolbar_{Gtk::ORIENTATION_VERTICAL, 0},
      list_{Gtk::ORIENTATION_VERTICAL, 10};
  onboarding_kit::OnboardingSearchBox* search_;
};

class OlympicsStep : public StepPage {
 public:
  explicit OlympicsStep(OnboardingController& controller);
  ~OlympicsStep() override;

 protected:
  void refill() override;

 private:
  void toggle(const std::string& id);
  std::string query_;
  std::optional<std::string> area_;
  Gtk::Box header_{Gtk::ORIENTATION_VERTICAL, 0}, chips_{Gtk::ORIENTATION_VERTICAL, 0},
      list_{Gtk::ORIENTATION_VERTICAL, 0};
  onboarding_kit::OnboardingSearchBox* search_;
};

class ExperienceStep : public StepPage {
 public:
  explicit ExperienceStep(OnboardingController& controller);
  ~ExperienceStep() override;

 protected:
  void refill() override;

 private:
  // The header and tiles are made again on each fill; the note's slot stays, so a new note
  // cross-fades from the one shown, and the bands ease from how they were shown.
  Gtk::Box header_{Gtk::ORIENTATION_VERTICAL, 0}, tiles_{Gtk::ORIENTATION_VERTICAL, 0};
  FadeSwap* note_;
  std::string noteKey_;
  LookMemory looks_;
};

class GoalsStep : public StepPage {
 public:
  explicit GoalsStep(OnboardingController& controller);

 protected:
  void refill() override;
};

class DailyTimeStep : public StepPage {
 public:
  DailyTimeStep(OnboardingController& controller, bool inOnboarding);
  ~DailyTimeStep() override;

 protected:
  void refill() override;

 private:
  bool inOnboarding_;
  Gtk::Box header_{Gtk::ORIENTATION_VERTICAL, 0}, tiles_{Gtk::ORIENTATION_VERTICAL, 0};
  FadeSwap* note_;
  std::string noteKey_;
};

}  // namespace pexaro
