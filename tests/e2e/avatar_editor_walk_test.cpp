// The avatar editor through the whole app against the development backend: opened from the
// onboarding's identity step and at "/eu/avatar", a random face and its undo, a pick on every
// tab of every style, the discard question, saving (the rail and the Today header follow),
// removing, and a save that fails because the backend is gone.

#include <gtest/gtest.h>
#include <gtkmm.h>
#include <signal.h>

#include <string>

#include "backend/devbackend_process.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/router.h"
#include "core/user/avatar_builder.h"
#include "core/user/profile_backend.h"
#include "core/user/user_avatar_widget.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/user/auth/screens/auth_page.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "features/user/avatar/avatar_editor_screen.h"
#include "features/user/avatar/avatar_option_tabs.h"
#include "features/user/onboarding/controllers/onboarding_controller.h"
#include "features/user/onboarding/steps/identity_step.h"
#include "features/user/onboarding/widgets/onboarding_screen.h"
#include "support/gtk_helpers.h"

namespace pexaro::test {
namespace {

using avatar_editor::Tab;

AvatarEditorScreen& openEditor(AppRun& run) {
  AvatarEditorScreen* editor = nullptr;
  EXPECT_TRUE(run.waitFor([&] {
    editor = mappedOf<AvatarEditorScreen>(run);
    return editor && !editor->controller().loading();
  })) << "the editor did not open";
  if (!editor) throw std::runtime_error("no editor");
  EXPECT_TRUE(run.showsSoon("Editar Avatar"));
  run.settle(300);
  return *editor;
}

bool editorGone(AppRun& run) {
  return mappedOf<AvatarEditorScreen>(run) == nullptr;
}

// Taps the n-th mapped widget of that name (tiles and swatches share theirs).
bool tapNth(AppRun& run, const char* name, std::size_t n) {
  auto all = findAllWidgets(run.window(), [&](Gtk::Widget& w) {
    return w.get_mapped() && w.get_name() == name && dynamic_cast<Surface*>(&w);
  });
  if (all.size() <= n) return false;
  if (!run.tapWidget(*all[n])) return false;
  run.settle(60);
  return true;
}

void tapRemove(AppRun& run) {
  if (run.named("avatar-remove-button"))
    run.tap("avatar-remove-button");
  else
    run.tap("Remover avatar");
}

// A tab of the options, where a person finds it: once the page has scrolled past the tab bar, in
// the copy pinned over the top.
bool tapTab(AppRun& run, const std::string& label) {
  const std::string name = "avatar-tab-" + label;
  if (Gtk::Widget* pinned = run.named("avatar-options-tab-bar-pinned"))
    if (Gtk::Widget* tab = findWidget(
            *pinned, [&](Gtk::Widget& w) { return w.get_mapped() && w.get_name() == name; }))
      return run.tapWidget(*tab);
  return run.tap(name);
}

// One pick on each tab of the style shown; every pick changes the edited options.
void pickOnEveryTab(AppRun& run, AvatarEditorScreen& editor, const std::string& style) {
  auto& c = editor.controller();
  for (Tab tab : {Tab::face, Tab::hair, Tab::accessories, Tab::colors}) {
    ASSERT_TRUE(tapTab(run, avatar_editor::tabLabel(tab)));
    run.settle(150);
    EXPECT_EQ(editor.selectedTab(), tab);
    const Json before = c.currentOptions();
    const auto parts = avatar_editor::partsFor(tab, style);
    bool tiles = false, colours = false;
    for (const auto& p : parts) {
      tiles = tiles || !p.options.empty();
      colours = colours || !p.colours.empty();
    }
    if (tiles) {
      // The tiles fill from the stand-in.
      auto* page = mappedOf<AvatarTabPage>(run);
      ASSERT_TRUE(page);
      EXPECT_TRUE(run.waitFor([&] { return page->tilesWithPicture() == page->tileCount(); },
                              std::chrono::seconds(20)))
          << style << " tab " << avatar_editor::tabLabel(tab) << ": " << page->tilesWithPicture()
          << " of " << page->tileCount();
      ASSERT_TRUE(tapNth(run, "avatar-option-tile", 1));
    }
    if (colours) ASSERT_TRUE(tapNth(run, "avatar-colour-swatch", 2));
    if (tiles || colours)
      EXPECT_NE(c.currentOptions(), before) << style << " " << avatar_editor::tabLabel(tab);
    else
      EXPECT_TRUE(run.showsSoon("O estilo Lorelei é desenhado em preto e branco"));
  }
  ASSERT_TRUE(tapTab(run, "Fundo"));
  ASSERT_TRUE(tapNth(run, "avatar-colour-swatch", 6));
  EXPECT_EQ(c.config()["backgroundColor"], avatar::backgroundColors()[6]);
  ASSERT_TRUE(run.tap("avatar-shape-Quadrado"));
  EXPECT_EQ(c.currentRadius(), 0);
  ASSERT_TRUE(run.tap("avatar-shape-Arredondado"));
  EXPECT_EQ(c.currentRadius(), 20);
  EXPECT_EQ(run.shows("No servidor de desenvolvimento, os desenhos são nossos."),
            style == avatar::portraitStyle());
}

class AvatarEditorWalk : public ::testing::TestWithParam<int> {
 protected:
  AppRunOptions options() const {
    AppRunOptions o;
    o.width = GetParam();
    o.height = 860;
    o.limit = std::chrono::seconds(420);
    return o;
  }
};

TEST_P(AvatarEditorWalk, FromTheOnboardingIdentityStep) {
  DevBackendProcess backend;
  AppHome home;
  const std::string stamp = uniqueStamp();
  runApp(home, backend, "avatar", options(), [&](AppRun& run) {
    ASSERT_TRUE(run.waitForLocation("/auth"));
    ASSERT_TRUE(run.waitFor([&] { return mappedOf<AuthPage>(run) != nullptr; }));
    ASSERT_TRUE(run.tap("toggle-mode"));
    ASSERT_TRUE(run.waitFor([&] { return run.shows("Junte-se à nossa comunidade"); }));
    AuthPage* auth = mappedOf<AuthPage>(run);
    ASSERT_TRUE(run.typeInto(auth->emailField().entry(), "avatar." + stamp + "@exemplo.com.br"));
    ASSERT_TRUE(run.typeInto(auth->passwordField().entry(), "segredo123"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    ASSERT_TRUE(run.waitForLocation("/onboarding"));
    ASSERT_TRUE(run.waitFor([&] { return mappedOf<IdentityStep>(run) != nullptr; }));
    OnboardingController& oc = mappedOf<OnboardingScreen>(run)->controller();
    EXPECT_TRUE(run.showsSoon("Deixe com a sua cara. Dá para pular e fazer depois."));

    ASSERT_TRUE(run.tap("identity-edit-avatar"));
    AvatarEditorScreen& editor = openEditor(run);
    EXPECT_EQ(run.location(), "/onboarding") << "a plain page, not a route";
    auto& c = editor.controller();
    EXPECT_FALSE(c.hasChanges());
    ASSERT_TRUE(run.tap("avatar-pill-Sortear"));
    EXPECT_TRUE(c.hasChanges());
    ASSERT_TRUE(run.tap("avatar-pill-Desfazer"));
    EXPECT_FALSE(c.hasChanges());
    ASSERT_TRUE(run.tap("avatar-pill-Sortear"));
    const std::string seed = c.config()["seed"];
    run.shot("onboarding-editor");

    // Back after an edit asks first; "Continuar editando" keeps the edit.
    editor.handleBack();
    ASSERT_TRUE(run.showsSoon("Descartar alterações?"));
    ASSERT_TRUE(run.tap("Continuar editando"));
    run.settle(400);
    EXPECT_FALSE(editorGone(run));
    EXPECT_EQ(c.config()["seed"], seed);

    ASSERT_TRUE(run.tap("Salvar"));
    ASSERT_TRUE(run.waitFor([&] { return editorGone(run); })) << "the editor stays after saving";
    ASSERT_TRUE(run.waitFor([&] { return oc.data().avatarConfig.has_value(); }))
        << "the step takes the saved avatar";
    EXPECT_EQ((*oc.data().avatarConfig)["seed"], seed);
    EXPECT_TRUE(run.showsSoon("Ficou a sua cara. Dá para mudar quando quiser."));
    expectInk(run.shot("onboarding-after-save"));
  });
}

TEST_P(AvatarEditorWalk, AtItsLocationEveryStyleSaveAndRemove) {
  DevBackendProcess backend;
  AppHome home;
  const int width = GetParam();
  runApp(home, backend, "avatar", options(), [&](AppRun& run) {
    signInAs(run, "aluno@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    // The first Today visit greets with the welcome flow over the page; the student puts it
    // away before reaching for the rail.
    run.waitFor([&] { return run.shows("Bem-vindo ao Pexaro"); }, std::chrono::seconds(15));
    if (auto* host = dynamic_cast<OverlayHost*>(findWidget(run.window(), [](Gtk::Widget& w) {
          return dynamic_cast<OverlayHost*>(&w) != nullptr;
        })))
      while (host->modalCount() > 0 && host->closeTopModal())
        run.waitFor([&] { return !run.shows("Bem-vindo ao Pexaro"); }, std::chrono::seconds(10));
    const std::string uid = profile_backend::currentUserId().value_or("");
    ASSERT_FALSE(uid.empty());

    // The way in: the rail's avatar and name on wide windows, the profile's own avatar on narrow
    // ones (no rail there).
    if (width >= 1100) {
      ASSERT_TRUE(run.tap("rail-identity"));
    } else {
      run.router().go("/eu");
      ASSERT_TRUE(run.waitForLocation("/eu"));
      // The hero's avatar takes a click in its middle, as a person gives it; the hero is built
      // again as the profile loads, so it is looked up at the click.
      ASSERT_TRUE(run.waitFor([&] { return run.named("profile-hero-name") != nullptr; }));
      run.awaitLayout();
      ASSERT_TRUE(run.clickFound([&] { return run.named("hero-avatar"); }))
          << "the profile shows no avatar";
    }
    ASSERT_TRUE(run.waitForLocation("/eu/avatar"));
    if (width < 1100) {
      // The rest starts over the Today page, whose header shows the face on narrow windows.
      openEditor(run);
      run.router().back();
      ASSERT_TRUE(run.waitForLocation("/eu"));
      run.router().go("/hoje");
      ASSERT_TRUE(run.waitForLocation("/hoje"));
      run.router().push("/eu/avatar");
      ASSERT_TRUE(run.waitForLocation("/eu/avatar"));
    }
    const std::string from = "/hoje";
    AvatarEditorScreen* editor = &openEditor(run);
    auto* c = &editor->controller();
    shootWidths(run, "editor", {width},
                {"Editar Avatar", "ESTILO", "Sortear", "Desfazer", "Rosto"});
    if (width >= 1024) EXPECT_TRUE(run.shows("ASSIM ELE APARECE"));

    for (const auto& style : avatar::styles()) {
      ASSERT_TRUE(run.tap("avatar-style-" + avatar::styleLabel(style)));
      EXPECT_EQ(c->currentStyle(), style);
      pickOnEveryTab(run, *editor, style);
      run.shot("editor-" + style + "-fundo");
    }
    ASSERT_TRUE(tapTab(run, "Cabelo"));
    run.shot("editor-lorelei-cabelo");
    EXPECT_TRUE(c->hasChanges());

    // Back from the router: the question, then "Descartar" leaves with the saved avatar.
    run.router().back();
    ASSERT_TRUE(run.showsSoon("Descartar alterações?"));
    EXPECT_TRUE(run.shows("Você mexeu no avatar e ainda não salvou."));
    run.shot("editor-discard");
    ASSERT_TRUE(run.tap("Descartar"));
    ASSERT_TRUE(run.waitForLocation(from));
    ASSERT_TRUE(run.waitFor([&] { return editorGone(run); }));

    // Saving: the rail (wide) or the Today header (narrow) shows the new face.
    run.router().push("/eu/avatar");
    editor = &openEditor(run);
    c = &editor->controller();
    ASSERT_TRUE(run.tap("avatar-style-Peeps"));
    ASSERT_TRUE(run.tap("avatar-pill-Sortear"));
    const Json edited = c->config();
    ASSERT_TRUE(run.tap("Salvar"));
    ASSERT_TRUE(run.waitForLocation(from));
    const std::string expected = buildAvatarUri(edited, uid);
    EXPECT_TRUE(run.waitFor([&] {
      return findWidget(run.window(), [&](Gtk::Widget& w) {
               auto* a = dynamic_cast<UserAvatarWidget*>(&w);
               return a && w.get_mapped() && a->address() == expected;
             }) != nullptr;
    })) << "no avatar on the "
        << (width >= 700 ? "rail" : "Today header") << " shows the saved face";
    run.shot("today-after-save");

    // Removing goes back to the default.
    run.router().push("/eu/avatar");
    editor = &openEditor(run);
    EXPECT_EQ(editor->controller().config(), edited);
    tapRemove(run);
    ASSERT_TRUE(run.showsSoon("Remover avatar?"));
    EXPECT_TRUE(run.shows("Seu avatar voltará para o padrão gerado automaticamente."));
    ASSERT_TRUE(run.tap("Remover"));
    ASSERT_TRUE(run.waitForLocation(from));
    EXPECT_TRUE(run.showsSoon("Avatar removido."));
    run.shot("today-after-remove");
    const std::string fallback = buildAvatarUri(Json::object(), uid);
    EXPECT_TRUE(run.waitFor([&] {
      return findWidget(run.window(), [&](Gtk::Widget& w) {
               auto* a = dynamic_cast<UserAvatarWidget*>(&w);
               return a && w.get_mapped() && a->address() == fallback;
             }) != nullptr;
    })) << "the default avatar is back";

    // Opened by location with nothing beneath: back goes to the Today page.
    run.router().go("/eu/avatar");
    openEditor(run);
    run.router().back();
    EXPECT_TRUE(run.waitForLocation("/hoje"));
  });
}

TEST_P(AvatarEditorWalk, AFailedSaveKeepsTheEdit) {
  DevBackendProcess backend;
  AppHome home;
  runApp(home, backend, "avatar", options(), [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.router().push("/eu/avatar");
    AvatarEditorScreen& editor = openEditor(run);
    auto& c = editor.controller();
    EXPECT_EQ(c.currentStyle(), "lorelei") << "her seeded avatar";
    ASSERT_TRUE(run.tap("avatar-pill-Sortear"));
    const Json edited = c.config();
    // The backend goes away: the save is refused at the connection.
    ASSERT_EQ(::kill(backend.pid(), SIGKILL), 0);
    run.settle(300);
    ASSERT_TRUE(run.tap("Salvar"));
    EXPECT_TRUE(run.showsSoon("Erro ao salvar avatar. Tente novamente.", std::chrono::seconds(20)));
    EXPECT_FALSE(editorGone(run));
    EXPECT_EQ(run.location(), "/eu/avatar");
    EXPECT_EQ(c.config(), edited);
    EXPECT_TRUE(c.hasChanges());
    expectInk(run.shot("editor-save-failed"));
  });
}

// 1023 is the widest mobile layout, 1024 the narrowest desktop one.
TEST(AvatarEditorLayoutWalk, TheDesktopLayoutStartsAt1024) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions o;
  o.width = 1024;
  o.height = 820;
  runApp(home, backend, "avatar", o, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    run.router().push("/eu/avatar");
    openEditor(run);
    for (int width : {1024, 1023, 1024}) {
      run.resize(width, 820);
      const bool desktop = width >= 1024;
      EXPECT_TRUE(run.waitFor([&] {
        return run.named(desktop ? "avatar-editor-desktop" : "avatar-editor-mobile") != nullptr;
      })) << width;
      EXPECT_EQ(run.shows("ASSIM ELE APARECE"), desktop) << width;
      run.shot("editor-layout");
    }
    // The mobile tab bar stays pinned once the page scrolls past it.
    run.resize(1023, 820);
    // The form follows the new width on the next layout pass, not inside the resize call.
    ASSERT_TRUE(run.waitFor([&] { return run.named("avatar-editor-mobile") != nullptr; }));
    auto* mobile = dynamic_cast<Gtk::Overlay*>(run.named("avatar-editor-mobile"));
    ASSERT_TRUE(mobile);
    auto* scroll = dynamic_cast<Gtk::ScrolledWindow*>(mobile->get_child());
    ASSERT_TRUE(scroll);
    auto adj = scroll->get_vadjustment();
    ASSERT_TRUE(run.waitFor([&] { return adj->get_upper() > adj->get_page_size() + 600; }))
        << "the tab page is taller than the window: " << adj->get_upper() << " over "
        << adj->get_page_size() << ", scroller " << scroll->get_allocated_height() << " high";
    adj->set_value(adj->get_upper() - adj->get_page_size());
    EXPECT_TRUE(run.waitFor([&] { return run.named("avatar-options-tab-bar-pinned") != nullptr; }));
    run.shot("editor-pinned-tabs");
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, AvatarEditorWalk, ::testing::Values(1280, 600),
                         [](const auto& info) { return "w" + std::to_string(info.param); });

}  // namespace
}  // namespace pexaro::test
