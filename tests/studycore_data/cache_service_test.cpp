/*
 * Checks CacheService, which stores JSON values with a time stamp in the "app_cache" box, and the
 * small in-memory MemoCache. Values live under "cache_" keys, refresh marks under "last_refresh_"
 * keys and the bound user under "owner_uid", all in that one box. The first use after a reset
 * opens the box, moves older entries over from the preferences and prunes expired or malformed
 * ones, so several tests depend on whether that has already happened. Time comes from a settable
 * clock, which makes ages exact to the millisecond.
 */
#include "core/services/cache_service.h"

#include <gtest/gtest.h>

#include "core/db/box_json.h"
#include "data_test_support.h"

namespace pexaro {
namespace {

using namespace std::chrono_literals;

constexpr int64_t kT0 = 1741521600000;  // 2025-03-09 12:00 UTC

class CacheTest : public test_data::DataTest {
 protected:
  // Opens the same box the service uses, so tests can inspect or plant entries behind its back.
  std::shared_ptr<Box> rawBox() { return BoxStore::instance().openBox("app_cache"); }
  // Reads with a conversion that changes nothing, so a result is the cached JSON itself and an
  // empty optional is a miss.
  static std::optional<Json> asIs(const CacheService& c, const std::string& k,
                                  std::chrono::milliseconds age) {
    return c.get<Json>(k, age, [](const Json& j) { return j; });
  }

