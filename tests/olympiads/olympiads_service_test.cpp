// The olympiad catalog service over a stand-in data API and a preferences file of the test's own,
// on a fake clock: freshness of the disk copies, the fall-backs on a data API failure, the slug
// rules; then the catalog's chips and filters and the detail page's load states.

#include <gtest/gtest.h>

#include <memory>

#include "core/prefs/preferences_store.h"
#include "core/services/cloudflare_service.h"
#include "fake_http_client.h"
#include "features/screens/olympiads/controllers/olympiads_controllers.h"
#include "features/screens/olympiads/olympiad_detail_screen.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "support/fake_clock.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::runTask;

Json olympiadRow(const std::string& slug, const std::string& shortName, const std::string& name,
                 std::optional<std::string> area) {
  Json row = Json::object();
  row["id"] = "id-" + slug;
  row["slug"] = slug;
  row["name"] = name;
  row["short_name"] = shortName;
  row["area"] = area ? Json(*area) : Json(nullptr);
  row["official_url"] = "https://" + slug + ".org.br";
  row["description_md"] = "# " + shortName + "\n\nO que cai na prova.";
  return row;
}

Json sampleCatalog() {
  Json rows = Json::array();
  rows.push_back(olympiadRow("obmep", "OBMEP",
                             "Olimpíada Brasileira de Matemática das Escolas "
                             "Públicas",
                             "Matemática"));
  rows.push_back(olympiadRow("obf", "OBF", "Olimpíada Brasileira de Física", "Física"));
  rows.push_back(olympiadRow("obi", "OBI", "Olimpíada Brasileira de Informática", "Informática"));
  rows.push_back(olympiadRow("onhb", "ONHB", "Olimpíada Nacional em História do Brasil", {}));
  rows.push_back(olympiadRow("ofq", "OFQ", "Olimpíada de Física Quântica", "Física"));
  return rows;
}

TEST(OlympiadCopyFreshness, AtTheEdges) {
  const int64_t stored = 1'700'000'000'000;  // ms
  const int64_t at = stored * 1000;          // µs
  struct Case {
    int64_t nowUs, lifetime;
    bool fresh;
  } cases[] = {
      {at + kOlympiadsListLifetimeUs, kOlympiadsListLifetimeUs, true},
      {at + kOlympiadsListLifetimeUs + 1, kOlympiadsListLifetimeUs, false},
      {at + kOlympiadDetailLifetimeUs, kOlympiadDetailLifetimeUs, true},
      {at + kOlympiadDetailLifetimeUs + 1, kOlympiadDetailLifetimeUs, false},
      {at - 3'600'000'000, kOlympiadsListLifetimeUs, true},  // a stamp in the future
      {at, kOlympiadsListLifetimeUs, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(olympiadCopyFresh(stored, c.nowUs, c.lifetime), c.fresh)
        << c.nowUs - at << " µs after writing";
}

TEST(OlympiadSlug, OnlyLettersDigitsAndHyphens) {
  for (const char* ok : {"obmep", "OBA", "olimpiada-2025", "a"})
    EXPECT_TRUE(isSafeOlympiadSlug(ok));
  for (const char* bad :
       {"", "../etc", "obm?x=1", "obm/../obf", "ob m", "química", "obm%2F", "a_b", "obm\n"})
    EXPECT_FALSE(isSafeOlympiadSlug(bad)) << bad;
  EXPECT_FALSE(isSafeOlympiadSlug(std::string(121, 'a')));
}

TEST(OlympiadLinks, OnlyWebAddressesOpen) {
  for (const char* ok :
       {"https://www.obmep.org.br", "http://www.oba.org.br/mobfog", "HTTPS://obi.br/x?y=1"})
    EXPECT_TRUE(isOlympiadWebLink(ok)) << ok;
  for (const char* bad :
       {"javascript:alert(1)", "file:///etc/passwd", "mailto:a@b.br", "appRoute:///hoje",
        "/olimpiadas", "https://", "https:///x", "http://a b", "ftp://obm.org.br", ""})
    EXPECT_FALSE(isOlympiadWebLink(bad)) << bad;
}

class OlympiadsServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    http_->on("GET", "/olympiads", [this](const HttpRequest&) {
      ++requests_;
      if (offline_) throw HttpError(HttpError::Kind::connection, "offline");
      return test::FakeHttpClient::json(status_, reply_);
    });
  }
  OlympiadsService fresh() { return OlympiadsService(&api_, &prefs_); }
  void writeListCopy(const Json& rows, int64_t stampMs) {
    Json light = Json::array();
    for (const auto& r : rows) light.push_back(Olympiad::fromJsonLight(r).toJsonLight());
    prefs_.setString(kOlympiadsListKey, light.dump());
    prefs_.setInt(kOlympiadsListStampKey, stampMs);
  }

  test::FakeClock clock_{1741608000000};
  test::TempDir dir_{"pexaro-olympiads"};
  PreferencesStore prefs_{dir_.path() / "preferences.json"};
  std::shared_ptr<test::FakeHttpClient> http_ = std::make_shared<test::FakeHttpClient>();
  CloudflareService api_{http_, CloudflareService::Config{"http://data.test", "http://app.test"}};
  std::string reply_ = sampleCatalog().dump();
  int status_ = 200;
  bool offline_ = false;
  int requests_ = 0;
};

TEST_F(OlympiadsServiceTest, ListIsFetchedKeptAndStoredInOrder) {
  OlympiadsService service = fresh();
  auto list = runTask(service.getList());
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].slug, "obmep");
  EXPECT_EQ(list[3].slug, "onhb");
  EXPECT_FALSE(list[0].descriptionMd) << "the list holds light records";
  EXPECT_EQ(prefs_.getInt(kOlympiadsListStampKey), clock_.nowMs());
  runTask(service.getList());
  EXPECT_EQ(requests_, 1) << "the second read comes from memory";
  runTask(service.getList(true));
  EXPECT_EQ(requests_, 2);

  // A new run reads the disk copy while it is fresh.
  OlympiadsService next = fresh();
  EXPECT_EQ(runTask(next.getList()).size(), 5u);
  EXPECT_EQ(requests_, 2);
}

