// The settings through the whole app against the development backend: every page of the wide
// form and the narrow list, the stored switches, sound previews, ranking visibility (the League
// boards follow), the support e-mail, the licences, the debug unlock, sign-out and deletion.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/devbackend_process.h"
#include "core/utils/debug_unlock.h"
#include "core/utils/open_url_launcher.h"
#include "core/utils/study_day.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/snapshot_fade.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/pages/home/adaptive_navigation.h"
#include "features/pages/home/custom_navigation_rail.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/screens/ai/services/ai_chat_service.h"
#include "features/user/settings/screens/config_screen.h"
#include "features/user/settings/screens/profile_update_screen.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

// The desktop's link opener: records what it was asked to open.
class RecordingUrls : public UrlSystem {
 public:
  // The test body holds the same list and reads it long after this object has been handed to
  // `setUrlSystem`, so it is shared rather than owned here.
  explicit RecordingUrls(std::shared_ptr<std::vector<std::string>> links)
      : links_(std::move(links)) {}
  // Answers yes whatever the address, so an opener that declines is not among the cases walked
  // here.
  Task<bool> canLaunch(std::string) override { co_return true; }
  // Opens nothing. The order of calls is kept, which lets a test tell the latest link by `back()`
  // and count how many were asked for.
  Task<void> launch(std::string url) override {
    links_->push_back(url);
    co_return;
  }

 private:
  std::shared_ptr<std::vector<std::string>> links_;
};

// Returns the first settings screen that is mapped, or null. A screen that exists but is not on
// display is passed over, so callers can poll this until the page is really showing.
ConfigScreen* shownSettings(AppRun& run) {
  return dynamic_cast<ConfigScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<ConfigScreen*>(&w) != nullptr;
  }));
}

// The settings opened from the side rail (the shared step), once their screen has loaded.
ConfigScreen* openConfig(AppRun& run, const std::string& email) {
  openSettings(run, email);
  ConfigScreen* screen = nullptr;
  // The search runs again on each poll because the screen may not exist at first. On a timeout the
  // expectation fails but the function still returns what the last poll found, null included, so
  // callers assert on the result.
  EXPECT_TRUE(run.waitFor([&] {
    screen = shownSettings(run);
    return screen && !screen->controller().isLoading();
  }));
  return screen;
}

// Flips a settings switch with a click, as a person does.
bool flip(AppRun& run, const std::string& title) {
  Gtk::Widget* sw = nullptr;
  // The first wait has its own ten-second limit and gives false when no switch has that title. The
  // title is part of the widget's name, so it must match the visible text exactly, accents
  // included.
  if (!run.waitFor([&] { return (sw = run.named("config-switch:" + title)) != nullptr; },
                   std::chrono::seconds(10)))
    return false;
  // The row has to be brought into view and laid out first: the click point below is worked out
  // from the allocated size.
  run.reveal(*sw);
  run.awaitLayout();
  // Taken before the click, since success means a change from this value. The function therefore
  // toggles and never sets a given state; callers check the resulting state themselves.
  const bool before = static_cast<Gtk::Switch*>(sw)->get_active();
  // The middle of the switch: one allocated 48 by 24 is clicked at 24, 12.
  if (!run.clickAt(*sw, sw->get_allocated_width() / 2.0, sw->get_allocated_height() / 2.0))
    return false;
  // Looked up by name again instead of reusing `sw`, so the check still holds if the change made
  // the page rebuild its rows.
  return run.waitFor([&] {
    auto* now = run.named("config-switch:" + title);
    return now && static_cast<Gtk::Switch*>(now)->get_active() != before;
  });
}

// Works only in the desktop form, where the sidebar rows exist, so tests wait for `desktopForm()`
// before the first call. A failed tap returns at once without waiting for the page.
bool openPage(AppRun& run, ConfigScreen& screen, const std::string& label, ConfigPage page) {
  if (!run.tap("config-sidebar:" + label)) return false;
  return run.waitFor([&] { return screen.page() == page && run.shows(label); });
}

