#pragma once
// How the running timer looks: face, accent and the Pomodoro count direction. Kept on this
// device only, under "display_style" of the timer config box.

#include "core/db/box_value.h"
#include "core/notify/value_notifier.h"

namespace pexaro {

enum class TimerFaceStyle { ring, minimal };
enum class TimerAccentPreset { automatic, purple, gold, cyan, blue, green, pink };
enum class PomodoroCountDirection { countDown, countUp };

struct TimerStyleConfig {
  TimerFaceStyle faceStyle = TimerFaceStyle::ring;
  TimerAccentPreset accentPreset = TimerAccentPreset::automatic;
  PomodoroCountDirection pomodoroDirection = PomodoroCountDirection::countDown;

  BoxValue toMap() const;
  // Field by field; anything unreadable gives that field's default. Never fails.
  static TimerStyleConfig fromMap(const BoxValue& map);
  bool operator==(const TimerStyleConfig&) const = default;
};

class TimerStyleService {
 public:
  static TimerStyleService& instance();

  ValueNotifier<TimerStyleConfig>& config() { return config_; }
  // Shown at once; a failed write is swallowed.
  void update(const TimerStyleConfig& config);

  // Reads the box again (after the account wipe).
  void reload();

 private:
  TimerStyleService();
  static TimerStyleConfig load();
  ValueNotifier<TimerStyleConfig> config_;
};

}  // namespace pexaro
