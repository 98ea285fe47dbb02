#pragma once
// The streak celebration (dialog on wide windows, bottom sheet on narrow ones) and the level-up
// dialog with the overlay that opens it when the profile reports a new level.

#include <functional>
#include <optional>

#include <gtkmm/bin.h>
#include <sigc++/signal.h>

#include "core/async/task.h"
#include "core/router/router.h"
#include "core/widgets/celebration_rules.h"

namespace pexaro {

class StreakSheet {
 public:
  // Clears the pending celebration (`clearPending`) and plays the effect before it opens.
  // Completes (through the result) when it has closed; at once when nothing is shown.
  static PushResult show(Gtk::Widget& context, const StreakCelebration& result,
                         bool forceShow = false, std::optional<int> xpGained = std::nullopt,
                         std::function<void()> clearPending = {});
  // The shared body; `dialog` picks the close bar over the drag handle.
  static Gtk::Widget* buildBody(const StreakCelebration& result, std::optional<int> xpGained,
                                bool dialog, int todayIndex);
};

class LevelUpDialog {
 public:
  static PushResult show(Gtk::Widget& context, const LevelUpInfo& info);
  static Gtk::Widget* buildBody(const LevelUpInfo& info);
};

// What the overlay reads of the profile service and its neighbours; the app wires the real
// services, tests feed it directly.
struct LevelUpFeed {
  sigc::signal<void()>* changed = nullptr;              // the profile service notified
  std::function<std::optional<LevelUpInfo>()> consume;  // takes the pending level-up
  std::function<void(int level)> triggerLevelCheck;     // started, never waited for
  std::function<Task<bool>()> shouldCelebrateAi;
  std::function<PushResult(Gtk::Widget& context)> showAiUnlock;
};

class LevelUpOverlay : public Gtk::Bin {
 public:
  LevelUpOverlay(Gtk::Widget& child, LevelUpFeed feed);
  ~LevelUpOverlay() override;
  bool showing() const { return showing_; }

 private:
  void onChanged();
  Task<void> celebrate(LevelUpInfo info);
  LevelUpFeed feed_;
  sigc::connection connection_;
  bool showing_ = false;
};

}  // namespace pexaro
