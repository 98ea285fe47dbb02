// The public olympiad pages through the whole app against the development backend: a visitor
// opens the catalog, searches, picks an area, pulls to refresh, opens an olympiad, sees the
// sign-up pill and then the promotion (a dialog on wide windows, a sheet on narrow ones) and
// follows it to the start route; a signed-in student sees neither; with the backend stopped the
// pages come from disk.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backend/devbackend_process.h"
#include "core/router/router.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/pull_to_refresh.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/screens/olympiads/olympiad_detail_screen.h"
#include "features/screens/olympiads/olympiads_screen.h"
#include "features/screens/olympiads/widgets/auth_promo_overlay.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

OlympiadsScreen& olyOpenCatalog(AppRun& run) {
  run.router().go("/olimpiadas");
  EXPECT_TRUE(run.waitForLocation("/olimpiadas"));
  OlympiadsScreen* screen = nullptr;
  EXPECT_TRUE(run.waitFor(
      [&] {
        screen = mappedOf<OlympiadsScreen>(run);
        return screen && !screen->controller().loading();
      },
      std::chrono::seconds(20)));
  if (!screen) throw std::runtime_error("no catalog");
  run.settle(300);
  return *screen;
}

OlympiadDetailScreen& olyOpenDetail(AppRun& run, const std::string& slug, bool push = false) {
  if (push)
    run.router().push("/olimpiadas/" + slug);
  else
    run.router().go("/olimpiadas/" + slug);
  EXPECT_TRUE(run.waitForLocation("/olimpiadas/" + slug));
  OlympiadDetailScreen* screen = nullptr;
  EXPECT_TRUE(run.waitFor(
      [&] {
        screen = mappedOf<OlympiadDetailScreen>(run);
        return screen && screen->controller().slug() == slug && !screen->controller().loading();
      },
      std::chrono::seconds(20)));
  if (!screen) throw std::runtime_error("no detail page");
  run.settle(300);
  return *screen;
}

std::vector<std::string> olyShownSlugs(OlympiadsScreen& s) {
  std::vector<std::string> out;
  for (const auto& o : s.controller().filtered()) out.push_back(o.slug);
  return out;
}

bool olyModalOpen(AppRun& run, const char* name) {
  return run.named(name) != nullptr;
}

