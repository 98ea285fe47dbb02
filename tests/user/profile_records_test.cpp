// Records and pure rules of the profile core: the profile reader, cache ages, the level rule and
// league tiers, streak status on the study calendar, age brackets and the avatar address.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/crypto/digest.h"
#include "core/user/age_service.h"
#include "core/user/avatar_builder.h"
#include "core/user/league_skin.h"
#include "core/user/name_style.h"
#include "core/user/streak_service.h"
#include "core/user/user_profile.h"
#include "core/utils/level_utils.h"
#include "support/fake_clock.h"

namespace pexaro {
namespace {

using test::FakeClock;

Json parse(const char* text) {
  return Json::parse(text);
}

TEST(UserProfileRecord, ReaderKindsAndDefaults) {
  FakeClock clock;
  struct Case {
    const char* json;
    bool ok;
    std::function<void(const UserProfile&)> check;
  };
  const Case cases[] = {
      {R"({"user_id": "u1"})", true,
       [](const UserProfile& p) {
         EXPECT_EQ(p.level, 1);
         EXPECT_EQ(p.xp, 0);
         EXPECT_EQ(p.userPermissions, std::vector<std::string>{"user"});
         EXPECT_TRUE(p.showInRankings);
         EXPECT_FALSE(p.onboardingCompleted);
         EXPECT_TRUE(p.avatarConfig.is_object() && p.avatarConfig.empty());
       }},
      {R"({"user_id": null, "name": null})", true,
       [](const UserProfile& p) {
         EXPECT_EQ(p.userId, "");
         EXPECT_EQ(p.name, "");
       }},
      {R"({"birth_month": 7.9, "birth_year": 2008})", true,
       [](const UserProfile& p) {
         EXPECT_EQ(p.birthMonth, 7);
         EXPECT_EQ(p.birthYear, 2008);
       }},
      {R"({"main_goals": ["enem", 3]})", true,
       [](const UserProfile& p) {
         EXPECT_EQ(p.mainGoals, (std::vector<std::string>{"enem", "3"}));
       }},
      {R"({"main_goals": null})", true,
       [](const UserProfile& p) { EXPECT_TRUE(p.mainGoals.empty()); }},
      {R"({"created_at": "ontem"})", true, [](const UserProfile& p) { EXPECT_FALSE(p.createdAt); }},
      {R"({"created_at": "2025-01-01T10:00:00Z"})", true,
       [](const UserProfile& p) { EXPECT_TRUE(p.createdAt && p.createdAt->isUtc()); }},
      // Wrong kinds fail the whole read.
      {R"({"level": 3.0})", false, nullptr},
      {R"({"xp": "10"})", false, nullptr},
      {R"({"name": 5})", false, nullptr},
      {R"({"avatar_config": []})", false, nullptr},
      {R"({"show_in_rankings": 1})", false, nullptr},
      {R"({"main_goals": "enem"})", false, nullptr},
      {R"({"birth_month": "7"})", false, nullptr},
      {R"({"created_at": 5})", false, nullptr},
      {R"({"_cached_at": "não é data"})", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    if (!c.ok) {
      EXPECT_THROW(UserProfile::fromJson(parse(c.json)), RecordFormatError);
      continue;
    }
    UserProfile p = UserProfile::fromJson(parse(c.json));
    c.check(p);
  }
}

TEST(UserProfileRecord, WriterKeepsKeyOrderStampAndRoundTrips) {
  FakeClock clock;
  Json row = parse(R"({"user_id": "u1", "name": "Ana", "username": "ana", "xp": 30,
    "avatar_config": {"style": "lorelei"}, "birth_month": 3, "main_goals": ["enem"],
    "onboarding_completed_at": "2025-01-01T10:00:00.000Z",
    "_cached_at": "2024-12-31T08:00:00.000"})");
  UserProfile p = UserProfile::fromJson(row);
  Json out = p.toJson();
  std::vector<std::string> keys;
  for (auto it = out.begin(); it != out.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys.size(), 26u);
  EXPECT_EQ(keys.front(), "user_id");
  EXPECT_EQ(keys[4], "avatar_config");
  EXPECT_EQ(keys.back(), "_cached_at");
  EXPECT_EQ(out["_cached_at"], "2024-12-31T08:00:00.000");
  EXPECT_EQ(out["onboarding_completed_at"], "2025-01-01T10:00:00.000Z");
  EXPECT_TRUE(out["bio"].is_null());
  EXPECT_EQ(UserProfile::fromJson(out), p);

  // Without a stamp the row is stamped at reading, so it is fresh at once.
  UserProfile fresh = UserProfile::fromJson(parse(R"({"user_id": "u1"})"));
  EXPECT_EQ(fresh.cachedAt.epochMs(), clock.nowMs());
  EXPECT_TRUE(fresh.isFresh());

  UserProfile edited = p.copyWith({.currentStreak = 5});
  EXPECT_EQ(edited.currentStreak, 5);
  EXPECT_EQ(edited.cachedAt, p.cachedAt);
  EXPECT_EQ(edited.copyWith({}), edited);
  EXPECT_EQ(edited.toString(),
            "UserProfile(userId: u1, username: ana, onboarding: false, cachedAt: "
            "2024-12-31T08:00:00.000)");
}

TEST(UserProfileRecord, FreshnessAndValidityEdges) {
  FakeClock clock;
  struct Case {
    int64_t ageUs;
    bool fresh, valid;
  };
  const int64_t s = 1'000'000, h = 3600 * s;
  const Case cases[] = {
      {0, true, true},           {120 * s - 1, true, true},
      {120 * s, false, true},    {23 * h + 59 * 60 * s, false, true},
      {24 * h - 1, false, true}, {24 * h, false, false},
      {-5 * h, true, true},  // clock went back: stamp in the future
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ageUs);
    UserProfile p;
    p.cachedAt = DateTime::fromEpochUs(clock.nowMs() * 1000 - c.ageUs);
    EXPECT_EQ(p.isFresh(), c.fresh);
    EXPECT_EQ(p.isCacheValid(), c.valid);
  }
}

TEST(LevelRule, FormulaProgressAndTiers) {
  const std::pair<int64_t, int64_t> levels[] = {{0, 1},   {24, 1},    {25, 2},    {99, 2},
                                                {100, 3}, {2499, 10}, {2500, 11}, {-40, 1}};
  for (auto [xp, level] : levels) EXPECT_EQ(LevelUtils::levelFromXp(xp), level) << xp;

  EXPECT_EQ(LevelUtils::checkLevelUp(20, 30), (LevelUpInfo{1, 2, 30}));
  EXPECT_FALSE(LevelUtils::checkLevelUp(30, 20));
  EXPECT_FALSE(LevelUtils::checkLevelUp(26, 90));
  auto big = LevelUtils::checkLevelUp(0, 2500);
  ASSERT_TRUE(big);
  EXPECT_EQ(*big, (LevelUpInfo{1, 11, 2500}));
  EXPECT_TRUE(big->isMultiLevelUp());
  EXPECT_FALSE(LevelUtils::checkLevelUp(20, 30)->isMultiLevelUp());

  EXPECT_EQ(LevelUtils::xpInCurrentLevel(0), 0);
  EXPECT_EQ(LevelUtils::xpInCurrentLevel(30), 5);
  EXPECT_EQ(LevelUtils::xpInCurrentLevel(-3), -3);
  EXPECT_EQ(LevelUtils::xpSpanForLevel(1), 25);
  EXPECT_EQ(LevelUtils::xpSpanForLevel(2), 75);
  EXPECT_EQ(LevelUtils::xpSpanForLevel(3), 125);
  EXPECT_DOUBLE_EQ(LevelUtils::progressInLevel(0), 0.0);
  EXPECT_DOUBLE_EQ(LevelUtils::progressInLevel(50), 25.0 / 75.0);
  EXPECT_DOUBLE_EQ(LevelUtils::progressInLevel(-10), 0.0);

  const std::pair<int64_t, LeagueTier> tiers[] = {
      {4, LeagueTier::bronze},   {5, LeagueTier::prata},     {9, LeagueTier::prata},
      {10, LeagueTier::ouro},    {17, LeagueTier::ouro},     {18, LeagueTier::platina},
      {29, LeagueTier::platina}, {30, LeagueTier::diamante}, {49, LeagueTier::diamante},
      {50, LeagueTier::mestre},  {120, LeagueTier::mestre}};
  for (auto [level, tier] : tiers) EXPECT_EQ(leagueTierForLevel(level), tier) << level;
  EXPECT_EQ(leagueTierFromIndex(9), LeagueTier::mestre);
  EXPECT_EQ(leagueTierFromIndex(-1), LeagueTier::bronze);
}

TEST(LeagueSkins, OneSkinPerTierWithItsGradients) {
  const char* labels[] = {"Bronze", "Prata", "Ouro", "Platina", "Diamante", "Mestre"};
  const char* titles[] = {"Aspirante", "Desafiante", "Veterano", "Implacável", "Fera", "Lenda"};
  for (int i = 0; i < 6; ++i) {
    const LeagueSkin& s = LeagueSkin::of(static_cast<LeagueTier>(i));
    EXPECT_EQ(s.label, labels[i]);
    EXPECT_EQ(s.title, titles[i]);
    EXPECT_EQ(s.ordinal, i + 1);
    EXPECT_EQ(static_cast<int>(s.motif), i);
  }
  const LeagueSkin& ouro = LeagueSkin::of(LeagueTier::ouro);
  EXPECT_EQ(ouro.baseColor, Color(0xFFECC855));
  EXPECT_EQ(ouro.icon, U'\uE36F');
  auto bg = ouro.background();
  ASSERT_EQ(bg.stops.size(), 4u);
  EXPECT_EQ(bg.stops[2].second, Color(0xFF1A1A1A));
  EXPECT_DOUBLE_EQ(bg.stops[1].first, 0.34);
  auto metal = ouro.metal();
  EXPECT_EQ(metal.stops.front().second, ouro.lightColor);
  EXPECT_EQ(metal.stops[2].second, Color::lerp(ouro.baseColor, Color(0xFF000000), 0.35));
  EXPECT_EQ(metal.x1, 1.0);
}

// Epoch ms of a UTC wall time.
int64_t utcMs(int y, int mo, int d, int h, int mi = 0, int s = 0) {
  return DateTime::utc(y, mo, d, h, mi, s).epochMs();
}

class ZoneOverride {
 public:
  explicit ZoneOverride(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
  }
  ~ZoneOverride() {
    if (old_.empty())
      unsetenv("TZ");
    else
      setenv("TZ", old_.c_str(), 1);
  }

