#pragma once
// The pure rules of the mock-exam statistics views: number and colour formats, the layout maths
// of strips, grids and charts, score tiers, the chart feeds of one exam, the room's block list,
// duels and hardest questions, and the sentences the panels conclude with. No GTK.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "features/screens/simulations/models/my_sim_view.h"
#include "features/screens/simulations/models/simulation_history_records.h"

namespace pexaro {

namespace stats_colours {
inline constexpr Color kGreen{palette::kSuccess};
inline constexpr Color kRed{palette::kErrorRed};
inline constexpr Color kAmber{palette::kWarning};
inline constexpr Color kGold{palette::kAccentGold};
inline constexpr Color kLightBlue{palette::kInfo};
inline constexpr Color kPurple{palette::kBrandPurple};
inline constexpr Color kGrey{palette::kTertiaryText};
inline constexpr Color kLightGrey{palette::kSecondaryText};
inline constexpr Color kMint{palette::kMint};
inline constexpr Color kViolet{palette::kTierMaster};
inline constexpr Color kSilver{palette::kSilver};
inline constexpr Color kBronze{palette::kBronze};
inline constexpr Color kRaised{palette::kPlumRaised};
inline constexpr Color kCardFace{palette::kPlumCard};
inline constexpr Color kHairline{palette::kPlumHairline};
inline constexpr Color kHoverGrey{palette::kOutline};
inline constexpr Color kGridLine{palette::kPlumGridLine};
inline constexpr Color kTrack{palette::kRaisedSurface};
inline constexpr Color kWhite{palette::kWhite};
inline constexpr Color kBlack{palette::kBlack};
}  // namespace stats_colours

// Halves away from zero.
int64_t statsNearest(double value);
// One digit after a decimal comma, rounded halves away from zero on the exact value (4.25: 4,3).
std::string statsDecimal(double value);
Color statsScoreColor(int64_t percent);
// The colour at `amount` (clamped to 0..1) laid over the card face; opaque.
Color statsTint(Color colour, double amount);

// A signed change as a pill.
struct StatsDeltaLook {
  std::string text;
  Color colour;
  char32_t icon;
};
StatsDeltaLook statsDeltaLook(int64_t delta, const std::string& suffix, bool lowerIsBetter);

// Tiles or cells flowing into rows of equal width.
struct FlowLayout {
  int perRow = 1;
  double itemWidth = 0;
};
// Metric tiles: gap 10, at least minTileWidth each, at most one row of all of them.
FlowLayout metricStripLayout(double width, std::size_t count, double minTileWidth, double gap);
// Question cells: square, 5 to 14 a row, aiming at 52 (46 on a phone window) with gaps of 7.
FlowLayout questionGridLayout(double width, bool wideWindow);
// Answer-key cards: at least 230 wide, 1 to 4 a row.
FlowLayout answerKeyGridLayout(double width, double gap);
// The answer-key dialog's body: 2 columns from 820.
int gabaritoDialogColumns(double width);

// Chart inputs.
struct QuestionPoint {
  int64_t number = 0;
  double value = 0;
  std::optional<Color> color;
  bool correct = false;
  bool blank = false;
  std::optional<double> shadow;
  std::vector<std::string> lines;
};
struct TrendPoint {
  double value = 0;
  std::string label;
  bool highlight = false;
  std::vector<std::string> lines;
};
struct DifficultyBucket {
  int64_t level = 0, total = 0, correct = 0, pct = 0;
  std::optional<int64_t> expectedPct;
};
struct QuestionCell {
  int64_t number = 0;
  bool correct = false;
  bool blank = false;
  std::string tooltip;
  bool highlight = false;
};

Color questionBarColour(const QuestionPoint& p);
// m × 1.22 of the largest value or shadow; 10 when that is 0.
double questionChartTop(const std::vector<QuestionPoint>& points, std::optional<double> maxY);
// 8 without bars, else 0.55 × (width − 34) / count within 3..22.
double questionBarWidth(std::size_t count, double width);
// width / count × 0.26 within 6..20.
double difficultyBarWidth(double width, std::size_t count);
// "Fácil" up to 3, "Média" up to 6, "Difícil" above (a value that is no number too).
std::string difficultyWord(double difficulty);
Color difficultyColour(double difficulty);
// Lit dots of the difficulty marker: 1, 2 or 3.
int difficultyDots(double difficulty);

// Score tiers of the result hero.
enum class StatsTier { elite, strong, solid, close, rebuild };
StatsTier statsTierFor(int64_t scorePct);
std::string statsTierName(StatsTier tier);  // "StatsTier.elite"
std::string statsTierHeadline(StatsTier tier);
std::string statsTierFace(StatsTier tier);  // asset path
Color statsTierAccent(StatsTier tier);

// The standings' place mark: a medal picture for 1 to 3, else "#" and the place.
struct MedalMark {
  std::optional<std::string> asset;
  std::string text;
};
MedalMark medalMark(int64_t place);

// Durations: "1h 30min", "1h", "45min", "0min".
std::string roomFmtDuration(int64_t seconds);

// One exam's chart feeds.
struct StatsHeroFact {
  char32_t icon = 0;
  std::string text;
  Color color;
};
std::vector<QuestionPoint> mySimTimePoints(const MySimView& view);
std::vector<QuestionCell> mySimQuestionCells(const MySimView& view);
std::vector<TrendPoint> mySimTrendPoints(const MySimView& view);
std::vector<StatsHeroFact> mySimHeroFacts(const MySimView& view);
std::vector<DifficultyBucket> mySimDifficultyBuckets(const MySimView& view);
// The slowest miss, when it took more than 1.5 × the average.
std::optional<MySimQuestion> mySimSlowestWrong(const MySimView& view);

// The room view's blocks, in order.
enum class RoomBlock { header, podium, rundown, headToHead, answerKey };
std::vector<RoomBlock> roomBlocks(const RoomStats& stats, bool multiplayer);
std::vector<RoomBlock> soloRoomBlocks(const RoomStats& stats);

// The questions the user went against the room on.
struct RoomDuel {
  MyAnswer mine;
  int64_t othersPct = 0;
  QuestionStat stat;
};
struct RoomDuels {
  std::vector<RoomDuel> missed, won;
};
RoomDuels buildRoomDuels(const std::vector<MyAnswer>& myAnswers,
                         const std::vector<QuestionStat>& questionStats);
std::vector<QuestionStat> hardestQuestions(const std::vector<QuestionStat>& stats);
// "3", "3 e 7", "3, 7 e 12".
std::string joinQuestionNumbers(const std::vector<int64_t>& numbers);

// The answer key.
int64_t gabaritoTotalAnswers(const GabaritoQuestion& q);
// count × 100 / total, to nearest; 0 when nobody answered.
int64_t gabaritoShare(int64_t count, int64_t total);

// A concluding sentence of a panel.
enum class TakeawayKind { good, neutral, attention };
struct Takeaway {
  TakeawayKind kind = TakeawayKind::neutral;
  std::string text;
  std::optional<std::string> detail;
};
Takeaway roomRundownTakeaway(const std::vector<QuestionStat>& questionStats,
                             const std::vector<MyAnswer>& myAnswers);
Takeaway roomHeadToHeadTakeaway(const RoomDuels& duels);
std::string roomDuelTooltip(const RoomDuel& duel);
Takeaway roomPodiumTakeaway(const std::vector<LeaderboardEntry>& leaderboard);
// The podium label: "Você", else the first word of the name.
std::string podiumLabel(const LeaderboardEntry& entry);
Takeaway mySimPaceTakeaway(const MySimView& view);
Takeaway mySimTrendTakeaway(const MySimView& view);
// Expectation: D (the insights' delta, else score − expected).
std::optional<int64_t> mySimExpectationDelta(const MySimView& view);
Takeaway mySimExpectationTakeaway(const MySimView& view);
std::string mySimSourceNote(const MySimView& view);
Takeaway mySimSkillTakeaway(const MySimView& view);
std::optional<Takeaway> mySimClutchTakeaway(const MySimView& view);
std::optional<Takeaway> mySimGoldFrameTakeaway(const MySimView& view);
std::string mySimReviewReason(const MySimQuestion& q);
// Red when a miss most people get right, else amber.
Color mySimReviewTone(const MySimQuestion& q);

// The question detail: label and value rows.
struct QuestionFact {
  std::string label;
  std::string value;
};
enum class QuestionState { blank, right, wrong };
QuestionState questionState(const MySimQuestion& q);
std::string questionStateText(QuestionState s);
Color questionStateTone(QuestionState s);
// The sheet's rows (with "Resultado" and "Assunto") or the dialog's tiles.
std::vector<QuestionFact> questionFacts(const MySimQuestion& q, bool sheet);

}  // namespace pexaro
