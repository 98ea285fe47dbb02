/*
 * Runs one chat turn at a time and keeps its conversation stored. A sent question is appended to
 * the message list with a placeholder answer, and the stream's events then reshape that last
 * message until an ending event stores the conversation and clears the loading flag. Switching
 * conversations goes through the same list: the running turn is stopped and saved under its own id
 * before the state is replaced. Coroutines that touch members after waiting on the service take a
 * lifetime observer first and check it on resuming, because the controller may be gone by then.
 * Listeners are told after the state has changed, so a step that notifies has to come after the
 * assignments it announces.
 */
#include "features/screens/ai/controllers/ai_chat_controller.h"

#include <glib.h>

#include <algorithm>

#include "core/user/user_profile_service.h"
#include "core/utils/level_utils.h"
#include "core/utils/unicode_trim.h"
#include "features/screens/ai/services/ai_quality_store.h"
#include "features/screens/study_cycle/services/study_cycle_ai_context.h"

namespace pexaro {

namespace {

bool aiBlank(const std::string& s) {
  return trimUnicode(s).empty();
}

// Turns the desktop's first language name into a hyphenated tag: "pt_BR.UTF-8" is cut at the dot
// to "pt_BR" and becomes "pt-BR". A plain "C" or "POSIX" names no language, so Brazilian
// Portuguese stands in. With no dot or at sign the search gives npos, and substr keeps the whole
// name.
std::string aiLocaleTag() {
  const char* const* names = g_get_language_names();
  std::string tag = names && names[0] ? names[0] : "pt_BR";
  if (tag == "C" || tag == "POSIX") tag = "pt_BR";
  tag = tag.substr(0, tag.find_first_of(".@"));
  std::replace(tag.begin(), tag.end(), '_', '-');
  return tag;
}

}  // namespace

// The user, the profile and the clock are functions, not stored values, so each call asks again
// and a change of user or profile during the controller's life is picked up.
AiChatControllerDeps AiChatControllerDeps::standard() {
  AiChatControllerDeps d;
  d.service = AiChatService::create();
  d.userId = [] { return aiCurrentUserId(); };
  d.profile = [] { return UserProfileService::instance().currentProfile(); };
  d.onProfileChange = [](std::function<void()> f) {
    return UserProfileService::instance().addListener(std::move(f));
  };
  d.now = [] { return DateTime::now(); };
  d.loadQuality = [] { return AiQualityStore::instance().load(); };
  d.saveQuality = [](const std::string& id) { AiQualityStore::instance().save(id); };
  return d;
}

AiChatController::AiChatController(AiChatControllerDeps deps) : deps_(std::move(deps)) {
  if (!deps_.now) deps_.now = [] { return DateTime::now(); };
  if (!deps_.userId) deps_.userId = [] { return std::optional<std::string>(); };
  if (!deps_.profile) deps_.profile = [] { return std::optional<UserProfile>(); };
  if (deps_.onProfileChange)
    profileSubscription_ = deps_.onProfileChange([this] { notifyListeners(); });
}

AiChatController::~AiChatController() {
  dispose();
}

// Can run twice, since the destructor calls it again. The disposed flag goes up before the stream
// is cancelled, so an event delivered during the cancel is ignored by handleEvent. Invalidating
// the lifetime makes coroutines still waiting on the service return without touching members.
void AiChatController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  profileSubscription_ = Subscription();
  if (deps_.service) deps_.service->cancelStream();
  lifetime_.invalidate();
}

// ---- derived ------------------------------------------------------------------------------

AiQualityLevel AiChatController::activeQuality() const {
  if (auto q = AiQualityStore::resolve(qualityLevels_, selectedQualityId_, defaultQuality_))
    return *q;
  return AiQualityLevel::defaults().front();
}

// Tries the active quality's cost, then the default quality's, then a fixed 600. If the table
// lists only the default at 300, a chosen quality that is not in it is counted at 300.
int64_t AiChatController::creditsPerMessage() const {
  if (auto it = costs_.find(activeQuality().id); it != costs_.end()) return it->second;
  if (auto it = costs_.find(defaultQuality_); it != costs_.end()) return it->second;
  return 600;
}

