#include "features/screens/timer/ranking/weekly_ranking_summary.h"

#include <fmt/format.h>
#include <glib.h>

#include <algorithm>
#include <cmath>

namespace pexaro {

WeeklyRankingLine WeeklyRankingLine::fromData(const TimerWeeklyRankingData& board,
                                              const std::string& place) {
  const auto& me = board.currentUser;
  if (me && me->position > 0 && me->totalSeconds > 0) {
    if (me->position == 1)
      return {"Você lidera a semana " + place,
              me->timeLabel() + " de foco. Segura o topo até domingo.", 1};
    const int64_t p = me->position;
    WeeklyRankingLine line{fmt::format("{}º {} nesta semana", p, place), {}, p};
    auto ahead = std::find_if(board.entries.begin(), board.entries.end(),
                              [&](const auto& e) { return e.position == p - 1; });
    if (ahead != board.entries.end()) {
      const double gap = (ahead->totalSeconds - me->totalSeconds) / 60.0;
      const int64_t m = std::clamp<int64_t>(static_cast<int64_t>(std::ceil(gap)), 1, 9999);
      line.body = fmt::format("Faltam {}min de foco para passar {}.", m, ahead->displayName());
    } else {
      line.body = me->timeLabel() + " de foco até agora.";
    }
    return line;
  }
  WeeklyRankingLine line{"Você ainda não entrou no ranking da semana", {}, std::nullopt};
  if (board.entries.empty())
    line.body = "Uma sessão de foco já te coloca na lista.";
  else
    line.body = board.entries.front().displayName() + " lidera com " +
                board.entries.front().timeLabel() + ". Uma sessão de foco já te coloca na lista.";
  return line;
}

std::string weeklyRankingWeekLabel(const DateTime& start) {
  static const char* kMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                  "jul", "ago", "set", "out", "nov", "dez"};
  const CivilDateTime a = start.fields();
  const CivilDateTime b = start.addUs(518'400LL * 1'000'000).fields();
  return fmt::format("{} {} – {} {}", a.day, kMonths[std::clamp(a.month, 1, 12) - 1], b.day,
                     kMonths[std::clamp(b.month, 1, 12) - 1]);
}

DateTime weeklyRankingFallbackWeekStart(const DateTime& today) {
  const CivilDateTime c = today.toLocal().fields();
  const CivilDateTime s = civilFromDays(daysFromCivil(c.year, c.month, c.day) - (c.weekday % 7));
  return DateTime::local(s.year, s.month, s.day);
}

std::string weeklyRankingWeekLabelFor(const std::optional<TimerWeeklyRankingData>& national,
                                      const std::optional<TimerWeeklyRankingData>& state,
                                      const DateTime& today) {
  const auto& board = national ? national : state;
  if (board && board->weekStart) return weeklyRankingWeekLabel(board->weekStart->toLocal());
  return weeklyRankingWeekLabel(weeklyRankingFallbackWeekStart(today));
}

std::optional<std::string> weeklyRankingProfileLocation(const TimerWeeklyRankingEntry& entry) {
  if (entry.username.empty()) return std::nullopt;
  if (entry.isCurrentUser) return std::string("/eu");
  gchar* segment = g_uri_escape_string(entry.username.c_str(), nullptr, FALSE);
  std::string location = std::string("/profile/") + segment;
  g_free(segment);
  return location;
}

std::string weeklyRankingPlace(bool national, const std::optional<TimerWeeklyRankingData>& board) {
  if (national) return "no Brasil";
  if (board && board->stateCode && !board->stateCode->empty()) return "no " + *board->stateCode;
  return "no seu estado";
}

}  // namespace pexaro
