#pragma once
// The state of one open chat: the conversation on screen, the turn in flight, the stored
// conversations, pending attachments, the chosen quality and the credit figures.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/user/user_profile.h"
#include "features/screens/ai/services/ai_chat_service.h"
#include "features/screens/ai/services/ai_conversation_service.h"

namespace pexaro {

struct AiChatControllerDeps {
  std::unique_ptr<AiChatService> service;
  std::function<std::optional<std::string>()> userId;
  std::function<std::optional<UserProfile>()> profile;
  // Adds a listener to profile changes; none when there is nothing to follow.
  std::function<Subscription(std::function<void()>)> onProfileChange;
  std::function<DateTime()> now;
  // The quality memory; defaults to AiQualityStore.
  std::function<std::optional<std::string>()> loadQuality;
  std::function<void(const std::string&)> saveQuality;
  // The app's own wiring (session, profile service, quality store, the AI service client).
  static AiChatControllerDeps standard();
};

class AiChatController : public ChangeNotifier {
 public:
  static constexpr std::size_t kMaxImages = 4;
  static constexpr std::size_t kMaxQuestions = 3;
  static constexpr std::size_t kKeptMessages = 30;
  static constexpr std::size_t kMaxConversations = 40;
  static constexpr int64_t kRequiredLevel = 5;
  // Steps an answer keeps while it works (the newest); past the cap the oldest few go at once.
  static constexpr std::size_t kMaxSteps = 24;
  static constexpr std::size_t kStepsDropped = 4;

  explicit AiChatController(AiChatControllerDeps deps = AiChatControllerDeps::standard());
  ~AiChatController() override;

  // Turn.
  Task<void> sendMessage(std::string text);
  Task<void> cancelRequest();
  // Conversations.
  Task<void> startFreshSession();
  Task<void> startNewConversation();
  Task<void> loadConversation(std::string id);
  Task<void> renameConversation(std::string id, std::string title);
  Task<void> deleteConversation(std::string id);
  Task<void> deleteAllConversations();
  // Settings.
  Task<void> loadSettings();
  Task<void> setQuality(std::string id);
  // Attachments.
  void addPendingImages(const std::vector<PickedCompressedImage>& images);
  void replacePendingImage(const PickedCompressedImage& image);
  void removePendingImage(std::size_t index);
  void addPendingQuestions(const std::vector<AiQuestionAttachment>& questions);
  void removePendingQuestion(std::size_t index);
  // Answers.
  Task<void> resolvePermission(std::size_t index, std::string decision);
  Task<void> createSimulation();
  void clearLastCreatedSimulation() { lastCreatedSimulation_.reset(); }
  void dispose();

