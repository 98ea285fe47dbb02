// The League tab through the whole app against the development backend: aluna's boards on every
// scope and period, the keys S, G and R, the state choice, "Ver mais", her private league with
// its code copied and shared, and the narrow page with its jump bar and pull to refresh.

#include <gdk/gdkkeysyms.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "backend/devbackend_process.h"
#include "core/services/cache_service.h"
#include "core/supabase/supabase_client.h"
#include "core/user/league_skin.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/lazy_list.h"
#include "e2e/app_run.h"
#include "e2e/e2e_checks.h"
#include "features/pages/liga/services/ranking_service.h"
#include "features/pages/liga/widgets/liga_screen.h"
#include "features/pages/study/br_state_picker.h"
#include "features/pages/today/widgets/today_kit.h"
#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/screens/profile_screens.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"

namespace pexaro::test {
namespace {

// Looks the widget tree over at the moment of the call and returns null when no League screen is
// mapped. The mapped test skips a screen that exists but is not on show. Tests that leave the tab
// and come back call it again instead of keeping the old pointer.
LigaScreen* shownLiga(AppRun& run) {
  return dynamic_cast<LigaScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
    return w.get_mapped() && dynamic_cast<LigaScreen*>(&w) != nullptr;
  }));
}

// The board on show has arrived and the page shows the snapshot it came in.
bool boardShown(LigaScreen* liga) {
  // No screen or no page yet counts as "not yet", so this can be polled while the tab is still
  // being built.
  if (!liga || !liga->page()) return false;
  // Two snapshots are compared: the controller's, which changes first, and the one the page was
  // last drawn from.
  const LigaSnapshot s = liga->controller().snapshot();
  const LigaSnapshot& shown = liga->page()->snapshot();
  // Entries are compared by number, not by content, and neither the tier nor the league is
  // compared. A step that goes from one tier or private league to another has to check those
  // itself.
  return !s.loading && s.board && shown.board && !shown.loading &&
         shown.board->entries.size() == s.board->entries.size() && shown.scope == s.scope &&
         shown.period == s.period && shown.stateCode == s.stateCode;
}

// Signs in, opens the tab and waits for its first board. It returns a pointer, and gtest's ASSERT
// macros work only in functions returning void, so failures here are recorded with EXPECT and the
// run goes on. A result that is not null proves only that a screen was found.
LigaScreen* openLiga(AppRun& run) {
  signInAs(run, "aluna@pexaro.dev");
  EXPECT_TRUE(run.waitForLocation("/hoje"));
  EXPECT_TRUE(tapShellTab(run, "Liga"));
  EXPECT_TRUE(run.waitForLocation("/liga"));
  LigaScreen* liga = nullptr;
  EXPECT_TRUE(run.waitFor(
      [&] {
        // Looked up again on each poll, so the pointer returned is the one the last poll found.
        liga = shownLiga(run);
        return boardShown(liga) && liga->controller().snapshot().summary;
      },
      std::chrono::seconds(30)));
  return liga;
}

