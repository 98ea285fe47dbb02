#include "core/widgets/celebration_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/motion/curves.h"
#include "core/text/number_format.h"
#include "core/theme/app_theme.h"
#include "core/utils/date_time.h"
#include "core/utils/study_day.h"

namespace pexaro {

using namespace palette;

int streakTodayIndex(int64_t epochMs) {
  const CivilDateTime day = StudyDay::at(DateTime::fromEpochMs(epochMs));
  return std::clamp(day.weekday - 1, 0, 6);
}

bool streakSheetShows(const StreakCelebration& r, bool forceShow) {
  return forceShow || r.status == StreakOutcome::updated || r.status == StreakOutcome::reset;
}

StreakTexts streakTextsOf(const StreakCelebration& r, int today, std::optional<int> xpOverride) {
  StreakTexts t;
  const bool updated = r.status == StreakOutcome::updated;
  t.accent = updated ? Color(0xFFFF9600) : kSecondaryText;
  t.label = updated ? "dias de ofensiva" : "ofensiva perdida";
  t.cta = updated ? "CONTINUAR" : "RECOMEÇAR";
  const int n = r.newStreak;
  if (!updated)
    t.message = {"Não desanime! Toda grande jornada", "começa no primeiro dia."};
  else if (n == 1)
    t.message = {"O primeiro passo foi dado!", "Volte amanhã para continuar."};
  else if (n < 7)
    t.message = {"Você está criando um hábito", "poderoso. Consistência é tudo."};
  else if (n >= 30)
    t.message = {"Nível lendário! Você é uma", "máquina de aprender."};
  else
    t.message = {"Sua consistência está te levando", "ao topo. Continue assim!"};
  t.counterFrom = updated && n > 1 ? n - 1 : 0;
  today = std::clamp(today, 0, 6);
  if (r.status == StreakOutcome::reset) {
    t.lit[static_cast<std::size_t>(today)] = true;
  } else {
    const int count = std::clamp(n, 0, today + 1);
    for (int i = today - count + 1; i <= today; ++i) t.lit[static_cast<std::size_t>(i)] = true;
  }
  const int xp = xpOverride ? *xpOverride : r.xpGained;
  if (xp > 0) t.xpBadge = fmt::format("+{} XP", xp);
  if (r.hasBonus && r.bonusValue > 0) t.bonusBadge = fmt::format("+{} Bônus", r.bonusValue);
  t.effect = updated ? "xp" : r.status == StreakOutcome::reset ? "error" : nullptr;
  return t;
}

int streakCounterAt(int from, int to, double progress) {
  if (progress > 0.94) return to;
  const double eased = curves::easeOutCubic(std::clamp(progress, 0.0, 1.0));
  return static_cast<int>(std::floor(from + (to - from) * eased));
}

std::string levelUpTitle(const LevelUpInfo& info) {
  return info.isMultiLevelUp() ? "MÚLTIPLOS NÍVEIS!" : "SUBIU DE NÍVEL!";
}

std::string levelUpXpText(int64_t xp) {
  if (xp < 1000) return fmt::format("{} XP total", xp);
  return formatFixed(xp / 1000.0, 1) + "K XP total";
}

std::pair<std::string, std::string> levelUpMessage(const LevelUpInfo& info) {
  const int64_t l = info.newLevel;
  if (info.isMultiLevelUp())
    return {fmt::format("Você avançou {} níveis de uma vez!", info.newLevel - info.oldLevel),
            "Isso é dedicação de verdade."};
  if (l < 5) return {"Você está dando os primeiros passos!", "Cada questão te deixa mais forte."};
  if (l < 10)
    return {"Seu conhecimento está crescendo rápido.", "Consistência é o segredo do campeão."};
  if (l < 20) return {"Meio caminho andado!", "Sua dedicação é inspiradora."};
  if (l < 40) return {"Você é um estudante de elite.", "Os pódios olímpicos te aguardam!"};
  return {"Lendário! Poucos chegam tão alto.", "Você é uma máquina de aprender."};
}

bool levelUpShowsAiBanner(const LevelUpInfo& info) {
  return info.oldLevel < 5 && info.newLevel >= 5;
}

Color countdownColour(int seconds) {
  if (seconds > 10) return kBrandPurple;
  if (seconds >= 6) return kOrange;
  return kRed;
}

double countdownProgress(int seconds, int total) {
  if (total <= 0) return 0;
  return std::clamp(static_cast<double>(seconds) / total, 0.0, 1.0);
}

CountdownState::Effects CountdownState::update(int seconds) {
  Effects e;
  if (seconds == seconds_) return e;
  seconds_ = seconds;
  e.pulse = true;
  if (playSound_ && seconds >= 1 && seconds <= 5 && seconds != lastSounded_) {
    lastSounded_ = seconds;
    e.sound = true;
  }
  if (seconds < 1 && !completed_) {
    completed_ = true;
    e.complete = true;
  }
  return e;
}

ConfettiConfig celebrationConfetti() {
  return {0.02,         18, 7, 18, 0.28, 0.05, {kAccentGold, kBrandPurple, kLightPurple, kGreen},
          std::nullopt, 900};
}

ConfettiConfig streakConfetti() {
  return {0.04,
          16,
          6,
          16,
          0.3,
          0.05,
          {Color(0xFFFF9600), kAccentGold, Color(0xFFE9C46A), kLightPurple},
          std::nullopt,
          900};
}

std::optional<std::string> pickDotLottieAnimation(const std::vector<std::string>& names) {
  std::vector<const std::string*> candidates;
  for (const auto& n : names) {
    std::string lower = n;
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    auto ends = [&](const std::string& s) {
      return lower.size() >= s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0;
    };
    if (ends(".json") && !ends("manifest.json") && lower.rfind("__macosx/", 0) != 0)
      candidates.push_back(&n);
  }
  if (candidates.empty()) return std::nullopt;
  for (const auto* c : candidates)
    if (c->rfind("animations/", 0) == 0 || c->rfind("a/", 0) == 0) return *c;
  return *candidates.front();
}

bool isDotLottiePath(const std::string& path) {
  static const std::string ext = ".lottie";
  return path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0;
}

}  // namespace pexaro
