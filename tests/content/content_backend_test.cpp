// Content services against a real pexaro-devbackend: figures over HTTP with memory and disk
// caches, reports, announcements across a restart, and the administrator dialogs.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/db/box_store.h"
#include "core/net/soup_http_client.h"
#include "core/services/cache_service.h"
#include "core/services/dialogs/admin_dialog_service.h"
#include "core/services/image/figure_bytes.h"
#include "core/services/image/figure_disk_cache.h"
#include "core/services/reports/report_service.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "devbackend_process.h"
#include "features/screens/announcements/controllers/announcements_controller.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::runTask;

// Counts what goes over the wire and keeps the RPC bodies.
class CountingHttp : public ForwardingHttpClient {
 public:
  using ForwardingHttpClient::ForwardingHttpClient;
  // Notes the request before it passes it on, so one that fails on the way is counted too.
  Task<HttpResponse> send(HttpRequest request) override {
    urls.push_back(request.url);
    // The name is what follows "/rpc/", five characters long: ".../rpc/submit_report" is filed
    // under "submit_report". A body that is not JSON is kept as a discarded value, as the parser
    // is told not to throw.
    if (auto at = request.url.find("/rpc/"); at != std::string::npos)
      rpcBodies[request.url.substr(at + 5)].push_back(json::parse(request.body, nullptr, false));
    co_return co_await inner()->send(std::move(request));
  }
  // Counts the addresses that contain `part`; each comparison adds 0 or 1.
  int count(const std::string& part) const {
    int n = 0;
    for (const auto& u : urls) n += u.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> urls;
  // Bodies by function name, in the order they were sent, so back() is the latest call.
  std::map<std::string, std::vector<json>> rpcBodies;
};

class ContentBackendTest : public ::testing::Test {
 protected:
  // One backend process for the whole suite, started at the first call. Its database therefore
  // lasts from test to test, and a test that changes rows puts them back. The directory is
  // declared before the process, so it is destroyed after it.
  static test::DevBackendProcess& server() {
    static test::TempDir dbDir("pexaro-content-db");
    static test::DevBackendProcess s({"--db", (dbDir.path() / "dev.sqlite3").string()});
    dbPath() = (dbDir.path() / "dev.sqlite3").string();
    return s;
  }
  // Empty until server() has run; sql() relies on SetUp having called that first.
  static std::string& dbPath() {
    static std::string path;
    return path;
  }
  void SetUp() override {
    server();
    CacheService::resetForTesting();
    BoxStore::instance().resetForTesting();
    // The app's own storage is new for each test, unlike the backend's database.
    BoxStore::instance().init(dir_.path() / "pexaro_db");
    // Everything the client sends passes through wire_, so the tests can count requests and read
    // their bodies.
    client_ = std::make_unique<SupabaseClient>(
        SupabaseOptions{server().url(), test::DevBackendProcess::kKey, wire_,
                        std::make_shared<MemorySessionStorage>(), nullptr});
    runTask(client_->start());
    ReportService::instance().resetForTesting();
    // Both services are single instances for the whole process, so each test points them at its
    // own client.
    ReportService::instance().useClientForTesting(client_.get());
    AdminDialogService::instance().useClientForTesting(client_.get());
  }
  void TearDown() override {
    ReportService::instance().resetForTesting();
    // The client is destroyed with the fixture, just after this, so the service must let go of its
    // pointer.
    AdminDialogService::instance().useClientForTesting(nullptr);
    CacheService::resetForTesting();
    BoxStore::instance().resetForTesting();
  }
  void signIn(const std::string& email) {
    runTask(client_->auth().signInWithPassword(email, "pexaro123"));
  }
  // Changes the database file behind the running backend, to set up states the client has no call
  // for. The function returns void because ASSERT_EQ needs that; a failed open ends only this
  // function, not the test that called it.
  static void sql(const std::string& statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
    // The backend has the same file open, so a statement waits up to 5 s for its lock instead of
    // failing at once.
    sqlite3_busy_timeout(db, 5000);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    // SQLite allocates the message, so SQLite's own function frees it; null, when there was no
    // error, is accepted.
    sqlite3_free(error);
    sqlite3_close(db);
  }

