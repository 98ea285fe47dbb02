/*
 * Keeps the answers and the current step of the onboarding, decides whether the user may go on,
 * and loads the lists of states and olympiads. Most setters follow one path: change data_, save
 * the draft, notify the listeners. Navigation tells the shared page controller to move and then
 * records the step through changeStep. The two loads are coroutines that check, after their wait,
 * that the controller is still alive before touching it.
 */
#include "features/user/onboarding/controllers/onboarding_controller.h"

#include <algorithm>

#include "core/log/log.h"
#include "core/supabase/supabase_client.h"
#include "core/user/profile_backend.h"
#include "features/screens/olympiads/services/olympiads_service.h"

namespace pexaro {

// Reports trouble by throwing, both without a client and when the answer is not a list; loadStates
// catches it and turns it into the message on screen.
Task<std::vector<BrazilianState>> OnboardingDataService::getStates() {
  SupabaseClient* client = profile_backend::client();
  if (!client) throw std::runtime_error("sem cliente do servidor");
  auto query = client->from("states");
  query.select("id,nome,sigla,regiao_nome").order("nome");
  auto res = co_await query.execute();
  std::vector<BrazilianState> out;
  if (!res.data.is_array()) throw std::runtime_error("resposta de estados não é uma lista");
  for (const auto& row : res.data)
    out.push_back(BrazilianState::fromJson(profile_backend::ordered(row)));
  co_return out;
}

OnboardingController::OnboardingController(std::shared_ptr<OnboardingPageController> pages)
    : pages_(std::move(pages)) {
  // From here on pages_ is never null, which movePages and dispose rely on.
  if (!pages_) pages_ = std::make_shared<OnboardingPageController>();
}

OnboardingController::~OnboardingController() {
  dispose();
}

// May run twice, by hand and then from the destructor; the flag makes the second call do nothing.
// The timer callback holds this, so it is cancelled, and the invalidated token stops loads that
// are still waiting. The page controller is shared and may live on, so its move function is
// dropped.
void OnboardingController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  draftTimer_.cancel();
  lifetime_.invalidate();
  pages_->move = nullptr;
}

// The order must match the step numbers in canGoForward and blockedMessage.
const std::vector<OnboardingStepMeta>& OnboardingController::stepMetas() {
  static const std::vector<OnboardingStepMeta> steps{
      {"Você", 0xE19F},  {"Estado", 0xE111},    {"Competições", 0xE373},
      {"Nível", 0xE36F}, {"Objetivos", 0xE180}, {"Meta", 0xE0D2},
  };
  return steps;
}

bool OnboardingController::canGoForward() const {
  switch (currentStep_) {
    case 0:
      return identityValid_ && data_.birthMonth && data_.birthYear;
    // The state is optional, so this step never blocks, and blockedMessage has no text for it.
    case 1:
      return true;
    case 2:
      return !data_.selectedOlympics.empty() &&
             data_.selectedOlympics.size() <= static_cast<size_t>(kMaxOlympics);
    case 3:
      return data_.experience.has_value();
    case 4:
      return !data_.mainGoals.empty();
    case 5:
      return data_.dailyTime.has_value();
    default:
      return false;
  }
}

// Does not check whether the step is really blocked, so ask only when canGoForward is false. On
// step 0 the birth date comes first: with a month but no year the date message is given, even if
// the name is wrong too.
std::optional<std::string> OnboardingController::blockedMessage() const {
  switch (currentStep_) {
    case 0:
      if (!data_.birthMonth || !data_.birthYear) return "Falta o mês e o ano em que você nasceu.";
      return "Confira o nome e o @ antes de seguir.";
    case 2:
      return "Escolha pelo menos uma competição.";
    case 3:
      return "Escolha o degrau em que você está.";
    case 4:
      return "Marque pelo menos um objetivo.";
    case 5:
      return "Escolha sua meta diária.";
    default:
      return std::nullopt;
  }
}

void OnboardingController::movePages(int step, bool animate) {
  if (pages_->attached()) pages_->move(step, animate);
}

// The step is set before saving, so the draft reopens on the new step.
void OnboardingController::changeStep(int step) {
  currentStep_ = step;
  saveDraft();
  notifyListeners();
}

void OnboardingController::nextPage() {
  if (!canGoForward()) return;
  if (currentStep_ >= totalPages() - 1) return;
  movePages(currentStep_ + 1, true);
  changeStep(currentStep_ + 1);
}

void OnboardingController::previousPage() {
  if (currentStep_ <= 0) return;
  movePages(currentStep_ - 1, true);
  changeStep(currentStep_ - 1);
}

// Unlike nextPage it skips canGoForward and only keeps the step in range: -1 becomes 0.
void OnboardingController::goToStep(int step, bool animate) {
  step = std::clamp(step, 0, totalPages() - 1);
  movePages(step, animate);
  changeStep(step);
}

void OnboardingController::onPageChanged(int index) {
  changeStep(index);
}

// The caller decides whether the identity is valid; it is only stored here. The draft goes through
// the timer, so a call does not write it at once.
void OnboardingController::setNameUsernameAndBio(std::string name, std::string username,
                                                 std::optional<std::string> bio, bool valid) {
  data_.name = std::move(name);
  data_.username = std::move(username);
  data_.bio = std::move(bio);
  identityValid_ = valid;
  saveDraftDebounced();
  notifyListeners();
}

// An empty argument keeps the stored value, so month and year can come in separate calls: (3,
// none) and then (none, 2008) gives both. Neither can be cleared this way.
void OnboardingController::setBirthDate(std::optional<int> month, std::optional<int> year) {
  if (month) data_.birthMonth = month;
  if (year) data_.birthYear = year;
  saveDraft();
  notifyListeners();
}