// A cost of 0 or below would divide by zero: no message can be counted then.
int64_t AiChatController::messagesTotal() const {
  int64_t cost = creditsPerMessage();
  if (!dailyCredits_ || *dailyCredits_ <= 0 || cost <= 0) return 0;
  // Whole messages only: 1000 credits at 300 each give 3, and the remaining 100 count for nothing.
  return *dailyCredits_ / cost;
}

// Can be 0 while creditsExhausted_ is false: 500 credits left at a cost of 600 buy no message, yet
// the exhausted flag needs fewer than 1 credit.
int64_t AiChatController::messagesRemaining() const {
  int64_t cost = creditsPerMessage();
  if (!creditsRemaining_ || *creditsRemaining_ <= 0 || cost <= 0) return 0;
  return *creditsRemaining_ / cost;
}

// Takes the higher of the stored level and the one worked out from the experience points, so one
// of them lagging behind does not lock the student out. Without a profile the answer is no.
bool AiChatController::hasRequiredLevel() const {
  auto p = deps_.profile();
  return p && std::max(p->level, LevelUtils::levelFromXp(p->xp)) >= kRequiredLevel;
}

// Scans from the end, so the newest draft wins and stays current while later answers carry none.
std::optional<SimulationDraft> AiChatController::currentSimulationDraft() const {
  for (auto it = messages_.rbegin(); it != messages_.rend(); ++it)
    if (it->role == ChatRole::assistant && it->simulationDraft) return it->simulationDraft;
  return std::nullopt;
}

std::optional<Json> AiChatController::currentStudyCyclePlan() const {
  for (auto it = messages_.rbegin(); it != messages_.rend(); ++it)
    if (it->role == ChatRole::assistant && it->studyCyclePlan) return it->studyCyclePlan;
  return std::nullopt;
}

// Judges the newest plan alone: once a later answer brings another plan, an older applied one no
// longer counts.
bool AiChatController::currentStudyCyclePlanApplied() const {
  for (auto it = messages_.rbegin(); it != messages_.rend(); ++it)
    if (it->role == ChatRole::assistant && it->studyCyclePlan)
      return it->studyCyclePlanApplied.has_value();
  return false;
}

void AiChatController::markStudyCyclePlanApplied(const std::string& result) {
  for (auto it = messages_.rbegin(); it != messages_.rend(); ++it) {
    if (it->role != ChatRole::assistant || !it->studyCyclePlan) continue;
    if (it->studyCyclePlanApplied) return;
    // Having a value is what marks a plan as applied, and an empty result is stored as "applied"
    // so the field also says something readable.
    it->studyCyclePlanApplied = result.empty() ? std::string("applied") : result;
    notifyListeners();
    persistActiveConversation();
    return;
  }
}

Json AiChatController::buildAppContext() const {
  Json c = Json::object();
  c["route"] = "/ai-chat";
  c["surface"] = "ai_chat";
  c["platform"] = "linux";
  c["locale"] = aiLocaleTag();
  GTimeZone* tz = g_time_zone_new_local();
  GDateTime* now = g_date_time_new_now(tz);
  // The name belongs to the time zone object, so it has to be copied into the JSON before that
  // object is released below.
  const char* name = g_time_zone_get_identifier(tz);
  c["timezone"] = name ? name : "UTC";
  // GLib gives the offset in microseconds: three hours behind UTC is -10,800,000,000, which
  // divided by 60,000,000 gives -180 minutes.
  c["timezoneOffsetMinutes"] = g_date_time_get_utc_offset(now) / G_TIME_SPAN_MINUTE;
  g_date_time_unref(now);
  g_time_zone_unref(tz);
  c["clientTimeIso"] = deps_.now().toIso();
  // The personal figures go out only with this setting on; the study cycle further down is added
  // whatever the setting says.
  if (userConfig_.flLogEnabled) {
    if (auto p = deps_.profile()) {
      // A percentage: 45 correct out of 60 gives 75.0. With nothing answered it is 0.0, which
      // avoids dividing zero by zero, a NaN.
      double accuracy = p->totalQuestionsAnswered > 0
                            ? static_cast<double>(p->correctAnswers) /
                                  static_cast<double>(p->totalQuestionsAnswered) * 100.0
                            : 0.0;
      c["profile"] = Json{{"name", p->name},
                          {"username", p->username},
                          {"level", p->level},
                          {"xp", p->xp},
                          {"currentStreak", p->currentStreak},
                          {"experience", p->experience ? Json(*p->experience) : Json(nullptr)},
                          {"mainGoals", p->mainGoals},
                          {"totalAnswered", p->totalQuestionsAnswered},
                          {"accuracy", accuracy}};
    }
  }
  if (auto cycle = StudyCycleAiContext::build(); cycle && cycle->is_object())
    c["studyCycle"] = std::move(*cycle);
  return c;
}

