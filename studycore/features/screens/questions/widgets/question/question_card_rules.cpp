/*
 * Turns a question's stored level, difficulty and answer counts into the Portuguese texts, accent
 * colours and whole percentages shown for it. The functions share no state and can be called in
 * any order. Both level texts try the custom term first and fall back to the number.
 */
#include "features/screens/questions/widgets/question/question_card_rules.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "core/theme/palette.h"
#include "core/utils/unicode_trim.h"
#include "features/screens/questions/models/question_enums.h"

namespace pexaro {

namespace {

std::optional<std::string> qcrTerm(const std::optional<std::string>& customTerm) {
  if (!customTerm) return std::nullopt;
  std::string t = trimUnicode(*customTerm);
  if (t.empty()) return std::nullopt;
  return t;
}

// Parses a whole string or nothing: "3" and "+3" give 3, while "3a", "", "++3" and a number too
// large for int64_t give none. The plus is stripped by hand because std::from_chars does not
// accept one.
std::optional<int64_t> qcrWholeNumber(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return std::nullopt;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

constexpr Color kMint{palette::kMint};
constexpr Color kGold{palette::kAccentGold};
constexpr Color kViolet{palette::kTierMaster};

}  // namespace

std::string formatLevel(const std::string& level, const std::optional<std::string>& customTerm) {
  if (auto term = qcrTerm(customTerm)) return *term;
  auto n = qcrWholeNumber(trimUnicode(level));
  // Returns the text as stored, not the trimmed copy that was parsed.
  if (!n) return level;
  if (*n == 0) return "Nível Único";
  return fmt::format("Nível {}", *n);
}

std::string levelLabel(int64_t levelNumber, const std::optional<std::string>& customTerm) {
  if (auto term = qcrTerm(customTerm)) return *term;
  if (levelNumber != 0) return fmt::format("Nível {}", levelNumber);
  return "Nível Único";
}

Color levelAccent(int64_t levelNumber) {
  switch (levelNumber) {
    case 0:
      return palette::kBrandPurple;
    case 1:
      return palette::kSuccess;
    case 2:
      return palette::kWarning;
    case 3:
      return palette::kErrorRed;
    default:
      return kGold;
  }
}

// There is no range check: -1 reads "Muito Fácil" and 12 "Muito Difícil", whereas difficultyChip
// gives none for both.
std::string difficultyLabel(int difficulty) {
  if (difficulty <= 2) return "Muito Fácil";
  if (difficulty <= 4) return "Fácil";
  if (difficulty <= 6) return "Médio";
  if (difficulty <= 8) return "Difícil";
  return "Muito Difícil";
}

// These bands cut across the five labels: 3 and 4 are both "Fácil", yet 3 is mint and 4 is gold.
Color difficultyAccent(int difficulty) {
  if (difficulty <= 3) return kMint;
  if (difficulty <= 6) return kGold;
  return kViolet;
}

std::optional<DifficultyChip> difficultyChip(int64_t difficulty) {
  auto band = olympiadDifficultyFromDbValue(difficulty);
  if (!band) return std::nullopt;
  switch (*band) {
    case OlympiadDifficulty::facil:
      return DifficultyChip{"Fácil", kMint};
    case OlympiadDifficulty::medio:
      return DifficultyChip{"Médio", kGold};
    case OlympiadDifficulty::dificil:
      return DifficultyChip{"Difícil", kViolet};
  }
  return std::nullopt;
}

int percentOf(double count, double total) {
  // Also keeps a zero total out of the division. For 1 of 8, the share 0.125 becomes 12.5 and
  // rounds to 13.
  if (total < 1) return 0;
  return percentOfShare(count / total);
}

int percentOfShare(double share) {
  // The product is taken first, as the shown figure is; std::round sends halves up for the
  // non-negative shares the charts have.
  return static_cast<int>(std::round(share * 100));
}

}  // namespace pexaro
