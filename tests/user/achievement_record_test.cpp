// The achievement record: both JSON forms with their defaults, tiers, colours, icons, progress
// and the rarity sentence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/user/achievements/models/achievement.h"

namespace pexaro {
namespace {

// The smallest row that parses: id, code and name have no default. Other tests add or replace a
// key on a new copy, so the result depends on that key alone.
Json achMinimal() {
  return Json{{"id", "a"}, {"code", "c"}, {"name", "N"}};
}

TEST(AchievementRecord, AMinimalRowTakesEveryDefault) {
  const Achievement a = Achievement::fromJson(achMinimal());
  EXPECT_EQ(a.category, AchievementCategory::focus);
  EXPECT_EQ(a.icon, Achievement::iconFor("emoji_events"));
  // Colours are 0xAARRGGBB, so the default is a fully opaque one.
  EXPECT_EQ(a.color, 0xFFECC855u);
  EXPECT_EQ(a.requirementValue, 1);
  EXPECT_EQ(a.tier, EmblemTier::comum);
  EXPECT_EQ(a.rarity, 0);
  EXPECT_FALSE(a.isUnlocked);
  EXPECT_FALSE(a.isSecret);
  EXPECT_EQ(a.progressValue, 0);
  EXPECT_EQ(a.xpReward, 0);
  EXPECT_EQ(a.xpGranted, 0);
  EXPECT_EQ(a.sortOrder, 0);
  EXPECT_TRUE(a.description.empty());
  EXPECT_TRUE(a.triggerType.empty());
  // These three are optionals: an absent text stays unset instead of turning into an empty string,
  // unlike description and triggerType above.
  EXPECT_FALSE(a.subtitle || a.title || a.unlockedAt);
  // Nulls read as absent too.
  Json nulls = achMinimal();
  // Only keys with a default belong here; a null id is an error, as RowsOfTheWrongShapeFail shows.
  for (const char* k : {"category", "subtitle", "icon", "icon_color_hex", "tier", "rarity",
                        "is_unlocked", "unlocked_at", "progress_value", "title"})
    nulls[k] = nullptr;
  // Comparing whole records catches a null that leaks into a field not listed among the
  // expectations above.
  EXPECT_EQ(Achievement::fromJson(nulls), a);
}

TEST(AchievementRecord, AFullRowSurvivesItsOwnJson) {
  // Several values are chosen because writing them out changes them: an icon key that shares its
  // picture with another, a colour with alpha and a fractional XP. The second half of the test
  // pins what each becomes.
  Json row{{"id", "x1"},
           {"code", "streak_30"},
           {"category", "streak"},
           {"name", "Mês <b>de</b> foco"},
           {"subtitle", "Constância"},
           {"description", "Estude 30 dias."},
           {"icon", "local_library"},
           {"icon_color_hex", "#80ECC855"},
           {"xp_reward", 300.7},
           {"requirement_value", 30},
           {"trigger_type", "streak_days"},
           {"is_secret", true},
           {"sort_order", 40},
           {"tier", 4},
           {"title", "Imparável"},
           {"rarity", 3.46},
           {"is_unlocked", true},
           {"unlocked_at", "2025-02-28T23:30:00Z"},
           {"xp_granted", 300},
           {"notification_shown", false},
           {"progress_value", 30}};
  const Achievement a = Achievement::fromJson(row);
  EXPECT_EQ(a.category, AchievementCategory::streak);
  EXPECT_EQ(a.name, "Mês <b>de</b> foco");
  EXPECT_EQ(a.xpReward, 300);  // truncated
  EXPECT_EQ(a.tier, EmblemTier::lendario);
  EXPECT_EQ(a.color, 0x80ECC855u);  // eight digits keep their alpha
  ASSERT_TRUE(a.unlockedAt);
  EXPECT_TRUE(a.unlockedAt->isUtc());
  // 23:30 UTC on 28 February 2025, half an hour before 1740787200000, which is midnight starting 1
  // March.
  EXPECT_EQ(a.unlockedAt->epochMs(), 1740785400000);

  // The keys are collected in iteration order, so the comparison pins their order as well as the
  // set. That order is not alphabetical, so Json has to keep insertion order for this to pass.
  const Json out = a.toJson();
  std::vector<std::string> keys;
  for (auto it = out.begin(); it != out.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id",
                                            "code",
                                            "category",
                                            "name",
                                            "subtitle",
                                            "description",
                                            "icon",
                                            "icon_color_hex",
                                            "xp_reward",
                                            "requirement_value",
                                            "trigger_type",
                                            "is_secret",
                                            "sort_order",
                                            "tier",
                                            "title",
                                            "rarity",
                                            "is_unlocked",
                                            "unlocked_at",
                                            "xp_granted",
                                            "notification_shown",
                                            "progress_value"}));
  EXPECT_EQ(out["icon"], "auto_stories");  // the group's last key
  // Writing drops the alpha: 0x80ECC855 becomes #ECC855, and six digits are later read as opaque.
  EXPECT_EQ(out["icon_color_hex"], "#ECC855");
  EXPECT_EQ(out["tier"], 4);
  EXPECT_EQ(out["category"], "streak");
  const Achievement back = Achievement::fromJson(out);
  // The key changed from local_library to auto_stories, yet both name the same picture, so the
  // icon itself survives.
  EXPECT_EQ(back.icon, a.icon);
  EXPECT_EQ(back.color, 0xFFECC855u);  // read back opaque
  EXPECT_EQ(back.unlockedAt->epochMs(), a.unlockedAt->epochMs());
  // Colour and date have been checked separately above. Copying them over lets one equality cover
  // all the remaining fields.
  Achievement same = back;
  same.color = a.color;
  same.unlockedAt = a.unlockedAt;
  EXPECT_EQ(same, a);
}

