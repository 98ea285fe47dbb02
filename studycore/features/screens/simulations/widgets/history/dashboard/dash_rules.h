#pragma once
// The pure rules of the history screen and its dashboard tabs: which stand-by view a tab shows,
// the career headline and the sentences the panels conclude with, which panels appear, the habit
// texts, the rivals' summary and verdicts, and the locations the tabs open. No GTK.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "features/screens/simulations/controllers/simulation_analytics_controller.h"
#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/models/simulation_analytics_records.h"
#include "features/screens/simulations/models/simulation_history_records.h"
#include "features/screens/simulations/widgets/history/ui/stats_rules.h"

namespace pexaro {

// What a tab shows for its slot's state.
enum class HistoryTabView { loading, error, empty, content };
HistoryTabView historyTabView(HistoryLoadState state, bool empty);
HistoryTabView historyTabView(AnalyticsLoadState state, bool empty);
// The controller's message, or "Erro desconhecido.".
std::string historyErrorText(const std::optional<std::string>& message);

// Empty tests of the tabs.
bool overviewIsEmpty(const IndividualStats& stats);
bool contentIsEmpty(const SimAnalytics& analytics);

// Locations. A room id enters the path only in the backend's form, percent-encoded; anything
// else gives none (the row or chip then opens nothing).
std::optional<std::string> historyRoomLocation(const std::optional<std::string>& roomId);
std::string duelLocation(const std::string& rivalId, const std::string& rivalName);

// Overview.
std::string careerHeadline(int64_t exams);
std::string careerSubtitle(const IndividualSummary& summary);
Takeaway evolutionTakeaway(const std::vector<int64_t>& scores);
struct OverviewPanels {
  bool evolution = false, byOlympiad = false, recent = false;
};
OverviewPanels overviewPanels(const IndividualStats& stats);
std::string habitStreakTitle(int64_t current);
std::string habitStreakCaption(int64_t current, int64_t best, bool thisWeek);
std::string recentMeta(const RecentSimulation& recent, int64_t nowMs);
// By exam count, most first; equal counts keep the reply's order.
std::vector<OlympiadStat> olympiadsByCount(std::vector<OlympiadStat> list);
std::string olympiadCaption(const OlympiadStat& o);
Color olympiadPalette(std::size_t i);
// The export outcome's toast: none for a cancelled save.
enum class ToastKind { success, info, error };
struct ExportToast {
  ToastKind kind;
  std::string text;
};
// `savedTo`: where a successful export went, said in the toast.
std::optional<ExportToast> exportToast(const std::optional<std::string>& code,
                                       const std::optional<std::string>& savedTo = std::nullopt);

// Content.
struct ContentPanels {
  bool focus = false, tags = false, disciplines = false, difficulty = false, time = false,
       years = false;
};
ContentPanels contentPanels(const SimAnalytics& analytics);
std::string emptyForFilterMessage(AnalyticsWindow window, AnalyticsSource source);
std::vector<TagPerformance> rankedTags(const std::vector<TagPerformance>& tags);
// "12 assuntos, por volume" or "Top 12 de 15 assuntos, por volume".
std::string tagPanelSubtitle(std::size_t total);
Takeaway difficultyTakeaway(const std::vector<DifficultyPerformance>& levels);
Takeaway timeTakeaway(const TimeAnalytics& time);
std::string slowTileText(const SlowWrongQuestion& q);
bool yearIsSmallSample(const YearPerformance& year);
Color disciplineColour(const std::string& slug);
// The practice exam's source for the period's source; none for "all".
std::optional<std::string> focusPracticeSource(const AnalyticsPeriod& period);
Color focusAccent(const SimAnalytics& analytics);

// Rivals.
struct RivalsTotals {
  int64_t rivals = 0, wins = 0, losses = 0, ties = 0, matches = 0, winRate = 0;
};
RivalsTotals rivalsTotals(const std::vector<SimRival>& rivals);
// "diretas", "1 empate", "2 empates".
std::string rivalsLossCaption(int64_t ties);
Color rivalCardColour(const SimRival& rival);
std::string roomsTogetherText(int64_t rooms);
std::string rivalRecordCaption(int64_t ties);
std::string rivalFmtMinutes(int64_t seconds);
std::optional<std::string> rivalPaceNote(const SimRival& rival);
struct RivalVerdict {
  std::string text;
  std::optional<std::string> detail;
  Color colour;
  char32_t icon = 0;
};
RivalVerdict rivalVerdict(const SimRival& rival);
struct MatchChipLook {
  std::string letter;
  Color colour;
};
MatchChipLook matchChipLook(const HeadToHeadMatch& match);
std::string matchTooltip(const HeadToHeadMatch& match);

}  // namespace pexaro
