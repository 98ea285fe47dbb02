/*
 * Compares this week's XP with last week and the best week, and turns the result into the lines of
 * the board. The numeric gaps are clamped differences, and headline and support each walk an
 * ordered list of cases where the first match wins. Both begin with the first-week and blank-week
 * cases, so the later ones can assume there is XP to talk about.
 */
#include "features/user/profile/models/profile_pulse.h"

#include <algorithm>

#include "features/user/profile/models/xp_comparison.h"

namespace pexaro {

namespace {
constexpr int64_t kPulseCap = 1LL << 30;
// Gives how far b is behind a: 0 once b has caught up, and at most 2^30.
int64_t pulseGap(int64_t a, int64_t b) {
  return std::clamp<int64_t>(a - b, 0, kPulseCap);
}
std::string pulseN(int64_t x) {
  return compactXp(x);
}
}  // namespace

int64_t ProfilePulse::xpToBeatLastWeek() const {
  return pulseGap(lastWeekXp, weekXp);
}
int64_t ProfilePulse::xpToBeatBestWeek() const {
  return pulseGap(bestWeekXp, weekXp);
}

double ProfilePulse::weekProgress() const {
  // Without a best week there is nothing to divide by, so any XP counts as full progress.
  if (bestWeekXp < 1) return weekXp > 0 ? 1.0 : 0.0;
  return std::clamp(static_cast<double>(weekXp) / static_cast<double>(bestWeekXp), 0.0, 1.0);
}

std::string ProfilePulse::daysLine() const {
  if (activeDays == 0) return "Nenhum dia ainda";
  if (activeDays == 1) return "Um dia estudado";
  if (activeDays == 7) return "A semana inteira";
  return std::to_string(activeDays) + " dias estudados";
}

std::string ProfilePulse::headline() const {
  if (firstWeek()) return "Sua primeira semana começa agora";
  if (weekXp == 0) return "Essa semana ainda está em branco";
  if (weekXp > 0 && weekXp >= bestWeekXp && bestWeekXp > 0 && weekXp > lastWeekXp)
    return "Melhor semana da sua história";
  if (weekXp >= lastWeekXp && lastWeekXp > 0) return "Você já passou a semana passada";
  return "Sua semana está em andamento";
}

std::string ProfilePulse::support() const {
  if (firstWeek()) return "Responda uma questão pra começar a contar.";
  if (weekXp == 0 && bestWeekXp < 1) return "Dá pra começar hoje.";
  if (weekXp == 0) return "Sua melhor foi " + pulseN(bestWeekXp) + " XP. Dá pra começar hoje.";
  if (weekXp > 0 && weekXp >= bestWeekXp)
    return "São " + pulseN(weekXp) + " XP e a semana ainda não acabou.";
  // The record is the target when last week is at least as far away. With last and best both 500
  // and 420 now, both gaps are 80 and the record is named. With last week at 450 the gaps are 30
  // and 80, so the nearer one, last week, is used below.
  if (xpToBeatBestWeek() > 0 && pulseGap(lastWeekXp, weekXp) >= xpToBeatBestWeek())
    return "Faltam " + pulseN(xpToBeatBestWeek()) + " XP pro seu recorde de " + pulseN(bestWeekXp) +
           ".";
  if (lastWeekXp > weekXp)
    return "Faltam " + pulseN(xpToBeatLastWeek()) + " XP pra passar a semana passada.";
  return pulseN(weekXp) + " XP em " + std::to_string(activeDays) + " " +
         (activeDays == 1 ? "dia" : "dias") + " de estudo.";
}

}  // namespace pexaro