// The steps build on one another. The weekly recap turned off on the wide page is read again in
// the narrow list, and sign-out comes last because it ends the session the other steps need.
TEST(SettingsWalk, WidePagesSwitchesSupportAndNarrowList) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(400);
  // Null until `beforeStart` has run, so it may be read only inside the run.
  std::shared_ptr<std::vector<std::string>> sounds;
  auto links = std::make_shared<std::vector<std::string>>();
  // The recorders replace the real sound output and link opener before the app starts. The
  // captures are references to locals of the test, which outlive `runApp`.
  options.beforeStart = [&] {
    sounds = recordSoundEffects();
    setUrlSystem(std::make_shared<RecordingUrls>(links));
  };
  // A failed `ASSERT` returns from this lambda only: the remaining steps are skipped, while
  // `runApp` still gets control back.
  runApp(home, backend, "settings-wide", options, [&](AppRun& run) {
    ConfigScreen* screen = openConfig(run, "aluna@pexaro.dev");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(run.waitFor([&] { return screen->desktopForm(); }));
    auto* sidebar = run.named("config-sidebar");
    ASSERT_TRUE(sidebar);
    // Laid out on a later frame than the form switch when the machine is busy.
    EXPECT_TRUE(run.waitFor([&] { return sidebar->get_allocated_width() == 260; }))
        << sidebar->get_allocated_width();
    // A change starts a wait of seven days, the figure the deletion test sees right after changing
    // a name. Three days in, 7 - 3 leaves 4.
    EXPECT_TRUE(run.showsSoon("4 dias")) << "aluna changed her username three days ago";
    EXPECT_TRUE(run.showsSoon("Voltar para @aluna.sp"));
    EXPECT_TRUE(run.showsSoon("03/2009"));
    shootWidths(run, "settings-account", {1280},
                {"INFORMAÇÕES", "aluna@pexaro.dev", "Login via", "E-mail", "ZONA DE PERIGO",
                 "Excluir conta", "Sair da conta"});

    // Notifications: the account page fades out under it; a switch moved is stored under its
    // key.
    auto* fade = dynamic_cast<SnapshotFade*>(run.named("config-page-fade"));
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->duration(), std::chrono::milliseconds(200));
    // Shared with the tick callback by value, so the flag stays valid for as long as the callback
    // exists.
    auto faded = std::make_shared<bool>(false);
    // The fade lasts 200 ms and could fall between two polls, so it is sampled on each frame
    // instead. The callback has to be in place before the page changes; returning true keeps it
    // running until it is removed.
    const guint watch =
        fade->add_tick_callback([fade, faded](const Glib::RefPtr<Gdk::FrameClock>&) {
          // Set once and never cleared, so a single frame with the cover visible is enough, even
          // if the fade is over when the flag is read.
          if (fade->coverNow() > 0) *faded = true;
          return true;
        });
    ASSERT_TRUE(openPage(run, *screen, "Notificações", ConfigPage::notifications));
    EXPECT_TRUE(run.waitFor([&] { return *faded; })) << "the old page vanished at once";
    fade->remove_tick_callback(watch);
    EXPECT_TRUE(run.showsSoon("LEMBRETES INTELIGENTES"));
    ASSERT_TRUE(flip(run, "Resumo semanal"));
    // The file is read afresh on each poll because the write may come after the switch has moved.
    // Requiring false also proves the switch began on, as `flip` only promises a change.
    EXPECT_TRUE(run.waitFor([&] {
      auto prefs = readPreferencesFile(home.preferencesFile());
      return prefs.contains("config_weekly_recap_enabled") &&
             prefs["config_weekly_recap_enabled"] == false;
    })) << "the weekly recap switch was not stored";
    run.shot("settings-notifications");

    // Sounds: all off leaves the master row alone; a tap on a group row plays its sample.
    ASSERT_TRUE(openPage(run, *screen, "Som e Mídia", ConfigPage::soundMedia));
    EXPECT_TRUE(run.showsSoon("Acerto e erro"));
    ASSERT_TRUE(flip(run, "Efeitos sonoros"));
    EXPECT_TRUE(run.showsSoon("O app fica em silêncio total"));
    EXPECT_TRUE(run.waitFor([&] { return !run.shows("Acerto e erro"); }));
    run.shot("settings-sound-off");
    // Back on, because the group rows tapped next are gone while the master switch is off.
    ASSERT_TRUE(flip(run, "Efeitos sonoros"));
    EXPECT_TRUE(run.showsSoon("Contagem regressiva"));
    // Drops whatever the earlier taps and switches recorded, so the first entry afterwards belongs
    // to the tap on the row.
    sounds->clear();
    ASSERT_TRUE(run.tap("Conquistas"));
    EXPECT_TRUE(run.waitFor([&] { return !sounds->empty(); })) << "no sample played";
    // The guard is needed because the failed `EXPECT` above does not stop the test, and `front()`
    // on an empty list is undefined.
    if (!sounds->empty()) EXPECT_NE(sounds->front().find("triumph"), std::string::npos);
    run.shot("settings-sound");

    // Privacy. She allowed the tutor one action in the chat earlier.
    auto ai = std::shared_ptr<AiChatService>(AiChatService::create());
    // The grant is a coroutine, so it needs the main loop to finish. It is waited for before the
    // page opens, so the permission is already there when the page loads its list.
    auto granted = launch(ai->grantPermission("timer.start"));
    ASSERT_TRUE(run.waitFor([&] { return granted.done(); }));
    ASSERT_TRUE(openPage(run, *screen, "Privacidade", ConfigPage::privacy));
    EXPECT_TRUE(run.showsSoon("Usar meu contexto"));
    EXPECT_TRUE(run.showsSoon("Permissão concedida"));
    run.shot("settings-ai");
    ASSERT_TRUE(flip(run, "Usar meu contexto"));
    // `flip` has already seen the switch go off. The pause gives a refused save time to turn it
    // back on, which the next check would catch.
    run.settle(300);
    EXPECT_FALSE(
        static_cast<Gtk::Switch*>(run.named("config-switch:Usar meu contexto"))->get_active())
        << "the save was refused";
    ASSERT_TRUE(run.tap("ai-permission:timer.start"));
    EXPECT_TRUE(run.waitFor([&] { return !run.shows("Permissão concedida"); }));
    // Ranking visibility: off and on again reach the profile row.
    ASSERT_TRUE(flip(run, "Aparecer em rankings"));
    // The fallback is the opposite of the wanted value, here and in the check for the way back. A
    // row without the field thus counts as not yet changed, and the wait goes on.
    EXPECT_TRUE(run.waitFor([&] {
      auto rows = run.select("user_profiles", {{"username", "aluna"}});
      return rows.is_array() && !rows.empty() && rows[0].value("show_in_rankings", true) == false;
    })) << "the visibility did not reach the backend";
    run.shot("settings-privacy");
    ASSERT_TRUE(flip(run, "Aparecer em rankings"));
    EXPECT_TRUE(run.waitFor([&] {
      auto rows = run.select("user_profiles", {{"username", "aluna"}});
      return rows.is_array() && !rows.empty() && rows[0].value("show_in_rankings", false) == true;
    }));

    // Support: the checks, then the e-mail handed to the desktop.
    ASSERT_TRUE(openPage(run, *screen, "Suporte", ConfigPage::support));
    ASSERT_TRUE(run.tap("Contatar suporte"));
    ASSERT_TRUE(run.showsSoon("Nos conte o que aconteceu"));
    // Sent with nothing filled in: both messages must appear together, one for the subject and one
    // for the text.
    ASSERT_TRUE(run.tap("support-send"));
    EXPECT_TRUE(run.showsSoon("Selecione um assunto"));
    EXPECT_TRUE(run.showsSoon("Escreva sua mensagem"));
    run.shot("settings-support-errors");
    ASSERT_TRUE(run.tap("support-subject:Dúvida"));
    ASSERT_TRUE(run.type("support-message", "Como mudo a meta & o estado?"));
    // Recording starts before the tap, because a toast may come and go between two polls.
    auto toast = run.recordShown("Abrindo seu app de e-mail...");
    ASSERT_TRUE(run.tap("support-send"));
    EXPECT_TRUE(run.sawSoon(*toast));
    // Exactly one link also shows that the earlier attempt with the empty form opened nothing. It
    // must hold before `front()` is read.
    ASSERT_EQ(links->size(), 1u);
    // `rfind` with position 0 matches only at the start, so this is a prefix test. `%5B`, `%5D`
    // and `%20` are the brackets and the space of "[Pexaro] D"; the prefix stops before the
    // accented letter of the subject.
    EXPECT_EQ(links->front().rfind("mailto:suporte@pexaro.com.br?subject=%5BPexaro%5D%20D", 0), 0u)
        << links->front();
    // The ampersand is the telling character: left as it is, it would end the body field of the
    // mailto address and cut the message short. Here it must arrive as `%26`, and the question
    // mark as `%3F`.
    EXPECT_NE(links->front().find("Como%20mudo%20a%20meta%20%26%20o%20estado%3F"),
              std::string::npos)
        << links->front();

    // About: licences, the web pages, five quick taps on the version.
    ASSERT_TRUE(openPage(run, *screen, "Sobre", ConfigPage::about));
    ASSERT_TRUE(run.tap("Termos de uso"));
    // The e-mail was the first entry, so the terms page makes two.
    EXPECT_TRUE(run.waitFor([&] { return links->size() == 2; }));
    if (links->size() == 2) EXPECT_EQ(links->back(), "https://pexaro.com.br/termos");
    ASSERT_TRUE(run.tap("Licenças de código aberto"));
    EXPECT_TRUE(run.showsSoon("Roboto"));
    run.shot("settings-licences");
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    EXPECT_TRUE(run.waitFor([&] { return !run.shows("Roboto"); }));
    // Checked before the taps, so that the value seen after them can only come from the taps.
    EXPECT_FALSE(DebugUnlock::unlocked().value());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(run.tap("Versão do app"));
    EXPECT_TRUE(run.waitFor([&] { return DebugUnlock::unlocked().value(); }));
    run.shot("settings-about");

    // 1023: the narrower sidebar; 599: the one list.
    run.resize(1023, 820);
    // The sidebar was 260 wide in the first window and is 220 at this width. It is looked up again
    // on each poll, as the resize may rebuild it.
    EXPECT_TRUE(run.waitFor([&] {
      auto* bar = run.named("config-sidebar");
      return bar && bar->get_allocated_width() == 220;
    }));
    run.shot("settings-1023");
    // 599 is the first width below the desktop form, which the other tests still find at 600.
    run.resize(599, 900);
    ASSERT_TRUE(run.waitFor([&] { return !screen->desktopForm() && run.named("config-list"); }));
    shootWidths(run, "settings-narrow", {599},
                {"Configurações", "CONTA", "NOTIFICAÇÕES", "LEMBRETES INTELIGENTES"}, 900);
    // The switch moved on the wide page shows its stored value here too.
    auto* recap = run.named("config-switch:Resumo semanal");
    ASSERT_TRUE(recap);
    EXPECT_FALSE(static_cast<Gtk::Switch*>(recap)->get_active());
    // Below 700 the support opens as a bottom sheet with the subject list.
    ASSERT_TRUE(run.tap("Contatar suporte"));
    EXPECT_TRUE(run.waitFor([&] { return run.named("support-subject") != nullptr; }));
    EXPECT_TRUE(run.showsSoon("Será enviado para suporte@pexaro.com.br"));
    run.shot("settings-support-sheet");
    ASSERT_TRUE(run.pressKey(GDK_KEY_Escape));
    EXPECT_TRUE(run.waitFor([&] { return !run.named("support-subject"); }));
    // Sign-out from the list's own row.
    ASSERT_TRUE(run.tap("Encerrar sessão e voltar ao login"));
    ASSERT_TRUE(run.showsSoon("Tem certeza que deseja sair?"));
    run.shot("settings-logout");
    ASSERT_TRUE(run.tap("Sair"));
    EXPECT_TRUE(run.waitForLocation("/auth"));
  });
}