// One long visit in which later steps lean on earlier ones: the board must be back on the week
// before the reload, the league renamed midway is deleted under its new name, and the closing
// invitation to create a league appears only after she has left or deleted both of hers.
TEST(LigaWalk, WideBoardsScopesKeysStateAndPrivateLeague) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "liga-wide", options, [&](AppRun& run) {
    LigaScreen* liga = openLiga(run);
    ASSERT_TRUE(liga);
    ASSERT_TRUE(run.waitFor([&] { return liga->page() && liga->wide(); }));
    // She has a state of her own: the tab opens on its board.
    EXPECT_EQ(liga->controller().snapshot().scope, LigaScope::estadual);
    // The scope asked for is tested together with boardShown in these waits. Right after a tap the
    // old board still satisfies boardShown alone, and the wait would end too early.
    ASSERT_TRUE(run.tap("liga-scope-nacional"));
    ASSERT_TRUE(run.waitFor([&] {
      return liga->controller().snapshot().scope == LigaScope::nacional && boardShown(liga);
    }));
    // Taken straight after boardShown held, so the board in it can be dereferenced below.
    const LigaSnapshot first = liga->controller().snapshot();
    ASSERT_EQ(first.period, LigaPeriod::week);
    EXPECT_GE(first.board->entries.size(), 3u) << "the podium has its three";
    EXPECT_TRUE(run.showsSoon("Liga"));
    EXPECT_TRUE(run.showsSoon("Todos os alunos do Brasil"));
    EXPECT_TRUE(run.showsSoon("Minhas ligas"));
    EXPECT_TRUE(run.waitFor([&] { return run.named("liga-podium") != nullptr; }));
    EXPECT_TRUE(run.waitFor([&] { return run.named("liga-me-card") != nullptr; }));
    EXPECT_TRUE(run.showsSoon("Fecha em"));
    run.settle(400);
    expectInk(run.shot("liga-week"));

    // G and S switch the period; a held key counts once.
    ASSERT_TRUE(run.pressKey(GDK_KEY_g));
    // The week's board is still up when the key has just been pressed; checking the period is what
    // makes this wait for the new one.
    ASSERT_TRUE(run.waitFor([&] {
      return liga->controller().snapshot().period == LigaPeriod::all && boardShown(liga);
    }));
    EXPECT_TRUE(run.showsSoon("DESDE O COMEÇO"));
    EXPECT_TRUE(run.showsSoon("XP TOTAL"));
    run.settle(300);
    expectInk(run.shot("liga-all"));
    ASSERT_TRUE(run.pressKey(GDK_KEY_s));
    ASSERT_TRUE(run.waitFor([&] {
      return liga->controller().snapshot().period == LigaPeriod::week && boardShown(liga);
    }));
    EXPECT_TRUE(run.showsSoon("SEMANA DE "));

    // R twice: the second one waits its turn.
    ASSERT_TRUE(run.pressKey(GDK_KEY_r));
    // The forced reload has landed once its board's next refresh is counted down.
    ASSERT_TRUE(run.waitFor(
        [&] {
          // The scope and period named here have to be those of the board on show, which is why S
          // brought the week back before R was pressed.
          return RankingService::instance().secondsUntilRefresh("nacional", "week", std::nullopt) >
                     0 &&
                 boardShown(liga);
        },
        std::chrono::seconds(30)));
    // Pressed while the countdown is still above zero, so the answer is the waiting message. Once
    // the window had run out, the key would reload the board instead.
    ASSERT_TRUE(run.pressKey(GDK_KEY_r));
    EXPECT_TRUE(run.showsSoon("para atualizar.", std::chrono::seconds(30)));

    // Each scope.
    struct Stop {
      const char* chip;
      LigaScope scope;
      const char* shot;
    };
    // The state scope comes last because its control is looked for right after the loop.
    for (const Stop& stop : {Stop{"liga-scope-liga", LigaScope::liga, "liga-tier"},
                             Stop{"liga-scope-amigos", LigaScope::amigos, "liga-friends"},
                             Stop{"liga-scope-estadual", LigaScope::estadual, "liga-state"}}) {
      ASSERT_TRUE(run.tap(stop.chip)) << stop.chip;
      ASSERT_TRUE(run.waitFor([&] {
        const LigaSnapshot s = liga->controller().snapshot();
        // Looser than boardShown: the scope must match on both sides and loading must be over, but
        // no board is required.
        return s.scope == stop.scope && !s.loading &&
               liga->page()->snapshot().scope == stop.scope && !liga->page()->snapshot().loading;
      })) << stop.chip;
      run.settle(300);
      expectInk(run.shot(stop.shot));
    }
    EXPECT_TRUE(run.waitFor([&] { return run.named("liga-state-control") != nullptr; }));

    // The ladder from the tier scope: another tier's board.
    ASSERT_TRUE(run.tap("liga-scope-liga"));
    ASSERT_TRUE(run.waitFor([&] {
      return liga->controller().snapshot().scope == LigaScope::liga && boardShown(liga);
    }));
    ASSERT_TRUE(run.tap("liga-tier-control"));
    ASSERT_TRUE(run.showsSoon("A Liga é o seu nível"));
    EXPECT_TRUE(run.showsSoon("Onde todo mundo começa"));
    run.settle(300);
    expectInk(run.shot("liga-ladder"));
    // The ladder's tiles share one widget name, so the label tells them apart. The finder returns
    // null when no tile with that label is there.
    ASSERT_TRUE(run.tapFound([&]() -> Gtk::Widget* {
      for (Gtk::Widget* w : run.allNamed("liga-ladder-tile")) {
        auto* p = dynamic_cast<TodayPressable*>(w);
        if (p && p->label() && *p->label() == "Liga Diamante") return w;
      }
      return nullptr;
    }));
    // Liga Diamante is tier 4 in the same numbering that makes Ouro 2. The tier is tested on the
    // controller and on the page because boardShown does not look at it, and the previous tier's
    // board would pass.
    ASSERT_TRUE(run.waitFor([&] {
      const LigaSnapshot s = liga->controller().snapshot();
      return s.tier == 4 && !s.loading && liga->page()->snapshot().tier == 4;
    }));
    EXPECT_TRUE(run.showsSoon("Liga Diamante"));
    // Back to the state scope, where the control that opens the picker belongs.
    ASSERT_TRUE(run.tap("liga-scope-estadual"));
    ASSERT_TRUE(run.waitFor([&] {
      return liga->controller().snapshot().scope == LigaScope::estadual && boardShown(liga);
    }));

    // Another state through the picker.
    const auto own = liga->controller().snapshot().myState;
    ASSERT_TRUE(run.tap("liga-state-control"));
    ASSERT_TRUE(run.showsSoon("Selecionar estado"));
    BrStatePickerBody* body = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      body = dynamic_cast<BrStatePickerBody*>(findWidget(run.window(), [](Gtk::Widget& w) {
        return w.get_mapped() && dynamic_cast<BrStatePickerBody*>(&w) != nullptr;
      }));
      return body != nullptr;
    }));
    // Picks a state that differs from hers. If her own is SP, "rio de janeiro" is typed and RJ
    // awaited; if it is RJ, "bahia" is typed and BA awaited. With no state of her own it is RJ as
    // well.
    const std::string other = own && *own == "RJ" ? "bahia" : "rio de janeiro";
    ASSERT_TRUE(run.typeInto(body->search(), other));
    // Return is pressed only once the search is down to a single state, so there is no doubt about
    // which one it takes.
    ASSERT_TRUE(run.waitFor([&] { return body->shownCodes().size() == 1; }));
    ASSERT_TRUE(run.pressKey(GDK_KEY_Return));
    const std::string code = own && *own == "RJ" ? "BA" : "RJ";
    ASSERT_TRUE(run.waitFor([&] {
      const LigaSnapshot s = liga->controller().snapshot();
      // The code is compared with the state chosen, since the board of her own state would satisfy
      // boardShown by itself.
      return s.stateCode == code && boardShown(liga);
    }));
    // The notice compares the board's state with hers, so it is expected only when she has one.
    if (own) EXPECT_TRUE(run.showsSoon("Você não é deste estado"));
    run.settle(300);
    expectInk(run.shot("liga-other-state"));

    ASSERT_TRUE(run.tap("liga-scope-nacional"));
    ASSERT_TRUE(run.waitFor([&] {
      return liga->controller().snapshot().scope == LigaScope::nacional && boardShown(liga);
    }));

    // Her own league: the owner's header with the code, copied and shared.
    ASSERT_TRUE(run.tapFound([&]() -> Gtk::Widget* {
      for (Gtk::Widget* w : run.allNamed("liga-league-tile")) {
        auto* p = dynamic_cast<TodayPressable*>(w);
        if (p && p->label() && *p->label() == "3º ano B") return w;
      }
      return nullptr;
    }));
    // The name is checked because boardShown would accept another league's board of the same size.
    ASSERT_TRUE(run.waitFor([&] {
      const LigaSnapshot s = liga->controller().snapshot();
      return s.scope == LigaScope::privada && s.league && s.league->name == "3º ano B" &&
             !s.loading && liga->page()->snapshot().league;
    }));
    EXPECT_TRUE(run.showsSoon("CÓDIGO DE ENTRADA"));
    EXPECT_TRUE(run.showsSoon("você é o dono"));
    EXPECT_FALSE(run.named("liga-load-more")) << "a private board loads no further pages";
    run.settle(300);
    expectInk(run.shot("liga-private"));
    ASSERT_TRUE(run.tap("liga-copy-code"));
    EXPECT_TRUE(run.showsSoon("Código copiado."));
    // Kept in the form the label shows, since both clipboard checks below look for exactly this
    // text.
    const std::string codeLabel = liga->controller().snapshot().league->codeLabel();
    // Polled, because the message and the clipboard's new content need not arrive in the same turn
    // of the main loop.
    EXPECT_TRUE(run.waitFor([&] {
      auto text = Gtk::Clipboard::get()->wait_for_text();
      return text == codeLabel;
    }));
    ASSERT_TRUE(run.tap("liga-share-code"));
    EXPECT_TRUE(run.showsSoon("Convite copiado."));
    EXPECT_TRUE(run.waitFor([&] {
      const std::string text = Gtk::Clipboard::get()->wait_for_text();
      // A find result of 0 means the text begins with the invitation; the code may stand anywhere
      // in it.
      return text.find("Entra na minha liga \"3º ano B\"") == 0 &&
             text.find(codeLabel) != std::string::npos;
    }));

    // The owner renames her league, gives it a new code and removes a member.
    auto leagueShown = [&](const std::string& name) {
      return run.waitFor([&] {
        const LigaSnapshot s = liga->controller().snapshot();
        return s.league && s.league->name == name && !s.loading &&
               liga->page()->snapshot().league && liga->page()->snapshot().league->name == name;
      });
    };
    ASSERT_TRUE(run.tap("liga-manage-league"));
    ASSERT_TRUE(run.showsSoon("Gerenciar liga"));
    // Null when the widget is missing or is not an entry, and the assertion below then ends the
    // test before it is dereferenced.
    auto* rename = dynamic_cast<Gtk::Entry*>(run.named("liga-rename"));
    ASSERT_TRUE(rename);
    run.settle(300);
    expectInk(run.shot("liga-manage"));
    // The typed text has to replace the old name, not follow it: leagueShown waits for exactly
    // "Terceirão B".
    ASSERT_TRUE(run.typeInto(*rename, "Terceirão B"));
    ASSERT_TRUE(run.tap("liga-rename-save"));
    ASSERT_TRUE(leagueShown("Terceirão B"));
    // Saving closes the sheet by itself. It has to be gone before the manage button is tapped
    // again, or the next lookups could find the old sheet's widgets.
    EXPECT_TRUE(run.waitFor([&] { return !run.named("liga-manage"); }));

    ASSERT_TRUE(run.tap("liga-manage-league"));
    ASSERT_TRUE(run.showsSoon("Gerenciar liga"));
    auto* shownCode = dynamic_cast<Gtk::Label*>(run.named("liga-manage-code"));
    ASSERT_TRUE(shownCode);
    // A copy of the text, so it keeps the old code when the label changes.
    const std::string oldCode = shownCode->get_text();
    ASSERT_TRUE(run.tap("liga-rotate-code"));
    ASSERT_TRUE(run.showsSoon("Trocar o código?"));
    ASSERT_TRUE(run.tap("liga-confirm-ok"));
    EXPECT_TRUE(run.showsSoon("Código novo gerado.", std::chrono::seconds(10)));
    EXPECT_TRUE(run.waitFor([&] {
      // The label is looked up again on each poll instead of reusing shownCode, which may no
      // longer be the one on show. An empty label would also differ from the old code, so it is
      // ruled out separately.
      auto* l = dynamic_cast<Gtk::Label*>(run.named("liga-manage-code"));
      return l && !l->get_text().empty() && l->get_text() != oldCode;
    })) << "the code box follows the new code";
    // Unlike a rename, a new code leaves the sheet open, so it is closed by hand here.
    run.pressKey(GDK_KEY_Escape);
    EXPECT_TRUE(run.waitFor([&] { return !run.named("liga-manage"); }));

    // Counted before the removal, as the number to compare with afterwards.
    const size_t members = liga->controller().snapshot().board->entries.size();
    ASSERT_TRUE(run.tap("liga-member-menu-button"));
    ASSERT_TRUE(run.showsSoon("Remover da liga"));
    ASSERT_TRUE(run.tap("liga-member-remove"));
    ASSERT_TRUE(run.showsSoon("A pessoa sai da liga."));
    ASSERT_TRUE(run.tap("liga-confirm-ok"));
    EXPECT_TRUE(run.showsSoon("Membro removido.", std::chrono::seconds(10)));
    EXPECT_TRUE(run.waitFor([&] {
      const LigaSnapshot s = liga->controller().snapshot();
      // One entry fewer than before: from four members, three must remain. Adding on the left
      // avoids subtracting from an unsigned count, which would wrap at zero.
      return s.board && !s.loading && s.board->entries.size() + 1 == members;
    }));

    // The other league: a member sees no code.
    ASSERT_TRUE(run.tapFound([&]() -> Gtk::Widget* {
      for (Gtk::Widget* w : run.allNamed("liga-league-tile")) {
        auto* p = dynamic_cast<TodayPressable*>(w);
        if (p && p->label() && *p->label() == "Cursinho Exatas") return w;
      }
      return nullptr;
    }));
    ASSERT_TRUE(run.waitFor([&] {
      const LigaSnapshot s = liga->controller().snapshot();
      return s.league && s.league->name == "Cursinho Exatas" && !s.loading &&
             liga->page()->snapshot().league &&
             liga->page()->snapshot().league->name == "Cursinho Exatas";
    }));
    // Waited for, since the owner's header with its code may still be up for a moment after the
    // switch.
    EXPECT_TRUE(run.waitFor([&] { return !run.named("liga-code-box"); }));
    run.settle(300);
    expectInk(run.shot("liga-member"));

    // A member leaves; the owner deletes her league for everyone.
    ASSERT_TRUE(run.tap("liga-manage-league"));
    ASSERT_TRUE(run.showsSoon("Opções da liga"));
    // The sheet's title is already showing, so the delete button's absence is not just a sheet
    // that has yet to open.
    EXPECT_FALSE(run.named("liga-delete"));
    ASSERT_TRUE(run.tap("liga-leave"));
    ASSERT_TRUE(run.showsSoon("Sair da liga?"));
    ASSERT_TRUE(run.tap("liga-confirm-ok"));
    // Reads her list of leagues from the controller, not the tiles, so the answer does not depend
    // on what the panel has drawn.
    auto hasLeague = [&](const std::string& name) {
      for (const auto& l : liga->controller().snapshot().myLeagues)
        if (l.name == name) return true;
      return false;
    };
    EXPECT_TRUE(run.waitFor([&] { return !hasLeague("Cursinho Exatas"); }));
    // The tile is searched for under the new name, so finding it also shows that the rename
    // reached the list.
    ASSERT_TRUE(run.tapFound([&]() -> Gtk::Widget* {
      for (Gtk::Widget* w : run.allNamed("liga-league-tile")) {
        auto* p = dynamic_cast<TodayPressable*>(w);
        if (p && p->label() && *p->label() == "Terceirão B") return w;
      }
      return nullptr;
    }));
    ASSERT_TRUE(leagueShown("Terceirão B"));
    ASSERT_TRUE(run.tap("liga-manage-league"));
    ASSERT_TRUE(run.showsSoon("Gerenciar liga"));
    ASSERT_TRUE(run.tap("liga-delete"));
    ASSERT_TRUE(run.showsSoon("Isso não tem volta."));
    ASSERT_TRUE(run.tap("liga-confirm-ok"));
    EXPECT_TRUE(run.waitFor([&] { return !hasLeague("Terceirão B"); }));
    EXPECT_TRUE(run.showsSoon("Crie uma liga para a sua turma"));

    // The page's own width decides: 980 of it is wide, 979 narrow.
    for (int available : {979, 980}) {
      // The first guess is that the window is 92 pixels wider than the page: for 979 it is set to
      // 1072 and then to 1071.
      run.resize(available + 93, 820);
      run.settle(300);
      run.resize(available + 92, 820);
      for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(run.waitFor([&] { return liga->get_allocated_width() > 1; }));
        if (liga->get_allocated_width() == available) break;
        // Corrects the guess by what the page really got. If 979 is wanted and the page measures
        // 975, the window grows by 4; the layout must then settle before the width is read again.
        // Up to three corrections are made.
        run.resize(run.width() + available - liga->get_allocated_width(), 820);
        run.awaitLayout();
      }
      ASSERT_EQ(liga->get_allocated_width(), available);
      ASSERT_TRUE(run.waitFor([&] { return liga->page() && liga->wide() == (available >= 980); }))
          << available;
      run.settle(400);
      expectInk(run.shot(fmt::format("liga-page-{}", available)));
    }
  });
}

