#pragma once
// Texts, colours and small state machines of the streak sheet, the level-up dialog, the
// countdown overlay and the Lottie wrapper, free of GTK.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/theme/color.h"
#include "core/utils/level_utils.h"

namespace pexaro {

// ---- Streak celebration -------------------------------------------------------------------

// What the streak sheet shows of a streak update (the streak service fills it).
enum class StreakOutcome { updated, reset, alreadyUpdated };
struct StreakCelebration {
  StreakOutcome status = StreakOutcome::alreadyUpdated;
  int newStreak = 0;
  int xpGained = 0;
  bool hasBonus = false;
  int bonusValue = 0;
};

struct StreakTexts {
  Color accent;
  std::string label;
  std::string cta;
  std::pair<std::string, std::string> message;
  int counterFrom = 0;
  std::array<bool, 7> lit{};  // Monday first, as every week of the app
  std::optional<std::string> xpBadge, bonusBadge;
  const char* effect = nullptr;  // "xp", "error" or none
};
// `todayIndex`: today's place in the week row, Monday 0 (streakTodayIndex).
StreakTexts streakTextsOf(const StreakCelebration& r, int todayIndex,
                          std::optional<int> xpOverride = std::nullopt);
bool streakSheetShows(const StreakCelebration& r, bool forceShow);
// The week row starts on Monday, like the study week (StudyDay::weekStart) the streak counts on.
inline constexpr std::array<const char*, 7> kWeekDayLabels{"Seg", "Ter", "Qua", "Qui",
                                                           "Sex", "Sáb", "Dom"};
// Today's place in the week row at `epochMs`, on the study clock: Monday 0 ... Sunday 6.
int streakTodayIndex(int64_t epochMs);
// The number the counter shows at controller progress p (0..1), eased.
int streakCounterAt(int from, int to, double progress);

// ---- Level-up -----------------------------------------------------------------------------

// LevelUpInfo comes from the level rule (core/utils/level_utils.h).
std::string levelUpTitle(const LevelUpInfo& info);
std::string levelUpXpText(int64_t xp);
std::pair<std::string, std::string> levelUpMessage(const LevelUpInfo& info);
bool levelUpShowsAiBanner(const LevelUpInfo& info);

// ---- Countdown overlay ---------------------------------------------------------------------

Color countdownColour(int seconds);
double countdownProgress(int seconds, int totalSeconds);

// Reacts to the owner's new second values: pulse on every change, "countdown" in the last five
// seconds once per value, completion once in a life.
class CountdownState {
 public:
  struct Effects {
    bool pulse = false;
    bool sound = false;
    bool complete = false;
  };
  CountdownState(int seconds, bool playSound) : seconds_(seconds), playSound_(playSound) {}
  Effects update(int seconds);
  int seconds() const { return seconds_; }

 private:
  int seconds_;
  bool playSound_;
  int lastSounded_ = -1;
  bool completed_ = false;
};

// ---- Celebration overlay -------------------------------------------------------------------

struct ConfettiConfig {
  double frequency;  // seconds between emissions
  int particles;
  double minForce, maxForce;
  double gravity;
  double drag;
  std::vector<Color> colours;
  // One direction (radians, π/2 straight down) instead of every direction at once.
  std::optional<double> direction;
  int emissionMs = 900;
};
ConfettiConfig celebrationConfetti();
ConfettiConfig streakConfetti();

// ---- Lottie --------------------------------------------------------------------------------

std::optional<std::string> pickDotLottieAnimation(const std::vector<std::string>& names);
bool isDotLottiePath(const std::string& path);

}  // namespace pexaro