// Waits in three steps: the route, the mapped screen, then the end of its loading, since the
// choices are pre-filled from the loaded profile. The pointer belongs to this visit only; a later
// visit has to call this again.
ProfileUpdateScreen* openUpdate(AppRun& run, const std::string& row) {
  EXPECT_TRUE(run.tap("academic-row:" + row));
  EXPECT_TRUE(run.waitForLocation("/config/update-profile"));
  ProfileUpdateScreen* update = nullptr;
  EXPECT_TRUE(run.waitFor([&] {
    update = dynamic_cast<ProfileUpdateScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
      return w.get_mapped() && dynamic_cast<ProfileUpdateScreen*>(&w) != nullptr;
    }));
    return update && !update->loading();
  })) << "the update did not load";
  return update;
}

// Reads the stored value from the backend, not from the screen. With no row the result is empty,
// so a comparison fails with a readable value instead of indexing an empty array.
std::string alunaDailyTime(AppRun& run) {
  auto rows = run.select("user_profiles", {{"username", "aluna"}});
  return rows.is_array() && !rows.empty() ? rows[0].value("daily_time", "") : "";
}

// One value is followed through three states: "60+" as seeded, "2+" chosen and saved, then "30-60"
// chosen and dropped by closing.
TEST(SettingsWalk, AcademicProfileDailyGoalThroughTheWizard) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "settings-academic", options, [&](AppRun& run) {
    ConfigScreen* screen = openConfig(run, "aluna@pexaro.dev");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(run.waitFor([&] { return screen->desktopForm(); }));
    ASSERT_TRUE(openPage(run, *screen, "Perfil Acadêmico", ConfigPage::metrics));
    EXPECT_TRUE(run.showsSoon("Intensivo, 1 a 2 horas por dia"));
    EXPECT_TRUE(run.showsSoon("OBMEP, OBF e OBQ"));
    EXPECT_TRUE(run.showsSoon("Já competi: já fiz prova de olimpíada"));
    run.settle(400);  // the card's cross-fade over the progress mark
    run.shot("settings-academic");

    // The daily goal through the wizard, saved: the whole profile goes back with it.
    ProfileUpdateScreen* update = openUpdate(run, "Meta diária");
    ASSERT_TRUE(update);
    EXPECT_EQ(update->controller().data().dailyTime, std::string("60+")) << "pre-filled";
    EXPECT_TRUE(run.showsSoon("Salvar"));
    ASSERT_TRUE(run.tap("Alto rendimento"));
    EXPECT_TRUE(run.waitFor([&] { return update->controller().data().dailyTime == "2+"; }));
    run.shot("settings-update-daily");
    auto saved = run.recordShown("Perfil atualizado!");
    ASSERT_TRUE(run.tap("Salvar"));
    EXPECT_TRUE(run.sawSoon(*saved));
    EXPECT_TRUE(run.waitForLocation("/config"));
    EXPECT_TRUE(run.showsSoon("Alto rendimento, Mais de 2 horas por dia"))
        << "the section loads again after a saved update";
    // Read once without waiting: the toast, the return to the settings and the reloaded section
    // have all been seen by now.
    EXPECT_EQ(alunaDailyTime(run), "2+");
    auto profile = run.select("user_profiles", {{"username", "aluna"}});
    ASSERT_TRUE(profile.is_array() && !profile.empty());
    EXPECT_EQ(profile[0].value("name", ""), "Aluna Demo") << "the name goes back as loaded";
    // The preferences are keyed by user id, not username, so the id comes from the profile row
    // just read. The three rows are the OBMEP, OBF and OBQ shown on the card.
    auto olympiads =
        run.select("user_olympiad_preferences", {{"user_id", profile[0].value("user_id", "")}});
    EXPECT_EQ(olympiads.size(), 3u) << "the olympiads go back with it";
    EXPECT_TRUE(run.showsSoon("OBMEP, OBF e OBQ"));
    run.shot("settings-academic-saved");

    // At 600 the wizard's narrow frame; closing without saving keeps the old value.
    run.resize(600, 900);
    ASSERT_TRUE(run.waitFor([&] { return screen->desktopForm() && run.shows("Meta diária"); }));
    update = openUpdate(run, "Meta diária");
    ASSERT_TRUE(update);
    ASSERT_TRUE(run.tap("Treino"));
    // This changes only the wizard's own copy. It has to be seen there first, or closing would
    // prove nothing about an edit being dropped.
    EXPECT_TRUE(run.waitFor([&] { return update->controller().data().dailyTime == "30-60"; }));
    run.shot("settings-update-daily-600");
    ASSERT_TRUE(run.tap("onboarding-close"));
    EXPECT_TRUE(run.waitForLocation("/config"));
    EXPECT_TRUE(run.showsSoon("Alto rendimento, Mais de 2 horas por dia"));
    // A write that must not happen cannot be waited for, so a late one is given 300 ms to show
    // before the value is read.
    run.settle(300);
    EXPECT_EQ(alunaDailyTime(run), "2+") << "closing saved nothing";

    // Below 600 the academic profile sits in the one list, under the birth date.
    run.resize(599, 900);
    ASSERT_TRUE(run.waitFor([&] { return !screen->desktopForm() && run.named("config-list"); }));
    auto* section = run.named("academic-profile-section");
    ASSERT_TRUE(section);
    run.reveal(*section);
    EXPECT_TRUE(run.showsSoon("Atualizar tudo"));
    run.shot("settings-academic-narrow");
  });
}