 private:
  std::string old_;
};

TEST(StreakStatus, FollowsTheBrasiliaStudyDay) {
  FakeClock clock;
  auto at = [](int64_t ms) { return DateTime::fromEpochMs(ms); };
  struct Case {
    const char* what;
    int64_t now, last;
    int64_t count;
    StreakStatus status;
  };
  const Case cases[] = {
      {"same study day, just before the 03:00 UTC turn", utcMs(2025, 1, 2, 2, 59, 59),
       utcMs(2025, 1, 1, 12), 4, StreakStatus::ativo},
      {"the turn starts a new study day", utcMs(2025, 1, 2, 3), utcMs(2025, 1, 1, 12), 4,
       StreakStatus::inativo},
      {"activity just after the turn is today", utcMs(2025, 1, 2, 3, 0, 1), utcMs(2025, 1, 2, 3), 4,
       StreakStatus::ativo},
      {"two study days back is lost", utcMs(2025, 1, 3, 3), utcMs(2025, 1, 1, 12), 4,
       StreakStatus::desativado},
      {"no streak", utcMs(2025, 1, 2, 12), utcMs(2025, 1, 2, 12), 0, StreakStatus::desativado},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clock.setNowMs(c.now);
    StreakData d{c.count, at(c.last), at(c.now)};
    EXPECT_EQ(d.status(), c.status);
    EXPECT_EQ(d.displayStreak(), c.status == StreakStatus::desativado ? 0 : c.count);
  }
}

TEST(StreakStatus, DeviceClockInUtcMinus5IsReadOnTheBrasiliaClock) {
  ZoneOverride zone("<-05>5");
  FakeClock clock(utcMs(2025, 1, 2, 5));  // 02:00 in Brasília, 00:00 on the device
  // Studied at 23:30 on the device's 1 January, which is already 2 January in Brasília.
  DateTime studied = DateTime::fromEpochMs(utcMs(2025, 1, 2, 4, 30));
  EXPECT_EQ(studied.fields().day, 1);  // the device's own reading
  StreakData d{3, studied, studied};
  EXPECT_EQ(d.status(), StreakStatus::ativo);
  // Stored and read back as local text, the instant is kept.
  StreakData back = StreakData::fromJson(d.toJson());
  EXPECT_EQ(back.status(), StreakStatus::ativo);
  clock.setNowMs(utcMs(2025, 1, 3, 4));  // 01:00 on 3 January in Brasília
  EXPECT_EQ(d.status(), StreakStatus::inativo);
}

TEST(StreakRecords, ReadersAndResults) {
  FakeClock clock;
  EXPECT_THROW(
      StreakData::fromJson(parse(R"({"current_streak": 1, "fetched_at": "2025-01-01T00:00:00Z"})")),
      RecordFormatError);
  EXPECT_THROW(
      StreakData::fromJson(parse(
          R"({"current_streak": 1.0, "last_activity_date": "2025-01-01T00:00:00Z", "fetched_at": "2025-01-01T00:00:00Z"})")),
      RecordFormatError);
  EXPECT_THROW(
      StreakData::fromJson(parse(
          R"({"current_streak": 1, "last_activity_date": "x", "fetched_at": "2025-01-01T00:00:00Z"})")),
      RecordFormatError);

  StreakResult r = StreakResult::fromSupabase(parse(
      R"({"status": "updated", "new_streak": 7, "xp_gained": 60, "has_bonus": true, "bonus_value": 50})"));
  EXPECT_EQ(r, (StreakResult{StreakUpdateStatus::updated, 7, 60, true, 50, false}));
  EXPECT_TRUE(r.shouldShowDialog());
  EXPECT_EQ(r.toString(),
            "StreakResult(status: updated, streak: 7, xp: 60, hasBonus: true, bonus: 50, failed: "
            "false)");
  EXPECT_EQ(StreakResult::fromSupabase(parse("{}")).status, StreakUpdateStatus::alreadyUpdated);
  EXPECT_EQ(StreakResult::fromSupabase(parse(R"({"status": "weird"})")).status,
            StreakUpdateStatus::alreadyUpdated);
  EXPECT_EQ(StreakResult::fromSupabase(parse(R"({"status": "reset"})")).status,
            StreakUpdateStatus::reset);
  EXPECT_THROW(StreakResult::fromSupabase(parse(R"({"new_streak": "3"})")), RecordFormatError);
  EXPECT_EQ(StreakResult::fromCache(3, true),
            (StreakResult{StreakUpdateStatus::alreadyUpdated, 3, 0, false, 0, true}));
  EXPECT_STREQ(streakUpdateStatusWire(StreakUpdateStatus::alreadyUpdated), "already_updated");
}

TEST(AgeBrackets, WireTextsMessagesAndUnlockCopy) {
  const std::pair<const char*, AgeBracket> wire[] = {{"under_14", AgeBracket::under14},
                                                     {"14_15", AgeBracket::age14to15},
                                                     {"16_17", AgeBracket::age16to17},
                                                     {"18_plus", AgeBracket::adult}};
  for (auto [text, bracket] : wire) {
    EXPECT_EQ(ageBracketFromWire(std::string(text)), bracket);
    EXPECT_STREQ(ageBracketWire(bracket), text);
  }
  EXPECT_EQ(ageBracketFromWire(std::string("adult")), AgeBracket::under14);
  EXPECT_EQ(ageBracketFromWire(std::string("")), AgeBracket::under14);
  EXPECT_EQ(ageBracketFromWire(std::nullopt), AgeBracket::under14);

  using M = std::pair<std::optional<std::string>, std::string>;
  const std::pair<M, std::optional<int64_t>> messages[] = {
      {{"cooldown", "Você já alterou sua data de nascimento. Tente de novo em 12 dias."}, 12},
      {{"cooldown", "Você já alterou sua data de nascimento. Tente de novo em 1 dia."}, 1},
      {{"cooldown", "Você já alterou sua data de nascimento. Tente de novo em 35 dias."},
       std::nullopt},
      {{"downgrade_not_allowed",
        "Não é possível trocar por uma data que diminua sua faixa etária."},
       std::nullopt},
      {{"implausible_date", "Data de nascimento inválida."}, std::nullopt},
      {{"guardian_supervised",
        "Sua conta é supervisionada: quem corrige a data é o seu responsável, no painel dele."},
       std::nullopt},
      {{"age_below_minimum", "O Pexaro é para quem tem 12 anos ou mais."}, std::nullopt},
      {{"not_authenticated", "Sessão expirada. Entre novamente."}, std::nullopt},
      {{"error", "Não foi possível salvar a data. Tente novamente."}, std::nullopt},
      {{"qualquer", "Não foi possível salvar a data. Tente novamente."}, std::nullopt},
      {{std::nullopt, "Não foi possível salvar a data. Tente novamente."}, std::nullopt},
  };
  for (const auto& [m, days] : messages)
    EXPECT_EQ(AgeService::birthDateErrorMessage(m.first, days), m.second);

  EXPECT_EQ(AgeService::unlockCopy({"ai_chat"})->title, "Você completou 14 anos!");
  EXPECT_EQ(AgeService::unlockCopy({"ai_chat", "public_name"})->title, "Você completou 16 anos!");
  EXPECT_FALSE(AgeService::unlockCopy({"outra"}));
}

TEST(AgeNotifierTest, NotifiesOnEveryUpdate) {
  AgeNotifier& n = AgeNotifier::instance();
  n.reset();
  int calls = 0;
  auto sub = n.addListener([&] { ++calls; });
  n.update(AgeBracket::under14);
  EXPECT_EQ(calls, 1);
  n.update(AgeBracket::adult);
  EXPECT_EQ(n.value(), AgeBracket::adult);
  EXPECT_EQ(calls, 3);
  n.reset();
  EXPECT_EQ(n.value(), AgeBracket::under14);
}

const std::string kBase = "https://avatars.example/api";
const std::string kUid = "7f3c1c2e-5b9a-4d7e-9c1a-2b3c4d5e6f70";
const std::string kUidDigest = "47ede6f4eb243c52f5bb3b75";

std::string uri(const char* config) {
  if (!config) return buildAvatarUriWithBase(kBase, nullptr, kUid);
  Json c = Json::parse(config);
  return buildAvatarUriWithBase(kBase, &c, kUid);
}

TEST(AvatarUriBuilder, GoldenAddresses) {
  const std::string portrait = kBase + "/v1/avatar/micah?radius=50&seed=" + kUidDigest;
  struct Case {
    const char* config;
    std::string expected;
  };
  const Case cases[] = {
      {nullptr, portrait},
      {"{}", portrait},
      {R"({"seed": "abc", "radius": 10, "backgroundColor": "C0AEDE"})", portrait},
      {R"({"style": "micah", "seed": "", "backgroundColor": "B6E3F4"})",
       kBase + "/v1/avatar/micah?bg=b6e3f4&radius=50&seed=" + kUidDigest},
      {R"({"style": "openPeeps", "seed": "aluno-demo", "radius": 12, "backgroundColor": "123456"})",
       kBase + "/v1/avatar/open-peeps?radius=10&seed=aluno-demo"},
      {R"({"style": "lorelei", "seed": "a_b.c~d-1", "radius": 13})",
       kBase + "/v1/avatar/lorelei?radius=15&seed=a_b.c~d-1"},
      {R"({"style": "lorelei", "seed": "s", "radius": 2})", kBase + "/v1/avatar/lorelei?seed=s"},
      {R"({"style": "lorelei", "seed": "s", "radius": -4})", kBase + "/v1/avatar/lorelei?seed=s"},
      {R"({"style": "lorelei", "seed": "s", "radius": 99})",
       kBase + "/v1/avatar/lorelei?radius=50&seed=s"},
      {R"({"style": "dicebear", "seed": "s"})", kBase + "/v1/avatar/micah?radius=50&seed=s"},
      {R"({"style": "micah", "seed": "has space"})",
       kBase + "/v1/avatar/micah?radius=50&seed=35a78da7c77d73f7da2b4069"},
      {R"({"style": "micah", "seed": "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"})",
       kBase + "/v1/avatar/micah?radius=50&seed=2aa2271acd3133c2cae554fe"},
      {R"({"style": "micah", "seed": "7F3C1C2E-5B9A-4D7E-9C1A-2B3C4D5E6F70"})",
       kBase + "/v1/avatar/micah?radius=50&seed=" +
           sha256Hex("pexaro-avatar:7F3C1C2E-5B9A-4D7E-9C1A-2B3C4D5E6F70").substr(0, 24)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(uri(c.config), c.expected) << (c.config ? c.config : "null");

  // The default config is the empty one plus its background.
  Json def = defaultAvatarConfig(kUid);
  EXPECT_EQ(buildAvatarUriWithBase(kBase, &def, kUid),
            kBase + "/v1/avatar/micah?bg=b6e3f4&radius=50&seed=" + kUidDigest);
  // No seed at all.
  EXPECT_EQ(buildAvatarUriWithBase(kBase, nullptr, ""),
            kBase + "/v1/avatar/micah?radius=50&seed=pexaro");
}

TEST(AvatarUriBuilder, OptionWhitelistAndOrder) {
  const std::string a = uri(R"({"style": "micah", "seed": "s", "options": {
      "hair": ["full"], "eyes": "round", "glassesProbability": 100, "facialHairProbability": 50,
      "mouth": ["happy01"], "shirtColor": ["9287ff"], "nose": ["TOUND"], "earrings": ["variant01"],
      "beardProbability": 0, "hairColor": 5, "unknown": ["x"]}})");
  EXPECT_EQ(a, kBase +
                   "/v1/avatar/micah?eyes=round&glassesProbability=100&hair=full&radius=50&seed=s&"
                   "shirtColor=9287ff");
  const std::string b = uri(R"({"options": {"hair": "full"}, "seed": "s", "style": "micah",
      "radius": 50})");
  const std::string c =
      uri(R"({"style": "micah", "radius": 50, "seed": "s", "options": {"hair": ["full"]}})");
  EXPECT_EQ(b, c);
  EXPECT_EQ(uri(R"({"style": "lorelei", "seed": "s", "options": {"mouth": ["sad09"],
      "frecklesProbability": 0, "glassesProbability": 100, "hair": ["full"]}})"),
            kBase +
                "/v1/avatar/lorelei?frecklesProbability=0&glassesProbability=100&mouth=sad09&"
                "radius=50&seed=s");
}

