#pragma once
// "/simulations/exam/<roomId>": the student sits one mock exam. The questions come from the
// local cache or the backend, the exam controller runs the clock, the answers and the hand-in,
// and the page lays the questions out one per page or as a list on narrow windows, as a list or
// two columns beside a collapsible side panel on wide ones. Keyboard shortcuts, the leave and
// hand-in dialogs, the details sheet, the guided hand-in tour and the way on after the hand-in
// live here too.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtkmm/eventbox.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/async/timer.h"
#include "core/notify/change_notifier.h"
#include "core/notify/value_notifier.h"
#include "core/widgets/lazy_list_layout.h"
#include "features/screens/questions/models/question_model.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/screens/simulation_exam_rules.h"

namespace Gtk {
class Box;
class Overlay;
class ScrolledWindow;
class Stack;
}  // namespace Gtk

namespace pexaro {

class AnimationController;
class CollapsibleExamPanel;
class CoachMarkTour;
class ExamCardFrame;
class FullscreenCountdownOverlay;
class LazyList;
class Router;
class WidgetTickerProvider;

class SimulationExamScreen : public Gtk::EventBox {
 public:
  struct Deps {
    Router* router = nullptr;
    // Without these, the mock-exam service's.
    std::function<Task<SimulationResult<RoomQuestionsData>>(std::string)> fetchQuestions;
    std::function<Task<std::optional<std::vector<LiveMemberProgress>>>(std::string)> fetchLive;
    std::optional<SimulationExamCalls> calls;
    // Without these, the router's go and location.
    std::function<void(const std::string&)> navigate;
    std::function<std::string()> location;
  };

  enum class Layout { none, mobilePage, mobileList, desktopList, desktopGrid };
  enum class ExamListForm { narrow, wideList, wideGrid };

  explicit SimulationExamScreen(std::string roomId);
  SimulationExamScreen(std::string roomId, Deps deps);
  ~SimulationExamScreen() override;

  // The app bar's back, the back key and every pop attempt.
  void handleBack();
  // The hand-in request of the side panel and the details sheet.
  void handleSubmitRequest();
  void showInfoSheet();
  void keepInfoFormToWidth();

  bool loading() const { return loading_; }
  const std::optional<std::string>& error() const { return error_; }
  SimulationExamController* controller() { return controller_.get(); }
  QuestionsDisplayNotifier& display() { return display_; }
  Layout layout() const { return layout_.layout; }
  bool narrowGridNotice() const { return layout_.notice; }
  bool panelOpen() const { return panelOpen_; }
  int navAttempts() const { return navAttempts_; }
  bool navScheduled() const { return navScheduled_; }
  const std::optional<SubmitResultData>& submitResult() const { return submitResult_; }
  // After a failed hand-in: sends the answers again without asking.
  void resendAfterFailure();
  int64_t secondsUntilStart() const;
  // Question id → how well its card shows in the list (empty outside the list layouts).
  std::map<std::string, double> probeVisibility();
  void reload();
  // The scrolling area of the list layouts (none on the narrow page): a lazily built list.
  Gtk::ScrolledWindow* viewport() { return viewport_; }
  LazyList* list() { return list_; }
  // A jump to a question is still scrolling the list there.
  bool scrolling() const;
  // Question cards built now in the list layouts (those in view and a margin around it).
  int cardCount() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_key_release_event(GdkEventKey* event) override;
  bool on_focus_out_event(GdkEventFocus* event) override;
  void on_map() override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  struct LayoutKey {
    Layout layout = Layout::none;
    bool notice = false;
    bool editable = false;
    bool dark = true;
    bool operator==(const LayoutKey&) const = default;
  };
  struct BarKey {
    bool shown = false;
    bool wide = false;
    bool navButtons = false;
    bool canPrev = false, canNext = false;
    bool dark = true;
    bool operator==(const BarKey&) const = default;
  };

  static Task<void> loadExam(SimulationExamScreen* self, LifetimeObserver alive);
  static Task<void> refreshFromServer(SimulationExamScreen* self, LifetimeObserver alive);
  static Task<void> runTimeUp(SimulationExamScreen* self, LifetimeObserver alive);
  static Task<void> runSubmit(SimulationExamScreen* self, LifetimeObserver alive);
  static Task<void> pollLive(SimulationExamScreen* self, LifetimeObserver alive);
  void cacheFresh(const RoomQuestionsData& data);
  void startExam(SimulationQuestionList questions, const RoomQuestionsData* server);
  void onUpdate();
  void warnIfClosed();
  void schedulePostSubmitNavigation();
  void navigateAfterSubmit();
  void go(const std::string& location);
  void startPreStartTicker();
  void startLiveProgress();
  void checkSubmitTour();
  void startSubmitTour();
  void onWindowState(GdkEventWindowState* event);