// Uses the other seeded account, with a backend of its own, so the loss of the account touches no
// other test. The deletion comes last, after the username and birth date edits.
TEST(SettingsWalk, DeletingTheAccountNeedsTheTypedWord) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "settings-delete", options, [&](AppRun& run) {
    ConfigScreen* screen = openConfig(run, "aluno@pexaro.dev");
    ASSERT_TRUE(screen);
    // A new username: checked as it is typed, changed, then the week's wait and the way back.
    ASSERT_TRUE(run.type("username-field", "Aluno.Novo"));
    // While the check is under way the mark is a spinner. Any other widget under that name is the
    // answer, and the form is submitted only after it.
    ASSERT_TRUE(run.waitFor([&] {
      auto* mark = run.named("username-availability");
      return mark && !dynamic_cast<ArcSpinner*>(mark);
    })) << "no availability answer";
    auto changed = run.recordShown("Username alterado para @aluno.novo!");
    ASSERT_TRUE(run.tap("username-submit"));
    EXPECT_TRUE(run.sawSoon(*changed));
    EXPECT_TRUE(run.showsSoon("Voltar para @aluno"));
    EXPECT_TRUE(run.showsSoon("7 dias"));
    EXPECT_FALSE(run.named("username-field")) << "no form during the cooldown";
    run.shot("settings-username-changed");
    // The way back works during the wait. Afterwards the offer points the other way, and "aluno"
    // is again the name in use, which the last check of this test depends on.
    ASSERT_TRUE(run.tap("Voltar para @aluno"));
    EXPECT_TRUE(run.showsSoon("Voltar para @aluno.novo"));
    EXPECT_TRUE(run.showsSoon("@aluno"));

    // The birth month, within the backend's rules: the seed makes him fifteen, born in August.
    const CivilDateTime today = StudyDay::now();
    // Fifteen years have passed since his birth year only from August on. In May 2030 he is still
    // fifteen if born in August 2014, so 16 is taken off; in September 2030 it is 2030 - 15 =
    // 2015.
    const std::string born = std::to_string(today.year - (today.month >= 8 ? 15 : 16));
    EXPECT_TRUE(run.showsSoon("08/" + born));
    ASSERT_TRUE(run.tap("birth-date-toggle"));
    {
      // Month and year split the row 3 to 2.
      ASSERT_TRUE(run.waitFor([&] { return run.named("birth-month") && run.named("birth-year"); }));
      run.settle(200);
      const int m = run.named("birth-month")->get_allocated_width();
      const int y = run.named("birth-year")->get_allocated_width();
      // Each width is counted with 5 added, half of the 10 between the two fields. With 235 and
      // 155 this gives 240 / 400 = 0.6, the 3 to 2 split; the tolerance absorbs rounding to whole
      // pixels.
      EXPECT_NEAR(double(m + 5) / double(m + y + 10), 0.6, 0.01) << m << " and " << y;
    }
    ASSERT_TRUE(run.tap("birth-month"));
    ASSERT_TRUE(run.tap("Julho"));
    run.shot("settings-birth-date");
    auto saved = run.recordShown("Data de nascimento atualizada.");
    ASSERT_TRUE(run.tap("birth-date-save"));
    EXPECT_TRUE(run.sawSoon(*saved));
    // Only the month was picked, so the year must come through the save unchanged.
    EXPECT_TRUE(run.showsSoon("07/" + born));
    ASSERT_TRUE(run.tap("Remove permanentemente sua conta e todos os dados"));
    ASSERT_TRUE(run.showsSoon("Excluir conta?"));
    ASSERT_TRUE(run.tap("Sim, continuar"));
    ASSERT_TRUE(run.showsSoon("Para confirmar, escreva a palavra:"));
    // A wrong word keeps the button off.
    ASSERT_TRUE(run.type("delete-confirmation-field", "excluir tudo"));
    // The tap reports success even though the button is off; the proof is that the dialog is still
    // there after the pause.
    ASSERT_TRUE(run.tap("delete-confirmation-confirm"));
    run.settle(300);
    EXPECT_TRUE(run.shows("Para confirmar, escreva a palavra:"));
    // Spaces around the word and a capital letter are accepted.
    ASSERT_TRUE(run.type("delete-confirmation-field", " Excluir "));
    run.shot("settings-delete-typed");
    ASSERT_TRUE(run.tap("delete-confirmation-confirm"));
    EXPECT_TRUE(run.waitForLocation("/auth"));
    // The account is gone: its password no longer signs in.
    auto reply = devRpc(run.backend(), "check_username_available", {{"p_username", "aluno"}});
    EXPECT_TRUE(reply.value("available", false)) << reply.dump();
  });
}

