#pragma once
// The wizard's state: answers, current step, the state and olympiad lists, the forward rule of
// each step, and the draft kept up to date.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/models/olympiad.h"
#include "core/notify/change_notifier.h"
#include "features/user/onboarding/models/onboarding_data.h"
#include "features/user/onboarding/services/onboarding_draft_service.h"

namespace pexaro {

// Moves the step pages; the screen attaches its page view. Detached, moves only change the index.
struct OnboardingPageController {
  std::function<void(int page, bool animate)> move;
  bool attached() const { return static_cast<bool>(move); }
};

struct OnboardingStepMeta {
  std::string label;
  char32_t icon;
};

// Reads the states table; replaceable in tests.
class OnboardingDataService {
 public:
  virtual ~OnboardingDataService() = default;
  virtual Task<std::vector<BrazilianState>> getStates();
};

class OnboardingController : public ChangeNotifier {
 public:
  static constexpr int kTotalSteps = 6;
  static constexpr int kMaxOlympics = 20;
  static constexpr std::chrono::milliseconds kDraftDebounce{600};
  static constexpr std::chrono::milliseconds kPageAnimation{400};

  using OlympiadLoader = std::function<Task<std::vector<Olympiad>>()>;

  explicit OnboardingController(std::shared_ptr<OnboardingPageController> pages =
                                    std::make_shared<OnboardingPageController>());
  ~OnboardingController() override;
  void dispose();

  static const std::vector<OnboardingStepMeta>& stepMetas();
  // The warning for a blocked forward attempt on `step`; none where nothing is needed.
  virtual std::optional<std::string> blockedMessage() const;

  virtual int totalPages() const { return kTotalSteps; }
  virtual bool canGoForward() const;
  virtual bool canGoBack() const { return currentStep_ > 0; }
  virtual void nextPage();
  virtual void previousPage();
  void goToStep(int step, bool animate = false);
  void onPageChanged(int index);

  void setNameUsernameAndBio(std::string name, std::string username, std::optional<std::string> bio,
                             bool valid);
  void setBirthDate(std::optional<int> month, std::optional<int> year);
  void setAvatarConfig(const Json& config);
  void setState(std::string name, std::string code);
  void clearState();
  bool toggleOlympic(const std::string& id);
  void setSelectedOlympics(const std::vector<std::string>& ids);
  void setExperience(std::string value);
  void setDailyTime(std::string value);
  void setMainGoals(std::vector<std::string> values);
  void toggleMainGoal(const std::string& value);
  Json getFinalData() const { return data_.toJson(); }

  Task<void> loadStates();
  Task<void> loadOlympics(bool forceRefresh = false);
  bool restoreFromDraft();

  const OnboardingData& data() const { return data_; }
  int currentStep() const { return currentStep_; }
  // The wizard step on the current page (a narrowed wizard's pages are some of the steps).
  virtual int currentOnboardingStep() const { return currentStep_; }
  const std::vector<BrazilianState>& states() const { return states_; }
  const std::vector<Olympiad>& olympics() const { return olympics_; }
  bool isLoadingStates() const { return isLoadingStates_; }
  bool isLoadingOlympics() const { return isLoadingOlympics_; }
  bool identityValid() const { return identityValid_; }
  const std::optional<std::string>& statesError() const { return statesError_; }
  const std::optional<std::string>& olympicsError() const { return olympicsError_; }
  OnboardingPageController& pageController() { return *pages_; }

  // Test seams.
  void setDataService(std::shared_ptr<OnboardingDataService> service) { dataService_ = service; }
  void setOlympiadLoader(OlympiadLoader loader) { olympiadLoader_ = std::move(loader); }
  void setDraftService(OnboardingDraftService service) { draft_ = std::move(service); }

 protected:
  // Only the wizard itself keeps a draft; controllers derived from it (settings) never do.
  virtual bool keepsDraft() const { return true; }
  void changeStep(int step);

 private:
  void saveDraft();
  void saveDraftDebounced();
  void movePages(int step, bool animate);

  std::shared_ptr<OnboardingPageController> pages_;
  OnboardingData data_;
  int currentStep_ = 0;
  std::vector<BrazilianState> states_;
  std::vector<Olympiad> olympics_;
  bool isLoadingStates_ = false, isLoadingOlympics_ = false, identityValid_ = false;
  std::optional<std::string> statesError_, olympicsError_;
  Timer draftTimer_;
  OnboardingDraftService draft_;
  std::shared_ptr<OnboardingDataService> dataService_;
  OlympiadLoader olympiadLoader_;
  LifetimeToken lifetime_;
  bool disposed_ = false;
};

}  // namespace pexaro