// Today's league card reads her board and leads to the tab; the tab and her profile name one
// league and one week of XP, and past Sunday night in Brasília the week starts again.
TEST(LigaWalk, TodaysBoardHerProfileAndTheWeeksEnd) {
  // The backend belongs to this test alone, which matters here because its clock is moved past the
  // week's end.
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(300);
  runApp(home, backend, "liga-week-end", options, [&](AppRun& run) {
    signInAs(run, "aluna@pexaro.dev");
    ASSERT_TRUE(run.waitForLocation("/hoje"));
    ASSERT_TRUE(run.waitFor([&] { return run.named("today-league-card") != nullptr; },
                            std::chrono::seconds(30)));
    EXPECT_TRUE(run.showsSoon("º lugar"));
    run.settle(300);
    expectInk(run.shot("liga-today-card"));

    ASSERT_TRUE(tapShellTab(run, "Liga"));
    ASSERT_TRUE(run.waitForLocation("/liga"));
    LigaScreen* liga = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] {
          liga = shownLiga(run);
          // The summary is required on the page's own snapshot, since that is the copy
          // dereferenced below.
          return boardShown(liga) && liga->page()->snapshot().summary;
        },
        std::chrono::seconds(30)));
    ASSERT_TRUE(run.tap("liga-scope-nacional"));
    ASSERT_TRUE(run.waitFor([&] {
      return liga->controller().snapshot().scope == LigaScope::nacional && boardShown(liga);
    }));
    // A copy, not a reference: the page's snapshot changes with later loads, and these figures are
    // compared again after the profile and after the week's end.
    const LeagueSummary before = *liga->page()->snapshot().summary;
    ASSERT_EQ(before.tier, 2) << "her level is Ouro's, and so is her league";
    // She must be short of the next tier, or the line about the way to Platina would have nothing
    // to count.
    ASSERT_TRUE(before.nextTierFloor && before.xp < *before.nextTierFloor);
    // More than zero now, so that the zero after the week's end shows a real reset.
    ASSERT_GT(before.weekXp, 0);
    EXPECT_TRUE(run.showsSoon("Liga Ouro"));
    EXPECT_TRUE(run.showsSoon("para a Liga Platina"));
    run.settle(400);
    expectInk(run.shot("liga-before-week-end"));

    // Her profile: the same league on the hero and the same week's XP.
    ASSERT_TRUE(tapShellTab(run, "Você"));
    ASSERT_TRUE(run.waitForLocation("/eu"));
    ProfileScreen* profile = nullptr;
    ASSERT_TRUE(run.waitFor(
        [&] {
          profile = dynamic_cast<ProfileScreen*>(findWidget(run.window(), [](Gtk::Widget& w) {
            return w.get_mapped() && dynamic_cast<ProfileScreen*>(&w) != nullptr;
          }));
          // The showcase has to be there and loading over, because the checks below read the week
          // and the level straight from it.
          return profile && profile->layout() && profile->controller().showcase &&
                 !profile->controller().loading;
        },
        std::chrono::seconds(30)));
    ASSERT_TRUE(profile->controller().showcase->week);
    EXPECT_EQ(profile->controller().showcase->week->xp, before.weekXp);
    // The profile carries a level, not a tier. It is turned into one and cast to the summary's
    // numbering, in which Ouro is 2.
    EXPECT_EQ(static_cast<int>(leagueTierForLevel(profile->controller().showcase->identity.level)),
              before.tier);
    EXPECT_TRUE(run.showsSoon("Liga Ouro"));
    ASSERT_TRUE(tapShellTab(run, "Liga"));
    ASSERT_TRUE(run.waitForLocation("/liga"));
    // The screen is looked up afresh after the visit to the profile; the earlier pointer may
    // belong to a screen that is gone.
    ASSERT_TRUE(run.waitFor([&] { return (liga = shownLiga(run)) && boardShown(liga); }));

    // The server's clock passes the week's end; "Atualizar" reloads once 30 s have gone by since
    // the board's last load (the seconds shown round down, so the wait is on the window itself).
    const int64_t toEnd = before.weekEndsAt.epochMs() - g_get_real_time() / 1000;
    run.backend().post("/_dev/clock", nlohmann::json{{"advance_ms", toEnd + 3'600'000}}.dump());
    const auto me = SupabaseClient::instance().auth().currentUser();
    ASSERT_TRUE(me);
    // Must name the same board that is on show, for the same user, or the wait below would watch
    // another board's window.
    const std::string board = RankingService::boardKey("nacional", "week", std::nullopt, me->id);
    ASSERT_TRUE(
        run.waitFor([&] { return CacheService().canRefresh(board); }, std::chrono::seconds(60)));
    // Tapped only once the window has passed; earlier it would bring the waiting message and leave
    // the old week on the page.
    ASSERT_TRUE(run.tap("liga-refresh"));
    ASSERT_TRUE(run.waitFor(
        [&] {
          const auto& shown = liga->page()->snapshot();
          // The new week has to begin exactly where the old one ended, and the board must end when
          // the summary does. A board left over from the old week carries the old end and keeps
          // the wait going.
          return shown.summary &&
                 shown.summary->weekStart.epochMs() == before.weekEndsAt.epochMs() &&
                 !shown.loading && shown.board && shown.board->weekEndsAt &&
                 shown.board->weekEndsAt->epochMs() == shown.summary->weekEndsAt.epochMs();
        },
        std::chrono::seconds(30)))
        << "the new week's summary and board";
    EXPECT_EQ(liga->page()->snapshot().summary->tier, 2) << "a tier never falls";
    EXPECT_EQ(liga->page()->snapshot().summary->weekXp, 0);
    EXPECT_TRUE(run.showsSoon("Liga Ouro"));
    EXPECT_TRUE(run.showsSoon("Suas últimas semanas"));
    run.settle(400);
    expectInk(run.shot("liga-after-week-end"));

    // Her own tier's board is still Ouro's.
    ASSERT_TRUE(run.tap("liga-scope-liga"));
    ASSERT_TRUE(run.waitFor([&] {
      const LigaSnapshot s = liga->controller().snapshot();
      // boardShown ignores the tier, so the board's own tier is tested here.
      return s.scope == LigaScope::liga && boardShown(liga) && s.board->tier == 2;
    }));
    EXPECT_TRUE(run.showsSoon("na Liga Ouro"));
  });
}

