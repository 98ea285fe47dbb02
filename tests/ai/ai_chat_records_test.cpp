/*
 * Feeds small JSON documents and raw numbers to the AI chat records and pins where parsing
 * forgives and where it refuses. Missing fields fall back to defaults or empty optionals, and
 * broken list entries are dropped one by one, while a wrong type for a list, an object or a daily
 * limit raises RecordFormatError. The quota windows checked through AiUsage and AiSettings are the
 * AiLimits that the first test builds directly, so a change in fromParts can show up in all of
 * these tests.
 */
#include <gtest/gtest.h>

#include "features/screens/ai/models/ai_chat_response.h"
#include "features/screens/ai/services/ai_chat_service.h"

namespace pexaro {
namespace {

TEST(AiLimitsTest, FromPartsClampsAndDropsIncompleteWindows) {
  EXPECT_FALSE(AiLimits::fromParts(0, 5));
  auto daily = AiLimits::fromParts(10, 15);
  ASSERT_TRUE(daily);
  EXPECT_EQ(daily->daily, (AiLimitWindow{AiLimitKind::daily, 10, 10}));
  EXPECT_EQ(daily->windows().size(), 1u);
  // The weekly limit of 50 comes without its remaining figure, so that window is left out instead
  // of being read as used up. The monthly one has both numbers and survives, with -4 raised to 0.
  auto noWeekly = AiLimits::fromParts(10, 3, 50, std::nullopt, 200, -4);
  ASSERT_TRUE(noWeekly);
  EXPECT_FALSE(noWeekly->weekly);
  ASSERT_TRUE(noWeekly->monthly);
  EXPECT_EQ(noWeekly->monthly->remaining, 0);
  auto all = AiLimits::fromParts(10, 3, 50, 20, 200, 150);
  // An assertion, not an expectation: the next line indexes the list and must not run on a shorter
  // one. Windows come in the order daily, weekly, monthly.
  ASSERT_EQ(all->windows().size(), 3u);
  EXPECT_EQ(all->windows()[1], (AiLimitWindow{AiLimitKind::weekly, 50, 20}));
}

// The two figures are kept apart: remainingToday stays 7 as sent, while the daily window takes 20
// - 25 and stops at 0. A fractional limit is cut, not rounded, so 100.9 gives 100.
TEST(AiUsageTest, DailyWindowFollowsUsedTodayNotRemainingToday) {
  AiUsage u = AiUsage::fromJson(Json{{"dailyLimit", 20},
                                     {"usedToday", 25},
                                     {"remainingToday", 7},
                                     {"weeklyLimit", 100.9},
                                     {"remainingWeek", 40}});
  EXPECT_EQ(u.remainingToday, 7);
  ASSERT_TRUE(u.limits);
  EXPECT_EQ(u.limits->daily.remaining, 0);
  ASSERT_TRUE(u.limits->weekly);
  EXPECT_EQ(u.limits->weekly->limit, 100);
  EXPECT_FALSE(AiUsage::fromJson(Json::object()).limits);
  // A number written as a string is refused, not converted.
  EXPECT_THROW(AiUsage::fromJson(Json{{"dailyLimit", "20"}}), RecordFormatError);
}

TEST(AiChatResponseTest, ReadsReplyAndDropsOnlyABrokenPlan) {
  Json j = Json::parse(R"({"reply":"Olá","sessionSummary":"resumo","title":"Cinemática",
    "insightCards":[{"id":"a","title":"Acertos","value":"80%"}, 3],
    "suggestedRoutes":[{"label":"Banco","route":"/questions"}],
    "usage":{"dailyLimit":1500,"usedToday":300,"remainingToday":1200},
    "studyCyclePlan":{"kind":"create_group"},"quality":"fast","isSim":false})");
  AiChatResponse r = AiChatResponse::fromJson(j);
  EXPECT_EQ(r.reply, "Olá");
  EXPECT_EQ(r.title, "Cinemática");
  // The bare 3 in the list is skipped without failing the reply.
  EXPECT_EQ(r.insightCards.size(), 1u);
  EXPECT_EQ(r.suggestedRoutes.at(0).route, "/questions");
  ASSERT_TRUE(r.usage);
  EXPECT_EQ(r.usage->limits->daily.remaining, 1200);
  EXPECT_FALSE(r.studyCyclePlan) << "a plan without a rationale is no plan";
  EXPECT_EQ(r.quality, "fast");

  // The plan is the lenient field: a number in its place still lets the reply through, whereas a
  // non-list insightCards further down throws.
  j["studyCyclePlan"] = 42;
  EXPECT_NO_THROW(AiChatResponse::fromJson(j));
  j["studyCyclePlan"] = Json{{"kind", "add_topics"}, {"rationale", "Faltam tópicos de óptica."}};
  EXPECT_TRUE(AiChatResponse::fromJson(j).studyCyclePlan);
  j["insightCards"] = "x";
  EXPECT_THROW(AiChatResponse::fromJson(j), RecordFormatError);
}

TEST(AiSettingsTest, CostsLevelsAndLimits) {
  struct Case {
    const char* json;
    std::map<std::string, int64_t> costs;
    std::size_t levels;
    bool limits;
  };
  const auto& defaults = AiSettings::defaultCosts();
  // Prices that are all strings end in the full default table, but one usable number replaces it:
  // 90.7 becomes 90, and "deep" gets no default back. For quality levels, a missing list gives the
  // 4 defaults, while a list whose entries all lack a usable id stays empty.
  const Case cases[] = {
      {R"({})", defaults, 4, false},
      {R"({"creditsPerMessage":{"fast":"150","deep":"450"}})", defaults, 4, false},
      {R"({"creditsPerMessage":{"fast":90.7,"deep":"x"},"dailyCredits":1500,
           "dailyCreditsRemaining":700})",
       {{"fast", 90}},
       4,
       true},
      {R"({"qualityLevels":[1,{"id":""},{"label":"Sem id"}]})", defaults, 0, false},
      {R"({"qualityLevels":[{"id":"fast","label":"Rápido"}]})", defaults, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    AiSettings s = AiSettings::fromJson(Json::parse(c.json));
    EXPECT_EQ(s.creditsPerMessage, c.costs);
    EXPECT_EQ(s.qualityLevels.size(), c.levels);
    EXPECT_EQ(s.limits.has_value(), c.limits);
  }
  AiSettings s = AiSettings::fromJson(Json::parse(
      R"({"dailyCredits":1500,"creditsRemaining":900,"dailyCreditsRemaining":800,
          "userConfig":{"flLogEnabled":false,"grantedPermissions":["timer.start",3]}})"));
  // With both figures sent, creditsRemaining (900) wins for this field, yet the daily window is
  // built from dailyCreditsRemaining (800).
  EXPECT_EQ(s.dailyCreditsRemaining, 900);
  EXPECT_EQ(s.limits->daily.remaining, 800);
  // The 3 among the permissions is dropped because it is no string.
  EXPECT_EQ(s.userConfig, (AiUserConfig{false, {"timer.start"}}));
  EXPECT_EQ(s.defaultQuality, "auto");
  for (const char* bad : {R"({"qualityLevels":3})", R"({"creditsPerMessage":[1]})",
                          R"({"dailyCredits":"10"})", R"({"userConfig":true})"})
    EXPECT_THROW(AiSettings::fromJson(Json::parse(bad)), RecordFormatError) << bad;
}

}  // namespace
}  // namespace pexaro
