#pragma once
// Saving the wizard's answers in one backend call, the refusal codes mapped to what the user
// can do about them, and the save sequence that follows a successful call.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/async/task.h"
#include "core/models/json_kinds.h"

namespace pexaro {

class SupabaseClient;

class OnboardingException : public std::runtime_error {
 public:
  explicit OnboardingException(std::string code);
  const std::string& code() const { return code_; }
  std::string title() const;
  std::string message() const;
  // The wizard step where the user can fix it, or none.
  std::optional<int> fixableAtStep() const;

 private:
  std::string code_;
};

class OnboardingService {
 public:
  using ClientSource = std::function<SupabaseClient*()>;
  // Without a source, the app's backend client.
  explicit OnboardingService(ClientSource client = {});

  // The parameters of "complete_onboarding" for an answer map of OnboardingData::toJson.
  static nlohmann::json buildParams(const Json& answers);
  // Fails with OnboardingException on a refusal or without a session; other failures pass on.
  Task<void> completeOnboarding(Json answers);

 private:
  ClientSource client_;
};

// What completion needs of the session guard and the rest of the app.
struct OnboardingCompletionHooks {
  std::function<Task<void>()> refreshSession;          // waited for
  std::function<Task<void>()> markOnboardingComplete;  // started, not waited for
  std::function<void()> clearDraft;
  std::function<Task<void>()> recordStudyToday;  // the streak
};

// The save action of the preparing screen. Once the backend has accepted the profile, a later
// failure is logged and the sequence goes on, and a retry does not send the profile again.
class OnboardingSaveSequence {
 public:
  OnboardingSaveSequence(OnboardingService service, OnboardingCompletionHooks hooks);
  Task<void> run(Json answers);
  bool backendAccepted() const { return *accepted_; }

 private:
  OnboardingService service_;
  OnboardingCompletionHooks hooks_;
  std::shared_ptr<bool> accepted_ = std::make_shared<bool>(false);
};

}  // namespace pexaro