TEST(AvatarTables, SizesAndVariants) {
  using namespace avatar;
  EXPECT_EQ(optionTables(portraitStyle()).size(), 11u);
  EXPECT_EQ(optionTables("openPeeps").size(), 8u);
  EXPECT_EQ(optionTables("lorelei").size(), 11u);
  EXPECT_EQ(allowed("openPeeps", "head").size(), 48u);
  EXPECT_EQ(allowed("openPeeps", "face").size(), 30u);
  EXPECT_EQ(allowed("openPeeps", "facialHair").size(), 16u);
  EXPECT_EQ(allowed("lorelei", "mouth").size(), 27u);
  EXPECT_EQ(mouthByStyle().at("lorelei")[18].id, "sad01");
  EXPECT_EQ(hairByStyle().at(portraitStyle()).size(), 8u);
  EXPECT_EQ(loreleiPrefixedVariants("happy", 3).back().id, "happy03");
  EXPECT_EQ(headShapeByStyle().count(portraitStyle()), 0u);
  EXPECT_EQ(stylePath("openPeeps"), "open-peeps");
  EXPECT_EQ(styleLabel(portraitStyle()), "Retratos");
  EXPECT_TRUE(looksLikeUserId(kUid));
  EXPECT_FALSE(looksLikeUserId("7f3c1c2e5b9a4d7e9c1a2b3c4d5e6f70"));
  EXPECT_EQ(firstString(Json::parse("[1]")), std::nullopt);
}