TEST_F(OlympiadsServiceTest, DiskCopyAtSixHoursAndAfter) {
  Json older = Json::array({sampleCatalog()[1]});
  writeListCopy(older, clock_.nowMs() - 21'600'000);  // exactly 6 h
  {
    OlympiadsService service = fresh();
    EXPECT_EQ(runTask(service.getList()).size(), 1u);
    EXPECT_EQ(requests_, 0);
  }
  writeListCopy(older, clock_.nowMs() - 21'600'001);  // the next stamp the clock can write
  {
    OlympiadsService service = fresh();
    EXPECT_EQ(runTask(service.getList()).size(), 5u);
    EXPECT_EQ(requests_, 1);
  }
  writeListCopy(older, clock_.nowMs() + 3'600'000);  // written "in the future"
  {
    OlympiadsService service = fresh();
    EXPECT_EQ(runTask(service.getList()).size(), 1u);
    EXPECT_EQ(requests_, 1);
  }
}

TEST_F(OlympiadsServiceTest, OfflineFallsBackToAnyAgeOnlyOnDataApiFailures) {
  Json older = Json::array({sampleCatalog()[2]});
  writeListCopy(older, clock_.nowMs() - 5LL * 86'400'000);
  offline_ = true;
  OlympiadsService service = fresh();
  auto list = runTask(service.getList());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].slug, "obi");
  // Not kept in memory: the next read tries again.
  runTask(service.getList());
  EXPECT_EQ(requests_, 2);

  // An HTTP error is a data API failure too.
  offline_ = false;
  status_ = 503;
  EXPECT_EQ(runTask(service.getList(true)).size(), 1u);

  // A malformed row is no data API failure: it reaches the caller, whatever is stored.
  status_ = 200;
  Json bad = sampleCatalog();
  bad[1].erase("short_name");
  reply_ = bad.dump();
  EXPECT_THROW(runTask(service.getList(true)), RecordFormatError);
  reply_ = Json::array({Json::object({{"id", 7}})}).dump();
  EXPECT_THROW(runTask(service.getList(true)), RecordFormatError);

  // Offline with nothing stored: the failure reaches the caller (the screen offers a retry).
  prefs_.remove(kOlympiadsListKey);
  offline_ = true;
  OlympiadsService empty = fresh();
  EXPECT_THROW(runTask(empty.getList()), CloudflareException);
}

