/*
 * Turns saved study figures plus the seconds of a running session into captions, colours, bar
 * shares and pixel positions. The functions keep no state and touch no widget, so a caller can run
 * them again on each tick. The running seconds are added to the saved figures here, which is why
 * they arrive as a separate argument. Durations share one formatter and places one colour
 * function, so rail, podium and strip agree. The goal editor and the running pill take their texts
 * and limits from here as well.
 */
#include "features/screens/timer/widgets/focus_rail_rules.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/theme/palette.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/models/focus_xp.h"

namespace pexaro::timer_ui {

namespace {

std::string dur(int64_t seconds) {
  return formatStudyDuration(seconds);
}
// The match is exact: another spelling would be drawn as focus, tall and in its activity's colour.
bool isBreakKey(const std::string& key) {
  return key == "pausa" || key == "descanso";
}

}  // namespace

// A missing position and places from fourth down share the brand purple, so callers need no check
// of their own.
uint32_t rankColour(std::optional<int64_t> position) {
  if (!position) return palette::kBrandPurple.argb();
  switch (*position) {
    case 1:
      return kRankGold;
    case 2:
      return kRankSilver;
    case 3:
      return kRankBronze;
    default:
      return palette::kBrandPurple.argb();
  }
}

TodayRailText todayRail(const FocusToday& today, int64_t live) {
  TodayRailText t;
  const int64_t l = std::max<int64_t>(0, live);
  const int64_t total = today.focusSeconds + l;
  t.total = total == 0 ? "0min" : dur(total);
  t.totalDim = total < 1;
  // A run counts as a session from its first second: 2 saved and 40 s running read "3 sessões".
  const int64_t n = today.sessions + (l > 0 ? 1 : 0);
  t.sessions = fmt::format("{} {}", n, n == 1 ? "sessão" : "sessões");
  const int64_t c = today.xpCreditedSeconds;
  // The ledger's own figure for the saved sessions, and the running one's worth on top.
  t.xp = fmt::format("+{} XP", today.xpCredited.value_or(focusXpFor(c)) + focusXpFor(l, c));
  if (today.breakSeconds > 0) t.breaks = dur(today.breakSeconds);
  t.live = l > 0;
  // Measured on credited time, not on the focus total: 10'000 s credited plus 800 s running
  // reaches 10'800, the 3 h mark.
  t.halfXpNotice = l + c >= 10'800;
  return t;
}

// Today's items are the server's study day, so the strip and its times are on the study clock:
// on a device in another zone a local day would cut them off and name other hours.
std::string hourMinute(const DateTime& t) {
  auto f = StudyDay::at(t);
  return fmt::format("{:02}:{:02}", f.hour, f.minute);
}

DayTimeline dayTimeline(const std::vector<FocusTodayItem>& items, int64_t live, double width,
                        const DateTime& now, const ActivityResolver& resolve) {
  DayTimeline out;
  const CivilDateTime nf = StudyDay::at(now);
  // Midnight of the study day that holds `now`; positions are counted from this instant.
  const int64_t startUs = StudyDay::instant(nf.year, nf.month, nf.day).epochUs();
  auto frac = [startUs](int64_t us) {
    // Whole seconds from midnight, so a block never starts inside a second.
    double s = std::floor(static_cast<double>(us - startUs) / 1e6);
    // A session that crosses midnight is cut at the strip's edge instead of being drawn outside
    // it.
    return std::clamp(s / 86'400.0, 0.0, 1.0);
  };
  for (const auto& item : items) {
    const int64_t begin = item.startedAt.epochUs();
    const int64_t end = begin + item.seconds * 1'000'000;
    // On a strip 960 wide, a 30-minute item from 06:00 starts at 21'600 / 86'400 · 960 = 240 and
    // ends at 260.
    const double a = frac(begin) * width, b = frac(end) * width;
    TimelineBlock block;
    block.isBreak = isBreakKey(item.activity);
    ActivityItem act = resolve ? resolve(item.activity) : ActivityItem{};
    block.x = a;
    // One minute on a 960 strip is 0.67 wide, so short items are widened to stay visible.
    block.width = std::max(b - a, 2.0);
    block.height = block.isBreak ? 8 : 16;
    block.colour = block.isBreak ? kRailGrey : act.color.argb();
    block.tooltip = hourMinute(item.startedAt) + " às " + hourMinute(DateTime::fromEpochUs(end)) +
                    " · " + act.label + " · " + dur(item.seconds);
    out.blocks.push_back(std::move(block));
  }
  // The start of the run is not passed in, so it is counted back from now: 1'500 s at 10:00 gives
  // a block from 09:35.
  if (live > 0) {
    TimelineBlock run;
    const double a = frac(now.epochUs() - live * 1'000'000) * width;
    const double b = frac(now.epochUs()) * width;
    run.x = a;
    run.width = std::max(b - a, 2.0);
    run.height = 20;
    run.colour = kRankGold;
    out.running = run;
  }
  out.nowX = frac(now.epochUs()) * width;
  return out;
}

RaceRailText raceRail(const FocusRace& race, int64_t live) {
  RaceRailText r;
  const int64_t l = std::max<int64_t>(0, live);
  const auto gap = race.gapToAhead(l);
  r.badgeColour = rankColour(race.position);
  if (race.position) r.badge = fmt::format("{}º", *race.position);
  // Share of the rival's time reached so far: 5'400 s saved plus 1'800 s running against 9'000 s
  // gives 0.8. A rival with no seconds gives 0 and avoids the division.
  auto progress = [&] {
    if (!race.ahead || race.ahead->seconds < 1) return 0.0;
    return std::clamp(static_cast<double>(race.seconds + l) / race.ahead->seconds, 0.0, 1.0);
  };
  // This case must come before the missing position: with nobody in the field both can hold, and
  // the next text speaks of a ranking to enter.
  if (race.participants == 0) {
    r.headline = "Ninguém focou ainda nesta semana";
    r.line = "Uma sessão salva te coloca em 1º lugar.";
    return r;
  }
  if (!race.position) {
    r.headline = "Você ainda não entrou no ranking";
    // The field size stands as the rival's place, so 5 participants read "(5º)".
    if (race.ahead && gap && *gap >= 1) {
      r.line = fmt::format("Mais {} de foco e você passa {} ({}º).", dur(*gap),
                           race.ahead->handle(), race.participants);
      r.progress = progress();
    } else {
      r.line = "Salve uma sessão para entrar.";
      r.highlighted = gap && *gap == 0 && l > 0;
    }
    return r;
  }
  const int64_t pos = *race.position;
  if (pos == 1) {
    r.headline = "Você lidera a semana";
    if (race.behind)
      r.line = race.behind->handle() + " está " +
               dur(std::max<int64_t>(0, race.seconds + l - race.behind->seconds)) + " atrás.";
    else
      r.line = "Ninguém atrás de você ainda.";
    return r;
  }
  r.headline = fmt::format("{}º de {} na semana", pos, race.participants);
  // With no rival or no known gap, neither branch runs: line and progress stay unset, which is not
  // the same as a bar at 0.
  if (race.ahead && gap && *gap >= 1) {
    r.line = "Faltam " + dur(*gap) + " para passar " + race.ahead->handle() + ".";
    r.progress = progress();
  } else if (race.ahead && gap && *gap == 0) {
    r.line = "Ao salvar esta sessão, você passa " + race.ahead->handle() + ".";
    r.progress = 1.0;
    r.highlighted = true;
  }
  return r;
}

// The extra seconds are added whoever the rival is. isMe is not checked, so the caller decides
// which row gets the running time.
PodiumRowText podiumRow(const FocusRival& rival, int64_t extraSeconds) {
  PodiumRowText p;
  p.position = fmt::format("{}º", rival.position);
  p.positionColour = rankColour(rival.position);
  p.isMe = rival.isMe;
  p.name = rival.isMe ? "Você" : rival.handle();
  p.duration = dur(rival.seconds + std::max<int64_t>(0, extraSeconds));
  return p;
}

std::string lastWeekLine(const FocusLastWeek& last) {
  if (last.position && last.participants)
    return fmt::format("Semana passada: {}º de {} · {}", *last.position, *last.participants,
                       dur(last.seconds));
  // A position without the field size still says where the week ended.
  if (last.position)
    return fmt::format("Semana passada: {}º · {}", *last.position, dur(last.seconds));
  return "Semana passada: " + dur(last.seconds);
}

StripHalf stripGoalHalf(const FocusWeek& week, int64_t live) {
  StripHalf h;
  const int64_t l = std::max<int64_t>(0, live);
  const int64_t g = week.goalMinutes;
  const double progress = week.progress(l);
  // Without a goal, progress can't count as met. Below the goal the percentage is cut, not
  // rounded, so 99.6 reads 99.
  const bool met = g >= 1 && progress >= 1;
  h.ring = g < 1 ? 0 : progress;
  h.accent = met ? kRailGreen : kRankGold;
  if (g < 1) {
    h.title = "Sem meta semanal";
    h.detail = "toque para definir";
  } else {
    h.title = dur(l + week.focusSeconds) + " de " + dur(g * 60);
    h.detail = met ? "meta batida"
                   : fmt::format("{}% da meta", static_cast<int64_t>(std::floor(100 * progress)));
  }
  if (met) h.detailColour = kRailGreen;
  return h;
}

StripHalf stripRaceHalf(const FocusRace& race, int64_t live) {
  StripHalf h;
  h.accent = rankColour(race.position);
  const auto gap = race.gapToAhead(std::max<int64_t>(0, live));
  const bool hasGap = gap && *gap >= 1;
  if (race.participants == 0) {
    h.title = "Ranking";
    h.detail = "ninguém focou ainda";
  } else if (!race.position) {
    h.title = "Fora do ranking";
    h.detail = hasGap ? "faltam " + dur(*gap) : "salve para entrar";
  } else if (*race.position == 1) {
    h.title = "1º na semana";
    h.detail = "você lidera";
  } else {
    h.title = fmt::format("{}º na semana", *race.position);
    h.detail = hasGap ? "faltam " + dur(*gap) + " p/ " + (race.ahead ? race.ahead->handle() : "")
                      : "passa ao salvar";
  }
  return h;
}

std::string zenContextLine(const FocusCockpit& cockpit, int64_t live) {
  // Here `live` is added as given, without the floor at zero used by the rails, so it must not be
  // negative.
  std::string line = "Hoje " + dur(cockpit.today.focusSeconds + live);
  constexpr const char* kJoin = "   ·   ";
  if (cockpit.week.goalMinutes > 0) {
    // The whole part: 41.99… from rounding must still read 42 when the share is 42 %.
    const auto pct = static_cast<int64_t>(std::floor(100.0 * cockpit.week.progress(live) + 1e-9));
    line += fmt::format("{}Meta {}%", kJoin, pct);
  }
  if (cockpit.race.position) line += fmt::format("{}{}º na semana", kJoin, *cockpit.race.position);
  return line;
}

std::string goalLabel(double minutes) {
  const int64_t m = std::lround(minutes);
  if (m % 60 == 0) return fmt::format("{}h", m / 60);
  return fmt::format("{}h{:02}", m / 60, m % 60);
}

std::string goalPerDay(double minutes) {
  // Rounding comes before the split into hours, so the minutes can't reach 60: 600 / 7 = 85.7
  // becomes 86, shown as "1h26".
  const int64_t d = std::lround(minutes / 7);
  const int64_t h = d / 60, r = d % 60;
  if (h == 0) return fmt::format("{}min", r);
  if (r == 0) return fmt::format("{}h", h);
  return fmt::format("{}h{:02}", h, r);
}

double goalSliderValue(double minutes) {
  return std::clamp(minutes, 60.0, 2400.0);
}

double goalSliderSnap(double value) {
  // Steps are counted from 60: for 100, 40 / 30 = 1.33 rounds to 1 and lands on 90.
  return std::clamp(60.0 + std::round((value - 60.0) / 30.0) * 30.0, 60.0, 2400.0);
}

std::string goalPresetSubtitle(int hours) {
  // Dividing by 7.0 keeps the fraction for the rounding: 300 / 7 = 42.86 gives 43, where integer
  // division would give 42.
  return fmt::format("{} min/dia", std::lround(hours * 60 / 7.0));
}

std::string pillClock(int64_t seconds) {
  // The cap reads 99:59:59. 3'725 s splits into 1, 2 and 5 and reads 1:02:05.
  const int64_t s = std::clamp<int64_t>(seconds, 0, 359'999);
  const int64_t h = s / 3600, mm = (s % 3600) / 60, ss = s % 60;
  if (h == 0) return fmt::format("{:02}:{:02}", mm, ss);
  return fmt::format("{}:{:02}:{:02}", h, mm, ss);
}

// A paused run that carries no elapsed time falls back to the clock, so its value keeps moving.
int64_t pillSeconds(int64_t startedAtMs, std::optional<int64_t> targetMs, bool paused,
                    std::optional<int64_t> pausedElapsedMs, int64_t nowMs) {
  // Whole seconds, cut toward zero.
  int64_t s = (paused && pausedElapsedMs ? *pausedElapsedMs : nowMs - startedAtMs) / 1000;
  // Target and elapsed time are cut to seconds separately: 1'500'000 ms and 61'900 ms give 1'500 -
  // 61 = 1'439, shown as 23:59. Past the target the clamp holds at 0.
  if (targetMs) s = *targetMs / 1000 - s;
  return std::clamp<int64_t>(s, 0, 359'999);
}

}  // namespace pexaro::timer_ui
