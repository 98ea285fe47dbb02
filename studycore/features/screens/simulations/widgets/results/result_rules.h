#pragma once
// What the result screen shows of one finished exam, without a display: the headline, the hero's
// chips, the standing card's rows, the three facts, the next steps, the question strip's layout
// and tooltips, the answer split and the celebration's reason and confetti.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/widgets/celebration_rules.h"
#include "features/screens/simulations/models/simulation_result_model.h"

namespace pexaro {

namespace result_icons {
// Lucide code points of the result screen's roles.
inline constexpr char32_t kScoreTop = 0xE343;      // party-popper
inline constexpr char32_t kScoreGood = 0xE18A;     // thumbs-up
inline constexpr char32_t kScoreOnTrack = 0xE1EB;  // sprout
inline constexpr char32_t kScoreReview = 0xE381;   // book-open-check
inline constexpr char32_t kPlacement = 0xE36F;     // medal (medals and places)
inline constexpr char32_t kWinner = 0xE1D6;        // crown
inline constexpr char32_t kDuelLoss = 0xE148;      // rotate-ccw
inline constexpr char32_t kSeparator = 0xE0B6;     // ellipsis
inline constexpr char32_t kXp = 0xE1B4;            // zap
inline constexpr char32_t kClock = 0xE087;         // clock
inline constexpr char32_t kTimer = 0xE1E0;         // timer
inline constexpr char32_t kTarget = 0xE180;        // target
inline constexpr char32_t kTrendUp = 0xE191;       // trending-up
inline constexpr char32_t kTrendDown = 0xE190;     // trending-down
inline constexpr char32_t kStrip = 0xE2A3;         // chart-column
inline constexpr char32_t kAreas = 0xE0FF;         // layout-grid
inline constexpr char32_t kAreaDefault = 0xE05F;   // book-open
inline constexpr char32_t kNextSteps = 0xE286;     // rocket
inline constexpr char32_t kRematch = 0xE2B4;       // swords
inline constexpr char32_t kPractice = 0xE3A1;      // dumbbell
inline constexpr char32_t kShare = 0xE156;         // share-2
inline constexpr char32_t kAnswerKey = 0xE1D0;     // list-checks
inline constexpr char32_t kStats = 0xE2A5;         // chart-line
inline constexpr char32_t kHub = 0xE086;           // clipboard-list
inline constexpr char32_t kChevron = 0xE06F;       // chevron-right
inline constexpr char32_t kUsers = 0xE1A4;         // users
inline constexpr char32_t kHourglass = 0xE296;     // hourglass
inline constexpr char32_t kAlert = 0xE077;         // circle-alert
inline constexpr char32_t kTrophy = 0xE373;        // trophy
}  // namespace result_icons

namespace result_colours {
inline constexpr Color kGreen{palette::kSuccess};
inline constexpr Color kAmber{palette::kWarning};
inline constexpr Color kRed{palette::kErrorRed};
inline constexpr Color kBlue{palette::kInfo};
inline constexpr Color kGold{palette::kAccentGold};
inline constexpr Color kSilver{palette::kSilver};
inline constexpr Color kBronze{palette::kBronze};
inline constexpr Color kGrey{palette::kTertiaryText};
inline constexpr Color kLightPurple{palette::kLightPurple};
inline constexpr Color kBrand{palette::kBrandPurple};
}  // namespace result_colours

struct ResultHeadline {
  std::string title;
  std::optional<std::string> subtitle;
  Color colour;
  char32_t icon = 0;