// On a wide window the new league's code dialog copies its code and stays open until "Pronto".
TEST(LigaWalk, TheNewLeaguesCodeCopiesAndTheDialogStays) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  options.limit = std::chrono::seconds(240);
  runApp(home, backend, "liga-created-wide", options, [&](AppRun& run) {
    LigaScreen* liga = openLiga(run);
    ASSERT_TRUE(liga);
    ASSERT_TRUE(run.waitFor([&] { return liga->page() && liga->wide(); }));
    ASSERT_TRUE(run.tap("Criar liga"));
    Gtk::Entry* field = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      field = dynamic_cast<Gtk::Entry*>(run.named("liga-create-name"));
      // The entry may exist before it is on screen; typing waits until it is mapped.
      return field && field->get_mapped();
    }));
    ASSERT_TRUE(run.typeInto(*field, "Grupo de Física"));
    ASSERT_TRUE(run.tap("liga-form-submit"));
    ASSERT_TRUE(run.showsSoon("Liga criada", std::chrono::seconds(10)));
    auto* code = dynamic_cast<Gtk::Label*>(run.named("liga-new-code"));
    ASSERT_TRUE(code);
    const std::string shown = code->get_text();
    auto clipboard = Gtk::Clipboard::get();
    // A known text goes in first, so that finding the code later can only be the button's doing.
    // The wait confirms it is in place before "Copiar" is tapped.
    clipboard->set_text("antes");
    ASSERT_TRUE(run.waitFor([&] { return clipboard->wait_for_text() == "antes"; }));
    run.settle(300);
    expectInk(run.shot("liga-created-wide"));
    ASSERT_TRUE(run.tap("Copiar"));
    EXPECT_TRUE(run.waitFor([&] { return clipboard->wait_for_text() == shown; }))
        << clipboard->wait_for_text();
    // Time has to pass before this check: a dialog that was about to close would still be open
    // right after the copy.
    run.settle(300);
    EXPECT_TRUE(run.named("liga-code-sheet") && run.named("liga-code-sheet")->get_mapped())
        << "the copy leaves the dialog open";
    ASSERT_TRUE(run.tap("liga-code-done"));
    EXPECT_TRUE(run.waitFor([&] { return !run.named("liga-code-sheet"); }));
  });
}

