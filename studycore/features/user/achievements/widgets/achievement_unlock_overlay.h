#pragma once
// The app-wide unlock notice: every achievement that enters the unlock queue slides in at the
// top of the window as a toast, one at a time, with the "triumph" sound, stays 3 s, slides out,
// is marked shown on the backend and leaves the queue. The page is the overlay's only child.

#include <gtkmm/overlay.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/async/task.h"
#include "core/notify/change_notifier.h"
#include "features/user/achievements/models/achievement.h"

namespace pexaro {

class AchievementNotifier;
class AnimationController;
class WidgetTickerProvider;
class Surface;

class AchievementUnlockOverlay : public Gtk::Overlay {
 public:
  struct Deps {
    AchievementNotifier* notifier = nullptr;
    std::function<Task<void>(std::string id)> markShown;
    std::function<void()> playSound;
    std::chrono::milliseconds hold{3000};
  };
  // Over the app's unlock queue, achievement service and sound effects.
  static Deps appDeps();

  AchievementUnlockOverlay(Gtk::Widget& child, Deps deps);
  explicit AchievementUnlockOverlay(Gtk::Widget& child)
      : AchievementUnlockOverlay(child, appDeps()) {}
  ~AchievementUnlockOverlay() override;

  bool showing() const { return showing_; }
  const std::optional<Achievement>& current() const { return current_; }
  // The toast card, for tests (null before the first toast).
  Gtk::Widget* toast() const;
  // The animation's value, 0 (out of sight) to 1 (in place).
  double progress() const;

 private:
  void onQueue();
  Task<void> showNext(Achievement achievement);
  Task<void> run(bool forward);
  void buildToast(const Achievement& a);
  void place();

  Deps deps_;
  Subscription queueWatch_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> ctrl_;
  std::optional<Achievement> current_;
  bool showing_ = false;
  Surface* toast_ = nullptr;
};

}  // namespace pexaro
