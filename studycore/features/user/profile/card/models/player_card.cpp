/*
 * Turns a player's numbers into scored highlight sentences. A fixed table of rules is run over the
 * same PlayerCardData; each rule looks at one aspect, such as a rank, a streak or accuracy, and
 * gives at most one highlight or nothing. The scores share one scale across the rules, so changing
 * a single number can change which sentence wins on the card. Sorting then puts the strongest
 * first, with a fallback closing the list.
 */
#include "features/user/profile/card/models/player_card.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/theme/palette.h"
#include "features/user/profile/models/olympics.h"

namespace pexaro {

namespace {
constexpr uint32_t kCardPurple = palette::kBrandPurple.argb(),
                   kCardOrange = palette::kWarning.argb(), kCardRed = palette::kErrorRed.argb(),
                   kCardGold = palette::kAccentGold.argb(), kCardBlue = palette::kInfo.argb(),
                   kCardGreen = palette::kSuccess.argb();
constexpr char32_t kCrown = U'\uF521', kTrophy = U'\uF091', kRankingStar = U'\uE561',
                   kMedal = U'\uF5A2', kLocation = U'\uF3C5', kStopwatch = U'\uF2F2',
                   kGem = U'\uF3A5', kChart = U'\uF201', kFire = U'\uF06D', kBullseye = U'\uF140',
                   kLayers = U'\uF5FD', kBook = U'\uF518', kFlame = U'\uF7E4', kTrend = U'\uE098',
                   kHourglass = U'\uF253', kSeedling = U'\uF4D8';

using CardRule = std::function<std::optional<CardHighlight>(const PlayerCardData&)>;

// Builds a highlight drawn with a glyph, so the picture stays empty. The arguments follow the
// field order of CardHighlight; reordering that struct would break this aggregate initialisation.
CardHighlight card(char32_t icon, std::string text, uint32_t colour, int score) {
  return CardHighlight{icon, std::nullopt, std::move(text), Color(colour), score};
}

CardHighlight regularStyle(CardHighlight h) {
  h.regular = true;
  return h;
}

// Prefers the full name, then the code, then a generic wording, so the rank rules can build a
// sentence from whatever is known.
std::string cardStateLabel(const PlayerCardData& d) {
  if (d.stateName) return *d.stateName;
  if (d.stateCode) return *d.stateCode;
  return "no estado";
}

std::string num(int64_t n) {
  return std::to_string(n);
}

// Built once, on first use. The order of the entries matters: it decides between highlights with
// equal scores. Within a rule the tests run from strongest to weakest and the first match returns,
// so a new threshold must go in its sorted place.
const std::vector<CardRule>& cardRules() {
  static const std::vector<CardRule> kRules = {
      [](const PlayerCardData& d) -> std::optional<CardHighlight> {
        // A missing rank and a rank below 1 both mean there is no position to boast about.
        if (!d.nationalXpRank || *d.nationalXpRank < 1) return std::nullopt;
        int64_t n = *d.nationalXpRank;
        if (n == 1) return card(kCrown, "#1 do Brasil no Pexaro", kCardGold, 1000);
        if (n <= 3) return card(kTrophy, "#" + num(n) + " do Brasil em XP", kCardGold, 960);
        if (n <= 10)
          return card(kTrophy, "#" + num(n) + " do Brasil · Top 10 em XP", kCardGold, 920);
        if (n <= 25)
          return card(kRankingStar, "#" + num(n) + " do Brasil · Top 25 em XP", kCardGold, 870);
        if (n <= 50)
          return card(kRankingStar, "#" + num(n) + " do Brasil · Top 50 em XP", kCardGold, 800);
        if (n <= 100) return card(kRankingStar, "#" + num(n) + " do Brasil em XP", kCardGold, 720);
        // Past the top 100 the score falls one point for every ten places and stops at 420: place
        // 101 gives 590, place 1000 gives 500, and from place 1800 on it stays 420. So a national
        // rank always yields a highlight, however low, unlike the state and focus ranks, which
        // give up past a cut-off.
        int score = static_cast<int>(std::clamp<int64_t>(600 - n / 10, 420, 600));
        return card(kRankingStar, "#" + num(n) + " no ranking nacional de XP", kCardGold, score);
      },
      [](const PlayerCardData& d) -> std::optional<CardHighlight> {
        if (!d.stateXpRank || *d.stateXpRank < 1) return std::nullopt;
        int64_t n = *d.stateXpRank;
        const std::string s = cardStateLabel(d);
        if (n == 1) return card(kCrown, "#1 de " + s + " em XP", kCardGold, 900);
        if (n <= 3) return card(kMedal, "#" + num(n) + " no Pódio de " + s, kCardGold, 820);
        if (n <= 10)
          return card(kLocation, "#" + num(n) + " de " + s + " · Top 10 em XP", kCardGold, 740);
        if (n <= 25) return card(kLocation, "#" + num(n) + " de " + s + " em XP", kCardGold, 640);
        // Beyond place 25 the state rank yields nothing and leaves the card to other rules.
        return std::nullopt;
      },
      [](const PlayerCardData& d) -> std::optional<CardHighlight> {
        if (!d.focusWeeklyNationalRank || *d.focusWeeklyNationalRank < 1) return std::nullopt;
        int64_t n = *d.focusWeeklyNationalRank;
        if (n == 1) return card(kStopwatch, "#1 do Brasil em foco esta semana", kCardPurple, 850);
        if (n <= 3)
          return card(kStopwatch, "#" + num(n) + " no Pódio de foco do Brasil", kCardPurple, 810);
        if (n <= 10)
          return card(kStopwatch, "#" + num(n) + " do Brasil em foco na semana", kCardPurple, 700);
        // Same sentence as for the top 10; only the score drops, from 700 to 560, so place 15
        // gives way to more rivals.
        if (n <= 25)
          return card(kStopwatch, "#" + num(n) + " do Brasil em foco na semana", kCardPurple, 560);
        return std::nullopt;
      },
      [](const PlayerCardData& d) -> std::optional<CardHighlight> {
        if (!d.focusWeeklyStateRank || *d.focusWeeklyStateRank < 1) return std::nullopt;
        int64_t n = *d.focusWeeklyStateRank;
        const std::string s = cardStateLabel(d);
        if (n == 1)
          return card(kStopwatch, "#1 de " + s + " em foco esta semana", kCardPurple, 730);
        if (n <= 3)
          return card(kStopwatch, "#" + num(n) + " no Pódio de foco de " + s, kCardPurple, 620);
        if (n <= 10)
          return card(kStopwatch, "#" + num(n) + " de " + s + " em foco na semana", kCardPurple,
                      520);
        return std::nullopt;
      },
      [](const PlayerCardData& d) -> std::optional<CardHighlight> {
        // Only the three upper tiers earn a highlight here; the lower ones can still be named by
        // the level rule further down.
        switch (d.tier) {
          case LeagueTier::mestre:
            return card(kCrown, "Liga Mestre · Nível " + num(d.level), palette::kTierMaster.argb(),
                        660);
          case LeagueTier::diamante:
            return regularStyle(card(kGem, "Liga Diamante · Nível " + num(d.level),
                                     palette::kTierDiamond.argb(), 540));
          case LeagueTier::platina:
            return regularStyle(card(kGem, "Liga Platina · Nível " + num(d.level),
                                     palette::kTierPlatinum.argb(), 430));
          default:
            return std::nullopt;
        }
      },
      [](const PlayerCardData& d) -> std::optional<CardHighlight> {
        // Both branches share one sentence and differ in weight: level 40 scores 500, level 39
        // only 300.
        if (d.level >= 40)
          return card(kChart, "Nível " + num(d.level) + " no Pexaro", kCardGold, 500);
        if (d.level >= 25)
          return card(kChart, "Nível " + num(d.level) + " no Pexaro", kCardGold, 300);
        return std::nullopt;
      },
      [](const PlayerCardData& d) -> std::optional<CardHighlight> {
        // Streaks under 7 days fall through here; a weaker rule near the end of the table picks
        // them up with a score of 70.
        int64_t n = d.currentStreak;
        if (n >= 100) return card(kFire, num(n) + " dias seguidos de estudo", kCardRed, 640);
        if (n >= 30)
          return card(kFire, "Ofensiva de " + num(n) + " dias seguidos", kCardOrange, 480);
        if (n >= 14)
          return card(kFire, "Ofensiva de " + num(n) + " dias seguidos", kCardOrange, 340);
        if (n >= 7)
          return card(kFire, "Ofensiva de " + num(n) + " dias seguidos", kCardOrange, 280);
        return std::nullopt;
      },
      [](const PlayerCardData& d) -> std::optional<CardHighlight> {
        // Rounded half up for display only; the tests below use the raw value. With 89.6 and 120
        // answers the text says 90%, yet the 90 test fails and the highlight scores 360.
        const std::string a = num(static_cast<int64_t>(std::floor(d.accuracy + 0.5)));
        // Each accuracy level also asks for a minimum number of answers, so a handful of lucky
        // ones can't win. 95% over 60 answers misses the 100 needed here and drops to the next
        // branch, scoring 360; over 20 answers it gives nothing.
        if (d.accuracy >= 90 && d.totalAnswered >= 100)
          return card(kBullseye, a + "% de acerto em " + num(d.totalAnswered) + " questões",
                      kCardGreen, 460);
        if (d.accuracy >= 85 && d.totalAnswered >= 50)
          return card(kBullseye, a + "% de precisão", kCardGreen, 360);
        if (d.accuracy >= 80 && d.totalAnswered >= 30)
          return card(kBullseye, a + "% de precisão", kCardGreen, 240);
        return std::nullopt;
      },
      [](const PlayerCardData& d) -> std::optional<CardHighlight> {
        int64_t n = d.totalAnswered;
        if (n >= 1000)
          return card(kLayers, olympicNumber(n) + " questões resolvidas", kCardBlue, 400);
        if (n >= 500) return card(kLayers, num(n) + " questões resolvidas", kCardBlue, 280);
        if (n >= 200) return card(kBook, num(n) + " questões resolvidas", kCardBlue, 180);
        return std::nullopt;
      },
      [](const PlayerCardData& d) -> std::optional<CardHighlight> {
        if (!d.topAchievement) return std::nullopt;
        const auto& a = *d.topAchievement;
        // The reward sets the weight in steps: 300 XP lands in the 250 band and scores 320, while
        // anything under 100 scores 120.
        int score = a.xpReward >= 500   ? 440
                    : a.xpReward >= 250 ? 320
                    : a.xpReward >= 100 ? 210
                                        : 120;
        // Icon 0 means no glyph; the achievement's own picture, name and colour are used instead.
        return CardHighlight{0, a.icon, a.name, Color(a.color), score};
      },
      [](const PlayerCardData& d) -> std::optional<CardHighlight> {
        // The check for at least 1 keeps an empty achievement list, 0 of 0, from counting as
        // complete.
        if (d.achievementsTotal >= 1 && d.achievementsUnlocked >= d.achievementsTotal)
          return card(kTrophy, "Todas as " + num(d.achievementsTotal) + " conquistas desbloqueadas",
                      kCardGold, 560);
        if (d.achievementsUnlocked >= 25)
          return card(kMedal, num(d.achievementsUnlocked) + " conquistas desbloqueadas", kCardGold,
                      330);
        if (d.achievementsUnlocked >= 10)
          return card(kMedal, num(d.achievementsUnlocked) + " conquistas desbloqueadas", kCardGold,
                      200);
        return std::nullopt;
      },
      [](const PlayerCardData& d) -> std::optional<CardHighlight> {
        // Shown only when the record beats the running streak; otherwise the current-streak rule
        // already tells the same number. A best of 45 with 12 running gives this highlight at 260,
        // while the running 12 scores 280 and ranks above it.
        if (d.longestStreak >= 30 && d.longestStreak > d.currentStreak)
          return card(kFlame, "Melhor ofensiva: " + num(d.longestStreak) + " dias", kCardOrange,
                      260);
        return std::nullopt;
      },
      [](const PlayerCardData& d) -> std::optional<CardHighlight> {
        // A low-scored filler for ordinary players. It can fire together with the stronger tier
        // and level rules, and then simply sorts below them.
        if (d.level >= 10)
          return card(kTrend, "Nível " + num(d.level) + " · Liga " + playerCardTierName(d.tier),
                      playerCardTierColor(d.tier).argb(), 140);
        if (d.level >= 3)
          return card(kTrend, "Nível " + num(d.level) + " no Pexaro", kCardPurple, 90);
        return std::nullopt;
      },
      [](const PlayerCardData& d) -> std::optional<CardHighlight> {
        // Any streak from one day up gets this low score. A 10-day streak therefore appears twice
        // in the ranked list, at 280 from the earlier rule and at 70 from this one.
        if (d.currentStreak == 1) return card(kFire, "Ofensiva iniciada hoje", kCardOrange, 70);
        if (d.currentStreak >= 2)
          return card(kFire, "Ofensiva de " + num(d.currentStreak) + " dias", kCardOrange, 70);
        return std::nullopt;
      },
      [](const PlayerCardData& d) -> std::optional<CardHighlight> {
        // The value is absent when the profile has no creation date.
        if (!d.memberSinceDays) return std::nullopt;
        if (*d.memberSinceDays >= 365)
          return card(kHourglass, "Mais de 1 ano no Pexaro", kCardPurple, 80);
        // Months are counted as 30 days, rounded down: 200 days reads as 6 months.
        if (*d.memberSinceDays >= 180)
          return card(kHourglass, num(*d.memberSinceDays / 30) + " meses no Pexaro", kCardPurple,
                      60);
        return std::nullopt;
      },
  };
  return kRules;
}
}  // namespace

std::string playerCardTierName(LeagueTier tier) {
  // Indexed by the tier's numeric value, so the names must keep the order of the LeagueTier
  // enumerators; a tier added there needs an entry here and in the colour table below, or the
  // lookup runs past the end.
  static const char* kNames[] = {"Bronze", "Prata", "Ouro", "Platina", "Diamante", "Mestre"};
  return kNames[static_cast<int>(tier)];
}

Color playerCardTierColor(LeagueTier tier) {
  static const uint32_t kColours[] = {palette::kBronze.argb(),      palette::kSilver.argb(),
                                      palette::kAccentGold.argb(),  palette::kTierPlatinum.argb(),
                                      palette::kTierDiamond.argb(), palette::kTierMaster.argb()};
  return Color(kColours[static_cast<int>(tier)]);
}

std::vector<CardHighlight> CardHighlight::rank(const PlayerCardData& data) {
  std::vector<CardHighlight> out;
  for (const auto& rule : cardRules())
    if (auto h = rule(data)) out.push_back(std::move(*h));
  // Scores -1, below the lowest rule score of 60, so it wins only when no rule fired. It also
  // keeps the list from being empty, which pick() relies on when it takes the front.
  out.push_back(card(kSeedling, "Construindo a jornada olímpica", kCardPurple, -1));
  // The sort must be stable for ties to follow the table. A national focus rank of 20 and a full
  // set of achievements both score 560, and the focus rank comes first.
  std::stable_sort(out.begin(), out.end(), [](const CardHighlight& a, const CardHighlight& b) {
    return a.score > b.score;
  });
  return out;
}

// One pass that keeps the best so far; the result is empty when nothing is unlocked.
std::optional<Achievement> pickTopAchievement(const std::vector<Achievement>& list) {
  std::optional<Achievement> best;
  for (const auto& a : list) {
    if (!a.isUnlocked) continue;
    // On equal rewards a dated unlock beats an undated one, and the later date beats the earlier.
    // If neither has a date, or the dates are equal, the first in the list stays.
    bool better = !best || a.xpReward > best->xpReward ||
                  (a.xpReward == best->xpReward && a.unlockedAt &&
                   (!best->unlockedAt || a.unlockedAt->epochUs() > best->unlockedAt->epochUs()));
    if (better) best = a;
  }
  return best;
}

}  // namespace pexaro