// One line of "key=value" pairs parted by semicolons, with goals joined by commas, as in
// "goals=a,b". With the setting off there is no line at all, and the turn carries an empty
// optional.
std::optional<std::string> AiChatController::buildContextLine() const {
  if (!userConfig_.flLogEnabled) return std::nullopt;
  std::string line = "route=/ai-chat; surface=ai_chat";
  if (auto p = deps_.profile()) {
    line += "; username=" + p->username + "; level=" + std::to_string(p->level) +
            "; xp=" + std::to_string(p->xp) + "; streak=" + std::to_string(p->currentStreak);
    if (!p->mainGoals.empty()) {
      line += "; goals=";
      for (std::size_t i = 0; i < p->mainGoals.size(); ++i)
        line += (i ? "," : "") + p->mainGoals[i];
    }
  }
  if (auto cycle = StudyCycleAiContext::flLog()) line += "; " + *cycle;
  return line;
}

void AiChatController::setCreditFiguresForTesting(std::optional<int64_t> remaining,
                                                  std::optional<int64_t> daily,
                                                  std::map<std::string, int64_t> costs,
                                                  std::string defaultId) {
  creditsRemaining_ = remaining;
  dailyCredits_ = daily;
  costs_ = std::move(costs);
  defaultQuality_ = std::move(defaultId);
}

// ---- turn ---------------------------------------------------------------------------------

bool AiChatController::lastIsAnswer() const {
  return !messages_.empty() && messages_.back().role == ChatRole::assistant;
}

// Gives a copy, so changes to it show only once placeAnswer puts it back. The flag applies to a
// fresh answer; an existing one keeps its own.
ChatMessage AiChatController::answerOrFresh(bool processing) const {
  if (lastIsAnswer()) return messages_.back();
  ChatMessage m;
  m.role = ChatRole::assistant;
  m.timestamp = deps_.now();
  m.isProcessing = processing;
  return m;
}

// Replaces the last message if it is an answer and appends otherwise. That is why sendMessage must
// push the question first: a placeholder placed before it would overwrite the previous answer.
void AiChatController::placeAnswer(ChatMessage answer) {
  if (lastIsAnswer())
    messages_.back() = std::move(answer);
  else
    messages_.push_back(std::move(answer));
  notifyListeners();
}

void AiChatController::removeBlankAnswer() {
  if (lastIsAnswer() && aiBlank(messages_.back().content)) messages_.pop_back();
}

// The first value stays: once the first piece of text has set it, later calls return it unchanged,
// so it measures the wait before the text and not the writing. Times are in microseconds, so a
// wait of 2,500,000 gives 2500 ms.
std::optional<int64_t> AiChatController::thinkingMs(const ChatMessage& answer) const {
  if (answer.thinkingMs) return answer.thinkingMs;
  if (!thinkingStartedAt_) return std::nullopt;
  return (deps_.now().epochUs() - thinkingStartedAt_->epochUs()) / 1000;
}

// Limits already known are kept when the usage brings none.
void AiChatController::updateCredits(const AiUsage& usage) {
  creditsRemaining_ = usage.remainingToday;
  dailyCredits_ = usage.dailyLimit;
  creditsExhausted_ = usage.remainingToday < 1;
  if (usage.limits) limits_ = usage.limits;
}

