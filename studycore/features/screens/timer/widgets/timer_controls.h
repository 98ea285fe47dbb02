#pragma once
// The row of buttons under the timer face (start, pause or resume; finish once the run may be
// saved; the minimum-time hint and the discard link), the stopwatch/Pomodoro switch and the
// banner of the study-cycle topic a run is linked to.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/screens/study_cycle/models/study_topic_ref.h"
#include "features/screens/timer/models/timer_mode.h"

namespace pexaro {

class TimerController;
class Surface;

struct TimerControlsActions {
  std::function<Task<void>()> start;
  std::function<Task<bool>()> confirmStop;
};

class TimerControls : public Gtk::Box {
 public:
  TimerControls(TimerController& controller, TimerControlsActions actions, bool desktop);
  void refresh();

  Surface* primaryButton() { return primary_; }
  Surface* finishButton() { return finish_; }

 private:
  Surface* button(const std::string& key, char32_t icon, const std::string& label, bool primary,
                  std::function<Task<void>()> action);
  static Task<void> runGuarded(Surface* button, std::function<Task<void>()> action,
                               std::shared_ptr<bool> busy);
  Task<void> finish();
  Task<void> discard();

  TimerController& controller_;
  TimerControlsActions actions_;
  bool desktop_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Box under_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box hint_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label hintText_;
  Surface* primary_ = nullptr;
  Surface* finish_ = nullptr;
  Surface* discard_ = nullptr;
  std::string primaryKey_;
  bool finishShown_ = false;
  Subscription elapsedSub_, controllerSub_;
};

class TimerModeSelector : public Gtk::Box {
 public:
  TimerModeSelector(TimerController& controller);
  void refresh();
  // Runs before a tap changes the mode, while the screen still shows the old one.
  void onBeforeChange(std::function<void(TimerMode)> before) { beforeChange_ = std::move(before); }

 private:
  TimerController& controller_;
  std::function<void(TimerMode)> beforeChange_;
  Surface* tabs_[2] = {nullptr, nullptr};
};

class StudyTopicBanner : public Gtk::Box {
 public:
  // Locked while a run goes on (no actions then); unlocked without `onChange` while the topic
  // picker is not there to open.
  StudyTopicBanner(const StudyTopicRef& topic, std::function<void()> onChange,
                   std::function<void()> onClear, bool dense, bool locked);
};

}  // namespace pexaro
