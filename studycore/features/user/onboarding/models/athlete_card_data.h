#pragma once
// The athlete card's view of the answers.

#include <optional>
#include <string>
#include <vector>

#include "core/models/olympiad.h"
#include "core/theme/color.h"
#include "features/user/onboarding/models/onboarding_data.h"

namespace pexaro {

struct AthleteCardData {
  struct Tag {
    Color color;
    std::string label;
    bool operator==(const Tag&) const = default;
  };
  std::optional<std::string> name, username, stateCode, state;
  std::vector<Tag> olympiads;
  const OnboardingOption* experience = nullptr;
  std::vector<const OnboardingOption*> goals;  // in the table's order
  const OnboardingOption* dailyTime = nullptr;
  std::optional<Json> avatarConfig;

  static AthleteCardData from(const OnboardingData& data, const std::vector<Olympiad>& olympiads);

  std::string firstName() const;
  std::string initials() const;
  int filled() const;  // of 6
  bool ready() const;
  // The narrow strip's summary line.
  std::string stripSummary() const;
};

}  // namespace pexaro
