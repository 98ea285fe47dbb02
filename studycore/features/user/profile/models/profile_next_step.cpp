/*
 * Picks the single suggestion for the profile page by testing candidates in a fixed order and
 * returning at the first that applies. The order is the priority: unclaimed mission, first
 * question, streak, weak spot, near emblem, focus, and a closing message that needs no condition.
 * Each candidate is built by nextStep and then given either a route or, for a mission, its code.
 * Moving a test changes which suggestion wins when several apply.
 */
#include "features/user/profile/models/profile_next_step.h"

#include <algorithm>
#include <cmath>

#include "core/theme/palette.h"
#include "features/user/achievements/models/achievement_format.h"

namespace pexaro {

namespace {
ProfileNextStep nextStep(NextStepKind kind, const char* eyebrow, std::string title,
                         std::string body, const char* action, char32_t icon, uint32_t colour) {
  ProfileNextStep s;
  s.kind = kind;
  s.eyebrow = eyebrow;
  s.title = std::move(title);
  s.body = std::move(body);
  s.actionLabel = action;
  s.icon = icon;
  s.color = Color(colour);
  return s;
}

// A requirement below 1 gives 0, which avoids dividing by zero and keeps such an achievement from
// counting as near.
double nearFraction(const Achievement& a) {
  if (a.requirementValue < 1) return 0;
  return std::clamp(static_cast<double>(a.progressValue) / static_cast<double>(a.requirementValue),
                    0.0, 1.0);
}
}  // namespace

std::string ProfileNextStep::routeForCategory(AchievementCategory c) {
  switch (c) {
    case AchievementCategory::focus:
    case AchievementCategory::rest:
    case AchievementCategory::pomodoro:
    case AchievementCategory::tag:
      return "/timer";
    case AchievementCategory::simulation:
      return "/simulations";
    case AchievementCategory::cycle:
      return "/ciclo-de-estudos";
    default:
      return "/questions";
  }
}

// Olympiad and subject slices carry their id as a query filter, and without an id open the
// unfiltered questions. ENEM slices ignore the id.
std::string ProfileNextStep::routeForSlice(const PerformanceSlice& s) {
  switch (s.kind) {
    case PerformanceKind::olympiad:
      return s.id ? "/questions?olympiad=" + *s.id : "/questions";
    case PerformanceKind::enem:
      return "/enem";
    case PerformanceKind::subject:
      return s.id ? "/questions?subject=" + *s.id : "/questions";
  }
  return "/questions";
}

std::string ProfileNextStep::leftPhrase(AchievementCategory c, int64_t left) {
  // Progress beyond the requirement makes left negative, so it is shown as 0.
  const int64_t n = std::max<int64_t>(left, 0);
  const std::string k = std::to_string(n);
  switch (c) {
    case AchievementCategory::rest:
      return "Faltam " + k + " pausas.";
    case AchievementCategory::pomodoro:
      return "Faltam " + k + " ciclos de pomodoro.";
    case AchievementCategory::streak:
      return n == 1 ? "Falta 1 dia seguido." : "Faltam " + k + " dias seguidos.";
    // The level text names no number, because it reads the same whatever is left.
    case AchievementCategory::level:
      return "Falta subir de nível.";
    case AchievementCategory::questions:
      return "Faltam " + k + " questões.";
    case AchievementCategory::precision:
      return "Faltam " + k + " acertos.";
    case AchievementCategory::simulation:
      return n == 1 ? "Falta 1 simulado." : "Faltam " + k + " simulados.";
    default:
      return "Falta pouco.";
  }
}

ProfileNextStep ProfileNextStep::decide(const std::optional<PerformanceBreakdown>& breakdown,
                                        const ProfileShowcase& doc) {
  // A finished but unclaimed mission outranks everything else. With several, the first in the list
  // is used.
  if (doc.missions)
    for (const auto& m : doc.missions->missions)
      if (m.isCompleted && !m.isClaimed) {
        auto s =
            nextStep(NextStepKind::claim, "RECOMPENSA PARADA", "Você concluiu \"" + m.title + "\"",
                     "São +" + std::to_string(m.xpReward) + " XP esperando você resgatar.",
                     "Resgatar", U'\uE0E1', palette::kAccentGold.argb());
        // This is the one result that sets missionCode and leaves route empty, so a caller can't
        // count on a route being present.
        s.missionCode = m.code;
        return s;
      }
  // A document without stats reads as zero for both counts, the same as a user with no activity.
  const int64_t questions = doc.stats ? doc.stats->questions : 0;
  const int64_t focusSeconds = doc.stats ? doc.stats->focusSeconds : 0;
  auto routed = [](ProfileNextStep s, std::string route) {
    s.route = std::move(route);
    return s;
  };
  // Both must be zero: a user with XP but no questions goes on to the later candidates.
  if (questions == 0 && doc.identity.xp == 0)
    return routed(nextStep(NextStepKind::start, "COMEÇO", "Sua primeira questão",
                           "Escolha uma olimpíada e responda uma. Leva 2 minutos.",
                           "Escolher olimpíada", U'\uE286', palette::kBrandPurple.argb()),
                  "/questions");
  // The streak still stands but today hasn't been counted, so it comes before any training advice.
  if (doc.streak && doc.streak->isAlive() && !doc.streak->studiedToday()) {
    int64_t n = doc.streak->display();
    return routed(nextStep(NextStepKind::streak, "OFENSIVA EM RISCO",
                           "Sua sequência de " + std::to_string(n) + " " +
                               (n == 1 ? "dia" : "dias") + " para hoje",
                           "Uma questão certa já segura a ofensiva.", "Responder uma", U'\uE0D2',
                           palette::kStreakOrange.argb()),
                  "/questions");
  }
  // A count above 0 on a streak that is no longer alive means there was one to lose. With a count
  // of 0 this is skipped, and no loss is announced.
  if (doc.streak && !doc.streak->isAlive() && doc.streak->current > 0)
    return routed(nextStep(NextStepKind::streak, "OFENSIVA ZERADA",
                           "Sua sequência acabou, dá pra começar outra hoje",
                           "Uma questão certa já liga o primeiro dia.", "Responder uma", U'\uE0D2',
                           palette::kTertiaryText.argb()),
                  "/questions");
  // A breakdown that is absent or not visible contributes nothing, and weakest() may also decline
  // to name a slice.
  if (breakdown && breakdown->visible)
    if (auto weak = breakdown->weakest()) {
      // Rounds half up for display: 62.5 shows as 63. A slice at 74.6 shows as 75 although it was
      // chosen for being below 75.
      auto pct = static_cast<int64_t>(std::floor(weak->accuracyPct + 0.5));
      return routed(
          nextStep(NextStepKind::weakSpot, "PONTO FRACO", weak->name,
                   std::to_string(pct) + "% de acerto em " + std::to_string(weak->totalAttempts) +
                       " questões. Dá pra subir isso.",
                   "Treinar agora", U'\uE180', palette::kWarning.argb()),
          routeForSlice(*weak));
    }
  if (doc.achievements)
    for (const auto& a : doc.achievements->near)
      if (nearFraction(a) >= 0.75) {
        auto s = nextStep(
            NextStepKind::nearEmblem, "EMBLEMA QUASE SAINDO", a.name,
            achievementProgressText(a.progressValue, a.requirementValue, a.triggerType, " de ") +
                ". " + leftPhrase(a.category, a.requirementValue - a.progressValue),
            "Buscar agora", U'\uE36F', emblemTierInfo(a.tier).color);
        return routed(s, routeForCategory(a.category));
      }
  // Reached only when nothing above applied, so a user who has never used the timer still sees
  // streak or weak spot advice first.
  if (focusSeconds == 0)
    return routed(nextStep(NextStepKind::focus, "AINDA NÃO TESTOU", "25 minutos de foco",
                           "Sem celular, sem aba aberta. Só você e a prova.", "Abrir cronômetro",
                           U'\uE1E0', palette::kBrandPurple.argb()),
                  "/timer");
  auto pulse = doc.pulse();
  // With a best week of 500 XP and 420 so far the gap is 80 and the text counts down to the
  // record. At 500 or more the gap is 0 and the record wording is used.
  const int64_t gap = pulse ? pulse->xpToBeatBestWeek() : 0;
  const int64_t best = pulse ? pulse->bestWeekXp : 0;
  return routed(nextStep(NextStepKind::keepGoing, "EM DIA",
                         gap < 1 ? "Semana recorde em andamento"
                                 : "Faltam " + std::to_string(gap) + " XP pro seu recorde",
                         gap < 1 ? "Continue e ela fecha como a sua melhor."
                                 : "Sua melhor semana foi " + std::to_string(best) + " XP.",
                         "Continuar", U'\uE191', palette::kSuccess.argb()),
                "/questions");
}

}  // namespace pexaro