TEST(NameStyle, ReadsAndWrites) {
  EXPECT_EQ(NameStyleConfig::fromJson(Json::object()),
            (NameStyleConfig{NameStyle::none, NameSpeed::normal}));
  EXPECT_EQ(NameStyleConfig::fromJson(parse(R"({"name_style": "gold"})")),
            (NameStyleConfig{NameStyle::gold, NameSpeed::normal}));
  EXPECT_EQ(NameStyleConfig::fromJson(parse(R"({"name_style": "Gold", "name_speed": "FAST"})")),
            (NameStyleConfig{NameStyle::none, NameSpeed::normal}));
  EXPECT_THROW(NameStyleConfig::fromJson(parse(R"({"name_style": 1})")), RecordFormatError);
  NameStyleConfig water{NameStyle::blueWater, NameSpeed::fast};
  EXPECT_EQ(water.toJson().dump(), R"({"name_style":"blueWater","name_speed":"fast"})");
  EXPECT_EQ(NameStyleConfig::fromJson(water.toJson()), water);
  EXPECT_TRUE(water.isAnimated());
  EXPECT_FALSE(water.copyWith(NameStyle::none, std::nullopt).isAnimated());
  EXPECT_EQ(water.copyWith(std::nullopt, NameSpeed::slow).speed, NameSpeed::slow);
  EXPECT_DOUBLE_EQ(nameCycleSeconds(NameSpeed::slow), 4.0);
  EXPECT_DOUBLE_EQ(nameCycleSeconds(NameSpeed::normal), 2.5);
  EXPECT_DOUBLE_EQ(nameCycleSeconds(NameSpeed::fast), 1.2);
}

}  // namespace
}  // namespace pexaro
