// The profile's records read from the backend's replies, and the values the profile boards derive
// from them: one table of documents, the disk cache's boundaries, the chart, performance, mission,
// pulse and settings rules.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/prefs/preferences_store.h"
#include "core/utils/study_day.h"
#include "features/user/profile/card/models/player_card.h"
#include "features/user/profile/models/performance_breakdown.h"
#include "features/user/profile/models/profile_next_step.h"
#include "features/user/profile/models/profile_settings_model.h"
#include "features/user/profile/models/profile_showcase.h"
#include "features/user/profile/models/weekly_missions.h"
#include "features/user/profile/models/xp_comparison.h"
#include "features/user/profile/services/profile_cache_service.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using std::chrono::seconds;

Json profJson(const char* text) {
  return Json::parse(text);
}

// A day `back` study days before today, as "YYYY-MM-DD".
std::string studyDayBack(int back) {
  // The shift is a whole number of 86,400,000,000 microsecond days and is widened to 64 bits
  // before multiplying, since even one day in microseconds overflows a 32-bit int. The result
  // keeps the study day's calendar, so texts made here line up with what the records compare
  // against.
  auto f = StudyDay::today().addUs(-static_cast<int64_t>(back) * 86'400'000'000LL).fields();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", f.year, f.month, f.day);
  return buf;
}

// Fixture shared by nearly all tests below. It pins the date through the fake clock, because many
// expectations are tied to it: the study day is 1 January 2025, so a goal for 2024 has expired and
// a week ending on 5 January has four days left. Another default epoch would break those numbers.
class ProfileRecordsTest : public ::testing::Test {
 protected:
  test::FakeClock clock_{test::FakeClock::kDefaultEpochMs};
};

// ---- the document

struct DocCase {
  const char* name;
  const char* json;
  // "none": no document; "throws": unreadable; "doc": a document to check.
  const char* outcome;
};

// Walks a table of replies with three possible outcomes. A reply whose "found" is anything but the
// boolean true, or whose identity is not an object, gives no document and does not throw. Once
// both are right, a wrong type in some fields throws RecordFormatError, while a number field such
// as xp only falls back to its default.
TEST_F(ProfileRecordsTest, DocumentsReadAsRecordsNothingOrUnreadable) {
  const DocCase cases[] = {
      {"found false", R"({"found": false, "identity": {}})", "none"},
      {"found missing", R"({"identity": {}})", "none"},
      {"found as text", R"({"found": "true", "identity": {}})", "none"},
      {"identity not an object", R"({"found": true, "identity": []})", "none"},
      {"user_id as a number", R"({"found": true, "identity": {"user_id": 7}})", "throws"},
      {"is_owner as text", R"({"found": true, "is_owner": "yes", "identity": {}})", "throws"},
      {"visibility flag as number",
       R"({"found": true, "visibility": {"stats": 1}, "identity": {}})", "throws"},
      {"heat map day as number", R"({"found": true, "identity": {}, "heatmap": [[20250101, 3]]})",
       "throws"},
      {"medal year as text",
       R"({"found": true, "identity": {}, "olympics": {"medals": [{"olympiad": {"id": "o"}, "result": "ouro", "year": "2024"}]}})",
       "throws"},
      {"xp as text", R"({"found": true, "identity": {"xp": "900", "level": 3.9}})", "doc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json j = profJson(c.json);
    // The throwing cases are settled first and skip the rest, since calling fromJson again outside
    // EXPECT_THROW would end the test with the exception.
    if (std::string(c.outcome) == "throws") {
      EXPECT_THROW(ProfileShowcase::fromJson(j), RecordFormatError);
      continue;
    }
    auto doc = ProfileShowcase::fromJson(j);
    EXPECT_EQ(doc.has_value(), std::string(c.outcome) == "doc");
    if (doc) {
      // These values belong to the one "doc" row of the table: its xp is the text "900", which is
      // not converted and reads as 0, and its level 3.9 becomes 3. A new "doc" row must give the
      // same two values or bring its own checks.
      EXPECT_EQ(doc->identity.xp, 0);
      EXPECT_EQ(doc->identity.level, 3);  // a real is cut toward zero
    }
  }
}

TEST_F(ProfileRecordsTest, EmptyIdentityGivesEveryDefault) {
  // The name holds only spaces, so this also checks that a blank name counts as no name at all.
  auto doc = ProfileShowcase::fromJson(profJson(R"({"found": true, "identity": {"name": "   "}})"));
  ASSERT_TRUE(doc);
  const auto& id = doc->identity;
  EXPECT_EQ(id.userId, "");
  EXPECT_EQ(id.level, 1);
  EXPECT_EQ(id.coverTheme, "malha");
  EXPECT_EQ(id.frame, AvatarFrame::nivel);
  EXPECT_FALSE(id.title);
  EXPECT_FALSE(id.name);
  // With neither a name nor a username, only the "@" prefix is left to show.
  EXPECT_EQ(id.displayName(), "@");
  // A reply without a visibility block shows everything; a section is hidden only when the backend
  // says so.
  EXPECT_TRUE(doc->visibility.stats && doc->visibility.records && doc->visibility.rankings);
  EXPECT_FALSE(doc->streak || doc->rank || doc->focus || doc->records || doc->week || doc->stats ||
               doc->achievements || doc->heatmap || doc->missions);
  EXPECT_TRUE(doc->olympics.featured.empty());
  // Absent lists stay unset here, which differs from the empty list read when the key is present
  // with a wrong type, as the next test shows with medals given as "x". Code that reads these
  // fields must tell the two apart.
  EXPECT_FALSE(doc->olympics.medals || doc->olympics.goals);
  EXPECT_TRUE(doc->olympics.medalCount().empty());
  EXPECT_FALSE(doc->pulse());
}

// One document mixes good entries with malformed ones, to show that lists drop or repair single
// bad entries and do not reject the whole reply.
TEST_F(ProfileRecordsTest, BlocksFollowTheirRules) {
  auto doc = ProfileShowcase::fromJson(profJson(R"({
    "found": true, "is_owner": true,
    "visibility": {"records": true, "stats": false},
    "identity": {"username": "ana", "name": " Ana ", "level": 49, "frame": "brasa",
                 "created_at": "2024-03-31T23:30:00Z", "title": {"code": "liga", "label": "x"}},
    "heatmap": [["2025-01-01", 30], ["ontem", 5], ["2025-01-02"], "2025-01-03"],
    "olympics": {"medals": "x", "goals": [
      {"kind": "olympiad", "target_result": "bronze"},
      {"metric": "xp", "target_value": 5000}]},
    "achievements": {"by_tier": {"2": 4, "5": 1.8}, "titles": [{"code": "t", "label": "Mestre", "tier": 4}, 3]}
  })"));
  ASSERT_TRUE(doc);
  EXPECT_FALSE(doc->visibility.records);  // records only with the totals
  // Spaces around a real name are kept as sent. Trimming decides only whether the name is blank.
  EXPECT_EQ(*doc->identity.name, " Ana ");
  EXPECT_EQ(doc->identity.league(), LeagueTier::diamante);
  EXPECT_EQ(doc->identity.frame, AvatarFrame::brasa);
  // The title's code is "liga", so its own label "x" is ignored and the text comes from the
  // league, which in turn follows from level 49.
  EXPECT_EQ(doc->identity.titleLabel(), LeagueSkin::of(LeagueTier::diamante).title);
  // The instant lies half an hour before April in UTC, so moving it forward by 30 minutes or more
  // before taking the month would change this label.
  EXPECT_EQ(doc->identity.memberSince(), "mar 2024");
  ASSERT_TRUE(doc->heatmap);
  // Four entries come in and two stay. The pair without an XP value and the bare string are
  // dropped, while "ontem" is a string in the right place and is kept.
  ASSERT_EQ(doc->heatmap->size(), 2u);
  EXPECT_EQ((*doc->heatmap)[0].xp, 30);
  // A day text that cannot be read becomes a date in the year 2000 and keeps its XP, so it falls
  // far outside a recent window. A day given as a number throws, as the first table shows.
  EXPECT_EQ((*doc->heatmap)[1].day.fields().year, 2000);
  EXPECT_EQ((*doc->heatmap)[1].xp, 5);
  ASSERT_TRUE(doc->olympics.medals);
  EXPECT_TRUE(doc->olympics.medals->empty());  // present but empty
  ASSERT_TRUE(doc->olympics.goals);
  ASSERT_EQ(doc->olympics.goals->size(), 1u);  // the olympiad goal without an olympiad is dropped
  // The surviving goal has no "kind" and is read as a metric goal. Its year is missing too and
  // comes out as 2025, the year of the fake clock's study day.
  EXPECT_FALSE((*doc->olympics.goals)[0].isOlympiad);
  EXPECT_EQ((*doc->olympics.goals)[0].year, 2025);
  EXPECT_EQ((*doc->olympics.goals)[0].progress, 0);
  ASSERT_TRUE(doc->achievements);
  // The reply gives no slot count, so 3 is the default.
  EXPECT_EQ(doc->achievements->slots, 3);
  // byTier is indexed by tier number minus one: key "2" lands at index 1, and key "5" at index 4,
  // where 1.8 is cut to 1.
  EXPECT_EQ(doc->achievements->byTier[1].second, 4);
  EXPECT_EQ(doc->achievements->byTier[4].second, 1);
  // The second entry of the titles list is the number 3, not an object, and is skipped without an
  // error.
  ASSERT_EQ(doc->achievements->titles.size(), 1u);
  EXPECT_EQ(doc->achievements->titles[0].tier, EmblemTier::lendario);

  auto noStats = ProfileShowcase::fromJson(
      profJson(R"({"found": true, "identity": {}, "visibility": {"records": null}})"));
  // A null flag counts as missing and reads as true. As stats is missing as well and so also true,
  // the rule that ties records to the totals does not switch it off.
  EXPECT_TRUE(noStats->visibility.records);
}

TEST_F(ProfileRecordsTest, RankHeadlineAndStreakState) {
  struct RankCase {
    int64_t nPos, nOf, sPos, sOf;
    const char* line;
  };
  // The headline prefers the spot with the better share of its field, not the lower position. In
  // the first row 10 of 100 is 10% against 2 of 4 at 50%, so the country wins; in the second, 2 of
  // 50 is 4% and the state wins; in the third, 1% beats 10%.
  const RankCase ranks[] = {{10, 100, 2, 4, "#10 no Brasil"},
                            {10, 100, 2, 50, "#2 no SP"},
                            {1, 100, 1, 10, "#1 no Brasil"}};
  for (const auto& r : ranks) {
    ShowcaseRank rank;
    rank.national = RankSpot{"BR", r.nPos, r.nOf, {}, {}, {}};
    rank.state = RankSpot{"SP", r.sPos, r.sOf, {}, {}, {}};
    ASSERT_TRUE(rank.headline());
    EXPECT_EQ(rank.headline()->line, r.line);
  }
  // With neither spot set there is nothing to compare, and the headline is empty.
  EXPECT_FALSE(ShowcaseRank{}.headline());

  DateTime today = StudyDay::today();
  // The extra 3,600,000,000 microseconds put the activity one hour into the chosen study day, so
  // the checks do not hang on an instant exactly at the day's boundary.
  auto daysAgo = [&](int n) { return today.addUs(-n * 86'400'000'000LL + 3'600'000'000LL); };
  EXPECT_EQ((ShowcaseStreak{5, daysAgo(0)}.display()), 5);
  EXPECT_TRUE((ShowcaseStreak{5, daysAgo(0)}.studiedToday()));
  // A streak outlives a day without study until that day is over: activity yesterday still shows
  // 5, though studiedToday is false, and activity two days ago shows 0 whatever the stored count
  // says.
  EXPECT_EQ((ShowcaseStreak{5, daysAgo(1)}.display()), 5);
  EXPECT_FALSE((ShowcaseStreak{5, daysAgo(1)}.studiedToday()));
  EXPECT_EQ((ShowcaseStreak{5, daysAgo(2)}.display()), 0);
  // Activity today is not enough to be alive; the count must be above zero as well.
  EXPECT_FALSE((ShowcaseStreak{0, daysAgo(0)}.isAlive()));
}

TEST_F(ProfileRecordsTest, OlympicGoalsAndNumbers) {
  // fromJson returns an empty optional for a goal it drops, and this helper dereferences it
  // unchecked, so the JSON passed in must describe a goal that is kept.
  auto goal = [](const char* json) { return *ProfileGoal::fromJson(Json::parse(json)); };
  auto prata =
      goal(R"({"kind": "olympiad", "year": 2020, "olympiad": {"id": "o", "short_name": "OBF"},
                        "target_result": "bronze", "result": "prata"})");
  // Prata ranks above the bronze that was aimed for, so the goal counts as complete. A reached
  // goal does not expire, even though its year 2020 has passed.
  EXPECT_EQ(prata.fraction(), 1.0);
  EXPECT_EQ(prata.progressLine(), "Conquistado: Prata");
  EXPECT_FALSE(prata.expired());
  // The headline names the target, bronze, and not the better result that was won.
  EXPECT_EQ(prata.headline(), "Bronze na OBF 2020");
  auto missed =
      goal(R"({"kind": "olympiad", "year": 2024, "olympiad": {"id": "o", "short_name": "OBMEP"},
                         "target_result": "mencao", "result": "participacao"})");
  // Participação ranks below the menção that was aimed for. The goal is unmet, and with its year
  // before 2025 it has expired.
  EXPECT_EQ(missed.progressLine(), "Saiu participação desta vez");
  EXPECT_TRUE(missed.expired());
  auto xp = goal(R"({"metric": "xp", "target_value": 20000, "progress": 1500, "year": 2025})");
  // 1,500 of 20,000 is 0.075.
  EXPECT_DOUBLE_EQ(xp.fraction(), 0.075);
  EXPECT_EQ(xp.progressLine(), "1.500 XP de 20.000 XP");
  EXPECT_EQ(xp.headline(), "20.000 XP em 2025");
  auto zero = goal(R"({"metric": "level", "target_value": 0})");
  // A target of zero must not be divided by, so the fraction is 0, yet the goal counts as reached
  // because progress 0 already meets the target 0. Code that draws a bar from the fraction should
  // not infer completion from it.
  EXPECT_EQ(zero.fraction(), 0.0);
  EXPECT_TRUE(zero.reached());
  EXPECT_EQ(olympicNumber(999), "999");
  EXPECT_EQ(olympicNumber(1000), "1.000");
  EXPECT_EQ(olympicNumber(1234567), "1.234.567");
  // Grouping applies to positive numbers only; a negative one is printed plainly.
  EXPECT_EQ(olympicNumber(-5000), "-5000");
  // A medal needs both a known result and an olympiad given as an object. When either fails, the
  // entry yields nothing and does not throw.
  EXPECT_FALSE(
      OlympicMedal::fromJson(Json::parse(R"({"olympiad": {"id": "o"}, "result": "platina"})")));
  EXPECT_FALSE(OlympicMedal::fromJson(Json::parse(R"({"olympiad": "OBMEP", "result": "ouro"})")));

  // The exam is 36 hours after the start of today, one and a half days, which checks that the
  // countdown goes by calendar day and does not round up to two.
  NextExam tomorrow{StudyDay::today().addUs(36 * 3'600'000'000LL)};
  EXPECT_EQ(tomorrow.countdown(), "É amanhã");
  NextExam past{StudyDay::today().addUs(-48 * 3'600'000'000LL)};
  // An exam two days in the past is clamped to zero days left, so it reads the same as one today.
  EXPECT_EQ(past.countdown(), "É hoje");
}

// ---- the disk cache

class ProfileCacheTest : public ProfileRecordsTest {
 protected:
  // The cache is a single shared instance that stores through the preferences, so pointing the
  // preferences at a file in this fixture's own temporary directory is what keeps entries from
  // leaking between tests.
  void SetUp() override { PreferencesStore::useFileForTesting(dir_.file("prefs.json")); }
  ProfileCacheService& cache() { return ProfileCacheService::instance(); }
  test::TempDir dir_{"pexaro-profile-cache"};
  // The smallest showcase reply the cache accepts: "found" is the boolean true and there is no
  // "error" key.
  const Json reply_ = Json::parse(R"({"found": true, "identity": {"username": "ana"}})");
};

TEST_F(ProfileCacheTest, FreshStaleExpiredAtTheirBoundaries) {
  struct Case {
    int ageSeconds;
    std::optional<CacheFreshness> read;
  };
  // An own profile is fresh for less than 120 seconds and stale from 120 on. One second short of a
  // day it is still readable as stale, and one second past a day it is gone.
  const Case cases[] = {{119, CacheFreshness::fresh},
                        {120, CacheFreshness::stale},
                        {121, CacheFreshness::stale},
                        {86'399, CacheFreshness::stale},
                        {86'401, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ageSeconds);
    // Each round writes the entry again, which stamps it with the current fake time. Without that
    // the advances would add up and the second case would see an age of 239 seconds, not 120.
    cache().write("showcase", "ana", reply_);
    clock_.advance(seconds(c.ageSeconds));
    auto got = cache().read("showcase", "ana", kOwnShowcasePolicy);
    EXPECT_EQ(got ? std::optional(got->freshness) : std::nullopt, c.read);
    // Reading an expired entry also deletes it, so the preferences file does not keep data that
    // can no longer be used.
    if (!c.read)
      EXPECT_FALSE(PreferencesStore::instance().containsKey("profile_cache_v2_showcase_ana"));
  }
}

TEST_F(ProfileCacheTest, OnlyCacheableRepliesAreStored) {
  // A reply is refused unless "found" is the boolean true, and the mere presence of an "error" key
  // refuses it, even when its value is null or "found" is true. This keeps a failed reply from
  // replacing a good cached one.
  const char* refused[] = {R"({})", R"({"found": false})", R"({"found": "true"})",
                           R"({"error": null})", R"({"found": true, "error": "x"})"};
  for (const char* r : refused) {
    cache().write("showcase", "ana", Json::parse(r));
    EXPECT_FALSE(PreferencesStore::instance().containsKey("profile_cache_v2_showcase_ana")) << r;
  }
  // A breakdown carries no "found"; here "visible": true is enough for it to be stored and read
  // back.
  cache().write("breakdown", "ana", Json::parse(R"({"visible": true})"));
  auto got = cache().read("breakdown", "ana", kBreakdownPolicy);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->data["visible"], true);
}

TEST_F(ProfileCacheTest, SixOthersLeaveFiveAndCorruptEntriesGo) {
  auto& prefs = PreferencesStore::instance();
  const std::vector<std::string> users = {"u1", "u2", "u3", "u4", "u5", "u6"};
  // This breakdown gives u1 a second entry before the profiles are written, so the eviction below
  // has to remove both of them.
  cache().write("breakdown", "u1", Json::parse(R"({"visible": true})"));
  for (const auto& u : users) cache().writeOtherProfile(u, reply_);
  // The list runs from least to most recently written. The sixth user goes over the limit of five
  // and pushes out u1 at the front.
  EXPECT_EQ(*prefs.getStringList(ProfileCacheService::kLruKey),
            (std::vector<std::string>{"u2", "u3", "u4", "u5", "u6"}));
  EXPECT_FALSE(prefs.containsKey("profile_cache_v2_showcase_u1"));
  // Evicting a user drops every kind of entry checked here, not just the showcase whose write
  // caused it.
  EXPECT_FALSE(prefs.containsKey("profile_cache_v2_breakdown_u1"));
  cache().writeOtherProfile("u3", reply_);  // moves to the end, evicts nobody
  EXPECT_EQ(*prefs.getStringList(ProfileCacheService::kLruKey),
            (std::vector<std::string>{"u2", "u4", "u5", "u6", "u3"}));
  EXPECT_TRUE(prefs.containsKey("profile_cache_v2_showcase_u2"));

  // Text that is not JSON reads as a miss and is removed, so it cannot fail again on the next
  // read. The entry after it is valid JSON without a stored time, which is also a miss but is
  // handled differently.
  prefs.setString("profile_cache_v2_showcase_bad", "{not json");
  EXPECT_FALSE(cache().read("showcase", "bad", kOtherShowcasePolicy));
  EXPECT_FALSE(prefs.containsKey("profile_cache_v2_showcase_bad"));
  prefs.setString("profile_cache_v2_showcase_old", R"({"data": {}})");
  EXPECT_FALSE(cache().read("showcase", "old", kOtherShowcasePolicy));
  EXPECT_TRUE(prefs.containsKey("profile_cache_v2_showcase_old"));  // no time: left in place

  // The v1 key checks that clearAll goes by the common prefix and not by the current version, so
  // entries under another version are cleared too, while unrelated preferences survive.
  prefs.setString("profile_cache_v1_x", "1");
  prefs.setString("unrelated", "1");
  cache().clearAll();
  // rfind with position 0 can match only at the start of the key, so this is a prefix test.
  for (const auto& k : prefs.keys()) EXPECT_NE(k.rfind("profile_cache_", 0), 0u) << k;
  EXPECT_TRUE(prefs.containsKey("unrelated"));
}

// ---- the XP chart

std::vector<XpDayPoint> chartPoints(const std::vector<std::pair<int, int64_t>>& daysBackAndXp) {
  std::vector<XpDayPoint> out;
  for (const auto& [back, xp] : daysBackAndXp) {
    // Only the calendar fields of the shifted day are kept and rebuilt as a local midnight, so two
    // points for the same day compare equal by date.
    auto f = StudyDay::today().addUs(-static_cast<int64_t>(back) * 86'400'000'000LL).fields();
    out.push_back({DateTime::local(f.year, f.month, f.day), xp});
  }
  return out;
}

TEST_F(ProfileRecordsTest, ChartWindowsAndTheGapFreeSeries) {
  // Builds n points of 10 XP, with the first `recent` of them on the latest days and the others at
  // least 20 days back. For spread(9, 2) that means days 0 and 1, then days 22 to 28.
  auto spread = [](int n, int recent) {
    std::vector<std::pair<int, int64_t>> list;
    for (int i = 0; i < n; ++i) list.push_back({i < recent ? i : 20 + i, 10});
    return chartPoints(list);
  };
  // A solo chart gets 30 days once it has ten points, even if none is recent. With fewer it needs
  // two points in the last 15 days for the short window, so nine points with a single recent one
  // give no chart.
  EXPECT_EQ(XpComparisonData::solo(spread(9, 2)).windowDays(), 15);
  EXPECT_EQ(XpComparisonData::solo(spread(10, 0)).windowDays(), 30);
  EXPECT_FALSE(XpComparisonData::solo(spread(9, 1)).windowDays());
  EXPECT_EQ(XpComparisonData::solo(chartPoints({{14, 1}, {13, 1}})).windowDays(),
            15);  // the cutoff day counts
  // Fifteen days back is one day too far: that point falls out, leaving a single one in the
  // window.
  EXPECT_FALSE(XpComparisonData::solo(chartPoints({{15, 1}, {13, 1}})).windowDays());

  Json cmp = Json::object();
  cmp["mine"] = Json::array();
  cmp["theirs"] = Json::array();
  // Comparisons ask for more than solo charts. The other side has 14 points, ten of them within
  // the last 30 days, which would be enough alone but not here. The 15-day window fails as well,
  // because recent points on one side do not make up for none on the other.
  for (int i = 0; i < 15; ++i) cmp["mine"].push_back({{"day", studyDayBack(i)}, {"xp", 3}});
  for (int i = 0; i < 14; ++i) cmp["theirs"].push_back({{"day", studyDayBack(i + 20)}, {"xp", 3}});
  EXPECT_FALSE(
      XpComparisonData::fromJson(cmp).windowDays());  // 15 and 14, none recent on their side
  // Chart points are read strictly. A fractional XP throws here, whereas the profile document cuts
  // a level of 3.9 to 3, and an object in place of a list throws instead of reading as empty.
  EXPECT_THROW(XpComparisonData::fromJson(profJson(R"({"mine": [{"day": "ontem"}]})")),
               RecordFormatError);
  EXPECT_THROW(
      XpComparisonData::fromJson(profJson(R"({"mine": [{"day": "2025-01-01", "xp": 1.5}]})")),
      RecordFormatError);
  EXPECT_THROW(XpComparisonData::fromJson(profJson(R"({"theirs": {}})")), RecordFormatError);

  // The filled series has one entry for each day of the window, oldest first, with zero on days
  // that have no point. Today is therefore index 14, and three days back is index 11.
  auto filled = XpComparisonData::filledFor(chartPoints({{0, 5}, {3, 7}, {3, 9}, {40, 100}}), 15);
  ASSERT_EQ(filled.size(), 15u);
  EXPECT_EQ(filled.back().day.fields(), StudyDay::today().fields());
  EXPECT_EQ(filled.back().xp, 5);
  EXPECT_EQ(filled[11].xp, 9);  // duplicates: the later point wins
  int64_t sum = 0;
  for (const auto& p : filled) sum += p.xp;
  // The sum is 5 + 9. It shows that the 7 was replaced and not added, that gaps hold zero, and
  // that the point 40 days back stayed out.
  EXPECT_EQ(sum, 14);
}

TEST_F(ProfileRecordsTest, HeadlineSupportAndNumberBands) {
  struct Case {
    int64_t a, b;
    const char* headline;
    const char* support;
  };
  // Here a is the XP of the last seven days and b that of the seven before. Zeros are handled
  // first, since no ratio exists against 0. Otherwise the change is relative: 22 against 20 is 10%
  // more and counts as steady, while 23 and 17 are 15% away and count as speeding up and slowing
  // down.
  const Case cases[] = {
      {0, 0, "14 dias sem pontuar", "Uma questão respondida já reacende o gráfico."},
      {0, 40, "Você parou nos últimos 7 dias",
       "Os 7 dias anteriores tiveram 40 XP. Dá pra retomar hoje."},
      {12, 0, "Você voltou a pontuar", "12 XP nos últimos 7 dias."},
      {23, 20, "Você acelerou nos últimos 7 dias",
       "23 XP em 7 dias, 3 a mais que nos 7 anteriores."},
      {22, 20, "Seu ritmo está firme", "22 XP em 7 dias, quase o mesmo dos 7 anteriores."},
      {17, 20, "Seu ritmo caiu nos últimos 7 dias",
       "17 XP em 7 dias, 3 a menos que nos 7 anteriores."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.headline);
    // Ten points reach the 30-day window: today carries a, eight days ago b, the rest zero.
    auto data = XpComparisonData::solo(chartPoints(
        {{0, c.a}, {8, c.b}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {9, 0}, {10, 0}}));
    EXPECT_EQ(data.headline(), c.headline);
    EXPECT_EQ(data.support(), c.support);
  }
  // In a 15-day window the first day belongs to neither sum.
  auto fifteen = XpComparisonData::solo(chartPoints({{14, 500}, {0, 10}}));
  ASSERT_EQ(fifteen.windowDays(), 15);
  // If the 500 XP from 14 days back were counted in the earlier week, this would read as a
  // slowdown from 500 to 10.
  EXPECT_EQ(fifteen.headline(), "Você voltou a pontuar");
  auto tie = XpComparisonData::solo(chartPoints({{5, 40}, {2, 40}, {1, 10}}));
  // Two days share the top value of 40, and the earlier of them is the best day.
  EXPECT_EQ(tie.bestDay()->day.fields(), chartPoints({{5, 0}})[0].day.fields());
  // Only days with points are averaged: (40 + 40 + 10) / 3 = 30, not the sum spread over 15 days.
  EXPECT_EQ(tie.averageOnActiveDays(), 30);

  // The seven-day moving average: fewer days at the start, halves rounded away from zero.
  auto series = [](std::vector<int64_t> xps) {
    std::vector<XpDayPoint> out;
    // Every point has the same date, so the average has to go by position in the list and not by
    // the day.
    for (int64_t xp : xps) out.push_back({DateTime::local(2025, 3, 1), xp});
    return out;
  };
  // Each output averages the point and up to six before it. In the row that starts with 70, the
  // fourth value is 70 / 4 = 17.5, rounded to 18, and the eighth is 0 because the 70 has left the
  // window. In the last row the final value is 335 / 7, about 47.9, so 48.
  const std::pair<std::vector<int64_t>, std::vector<int64_t>> averages[] = {
      {{}, {}},
      {{7}, {7}},
      {{1, 2}, {1, 2}},  // 1.5 → 2
      {{0, 0, 0, 0, 0, 0, 0, 70}, {0, 0, 0, 0, 0, 0, 0, 10}},
      {{70, 0, 0, 0, 0, 0, 0, 0}, {70, 35, 23, 18, 14, 12, 10, 0}},
      {{10, 20, 30, 40, 50, 60, 70, 80, 5}, {10, 15, 20, 25, 30, 35, 40, 50, 48}},
  };
  for (const auto& [xps, want] : averages) {
    std::vector<int64_t> got = XpComparisonData::movingAverage7(series(xps));
    EXPECT_EQ(got, want) << ::testing::PrintToString(xps);
  }

  // The format is chosen from the raw value before rounding, which shows at the edges: 9,999 still
  // gets one decimal and prints "10.0K" while 10,000 prints "10K", and 999,999 stays in thousands
  // as "1000K".
  const std::pair<int64_t, const char*> numbers[] = {
      {999, "999"},   {1000, "1.0K"}, {1500, "1.5K"},    {9999, "10.0K"},   {10000, "10K"},
      {12345, "12K"}, {12600, "13K"}, {999999, "1000K"}, {1000000, "1.0M"}, {2500000, "2.5M"}};
  for (const auto& [x, text] : numbers) EXPECT_EQ(compactXp(x), text) << x;
}

// ---- performance

TEST_F(ProfileRecordsTest, PerformanceVerdictsAndGroups) {
  // correct_count stays at 1 whatever percentage is given, so the verdicts must come from
  // accuracy_pct and not from recomputed counts.
  auto slice = [](const char* name, int attempts, double pct) {
    return Json{{"subject_name", name},
                {"subject_id", 7},
                {"total_attempts", attempts},
                {"correct_count", 1},
                {"accuracy_pct", pct}};
  };
  struct Case {
    const char* name;
    Json reply;
    std::optional<std::string> strongest, weakest;
  };
  Json enemHigh{{"discipline", "matematica"}, {"total_attempts", 10}, {"accuracy_pct", 90}};
  // A slice needs at least five attempts to be judged, and a weakness must be below 75%: Física is
  // named at 74.9 but not at 75. A lone olympiad at 20% is the strongest for want of a rival, yet
  // is not called weak. At equal accuracy the olympiad wins because it comes before the ENEM
  // areas.
  const Case cases[] = {
      {"one subject at 74.9", Json{{"subjects", {slice("Física", 5, 74.9)}}, {"enem", {enemHigh}}},
       "Matemática", "Física"},
      {"one subject at 75", Json{{"subjects", {slice("Física", 5, 75)}}, {"enem", {enemHigh}}},
       "Matemática", std::nullopt},
      {"four attempts", Json{{"subjects", {slice("Física", 4, 10)}}, {"enem", {enemHigh}}},
       "Matemática", std::nullopt},
      {"a lone olympiad",
       Json{{"olympiads",
             {{{"olympiad_name", "OBF"}, {"total_attempts", 9}, {"accuracy_pct", 20}}}}},
       "OBF", std::nullopt},
      {"tie keeps the earlier",
       Json{
           {"olympiads", {{{"olympiad_name", "OBF"}, {"total_attempts", 9}, {"accuracy_pct", 50}}}},
           {"enem", {{{"discipline", "linguagens"}, {"total_attempts", 9}, {"accuracy_pct", 50}}}}},
       "OBF", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = PerformanceBreakdown::fromJson(c.reply);
    auto s = b.strongest();
    auto w = b.weakest();
    EXPECT_EQ(s ? std::optional(s->name) : std::nullopt, c.strongest);
    EXPECT_EQ(w ? std::optional(w->name) : std::nullopt, c.weakest);
  }
  auto b = PerformanceBreakdown::fromJson(
      Json{{"visible", true},
           {"subjects", {slice("Física", 0, 10), Json{{"total_attempts", 3}}}},
           {"enem", {{{"discipline", "xyz"}, {"total_attempts", 1}}}}});
  EXPECT_TRUE(b.visible);
  ASSERT_EQ(b.subjects.size(), 1u);  // zero attempts dropped at parse time
  // The second subject has attempts but no name and shows a dash. An unknown discipline code is
  // shown as it came, so a new area from the backend still appears.
  EXPECT_EQ(b.subjects[0].name, "—");
  EXPECT_EQ(b.enem[0].name, "xyz");
  // The ENEM group is shown with just one entry, while the subject group is left out when it has
  // only one.
  ASSERT_EQ(b.displayDimensions().size(), 1u);  // one subject: no "Por matéria"
  EXPECT_EQ(b.displayDimensions()[0].title, "Por área do ENEM");
  EXPECT_THROW(PerformanceBreakdown::fromJson(profJson(R"({"visible": 1})")), RecordFormatError);
  EXPECT_THROW(PerformanceBreakdown::fromJson(
                   profJson(R"({"enem": [{"discipline": 3, "total_attempts": 1}]})")),
               RecordFormatError);
}

// ---- missions, pulse, settings

TEST_F(ProfileRecordsTest, MissionLabelsColoursAndWeek) {
  struct Case {
    const char* trigger;
    int64_t target, progress;
    const char* remaining;
  };
  // The wording changes to the singular when exactly one is left. Focus time is given in seconds
  // and cut to whole minutes, so 59 seconds read as 0min. An unknown trigger keeps its number but
  // gets no unit, and progress beyond the target reads as completed, not as a negative remainder.
  const Case cases[] = {{"questions_answered", 10, 5, "Faltam 5 questões"},
                        {"questions_answered", 10, 9, "Falta 1 questão"},
                        {"active_days", 5, 4, "Falta 1 dia"},
                        {"focus_seconds", 5400, 0, "Faltam 1h 30min"},
                        {"focus_seconds", 3600, 0, "Faltam 1h"},
                        {"focus_seconds", 1500, 0, "Faltam 25min"},
                        {"focus_seconds", 59, 0, "Faltam 0min"},
                        {"nova_regra", 3, 0, "Faltam 3"},
                        {"correct_answers", 3, 9, "Concluída"}};
  for (const auto& c : cases) {
    WeeklyMission m;
    m.triggerType = c.trigger;
    m.targetValue = c.target;
    m.progress = c.progress;
    EXPECT_EQ(m.remainingLabel(), c.remaining) << c.trigger << " " << c.target;
  }
  WeeklyMission focus;
  focus.triggerType = "focus_seconds";
  focus.targetValue = 36000;
  focus.progress = 5400;
  // Progress is written without a space, "1h30min", unlike the remaining time above, "1h 30min".
  // The two labels are formatted separately, so a change to one does not carry over to the other.
  EXPECT_EQ(focus.progressLabel(), "1h30min / 10h");
  focus.progress = 90000;
  // 90,000 of 36,000 seconds would be 2.5, and the share is capped at 1 so that it never overfills
  // a bar.
  EXPECT_EQ(focus.progressPercent(), 1.0);

  // Six digits get full opacity, and with eight digits the first two are the alpha. Unreadable or
  // missing text falls back to one fixed colour.
  EXPECT_EQ(WeeklyMission::parseHex("#4CAF50").argb(), 0xFF4CAF50u);
  EXPECT_EQ(WeeklyMission::parseHex("804CAF50").argb(), 0x804CAF50u);
  EXPECT_EQ(WeeklyMission::parseHex("#zz").argb(), 0xFF8B45A3u);
  EXPECT_EQ(WeeklyMission::parseHex("#FFF").argb(), 0xFFFFFFFFu);  // shorthand stays opaque
  EXPECT_EQ(WeeklyMission::parseHex(std::nullopt).argb(), 0xFF8B45A3u);

  auto week = WeeklyMissionsData::fromJson(profJson(R"({"week_start": "2024-12-30", "missions": [
      {"code": "a", "is_completed": true}, {"code": "b"}]})"));
  // The reply has no week_end, so it is derived from the start: 30 December plus six days is 5
  // January, which leaves four days from the study day.
  EXPECT_EQ(week.weekEnd.fields().day, 5);  // six days after the start
  EXPECT_EQ(week.daysRemaining(), 4);       // study day 1 January
  EXPECT_EQ(week.completedCount(), 1);
  // Calling copyWith with no arguments yields a copy marked as claimed, and copyWithMission puts
  // it in place of the mission with the same code. The original week is left as it was; a code
  // that matches nothing returns an equal week.
  auto claimed = week.copyWithMission(week.missions[0].copyWith());
  EXPECT_TRUE(claimed.missions[0].isClaimed);
  WeeklyMission unknown;
  unknown.code = "zzz";
  EXPECT_EQ(week.copyWithMission(unknown), week);
  // A week that ended long ago has zero days left, not a negative number.
  EXPECT_EQ(WeeklyMissionsData::fromJson(profJson(R"({"week_end": "2024-01-01"})")).daysRemaining(),
            0);
  EXPECT_THROW(WeeklyMissionsData::fromJson(profJson(R"({"missions": [{"progress": "3"}]})")),
               RecordFormatError);
}

TEST_F(ProfileRecordsTest, PulseRules) {
  struct Case {
    ProfilePulse p;
    const char* headline;
    const char* support;
  };
  // By position the values are this week's XP, the days studied, last week's XP and the best
  // week's XP; the fifth, when above zero, tells a returning user from a new one. Below both
  // marks, the support line aims at last week if it had XP and is below the record (300 - 100 =
  // 200), at the record if last week equals it (500 - 100 = 400), and otherwise just counts the
  // days.
  const Case cases[] = {
      {{0, 0, 0, 0, 0},
       "Sua primeira semana começa agora",
       "Responda uma questão pra começar a contar."},
      {{0, 0, 0, 0, 40}, "Essa semana ainda está em branco", "Dá pra começar hoje."},
      {{0, 0, 0, 12600, 40},
       "Essa semana ainda está em branco",
       "Sua melhor foi 13K XP. Dá pra começar hoje."},
      {{300, 2, 200, 300, 0},
       "Melhor semana da sua história",
       "São 300 XP e a semana ainda não acabou."},
      {{300, 2, 300, 300, 0},
       "Você já passou a semana passada",
       "São 300 XP e a semana ainda não acabou."},
      {{100, 2, 500, 500, 0},
       "Sua semana está em andamento",
       "Faltam 400 XP pro seu recorde de 500."},
      {{100, 2, 300, 500, 0},
       "Sua semana está em andamento",
       "Faltam 200 XP pra passar a semana passada."},
      {{100, 1, 0, 500, 0}, "Sua semana está em andamento", "100 XP em 1 dia de estudo."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.p.headline(), c.headline);
    EXPECT_EQ(c.p.support(), c.support);
  }
  // Progress is measured against the best week, 100 / 500 = 0.2, and not against last week's 300.
  EXPECT_DOUBLE_EQ((ProfilePulse{100, 0, 300, 500, 0}.weekProgress()), 0.2);
  // Only exactly seven days earns the whole-week wording; a count above seven falls back to the
  // plain number.
  const std::pair<int64_t, const char*> lines[] = {{0, "Nenhum dia ainda"},
                                                   {1, "Um dia estudado"},
                                                   {4, "4 dias estudados"},
                                                   {7, "A semana inteira"},
                                                   {9, "9 dias estudados"}};
  for (const auto& [days, line] : lines)
    EXPECT_EQ((ProfilePulse{0, days, 0, 0, 0}.daysLine()), line);
  auto withRecords = ProfileShowcase::fromJson(
      profJson(R"({"found": true, "identity": {}, "records": {"best_day_xp": {"xp": 9}}})"));
  // Records alone are not enough for a pulse; without a week block there is nothing to set against
  // them.
  EXPECT_FALSE(withRecords->pulse());
}

TEST_F(ProfileRecordsTest, SettingsRecordAndNameCooldown) {
  // Each field is off in its own way. A null flag takes its default of true, the number 12 in a
  // list becomes text, a list given as a string reads as empty, and a date that cannot be parsed
  // counts as no date, so the name may be changed. A wrong type for a flag or for the date itself
  // throws instead.
  auto s = ProfileSettingsModel::fromJson(
      profJson(R"({"show_state": null, "showcase_achievements": [12, "ouro"],
                                                     "featured_olympiads": "x", "last_name_change": "quando"})"));
  EXPECT_TRUE(s.showState && s.showMedals);
  EXPECT_EQ(s.coverTheme, "malha");
  EXPECT_EQ(s.avatarFrame, "nivel");
  EXPECT_EQ(s.showcaseAchievements, (std::vector<std::string>{"12", "ouro"}));
  EXPECT_TRUE(s.featuredOlympiads.empty());
  EXPECT_TRUE(s.canChangeName());
  EXPECT_THROW(ProfileSettingsModel::fromJson(profJson(R"({"show_bio": "sim"})")),
               RecordFormatError);
  EXPECT_THROW(ProfileSettingsModel::fromJson(profJson(R"({"last_name_change": 5})")),
               RecordFormatError);

  Json out = s.toJson();
  std::vector<std::string> keys;
  // The output keeps insertion order and is not sorted, or accent_color would come before
  // show_state. A field added at either end of toJson will break the two checks below.
  for (auto& [k, v] : out.items()) keys.push_back(k);
  EXPECT_EQ(keys.front(), "show_state");
  EXPECT_EQ(keys.back(), "name_speed");
  EXPECT_FALSE(out.contains("user_id") || out.contains("previous_name"));
  // An unset colour is written as an explicit null and not left out.
  EXPECT_TRUE(out["accent_color"].is_null());

  struct Case {
    int64_t minutesAgo;
    bool can;
    int64_t hours;
  };
  // The wait is 24 hours, and the figures fit 24 minus the elapsed hours cut toward zero. After 23
  // h 59 min that is 24 - 23 = 1, so a blocked user never sees 0 here. A change dated 90 minutes
  // ahead gives -1.5, cut to -1, and so 25.
  const Case cooldowns[] = {{23 * 60 + 59, false, 1}, {24 * 60, true, 0}, {-90, false, 25}};
  for (const auto& c : cooldowns) {
    ProfileSettingsModel m;
    m.lastNameChange = DateTime::now().addUs(-c.minutesAgo * 60'000'000LL);
    EXPECT_EQ(m.canChangeName(), c.can) << c.minutesAgo;
    EXPECT_EQ(m.hoursUntilNameChange(), c.hours) << c.minutesAgo;
  }
}

// ---- the next step

TEST_F(ProfileRecordsTest, NextStepTakesTheFirstCandidateThatApplies) {
  auto doc = [](const char* json) { return *ProfileShowcase::fromJson(Json::parse(json)); };
  const std::string today = studyDayBack(0), yesterday = studyDayBack(1), older = studyDayBack(3);
  // The stats carry both questions and focus time so that the start and timer steps do not apply,
  // which leaves the streak to decide. The activity is set at 10:00 on the given day.
  auto withStreak = [&](const std::string& day, int current) {
    return doc(
        (R"({"found": true, "identity": {"xp": 50}, "stats": {"questions": 4, "focus_seconds": 60},
                   "streak": {"current": )" +
         std::to_string(current) + R"(, "last_activity": ")" + day + R"(T10:00:00"}})")
            .c_str());
  };
  // The first completed mission wins: "a" is skipped as unfinished and "c" comes later. The claim
  // also beats the start step, which the same empty identity would otherwise give, as the check
  // after it shows.
  auto missionDoc = doc(R"({"found": true, "identity": {}, "missions": {"missions": [
      {"code": "a", "title": "Maratona", "is_completed": false},
      {"code": "b", "title": "Mira", "xp_reward": 50, "is_completed": true},
      {"code": "c", "title": "Outra", "is_completed": true}]}})");
  auto claim = ProfileNextStep::decide(std::nullopt, missionDoc);
  EXPECT_EQ(claim.kind, NextStepKind::claim);
  EXPECT_EQ(claim.title, "Você concluiu \"Mira\"");
  EXPECT_EQ(claim.body, "São +50 XP esperando você resgatar.");
  EXPECT_EQ(claim.missionCode, std::optional<std::string>("b"));
  // A claim is acted on through its mission code, so it has no route to open.
  EXPECT_FALSE(claim.route);

  EXPECT_EQ(ProfileNextStep::decide(std::nullopt, doc(R"({"found": true, "identity": {}})")).kind,
            NextStepKind::start);
  auto risk = ProfileNextStep::decide(std::nullopt, withStreak(yesterday, 1));
  EXPECT_EQ(risk.eyebrow, "OFENSIVA EM RISCO");
  EXPECT_EQ(risk.title, "Sua sequência de 1 dia para hoje");
  // A lost streak is announced only if there was something to lose: a count of 6 gives the reset
  // notice, while 0 on the same day moves on to the later steps.
  EXPECT_EQ(ProfileNextStep::decide(std::nullopt, withStreak(older, 6)).eyebrow, "OFENSIVA ZERADA");
  EXPECT_EQ(ProfileNextStep::decide(std::nullopt, withStreak(older, 0)).kind,
            NextStepKind::keepGoing);

  auto weakBreakdown = PerformanceBreakdown::fromJson(Json::parse(R"({"visible": true, "subjects": [
      {"subject_name": "Química", "subject_id": "quimica", "total_attempts": 12, "accuracy_pct": 42.5}]})"));
  auto nearDoc = [&](int progress, int requirement, const char* category) {
    Json j = Json::parse(
        R"({"found": true, "identity": {"xp": 50}, "stats": {"questions": 4, "focus_seconds": 60}})");
    j["achievements"] = {{"near",
                          {{{"id", "x"},
                            {"code", "x"},
                            {"name", "Maratonista"},
                            {"category", category},
                            {"requirement_value", requirement},
                            {"progress", progress}}}}};
    return *ProfileShowcase::fromJson(j);
  };
  // Both a weak subject and an emblem at 90% apply, and the weak subject comes first. Its 42.5% is
  // rounded to 43 in the text, and the route takes the subject's id, not its name.
  auto weak = ProfileNextStep::decide(weakBreakdown, nearDoc(9, 10, "questions"));
  EXPECT_EQ(weak.kind, NextStepKind::weakSpot);
  EXPECT_EQ(weak.body, "43% de acerto em 12 questões. Dá pra subir isso.");
  EXPECT_EQ(weak.route, std::optional<std::string>("/questions?subject=quimica"));
  auto hidden = weakBreakdown;
  // A breakdown marked as not visible must not influence the advice, so the same document now
  // falls through to the emblem.
  hidden.visible = false;
  auto emblem = ProfileNextStep::decide(hidden, nearDoc(9, 10, "questions"));
  EXPECT_EQ(emblem.kind, NextStepKind::nearEmblem);
  EXPECT_EQ(emblem.body, "9 de 10. Faltam 1 questões.");
  EXPECT_EQ(emblem.route, std::optional<std::string>("/questions"));
  // An emblem counts as near from 75% of its requirement: 75 of 100 qualifies and 74 does not. A
  // requirement of 0 has no share to compute and is passed over.
  EXPECT_EQ(ProfileNextStep::decide(std::nullopt, nearDoc(75, 100, "streak")).kind,
            NextStepKind::nearEmblem);
  EXPECT_EQ(ProfileNextStep::decide(std::nullopt, nearDoc(74, 100, "streak")).kind,
            NextStepKind::keepGoing);
  EXPECT_EQ(ProfileNextStep::decide(std::nullopt, nearDoc(5, 0, "streak")).kind,
            NextStepKind::keepGoing);
  EXPECT_EQ(ProfileNextStep::decide(std::nullopt, nearDoc(99, 100, "streak")).body,
            "99 de 100. Falta 1 dia seguido.");
  EXPECT_EQ(ProfileNextStep::leftPhrase(AchievementCategory::streak, 1), "Falta 1 dia seguido.");
  // Progress beyond the requirement would leave a negative remainder, which is clamped to 0.
  EXPECT_EQ(ProfileNextStep::leftPhrase(AchievementCategory::simulation, -3),
            "Faltam 0 simulados.");
  EXPECT_EQ(ProfileNextStep::routeForCategory(AchievementCategory::pomodoro), "/timer");
  EXPECT_EQ(ProfileNextStep::routeForCategory(AchievementCategory::cycle), "/ciclo-de-estudos");

  auto focus = doc(R"({"found": true, "identity": {"xp": 50}, "stats": {"questions": 4}})");
  // The stats here have questions but no focus time, which is what sends the user to the timer.
  EXPECT_EQ(ProfileNextStep::decide(std::nullopt, focus).route,
            std::optional<std::string>("/timer"));
  auto keep = ProfileNextStep::decide(std::nullopt, withStreak(today, 3));
  EXPECT_EQ(keep.title, "Semana recorde em andamento");
  EXPECT_EQ(keep.body, "Continue e ela fecha como a sua melhor.");
  auto behind =
      doc(R"({"found": true, "identity": {"xp": 50}, "stats": {"questions": 4, "focus_seconds": 60},
                        "week": {"xp": 100, "best_xp": 2500}})");
  // The gap is the best week less this week: 2,500 - 100 = 2,400.
  EXPECT_EQ(ProfileNextStep::decide(std::nullopt, behind).title, "Faltam 2400 XP pro seu recorde");
}

// ---- the player card's highlight

TEST_F(ProfileRecordsTest, CardHighlightRulesAndTies) {
  auto base = [] {
    PlayerCardData d;
    d.level = 1;
    return d;
  };
  struct Case {
    const char* name;
    std::function<void(PlayerCardData&)> set;
    const char* text;
    int score;
  };
  // Each row fills only the fields it needs and gives both the text and the score of the winner.
  // The score matters as much as the text, because the rows about ties hold only while the two
  // rivals have equal scores. With no rule matching, the fallback text wins at -1.
  const Case cases[] = {
      {"a new user", [](PlayerCardData&) {}, "Construindo a jornada olímpica", -1},
      {"national first beats everything",
       [](PlayerCardData& d) {
         d.nationalXpRank = 1;
         d.currentStreak = 200;
         d.level = 60;
         d.tier = LeagueTier::mestre;
       },
       "#1 do Brasil no Pexaro", 1000},
      {"national 1000 ties level 40 and comes first",
       [](PlayerCardData& d) {
         // Both facts score 500, so the order in which candidates are listed decides. Reordering
         // them would change cards without changing a score.
         d.nationalXpRank = 1000;
         d.level = 40;
       },
       "#1000 no ranking nacional de XP", 500},
      {"national 1800 floors at 420", [](PlayerCardData& d) { d.nationalXpRank = 1800; },
       "#1800 no ranking nacional de XP", 420},
      {"state podium with its name",
       [](PlayerCardData& d) {
         d.stateXpRank = 2;
         d.stateCode = "SP";
         d.stateName = "São Paulo";
       },
       "#2 no Pódio de São Paulo", 820},
      {"state 26 gives nothing", [](PlayerCardData& d) { d.stateXpRank = 26; },
       "Construindo a jornada olímpica", -1},
      {"focus state without a code", [](PlayerCardData& d) { d.focusWeeklyStateRank = 1; },
       "#1 de no estado em foco esta semana", 730},
      {"streak ties volume and wins by order",
       [](PlayerCardData& d) {
         // Ten days and 600 answers both score 280, another tie that is settled by order.
         d.currentStreak = 10;
         d.totalAnswered = 600;
       },
       "Ofensiva de 10 dias seguidos", 280},
      {"rounded accuracy falls to the second row",
       [](PlayerCardData& d) {
         // The text shows 90% after rounding, but the score is picked from the unrounded 89.5,
         // which misses the top row.
         d.accuracy = 89.5;
         d.totalAnswered = 200;
       },
       "90% de precisão", 360},
      {"thousands grouped", [](PlayerCardData& d) { d.totalAnswered = 12345; },
       "12.345 questões resolvidas", 400},
      {"every achievement",
       [](PlayerCardData& d) {
         d.achievementsTotal = 3;
         d.achievementsUnlocked = 3;
       },
       "Todas as 3 conquistas desbloqueadas", 560},
      {"best streak equal to current gives nothing",
       [](PlayerCardData& d) {
         // The best streak is worth telling only when it exceeds the current one; at 45 and 45 the
         // running streak speaks for itself with a higher score.
         d.longestStreak = 45;
         d.currentStreak = 45;
       },
       "Ofensiva de 45 dias seguidos", 480},
      {"best streak above current",
       [](PlayerCardData& d) {
         d.longestStreak = 45;
         d.currentStreak = 2;
       },
       "Melhor ofensiva: 45 dias", 260},
      {"level ten names the league",
       [](PlayerCardData& d) {
         d.level = 12;
         d.tier = LeagueTier::ouro;
       },
       "Nível 12 · Liga Ouro", 140},
      {"364 days", [](PlayerCardData& d) { d.memberSinceDays = 364; }, "12 meses no Pexaro", 60},
      {"365 days", [](PlayerCardData& d) { d.memberSinceDays = 365; }, "Mais de 1 ano no Pexaro",
       80},
      {"a one-day streak", [](PlayerCardData& d) { d.currentStreak = 1; }, "Ofensiva iniciada hoje",
       70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh card for each row keeps values set by one case from adding highlights to the next.
    auto d = base();
    c.set(d);
    auto h = CardHighlight::pick(d);
    EXPECT_EQ(h.text, c.text);
    EXPECT_EQ(h.score, c.score);
  }
  PlayerCardData zero;
  zero.accuracy = 0;
  // Only the fallback is left in the ranking, so rank never returns an empty list here and pick
  // has something to take.
  EXPECT_EQ(CardHighlight::rank(zero).size(), 1u);  // no accuracy or volume highlight

  Achievement a, b, c;
  a.name = "Primeira";
  a.isUnlocked = true;
  a.xpReward = 100;
  b = a;
  b.name = "Depois";
  b.unlockedAt = DateTime::utc(2024, 5, 1);
  c = a;
  c.name = "Trancada";
  c.isUnlocked = false;
  // The locked achievement has by far the largest reward, so it would win if the lock were not
  // checked first.
  c.xpReward = 900;
  EXPECT_EQ(pickTopAchievement({a, b, c})->name, "Depois");  // a dated unlock beats an undated one
  auto later = b;
  later.name = "Mais recente";
  later.unlockedAt = DateTime::utc(2024, 6, 1);
  // The more recent one is passed first, so the date has to decide and not the position in the
  // list.
  EXPECT_EQ(pickTopAchievement({later, b})->name, "Mais recente");
  EXPECT_FALSE(pickTopAchievement({c}));
}

}  // namespace
}  // namespace pexaro
