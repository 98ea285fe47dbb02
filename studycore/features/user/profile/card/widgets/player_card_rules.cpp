/*
 * Turns profile data into the strings, plates and colours that the card and its banner show, and
 * computes the pack opening's frame for a given time. The functions hold no state, so the same
 * input and web origin give the same result.
 */
#include "features/user/profile/card/widgets/player_card_rules.h"

#include <fmt/format.h>
#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "core/app/app_servers.h"
#include "core/app/profile_routes.h"
#include "core/motion/curves.h"
#include "features/user/profile/widgets/shared/profile_view_rules.h"

namespace pexaro::player_card {

std::string upper(const std::string& text) {
  // GLib allocates the result, so it is copied into the string and then freed with g_free.
  gchar* up = g_utf8_strup(text.c_str(), static_cast<gssize>(text.size()));
  std::string out = up;
  g_free(up);
  return out;
}

// The order of the checks is the priority. A national rank of 12, no state rank, no weekly rank
// and 5 of 40 achievements give "#12" and "5/40"; with none of these, the level stands alone. The
// result is never empty, and the card divides by its size.
std::vector<RankEntry> rankEntries(const PlayerCardData& d) {
  std::vector<RankEntry> out;
  auto rank = [](int64_t n) { return fmt::format("#{}", n); };
  if (d.nationalXpRank && *d.nationalXpRank >= 1)
    out.push_back({0xE0E8, rank(*d.nationalXpRank), "BRASIL"});
  const std::optional<std::string> state = d.stateName ? d.stateName : d.stateCode;
  if (d.stateXpRank && *d.stateXpRank >= 1 && state && !state->empty())
    out.push_back({0xE111, rank(*d.stateXpRank), upper(*state)});
  if (out.size() < 2 && d.focusWeeklyNationalRank && *d.focusWeeklyNationalRank >= 1)
    out.push_back({0xE1E0, rank(*d.focusWeeklyNationalRank), "FOCO NA SEMANA"});
  if (out.size() < 2 && d.achievementsTotal > 0)
    out.push_back(
        {0xE04F, std::to_string(d.achievementsUnlocked) + "/" + std::to_string(d.achievementsTotal),
         "CONQUISTAS"});
  if (out.size() < 2) out.push_back({0xE191, "Nv. " + std::to_string(d.level), "NÍVEL"});
  if (out.size() > 2) out.resize(2);
  return out;
}

std::string formatCompact(double value) {
  return profile_view::compactNumber(static_cast<int64_t>(std::trunc(value)));
}

std::string statText(int index, double value) {
  switch (index) {
    case 1:
      // The index follows the order of the card's stat cells; both change together.
      return fmt::format("{:.1f}%", value);
    case 3:
      return std::to_string(static_cast<int64_t>(std::trunc(value)));
    default:
      return formatCompact(value);
  }
}

std::string qrText(const std::string& username) {
  return webOrigin() + ProfileRoutes::of(username);
}

std::string webDomain() {
  std::string origin = webOrigin();
  // Cuts the scheme first, or its slashes would be taken for the start of a path.
  if (auto p = origin.find("://"); p != std::string::npos) origin = origin.substr(p + 3);
  if (auto p = origin.find('/'); p != std::string::npos) origin = origin.substr(0, p);
  return origin;
}

BannerLook bannerLook(int64_t level) {
  BannerLook b;
  b.tier = leagueTierForLevel(level);
  b.tierName = playerCardTierName(b.tier);
  b.tierColour = playerCardTierColor(b.tier);
  b.foreground = profile_view::labelOn(b.tierColour);
  // Indexed by the tier's numeric value, so the glyphs must stay in the enum's order.
  static constexpr char32_t kGlyphs[] = {0xE158, 0xE04F, 0xE36F, 0xE242, 0xE242, 0xE1D6};
  b.glyph = kGlyphs[static_cast<int>(b.tier)];
  return b;
}

PackFrame packFrame(double ms, double turnMs, double fadeMs) {
  PackFrame f;
  const double t = turnMs > 0 ? std::clamp(ms / turnMs, 0.0, 1.0) : 1.0;
  const double e = curves::easeOutCubic(t);
  // Starts 1.1 turns back (-396 degrees) and ends at exactly 0, free of rounding.
  f.angle = t < 1 ? -2.2 * std::numbers::pi * (1 - e) : 0.0;
  f.scale = 0.08 + 0.92 * e;
  f.opacity = fadeMs > 0 ? std::clamp(ms / fadeMs, 0.0, 1.0) : 1.0;
  // Waits for both turn and fade, whichever is longer.
  f.done = t >= 1 && f.opacity >= 1;
  return f;
}

}  // namespace pexaro::player_card
