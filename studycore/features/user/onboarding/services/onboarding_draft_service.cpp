/*
 * Keeps one unfinished wizard run per user as two preference entries, the answers as JSON text and
 * the page number. Saving, loading and clearing each ask for the current user id anew and do
 * nothing with a draft when there is none. Exceptions are logged and go no further.
 */
#include "features/user/onboarding/services/onboarding_draft_service.h"

#include "core/log/log.h"
#include "core/prefs/preferences_store.h"
#include "core/user/profile_backend.h"

namespace pexaro {

OnboardingDraftService::OnboardingDraftService(UserIdSource userId) : userId_(std::move(userId)) {
  if (!userId_) userId_ = [] { return profile_backend::currentUserId(); };
}

std::string OnboardingDraftService::draftKey(const std::string& userId) {
  return std::string(kDraftKey) + "_" + userId;
}

std::string OnboardingDraftService::stepKey(const std::string& userId) {
  return std::string(kStepKey) + "_" + userId;
}

void OnboardingDraftService::save(int step, const Json& json) const {
  try {
    auto uid = userId_();
    if (!uid || uid->empty()) return;
    auto& store = PreferencesStore::instance();
    // The answers and the step are separate entries, written one after the other.
    store.setString(draftKey(*uid), json.dump());
    store.setInt(stepKey(*uid), step);
  } catch (const std::exception& e) {
    debugLog("📝 OnboardingDraftService.save falhou: {}", e.what());
  }
}

std::optional<OnboardingDraft> OnboardingDraftService::load() const {
  try {
    // The cleanup comes before the user check, so old entries go even when nobody is signed in.
    auto& store = PreferencesStore::instance();
    // The older format, and a draft saved before drafts had an owner, belong to nobody.
    for (const char* legacy :
         {"onboarding_draft_v1", "onboarding_draft_step_v1", kDraftKey, kStepKey})
      if (store.containsKey(legacy)) store.remove(legacy);
    auto uid = userId_();
    if (!uid || uid->empty()) return std::nullopt;
    auto text = store.getString(draftKey(*uid));
    if (!text) return std::nullopt;
    // A draft without a stored step opens at page 0.
    int page = static_cast<int>(store.getInt(stepKey(*uid)).value_or(0));
    // With exceptions off, broken text yields a discarded value, which counts as no draft, as does
    // JSON that isn't an object.
    Json data = Json::parse(*text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) return std::nullopt;
    return OnboardingDraft{std::move(data), page};
  } catch (const std::exception& e) {
    debugLog("📝 OnboardingDraftService.load falhou: {}", e.what());
  }
  return std::nullopt;
}

void OnboardingDraftService::clear() const {
  try {
    auto uid = userId_();
    if (!uid || uid->empty()) return;
    auto& store = PreferencesStore::instance();
    store.remove(draftKey(*uid));
    store.remove(stepKey(*uid));
  } catch (const std::exception& e) {
    debugLog("📝 OnboardingDraftService.clear falhou: {}", e.what());
  }
}

}  // namespace pexaro
