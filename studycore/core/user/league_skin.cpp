/*
 * Maps a student's level, or a stored index, to one of six tiers, and each tier to a fixed
 * LeagueSkin held in a static table. The two gradients are worked out on each call from the skin's
 * own three colours, so a new look needs only a changed row.
 */
#include "core/user/league_skin.h"

#include <algorithm>
#include <array>

namespace pexaro {

// Each bound is the first level of the next tier: 17 is still ouro, 18 is platina. Zero and
// negative levels give bronze.
LeagueTier leagueTierForLevel(int64_t level) {
  if (level < 5) return LeagueTier::bronze;
  if (level < 10) return LeagueTier::prata;
  if (level < 18) return LeagueTier::ouro;
  if (level < 30) return LeagueTier::platina;
  if (level < 50) return LeagueTier::diamante;
  return LeagueTier::mestre;
}

// Clamping comes before the cast, so 9 becomes mestre and -1 bronze, and the result can always
// index the skin table.
LeagueTier leagueTierFromIndex(int64_t index) {
  return static_cast<LeagueTier>(std::clamp<int64_t>(index, 0, 5));
}

const LeagueSkin& LeagueSkin::of(LeagueTier tier) {
  // Rows must stay in LeagueTier order, because the lookup uses the enum value as the array index.
  static const std::array<LeagueSkin, 6> skins = {{
      {LeagueTier::bronze, "Bronze", "Aspirante", Color(0xFFCD7F32), Color(0xFFE8A76A),
       Color(0xFF3A2415), CardMotif::grade, 0xE158, 1},
      {LeagueTier::prata, "Prata", "Desafiante", Color(0xFFC0C0C0), Color(0xFFEAF1F8),
       Color(0xFF232E38), CardMotif::parabolas, 0xE2B4, 2},
      {LeagueTier::ouro, "Ouro", "Veterano", Color(0xFFECC855), Color(0xFFFFEFB3),
       Color(0xFF3B2C09), CardMotif::raios, 0xE36F, 3},
      {LeagueTier::platina, "Platina", "Implacável", Color(0xFFA0E9E0), Color(0xFFE4FFFB),
       Color(0xFF0F3230), CardMotif::hexagonos, 0xE0F3, 4},
      {LeagueTier::diamante, "Diamante", "Fera", Color(0xFF4FC3E0), Color(0xFFC3F1FF),
       Color(0xFF0D2A3A), CardMotif::facetas, 0xE242, 5, true},
      {LeagueTier::mestre, "Mestre", "Lenda", Color(0xFFD66BFF), Color(0xFFF2D6FF),
       Color(0xFF2B1038), CardMotif::orbitas, 0xE1D6, 6, true},
  }};
  return skins[static_cast<size_t>(tier)];
}

// The tint from deepColor fades out by 0.72, and a tenth of baseColor returns at the bottom edge.
GradientSpec LeagueSkin::background() const {
  const Color g(0xFF1A1A1A);
  return {0.5,
          0,
          0.5,
          1,
          {{0.0, Color::lerp(g, deepColor, 0.92)},
           {0.34, Color::lerp(g, deepColor, 0.42)},
           {0.72, g},
           {1.0, Color::lerp(g, baseColor, 0.10)}}};
}

GradientSpec LeagueSkin::metal() const {
  return {0,
          0,
          1,
          1,
          {{0.0, lightColor},
           {0.38, baseColor},
           {0.72, Color::lerp(baseColor, Color(0xFF000000), 0.35)},
           {1.0, lightColor}}};
}

}  // namespace pexaro
