#pragma once
// What the exam's side panel, grids, bars and indicators show, decided from plain values so it
// can be checked without a display: the time bands, progress texts, the hand-in button, the
// statistic cards, cell looks, navigation, the autosave look, member chips and the flag button.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/theme/palette.h"

namespace pexaro {

enum class SimulationExamPhase;
enum class ExamSyncState;
struct LiveMemberProgress;

// One glyph per role, shared by every exam view (the flag is the same mark everywhere).
namespace examicon {
inline constexpr char32_t kTime = 0xE087;      // clock
inline constexpr char32_t kAnswered = 0xE226;  // circle-check
inline constexpr char32_t kBlank = 0xE4B0;     // circle-dashed
inline constexpr char32_t kFlag = 0xE0D1;      // flag
inline constexpr char32_t kRoomCode = 0xE0EF;  // hash
inline constexpr char32_t kKeyboard = 0xE284;  // keyboard
inline constexpr char32_t kHandIn = 0xE152;    // send
inline constexpr char32_t kTimeUp = 0xE296;    // hourglass
inline constexpr char32_t kChevronLeft = 0xE06E;
inline constexpr char32_t kChevronRight = 0xE06F;
inline constexpr char32_t kMembers = 0xE1A4;   // users
inline constexpr char32_t kHandedIn = 0xE06C;  // check
inline constexpr char32_t kNotice = 0xE0F9;    // info
inline constexpr char32_t kError = 0xE077;     // circle-alert
inline constexpr char32_t kBack = 0xE048;      // arrow-left
inline constexpr char32_t kRetry = 0xE149;     // rotate-cw
inline constexpr char32_t kSaved = 0xE66E;     // cloud-check
inline constexpr char32_t kSaving = 0xE145;    // refresh-cw
inline constexpr char32_t kOffline = 0xE08D;   // cloud-off
}  // namespace examicon

namespace examcolour {
inline constexpr Color kBrand{palette::kBrandPurple};
inline constexpr Color kGreen{palette::kSuccess};
inline constexpr Color kAmber{palette::kWarning};
inline constexpr Color kRed{palette::kErrorRed};
inline constexpr Color kGold{palette::kAccentGold};
inline constexpr Color kMuted{palette::kTertiaryText};
inline constexpr Color kSaving{palette::kSecondaryText};
}  // namespace examcolour

// --- time ---

enum class ExamTimeBand { normal, urgent, critical };
// normal above 300 s, urgent from 300 down to 61, critical from 60 (0 included).
ExamTimeBand examTimeBand(int64_t remainingSeconds);
// The side panel's timer: white, amber, red; washed in faint red when critical.
Color examPanelTimerColour(int64_t remainingSeconds);
bool examPanelTimerWashed(int64_t remainingSeconds);
// The "Tempo Restante" card: brand, amber, red.
Color examTimeCardColour(int64_t remainingSeconds);

// --- progress ---

// answered / total clamped to 0..1; 0 without questions.
double examProgressFraction(int64_t answered, int64_t total);
// "a/n", no blanks.
std::string examProgressCount(int64_t answered, int64_t total);
// The count, a blank and the singular label for exactly 1, else the plural one.
std::string examMiniStatText(int64_t count, const std::string& plural, const std::string& singular);

// --- hand-in button of the side panel ---

struct ExamActionLook {
  bool banner = false;  // "Tudo respondido. Pode entregar."
  std::string label;
  Color background;
  char32_t icon = 0;
  bool emphasised = false;  // every question answered: larger, raised, extra-bold
  bool enabled = false;
  bool operator==(const ExamActionLook&) const = default;
};
ExamActionLook examActionLook(SimulationExamPhase phase, int64_t total, int64_t answered);

// --- statistic cards of the details sheet ---

struct ExamStatItem {
  char32_t icon = 0;
  std::string label;
  std::string value;
  Color colour;
  bool monospaced = false;
  bool operator==(const ExamStatItem&) const = default;
};
struct ExamStatsInput {
  int64_t remainingSeconds = 0;
  std::string timerLabel;
  int64_t answered = 0;
  int64_t total = 0;
  int64_t pending = 0;
  int64_t flagged = 0;
  std::optional<std::string> code;
};
std::vector<ExamStatItem> examStatItems(const ExamStatsInput& in);
// A card's label in capitals (accents kept: "CÓDIGO DA SALA").
std::string examUpperCase(const std::string& text);

// --- question cells ---

enum class ExamSheetCellLook { current, answered, openHovered, open };
ExamSheetCellLook examSheetCellLook(bool current, bool answered, bool hovered);

// --- navigation ---

struct ExamNavLook {
  bool prevEnabled = false;
  bool nextEnabled = false;
  std::string position;  // "3 / 10"
  bool operator==(const ExamNavLook&) const = default;
};
ExamNavLook examNavLook(int64_t index, int64_t total);

// --- autosave ---

struct ExamSyncLook {
  Color colour;
  const char* label;
  const char* sentence;
  char32_t icon;
};
ExamSyncLook examSyncLook(ExamSyncState state);

// --- other members of a group room ---

// The name without outer blanks, up to its first run of white space.
std::string examFirstName(const std::string& name);
// Every entry but the student's own, in order.
std::vector<LiveMemberProgress> examOtherMembers(const std::vector<LiveMemberProgress>& all);

struct ExamMemberChipLook {
  std::string firstName;
  Color colour;
  bool handedIn = false;
  double barValue = 0;    // answered / n clamped, 0 when n < 1
  std::string countText;  // "7/20"
  std::string accessibleLabel;
  bool operator==(const ExamMemberChipLook&) const = default;
};
ExamMemberChipLook examMemberChipLook(const LiveMemberProgress& member, int64_t total);

// --- flag button ---

struct ExamFlagLook {
  const char* label;
  const char* tooltip;
  bool bold;
};
ExamFlagLook examFlagLook(bool flagged);

// --- hand-in dialog rows ---

// "a de n".
std::string examAnsweredOf(int64_t answered, int64_t total);

}  // namespace pexaro
