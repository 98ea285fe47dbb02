#pragma once
// Texts and colours the cards, statistics and details derive from a question: level labels,
// difficulty labels and accents, and whole-number percentages. No GTK.

#include <cstdint>
#include <optional>
#include <string>

#include "core/theme/color.h"

namespace pexaro {

// The header chip's level: the custom term when it is not blank, "Nível Único" for 0,
// "Nível n" for another whole number, the stored text otherwise.
std::string formatLevel(const std::string& level, const std::optional<std::string>& customTerm);

// The details sheet's level: the custom term when it is not blank, else "Nível n" for a level
// number other than 0, else "Nível Único"; its accent follows the number.
std::string levelLabel(int64_t levelNumber, const std::optional<std::string>& customTerm);
Color levelAccent(int64_t levelNumber);

// Five labels ("Muito Fácil" … "Muito Difícil") over the 0 to 10 scale, with the accent of the
// three bands (mint up to 3, gold 4 to 6, violet from 7).
std::string difficultyLabel(int difficulty);
Color difficultyAccent(int difficulty);

// The chip of a stored difficulty: its band's label ("Fácil", "Médio", "Difícil") and colour;
// none outside 0 to 10.
struct DifficultyChip {
  std::string label;
  Color color;
  bool operator==(const DifficultyChip&) const = default;
};
std::optional<DifficultyChip> difficultyChip(int64_t difficulty);

// count / total × 100 as the nearest whole number, halves up; 0 when the total is below 1.
int percentOf(double count, double total);
// A share (0..1) as a whole percentage, halves up.
int percentOfShare(double share);

}  // namespace pexaro
