#pragma once
// What the timer screen shows and sizes, worked out without a display: confirmation and hint
// texts, face and dial sizes of both layouts, the progress ring's geometry and frame rule, the
// save dialog's tag rules and the celebrations' dialog-or-toast choice.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/theme/palette.h"
#include "features/screens/study_cycle/models/study_topic_ref.h"
#include "features/screens/timer/models/focus_cockpit.h"
#include "features/screens/timer/models/pomodoro_session.h"
#include "features/screens/timer/models/timer_mode.h"
#include "features/screens/timer/widgets/timer_ring_paint.h"

namespace pexaro::timer_ui {

inline constexpr uint32_t kGold = palette::kAccentGold.argb();
inline constexpr uint32_t kPurple = palette::kBrandPurple.argb();
inline constexpr uint32_t kBreakBlue = palette::kInfo.argb();
inline constexpr uint32_t kCyan = palette::kCyan.argb();
inline constexpr uint32_t kRed = palette::kErrorRed.argb();
inline constexpr uint32_t kAmber = palette::kWarning.argb();
inline constexpr uint32_t kSurface = palette::kSurface.argb();
inline constexpr uint32_t kHairline = palette::kRaisedSurface.argb();
inline constexpr uint32_t kSecondary = palette::kSecondaryText.argb();
inline constexpr uint32_t kMuted = palette::kTertiaryText.argb();
inline constexpr uint32_t kBackground = palette::kPageBackground.argb();

// The screen's inputs from the route's extra: a map with "studyTopic", "activityKey" and
// "targetMinutes"; anything malformed is left out, never an error.
struct TimerScreenInputs {
  std::optional<StudyTopicRef> studyTopic;
  std::optional<std::string> activityKey;
  std::optional<int> targetMinutes;
};
TimerScreenInputs timerInputsFromExtra(const Json& extra);

// The stop confirmation's message lines and the accent of the kind of run.
struct StopConfirmation {
  std::string message;
  std::optional<std::string> phaseLine;  // "Tempo nesta fase: …" in Pomodoro mode
  uint32_t accent = kGold;
};
StopConfirmation stopConfirmation(TimerMode mode, const PomodoroSession& session,
                                  int64_t elapsedMs);

std::string minimumTimeHint(int64_t elapsedSeconds, int64_t minimumSeconds);
// Subtitle of the discard question of the controls.
std::string discardSubtitle(int64_t elapsedSeconds);

// Narrow layout.
inline constexpr double kMobileTallFrom = 540;
double mobileSideMargin(double windowWidth);
double mobileFaceSideTall(double areaWidth, double areaHeight);
double mobileFaceSideShort(double width);

// Desktop layout.
struct DesktopBodyLayout {
  bool sidePanel = false;
  double sideWidth = 0;
  double gap = 0;
  double marginH = 0;
  double marginV = 0;
};
DesktopBodyLayout desktopBodyLayout(double width, double height, bool zen);
bool desktopPanelCompact(double height);
double desktopDialSize(double panelWidth, double panelHeight, bool banner, bool zen);

// Face.
bool faceWarningActive(int64_t remainingSeconds);
// The centre column (time, label, dots) of a dial of side `size`, whose natural extent is
// contentWidth x contentHeight: the scale that keeps it inside the margin of the style (0.04 of
// the size for the minimal face, 0.12 within the ring) on every side; never above 1.
double ringCentreScale(double size, bool minimal, double contentWidth, double contentHeight);
// The gap above the context chip for a responsive scale factor.
double contextChipGap(double scaleFactor);
std::string warningPillText(int64_t remainingSeconds);
// The label under the time; empty when there is none.
std::string ringLabel(TimerMode mode, bool paused, const PomodoroSession& session);
std::string contextChipText(TimerMode mode, bool paused, const std::string& activityLabel,
                            const PomodoroSession& session, std::optional<int64_t> targetMinutes);
struct PhaseChip {
  std::string text;
  uint32_t colour = kGold;
};
PhaseChip desktopPhaseChip(TimerMode mode, const PomodoroSession& session,
                           std::optional<int64_t> targetMinutes);
// The accent of the automatic preset.
uint32_t automaticAccent(TimerMode mode, PomodoroPhase phase);
std::string formatStudyTime(int64_t minutes);

// Save dialog.
inline constexpr size_t kMaxTags = 5;
inline constexpr size_t kMaxTagLength = 30;
inline constexpr size_t kMaxNotesLength = 500;
enum class TagAddResult { empty, added, tooMany, duplicate };
TagAddResult addTag(std::vector<std::string>& tags, const std::string& input);
// The first save step: a pending tag that passes every rule is added, silently.
bool addPendingTag(std::vector<std::string>& tags, const std::string& input);
// Typed text made fit for a tag or a note: control characters (except newlines in notes) go,
// and the text is cut to `maxUnits` UTF-16 units on a character boundary.
std::string cleanTyped(const std::string& text, size_t maxUnits, bool keepNewlines);
struct TagCounter {
  std::string text;
  bool red = false;
};
std::optional<TagCounter> tagCounter(size_t length, bool focused);
std::vector<std::string> tagSuggestions(const std::vector<std::string>& recent,
                                        const std::vector<std::string>& tags);
std::string saveDialogTitle(bool editing, bool isBreak, int64_t durationSeconds);
std::string saveDialogSubtitle(bool editing, bool isBreak, int64_t durationSeconds,
                               const std::string& activityLabel, int64_t creditedToday);
std::string savedToast(bool isBreak, int64_t durationSeconds, int64_t creditedToday);

// Celebrations after a saved session, in the order milestone, goal, record, rank.
enum class CelebrationKind { milestone, goal, record, rank };
enum class RecordKind { day, week, session };
struct CelebrationNotice {
  CelebrationKind kind = CelebrationKind::record;
  int64_t hours = 0;                     // milestone
  int64_t goalMinutes = 0, bonusXp = 0;  // goal
  RecordKind recordKind = RecordKind::day;
  int64_t recordSeconds = 0;  // record
  std::optional<int64_t> previousPosition;
  int64_t newPosition = 0;
  std::optional<std::string> rival;  // rank
};
struct CelebrationPlan {
  std::optional<CelebrationNotice> featured;
  std::vector<std::string> lines;
  std::string toast() const;  // the lines joined by single blanks
};
CelebrationPlan planCelebrations(const std::vector<CelebrationNotice>& all);
// The cockpit's celebrations as the screen presents them, order kept.
std::vector<CelebrationNotice> celebrationNotices(const std::vector<FocusCelebration>& list);
std::string celebrationLine(const CelebrationNotice& c);
struct CelebrationDialogText {
  std::string title, body, badge;
};
CelebrationDialogText celebrationDialog(const CelebrationNotice& c);

}  // namespace pexaro::timer_ui
