/*
 * Parses window and status documents from JSON literals, then checks which ones are accepted, what
 * fills the gaps, and how the parsed values answer questions about instants and features. Two
 * small helpers feed the tests: one turns ISO text into epoch microseconds, the other builds the
 * least JSON a window needs. The status tests alter one field per copy of a good document, so a
 * rejection points at that field. Instants are passed in by the tests, so no clock is involved.
 */
#include <gtest/gtest.h>

#include "core/maintenance/maintenance_models.h"
#include "core/utils/date_time.h"

namespace pexaro {
namespace {

// Dereferences the parse result unchecked, so the text must be a valid ISO instant.
int64_t isoUs(const char* text) {
  return DateTime::parseIso(text)->epochUs();
}

Json windowJson(const std::string& id, const char* start, const char* end) {
  return Json{{"id", id}, {"starts_at", start}, {"ends_at", end}};
}

TEST(MaintenanceModels, FeatureKeysAreExactAndOrdered) {
  EXPECT_EQ(maintenance_feature::fromKey("study_cycle"), MaintenanceFeature::studyCycle);
  EXPECT_EQ(maintenance_feature::fromKey("Questions"), std::nullopt);
  EXPECT_EQ(maintenance_feature::fromKey(""), std::nullopt);
  ASSERT_EQ(maintenance_feature::all().size(), 5u);
  EXPECT_EQ(maintenance_feature::label(MaintenanceFeature::ai), "a Pexaro AI");
}

TEST(MaintenanceModels, WindowDefaultsAndRequiredFields) {
  // A numeric id is turned into text, a blank title counts as absent and gets the default, and an
  // unreadable notice_from is dropped without rejecting the window.
  auto w = MaintenanceWindow::fromJson(Json{{"id", 42},
                                            {"starts_at", "2025-01-01T14:00:00Z"},
                                            {"ends_at", "2025-01-01T16:00:00Z"},
                                            {"title", "   "},
                                            {"body_md", "  **oi**  "},
                                            {"notice_from", "lixo"}});
  ASSERT_TRUE(w);
  EXPECT_EQ(w->id, "42");
  EXPECT_EQ(w->title, "Estamos arrumando uma coisa");
  EXPECT_EQ(w->summary, "Voltamos em breve. Seu progresso está salvo.");
  EXPECT_EQ(w->bodyMd, "  **oi**  ");  // kept untrimmed
  EXPECT_FALSE(w->noticeFromUs);
  EXPECT_FALSE(w->contactEmail.empty());

  // A missing edge, an unreadable edge or a non-object gives an empty result, so a caller can skip
  // that window.
  EXPECT_FALSE(
      MaintenanceWindow::fromJson(Json{{"id", "a"}, {"starts_at", "2025-01-01T14:00:00Z"}}));
  EXPECT_FALSE(MaintenanceWindow::fromJson(windowJson("a", "ontem", "2025-01-01T16:00:00Z")));
  EXPECT_FALSE(MaintenanceWindow::fromJson(Json::array()));
  Json bad = windowJson("a", "2025-01-01T14:00:00Z", "2025-01-01T16:00:00Z");
  // A text field of the wrong type throws instead of giving an empty result, so callers have two
  // kinds of failure to handle.
  bad["summary"] = 7;
  EXPECT_THROW(MaintenanceWindow::fromJson(bad), MaintenanceFormatError);
}

TEST(MaintenanceModels, EdgesStartInclusiveEndExclusive) {
  auto w =
      *MaintenanceWindow::fromJson(windowJson("w", "2025-01-01T14:00:00Z", "2025-01-01T16:00:00Z"));
  int64_t start = isoUs("2025-01-01T14:00:00Z"), end = isoUs("2025-01-01T16:00:00Z");
  // The interval is half-open: with edges 14:00 and 16:00, the instant 16:00 is already outside,
  // so two back-to-back windows do not overlap. Upcoming ends exactly where active begins.
  EXPECT_TRUE(w.isActiveAt(start));
  EXPECT_FALSE(w.isActiveAt(start - 1));
  EXPECT_TRUE(w.isActiveAt(end - 1));
  EXPECT_FALSE(w.isActiveAt(end));
  EXPECT_TRUE(w.isUpcomingAt(start - 1));
  EXPECT_FALSE(w.isUpcomingAt(start));
}

TEST(MaintenanceModels, StatusDocumentRules) {
  Json doc = {{"v", 1},
              {"now", "2025-01-01T12:00:00Z"},
              {"full", nullptr},
              {"features",
               {{"exams", windowJson("x", "2025-01-01T14:00:00Z", "2025-01-01T15:00:00Z")},
                {"timer", windowJson("t", "2025-01-01T14:00:00Z", "2025-01-01T15:00:00Z")},
                {"study_cycle", windowJson("t", "2025-01-01T14:00:00Z", "2025-01-01T15:00:00Z")},
                {"ai", Json{{"id", "broken"}}}}}};
  auto st = MaintenanceStatus::fromJson(doc);
  ASSERT_TRUE(st);
  // Four entries go in and two survive: "exams" is not a known key and "ai" has no edges. One bad
  // entry therefore does not spoil the document.
  ASSERT_EQ(st->features.size(), 2u);
  // The two survivors carry the same id "t", so they count as one window that covers two features.
  EXPECT_EQ(st->allWindows().size(), 1u);
  EXPECT_EQ(
      st->featuresOf(st->features[0].second),
      (std::vector<MaintenanceFeature>{MaintenanceFeature::timer, MaintenanceFeature::studyCycle}));

  Json v2 = doc;
  // A version other than 1 is refused outright, as is an unreadable "now"; a "features" value that
  // is not an object merely reads as empty.
  v2["v"] = 2;
  EXPECT_FALSE(MaintenanceStatus::fromJson(v2));
  Json badNow = doc;
  badNow["now"] = "amanhã";
  EXPECT_FALSE(MaintenanceStatus::fromJson(badNow));
  Json notObject = doc;
  notObject["features"] = Json::array();
  EXPECT_TRUE(MaintenanceStatus::fromJson(notObject)->features.empty());
}

TEST(MaintenanceModels, FullWindowBlocksEveryFeatureAndSharesItsId) {
  Json doc = {
      {"v", 1},
      {"now", "2025-01-01T12:00:00Z"},
      {"full", windowJson("f", "2025-01-01T12:00:00Z", "2025-01-01T13:00:00Z")},
      {"features", {{"ai", windowJson("f", "2025-01-01T12:00:00Z", "2025-01-01T13:00:00Z")}}}};
  auto st = *MaintenanceStatus::fromJson(doc);
  int64_t t = isoUs("2025-01-01T12:30:00Z");
  // The full window and the "ai" entry share the id "f" and collapse into one.
  EXPECT_EQ(st.allWindows().size(), 1u);
  // The full window covers all five features, although only "ai" has an entry of its own.
  EXPECT_EQ(st.featuresOf(*st.full).size(), 5u);
  for (auto f : maintenance_feature::all()) EXPECT_TRUE(st.isFeatureDownAt(f, t));
  // Passing no feature asks about the app as a whole. At 13:00, the exclusive end, nothing blocks
  // any more.
  EXPECT_EQ(st.blockingWindow(std::nullopt, t), st.full);
  EXPECT_FALSE(st.blockingWindow(std::nullopt, isoUs("2025-01-01T13:00:00Z")));
}

TEST(MaintenanceModels, JsonRoundTripKeepsKeyOrderAndMicroseconds) {
  Json doc = {{"v", 1},
              {"now", "2025-01-01T12:00:00.123456Z"},
              {"features",
               {{"questions", windowJson("q", "2025-01-01T14:00:00Z", "2025-01-01T15:00:00Z")}}}};
  auto st = *MaintenanceStatus::fromJson(doc);
  Json out = st.toJson();
  EXPECT_EQ(out["now"], "2025-01-01T12:00:00.123456Z");
  // The input had no "full" key; the output writes it as null.
  EXPECT_TRUE(out["full"].is_null());
  const Json& w = out["features"]["questions"];
  std::vector<std::string> keys;
  // Walks the keys in stored order, so this fails if Json sorts its keys: "body_md" would then
  // come first.
  for (auto it = w.begin(); it != w.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "starts_at", "ends_at", "notice_from", "title",
                                            "summary", "body_md", "contact_email"}));
  EXPECT_EQ(w["starts_at"], "2025-01-01T14:00:00.000Z");
  // Compares output with output, not with doc, because the first parse has already filled in
  // defaults that doc does not hold.
  EXPECT_EQ(MaintenanceStatus::fromJson(out)->toJson(), out);
}

}  // namespace
}  // namespace pexaro