TEST(AchievementRecord, RowsOfTheWrongShapeFail) {
  // Each pair spoils one key of an otherwise valid row. Numbers in quotes are not converted, and a
  // number is not accepted as a name, category or date.
  for (const auto& [key, value] : std::vector<std::pair<std::string, Json>>{{"id", nullptr},
                                                                            {"name", 3},
                                                                            {"is_unlocked", "sim"},
                                                                            {"xp_reward", "10"},
                                                                            {"unlocked_at", 12},
                                                                            {"rarity", "3%"},
                                                                            {"category", 1}}) {
    Json row = achMinimal();
    row[key] = value;
    EXPECT_THROW(Achievement::fromJson(row), RecordFormatError) << key;
  }
  // A row must be an object; even an empty array is refused.
  EXPECT_THROW(Achievement::fromJson(Json::array()), RecordFormatError);
  Json badDate = achMinimal();
  badDate["unlocked_at"] = "ontem";
  // A date of the wrong type throws, but a string that cannot be parsed only leaves the record
  // without a date, so one bad date does not cost the row.
  EXPECT_FALSE(Achievement::fromJson(badDate).unlockedAt);
}

TEST(AchievementRecord, TiersCategoriesColoursAndIcons) {
  // The tier is kept as Json so that the table can mix whole and fractional numbers.
  struct TierCase {
    Json tier;
    EmblemTier want;
  };
  // Fractions are truncated before the lookup, so 3.9 becomes 3 and gives epico. Whatever falls
  // outside 1 to 5 goes to the lowest tier instead of failing or being clamped to the nearest one:
  // 6 gives comum, not mitico.
  for (const auto& c : std::vector<TierCase>{{1, EmblemTier::comum},
                                             {2, EmblemTier::raro},
                                             {3, EmblemTier::epico},
                                             {3.9, EmblemTier::epico},
                                             {4, EmblemTier::lendario},
                                             {5, EmblemTier::mitico},
                                             {6, EmblemTier::comum},
                                             {0, EmblemTier::comum},
                                             {-2, EmblemTier::comum}}) {
    Json row = achMinimal();
    row["tier"] = c.tier;
    EXPECT_EQ(Achievement::fromJson(row).tier, c.want) << c.tier.dump();
  }
  // The boundary for rare lies between epico and lendario.
  EXPECT_FALSE(emblemTierIsRare(EmblemTier::epico));
  EXPECT_TRUE(emblemTierIsRare(EmblemTier::lendario));
  EXPECT_STREQ(emblemTierInfo(EmblemTier::epico).label, "Épico");

  // Keys match exactly, including case: cycle is found, while Cycle falls back to focus like any
  // unknown text.
  EXPECT_EQ(achievementCategoryFromKey("whatever"), AchievementCategory::focus);
  EXPECT_EQ(achievementCategoryFromKey(""), AchievementCategory::focus);
  EXPECT_EQ(achievementCategoryFromKey("cycle"), AchievementCategory::cycle);
  EXPECT_EQ(achievementCategoryFromKey("Cycle"), AchievementCategory::focus);
  EXPECT_EQ(achievementCategories().size(), 12u);
  EXPECT_STREQ(achievementCategoryInfo(AchievementCategory::tag).label, "Matéria");

  struct HexCase {
    const char* text;
    AchColor want;
  };
  // Every # is removed wherever it stands, so ##12##34##56 is read as 123456. Six digits get alpha
  // FF and eight are taken as they are. Other lengths are parsed without adding alpha, so FFF
  // gives 0x00000FFF, which is fully transparent. Empty or unparseable text gives the default
  // colour.
  for (const auto& c : std::vector<HexCase>{{"#ECC855", 0xFFECC855},
                                            {"ecc855", 0xFFECC855},
                                            {"#80ECC855", 0x80ECC855},
                                            {"zz", 0xFFECC855},
                                            {"", 0xFFECC855},
                                            {"##12##34##56", 0xFF123456},
                                            {"FFF", 0x00000FFF}})
    EXPECT_EQ(Achievement::colorFromHex(c.text), c.want) << c.text;

  // Empty and unknown keys both resolve to the default picture, so a key this app does not know
  // still draws something.
  EXPECT_EQ(Achievement::iconFor(""), Achievement::iconFor("emoji_events"));
  EXPECT_EQ(Achievement::iconFor("nope"), Achievement::iconFor("emoji_events"));
  EXPECT_EQ(Achievement::iconFor("whatshot"), Achievement::iconFor("local_fire_department"));
  EXPECT_NE(Achievement::iconFor("timer"), Achievement::iconFor("timer_3"));
  // Each of these keys shares its picture with another key. Turning the picture back into a name
  // may therefore give a different key, but looking that key up must lead to the same picture.
  for (const char* k :
       {"local_library", "workspace_premium", "stars", "lunch_dining", "whatshot", "help_center"}) {
    const std::string back = Achievement::iconName(Achievement::iconFor(k));
    EXPECT_NE(back, k) << "a group's last key wins";
    EXPECT_EQ(Achievement::iconFor(back), Achievement::iconFor(k));
  }
  // The reverse lookup has a default too: an unknown picture is written out as the default key.
  EXPECT_EQ(Achievement::iconName("no-picture"), "emoji_events");
}

