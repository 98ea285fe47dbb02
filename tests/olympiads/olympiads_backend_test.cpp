// The dev backend's olympiad catalog read the way the pages read it: every row builds a full
// record, every olympiad is a row of the table with the same id, slug and names, the areas are
// those of the catalog's colour table (two olympiads have none), the addresses are web addresses
// and every description tells what the olympiad covers, its phases, levels, who may take part and
// how to prepare. Then the catalog service against it.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "backend/devbackend_process.h"
#include "core/net/soup_http_client.h"
#include "core/prefs/preferences_store.h"
#include "core/services/cloudflare_service.h"
#include "features/screens/olympiads/controllers/olympiads_controllers.h"
#include "features/screens/olympiads/olympiad_detail_screen.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using test::runTask;

nlohmann::json catalogGet(SoupHttpClient& http, const std::string& url, bool rest) {
  HttpRequest req;
  req.url = url;
  if (rest) {
    req.headers.add("apikey", test::DevBackendProcess::kKey);
    req.headers.add("Authorization", std::string("Bearer ") + test::DevBackendProcess::kKey);
  }
  HttpResponse res = runTask(http.send(req));
  EXPECT_EQ(res.status, 200) << url << ": " << res.body;
  return nlohmann::json::parse(res.body);
}

TEST(OlympiadCatalogSeed, ReadsAsThePagesReadIt) {
  test::DevBackendProcess server;
  SoupHttpClient http;
  const auto rows = catalogGet(http, server.url() + "/data/olympiads", false);
  ASSERT_TRUE(rows.is_array());
  EXPECT_GE(rows.size(), 28u);
  const auto table =
      catalogGet(http, server.url() + "/rest/v1/olympiads?select=id,slug,name,short_name", true);
  std::map<std::string, nlohmann::json> bySlug;
  for (const auto& t : table) bySlug[t["slug"]] = t;

  std::set<std::string> slugs, ids, areas;
  int withoutArea = 0, withTable = 0, withQuote = 0, fromBank = 0;
  for (const auto& row : rows) {
    const Olympiad o = Olympiad::fromJson(Json::parse(row.dump()));
    SCOPED_TRACE(o.slug);
    EXPECT_TRUE(isSafeOlympiadSlug(o.slug));
    EXPECT_TRUE(slugs.insert(o.slug).second) << "slugs are unique";
    EXPECT_TRUE(ids.insert(o.id).second) << "ids are unique";
    if (auto t = bySlug.find(o.slug); t != bySlug.end()) {
      ++fromBank;
      EXPECT_EQ(o.id, t->second["id"]);
      EXPECT_EQ(o.name, t->second["name"]);
      EXPECT_EQ(o.shortName, t->second["short_name"]);
    }
    if (o.area) {
      EXPECT_NE(olympiadAreaColour(o.area, 0), 0xFF8B45A3u) << *o.area << " is in the table";
      areas.insert(*o.area);
    } else {
      ++withoutArea;
    }
    ASSERT_TRUE(o.officialUrl);
    EXPECT_TRUE(isOlympiadWebLink(*o.officialUrl)) << *o.officialUrl;
    ASSERT_TRUE(o.descriptionMd);
    const std::string& md = *o.descriptionMd;
    EXPECT_EQ(md.rfind("# " + o.shortName + "\n", 0), 0u);
    for (const char* heading :
         {"## Fases", "## Níveis", "## Quem pode participar", "## Como se preparar"})
      EXPECT_NE(md.find(heading), std::string::npos) << heading;
    EXPECT_NE(md.find("\n- "), std::string::npos) << "a list";
    EXPECT_NE(md.find("](" + *o.officialUrl + ")"), std::string::npos) << "the official link";
    if (md.find("| Fase | Como é |") != std::string::npos) ++withTable;
    if (md.find("\n> ") != std::string::npos) ++withQuote;
  }
  EXPECT_EQ(withoutArea, 2);
  EXPECT_EQ(areas.size(), 10u) << "every area of the colour table";
  EXPECT_GE(withTable, 5);
  EXPECT_GE(withQuote, 3);
  // Every olympiad listed is a row of the table, which the profile's procedures check.
  EXPECT_EQ(fromBank, static_cast<int>(rows.size()));
}

TEST(OlympiadCatalogSeed, ServiceAgainstTheDevBackend) {
  test::DevBackendProcess server;
  test::TempDir dir("pexaro-olympiads-seed");
  PreferencesStore prefs(dir.path() / "preferences.json");
  CloudflareService api(std::make_shared<SoupHttpClient>(),
                        CloudflareService::Config{server.url() + "/data", "http://app.test"});
  OlympiadsService service(&api, &prefs);
  auto list = runTask(service.getList());
  ASSERT_GE(list.size(), 28u);
  EXPECT_EQ(list.front().slug, "obmep");
  auto obi = runTask(service.getBySlug("obi"));
  ASSERT_TRUE(obi);
  EXPECT_EQ(obi->area, std::optional<std::string>("Informática"));
  EXPECT_FALSE(runTask(service.getBySlug("OBI")));
  EXPECT_TRUE(prefs.containsKey("olympiad_detail_v2_obi"));
}

}  // namespace
}  // namespace pexaro
