#pragma once
// The academic profile's update: which onboarding steps each part reopens, the wizard narrowed
// to them (it never keeps a draft), the warnings of a refused forward move, and the texts of the
// settings rows that open it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/user/onboarding/controllers/onboarding_controller.h"
#include "features/user/onboarding/models/athlete_card_data.h"

namespace pexaro {

enum class ProfileUpdateSection { location, olympics, experience, goals, availability, full };

// Onboarding steps: 1 state, 2 competitions, 3 experience, 4 goals, 5 daily time.
const std::vector<int>& profileUpdateSteps(ProfileUpdateSection section);
std::string profileUpdateTitle(ProfileUpdateSection section);

class ProfileUpdateController : public OnboardingController {
 public:
  ProfileUpdateController(ProfileUpdateSection section,
                          std::shared_ptr<OnboardingPageController> pages =
                              std::make_shared<OnboardingPageController>());

  ProfileUpdateSection section() const { return section_; }
  const std::vector<int>& visibleSteps() const { return steps_; }
  int totalPages() const override { return static_cast<int>(steps_.size()); }
  // The onboarding step on the current page.
  int currentActualStep() const;
  bool canGoForward() const override;
  static bool canAdvanceAtStep(const OnboardingData& data, int step);
  // The warning toast of a refused forward move on the current page; none on the state page.
  std::optional<std::string> forwardWarning() const;
  std::optional<std::string> blockedMessage() const override { return forwardWarning(); }
  int currentOnboardingStep() const override { return currentActualStep(); }
  // Fills the answers loaded from the profile; absent values leave what is there.
  void prePopulateFrom(const OnboardingData& answers);

 protected:
  bool keepsDraft() const override { return false; }

 private:
  ProfileUpdateSection section_;
  std::vector<int> steps_;
};

// "Nenhuma competição", "A", "A e B", "A, B e C", "A, B, C e mais 2".
std::string competitionList(const std::vector<std::string>& shortNames);

// The settings row of one part: its title and value line, from the card of the loaded profile
// or, before it arrives, the line that says what the part is for.
struct AcademicRowText {
  std::string title, value;
};
AcademicRowText academicRowText(ProfileUpdateSection section, const AthleteCardData* card);

}  // namespace pexaro