  static ResultHeadline of(const SimulationResultModel& result);
  bool operator==(const ResultHeadline&) const = default;
};

// "59s", "1min", "1min 35s"; an hour or more as a study duration ("1h", "1h05").
std::string resultFmtTime(int64_t seconds);
// Red below 40, amber from 40, green from 70.
Color resultScoreColour(int64_t pct);
// "Ouro", "Prata", "Bronze"; empty for another code.
std::string resultMedalWord(std::string_view medal);
// The medal image of the assets; the bronze one for any other code.
std::string resultMedalAsset(std::string_view medal);

// ---- hero ---------------------------------------------------------------------------------

struct ResultChip {
  char32_t icon = 0;
  Color colour;
  std::string text;
  bool emphasised = false;
  std::optional<std::string> tooltip;
  bool operator==(const ResultChip&) const = default;
};
// The XP chip and the time chip, each when it has a value (the medal chip is its own part).
std::vector<ResultChip> resultHeroChips(const SimulationResultModel& result);
// The medal is a chip only beside a standing; without one it is the headline.
bool resultShowsMedalChip(const SimulationResultModel& result);
// "ENEM" or "RESULTADO".
std::string resultEyebrowLabel(const SimulationResultModel& result);

// ---- standing -----------------------------------------------------------------------------

struct PodiumRowData {
  int64_t position = 0;
  std::string name;
  std::optional<std::string> userId;
  int64_t score = 0;
  bool me = false;
  bool operator==(const PodiumRowData&) const = default;
};
struct PodiumData {
  std::string header;
  std::vector<PodiumRowData> rows;
  // The student's own row under a separator, when none of the first three is the student.
  std::optional<PodiumRowData> meRow;
  bool operator==(const PodiumData&) const = default;
};
// A duel scoreboard for a duel or a room of two, when the podium has two entries at least.
bool resultUsesVersus(const SimulationResultModel& result);
PodiumData resultPodium(const SimulationStanding& standing, int64_t scorePct);
// The podium row's name: " (você)" appended for the student unless the name is "Você".
std::string resultPodiumName(const PodiumRowData& row);
Color resultPlaceColour(int64_t position);

struct VersusData {
  SimulationPodiumEntry me, rival;
  bool meWon = false;
};
// Requires at least one podium entry.
VersusData resultVersus(const SimulationStanding& standing);

// ---- facts --------------------------------------------------------------------------------

struct ResultFact {
  char32_t icon = 0;
  Color colour;
  std::string value, label, hint;
  bool operator==(const ResultFact&) const = default;
};
std::array<ResultFact, 3> resultFacts(const SimulationResultModel& result);

// ---- next steps ---------------------------------------------------------------------------

bool resultIsMulti(const SimulationResultModel& result);
// A wrong answer or a blank question.
bool resultHasMisses(const SimulationResultModel& result);
std::string resultRematchSubtitle(const SimulationResultModel& result);

// ---- question strip -----------------------------------------------------------------------

// The largest exam there is (both days of the ENEM): a total beyond it is not a real exam, and
// the strip never draws more cells than that.
inline constexpr int64_t kResultStripMaxQuestions = 180;
int64_t resultStripCount(int64_t total);

struct StripLayout {
  bool wrap = false;
  double cellWidth = 34;
  double barHeight = 44;
  double gap = 6;
  double runGap = 12;
  bool operator==(const StripLayout&) const = default;
};
// For n cells in a width W: one row of cells clamp((W - 6(n - 1)) / n, 26, 56) wide while 32 n
// fits, else a wrapping flow of 34-wide cells.
StripLayout resultStripLayout(int64_t n, double width);

enum class ResultCellState { blank, right, wrong };
// The state of each question 1..count (index 0 is question 1); answers numbered outside are
// ignored.
std::vector<ResultCellState> resultCellStates(const SimulationResultModel& result);
Color resultCellColour(ResultCellState state);
std::string resultCellTooltip(int64_t number, ResultCellState state, std::optional<int64_t> roomPct,
                              std::optional<int64_t> expectedPct);
// The room's bars speak of the room; a solo exam has only the expected marks to compare with.
std::string resultStripSubtitle(bool roomBarsShown, bool expectedShown);

// The bar's geometry in a w x h box: the track's span, the room fill's top (none without a fill)
// and the expected tick's height (none without an expectation).
struct StripBarGeometry {
  double trackX = 0, trackW = 0;
  std::optional<double> fillTop;
  std::optional<double> tickY;
  double tickX0 = 0, tickX1 = 0;
};
StripBarGeometry resultStripBar(double w, double h, std::optional<int64_t> roomPct,
                                std::optional<int64_t> expectedPct);

// ---- answer split -------------------------------------------------------------------------

struct AnswerSplit {
  int64_t right = 0, wrong = 0, blank = 0;
  // Flex weights of the segments with a count above 0, in the order right, wrong, blank.
  std::vector<std::pair<ResultCellState, int64_t>> segments;
};
AnswerSplit resultAnswerSplit(const SimulationResultModel& result);
// "1 certa", "3 erradas", "0 em branco".
std::string resultSplitLabel(ResultCellState kind, int64_t count);

// ---- celebration ---------------------------------------------------------------------------

enum class CelebrationReason { highScore, improved, firstEver };
// highScore at 80 % or more; none otherwise (also without a score).
std::optional<CelebrationReason> resultCelebrationReason(const SimulationResultModel& result);
// One burst of 18 pieces straight down from the top centre.
ConfettiConfig resultConfetti();

// The result screen's handle on its celebration overlay: the overlay registers its play step.
class SimCelebrationController {
 public:
  void setCallback(std::function<void()> callback) { callback_ = std::move(callback); }
  void clearCallback() { callback_ = nullptr; }
  bool hasCallback() const { return static_cast<bool>(callback_); }
  void play() {
    if (callback_) callback_();
  }

 private:
  std::function<void()> callback_;
};

// The overlay's once-only rule: played only with a reason, while mounted, and once.
class SimCelebrationState {
 public:
  struct Effects {
    bool confetti = false;
    bool sound = false;
    bool haptic = false;
  };
  // None when nothing happens (then a later call may still play).
  std::optional<Effects> play(bool mounted, bool hasReason, bool reducedMotion);
  bool played() const { return played_; }

 private:
  bool played_ = false;
};

// ---- error view ---------------------------------------------------------------------------

struct ResultErrorLook {
  std::string message;
  bool amber = false;
};
ResultErrorLook resultErrorLook(const std::string& code);
inline constexpr const char* kResultProcessingText =
    "Seus resultados ainda estão sendo processados.";

}  // namespace pexaro