TEST_F(OlympiadsServiceTest, EmptyReplyKeepsTheStoredCatalog) {
  OlympiadsService service = fresh();
  ASSERT_EQ(runTask(service.getList()).size(), 5u);
  const auto stored = prefs_.getString(kOlympiadsListKey);
  for (const char* body : {"", "null", "[]"}) {
    reply_ = body;
    EXPECT_EQ(runTask(service.getList(true)).size(), 5u) << body;
    EXPECT_EQ(prefs_.getString(kOlympiadsListKey), stored);
  }
  // Nothing stored at all: an empty catalog, not kept, so the next read asks again.
  prefs_.remove(kOlympiadsListKey);
  OlympiadsService other = fresh();
  EXPECT_TRUE(runTask(other.getList()).empty());
  const int before = requests_;
  runTask(other.getList());
  EXPECT_EQ(requests_, before + 1);
}

TEST_F(OlympiadsServiceTest, CorruptListCopyCountsAsAbsent) {
  prefs_.setString(kOlympiadsListKey, "{não é json");
  prefs_.setInt(kOlympiadsListStampKey, clock_.nowMs());
  OlympiadsService service = fresh();
  EXPECT_EQ(runTask(service.getList()).size(), 5u);
  EXPECT_EQ(requests_, 1);
  EXPECT_TRUE(Json::parse(*prefs_.getString(kOlympiadsListKey)).is_array());
}

TEST_F(OlympiadsServiceTest, DetailBySlugExactMatchKeptAndStored) {
  OlympiadsService service = fresh();
  auto obf = runTask(service.getBySlug("obf"));
  ASSERT_TRUE(obf);
  EXPECT_EQ(obf->shortName, "OBF");
  ASSERT_TRUE(obf->descriptionMd);
  const std::string key = OlympiadsService::detailKey("obf");
  EXPECT_EQ(key, "olympiad_detail_v2_obf");
  EXPECT_TRUE(prefs_.getString(key));
  EXPECT_EQ(prefs_.getInt("_ts_olympiad_detail_v2_obf"), clock_.nowMs());
  runTask(service.getBySlug("obf"));
  EXPECT_EQ(requests_, 1) << "from memory";

  // Case-sensitive: "OBF" is another slug, and nothing is stored for it.
  EXPECT_FALSE(runTask(service.getBySlug("OBF")));
  EXPECT_FALSE(prefs_.containsKey("olympiad_detail_v2_OBF"));
  EXPECT_FALSE(runTask(service.getBySlug("obx")));
  EXPECT_EQ(requests_, 3);
  // The detail fetch leaves the list alone.
  EXPECT_FALSE(prefs_.containsKey(kOlympiadsListKey));

  // An unsafe slug asks nothing and reads nothing.
  prefs_.setString("olympiad_detail_v2_../x", Json(sampleCatalog()[0]).dump());
  prefs_.setInt("_ts_olympiad_detail_v2_../x", clock_.nowMs());
  for (const char* slug : {"../x", "obf?x", "", "ob f"})
    EXPECT_FALSE(runTask(service.getBySlug(slug))) << slug;
  EXPECT_EQ(requests_, 3);
}

