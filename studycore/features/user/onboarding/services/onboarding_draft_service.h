#pragma once
// The wizard's draft in the preferences store. Each account has its own keys (the user id is
// part of them), so one account's answers never open in another account on the same machine.

#include <functional>
#include <optional>
#include <string>

#include "core/models/json_kinds.h"

namespace pexaro {

struct OnboardingDraft {
  Json data;
  int page = 0;
};

class OnboardingDraftService {
 public:
  static constexpr const char* kDraftKey = "onboarding_draft_v2";
  static constexpr const char* kStepKey = "onboarding_draft_step_v2";

  using UserIdSource = std::function<std::optional<std::string>()>;
  // Without a source the signed-in user of the backend client owns the draft.
  explicit OnboardingDraftService(UserIdSource userId = {});

  // Nothing is written without a signed-in user. Failures are swallowed.
  void save(int step, const Json& json) const;
  std::optional<OnboardingDraft> load() const;
  void clear() const;

  static std::string draftKey(const std::string& userId);
  static std::string stepKey(const std::string& userId);

 private:
  UserIdSource userId_;
};

}  // namespace pexaro
