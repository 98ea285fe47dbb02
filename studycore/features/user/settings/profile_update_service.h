#pragma once
// Reads the academic profile back (the profile and the olympiads it trains for) and saves the
// whole answer set again through the onboarding completion.

#include <optional>
#include <utility>
#include <vector>

#include "core/async/task.h"
#include "core/models/olympiad.h"
#include "features/user/onboarding/models/onboarding_data.h"

namespace pexaro {

struct ProfileSnapshot {
  OnboardingData answers;
  std::vector<Olympiad> olympiads;
};

// The answers as read, and whether both the profile and its olympiads arrived: saving a partial
// read would send the completion empty names or no olympiads.
struct ProfileAnswersLoad {
  OnboardingData answers;
  bool complete = false;
};

class ProfileUpdateService {
 public:
  static ProfileUpdateService& instance();

  // The profile's answers with the olympiad ids of user_olympiad_preferences (none when that
  // read fails); every value absent without a profile.
  Task<OnboardingData> loadCurrentData();
  Task<ProfileAnswersLoad> loadForUpdate();
  // The answers and the study list together; a failing list is an empty one.
  Task<ProfileSnapshot> loadSnapshot();
  // Failures of the completion reach the caller; on success the cached profile and the
  // student's question feed are dropped.
  Task<void> save(Json answers);
};

}  // namespace pexaro