// Labels of `scope` whose text reaches past the window's right edge: a page cut at the side.
// Text inside a sideways scroller may run on.
std::vector<std::string> cutAtTheRight(AppRun& run, Gtk::Widget& scope) {
  // One pixel of slack for rounding: in a 600-wide window the limit is 601, so a label ending at
  // 601 passes and one ending at 602 is reported.
  const int right = run.window().get_allocated_width() + 1;
  std::vector<std::string> out;
  // A GTK widget that has not been given its size yet reports a width of 1, so such labels are
  // left out along with the unmapped ones.
  for (Gtk::Widget* w : test::findAllWidgets(scope, [](Gtk::Widget& x) {
         return x.get_mapped() && dynamic_cast<Gtk::Label*>(&x) && x.get_allocated_width() > 1;
       })) {
    bool sideways = false;
    // Goes up through all the ancestors, because the scroller may be several containers away, and
    // stops at the first that scrolls sideways. A scroller that only moves up and down does not
    // excuse the label.
    for (Gtk::Widget* a = w->get_parent(); a && !sideways; a = a->get_parent())
      if (auto* sc = dynamic_cast<Gtk::ScrolledWindow*>(a)) {
        Gtk::PolicyType h, v;
        sc->get_policy(h, v);
        sideways = h != Gtk::POLICY_NEVER && h != Gtk::POLICY_EXTERNAL;
      }
    if (sideways) continue;
    auto* label = static_cast<Gtk::Label*>(w);
    int x = 0, y = 0;
    // Gives the label's left edge in window coordinates. It fails when the two have no common
    // place on screen, and such a label is skipped.
    if (!w->translate_coordinates(run.window(), 0, 0, x, y)) continue;
    // A label narrower than its one line of text shows it clipped.
    PangoRectangle logical;
    pango_layout_get_pixel_extents(label->get_layout()->gobj(), nullptr, &logical);
    // Labels that wrap or end in an ellipsis adapt to their width, so they are exempt. For the
    // others, text 102 wide in a label of 100 counts as clipped, while 101 still passes.
    const bool clipped = !label->get_line_wrap() &&
                         label->get_ellipsize() == Pango::ELLIPSIZE_NONE &&
                         logical.width > w->get_allocated_width() + 1;
    if (x + w->get_allocated_width() > right || clipped) out.push_back(label->get_text());
  }
  return out;
}