void AiChatController::addStep(const AiProcessStep& step) {
  if (aiBlank(step.label)) return;
  // In place: an event costs the same however long the answer and its steps already are.
  if (!lastIsAnswer()) messages_.push_back(answerOrFresh(true));
  ChatMessage& answer = messages_.back();
  std::vector<AiProcessStep>& steps = answer.steps;
  // The "inicio" step comes from sendMessage and only fills the wait; the first real step takes
  // its place.
  const bool placeholder = steps.size() == 1 && steps[0].key == "inicio";
  // A repeated key updates the last row, so progress within one step adds no rows. The same key
  // with the same label changes nothing and returns without a notice.
  if (!placeholder && !steps.empty() && steps.back().key == step.key) {
    if (steps.back().label == step.label) return;
    steps.back() = step;
  } else {
    if (placeholder) steps.clear();
    // The screen lists the latest steps; older ones beyond the cap go, a few at a time, so
    // that a service sending thousands keeps the answer small.
    if (steps.size() >= kMaxSteps)
      steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(
                                                     steps.size() - kMaxSteps + kStepsDropped));
    // When the list had reached 24, the trim above removed 24 - 24 + 4 = 4, so this push makes 21
    // and the next trim comes with the fourth step after it.
    steps.push_back(step);
  }
  answer.isProcessing = true;
  // Raised just around the notice, so a listener has to read it during the callback; by the time
  // of any deferred work it is down again.
  stepsOnly_ = true;
  notifyListeners();
  stepsOnly_ = false;
}

void AiChatController::endLoading() {
  isLoading_ = false;
  notifyListeners();
}

void AiChatController::handleEvent(const AiChatStreamEvent& event) {
  if (disposed_) return;
  if (auto* s = std::get_if<AiChatStatusEvent>(&event)) {
    addStep(s->step);
  } else if (auto* t = std::get_if<AiChatTitleEvent>(&event)) {
    activeTitle_ = t->title;
    notifyListeners();
  } else if (std::holds_alternative<AiChatResetEvent>(event)) {
    // A reset empties the text but keeps steps and thinking time, so the pieces that follow start
    // the answer again from nothing.
    if (lastIsAnswer()) {
      ChatMessage a = messages_.back();
      a.content.clear();
      placeAnswer(std::move(a));
    }
  } else if (auto* d = std::get_if<AiChatDeltaEvent>(&event)) {
    // This path leaves answerGrowth_ at 0, because a whole new message appeared and a listener
    // that merely appended text would miss it.
    if (!lastIsAnswer()) {
      ChatMessage a = answerOrFresh(false);
      a.content = d->text;
      a.isProcessing = false;
      a.thinkingMs = thinkingMs(a);
      placeAnswer(std::move(a));
      return;
    }
    // In place: a piece costs what it adds, however long the answer already is.
    ChatMessage& a = messages_.back();
    a.content += d->text;
    a.isProcessing = false;
    a.thinkingMs = thinkingMs(a);
    // Counted in bytes, not characters: a piece holding just "é" in UTF-8 counts 2.
    answerGrowth_ = d->text.size();
    notifyListeners();
    answerGrowth_ = 0;
  } else if (auto* c = std::get_if<AiChatCompleteEvent>(&event)) {
    const AiChatResponse& r = c->response;
    sessionSummary_ = r.sessionSummary;
    if (r.title) activeTitle_ = r.title;
    if (r.usage) updateCredits(*r.usage);
    ChatMessage a = answerOrFresh(false);
    // Streamed text wins; the full reply is used when no visible text was streamed.
    if (aiBlank(a.content)) a.content = r.reply;
    a.thinkingMs = thinkingMs(a);
    // Compares with the quality fixed at sending, since the student may have picked another while
    // the answer was running. The label is sought among the service's levels first, then among the
    // built-in ones.
    if (turnQuality_ == "auto" && r.quality) {
      auto label = [&](const std::vector<AiQualityLevel>& levels) -> std::optional<std::string> {
        for (const auto& l : levels)
          if (l.id == *r.quality) return l.label;
        return std::nullopt;
      };
      a.autoLevelLabel = label(qualityLevels_);
      if (!a.autoLevelLabel) a.autoLevelLabel = label(AiQualityLevel::defaults());
    }
    a.isProcessing = false;
    // Each part is copied only if the response has it, so a missing one leaves the answer's own
    // value in place.
    if (r.permission) a.permission = r.permission;
    if (r.sessionSummary) a.sessionSummary = r.sessionSummary;
    if (!r.insightCards.empty()) a.insightCards = r.insightCards;
    if (!r.suggestedRoutes.empty()) a.suggestedRoutes = r.suggestedRoutes;
    if (r.simulationDraft) a.simulationDraft = r.simulationDraft;
    if (r.simulationState) a.simulationState = r.simulationState;
    if (r.studyCyclePlan) a.studyCyclePlan = r.studyCyclePlan;
    placeAnswer(std::move(a));
    // Saving comes before endLoading because it can set the title, the conversation list or an
    // error without notifying; the notice in endLoading then shows them all.
    persistActiveConversation();
    endLoading();
  } else if (auto* e = std::get_if<AiChatErrorEvent>(&event)) {
    error_ = e->error;
    // Text that already arrived is kept as a finished answer; a blank one is dropped, and the
    // question stays as the last message.
    if (lastIsAnswer()) {
      if (aiBlank(messages_.back().content))
        messages_.pop_back();
      else
        messages_.back().isProcessing = false;
    }
    persistActiveConversation();
    endLoading();
  } else if (auto* l = std::get_if<AiCreditLimitEvent>(&event)) {
    creditLimitMessage_ = l->error;
    updateCredits(l->usage);
    // Credits left, but fewer than this quality costs: no sheet opens, so the refusal shows in
    // the banner instead of leaving the question unanswered without a word.
    if (!creditsExhausted_) error_ = l->error;
    removeBlankAnswer();
    persistActiveConversation();
    endLoading();
  } else if (auto* lv = std::get_if<AiLevelRequiredEvent>(&event)) {
    removeBlankAnswer();
    error_ = "Você precisa estar no Nível " + std::to_string(lv->requiredLevel) +
             " para usar o Pexaro AI.";
    persistActiveConversation();
    endLoading();
  }
}

