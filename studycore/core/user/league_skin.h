#pragma once
// The six league tiers a level falls into and each tier's fixed look.

#include <cstdint>
#include <string>
#include <vector>

#include "core/theme/color.h"

namespace pexaro {

enum class LeagueTier { bronze, prata, ouro, platina, diamante, mestre };
enum class CardMotif { grade, parabolas, raios, hexagonos, facetas, orbitas };

LeagueTier leagueTierForLevel(int64_t level);
// Clamped into 0..5, in enumeration order.
LeagueTier leagueTierFromIndex(int64_t index);

// A linear gradient in box fractions: (x0, y0) to (x1, y1), clamped at the ends.
struct GradientSpec {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 1;
  std::vector<std::pair<double, Color>> stops;
};

struct LeagueSkin {
  LeagueTier tier;
  std::string label;
  std::string title;
  Color baseColor, lightColor, deepColor;
  CardMotif motif;
  char32_t icon;
  int ordinal;  // also the card's pip count
  bool holographic = false;

  static const LeagueSkin& of(LeagueTier tier);
  // Vertical card background, top centre to bottom centre.
  GradientSpec background() const;
  // Diagonal metal finish, top-left to bottom-right.
  GradientSpec metal() const;
};

}  // namespace pexaro
