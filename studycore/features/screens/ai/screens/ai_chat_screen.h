#pragma once
// The AI tutor's screen at "/ai-chat": app bar with the credits chip, the history panel (a side
// column from 900 wide, a drawer below), the message list on the lazily built list or the empty
// state, the error banner and the input bar. Below level 5 the route shows the locked page.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/overlay.h>
#include <gtkmm/stack.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/widgets/paint_cache.h"
#include "features/screens/ai/models/chat_message.h"
#include "features/screens/ai/widgets/ai_chat_rules.h"

namespace Gtk {
class Box;
class DrawingArea;
class EventBox;
class Label;
}  // namespace Gtk

namespace pexaro {

class AiChatController;
class LazyList;
class Router;
class Surface;
class WindowWidthWatch;

namespace aichat {
class AiHistoryPanel;
class ChatEmptyState;
class ChatInputBar;
class CreditsChipView;
}  // namespace aichat

struct AiChatScreenInputs {
  std::optional<std::string> initialMessage;
  std::optional<std::string> conversationId;
  std::optional<AiQuestionAttachment> questionAttachment;
  // The route's extra map; anything else (or a damaged part) gives no inputs.
  static AiChatScreenInputs fromExtra(const Json* extra);
};

class AiChatScreen : public Gtk::Overlay {
 public:
  AiChatScreen(AiChatScreenInputs inputs, Router* router);
  AiChatScreen(AiChatScreenInputs inputs, Router* router,
               std::unique_ptr<AiChatController> controller);
  ~AiChatScreen() override;

  AiChatController& controller() { return *controller_; }
  LazyList& messageList() { return *list_; }
  aichat::ChatInputBar& inputBar() { return *input_; }
  bool historyOpen() const;
  aichat::AiLayout layout() const;
  // A back request: closes an open history panel and stays (true), else lets the page go.
  bool handleBack();
  // Whether the list follows the newest text (the reader is at the bottom).
  bool followingStream() const { return follow_; }

 private:
  void onControllerChanged();
  void updateLayout();
  void rebuildAppBar();
  void placeHistoryPanel();
  void setHistoryOpen(bool open);
  void toggleHistoryPanel() { setHistoryOpen(!historyOpen()); }
  void syncMessages();
  void rebindAllRows();
  void send(const std::string& text);
  void newConversation();
  void selectConversation(const std::string& id);
  void renameConversation(const std::string& id, const std::string& title);
  void reportMessage(std::size_t index);
  Task<void> reviewCyclePlan();
  void attachQuestions();
  void pickImages();
  void openLimits(Gtk::Widget& anchor);
  void showCreditsExhaustedSheet();
  void scrollToBottomSoon();
  std::string historyPrefKey() const;
  bool onKey(GdkEventKey* event);
  // Runs `fn` after the current event: what a tap rebuilds may hold the tapped widget.
  void later(std::function<void()> fn);

  AiChatScreenInputs inputs_;
  Router* router_;
  std::unique_ptr<AiChatController> controller_;
  Subscription controllerSub_;
  LifetimeToken lifetime_;
  std::unique_ptr<WindowWidthWatch> widthWatch_;

  Gtk::Stack root_;
  Gtk::Widget* locked_ = nullptr;
  Gtk::Overlay chatPage_;
  Gtk::DrawingArea* background_ = nullptr;
  BackdropImage backdrop_;
  Gtk::Box* appBar_ = nullptr;
  Gtk::Box* body_ = nullptr;
  Gtk::Box* side_ = nullptr;
  Gtk::Widget* chatColumn_ = nullptr;
  Gtk::EventBox* drawerBarrier_ = nullptr;
  Gtk::Box* drawer_ = nullptr;
  std::unique_ptr<aichat::AiHistoryPanel> history_;  // moved between the side and the drawer
  Gtk::Stack* conversation_ = nullptr;
  LazyList* list_ = nullptr;
  aichat::ChatEmptyState* empty_ = nullptr;
  Gtk::Box* banner_ = nullptr;
  Gtk::Label* bannerText_ = nullptr;
  aichat::ChatInputBar* input_ = nullptr;
  aichat::CreditsChipView* chip_ = nullptr;
  Surface* composerQuality_ = nullptr;

  std::vector<ChatMessage> shown_;  // what the list shows now
  std::function<void(Gtk::Widget& row, int index)> bindRow_;
  std::string appBarKey_;
  bool historyValue_ = false, historyLoaded_ = false;
  bool exhaustedLatch_ = false;
  bool follow_ = true;
  bool scrollPending_ = false;
  aichat::AiLayout layout_ = aichat::AiLayout::compact;
  int lastWidth_ = 0;
};

}  // namespace pexaro