TEST_F(OlympiadsServiceTest, DetailDiskCopyAt24HoursAndOffline) {
  const std::string key = OlympiadsService::detailKey("obi");
  Json copy = sampleCatalog()[2];
  copy["name"] = "Cópia guardada";
  prefs_.setString(key, copy.dump());
  struct Case {
    int64_t ageMs;
    bool fromDisk;
  } cases[] = {{23 * 3'600'000, true}, {86'400'000, true}, {86'400'001, false}, {-60'000, true}};
  for (const auto& c : cases) {
    prefs_.setInt(OlympiadsService::stampKey(key), clock_.nowMs() - c.ageMs);
    OlympiadsService service = fresh();
    auto o = runTask(service.getBySlug("obi"));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->name == "Cópia guardada", c.fromDisk) << c.ageMs;
    // A fetch replaces the copy; put it back for the next case.
    prefs_.setString(key, copy.dump());
  }

  // Offline: any age, not kept in memory.
  prefs_.setInt(OlympiadsService::stampKey(key), clock_.nowMs() - 25 * 3'600'000);
  offline_ = true;
  OlympiadsService service = fresh();
  auto o = runTask(service.getBySlug("obi"));
  ASSERT_TRUE(o);
  EXPECT_EQ(o->name, "Cópia guardada");
  const int before = requests_;
  runTask(service.getBySlug("obi"));
  EXPECT_EQ(requests_, before + 1);

  // A text without its stamp counts as absent; offline with nothing stored the failure reaches
  // the caller.
  prefs_.remove(OlympiadsService::stampKey(key));
  EXPECT_THROW(runTask(service.getBySlug("obi")), CloudflareException);
  // A damaged copy counts as absent and is fetched again.
  offline_ = false;
  prefs_.setString(key, "[1,2]");
  prefs_.setInt(OlympiadsService::stampKey(key), clock_.nowMs());
  auto again = runTask(fresh().getBySlug("obi"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->name, "Olimpíada Brasileira de Informática");
}

TEST(OlympiadCatalogRules, AreasInCodeUnitOrder) {
  std::vector<Olympiad> list;
  for (const char* a : {"Informática", "Física", "Ética", "Astronomia", "Física", "Zoologia"}) {
    Olympiad o;
    o.area = a;
    list.push_back(o);
  }
  list.push_back(Olympiad{});  // no area
  EXPECT_EQ(olympiadAreas(list),
            (std::vector<std::string>{"Astronomia", "Física", "Informática", "Zoologia", "Ética"}));
  EXPECT_TRUE(olympiadAreas({Olympiad{}, Olympiad{}}).empty());
}

TEST(OlympiadCatalogRules, Filters) {
  std::vector<Olympiad> list;
  for (const auto& row : sampleCatalog()) list.push_back(Olympiad::fromJsonLight(row));
  auto slugs = [&](std::optional<std::string> area, const std::string& field) {
    std::vector<std::string> out;
    for (const auto& o : filterOlympiads(list, area, olympiadLower(field))) out.push_back(o.slug);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(slugs({}, ""), (V{"obmep", "obf", "obi", "onhb", "ofq"}));
  EXPECT_EQ(slugs({}, "obm"), (V{"obmep"}));
  EXPECT_EQ(slugs({}, "OBM"), (V{"obmep"}));
  EXPECT_EQ(slugs({}, "fisica"), (V{})) << "no accent folding";
  EXPECT_EQ(slugs({}, "FÍSICA"), (V{"obf", "ofq"}));
  EXPECT_EQ(slugs({}, "matemática"), (V{"obmep"}));
  EXPECT_EQ(slugs({}, "física "), (V{"ofq"})) << "a trailing space takes part";
  EXPECT_EQ(slugs({}, "história"), (V{"onhb"})) << "by name, without an area";
  EXPECT_EQ(slugs(std::string("Física"), ""), (V{"obf", "ofq"}));
  EXPECT_EQ(slugs(std::string("Física"), "quânt"), (V{"ofq"}));
  EXPECT_EQ(slugs(std::string("Física"), "obm"), (V{}));
  EXPECT_EQ(slugs(std::string("física"), ""), (V{})) << "the area matches exactly";
  EXPECT_EQ(olympiadLower("İSTANBUL Ärger"), "i̇stanbul ärger");
}

TEST(OlympiadCatalogRules, ColoursBadgesAndCount) {
  EXPECT_EQ(olympiadAreaColour(std::string("Matemática"), kCatalogNoAreaColour), 0xFF7C3AED);
  EXPECT_EQ(olympiadAreaColour(std::string("Filosofia"), kCatalogNoAreaColour), 0xFFA78BFA);
  EXPECT_EQ(olympiadAreaColour(std::string("matemática"), kCatalogNoAreaColour), 0xFF8B45A3);
  EXPECT_EQ(olympiadAreaColour(std::nullopt, kCatalogNoAreaColour), 0xFF808080);
  EXPECT_EQ(olympiadAreaColour(std::nullopt, kDetailNoAreaColour), 0xFF8B45A3);
  EXPECT_EQ(olympiadBadgeText("OBMEP"), "OBM");
  EXPECT_EQ(olympiadBadgeText("ONHB"), "ONHB");
  EXPECT_EQ(olympiadBadgeText("OBA"), "OBA");
  // A level after the name stays on the badge, so OBMEP Nível A does not read as the OBM.
  EXPECT_EQ(olympiadBadgeText("OBMEP A"), "OBMA");
  EXPECT_NE(olympiadBadgeText("OBMEP A"), olympiadBadgeText("OBM"));
  EXPECT_EQ(olympiadsAvailableLabel(1), "1 disponível");
  EXPECT_EQ(olympiadsAvailableLabel(0), "0 disponíveis");
  EXPECT_EQ(olympiadsAvailableLabel(31), "31 disponíveis");
}

TEST_F(OlympiadsServiceTest, CatalogControllerLoadsFiltersAndFails) {
  OlympiadsService service = fresh();
  OlympiadsCatalogController c(&service);
  EXPECT_TRUE(c.loading());
  int notes = 0;
  Subscription sub = c.addListener([&] { ++notes; });
  c.selectArea(std::string("Física"));
  c.setQuery("OLIMP");
  runTask(c.load());
  EXPECT_FALSE(c.loading());
  EXPECT_FALSE(c.error());
  EXPECT_EQ(c.areas(), (std::vector<std::string>{"Física", "Informática", "Matemática"}));
  ASSERT_EQ(c.filtered().size(), 2u) << "the area and query survive the load";
  EXPECT_EQ(c.query(), "olimp");
  c.selectArea(std::nullopt);
  EXPECT_EQ(c.filtered().size(), 5u);
  EXPECT_GE(notes, 4);

  // A malformed catalog shows the error view; the earlier lists stay.
  Json bad = sampleCatalog();
  bad[0]["name"] = 12;
  reply_ = bad.dump();
  runTask(c.load(true));
  EXPECT_EQ(c.error(), std::optional<std::string>(kCatalogLoadError));
  EXPECT_EQ(c.all().size(), 5u);

  // Offline with nothing stored: the error view too, not the empty one.
  prefs_.clear();
  offline_ = true;
  OlympiadsService cold = fresh();
  OlympiadsCatalogController c2(&cold);
  runTask(c2.load());
  EXPECT_EQ(c2.error(), std::optional<std::string>(kCatalogLoadError));
}

TEST_F(OlympiadsServiceTest, DetailControllerStates) {
  OlympiadsService service = fresh();
  OlympiadDetailController found("obmep", &service);
  runTask(found.load());
  ASSERT_TRUE(found.olympiad());
  EXPECT_FALSE(found.error());
  OlympiadDetailController missing("OBMEP", &service);
  runTask(missing.load());
  EXPECT_EQ(missing.error(), std::optional<std::string>(kOlympiadNotFound));
  OlympiadDetailController hostile("../../etc", &service);
  const int before = requests_;
  runTask(hostile.load());
  EXPECT_EQ(hostile.error(), std::optional<std::string>(kOlympiadNotFound));
  EXPECT_EQ(requests_, before);
  offline_ = true;
  OlympiadsService cold(&api_, &prefs_);
  OlympiadDetailController offline("obf", &cold);
  runTask(offline.load());
  EXPECT_EQ(offline.error(), std::optional<std::string>(kOlympiadLoadError));
  // A failed retry after a success shows the error, the record still held.
  OlympiadDetailController retry("obf", &service);
  offline_ = false;
  runTask(retry.load());
  ASSERT_TRUE(retry.olympiad());
  Json bad = sampleCatalog();
  bad[1]["short_name"] = nullptr;
  reply_ = bad.dump();
  runTask(retry.load(true));
  EXPECT_EQ(retry.error(), std::optional<std::string>(kOlympiadLoadError));
  EXPECT_TRUE(retry.olympiad());
}

}  // namespace
}  // namespace pexaro
