#pragma once
// The AI tutor's screen at "/ai-chat": app bar with the credits chip, the history panel (a side
// column from 900 wide, a drawer below), the message list on the lazily built list or the empty
// state, the error banner and the input bar. Below level 5 the route shows the locked page.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/gesturedrag.h>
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
class AnimatedOpacity;
class AnimatedReveal;
class ImplicitValue;
class LazyList;
class Router;
class Surface;
class AnimationController;
class WidgetTickerProvider;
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
  // Whether the list is easing to the newest message (a reader scrolled up sent or got one).
  bool easingToNewest() const { return easingToNewest_; }
  // The narrow drawer's left edge now (0 open, -328 closed) and whether a drag holds it.
  double drawerLeftEdge() const;
  bool drawerDragging() const { return dragOffset_.has_value(); }

 private:
  void onControllerChanged();
  void updateLayout();
  void rebuildAppBar();
  void placeHistoryPanel();
  void setHistoryOpen(bool open);
  bool placeOverlayChild(Gtk::Widget* child, Gdk::Rectangle& rect);
  void drawerMoved();
  void beginDrawerDrag(double offset);
  void dragDrawer(double movedX);
  void settleDrawer();
  void cancelDrawerDrag();
  void toggleHistoryPanel() { setHistoryOpen(!historyOpen()); }
  // The panel shown or coming in: the side column revealed, or the drawer held or opening.
  bool historyShowing() const;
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
  Gtk::EventBox* drawer_ = nullptr;
  Gtk::Box* drawerBox_ = nullptr;
  Gtk::EventBox* drawerEdge_ = nullptr;
  AnimatedReveal* sideReveal_ = nullptr;
  AnimatedOpacity* sideFade_ = nullptr;
  std::unique_ptr<WidgetTickerProvider> drawerTicks_;
  std::unique_ptr<ImplicitValue> drawerX_, drawerDim_;
  Glib::RefPtr<Gtk::GestureDrag> edgeDrag_, panelDrag_;
  // The drag in progress: the drawer's offset (0 closed, the travel open), none between drags;
  // the samples (time in microseconds, offset) its velocity is read from.
  std::optional<double> dragOffset_;
  std::vector<std::pair<gint64, double>> dragSamples_;
  bool panelPlaced_ = false;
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
  // The newest rich answer, mock-exam proposal and cycle plan among them (-1: none): a row that
  // stops being one of these is bound again.
  std::array<int, 3> newest_{-1, -1, -1};
  std::array<int, 3> newestOf(const std::vector<ChatMessage>& messages) const;
  std::function<void(Gtk::Widget& row, int index)> bindRow_;
  std::string appBarKey_;
  bool historyValue_ = false, historyLoaded_ = false;
  bool exhaustedLatch_ = false;
  bool follow_ = true;
  bool scrollPending_ = false;
  // A new message or a send while the reader is scrolled up eases to the newest over 300 ms;
  // at the bottom the list stays pinned at once.
  void followNewest();
  std::unique_ptr<AnimationController> newestEase_;
  double easeFrom_ = 0;
  bool easingToNewest_ = false;
  aichat::AiLayout layout_ = aichat::AiLayout::compact;
  int lastWidth_ = 0;
};

}  // namespace pexaro