// On a 600-wide window the Me tab's own bar is the way into the settings; the page fits that
// window, and a 360-wide one.
// The app bar's back control of the page on top.
bool goBack(AppRun& run) {
  // The control goes by one of two names depending on the page. Pages lower in the stack may keep
  // their own, so only a mapped one is tapped; null means none is on display.
  return run.tapFound([&]() -> Gtk::Widget* {
    for (const char* name : {"app-bar-voltar", "app-bar-back"})
      for (Gtk::Widget* w : run.allNamed(name))
        if (w->get_mapped()) return w;
    return nullptr;
  });
}

TEST(SettingsWalk, TheNarrowMeBarLeadsToSettingsThatFitTheWindow) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.width = 600;
  options.height = 820;
  options.limit = std::chrono::seconds(240);
  runApp(home, backend, "settings-narrow-entry", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    // Passes both when the bar does not exist and when it exists unmapped.
    EXPECT_FALSE(run.named("shell-me-bar") && run.named("shell-me-bar")->get_mapped())
        << "only the Me tab has the bar";
    ASSERT_TRUE(tapShellTab(run, "Você"));
    ASSERT_TRUE(run.waitForLocation("/eu"));
    // Being mapped is not enough, as the bar fades in: the picture and the tap wait until it is
    // practically opaque.
    ASSERT_TRUE(run.waitFor([&] {
      Gtk::Widget* edit = run.named("shell-me-edit");
      return edit && edit->get_mapped() && edit->get_opacity() > 0.99;
    }));
    run.settle(300);
    expectInk(run.shot("settings-narrow-me-bar"));
    ASSERT_TRUE(run.tap("shell-me-settings"));
    ASSERT_TRUE(run.waitForLocation("/config"));
    ConfigScreen* screen = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      screen = shownSettings(run);
      return screen && !screen->controller().isLoading();
    }));
    EXPECT_TRUE(run.showsSoon("ZONA DE PERIGO"));
    // At 600 the desktop form: every page of the sidebar fits beside it.
    ASSERT_TRUE(run.waitFor([&] { return screen->desktopForm(); }));
    // The account page is the one shown on opening, so it comes last: going to it is then a real
    // change of page, and the width checks that follow run on it.
    const std::pair<const char*, ConfigPage> pages[] = {{"Perfil Acadêmico", ConfigPage::metrics},
                                                        {"Notificações", ConfigPage::notifications},
                                                        {"Som e Mídia", ConfigPage::soundMedia},
                                                        {"Privacidade", ConfigPage::privacy},
                                                        {"Suporte", ConfigPage::support},
                                                        {"Sobre", ConfigPage::about},
                                                        {"Conta", ConfigPage::account}};
    for (const auto& [label, page] : pages) {
      SCOPED_TRACE(label);
      ASSERT_TRUE(openPage(run, *screen, label, page));
      ASSERT_TRUE(run.awaitLayout());
      // Longer than the 200 ms page fade, so the new page is measured and pictured without the old
      // one over it.
      run.settle(300);
      // Compared with an empty list rather than tested for emptiness, so a failure prints the
      // texts that were cut.
      EXPECT_EQ(cutAtTheRight(run, *screen), std::vector<std::string>{});
      if (page == ConfigPage::metrics) run.shot("settings-page-600-academic");
    }
    for (int width : {600, 360}) {
      SCOPED_TRACE(width);
      run.resize(width, 820);
      // A resize is only a request to the window system, so the new width is waited for before
      // anything is measured.
      ASSERT_TRUE(run.waitFor([&] { return run.window().get_allocated_width() == width; }));
      ASSERT_TRUE(run.awaitLayout());
      run.settle(300);
      EXPECT_EQ(cutAtTheRight(run, *screen), std::vector<std::string>{});
      expectInk(run.shot("settings-page-" + std::to_string(width)));
    }
    // The edit action leads to the profile editor.
    run.resize(600, 820);
    ASSERT_TRUE(run.awaitLayout());
    ASSERT_TRUE(goBack(run));
    ASSERT_TRUE(run.waitForLocation("/eu"));
    ASSERT_TRUE(run.tap("shell-me-edit"));
    EXPECT_TRUE(run.waitForLocation("/eu/edit"));
  });
}