  // Building.
  void showStage();
  void refresh();
  void queueRelayout();
  void refreshAppBar();
  void rebuildBody();
  void updateBody();
  void updateOverlays();
  LayoutKey layoutFor() const;
  double windowWidth() const;
  bool wide() const { return examIsWide(windowWidth()); }
  Gtk::Widget* buildAppBar();
  Gtk::Widget* buildMobileBody(bool list);
  Gtk::Widget* buildDesktopBody(bool grid, bool notice);
  Gtk::Widget* buildViewport(ExamListForm form);
  Gtk::Widget* topBars();
  void showPage(int64_t index);
  ExamCardFrame* examCard(int64_t index);
  QuestionPtr modelFor(const SimulationQuestion& q);
  void installProbe(bool on);
  void forEachShownCard(const std::function<void(ExamCardFrame&)>& visit);
  void hintAt(double x, double y);

  // Keyboard and navigation.
  // The question the keys act on; in the list layouts the current one is first moved to the
  // question on screen when it is not.
  const SimulationQuestion* keyTarget();
  // The list layouts: the current question follows the one the student looks at.
  void followViewedQuestion();
  void disarmStrike();
  void navigatePrev();
  void navigateNext();
  void scrollToQuestion(int64_t index);
  double scrollTarget() const;
  void jumpToTop();

  std::string roomId_;
  Deps deps_;
  QuestionsDisplayNotifier display_;
  std::unique_ptr<SimulationExamController> controller_;
  bool loading_ = true;
  std::optional<std::string> error_;
  bool timeUpHandled_ = false;
  std::optional<SubmitResultData> submitResult_;
  Timer navTimer_, navRetryTimer_;
  bool navScheduled_ = false;
  int navAttempts_ = 0;
  bool panelOpen_ = true;
  std::map<std::string, QuestionPtr> questionModels_;
  ExamKeyboard keyboard_;
  Timer strikeTimer_;
  std::set<guint> held_;
  // The key table holds wherever the focus is on the page (a rebuilt card may leave it
  // nowhere): the window hands its keys here first. The event it handed on unhandled.
  bool handleExamKey(GdkEventKey* event);
  bool keysHeard();
  const GdkEventKey* routedKey_ = nullptr;
  bool allAnsweredSeen_ = false;
  Timer preStartTicker_, liveTimer_;
  ValueNotifier<std::vector<LiveMemberProgress>> liveProgress_;
  bool closedWarned_ = false;
  std::optional<int64_t> startedAtMs_;

  Subscription controllerSub_, displaySub_, viewedSub_;
  sigc::connection windowState_, windowKeys_, windowKeyUps_;
  Gtk::Overlay* overlay_ = nullptr;
  Gtk::Box* stage_ = nullptr;
  Gtk::Box* appBarSlot_ = nullptr;
  Gtk::Box* bodySlot_ = nullptr;
  Gtk::ScrolledWindow* viewport_ = nullptr;
  LazyList* list_ = nullptr;
  double listTop_ = 0;  // the list's padding above its first card
  Gtk::Box* barsSlot_ = nullptr;
  Gtk::Stack* pages_ = nullptr;
  int64_t pageIndex_ = -1;
  ExamCardFrame* pageCard_ = nullptr;
  Gtk::Box* bottomSlot_ = nullptr;
  CollapsibleExamPanel* panel_ = nullptr;
  Gtk::Widget* tourTarget_ = nullptr;
  FullscreenCountdownOverlay* countdown_ = nullptr;
  Gtk::Widget* submittingOverlay_ = nullptr;
  Gtk::Widget* submittedOverlay_ = nullptr;
  LayoutKey layout_;
  BarKey bar_;
  bool relayoutQueued_ = false;
  Gtk::Widget* infoSheet_ = nullptr;
  LifetimeObserver infoSheetAlive_;
  bool infoReopenQueued_ = false;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> scrollAnim_;
  int scrollIndex_ = 0;
  ListLayout::Anchor scrollStartAnchor_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