  // Declared ahead of cache_, so the fixed time is in place before the service is constructed and
  // is removed after it is destroyed.
  test_data::SetClock clock_{kT0};
  CacheService cache_;
};

TEST_F(CacheTest, SetThenGetGivesTheValueBackWithDefaultLifetime) {
  Json v = Json::parse(R"([{"b":1,"a":[true,null]},{"c":"ç"}])");
  cache_.set(v, "lista");
  EXPECT_EQ(asIs(cache_, "lista", 1h), v);
  auto stored = rawBox()->get("cache_lista");
  ASSERT_TRUE(stored);
  // The default lifetime is 24 hours: 24 * 3600 * 1000 = 86400000 ms.
  EXPECT_EQ(*stored->find("l"), BoxValue(int64_t{86400000}));
  EXPECT_EQ(*stored->find("t"), BoxValue(kT0));
  EXPECT_TRUE(stored->find("d"));
  EXPECT_FALSE(asIs(cache_, "other", 1h));
}

TEST_F(CacheTest, AgeDecidesAndTheStoredLifetimeDoesNot) {
  cache_.set(Json(1), "k", 10min);
  // 61 minutes: past the 10 minute lifetime and the 1 hour limit, but within 2 hours.
  clock_.advance(61 * 60 * 1000);
  EXPECT_EQ(asIs(cache_, "k", 2h), Json(1));  // older than its lifetime, younger than asked
  // Has to come after the 2 hour read, because a miss by age also deletes the entry.
  EXPECT_FALSE(asIs(cache_, "k", 1h));
  EXPECT_FALSE(rawBox()->containsKey("cache_k"));  // too old: gone
  cache_.set(Json(2), "exact");
  clock_.advance(3600 * 1000);
  EXPECT_EQ(asIs(cache_, "exact", 1h), Json(2));  // age equal to the limit still counts
  EXPECT_EQ(cache_.getAgeInMinutes("exact"), 60);
  EXPECT_FALSE(cache_.getAgeInMinutes("missing"));
}

TEST_F(CacheTest, ValuesTheStoreRefusesGoInAsJsonText) {
  Json big = Json::object();
  // This number is beyond the signed range of a box value, so the entry holds JSON text under "j"
  // and get must parse it back without loss.
  big["n"] = std::numeric_limits<uint64_t>::max();
  cache_.set(big, "u64");
  auto stored = rawBox()->get("cache_u64");
  ASSERT_TRUE(stored && stored->find("j"));
  EXPECT_EQ(asIs(cache_, "u64", 1h), big);

  // Too large for the store in either form: not cached, no failure.
  cache_.set(Json(std::string(BoxCodec::kMaxValueBytes + 10, 'x')), "huge");
  EXPECT_FALSE(rawBox()->containsKey("cache_huge"));

  // A conversion that throws gives none.
  cache_.set(Json("text"), "t");
  // Asking a JSON string for an int throws inside the callback; get turns that into an empty
  // result and does not pass the exception on.
  EXPECT_FALSE(cache_.get<int>("t", 1h, [](const Json& j) { return j.get<int>(); }));
}

TEST_F(CacheTest, BrokenEntriesAreDroppedByGetOrPrune) {
  // Without this, the first get below could trigger the opening prune, which would remove the
  // planted entries before get had dealt with them.
  CacheService::warmUp();  // the first opening's prune has run
  rawBox()->put("cache_badT", BoxValue(BoxValue::Map{{"t", "yesterday"}, {"l", 1}, {"d", 1}}));
  rawBox()->put("cache_notMap", BoxValue("plain"));
  // Written 5000 ms ago with a lifetime of 1000 ms, so the prune takes it; the next entry has the
  // same age but 60000 ms to live and stays. The stored lifetime counts for the prune, although
  // get ignores it.
  rawBox()->put("cache_expired",
                BoxValue(BoxValue::Map{{"t", kT0 - 5000}, {"l", int64_t{1000}}, {"d", 1}}));
  rawBox()->put("cache_fresh",
                BoxValue(BoxValue::Map{{"t", kT0 - 5000}, {"l", int64_t{60000}}, {"d", 1}}));
  rawBox()->put("keep_me", BoxValue("other prefix"));

  EXPECT_FALSE(asIs(cache_, "badT", 24h));
  EXPECT_FALSE(rawBox()->containsKey("cache_badT"));  // non-integer time: deleted by get
  EXPECT_FALSE(asIs(cache_, "notMap", 24h));
  EXPECT_TRUE(rawBox()->containsKey("cache_notMap"));  // left by get ...

  CacheService::resetForTesting();  // ... and removed by the next opening's prune
  // Called for its side effect: it opens the box again, and that runs the prune.
  cache_.getAllKeys();
  EXPECT_FALSE(rawBox()->containsKey("cache_notMap"));
  EXPECT_FALSE(rawBox()->containsKey("cache_expired"));
  EXPECT_TRUE(rawBox()->containsKey("cache_fresh"));
  EXPECT_TRUE(rawBox()->containsKey("keep_me"));
}

TEST_F(CacheTest, RefreshThrottleAtThirtySeconds) {
  EXPECT_TRUE(cache_.canRefresh("feed"));
  EXPECT_EQ(cache_.getSecondsUntilNextRefresh("feed"), 0);
  cache_.markRefreshed("feed");
  EXPECT_FALSE(cache_.canRefresh("feed"));
  EXPECT_EQ(cache_.getSecondsUntilNextRefresh("feed"), 30);
  clock_.advance(1);
  // 29999 ms remain, and the division to whole seconds drops the fraction.
  EXPECT_EQ(cache_.getSecondsUntilNextRefresh("feed"), 29);
  clock_.set(kT0 + 29'999);
  EXPECT_FALSE(cache_.canRefresh("feed"));
  // Zero seconds left does not mean that a refresh is allowed; canRefresh, which compares
  // milliseconds, is the one to ask.
  EXPECT_EQ(cache_.getSecondsUntilNextRefresh("feed"), 0);  // 1 ms left rounds down
  clock_.set(kT0 + 30'000);
  EXPECT_TRUE(cache_.canRefresh("feed"));
  EXPECT_EQ(cache_.getSecondsUntilNextRefresh("feed"), 0);
  // Marks are kept per key, so throttling "feed" leaves "other" free.
  EXPECT_TRUE(cache_.canRefresh("other"));
}

TEST_F(CacheTest, OwnerBindingAndClearAll) {
  cache_.set(Json(1), "a");
  cache_.markRefreshed("a");
  CacheService::ensureOwner("u1");  // first owner adopts the box
  EXPECT_EQ(asIs(cache_, "a", 1h), Json(1));
  // A missing or empty id must not count as a change of user, or the cache would be lost whenever
  // no id is at hand.
  CacheService::ensureOwner(std::string());  // empty id: nothing changes
  CacheService::ensureOwner(std::nullopt);
  CacheService::ensureOwner("u1");
  EXPECT_EQ(cache_.getAllKeys(), (std::set<std::string>{"cache_a", "last_refresh_a", "owner_uid"}));

  cache_.clearAll();  // entries go; owner and refresh marks stay
  EXPECT_EQ(cache_.getAllKeys(), (std::set<std::string>{"last_refresh_a", "owner_uid"}));

  cache_.set(Json(2), "b");
  CacheService::ensureOwner("u2");  // another user: everything goes
  // Unlike clearAll, a change of owner removes the refresh marks too; the new binding is what
  // remains.
  EXPECT_EQ(cache_.getAllKeys(), (std::set<std::string>{"owner_uid"}));
  EXPECT_EQ(rawBox()->get("owner_uid"), BoxValue("u2"));

  // Drops the owner binding as well, so the box ends up empty.
  CacheService::wipeAll();
  EXPECT_TRUE(cache_.getAllKeys().empty());
}

TEST_F(CacheTest, DigestIsTheSha1Prefix) {
  // 16 hex digits are the first 8 of the 20 bytes in a SHA-1 hash.
  EXPECT_EQ(CacheService::digest("abc"), "a9993e364706816a");
  EXPECT_EQ(CacheService::digest(""), "da39a3ee5e6b4b0d");
  EXPECT_EQ(CacheService::digest("ção").size(), 16u);
}

TEST_F(CacheTest, MigratesOlderPreferenceEntriesOnce) {
  auto& prefs = PreferencesStore::instance();
  // Older entries are pairs: the JSON text under the key and its time under the same key with
  // "_timestamp". They are seeded before the cache is first used, because the migration runs at
  // that point.
  prefs.setString("cache_profile", R"({"name":"Ana"})");
  prefs.setInt("cache_profile_timestamp", kT0 - 1000);
  prefs.setString("cache_broken", "{not json");
  prefs.setInt("cache_broken_timestamp", kT0);
  prefs.setString("cache_lonely", "[1]");       // no time stamp
  prefs.setInt("cache_orphan_timestamp", kT0);  // no value
  prefs.setInt("last_refresh_feed", kT0 - 10'000);
  prefs.setString("last_refresh_bad", "soon");
  prefs.setString("unrelated", "stays");

  EXPECT_EQ(asIs(cache_, "profile", 1h), Json::parse(R"({"name":"Ana"})"));
  auto migrated = rawBox()->get("cache_profile");
  EXPECT_EQ(*migrated->find("l"), BoxValue(int64_t{86400000}));
  // The original time is carried over, so migrating does not make an old entry look fresh.
  EXPECT_EQ(*migrated->find("t"), BoxValue(kT0 - 1000));
  EXPECT_FALSE(rawBox()->containsKey("cache_broken"));
  EXPECT_FALSE(rawBox()->containsKey("cache_lonely"));
  EXPECT_EQ(rawBox()->get("last_refresh_feed"), BoxValue(kT0 - 10'000));
  EXPECT_FALSE(rawBox()->containsKey("last_refresh_bad"));
  // The migrated mark is 10 s old, so 20 s of the 30 s throttle are still to run.
  EXPECT_FALSE(cache_.canRefresh("feed"));

  // Entries that could not be migrated are removed from the preferences too, while unrelated keys
  // stay and the marker is added.
  EXPECT_EQ(prefs.keys(), (std::vector<std::string>{"unrelated", "cache_migrated_hive_v1"}));
  EXPECT_EQ(prefs.getBool("cache_migrated_hive_v1"), true);

  // Later openings do not migrate again.
  prefs.setString("cache_late", "1");
  prefs.setInt("cache_late_timestamp", kT0);
  // Clears the service's in-memory state but not the marker in the preferences, and the marker is
  // what blocks a second run.
  CacheService::resetForTesting();
  EXPECT_FALSE(asIs(cache_, "late", 1h));
  EXPECT_TRUE(prefs.containsKey("cache_late"));
}

TEST(MemoCache, KeepsTheMostRecentlyUsed) {
  MemoCache<std::string, int> memo(2);
  int computed = 0;
  // The callback returns a running count, so each value tells when it was computed, and a hit
  // shows up as an old number.
  auto put = [&](const std::string& k) { return memo.putIfAbsent(k, [&] { return ++computed; }); };
  EXPECT_EQ(put("a"), 1);
  EXPECT_EQ(put("b"), 2);
  EXPECT_EQ(put("a"), 1);  // hit: not computed again, becomes newest
  // The capacity is 2. Order of insertion would have evicted "a", but the hit above moved it ahead
  // of "b".
  EXPECT_EQ(put("c"), 3);  // b is the oldest and goes
  EXPECT_TRUE(memo.contains("a"));
  EXPECT_TRUE(memo.contains("c"));
  EXPECT_FALSE(memo.contains("b"));
  EXPECT_EQ(put("b"), 4);
  EXPECT_EQ(computed, 4);
}

}  // namespace
}  // namespace pexaro