// A new name is on the side rail as soon as it is saved: the rail follows the profile service.
TEST(SettingsWalk, ANewNameReachesTheSideRail) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(240);
  runApp(home, backend, "settings-new-name", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    CustomNavigationRail* rail = nullptr;
    // The rail exists before the profile has arrived, so a name that is not empty is the sign that
    // it is ready.
    ASSERT_TRUE(run.waitFor([&] {
      auto* shell =
          dynamic_cast<MainNavigationScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
            return dynamic_cast<MainNavigationScreen*>(&w) != nullptr;
          }));
      rail = shell ? &shell->navigation().extendedRail() : nullptr;
      return rail && rail->get_mapped() && !rail->shownName().empty();
    }));
    const std::string before = rail->shownName();
    ASSERT_TRUE(tapShellTab(run, "Você"));
    ASSERT_TRUE(run.waitForLocation("/eu"));
    ASSERT_TRUE(run.tap("Editar perfil"));
    ASSERT_TRUE(run.waitForLocation("/eu/edit"));
    // The name is in the second group, "Sobre".
    ASSERT_TRUE(run.tapFound([&]() -> Gtk::Widget* {
      // The tabs share one name and are told apart by position, the second being index 1. With
      // fewer than two mapped there is nothing to tap yet.
      std::vector<Gtk::Widget*> tabs;
      for (Gtk::Widget* w : run.allNamed("profile-edit-tab"))
        if (w->get_mapped()) tabs.push_back(w);
      return tabs.size() > 1 ? tabs[1] : nullptr;
    }));
    ASSERT_TRUE(run.type("profile-edit-name", "Ana Clara Souza"));
    ASSERT_TRUE(run.tap("profile-edit-change-name"));
    // Checked while the editor is still open, so the rail has to follow the save itself and not a
    // later reload on going back. The longer limit leaves room for the save on a busy machine.
    EXPECT_TRUE(run.waitFor([&] { return rail->shownName() == "Ana Clara Souza"; },
                            std::chrono::seconds(20)))
        << "the rail still shows " << rail->shownName() << " (was " << before << ")";
    ASSERT_TRUE(goBack(run));
    ASSERT_TRUE(run.waitForLocation("/eu"));
    EXPECT_TRUE(run.showsSoon("Ana Clara Souza"));
    run.settle(300);
    expectInk(run.shot("settings-new-name-rail"));
  });
}

}  // namespace
}  // namespace pexaro::test