// Blank text, a turn in progress or a disposed controller makes this return silently. The level
// check also comes before the attachments are taken, so after a refusal they are still pending for
// another try.
Task<void> AiChatController::sendMessage(std::string raw) {
  std::string text = trimUnicode(raw);
  if (text.empty() || isLoading_ || disposed_) co_return;
  if (!hasRequiredLevel()) {
    error_ = "Você precisa estar no Nível 5 para usar o Pexaro AI.";
    notifyListeners();
    co_return;
  }
  // Moves the attachments out and leaves the pending lists empty, so the next notice already shows
  // them as sent. From here on they live in the question and the turn, and a failed stream does
  // not put them back.
  auto images = std::exchange(pendingImages_, {});
  auto questions = std::exchange(pendingQuestions_, {});
  error_.reset();
  creditsExhausted_ = false;
  thinkingStartedAt_ = deps_.now();
  // Copied before the question is appended: the question travels as the turn's message and would
  // otherwise be in the history too.
  std::vector<ChatMessage> history = messages_;
  ChatMessage user;
  user.role = ChatRole::user;
  user.content = text;
  user.timestamp = deps_.now();
  for (const auto& i : images) user.images.emplace_back(i.bytes.begin(), i.bytes.end());
  user.questionAttachments = questions;
  messages_.push_back(std::move(user));
  ChatMessage placeholder;
  placeholder.role = ChatRole::assistant;
  placeholder.timestamp = deps_.now();
  placeholder.steps = {AiProcessStep{"inicio", "Iniciando análise"}};
  placeholder.isProcessing = true;
  // Set before the placeholder is placed, because placing it notifies and listeners should see the
  // turn as running.
  isLoading_ = true;
  placeAnswer(std::move(placeholder));
  turnQuality_ = activeQuality().id;
  // Loading ends with the completing event, which can come before the stream itself has finished,
  // so an earlier stream may still be open here.
  deps_.service->cancelStream();

  AiChatTurn turn;
  turn.aiConfig = userConfig_;
  turn.appContext = buildAppContext();
  turn.flLog = buildContextLine();
  turn.history = std::move(history);
  if (!images.empty()) turn.images = images;
  turn.message = text;
  turn.quality = turnQuality_;
  if (!questions.empty()) turn.questionAttachments = questions;
  turn.sessionSummary = sessionSummary_;
  auto alive = lifetime_.observer();
  // Each turn owns its flag. cancelTurn reaches it through turnStopped_, which the next turn
  // replaces, while this coroutine keeps its own copy and can still tell whether its answer was
  // the one stopped.
  auto stopped = std::make_shared<bool>(false);
  turnStopped_ = stopped;
  // Named, not a temporary inside the co_await: GCC 12 destroys such a lambda twice.
  AiChatEventSink sink = [this, alive](const AiChatStreamEvent& e) {
    if (alive) handleEvent(e);
  };
  co_await deps_.service->streamMessage(std::move(turn), std::move(sink));
  // The observer is tested first: if the controller is gone, reading disposed_ would already be
  // invalid.
  if (!alive || disposed_) co_return;
  // A stopped answer costs what the service settles for it once its connection is gone: the
  // chip shows that figure now, not with the next answer's usage.
  if (*stopped) spawn(refreshCredits());
  // The end of the stream: an answer that never completed stops working.
  if (isLoading_) {
    if (lastIsAnswer()) messages_.back().isProcessing = false;
    endLoading();
  }
}