void OnboardingController::setAvatarConfig(const Json& config) {
  // Anything but a filled object counts as no avatar and clears the stored one.
  if (config.is_object() && !config.empty())
    data_.avatarConfig = config;
  else
    data_.avatarConfig.reset();
  notifyListeners();
}

void OnboardingController::setState(std::string name, std::string code) {
  data_.state = std::move(name);
  data_.stateCode = std::move(code);
  saveDraft();
  notifyListeners();
}

void OnboardingController::clearState() {
  data_.state.reset();
  data_.stateCode.reset();
  saveDraft();
  notifyListeners();
}

// False only when adding would exceed kMaxOlympics; then nothing is saved or notified. Removing
// works even when the list is full.
bool OnboardingController::toggleOlympic(const std::string& id) {
  auto next = data_.selectedOlympics;
  auto it = std::find(next.begin(), next.end(), id);
  if (it != next.end()) {
    next.erase(it);
  } else {
    if (next.size() >= static_cast<size_t>(kMaxOlympics)) return false;
    next.push_back(id);
  }
  data_.selectedOlympics = std::move(next);
  saveDraft();
  notifyListeners();
  return true;
}

void OnboardingController::setSelectedOlympics(const std::vector<std::string>& ids) {
  // Keeps the first kMaxOlympics ids and drops the rest without a word; the minimum also stops the
  // range from running past the end of a shorter list.
  data_.selectedOlympics.assign(ids.begin(),
                                ids.begin() + std::min(ids.size(), size_t(kMaxOlympics)));
  saveDraft();
  notifyListeners();
}

void OnboardingController::setExperience(std::string value) {
  data_.experience = std::move(value);
  saveDraft();
  notifyListeners();
}

void OnboardingController::setDailyTime(std::string value) {
  data_.dailyTime = std::move(value);
  saveDraft();
  notifyListeners();
}

void OnboardingController::setMainGoals(std::vector<std::string> values) {
  data_.mainGoals = std::move(values);
  saveDraft();
  notifyListeners();
}

// Goals have no upper limit, so unlike toggleOlympic this can't be refused.
void OnboardingController::toggleMainGoal(const std::string& value) {
  auto next = data_.mainGoals;
  auto it = std::find(next.begin(), next.end(), value);
  if (it != next.end())
    next.erase(it);
  else
    next.push_back(value);
  data_.mainGoals = std::move(next);
  saveDraft();
  notifyListeners();
}

void OnboardingController::saveDraft() {
  if (!keepsDraft() || disposed_) return;
  draft_.save(currentStep_, getFinalData());
}

void OnboardingController::saveDraftDebounced() {
  if (!keepsDraft() || disposed_) return;
  draftTimer_.start(kDraftDebounce, [this] { saveDraft(); });
}

Task<void> OnboardingController::loadStates() {
  if (!states_.empty()) co_return;
  // Taken before the wait, because afterwards this object may be gone and only the observer can be
  // asked.
  auto alive = lifetime_.observer();
  isLoadingStates_ = true;
  statesError_.reset();
  notifyListeners();
  auto service = dataService_ ? dataService_ : std::make_shared<OnboardingDataService>();
  dataService_ = service;
  // Stays unset on failure, which tells an error from an empty list. An empty list gives no error,
  // but the next call asks the server again.
  std::optional<std::vector<BrazilianState>> rows;
  try {
    rows = co_await service->getStates();
  } catch (const std::exception& e) {
    debugLog("❌ Erro ao carregar estados: {}", e.what());
  }
  if (!alive) co_return;
  if (rows) {
    states_ = std::move(*rows);
    statesError_.reset();
  } else {
    statesError_ = "Erro ao carregar estados. Tente novamente.";
  }
  isLoadingStates_ = false;
  notifyListeners();
}

// A failed refresh keeps the olympiads loaded earlier and only sets the error.
Task<void> OnboardingController::loadOlympics(bool forceRefresh) {
  if (!olympics_.empty() && !forceRefresh) co_return;
  auto alive = lifetime_.observer();
  isLoadingOlympics_ = true;
  olympicsError_.reset();
  notifyListeners();
  // A local copy, so the function lives in the coroutine through the wait even if the member
  // changes.
  OlympiadLoader loader = olympiadLoader_;
  if (!loader) loader = [] { return OlympiadsService::instance().getStudyList(true); };
  std::optional<std::vector<Olympiad>> rows;
  try {
    rows = co_await loader();
  } catch (const std::exception& e) {
    debugLog("❌ Erro ao carregar olimpíadas: {}", e.what());
  }
  if (!alive) co_return;
  if (rows) {
    olympics_ = std::move(*rows);
    olympicsError_.reset();
  } else {
    olympicsError_ = "Erro ao carregar olimpíadas. Tente novamente.";
  }
  isLoadingOlympics_ = false;
  notifyListeners();
}

// Restores the data and the step but does not move the pages; the caller has to show the right
// one.
bool OnboardingController::restoreFromDraft() {
  auto draft = draft_.load();
  if (!draft) return false;
  data_.restoreFromDraft(draft->data);
  currentStep_ = std::clamp(draft->page, 0, kTotalSteps - 1);
  bool named = data_.name && !data_.name->empty() && data_.username && !data_.username->empty();
  // The draft's name and username count as already checked once the birth date is there too;
  // otherwise the user could be held at step 0 after coming back.
  if (named && data_.birthMonth && data_.birthYear) identityValid_ = true;
  notifyListeners();
  return true;
}

}  // namespace pexaro
