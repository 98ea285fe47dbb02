#pragma once
// The emblem medallion's hexagon: a dark softened hexagon, a rim that grows with the tier, a
// progress arc when locked, glow and sheen for the rare tiers.

#include <cairomm/context.h>

#include "core/theme/palette.h"
#include "features/user/achievements/models/achievement.h"

namespace pexaro {

struct EmblemHexInput {
  EmblemTier tier = EmblemTier::comum;
  AchColor color = palette::kAccentGold.argb();
  bool locked = false;
  double progress = 1;  // progressPercent when locked, 1 otherwise

  static EmblemHexInput of(const Achievement& a, bool locked) {
    return EmblemHexInput{a.tier, a.color, locked, locked ? a.progressPercent() : 1.0};
  }
  bool operator==(const EmblemHexInput&) const = default;
};

// Paints on a square of `size` at the context's origin.
void paintEmblemHex(const Cairo::RefPtr<Cairo::Context>& cr, double size, const EmblemHexInput& in);

}  // namespace pexaro
