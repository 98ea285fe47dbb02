#pragma once
// The player card's texts and timings, kept apart from GTK: the rank strip's plates, the stat
// cells' figures, the QR address and the banner's tier look.

#include <cstdint>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/user/league_skin.h"
#include "features/user/profile/card/models/player_card.h"

namespace pexaro::player_card {

inline constexpr double kWidth = 400, kHeight = 640, kPixelRatio = 3;

// Upper case, accents included ("São Paulo" → "SÃO PAULO").
std::string upper(const std::string& text);

struct RankEntry {
  char32_t icon = 0;
  std::string value, label;
  bool operator==(const RankEntry&) const = default;
};
// National and state XP ranks first, then the weekly focus rank, achievements and the level, so
// that one or two plates remain.
std::vector<RankEntry> rankEntries(const PlayerCardData& data);

// "1.2K", "999", "3.5M" (the unit switches after rounding).
std::string formatCompact(double value);
// The text of stat cell `index` (XP, accuracy, answered, streak) for a value on its way up.
std::string statText(int index, double value);

// The public address of the profile, the username percent-encoded.
std::string qrText(const std::string& username);
// The host of the run's web address, printed under the QR code.
std::string webDomain();

// The banner's tier, colour and text colour for a level.
struct BannerLook {
  LeagueTier tier;
  std::string tierName;
  Color tierColour;
  Color foreground;
  char32_t glyph;
};
BannerLook bannerLook(int64_t level);

// The pack opening at `ms` since the card was first shown: a turn about the vertical axis (seen
// in perspective), a uniform scale and a fade, over the given lengths (none: the card at rest).
struct PackFrame {
  double angle = 0, scale = 1, opacity = 1;
  bool done = true;
};
inline constexpr double kPackMs = 1100, kPackFadeMs = 350;
// The perspective entry of the turn, per logical pixel of the card.
inline constexpr double kPackPerspective = 0.0044;
PackFrame packFrame(double ms, double turnMs = kPackMs, double fadeMs = kPackFadeMs);

}  // namespace pexaro::player_card
