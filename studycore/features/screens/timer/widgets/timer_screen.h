#pragma once
// "Modo Foco" at "/timer": owns the timer controller while it is shown, picks the narrow or the
// desktop layout by window width (zen mode and the Space, F and Esc keys on the desktop one),
// runs the start flow, the stop confirmation and everything that follows the end of a run.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "core/router/router.h"
#include "features/screens/timer/models/timer_session_entry.h"
#include "features/screens/timer/widgets/timer_screen_rules.h"

namespace Gtk {
class Label;
}

namespace pexaro {

class ActivityCard;
class CoachMarkTour;
class FocusMobileStrip;
class FocusRaceRail;
class FocusRecordsList;
class FocusTodayRail;
class LookMotion;
class TimerController;
class TimerFace;
class WeeklyGoalCard;
class WindowWidthWatch;

class TimerScreen : public Gtk::EventBox {
 public:
  struct Deps {
    Router* router = nullptr;
    // The celebrations that the focus cockpit detected after a saved session; none until the
    // cockpit exists.
    std::function<Task<std::vector<timer_ui::CelebrationNotice>>()> refreshCelebrations;
    // Today's XP-credited seconds of the cockpit, or 0 without one.
    std::function<int64_t()> creditedToday;
  };

  TimerScreen(timer_ui::TimerScreenInputs inputs, Deps deps);
  ~TimerScreen() override;

  TimerController& controller() { return *controller_; }
  bool isZen() const { return zen_; }
  bool isStarting() const { return isStarting_; }
  bool desktopLayout() const { return desktop_; }
  TimerFace* face() { return face_; }
  ActivityCard* activityCard() { return activityCard_; }

  Task<void> handleStart();
  Task<bool> confirmStop();
  void toggleZen();

 protected:
  void on_map() override;
  void on_unmap() override;

 private:
  void rebuild();
  Gtk::Widget* buildMobile();
  Gtk::Widget* buildDesktop();
  Gtk::Widget* buildBanner(bool dense);
  // Idle only: the cycle's picker chooses another topic or removes the link.
  void onChangeStudyTopic();
  Gtk::Widget* buildStats();
  void refreshStats();
  void refreshDesktopChrome();
  // The side panel's cards and the narrow strip, from the cockpit and the running seconds.
  void refreshCockpitViews();
  void openGoalEditor();
  void openHistory();
  void showPomodoroConfig();
  void showTimerStyle();
  void onSelectActivity();
  void refreshActivityCard();
  Gtk::Widget* buildActivityCard();
  // The narrow layout's first-visit tour over its app-bar buttons.
  void checkTimerTour();
  void startTimerTour();
  void onControllerChanged();
  void checkRestoredSession();
  void goBack();
  // Ahead of the focused widget, so Space toggles the timer even while a button has the focus.
  bool onWindowKey(GdkEventKey* event);
  sigc::connection keyConnection_;
  static Task<void> startFlow(TimerScreen* self, LifetimeObserver alive);
  static Task<void> showSaveDialog(TimerScreen* self, LifetimeObserver alive,
                                   TimerSessionEntry entry);
  static Task<void> saveBreakSession(TimerScreen* self, LifetimeObserver alive,
                                     TimerSessionEntry entry);

  Deps deps_;
  std::unique_ptr<TimerController> controller_;
  int lastState_ = 0;
  bool isStarting_ = false;
  bool restoreHandled_ = false;
  bool zen_ = false;
  bool desktop_ = false;
  bool built_ = false;
  std::optional<std::string> bannerKey_;
  Gtk::Box root_{Gtk::ORIENTATION_VERTICAL};
  TimerFace* face_ = nullptr;
  Gtk::Widget* modeSelector_ = nullptr;
  Gtk::Box* bannerSlot_ = nullptr;
  Gtk::Box* statsSlot_ = nullptr;
  Gtk::Label* statsText_ = nullptr;
  LookMotion* statsBorder_ = nullptr;  // owned by the stats card
  std::optional<std::string> statsShownIcon_, statsShownLine_;
  Gtk::Box* phaseChip_ = nullptr;
  Gtk::Box* hints_ = nullptr;
  Gtk::Box* sidePanel_ = nullptr;
  Gtk::Box* stripSlot_ = nullptr;
  FocusMobileStrip* strip_ = nullptr;
  // The side panel's parts that change with the running seconds.
  struct SideParts {
    bool built = false;
    bool cockpit = false;
    std::string bannerKey;
    FocusTodayRail* today = nullptr;
    WeeklyGoalCard* goal = nullptr;
    FocusRaceRail* race = nullptr;
    FocusRecordsList* records = nullptr;
  } side_;
  // Whether the body is wide enough for the side panel, which then holds the topic banner.
  bool sideShown_ = false;
  Gtk::Label* zenLine_ = nullptr;
  // The banner's topic and whether it can still change; empty without a topic.
  std::string bannerKeyNow() const;
  ActivityCard* activityCard_ = nullptr;
  Gtk::Widget* rankingButton_ = nullptr;
  Gtk::Widget* historyButton_ = nullptr;
  Gtk::Widget* settingsButton_ = nullptr;
  CoachMarkTour* tour_ = nullptr;
  bool tourChecked_ = false;
  bool firstShown_ = false;  // the keys were put on the main button once the page came
  bool selectorOpen_ = false;
  std::function<void()> onResizeFace_;
  std::unique_ptr<WindowWidthWatch> widthWatch_;
  Subscription controllerSub_, elapsedSub_, cockpitSub_, liveSub_, catalogueSub_;
  LifetimeToken lifetime_;
};

}  // namespace pexaro
