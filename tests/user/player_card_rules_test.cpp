// The player card without GTK: the rank strip's plates, the stat texts, the QR address, the
// banner's tier look, the pack opening and the league backdrop painted twice.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/app/app_servers.h"
#include "core/build_config.h"
#include "features/user/profile/card/widgets/card_painters.h"
#include "features/user/profile/card/widgets/player_card_rules.h"

namespace pexaro {
namespace {

namespace pc = player_card;

TEST(PlayerCardRankStrip, RanksThenFocusAchievementsAndLevelKeepingTwo) {
  struct Case {
    const char* what;
    PlayerCardData data;
    std::vector<pc::RankEntry> plates;
  };
  PlayerCardData both;
  both.nationalXpRank = 7;
  both.stateXpRank = 2;
  both.stateName = "São Paulo";
  both.stateCode = "SP";
  both.focusWeeklyNationalRank = 3;
  PlayerCardData codeOnly;
  codeOnly.stateXpRank = 4;
  codeOnly.stateCode = "MG";
  codeOnly.focusWeeklyNationalRank = 9;
  codeOnly.focusWeeklyStateRank = 1;
  PlayerCardData stateWithoutLabel;
  stateWithoutLabel.stateXpRank = 5;
  stateWithoutLabel.level = 3;
  PlayerCardData achievements;
  achievements.achievementsUnlocked = 12;
  achievements.achievementsTotal = 40;
  achievements.level = 6;
  PlayerCardData nothing;
  nothing.level = 2;
  nothing.nationalXpRank = 0;  // not a place
  const std::vector<Case> cases = {
      {"national and state", both, {{0xE0E8, "#7", "BRASIL"}, {0xE111, "#2", "SÃO PAULO"}}},
      {"state code, then weekly focus; the state focus never shows",
       codeOnly,
       {{0xE111, "#4", "MG"}, {0xE1E0, "#9", "FOCO NA SEMANA"}}},
      {"a state rank without a state label is left out",
       stateWithoutLabel,
       {{0xE191, "Nv. 3", "NÍVEL"}}},
      {"achievements and level",
       achievements,
       {{0xE04F, "12/40", "CONQUISTAS"}, {0xE191, "Nv. 6", "NÍVEL"}}},
      {"only the level, spanning the strip", nothing, {{0xE191, "Nv. 2", "NÍVEL"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::rankEntries(c.data), c.plates) << c.what;
}

TEST(PlayerCardStats, CompactFiguresAccuracyAndStreak) {
  struct Case {
    int index;
    double value;
    const char* text;
  };
  for (const Case& c : {Case{0, 1234, "1.2K"}, Case{0, 999, "999"}, Case{0, 1500, "1.5K"},
                        Case{0, 2000000, "2.0M"}, Case{0, 999999, "1.0M"}, Case{0, 999.9, "999"},
                        Case{2, 3456789, "3.5M"}, Case{1, 0, "0.0%"}, Case{1, 87.5, "87.5%"},
                        Case{1, 43.75, "43.8%"}, Case{3, 12.7, "12"}, Case{3, 0, "0"}})
    EXPECT_EQ(pc::statText(c.index, c.value), c.text) << c.index << " " << c.value;
}

TEST(PlayerCardQr, TheProfileAddressEncodesTheUsername) {
  const std::string origin = build::kWebOrigin;
  EXPECT_EQ(pc::qrText("aluna"), origin + "/profile/aluna");
  // A name can never add a path, a query or a fragment to the address.
  const std::string odd = pc::qrText("a/b?c#d");
  EXPECT_EQ(odd.find('?'), std::string::npos);
  EXPECT_EQ(odd.find('#'), std::string::npos);
  EXPECT_EQ(odd.rfind('/'), origin.size() + std::string("/profile").size());
  EXPECT_EQ(pc::webDomain(), origin.substr(origin.find("://") + 3));
}

// The card names the web address of the servers this run talks to, not the build's default.
TEST(PlayerCardQr, TheAddressFollowsTheRunsWebOrigin) {
  const std::string built = webOrigin();
  struct Case {
    const char* origin;
    const char* domain;
  };
  for (const Case& c : {Case{"http://127.0.0.1:54400", "127.0.0.1:54400"},
                        Case{"https://pexaro.com.br", "pexaro.com.br"}}) {
    useWebOrigin(c.origin);
    EXPECT_EQ(pc::webDomain(), c.domain) << c.origin;
    EXPECT_EQ(pc::qrText("aluna").rfind(c.origin, 0), 0u) << pc::qrText("aluna");
  }
  useWebOrigin(built);
}

TEST(PlayerCardBanner, TierColourDecidesTheTextColour) {
  struct Case {
    int64_t level;
    LeagueTier tier;
    const char* first;
    uint32_t foreground;
    char32_t glyph;
  };
  for (const Case& c : {Case{4, LeagueTier::bronze, "LIGA BRONZE", 0xFFFFFFFF, 0xE158},
                        Case{5, LeagueTier::prata, "LIGA PRATA", 0xFF1A1A1A, 0xE04F},
                        Case{17, LeagueTier::ouro, "LIGA OURO", 0xFF1A1A1A, 0xE36F},
                        Case{18, LeagueTier::platina, "LIGA PLATINA", 0xFF1A1A1A, 0xE242},
                        // #4FC3E0 is just above 0.45.
                        Case{30, LeagueTier::diamante, "LIGA DIAMANTE", 0xFF1A1A1A, 0xE242},
                        Case{50, LeagueTier::mestre, "LIGA MESTRE", 0xFFFFFFFF, 0xE1D6}}) {
    const pc::BannerLook b = pc::bannerLook(c.level);
    EXPECT_EQ(b.tier, c.tier) << c.level;
    EXPECT_EQ(pc::upper("Liga " + b.tierName), c.first) << c.level;
    EXPECT_EQ(b.foreground.argb(), c.foreground) << c.level;
    EXPECT_EQ(b.glyph, c.glyph) << c.level;
  }
}

TEST(PlayerCardPack, TurnsScalesAndFadesInOnce) {
  const pc::PackFrame start = pc::packFrame(0);
  EXPECT_NEAR(start.angle, -2.2 * std::numbers::pi, 1e-9);
  EXPECT_NEAR(start.scale, 0.08, 1e-9);
  EXPECT_EQ(start.opacity, 0);
  EXPECT_FALSE(start.done);
  EXPECT_NEAR(pc::packFrame(175).opacity, 0.5, 1e-9);
  EXPECT_EQ(pc::packFrame(350).opacity, 1);
  // The turn slows as it ends: never back, and flat at the end.
  double last = -10;
  for (double ms = 0; ms <= 1100; ms += 5) {
    const pc::PackFrame f = pc::packFrame(ms);
    EXPECT_GE(f.angle, last - 1e-12) << ms;
    last = f.angle;
  }
  const pc::PackFrame end = pc::packFrame(1100);
  EXPECT_TRUE(end.done);
  EXPECT_EQ(end.angle, 0);
  EXPECT_EQ(end.scale, 1);
  // With reduced motion both lengths are 0: the card is at rest from the first frame.
  const pc::PackFrame reduced = pc::packFrame(0, 0, 0);
  EXPECT_TRUE(reduced.done);
  EXPECT_EQ(reduced.angle, 0);
  EXPECT_EQ(reduced.scale, 1);
  EXPECT_EQ(reduced.opacity, 1);
}

std::vector<unsigned char> pixels(cairo_surface_t* s) {
  cairo_surface_flush(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  return {d, d + cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s)};
}

std::vector<unsigned char> backdrop(LeagueTier tier, int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  CardBackdropPainter(LeagueSkin::of(tier)).paint(cr, w, h);
  cairo_destroy(cr);
  auto out = pixels(s);
  cairo_surface_destroy(s);
  return out;
}

TEST(PlayerCardBackdrop, EveryTierPaintsTheSamePixelsTwiceAndTiersDiffer) {
  std::vector<std::vector<unsigned char>> first;
  for (int i = 0; i < 6; ++i) {
    const LeagueTier tier = leagueTierFromIndex(i);
    auto a = backdrop(tier, 395, 635), b = backdrop(tier, 395, 635);
    EXPECT_EQ(a, b) << "tier " << i;
    for (const auto& other : first) EXPECT_NE(a, other) << "tier " << i;
    first.push_back(std::move(a));
  }
  const CardBackdropPainter bronze(LeagueSkin::of(LeagueTier::bronze));
  EXPECT_FALSE(bronze.shouldRepaint(CardBackdropPainter(LeagueSkin::of(LeagueTier::bronze))));
  EXPECT_TRUE(bronze.shouldRepaint(CardBackdropPainter(LeagueSkin::of(LeagueTier::ouro))));
  EXPECT_FALSE(
      CardHaloPainter(Color(0xFFCD7F32)).shouldRepaint(CardHaloPainter(Color(0xFFCD7F32))));
  EXPECT_TRUE(CardHaloPainter(Color(0xFFCD7F32)).shouldRepaint(CardHaloPainter(Color(0xFFECC855))));
}

TEST(PlayerCardBackdrop, TheGridsEveryFifthLineIsTheStrongerOne) {
  // On a 360-wide card, at the top where the motif shows fully: lines at x = 0, 20, … 360.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 361, 400);
  cairo_t* cr = cairo_create(s);
  CardBackdropPainter(LeagueSkin::of(LeagueTier::bronze)).paint(cr, 361, 400);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  auto alpha = [&](int x, int y) { return d[y * stride + x * 4 + 3]; };
  const int y = 96;  // 24 % of 400, between two horizontal lines
  EXPECT_GT(alpha(100, y), alpha(120, y));
  EXPECT_GT(alpha(200, y), alpha(180, y));
  EXPECT_GT(alpha(120, y), alpha(130, y));  // a line against the space between lines
  cairo_surface_destroy(s);
}

}  // namespace
}  // namespace pexaro