  test::TempDir dir_;
  std::shared_ptr<CountingHttp> wire_ =
      std::make_shared<CountingHttp>(std::make_shared<SoupHttpClient>());
  std::unique_ptr<SupabaseClient> client_;
};

TEST_F(ContentBackendTest, FiguresLoadOnceThenComeFromMemoryThenDisk) {
  // Shared by both FigureBytes objects below. The first ends with its block, which stands for a
  // restart: its memory is gone and the disk cache stays.
  auto diskPtr = std::make_shared<FigureDiskCache>(dir_.path() / "figures");
  FigureDiskCache& disk = *diskPtr;
  std::string png = server().url() + "/assets/questions/grafico_barras_consumo.png";
  std::string svg = server().url() + "/assets/questions/plano_inclinado.svg";
  {
    FigureBytes figures(wire_, diskPtr);
    // Two loads at once share one download.
    test::TaskHandle<FigureData> a(figures.load(png)), b(figures.load(png));
    ASSERT_TRUE(test::runUntil([&] { return a.done() && b.done(); }));
    EXPECT_EQ(a.result(), b.result()) << "one shared buffer";
    EXPECT_EQ(wire_->count("grafico_barras"), 1);
    // A third load, after the download has ended, gives the same buffer and leaves the count at 1.
    EXPECT_EQ(runTask(figures.load(png)), a.result());
    EXPECT_EQ(wire_->count("grafico_barras"), 1);
    // Both aspects come from the headers: the PNG's and the SVG root's, without a decode.
    auto aspect = runTask(figures.aspectOf(png));
    ASSERT_TRUE(aspect);
    EXPECT_GT(*aspect, 0.5);
    // Once worked out, the aspect can be had at once, without a task.
    EXPECT_EQ(figures.knownAspect(png), aspect);
    auto svgAspect = runTask(figures.aspectOf(svg));
    ASSERT_TRUE(svgAspect);
    EXPECT_GT(*svgAspect, 0.1);
  }
  // The file can appear on disk after the load has returned, so the test waits for it before the
  // second object looks there.
  ASSERT_TRUE(test::runUntil([&] { return disk.read(png).has_value(); }));
  FigureBytes restarted(wire_, diskPtr);
  // Known aspects are held in memory only, so a new object starts without them.
  EXPECT_FALSE(restarted.knownAspect(png));
  // The part after # is no part of the figure's identity: the address with a size hint finds the
  // file stored without one.
  EXPECT_FALSE(runTask(restarted.load(png + "#w=4&h=3"))->empty());
  EXPECT_EQ(wire_->count("grafico_barras"), 1) << "served from the disk cache";

  std::string missing = server().url() + "/assets/questions/nao_existe.png";
  try {
    runTask(restarted.load(missing));
    FAIL();
  } catch (const ImageLoadException& e) {
    EXPECT_EQ(e.status(), 404);
  }
  // A failed load leaves nothing behind in memory or on disk, so an error page is never kept as a
  // figure.
  EXPECT_FALSE(restarted.inMemory(missing));
  EXPECT_FALSE(disk.read(missing));
  // load() throws for a missing figure, but aspectOf() gives no value.
  EXPECT_FALSE(runTask(restarted.aspectOf(missing)));
  // An address that is not HTTP also gives no value, and the count shows that it was never sent.
  EXPECT_FALSE(runTask(restarted.aspectOf("file:///etc/passwd")));
  EXPECT_EQ(wire_->count("passwd"), 0);
}

TEST_F(ContentBackendTest, ReportIsSentWithItsFormAndGivesItsReference) {
  signIn("aluno@pexaro.dev");
  auto& service = ReportService::instance();
  ReportCatalog catalog = runTask(service.catalog());
  const ReportKind* question = catalog.kind("question");
  ASSERT_TRUE(question);
  EXPECT_FALSE(question->subkinds.empty());
  EXPECT_FALSE(question->tags.empty());
  runTask(service.catalog());
  EXPECT_EQ(wire_->count("get_report_catalog"), 1) << "a fresh catalog is not asked again";

  // The first argument selects the ENEM kind of question, which sets both the target type and the
  // route checked below.
  auto target = ReportTarget::question(true, "enem-123", "ENEM · Questão 1");
  // The spaces at both ends are there to be trimmed: the body sent must not have them.
  std::string code = runTask(service.submit("  O gabarito diz C, mas a conta dá B.  ",
                                            "wrong_answer", {"solution", "math"}, target));
  // rfind with position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(code.rfind("DEN-", 0), 0u) << code;
  // Refers into a vector that grows with the next submission, so it is read before another report
  // is sent.
  const json& sent = wire_->rpcBodies["submit_report"].back();
  EXPECT_EQ(sent["p_description"], "O gabarito diz C, mas a conta dá B.");
  EXPECT_EQ(sent["p_route"], "/enem/enem-123");
  EXPECT_EQ(sent["p_target_type"], "enem_question");
  EXPECT_EQ(sent["p_tags"], json::array({"solution", "math"}));
  EXPECT_EQ(sent["p_context"], (json{{"platform", "linux"}, {"app_version", "5.0.0+83"}}));

  // Turns an outcome into one string, "sent" or the message for the user, so that each case below
  // is a single comparison.
  auto codeOf = [&](std::string description, std::string subkind, ReportTarget t) {
    try {
      runTask(service.submit(std::move(description), std::move(subkind), {}, std::move(t)));
      return std::string("sent");
    } catch (const ReportException& e) {
      return e.message();
    }
  };
  // Another text does not make it another report: the same target is refused while the first is
  // still being looked at.
  EXPECT_EQ(codeOf("de novo, o mesmo erro", "wrong_answer", target),
            "Você já denunciou isso e a equipe ainda está analisando.");
  EXPECT_EQ(codeOf("   ", "wrong_answer", ReportTarget::question(false, "q9", "Q")),
            "Conte o que aconteceu, com pelo menos 10 letras.");
  // The three spaces were trimmed to nothing and sent as null, so the refusal above came back from
  // the backend. "wrong_answer" needs a text, while "typo" on the next line goes through without
  // one.
  EXPECT_EQ(wire_->rpcBodies["submit_report"].back()["p_description"], nullptr);
  EXPECT_EQ(codeOf("", "typo", ReportTarget::question(false, "q9", "Q")), "sent");
  // "aluno" is the account signed in at the top of this test.
  EXPECT_EQ(codeOf("", "offensive_name", ReportTarget::profile("aluno")),
            "Você não pode denunciar o seu próprio perfil.");
  // The catalog has no such subkind; the user gets the general text and not the technical reason.
  EXPECT_EQ(codeOf("", "nada", ReportTarget::profile("aluna")),
            "Não deu para enviar agora. Tente de novo em instantes.");

  // The second argument is only a space and counts as missing, so the target id goes out as null.
  auto ai = ReportTarget::aiMessage("A resposta completa da IA", std::string(" "));
  EXPECT_EQ(codeOf("", "inappropriate", ai), "sent");
  const json& aiSent = wire_->rpcBodies["submit_report"].back();
  EXPECT_EQ(aiSent["p_target_id"], nullptr);
  // One entry more than the platform and version that a question report carries.
  EXPECT_EQ(aiSent["p_context"].size(), 3u);
}

TEST_F(ContentBackendTest, SignedOutAndUnreachableReportsGiveMessages) {
  // No signIn in this test: the session storage is new and empty, so the catalog must be refused
  // with a code the app can act on.
  try {
    runTask(ReportService::instance().catalog());
    FAIL();
  } catch (const ReportException& e) {
    EXPECT_EQ(e.code(), "not_authenticated");
  }
  // Nothing is expected to listen on this port, so the connection itself fails, which must give a
  // text about the network and not about signing in.
  SupabaseClient offline(SupabaseOptions{"http://127.0.0.1:9", "k",
                                         std::make_shared<SoupHttpClient>(),
                                         std::make_shared<MemorySessionStorage>(), nullptr});
  ReportService::instance().useClientForTesting(&offline);
  try {
    runTask(ReportService::instance().catalog());
    FAIL();
  } catch (const ReportException& e) {
    EXPECT_EQ(e.message(), "Sem conexão. Confira a internet e tente de novo.");
  }
}

TEST_F(ContentBackendTest, AnnouncementsAppearNewestFirstAndARemovedOneStaysAwayAfterRestart) {
  signIn("aluno@pexaro.dev");
  {
    // The first run of the app: it loads both announcements and leaves them in the cache for the
    // second run.
    AnnouncementsController c(client_.get());
    runTask(c.init());
    ASSERT_EQ(c.status(), AnnouncementsStatus::success);
    ASSERT_EQ(c.items().size(), 2u);
    EXPECT_EQ(c.items()[0].title, "Simulados semanais de volta!");
    EXPECT_TRUE(c.items()[0].hasAction());
    EXPECT_TRUE(c.items()[0].hasImage());
    EXPECT_EQ(c.selected()->id, c.items()[0].id);
  }
  // Changed on the server only. The cached list still holds two rows, so the next start begins
  // with an outdated one.
  sql("UPDATE announcements SET is_active = 0 WHERE title = 'Simulados semanais de volta!'");
  // A restart: the box store is opened again from disk.
  CacheService::resetForTesting();
  BoxStore::instance().resetForTesting();
  // The same directory as before, so what the first run stored is found again.
  BoxStore::instance().init(dir_.path() / "pexaro_db");
  {
    AnnouncementsController c(client_.get());
    int notified = 0;
    auto sub = c.addListener([&] { ++notified; });
    runTask(c.init());
    // init() has shown the two cached rows and then replaced them with the single fresh one, so
    // the selection moves to the row that is left.
    ASSERT_EQ(c.items().size(), 1u);
    EXPECT_EQ(c.items()[0].title, "Calendário das olimpíadas 2026");
    EXPECT_EQ(c.selected()->id, c.items()[0].id);
    EXPECT_EQ(notified, 2) << "the cached list, then the changed fresh one";
  }
  CacheService::resetForTesting();
  BoxStore::instance().resetForTesting();
  BoxStore::instance().init(dir_.path() / "pexaro_db");
  // Opened once more and read without a request: one row means that the fresh list was written
  // over the old one, so the removed row cannot come back offline.
  EXPECT_EQ(AnnouncementsService::readCache(CacheService())->size(), 1u);
  // Makes every announcement active again, as the other tests share this database.
  sql("UPDATE announcements SET is_active = 1");
}

TEST_F(ContentBackendTest, AdministratorDialogIsShownAnsweredAndNotShownAgain) {
  auto& service = AdminDialogService::instance();
  EXPECT_FALSE(runTask(service.next())) << "signed out: no dialog, no failure";
  signIn("aluno@pexaro.dev");
  // Signed in, but this account has no dialog waiting; the next one has.
  EXPECT_FALSE(runTask(service.next()));
  signIn("aluna@pexaro.dev");
  auto dialog = runTask(service.next());
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->title, "Novidade: ciclos de estudo");
  EXPECT_EQ(dialog->primary.route, "/ciclo-de-estudos");
  // Both buttons exist, but only the first leads to a route.
  ASSERT_TRUE(dialog->secondary);
  EXPECT_FALSE(dialog->secondary->route);
  runTask(service.markShown(dialog->id));
  EXPECT_TRUE(runTask(service.next())) << "shown but not answered: offered again";
  // An id the backend does not know gives false and no exception, and the real dialog stays open
  // for the answer below.
  EXPECT_FALSE(
      runTask(service.answer("00000000-0000-0000-0000-000000000000", AdminDialogChoice::primary)));
  EXPECT_TRUE(runTask(service.answer(dialog->id, AdminDialogChoice::primary)));
  // Two answers were sent by now; back() is the accepted one.
  const json& sent = wire_->rpcBodies["me_dialog_answer"].back();
  EXPECT_EQ(sent, (json{{"p_dialog_id", dialog->id},
                        {"p_choice", "primary"},
                        {"p_platform", "linux"},
                        {"p_app_version", "5.0.0+83"}}));
  // Only the answer ends the offers; being shown did not.
  EXPECT_FALSE(runTask(service.next()));
  // Forgets the answer in the shared database, so the dialog would be offered again to whoever
  // signs in next.
  sql("DELETE FROM admin_dialog_receipts");
}

}  // namespace
}  // namespace pexaro