  // State.
  const std::vector<ChatMessage>& messages() const { return messages_; }
  bool isLoading() const { return isLoading_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::vector<AiConversation>& conversations() const { return conversations_; }
  const std::optional<std::string>& activeConversationId() const { return activeId_; }
  const std::optional<std::string>& activeConversationTitle() const { return activeTitle_; }
  const std::optional<DateTime>& activeConversationCreatedAt() const { return activeCreatedAt_; }
  const std::optional<std::string>& sessionSummary() const { return sessionSummary_; }
  std::optional<int64_t> creditsRemaining() const { return creditsRemaining_; }
  std::optional<int64_t> dailyCredits() const { return dailyCredits_; }
  const std::optional<AiLimits>& limits() const { return limits_; }
  bool creditsExhausted() const { return creditsExhausted_; }
  const std::optional<std::string>& creditLimitMessage() const { return creditLimitMessage_; }
  const AiUserConfig& userConfig() const { return userConfig_; }
  const std::vector<AiQualityLevel>& qualityLevels() const { return qualityLevels_; }
  const std::string& defaultQuality() const { return defaultQuality_; }
  const std::map<std::string, int64_t>& creditsPerMessageByQuality() const { return costs_; }
  const std::optional<std::string>& selectedQualityId() const { return selectedQualityId_; }
  bool isCreatingSimulation() const { return isCreatingSimulation_; }
  const std::optional<SimulationCreateResult>& lastCreatedSimulation() const {
    return lastCreatedSimulation_;
  }
  const std::vector<PickedCompressedImage>& pendingImages() const { return pendingImages_; }
  // While listeners hear of a streamed piece: its bytes, added at the end of the newest
  // answer's text, whose processing flag and thinking time may have changed with it and nothing
  // else; 0 during every other notice.
  std::size_t answerGrowth() const { return answerGrowth_; }
  // While listeners hear of a status event: only the newest answer's steps and processing flag
  // changed.
  bool stepsOnly() const { return stepsOnly_; }
  const std::vector<AiQuestionAttachment>& pendingQuestions() const { return pendingQuestions_; }

  // Derived.
  bool isEmpty() const { return messages_.empty() && !isLoading_; }
  AiQualityLevel activeQuality() const;
  int64_t creditsPerMessage() const;
  int64_t messagesTotal() const;
  int64_t messagesRemaining() const;
  bool hasRequiredLevel() const;
  std::optional<SimulationDraft> currentSimulationDraft() const;
  std::optional<Json> currentStudyCyclePlan() const;
  // Whether the newest plan was applied already.
  bool currentStudyCyclePlanApplied() const;
  // Marks the newest plan applied with what its review gave back, and keeps it with the
  // conversation; a plan applied once stays so.
  void markStudyCyclePlanApplied(const std::string& result);

  // The "appContext" and "flLog" of a turn.
  Json buildAppContext() const;
  std::optional<std::string> buildContextLine() const;

  // Test seams: the state a store or a credit figure changes.
  void setCreditFiguresForTesting(std::optional<int64_t> remaining, std::optional<int64_t> daily,
                                  std::map<std::string, int64_t> costs, std::string defaultId);

 private:
  void handleEvent(const AiChatStreamEvent& event);
  void addStep(const AiProcessStep& step);
  ChatMessage answerOrFresh(bool processing) const;
  void placeAnswer(ChatMessage answer);
  bool lastIsAnswer() const;
  void removeBlankAnswer();
  std::optional<int64_t> thinkingMs(const ChatMessage& answer) const;
  void updateCredits(const AiUsage& usage);
  void persistActiveConversation();
  void refreshConversations();
  void endLoading();
  void cancelTurn();
  // The credit figures from the service's settings (after a stopped answer).
  Task<void> refreshCredits();
  void resetConversationState();
  void dropOpenConversation();

  AiChatControllerDeps deps_;
  AiConversationService store_;
  Subscription profileSubscription_;
  LifetimeToken lifetime_;

  std::vector<ChatMessage> messages_;
  bool isLoading_ = false;
  std::optional<std::string> error_;
  std::vector<AiConversation> conversations_;
  std::optional<std::string> activeId_, activeTitle_;
  std::optional<DateTime> activeCreatedAt_;
  std::optional<std::string> sessionSummary_;
  std::optional<int64_t> creditsRemaining_, dailyCredits_;
  std::optional<AiLimits> limits_;
  bool creditsExhausted_ = false;
  std::optional<std::string> creditLimitMessage_;
  AiUserConfig userConfig_;
  std::vector<AiQualityLevel> qualityLevels_ = AiQualityLevel::defaults();
  std::string defaultQuality_ = "auto";
  std::map<std::string, int64_t> costs_ = AiSettings::defaultCosts();
  std::optional<std::string> selectedQualityId_;
  bool isCreatingSimulation_ = false;
  std::optional<SimulationCreateResult> lastCreatedSimulation_;
  std::vector<PickedCompressedImage> pendingImages_;
  std::vector<AiQuestionAttachment> pendingQuestions_;
  std::optional<DateTime> thinkingStartedAt_;
  std::string turnQuality_;
  std::size_t answerGrowth_ = 0;
  bool stepsOnly_ = false;
  std::shared_ptr<bool> turnStopped_;  // set when the turn in flight is stopped
  bool disposed_ = false;
};

}  // namespace pexaro