// Stops the stream and saves what has been written, without notifying; callers do that once their
// own changes are made. It has to run before the active id or the messages are replaced, or the
// partial answer would be stored under the wrong conversation or lost. Pending attachments are
// dropped as well.
void AiChatController::cancelTurn() {
  // A turn that has already ended is not marked, so leaving a finished answer does not ask for the
  // credit figures again.
  if (isLoading_ && turnStopped_) *turnStopped_ = true;
  deps_.service->cancelStream();
  if (lastIsAnswer()) {
    if (aiBlank(messages_.back().content))
      messages_.pop_back();
    else
      messages_.back().isProcessing = false;
  }
  isLoading_ = false;
  pendingImages_.clear();
  pendingQuestions_.clear();
  persistActiveConversation();
}

Task<void> AiChatController::cancelRequest() {
  cancelTurn();
  notifyListeners();
  co_return;
}

// ---- conversations ------------------------------------------------------------------------

void AiChatController::refreshConversations() {
  auto uid = deps_.userId();
  conversations_ = uid ? store_.listConversations(*uid) : std::vector<AiConversation>{};
}

// Does nothing without a user or messages, so an empty chat leaves no record. It does not notify.
void AiChatController::persistActiveConversation() {
  auto uid = deps_.userId();
  if (!uid || messages_.empty()) return;
  try {
    bool hadId = activeId_.has_value();
    // The id is set before the write, so if storing fails the next attempt uses the same id and
    // makes no second conversation.
    if (!activeId_) activeId_ = AiConversationService::generateId();
    if (!activeCreatedAt_) activeCreatedAt_ = deps_.now();
    // A title is built from the first question only on the first save, and only if the service has
    // not sent one; later saves leave it alone.
    if (!hadId && !activeTitle_) {
      auto first = std::find_if(messages_.begin(), messages_.end(),
                                [](const auto& m) { return m.role == ChatRole::user; });
      activeTitle_ = AiConversationService::buildTitle(
          first != messages_.end() ? first->content : messages_.front().content);
    }
    AiConversation c;
    c.id = *activeId_;
    c.userId = *uid;
    c.title = activeTitle_.value_or("Nova conversa");
    c.createdAt = *activeCreatedAt_;
    c.updatedAt = deps_.now();
    c.hasSimulationDraft = false;
    // Stores the newest 30: with 34 messages it starts at index 4. The list on screen keeps them
    // all.
    std::size_t from = messages_.size() > kKeptMessages ? messages_.size() - kKeptMessages : 0;
    c.messages.assign(messages_.begin() + static_cast<std::ptrdiff_t>(from), messages_.end());
    store_.upsert(*uid, c);
    refreshConversations();
    // Whatever stands past the 40th place is removed, except the open conversation, which stays
    // wherever it is listed. The list is then read again, since it still holds the removed ones.
    if (conversations_.size() > kMaxConversations) {
      for (std::size_t i = kMaxConversations; i < conversations_.size(); ++i)
        if (conversations_[i].id != *activeId_) store_.remove(*uid, conversations_[i].id);
      refreshConversations();
    }
  } catch (const std::exception&) {
    // The turn still ends; the student learns that this conversation was not kept.
    if (!error_) error_ = "Não foi possível salvar a conversa.";
  }
}

// Empties the messages without saving. The cancelTurn that follows in startNewConversation then
// finds nothing to store, so a deleted conversation does not come back.
void AiChatController::dropOpenConversation() {
  deps_.service->cancelStream();
  isLoading_ = false;
  resetConversationState();
}