TEST(OlympiadsWalk, VisitorBrowsesAndIsInvitedToSignUp) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "olympiads", options, [&](AppRun& run) {
    run.router();
    // The promotion's 10 s start at the latest here.
    const auto beforeCatalog = std::chrono::steady_clock::now();
    OlympiadsScreen& catalog = olyOpenCatalog(run);
    const auto& all = catalog.controller().all();
    ASSERT_GE(all.size(), 28u);
    EXPECT_FALSE(catalog.controller().error());
    EXPECT_TRUE(run.showsSoon("Conheça as competições disponíveis"));
    EXPECT_TRUE(run.showsSoon(std::to_string(all.size()) + " disponíveis"));
    EXPECT_TRUE(run.showsSoon("Olimpíada Brasileira de Matemática das Escolas Públicas"));
    EXPECT_EQ(run.named("olympiads-back"), nullptr) << "nothing beneath the first page";

    // The pill comes after 800 ms; the promotion not yet.
    AuthPromoOverlay& promo = catalog.promo();
    ASSERT_TRUE(
        run.waitFor([&] { return promo.schedule().pillShown(); }, std::chrono::seconds(20)));
    // A machine slow enough to take 10 s to get here has rightly opened it already (the
    // schedule's own times are checked on a fake clock in olympiads_promo_test).
    if (std::chrono::steady_clock::now() - beforeCatalog < std::chrono::seconds(9))
      EXPECT_FALSE(promo.schedule().promoOpen());
    run.settle(700);
    EXPECT_TRUE(run.showsSoon("Entrar no Pexaro"));
    expectInk(run.shot("catalog"));

    // After 10 s the promotion opens by itself: a dialog at 1280.
    ASSERT_TRUE(
        run.waitFor([&] { return promo.schedule().promoOpen(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(run.waitFor([&] { return olyModalOpen(run, "promo-dialog"); }));
    run.settle(500);
    EXPECT_TRUE(run.showsSoon("COM UMA CONTA GRÁTIS"));
    EXPECT_TRUE(run.showsSoon("Questões de olimpíadas reais com gabarito"));
    expectInk(run.shot("promo-dialog"));
    ASSERT_TRUE(run.tap("promo-close"));
    ASSERT_TRUE(run.waitFor([&] { return !promo.schedule().promoOpen(); }));
    run.settle(400);
    shootWidths(run, "catalog", {600}, {"Olimpíadas", "Entrar no Pexaro", "OBMEP"});
    run.resize(1280, 820);

    // Search and area.
    ASSERT_TRUE(run.typeInto(catalog.searchField(), "obm"));
    run.settle(200);
    EXPECT_EQ(olyShownSlugs(catalog), (std::vector<std::string>{"obmep", "obmep-nivel-a", "obm"}));
    ASSERT_TRUE(run.typeInto(catalog.searchField(), "fisica"));
    run.settle(150);
    EXPECT_TRUE(olyShownSlugs(catalog).empty());
    EXPECT_TRUE(run.showsSoon("Nenhuma olimpíada encontrada"));
    EXPECT_TRUE(run.showsSoon("0 disponíveis"));
    expectInk(run.shot("catalog-empty"));
    ASSERT_TRUE(run.tap("olympiads-search-clear"));
    run.settle(200);
    EXPECT_EQ(olyShownSlugs(catalog).size(), all.size());
    ASSERT_TRUE(run.tap("olympiads-chip:Física"));
    run.settle(250);
    EXPECT_EQ(olyShownSlugs(catalog), (std::vector<std::string>{"obf", "obfep", "opf"}));
    ASSERT_TRUE(run.typeInto(catalog.searchField(), "paulista"));
    run.settle(200);
    EXPECT_EQ(olyShownSlugs(catalog), (std::vector<std::string>{"opf"}));
    EXPECT_TRUE(run.showsSoon("1 disponível"));
    ASSERT_TRUE(run.typeInto(catalog.searchField(), ""));
    run.settle(200);
    expectInk(run.shot("catalog-physics"));

    // Pull to refresh: the list stays and comes back refreshed, the area kept.
    PullToRefresh* pull = catalog.pull();
    ASSERT_TRUE(pull);
    pull->pullBy(160);
    pull->release();
    EXPECT_TRUE(run.waitFor([&] { return pull->refreshCount() >= 1; }, std::chrono::seconds(20)));
    EXPECT_TRUE(
        run.waitFor([&] { return !catalog.controller().loading(); }, std::chrono::seconds(20)));
    run.settle(400);
    EXPECT_EQ(catalog.controller().selectedArea(), std::optional<std::string>("Física"));
    EXPECT_EQ(olyShownSlugs(catalog).size(), 3u);
    ASSERT_TRUE(run.tap("olympiads-chip:Todas"));
    run.settle(200);

    // Closing it kept the pill, which opens it again.
    ASSERT_TRUE(run.tap("promo-pill"));
    ASSERT_TRUE(run.waitFor([&] { return olyModalOpen(run, "promo-dialog"); }));
    run.settle(400);
    ASSERT_TRUE(run.tap("Criar conta grátis"));
    ASSERT_TRUE(run.waitFor([&] {
      const std::string at = run.location();
      return at == "/presentation" || at == "/auth";
    }));

    // The detail page: desktop from 1024, the narrow layout below.
    run.resize(1280, 820);
    OlympiadDetailScreen& obmep = olyOpenDetail(run, "obmep");
    ASSERT_TRUE(obmep.controller().olympiad());
    // The page learns the window's width once it is in it, and rebuilds on the next turn.
    EXPECT_TRUE(run.waitFor([&] { return obmep.desktopLayout(); }));
    EXPECT_TRUE(run.showsSoon("é uma competição independente, sem vínculo com o"));
    EXPECT_TRUE(run.showsSoon("Ver todas as olimpíadas"));
    EXPECT_TRUE(run.showsSoon("ÁREA"));
    shootWidths(run, "detail-obmep", {1280, 1024}, {"OBMEP", "Site oficial", "Fases"});
    run.resize(1023, 820);
    ASSERT_TRUE(run.waitFor([&] { return !obmep.desktopLayout(); }));
    EXPECT_EQ(obmep.controller().olympiad()->slug, "obmep") << "no reload across 1024";
    shootWidths(run, "detail-obmep", {1023, 600}, {"OBMEP", "Acessar site oficial de OBMEP"});

    // Narrow, the hero behind the collapsing header moves up a quarter as fast as the page while
    // the header collapses (its first 154 px), and with the page after that.
    {
      auto* scroll = dynamic_cast<Gtk::ScrolledWindow*>(run.named("olympiad-scroll"));
      Gtk::Widget* name = run.named("olympiad-short-name");
      ASSERT_TRUE(scroll && name);
      auto nameY = [&] {
        int x = 0, y = 0;
        name->translate_coordinates(run.window(), 0, 0, x, y);
        return y;
      };
      const int rest = nameY();
      auto adj = scroll->get_vadjustment();
      ASSERT_TRUE(run.wheelAt(*scroll, 100, 500, 1));
      ASSERT_TRUE(run.waitFor([&] {
        const double v = adj->get_value();
        return v > 0 && std::abs(rest - nameY() - (v - 0.75 * std::min(v, 154.0))) <= 1.5;
      })) << "moved "
          << rest - nameY() << " for " << adj->get_value();
      EXPECT_LT(rest - nameY(), adj->get_value()) << "slower than the page";
      run.shot("detail-obmep-parallax");
      ASSERT_TRUE(run.wheelAt(*scroll, 100, 500, -3));
      ASSERT_TRUE(run.waitFor([&] { return adj->get_value() == 0 && nameY() == rest; }));
    }

    // Within the cooldown the page gets the pill and no promotion; the pill opens the sheet.
    AuthPromoOverlay& detailPromo = obmep.promo();
    ASSERT_TRUE(run.waitFor([&] { return detailPromo.schedule().pillShown(); }));
    run.settle(10500);
    EXPECT_FALSE(detailPromo.schedule().promoOpen());
    run.resize(600, 820);
    ASSERT_TRUE(run.tap("promo-pill"));
    ASSERT_TRUE(run.waitFor([&] { return olyModalOpen(run, "promo-sheet"); }));
    run.settle(600);
    EXPECT_TRUE(run.showsSoon("Streak diário e ranking entre estudantes"));
    expectInk(run.shot("promo-sheet"));
    ASSERT_TRUE(run.tap("Já tenho conta, entrar"));
    ASSERT_TRUE(run.waitFor([&] {
      const std::string at = run.location();
      return at == "/presentation" || at == "/auth";
    }));

    // An olympiad without an area or a description of its own, and the refusals.
    OlympiadDetailScreen& onhb = olyOpenDetail(run, "onhb");
    EXPECT_FALSE(onhb.controller().olympiad()->area);
    // Its texts can be selected and copied, in both layouts: a right click on the full name
    // opens the label's own menu with its copy entry.
    auto selectsName = [&] {
      const std::string name = onhb.controller().olympiad()->name;
      auto* label = dynamic_cast<Gtk::Label*>(findWidget(run.window(), [&](Gtk::Widget& w) {
        auto* l = dynamic_cast<Gtk::Label*>(&w);
        return l && l->get_mapped() && l->get_text() == name;
      }));
      if (!label) return ::testing::AssertionFailure() << "no label shows " << name;
      if (!label->get_selectable()) return ::testing::AssertionFailure() << name << " is fixed";
      if (!run.clickAt(*label, 6, label->get_allocated_height() / 2.0, 3))
        return ::testing::AssertionFailure() << "no right click";
      auto menuShown = [] {
        GList* windows = gtk_window_list_toplevels();
        bool shown = false;
        for (GList* l = windows; l && !shown; l = l->next) {
          auto* w = Glib::wrap(GTK_WIDGET(l->data));
          shown = w->get_mapped() && findWidget(*w, [](Gtk::Widget& x) {
                    return x.get_mapped() && dynamic_cast<Gtk::Menu*>(&x);
                  });
        }
        g_list_free(windows);
        return shown;
      };
      if (!run.waitFor(menuShown)) return ::testing::AssertionFailure() << "no copy menu";
      run.pressKey(GDK_KEY_Escape);
      run.waitFor([&] { return !menuShown(); });
      return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(selectsName());
    expectInk(run.shot("detail-onhb"));
    run.resize(1280, 820);
    run.settle(300);
    EXPECT_TRUE(run.showsSoon("—"));
    EXPECT_TRUE(selectsName());
    expectInk(run.shot("detail-onhb"));
    OlympiadDetailScreen& missing = olyOpenDetail(run, "OBMEP");
    EXPECT_EQ(missing.controller().error(),
              std::optional<std::string>("Olimpíada não encontrada."));
    EXPECT_TRUE(run.showsSoon("Tentar novamente"));
    expectInk(run.shot("detail-not-found"));
    // The back control goes to the catalog when nothing is beneath.
    ASSERT_TRUE(run.tap("olympiad-back"));
    EXPECT_TRUE(run.waitForLocation("/olimpiadas"));
  });
}

TEST(OlympiadsWalk, SignedInStudentSeesNoInvitation) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(200);
  runApp(home, backend, "olympiads-student", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    // The Today page's event rows and the palette now reach these pages.
    EXPECT_TRUE(run.router().resolve("/olimpiadas/oba", {}).error.empty());
    EXPECT_TRUE(run.router().resolve("/olimpiadas", {}).error.empty());
    run.router().push("/olimpiadas");
    ASSERT_TRUE(run.waitForLocation("/olimpiadas"));
    OlympiadsScreen* catalog = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      catalog = mappedOf<OlympiadsScreen>(run);
      return catalog && !catalog->controller().loading();
    }));
    EXPECT_TRUE(catalog->promo().schedule().loggedIn());
    run.settle(1500);
    EXPECT_FALSE(run.shows("Entrar no Pexaro"));
    EXPECT_TRUE(run.waitFor([&] { return run.named("olympiads-back") != nullptr; }))
        << "pushed over Today";
    expectInk(run.shot("student-catalog"));
    ASSERT_TRUE(run.tap("olympiad-card:oba"));
    ASSERT_TRUE(run.waitForLocation("/olimpiadas/oba"));
    OlympiadDetailScreen* oba = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      oba = mappedOf<OlympiadDetailScreen>(run);
      return oba && !oba->controller().loading();
    }));
    ASSERT_TRUE(oba->controller().olympiad());
    EXPECT_TRUE(oba->promo().schedule().loggedIn());
    run.settle(11000);
    EXPECT_FALSE(oba->promo().schedule().promoOpen());
    EXPECT_FALSE(run.shows("Entrar no Pexaro"));
    expectInk(run.shot("student-detail"));
    // Back returns to the catalog with its state.
    ASSERT_TRUE(run.tap("olympiad-back"));
    ASSERT_TRUE(run.waitForLocation("/olimpiadas"));
  });
}

