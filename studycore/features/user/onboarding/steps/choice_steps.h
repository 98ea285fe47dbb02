#pragma once
// The state, olympiads, experience, goals and daily-time pages of the wizard.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/theme/color.h"
#include "core/widgets/look_motion.h"
#include "features/user/onboarding/steps/step_page.h"

namespace Gtk {
class Label;
}

namespace pexaro {

class FadeSwap;

namespace onboarding_kit {
class ChoiceSurface;
class IconPlate;
class OnboardingSearchBox;
class SelectMark;
}  // namespace onboarding_kit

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
  // What a new level changes on a tile; the rest stays as built.
  struct LevelTile {
    std::string value;
    Color tier;
    onboarding_kit::ChoiceSurface* tile;
    onboarding_kit::IconPlate* plate;
    onboarding_kit::SelectMark* mark;  // wide only
    Gtk::Label* title;
    LookMotion* lit;    // wide only
    Gtk::Widget* bars;  // narrow only
  };
  void build();
  void showLevels();
  // The header and tiles are made again when the layout changes; a new level restyles the
  // tiles in place (made again, they took a frame of their own). The note's slot stays, so a
  // new note cross-fades from the one shown, and the bands ease from how they were shown.
  Gtk::Box header_{Gtk::ORIENTATION_VERTICAL, 0}, tiles_{Gtk::ORIENTATION_VERTICAL, 0};
  std::vector<LevelTile> levels_;
  bool freshTiles_ = false;
  std::optional<std::pair<bool, bool>> builtFor_;  // wide, desktop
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