// Clearing the id makes the next save create a new conversation. Quality, credit figures and user
// settings belong to the student, not to the chat, and stay.
void AiChatController::resetConversationState() {
  messages_.clear();
  sessionSummary_.reset();
  error_.reset();
  creditsExhausted_ = false;
  lastCreatedSimulation_.reset();
  pendingImages_.clear();
  pendingQuestions_.clear();
  thinkingStartedAt_.reset();
  activeId_.reset();
  activeTitle_.reset();
  activeCreatedAt_.reset();
}

Task<void> AiChatController::startNewConversation() {
  cancelTurn();
  resetConversationState();
  notifyListeners();
  co_return;
}

Task<void> AiChatController::startFreshSession() {
  // Started without waiting, so a slow service does not hold up the new chat.
  spawn(loadSettings());
  if (auto uid = deps_.userId()) {
    // Runs before the listing so that the list is read after any migration.
    store_.migrateLegacyIfNeeded(*uid);
    refreshConversations();
    co_await startNewConversation();
  }
}

Task<void> AiChatController::loadConversation(std::string id) {
  auto uid = deps_.userId();
  if (!uid) co_return;
  // Looked up before the turn is stopped: an unknown id leaves the open chat and its running
  // answer untouched.
  auto record = store_.getConversation(*uid, id);
  if (!record) co_return;
  cancelTurn();
  messages_ = record->messages;
  activeId_ = record->id;
  activeTitle_ = record->title;
  activeCreatedAt_ = record->createdAt;
  error_.reset();
  creditsExhausted_ = false;
  thinkingStartedAt_.reset();
  sessionSummary_.reset();
  // The summary for the next turn is taken from the newest answer that has a non-blank one.
  for (auto it = messages_.rbegin(); it != messages_.rend(); ++it)
    if (it->role == ChatRole::assistant && it->sessionSummary && !aiBlank(*it->sessionSummary)) {
      sessionSummary_ = it->sessionSummary;
      break;
    }
  refreshConversations();
  notifyListeners();
}

Task<void> AiChatController::renameConversation(std::string id, std::string title) {
  auto uid = deps_.userId();
  if (!uid) co_return;
  std::string t = trimUnicode(title);
  if (t.empty()) co_return;
  auto record = store_.getConversation(*uid, id);
  if (!record) co_return;
  store_.upsert(*uid, record->copyWith(t));
  // Without this the next save of the open conversation would write the old title back.
  if (activeId_ == id) activeTitle_ = t;
  refreshConversations();
  notifyListeners();
}

Task<void> AiChatController::deleteConversation(std::string id) {
  auto uid = deps_.userId();
  if (!uid) co_return;
  store_.remove(*uid, id);
  refreshConversations();
  if (activeId_ == id) {
    // Leaving a deleted conversation must not write it back.
    dropOpenConversation();
    co_await startNewConversation();
  } else {
    notifyListeners();
  }
}

Task<void> AiChatController::deleteAllConversations() {
  auto uid = deps_.userId();
  if (!uid) co_return;
  store_.deleteAll(*uid);
  refreshConversations();
  dropOpenConversation();
  co_await startNewConversation();
}

// ---- settings -----------------------------------------------------------------------------

Task<void> AiChatController::loadSettings() {
  // Read only while nothing is selected, so a choice made before the settings load is not
  // overwritten.
  if (!selectedQualityId_ && deps_.loadQuality) selectedQualityId_ = deps_.loadQuality();
  auto alive = lifetime_.observer();
  std::optional<AiSettings> s;
  try {
    s = co_await deps_.service->fetchSettings();
  } catch (...) {
  }
  // A failed fetch leaves the optional empty, and the figures already shown remain.
  if (!alive || !s) co_return;
  creditsRemaining_ = s->dailyCreditsRemaining;
  dailyCredits_ = s->dailyCredits;
  creditsExhausted_ = s->dailyCreditsRemaining < 1;
  limits_ = s->limits;
  qualityLevels_ = s->qualityLevels;
  defaultQuality_ = s->defaultQuality;
  costs_ = s->creditsPerMessage;
  if (s->userConfig) userConfig_ = *s->userConfig;
  notifyListeners();
}