TEST(OlympiadsWalk, OfflineThePagesComeFromDisk) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "olympiads-online", {}, [&](AppRun& run) {
    run.router();
    OlympiadsScreen& catalog = olyOpenCatalog(run);
    ASSERT_GE(catalog.controller().all().size(), 28u);
    OlympiadDetailScreen& obi = olyOpenDetail(run, "obi");
    ASSERT_TRUE(obi.controller().olympiad());
  });
  backend.stop();
  AppRunOptions options;
  options.width = 600;
  runApp(home, backend, "olympiads-offline", options, [&](AppRun& run) {
    run.router();
    OlympiadsScreen& catalog = olyOpenCatalog(run);
    EXPECT_GE(catalog.controller().all().size(), 28u) << "the stored catalog";
    EXPECT_FALSE(catalog.controller().error());
    expectInk(run.shot("offline-catalog"));
    OlympiadDetailScreen& obi = olyOpenDetail(run, "obi");
    ASSERT_TRUE(obi.controller().olympiad()) << "the stored page";
    EXPECT_TRUE(run.showsSoon("OBI"));
    expectInk(run.shot("offline-detail"));
    // Never opened: nothing stored, so the page says it could not load and offers a retry.
    OlympiadDetailScreen& obf = olyOpenDetail(run, "obf");
    EXPECT_EQ(obf.controller().error(),
              std::optional<std::string>("Não foi possível carregar os detalhes."));
    EXPECT_TRUE(run.showsSoon("Tentar novamente"));
    expectInk(run.shot("offline-detail-missing"));
  });
}

}  // namespace
}  // namespace pexaro::test