TEST(AchievementRecord, ProgressAndRarity) {
  struct P {
    int64_t req, progress;
    double want;
  };
  // The ratio is held between 0 and 1: 7 of 5 gives 1 and -3 of 10 gives 0. A requirement of 0
  // gives 0 without dividing, and 1 of 4 gives 0.25.
  for (const auto& c : std::vector<P>{{0, 5, 0}, {5, 7, 1}, {4, 1, 0.25}, {10, -3, 0}, {1, 0, 0}}) {
    Achievement a;
    a.requirementValue = c.req;
    a.progressValue = c.progress;
    EXPECT_DOUBLE_EQ(a.progressPercent(), c.want) << c.req << "/" << c.progress;
  }
  struct R {
    double x;
    const char* want;
  };
  // Below 10 the number keeps one decimal with a comma, and a zero decimal is dropped: 3.46 reads
  // 3,5 and 2.0 reads 2. From 10 up it is rounded to a whole number, halves upwards: 12.5 reads 13
  // and 72.5 reads 73. The word Só depends on the value before rounding, so 15 has it and 15.2
  // does not, though both read 15%.
  for (const auto& c : std::vector<R>{{0, "Ninguém tem ainda"},
                                      {-1, "Ninguém tem ainda"},
                                      {0.4, "Menos de 1% dos alunos têm"},
                                      {1, "Só 1% dos alunos têm"},
                                      {2.0, "Só 2% dos alunos têm"},
                                      {3.46, "Só 3,5% dos alunos têm"},
                                      {3.5, "Só 3,5% dos alunos têm"},
                                      {9.96, "Só 10% dos alunos têm"},
                                      {12.5, "Só 13% dos alunos têm"},
                                      {15, "Só 15% dos alunos têm"},
                                      {15.2, "15% dos alunos têm"},
                                      {72.5, "73% dos alunos têm"}})
    EXPECT_EQ(rarityPhrase(c.x), c.want) << c.x;
  // The tint uses the same upper bound of 15 on the raw value, but zero is excluded.
  EXPECT_TRUE(rarityPhraseIsTinted(15));
  EXPECT_FALSE(rarityPhraseIsTinted(15.2));
  EXPECT_FALSE(rarityPhraseIsTinted(0));
}

}  // namespace
}  // namespace pexaro