Task<void> AiChatController::refreshCredits() {
  auto alive = lifetime_.observer();
  std::optional<AiSettings> s;
  try {
    s = co_await deps_.service->fetchSettings();
  } catch (...) {
  }
  // Takes the credit figures and limits only; quality levels, costs and user settings stay as they
  // are.
  if (!alive || !s || disposed_) co_return;
  creditsRemaining_ = s->dailyCreditsRemaining;
  dailyCredits_ = s->dailyCredits;
  creditsExhausted_ = s->dailyCreditsRemaining < 1;
  limits_ = s->limits;
  notifyListeners();
}

// A running turn is unaffected, as its quality was fixed when it was sent.
Task<void> AiChatController::setQuality(std::string id) {
  if (selectedQualityId_ == id) co_return;
  selectedQualityId_ = id;
  notifyListeners();
  if (deps_.saveQuality) deps_.saveQuality(id);
}

// ---- attachments --------------------------------------------------------------------------

void AiChatController::addPendingImages(const std::vector<PickedCompressedImage>& images) {
  // With 3 pending and 3 more given, the first fits and the other two are dropped without an
  // error.
  if (pendingImages_.size() >= kMaxImages) return;
  for (const auto& i : images) {
    if (pendingImages_.size() >= kMaxImages) break;
    pendingImages_.push_back(i);
  }
  notifyListeners();
}

void AiChatController::replacePendingImage(const PickedCompressedImage& image) {
  pendingImages_ = {image};
  notifyListeners();
}

void AiChatController::removePendingImage(std::size_t index) {
  if (index >= pendingImages_.size()) return;
  pendingImages_.erase(pendingImages_.begin() + static_cast<std::ptrdiff_t>(index));
  notifyListeners();
}

void AiChatController::addPendingQuestions(const std::vector<AiQuestionAttachment>& questions) {
  bool added = false;
  for (const auto& q : questions) {
    if (pendingQuestions_.size() >= kMaxQuestions) break;
    // Compared with the growing list, so a question repeated within the same batch is also taken
    // once.
    if (std::find(pendingQuestions_.begin(), pendingQuestions_.end(), q) != pendingQuestions_.end())
      continue;
    pendingQuestions_.push_back(q);
    added = true;
  }
  if (added) notifyListeners();
}

void AiChatController::removePendingQuestion(std::size_t index) {
  if (index >= pendingQuestions_.size()) return;
  pendingQuestions_.erase(pendingQuestions_.begin() + static_cast<std::ptrdiff_t>(index));
  notifyListeners();
}

// ---- answers ------------------------------------------------------------------------------

Task<void> AiChatController::resolvePermission(std::size_t index, std::string decision) {
  // A card is answered once; a second decision is ignored. Everything but "deny" counts as
  // granted, and only "always" also asks the service for a lasting grant.
  if (index >= messages_.size() || !messages_[index].permission ||
      messages_[index].permissionOutcome)
    co_return;
  messages_[index].permissionOutcome = decision == "deny" ? "denied" : "granted";
  // Copied because the messages may be replaced while the service is answering. For the same
  // reason the index and key are checked again before the outcome is changed to failed.
  std::string key = messages_[index].permission->key;
  notifyListeners();
  if (decision == "always") {
    auto alive = lifetime_.observer();
    auto config = co_await deps_.service->grantPermission(key);
    if (!alive) co_return;
    if (config) {
      userConfig_ = *config;
    } else if (index < messages_.size() && messages_[index].permission &&
               messages_[index].permission->key == key) {
      // The lasting grant did not reach the service: the card must not claim it did.
      messages_[index].permissionOutcome = "failed";
    }
    notifyListeners();
  }
  persistActiveConversation();
}

// The flag turns away a second request while one is running. The draft is a copy, so switching
// conversations during the wait does not change what is sent. A thrown failure leaves no result
// and ends in the same error as an empty one.
Task<void> AiChatController::createSimulation() {
  auto draft = currentSimulationDraft();
  if (!draft || isCreatingSimulation_) co_return;
  isCreatingSimulation_ = true;
  error_.reset();
  notifyListeners();
  auto alive = lifetime_.observer();
  std::optional<SimulationCreateResult> created;
  try {
    created = co_await deps_.service->createSimulation(*draft);
  } catch (...) {
  }
  if (!alive) co_return;
  if (created)
    lastCreatedSimulation_ = created;
  else
    error_ = "Não foi possível criar o simulado. Tente novamente.";
  isCreatingSimulation_ = false;
  notifyListeners();
}

}  // namespace pexaro