// The same tab at a width where leagues are chips and forms are sheets. The order matters: she
// leaves the study group before the app loads, so that she can join it by code, and the league
// created later is the one a classmate joins.
TEST(LigaWalk, NarrowBoardJumpBarAndPull) {
  DevBackendProcess backend;
  AppHome home;
  AppRunOptions options;
  // Well under the 980 pixels the page needs to be wide.
  options.width = 600;
  options.limit = std::chrono::seconds(240);
  runApp(home, backend, "liga-narrow", options, [&](AppRun& run) {
    // She left the study group before this visit: its code brings her back in.
    std::string cursinho;
    // The id is found by name through the backend, as leaving takes an id. Nothing found leaves it
    // empty, and the assertion stops the test there.
    for (const auto& l :
         devRpcAs(backend, "aluna@pexaro.dev", "get_my_leagues", nlohmann::json::object()))
      if (l.is_object() && l.value("name", "") == "Cursinho Exatas") cursinho = l.value("id", "");
    ASSERT_FALSE(cursinho.empty());
    devRpcAs(backend, "aluna@pexaro.dev", "leave_league", {{"p_league_id", cursinho}});
    LigaScreen* liga = openLiga(run);
    ASSERT_TRUE(liga);
    ASSERT_TRUE(run.waitFor([&] { return liga->page() && !liga->wide(); }));
    ASSERT_TRUE(run.tap("liga-scope-nacional"));
    ASSERT_TRUE(run.waitFor([&] {
      return liga->controller().snapshot().scope == LigaScope::nacional && boardShown(liga);
    }));
    EXPECT_TRUE(run.waitFor([&] { return run.named("liga-me-card") != nullptr; }));
    EXPECT_TRUE(run.waitFor([&] { return run.named("liga-podium") != nullptr; }));
    // The podium and her card have already been found, so the page is built and these absences
    // mean something.
    EXPECT_FALSE(run.named("liga-leagues-panel")) << "the narrow page lists leagues as chips";
    EXPECT_FALSE(run.named("liga-refresh"));
    run.settle(400);
    expectInk(run.shot("liga-narrow"));

    // Far down the list the bar offers the way back to her row.
    const LigaSnapshot s = liga->controller().snapshot();
    // The bar leads to her own row, so the board must contain her.
    ASSERT_TRUE(s.board && s.board->me());
    LigaPage* page = liga->page();
    ASSERT_TRUE(run.waitFor([&] {
      // Scrolled again on each poll, since the list builds its rows as it goes and one request may
      // not reach the end.
      page->list().scrollToIndex(int(page->items().size()) - 1);
      // Ends when the bar shows or when her row is among the last three, where it can be in view
      // and no bar is due. With 40 items that is index 37 or later.
      return page->jumpBarShown() || page->ownRowIndex() >= int(page->items().size()) - 3;
    }));
    // Right after the scroll the bar may show for a frame while her row, in view at the end, is
    // still being built: the page's choice is read once the rows there are built and laid out.
    ASSERT_TRUE(run.waitFor([&] {
      // The lazy list may not have built the last row yet, so a null row means wait.
      Gtk::Widget* end = page->list().rowFor(int(page->items().size()) - 1);
      return end && end->get_mapped();
    }));
    run.awaitLayout();
    run.awaitLayout();
    // Where her row ends up in view there is no bar, and these steps are skipped.
    if (page->jumpBarShown()) {
      run.settle(300);
      expectInk(run.shot("liga-jump-bar"));
      ASSERT_TRUE(run.tap("liga-jump-bar"));
      EXPECT_TRUE(run.waitFor([&] { return !page->jumpBarShown(); }));
      EXPECT_TRUE(run.waitFor([&] {
        Gtk::Widget* row = page->list().rowFor(page->ownRowIndex());
        return row && row->get_mapped();
      }));
    }

    // The national week board shows 30 of its students; "Ver mais" brings the rest.
    const size_t before = liga->controller().snapshot().board->entries.size();
    // Fewer entries than participants means there is more to load; otherwise "Ver mais" would have
    // no reason to appear.
    ASSERT_LT(int64_t(before), liga->controller().snapshot().board->participants);
    // Asked again until it shows: the jump to her row may still be scrolling on a loaded machine.
    ASSERT_TRUE(run.waitFor([&] {
      page->list().scrollToIndex(int(page->items().size()) - 1);
      return run.named("liga-see-more") != nullptr;
    }));
    ASSERT_TRUE(run.tap("liga-see-more"));
    ASSERT_TRUE(run.waitFor([&] {
      return liga->controller().snapshot().board->entries.size() > before && boardShown(liga);
    }));
    // The line at the end counts what is shown now.
    page->list().scrollToIndex(int(page->items().size()) - 1);
    // The expected number is read from the controller after the load: with 42 entries the line
    // must begin "Mostrando 42 de ".
    EXPECT_TRUE(run.showsSoon(
        fmt::format("Mostrando {} de ", liga->controller().snapshot().board->entries.size())));
    run.settle(300);
    expectInk(run.shot("liga-more"));

    // Pulled down at the top, the board reloads (or says how long to wait).
    page->list().get_vadjustment()->set_value(0);
    // A pixel of tolerance, because the adjustment holds a fractional position.
    ASSERT_TRUE(run.waitFor([&] { return page->list().get_vadjustment()->get_value() <= 1; }));
    EXPECT_TRUE(pullToRefresh(run));
    // True for either outcome of the pull, so the step does not depend on how long ago the board
    // was loaded.
    EXPECT_TRUE(run.waitFor([&] { return boardShown(liga); }));

    // Joining by code from the add chip's menu: a wrong code is refused inside the sheet, the
    // right one lets her in.
    auto openFromMenu = [&](const std::string& item) {
      EXPECT_TRUE(run.tap("liga-add-league"));
      EXPECT_TRUE(run.showsSoon(item));
      return run.tap(item);
    };
    ASSERT_TRUE(openFromMenu("Entrar com código"));
    ASSERT_TRUE(run.showsSoon("Entrar numa liga"));
    Gtk::Entry* field = nullptr;
    ASSERT_TRUE(run.waitFor([&] {
      field = dynamic_cast<Gtk::Entry*>(run.named("liga-join-code"));
      return field && field->get_mapped();
    }));
    // Eight letters and digits, as the form asks, so it is refused for being unknown and not for
    // its shape.
    ASSERT_TRUE(run.typeInto(*field, "ZZZZ-9999"));
    ASSERT_TRUE(run.tap("liga-form-submit"));
    EXPECT_TRUE(run.showsSoon("Código não encontrado", std::chrono::seconds(10)));
    run.settle(300);
    expectInk(run.shot("liga-join-wrong"));
    // Typed without the hyphen this time; both spellings go through the same field.
    ASSERT_TRUE(run.typeInto(*field, "EXATAS24"));
    EXPECT_TRUE(run.showsSoon("São 8 letras e números")) << "an edit clears the error";
    ASSERT_TRUE(run.tap("liga-form-submit"));
    EXPECT_TRUE(run.showsSoon("Você entrou em Cursinho Exatas.", std::chrono::seconds(10)));
    EXPECT_TRUE(run.waitFor([&] {
      for (const auto& l : liga->controller().snapshot().myLeagues)
        if (l.name == "Cursinho Exatas") return true;
      return false;
    }));

    // Creating a league ends on its code, which copies.
    ASSERT_TRUE(openFromMenu("Criar liga"));
    // The variable now takes the create form's entry in place of the join form's.
    ASSERT_TRUE(run.waitFor([&] {
      field = dynamic_cast<Gtk::Entry*>(run.named("liga-create-name"));
      return field && field->get_mapped();
    }));
    ASSERT_TRUE(run.typeInto(*field, "Turma do Enem"));
    ASSERT_TRUE(run.tap("liga-form-submit"));
    ASSERT_TRUE(run.showsSoon("Liga criada", std::chrono::seconds(10)));
    auto* newCode = dynamic_cast<Gtk::Label*>(run.named("liga-new-code"));
    ASSERT_TRUE(newCode);
    const std::string created = newCode->get_text();
    // Eight letters and digits plus the hyphen between them, as in "ABCD-2345".
    EXPECT_EQ(created.size(), 9u) << created;
    run.settle(300);
    expectInk(run.shot("liga-created"));
    ASSERT_TRUE(run.tap("Copiar"));
    EXPECT_TRUE(run.showsSoon("Código copiado."));
    ASSERT_TRUE(run.tap("liga-code-done"));
    EXPECT_TRUE(run.waitFor([&] { return !run.named("liga-code-sheet"); }));
    // A classmate joins with it and sees the league without its code.
    std::string plain = created;
    // Takes the hyphen out, so "ABCD-2345" is sent as "ABCD2345".
    plain.erase(std::remove(plain.begin(), plain.end(), '-'), plain.end());
    // Caio, 15, whose guardian allows rankings, turns them on and joins.
    devRpcAs(backend, "caio@pexaro.dev", "dev_patch_my_profile",
             {{"p_patch", {{"show_in_rankings", true}}}});
    // Sent straight to the backend, since the app's own session is still aluna's.
    devRpcAs(backend, "caio@pexaro.dev", "join_league", {{"p_code", plain}});
    // Without this flag a list that lacks the league would pass with nothing checked.
    bool seen = false;
    for (const auto& l :
         devRpcAs(backend, "caio@pexaro.dev", "get_my_leagues", nlohmann::json::object()))
      if (l.is_object() && l.value("name", "") == "Turma do Enem") {
        seen = true;
        // A missing code and a null one are both accepted. The key is tested first because reading
        // an absent key from a const json object is undefined.
        EXPECT_TRUE(!l.contains("code") || l["code"].is_null()) << "only the owner gets the code";
      }
    EXPECT_TRUE(seen);

    // The state chip of the narrow page opens the picker as a sheet. The private league's chip
    // sits in the middle of the row: the wheel over the bar brings the row back to its start.
    ASSERT_TRUE(run.named("liga-scope-bar"));
    ASSERT_TRUE(run.wheelAt(*run.named("liga-scope-bar"), -1, -1, -10));
    // The chip is tapped only once the row is back at its start; until then it may lie outside the
    // visible part.
    ASSERT_TRUE(run.waitFor([&] {
      auto* bar = dynamic_cast<Gtk::ScrolledWindow*>(run.named("liga-scope-bar"));
      return bar && bar->get_hadjustment()->get_value() == 0;
    }));
    ASSERT_TRUE(run.tap("liga-scope-estadual"));
    // Only the scope and the end of loading are needed here, since the next step uses the state
    // control and not the board.
    ASSERT_TRUE(run.waitFor([&] {
      return liga->controller().snapshot().scope == LigaScope::estadual &&
             !liga->controller().snapshot().loading;
    }));
    ASSERT_TRUE(run.tap("liga-state-control"));
    ASSERT_TRUE(run.showsSoon("Escolher estado"));
    EXPECT_TRUE(run.waitFor([&] { return run.named("liga-state-sheet") != nullptr; }));
    run.settle(400);
    expectInk(run.shot("liga-state-sheet"));
    run.pressKey(GDK_KEY_Escape);
    EXPECT_TRUE(run.waitFor([&] { return !run.named("liga-state-sheet"); }));
  });
}

}  // namespace
}  // namespace pexaro::test
