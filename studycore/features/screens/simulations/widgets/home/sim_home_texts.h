#pragma once
// What the hub's tiles, cards, rows and evolution bars say and how they are coloured, without a
// display.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/theme/color.h"
#include "features/screens/simulations/models/simulation_history_records.h"
#include "features/screens/simulations/models/simulation_invites.h"
#include "features/screens/simulations/models/simulation_list_item.h"

namespace pexaro {

enum class SimulationMode;

// Lucide code points of the hub's glyphs.
namespace simhome {
inline constexpr char32_t kTrashIcon = 0xE18E;
inline constexpr char32_t kChevronIcon = 0xE06F;
inline constexpr char32_t kCloseIcon = 0xE1B2;
inline constexpr char32_t kPlayIcon = 0xE13C;
inline constexpr char32_t kEnterIcon = 0xE10D;
inline constexpr char32_t kDoorIcon = 0xE3D6;
inline constexpr char32_t kClockIcon = 0xE087;
inline constexpr char32_t kUsersIcon = 0xE1A4;
inline constexpr char32_t kHashIcon = 0xE0EF;
inline constexpr char32_t kCrownIcon = 0xE1D6;
inline constexpr char32_t kRematchIcon = 0xE146;
inline constexpr char32_t kRefreshIcon = 0xE145;
inline constexpr char32_t kChartIcon = 0xE06A;
inline constexpr char32_t kAlertIcon = 0xE077;
inline constexpr char32_t kEmptyIcon = 0xE086;
inline constexpr char32_t kRunningIcon = 0xE0D2;
inline constexpr char32_t kModesIcon = 0xE0FF;
inline constexpr char32_t kEvolutionIcon = 0xE2A5;
inline constexpr char32_t kArrowIcon = 0xE049;

// How long the hub's looks take to change (each through the motion rule).
using std::chrono::milliseconds;
inline constexpr milliseconds kOngoingHover{180};
inline constexpr milliseconds kModeCardHover{170};
inline constexpr milliseconds kModeArrowFade{150};
inline constexpr milliseconds kHistoryRowHover{140};
inline constexpr milliseconds kHistoryDeleteFade{120};
inline constexpr milliseconds kHistoryRowSlide{200};
inline constexpr milliseconds kHistoryRowClose{300};
inline constexpr milliseconds kEvolutionBarGrow{700};
}  // namespace simhome

// The source of a hub item: "ENEM · Matemática", the olympiad, or "Olimpíada".
std::string simItemSource(const SimulationListItem& item);

// How an ongoing item presents itself on its tile.
struct SimOngoingLook {
  std::string tag;
  std::string button;
  char32_t icon = 0;
  Color colour;
  bool pulse = false;
  bool operator==(const SimOngoingLook&) const = default;
};
SimOngoingLook simOngoingLook(const SimulationListItem& item);
// "OBF · 10 questões · 30min", with the mode word last when the mode is not classic.
std::string simOngoingMeta(const SimulationListItem& item);
// The answered bar shows for a started room that knows its count and has questions.
bool simShowsAnsweredBar(const SimulationListItem& item);
// "7 de 20 marcadas" and "35%".
std::string simAnsweredLine(int64_t answered, int64_t questions);
std::string simAnsweredPercent(int64_t answered, int64_t questions);
double simAnsweredRatio(int64_t answered, int64_t questions);

// The invite card's two lines and its accent.
std::string simInviteHeadline(const RoomInvite& invite);
std::string simInviteDetails(const RoomInvite& invite);
Color simInviteAccent(const RoomInvite& invite);

// A history row's subtitle: source, mode word, then the room's size or "Solo" unless brief.
std::string simHistorySubtitle(const SimulationListItem& item, bool brief = false);
// "Não entregue", "Tempo esgotado" or none.
std::optional<std::string> simHistoryNote(const SimulationListItem& item);
// The desktop row's second line (subtitle and note) and the narrow row's (brief subtitle, the
// relative date and the note).
std::string simHistoryDesktopLine(const SimulationListItem& item);
std::string simHistoryMobileLine(const SimulationListItem& item, int64_t nowMs);
// The row's date: the completion, else the creation.
std::optional<int64_t> simHistoryDateMs(const SimulationListItem& item);
// "Mostrar mais (27)".
std::string simShowMoreLabel(int64_t total, int64_t loaded);

// The evolution panel's bars, oldest first: points sorted by completion time (undated ones
// last, in their given order), the newest ten at most, then empty slots up to six.
struct SimEvolutionBar {
  bool empty = false;  // a slot without a point
  int64_t score = 0;
  bool latest = false;
  std::string tooltip;  // "Título: 80%"
  bool operator==(const SimEvolutionBar&) const = default;
};
std::vector<SimEvolutionBar> simEvolutionBars(const std::vector<ScoreHistoryPoint>& points);
// score / 100 clamped to 0.04..1.
double simEvolutionBarFraction(int64_t score);
// Green from 70, orange from 40, red below.
Color simScoreColour(int64_t percent);

// The mode cards: their colour, blurb and glyph.
Color simModeCardColour(SimulationMode mode);
std::string_view simModeBlurb(SimulationMode mode);
char32_t simModeCardIcon(SimulationMode mode);

}  // namespace pexaro
