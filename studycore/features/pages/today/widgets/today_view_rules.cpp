/*
 * Turns plain numbers and names into the texts, colours, sizes and choices the Today views draw.
 * The functions keep no changing state, so the same input gives the same look. `kTodayDailyGoalXp`
 * (50) ties the hero's choice, its title and the goal sentence together, so they change at the
 * same XP. Many inputs are clamped here, which lets a view pass on odd counts without checking
 * them first.
 */
#include "features/pages/today/widgets/today_view_rules.h"

#include <glib.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace pexaro {

using namespace today_colour;

// Loading wins over the rest, so a plan not yet known doesn't show as a finished one. With no next
// step, 50 XP gives `dayClosed` and 49 gives `closeTheGoal`.
TodayHeroKind todayHeroKind(bool loading, bool hasNextStep, int todayXp) {
  if (loading) return TodayHeroKind::skeleton;
  if (!hasNextStep) {
    return todayXp >= kTodayDailyGoalXp ? TodayHeroKind::dayClosed : TodayHeroKind::closeTheGoal;
  }
  return TodayHeroKind::step;
}

// A card other than a step ignores the title, so `dayClosed` stays "card:1" while the XP grows and
// doesn't fade again. A step changes identity with its kind or its title.
std::string todayHeroIdentity(TodayHeroKind kind, int stepKind, std::string_view title) {
  if (kind != TodayHeroKind::step) return fmt::format("card:{}", static_cast<int>(kind));
  return fmt::format("step:{}:{}", stepKind, title);
}

std::string todayDayClosedLine(int todayXp, int streakDays) {
  std::string line = fmt::format("+{} XP hoje", todayXp);
  if (streakDays >= 1)
    line +=
        fmt::format(" e ofensiva de {} {} garantida", streakDays, streakDays == 1 ? "dia" : "dias");
  return line + ". Amanhã o plano se monta de novo.";
}

// Expects less than 50 XP, which holds when `todayHeroKind` chose `closeTheGoal`: 30 XP gives
// "Faltam 20 XP".
std::string todayCloseGoalTitle(int todayXp) {
  return fmt::format("Faltam {} XP pra fechar o dia", kTodayDailyGoalXp - todayXp);
}

const char* todayStepHint(bool atRisk) {
  return atRisk ? "Qualquer questão respondida hoje salva a ofensiva."
                : "Depois disso, o próximo passo do plano aparece aqui.";
}

std::string todayHeroLabel(std::string_view eyebrow, std::string_view title) {
  return fmt::format("{}: {}", eyebrow, title);
}

TodayConnector todayConnector(bool first, bool last) {
  // The single row must be tested first, or it would match `first` and get a line leading to no
  // other row.
  if (first && last) return TodayConnector::none;
  if (first) return TodayConnector::fromNode;
  if (last) return TodayConnector::toNode;
  return TodayConnector::full;
}

TodayPlanProgress todayPlanProgress(int done, int required) {
  TodayPlanProgress p;
  // `required` is raised to 0 first, because `std::clamp` needs its lower bound not above the
  // upper one. 7 done of 5 gives five true segments and "5 de 5"; a negative `required` gives no
  // segments and "0 de 0".
  required = std::max(required, 0);
  done = std::clamp(done, 0, required);
  for (int i = 0; i < required; ++i) p.segments.push_back(i < done);
  p.text = fmt::format("{} de {}", done, required);
  return p;
}

TodayStart todayStartNext(bool hasNextStep, bool hasNextOptional) {
  if (hasNextStep) return TodayStart::nextStep;
  if (hasNextOptional) return TodayStart::nextOptional;
  return TodayStart::practice;
}

// Exactly 50 has its own sentence, so no surplus of 0 is shown. 35 XP leaves 15 missing, and 62 XP
// gives 12 to spare.
std::string todayGoalLine(int x) {
  if (x <= 0) return "Nada ainda. A Questão do Dia já rende 20.";
  if (x < kTodayDailyGoalXp) return fmt::format("Faltam {} XP.", kTodayDailyGoalXp - x);
  if (x == kTodayDailyGoalXp) return "Meta batida.";
  return fmt::format("Meta batida, com {} XP de sobra.", x - kTodayDailyGoalXp);
}

TodayRingLook todayRingLook(double progress, int todayXp, int goal) {
  TodayRingLook look;
  // `progress` alone decides whether the goal is reached; `todayXp` and `goal` only feed the
  // texts, so the caller must keep the three in step.
  look.reached = progress >= 1;
  look.arc = look.reached ? kSuccess : kAccent;
  look.xpText = std::to_string(todayXp);
  look.goalText = fmt::format("/{} XP", goal);
  return look;
}

std::vector<TodayWeekBar> todayWeekBars(const std::vector<int>& values, int todayIndex,
                                        double tallest) {
  // Starting at 0 leaves negative values out of the maximum, and a week without XP keeps 0, which
  // the ratio below tests before dividing.
  int max = 0;
  for (int v : values) max = std::max(max, v);
  std::vector<TodayWeekBar> bars;
  for (size_t i = 0; i < values.size(); ++i) {
    TodayWeekBar bar;
    const int v = values[i];
    const bool hasXp = v > 0;
    bar.today = static_cast<int>(i) == todayIndex;
    const bool later = static_cast<int>(i) > todayIndex;
    bar.ratio = max > 0 ? static_cast<double>(std::max(v, 0)) / max : 0;
    // The best day fills `tallest`. With `tallest` 60 and a best of 200, a day of 10 XP would get
    // 3 and is raised to 6, so it still stands above an empty day's 4.
    bar.height = hasXp ? std::max(tallest * bar.ratio, 6.0) : 4.0;
    // Today keeps the accent even without XP. Only empty days then differ by whether they are
    // still to come.
    if (bar.today)
      bar.colour = kAccent;
    else if (hasXp)
      bar.colour = kAccent.withOpacity(0.38);
    else if (later)
      bar.colour = kRaised;
    else
      bar.colour = kTrack;
    bars.push_back(bar);
  }
  return bars;
}

const char* todayWeekLetter(int index) {
  // Portuguese weekday initials, Monday first. An index outside the week is clamped, so 7 gives
  // "D".
  static const char* const kLetters[] = {"S", "T", "Q", "Q", "S", "S", "D"};
  return kLetters[std::clamp(index, 0, 6)];
}

int todayWeekSum(const std::vector<int>& values) {
  // Summed in a wider type, so the total can pass the `int` range before it is capped there.
  // Negative days count as 0.
  long long sum = 0;
  for (int v : values) sum += std::max(v, 0);
  return static_cast<int>(std::min<long long>(sum, 2147483647));
}

double todayLevelProgress(int xpInLevel, int xpForLevel) {
  // Avoids a division by zero. Otherwise 30 of 120 gives 0.25, and 150 of 120 stays at 1.
  if (xpForLevel < 1) return 0;
  return std::clamp(static_cast<double>(xpInLevel) / xpForLevel, 0.0, 1.0);
}

std::string todayLeagueSentence(int position, std::optional<int> xpToNext,
                                const std::optional<std::string>& rivalName) {
  // The leader's sentence comes before any XP distance. A rival's name without a distance falls
  // through to the general sentence.
  if (position == 1) return "Você lidera. Ninguém passou ainda.";
  if (xpToNext && rivalName) return fmt::format("{} XP pra passar {}.", *xpToNext, *rivalName);
  if (xpToNext) return fmt::format("{} XP pra subir uma posição.", *xpToNext);
  return "Cada questão conta.";
}

Color todayMedalColour(int position) {
  if (position == 2) return kSilver;
  if (position == 3) return kBronze;
  return kAccent;
}

Color todayRowPositionColour(int position) {
  if (position == 1) return kAccent;
  if (position == 2) return kSilver;
  if (position == 3) return kBronze;
  return kMuted;
}

std::string todayRowName(std::string_view name, bool isMe) {
  // Avoids "Você (você)" when the name is already the pronoun.
  if (!isMe || name == "Você") return std::string(name);
  return fmt::format("{} (você)", name);
}

TodayDeltaLook todayDeltaLook(std::optional<int> change) {
  TodayDeltaLook look;
  // An unknown change and a change of 0 look the same: nothing is shown. For -3 the look is down,
  // in the danger colour, with amount 3.
  if (!change || *change == 0) return look;
  look.shown = true;
  look.up = *change > 0;
  look.colour = look.up ? kSuccess : kDanger;
  look.amount = std::abs(*change);
  return look;
}

std::string todayEventSubline(std::string_view olympiad, std::string_view when) {
  if (olympiad.empty()) return std::string(when);
  return fmt::format("{} · {}", olympiad, when);
}

bool todaySafeSlug(std::string_view slug) {
  if (slug.empty() || slug.size() > 120) return false;
  for (char c : slug) {
    // Plain ASCII ranges, so accented letters, "/", "." and "?" are refused and the slug stays one
    // path segment.
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string> todayEventRoute(const std::optional<std::string>& slug,
                                           const std::function<bool(const std::string&)>& exists) {
  // An empty `exists` counts every location as present. The slug "a/b", or a valid one whose page
  // is absent, falls back to the calendar.
  auto has = [&](const std::string& r) { return !exists || exists(r); };
  if (slug && todaySafeSlug(*slug)) {
    const std::string page = "/olimpiadas/" + *slug;
    if (has(page)) return page;
  }
  const std::string calendar = "/calendario-olimpico";
  if (has(calendar)) return calendar;
  return std::nullopt;
}

TodayStreakPillLook todayStreakPill(TodayStreakTone tone, int days) {
  TodayStreakPillLook look;
  look.count = std::to_string(std::max(days, 0));
  look.number = kText;
  switch (tone) {
    case TodayStreakTone::safe:
      look.icon = kWarning;
      look.number = kWarning;
      look.fill = kWarning.withOpacity(0.10);
      break;
    case TodayStreakTone::atRisk:
      look.icon = kSecondary;
      look.fill = kPanel;
      look.outline = kWarning;
      break;
    case TodayStreakTone::none:
      look.icon = kMuted;
      look.fill = kPanel;
      break;
  }
  // The count is clamped but the plural looks at `days`, so 1 gives "1 dia" and -2 gives "0 dias".
  look.label = fmt::format("Ofensiva de {}{}", look.count, days == 1 ? " dia" : " dias");
  return look;
}

std::string todayGreetingLine(std::string_view greeting, std::string_view firstName) {
  if (firstName.empty()) return std::string(greeting);
  return fmt::format("{}, {}", greeting, firstName);
}

std::string todayCapitalised(std::string_view text) {
  if (text.empty()) return {};
  // The GLib calls below need valid UTF-8, so broken bytes are replaced first; the copy belongs to
  // this function and is freed. Working on a whole character turns "água" into "Água", which a
  // change of one byte could not do.
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string s(valid);
  g_free(valid);
  const gunichar first = g_utf8_get_char(s.c_str());
  const char* rest = g_utf8_next_char(s.c_str());
  char buf[8] = {};
  const int n = g_unichar_to_utf8(g_unichar_toupper(first), buf);
  return std::string(buf, static_cast<size_t>(n)) + rest;
}

const char* todaySearchPlaceholder(bool aiOffered) {
  return aiOffered ? "Buscar ou perguntar à AI" : "Buscar no Pexaro";
}

}  // namespace pexaro
