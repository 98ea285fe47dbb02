// The bank's finishing widgets under Xvfb: the display settings panel (dialog from 700, sheet
// below, its controls, the exam variant, the tab lock), the attach strip and bar, the filter
// rail's chips and strip, and the confetti of correct runs.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include "core/motion/frame_ticker.h"
#include "core/prefs/preferences_store.h"
#include "core/widgets/celebrations.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/questions/models/questions_display_settings.h"
#include "features/screens/questions/screens/bank_celebration.h"
#include "features/screens/questions/services/answer_state_store.h"
#include "features/screens/questions/widgets/attach/question_attach_selectable.h"
#include "features/screens/questions/widgets/desktop/filter_rail.h"
#include "features/screens/questions/widgets/settings/questions_settings_sheet.h"
#include "support/gtk_helpers.h"
#include "support/local_stores.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

// Six rounds, because work done in one round can queue events that are handled in the next. The
// sleeps add up to about 18 ms. This is a fixed allowance and not a wait for a condition, so a
// check that may need longer polls with test::runUntil instead.
void bfSettle() {
  for (int i = 0; i < 6; ++i) {
    test::processGtkEvents();
    test::drainMainContext();
    g_usleep(3000);
  }
}

// Looks the name up under root, then climbs through the parents to the nearest tappable Surface,
// so the name may sit on an inner child of the control. The climb does not stop at root. False
// means either that no widget has the name or that nothing tappable was found, and the tests use
// it to show that a control is disabled.
bool bfTap(Gtk::Widget& root, const std::string& name) {
  auto* w = test::findWidgetByName(root, name);
  for (Gtk::Widget* p = w; p; p = p->get_parent())
    if (auto* s = dynamic_cast<Surface*>(p); s && s->tappable()) {
      // Settling here lets a caller check the effect of the tap on its next line.
      s->tap();
      bfSettle();
      return true;
    }
  return false;
}

// Members are destroyed in reverse order: dir, page, host, then window. The destructor body runs
// before all of that, so the stores are closed while their directory still exists.
struct BfWindow {
  Gtk::Window window;
  OverlayHost host;
  Gtk::Box page;
  test::TempDir dir{"bank-finish"};
  explicit BfWindow(int width) {
    // A new store directory for each window keeps the preferences saved in one case from becoming
    // the starting settings of the next.
    test::useFreshLocalStores(dir.path());
    // This flag is global to the process, so the destructor resets it. A test that needs motion
    // must switch it back on after building the window.
    MotionPreferences::setAppReduced(true);
    window.set_default_size(width, 800);
    host.setContent(page);
    window.add(host);
    window.show_all();
    // The default size counts just for the first showing, so the width under test is requested
    // again once the window is shown.
    window.resize(width, 800);
    bfSettle();
  }
  // Animations are settled while the host is still inside its window, and the host is taken out
  // before either of them is destroyed.
  ~BfWindow() {
    host.settleAnimations();
    window.remove();
    MotionPreferences::setAppReduced(false);
    test::closeLocalStores();
  }
};

TEST(BankSettingsPanel, DialogFrom700SheetBelowAndLiveControls) {
  if (!test::initGtkForTests()) GTEST_SKIP() << "no display";
  // The two widths lie one pixel apart on either side of the switch, so 699 must give the sheet
  // and 700 the dialog.
  for (int width : {699, 700}) {
    SCOPED_TRACE(width);
    BfWindow w(width);
    QuestionsDisplayNotifier n;
    n.load();
    showQuestionsSettings(w.page, n);
    bfSettle();
    ASSERT_EQ(w.host.modalCount(), 1);
    const bool dialog = width >= 700;
    // Both names are checked at both widths, so a panel that built the two forms at once would
    // fail.
    EXPECT_EQ(test::findWidgetByName(w.host, "questions-settings-dialog") != nullptr, dialog);
    EXPECT_EQ(test::findWidgetByName(w.host, "questions-settings-sheet") != nullptr, !dialog);
    for (const char* t : {"Configurações", "Estilo dos Cards", "Tema das Questões",
                          "Tamanho da Fonte", "Abas visíveis", "UI Pexaro", "UI Simples", "Escuro",
                          "Claro", "Pequena", "Normal", "Grande"})
      EXPECT_TRUE(test::findWidgetByText(w.host, t)) << t;
    EXPECT_EQ(test::findWidgetByText(w.host, "Layout Desktop") != nullptr, dialog);
    EXPECT_EQ(test::findWidgetByText(w.host, "Modo de Visualização") != nullptr, !dialog);

    // The panel has no apply step here: each tap must show up at once in the notifier that was
    // passed to it.
    ASSERT_TRUE(bfTap(w.host, "settings-theme-light"));
    EXPECT_EQ(n.settings().themeMode, QuestionsThemeMode::light);
    ASSERT_TRUE(bfTap(w.host, "settings-font-large"));
    EXPECT_EQ(n.settings().fontSize, QuestionsFontSize::large);
    ASSERT_TRUE(bfTap(w.host, "settings-card-simple"));
    EXPECT_EQ(n.settings().cardStyle, QuestionsCardStyle::simple);
    if (dialog) {
      ASSERT_TRUE(bfTap(w.host, "settings-layout-list"));
      EXPECT_TRUE(n.settings().desktopSingleColumn);
    } else {
      ASSERT_TRUE(bfTap(w.host, "settings-mobile-list"));
      EXPECT_EQ(n.settings().mobileViewMode, QuestionsViewMode::list);
    }
    // The choice must also reach the preferences store, as the word "light", and not just the
    // notifier in memory.
    EXPECT_EQ(PreferencesStore::instance().getString("questions_theme_mode"), "light");

    // Hiding ENEM locks the olympiad tile: a tap on it changes nothing.
    ASSERT_TRUE(bfTap(w.host, "settings-tab-enem"));
    EXPECT_FALSE(n.settings().showEnem);
    auto* olymp = test::findWidgetByName(w.host, "settings-tab-olimpiadas");
    ASSERT_TRUE(olymp);
    // GTK 3 keeps opacity in 8 bits, so 0.45 is read back as 115/255, about 0.451. An exact
    // comparison would fail.
    EXPECT_NEAR(olymp->get_opacity(), 0.45, 0.01);
    // The lock is searched inside the olympiad tile, so one drawn elsewhere in the panel would not
    // count.
    EXPECT_TRUE(test::findWidgetByName(*olymp, "settings-tab-lock"));
    EXPECT_FALSE(bfTap(w.host, "settings-tab-olimpiadas")) << "the locked tile takes no tap";
    EXPECT_TRUE(n.settings().showOlympiads);
    ASSERT_TRUE(bfTap(w.host, "settings-tab-enem"));
    EXPECT_TRUE(n.settings().showEnem);

    ASSERT_TRUE(bfTap(w.host, "questions-settings-close"));
    w.host.settleAnimations();
    bfSettle();
    EXPECT_EQ(w.host.modalCount(), 0);
  }
}

// The sheet stays open while its own theme tiles change the theme: its grabber takes the new
// border colour with the rest of the sheet.
TEST(BankSettingsPanel, TheSheetsGrabberFollowsTheThemeWhileOpen) {
  if (!test::initGtkForTests()) GTEST_SKIP() << "no display";
  BfWindow w(600);
  QuestionsDisplayNotifier n;
  n.load();
  // Starting from dark makes the later tap on the light tile a real change of theme.
  n.setThemeMode(QuestionsThemeMode::dark);
  showQuestionsSettings(w.page, n);
  bfSettle();
  auto* sheet = test::findWidgetByName(w.host, "questions-settings-sheet");
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(test::findWidgetByName(*sheet, "sheet-grabber"));
  // The window drawn whole, read at the grabber's middle.
  auto middle = [&]() -> std::uint32_t {
    // The grabber is looked up again on each call, so the reading does not depend on a pointer
    // from before the theme change.
    auto* grabber = test::findWidgetByName(w.host, "sheet-grabber");
    int x = 0, y = 0;
    // The picture covers the whole window, so the grabber's middle is converted to window
    // coordinates. A missing grabber, an empty picture or a point outside it gives 0, which
    // runUntil treats as one more miss until its time is up.
    if (!grabber || !grabber->translate_coordinates(w.window, grabber->get_allocated_width() / 2,
                                                    grabber->get_allocated_height() / 2, x, y))
      return 0;
    auto shot = test::renderWidget(w.window, 600, 800);
    return shot.empty() || x >= shot.width || y >= shot.height ? 0u : shot.pixel(x, y);
  };
  // The window on the shared display may be laid out a few turns later on a busy machine.
  EXPECT_TRUE(test::runUntil([&] { return middle() == n.borderDefault().argb(); }))
      << std::hex << middle();
  ASSERT_TRUE(bfTap(w.host, "settings-theme-light"));
  ASSERT_EQ(n.settings().themeMode, QuestionsThemeMode::light);
  // The expected colour is read from the notifier inside the lambda as well, so it belongs to the
  // theme now in force.
  EXPECT_TRUE(test::runUntil([&] { return middle() == n.borderDefault().argb(); }))
      << "the light theme's border, not " << std::hex << middle();
  // The comparison above would also hold if the border colour had not changed with the theme, so
  // this one fixed value is ruled out separately.
  EXPECT_NE(n.borderDefault().argb(), 0xFF3D3D3Du);
  ASSERT_TRUE(bfTap(w.host, "questions-settings-close"));
  w.host.settleAnimations();
}

TEST(BankSettingsPanel, TheExamVariantEditsTheExamLayoutAndHidesTheTabs) {
  if (!test::initGtkForTests()) GTEST_SKIP() << "no display";
  // At 900 the bank's own panel would be the dialog with "Layout Desktop", so the missing label
  // below is due to the variant and not to the width.
  BfWindow w(900);
  QuestionsDisplayNotifier n;
  n.load();
  showQuestionsSettings(w.page, n, true);
  bfSettle();
  EXPECT_TRUE(test::findWidgetByText(w.host, "Layout da prova"));
  EXPECT_FALSE(test::findWidgetByText(w.host, "Layout Desktop"));
  EXPECT_FALSE(test::findWidgetByText(w.host, "Abas visíveis"));
  // The tile names start with "settings-layout-" as in the bank's dialog, but here the tap must
  // land in examSingleColumn.
  ASSERT_TRUE(bfTap(w.host, "settings-layout-grid"));
  EXPECT_FALSE(n.settings().examSingleColumn);
  EXPECT_FALSE(n.settings().desktopSingleColumn) << "the bank's own layout stays";
}

TEST(BankAttach, StripsFollowThePicksAndTheBarConfirms) {
  if (!test::initGtkForTests()) GTEST_SKIP() << "no display";
  BfWindow w(600);
  QuestionsDisplayNotifier n;
  // With a limit of one, the first pick already fills the controller, so a single tap is enough to
  // block the other card.
  QuestionAttachController c(1);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  std::vector<QuestionAttachSelectable*> cards;
  for (const char* id : {"a", "b"}) {
    auto* s = Gtk::make_managed<QuestionAttachSelectable>(
        AiQuestionAttachment{"olympiad", id, id, ""}, c, n, *Gtk::make_managed<Gtk::Label>(id));
    cards.push_back(s);
    column->pack_start(*s, Gtk::PACK_SHRINK);
  }
  int confirmed = 0;
  auto* bar = Gtk::make_managed<AttachBottomBar>(n, c, [&] { ++confirmed; });
  column->pack_start(*bar, Gtk::PACK_SHRINK);
  w.page.pack_start(*column);
  w.page.show_all();
  bfSettle();
  EXPECT_TRUE(test::findWidgetByText(*cards[0], "Anexar esta questão"));
  EXPECT_TRUE(test::findWidgetByText(*bar, "Marque \"Anexar esta questão\""));
  EXPECT_FALSE(bfTap(*bar, "attach-confirm")) << "nothing to confirm yet";
  // The tap goes to one card, yet the other card and the bar must change too. They are linked
  // through the controller they share.
  ASSERT_TRUE(bfTap(*cards[0], "attach-strip"));
  EXPECT_EQ(cards[0]->state(), AttachStripState::selected);
  EXPECT_TRUE(test::findWidgetByText(*cards[0], "Anexada à conversa"));
  EXPECT_EQ(cards[1]->state(), AttachStripState::blocked);
  EXPECT_TRUE(test::findWidgetByText(*cards[1], "Você atingiu o limite de anexos"));
  EXPECT_FALSE(bfTap(*cards[1], "attach-strip")) << "a blocked strip takes no tap";
  EXPECT_TRUE(test::findWidgetByText(*bar, "1 de 1 selecionada"));
  EXPECT_TRUE(test::findWidgetByText(*bar, "Anexar (1)"));
  ASSERT_TRUE(bfTap(*bar, "attach-confirm"));
  EXPECT_EQ(confirmed, 1);
  // A second tap on a selected strip takes the pick back, which frees the place and unblocks the
  // other card.
  ASSERT_TRUE(bfTap(*cards[0], "attach-strip"));
  EXPECT_EQ(cards[1]->state(), AttachStripState::available);
}

TEST(BankFilterRail, ChipsStripAndTheDisabledStrip) {
  if (!test::initGtkForTests()) GTEST_SKIP() << "no display";
  BfWindow w(1280);
  QuestionsDisplayNotifier n;
  // Empty until the callback runs, so a tap that reports nothing can be told from one that reports
  // an empty filter.
  std::optional<QuestionFilterState> updated;
  int toggles = 0, clears = 0;
  OlympiadOption o;
  o.id = "a";
  o.short_name = "OBMEP";
  o.levels = {1};
  FilterRailInputs in;
  // Three layouts are tried in turn: 1280 with the rail open, 1280 with it closed, and 800 with it
  // asked for but without the room.
  in.layout = bankWorkspaceLayout(1280, true, false);
  in.sections = olympiadRailSections(
      {}, {o}, {2024}, [&](QuestionFilterState f) { updated = f; }, [] {});
  in.onToggle = [&] { ++toggles; };
  in.onClear = [&] { ++clears; };
  in.onOpenFull = [] {};
  Gtk::Widget* rail = filterRail(n, in);
  w.page.pack_start(*rail);
  w.page.show_all();
  bfSettle();
  EXPECT_TRUE(test::findWidgetByText(*rail, "Filtrar"));
  EXPECT_TRUE(test::findWidgetByText(*rail, "OLIMPÍADA"));
  EXPECT_TRUE(test::findWidgetByText(*rail, "Todos os filtros"));
  EXPECT_FALSE(bfTap(*rail, "rail-clear")) << "no filter, nothing to clear";
  // The chip's widget name uses the short name, while the filter state handed to the callback
  // holds the olympiad's id, "a".
  ASSERT_TRUE(bfTap(*rail, "rail-olympiad-OBMEP"));
  ASSERT_TRUE(updated);
  EXPECT_TRUE(updated->selectedOlympiadIds.contains("a"));
  // Closing and opening report through the same onToggle, so the counter reads 1 here, 2 after the
  // strip's button, and stays at 2 for the disabled one.
  ASSERT_TRUE(bfTap(*rail, "rail-close"));
  EXPECT_EQ(toggles, 1);

  // A strip with three active groups shows the badge; one that does not fit cannot open.
  w.page.remove(*rail);
  // The rail comes back as a plain pointer. The test takes it out of the page and deletes it
  // before building the next, so names are not found twice.
  delete rail;
  in.layout = bankWorkspaceLayout(1280, false, false);
  in.activeCount = 3;
  rail = filterRail(n, in);
  w.page.pack_start(*rail);
  w.page.show_all();
  bfSettle();
  EXPECT_TRUE(test::findWidgetByName(*rail, "rail-open-badge"));
  EXPECT_TRUE(test::findWidgetByText(*rail, "3"));
  ASSERT_TRUE(bfTap(*rail, "rail-open"));
  EXPECT_EQ(toggles, 2);
  w.page.remove(*rail);
  delete rail;
  in.layout = bankWorkspaceLayout(800, true, false);
  in.activeCount = 0;
  rail = filterRail(n, in);
  w.page.pack_start(*rail);
  w.page.show_all();
  bfSettle();
  EXPECT_FALSE(test::findWidgetByName(*rail, "rail-open-badge"));
  EXPECT_FALSE(bfTap(*rail, "rail-open")) << "the rail does not fit: the button is disabled";
  EXPECT_EQ(toggles, 2);
  w.page.remove(*rail);
  delete rail;
}

TEST(BankCelebrationLayer, BurstsOnEveryThirdRightAnswerAndLetsTapsThrough) {
  if (!test::initGtkForTests()) GTEST_SKIP() << "no display";
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced);
    BfWindow w(600);
    // Set after the window is built, because its constructor turns reduced motion on.
    MotionPreferences::setAppReduced(reduced);
    BankSession session;
    session.record({true});  // answers before the layer do not count towards a burst
    // An event box has a GDK window of its own, which is what the pointer query further down can
    // return.
    auto* button = Gtk::make_managed<Gtk::EventBox>();  // the screen below
    button->set_size_request(200, 120);
    button->add_events(Gdk::BUTTON_PRESS_MASK);
    auto* layer = Gtk::make_managed<BankCelebration>(session, *button);
    w.page.pack_start(*layer);
    w.page.show_all();
    bfSettle();
    for (bool right : {true, true, false, true, true}) session.record({right});
    // With reduced motion the layer must count no bursts at all, and the confetti must stay idle.
    EXPECT_EQ(layer->bursts(), reduced ? 0 : 1) << "the first run of three, after the wrong one";
    EXPECT_EQ(layer->confetti().running(), !reduced);
    session.record({true});
    EXPECT_EQ(layer->bursts(), reduced ? 0 : 2);
    // The confetti lies over the button, but the window under the pointer there is the
    // button's: presses, scrolls and hovers reach it.
    EXPECT_TRUE(layer->get_overlay_pass_through(layer->confetti()));
    int bx = 0, by = 0;
    // (100, 60) is the middle of the 200 by 120 button. The window's origin on the screen is added
    // later, because warping takes screen coordinates.
    ASSERT_TRUE(button->translate_coordinates(w.window, 100, 60, bx, by));
    int ox = 0, oy = 0;
    w.window.get_window()->get_origin(ox, oy);
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    GdkDevice* pointer = gdk_seat_get_pointer(seat);
    // Left over the spot where the windows map, the pointer would send the next case's windows
    // crossings of its own: it goes back to the far corner of the screen afterwards.
    struct PointerBack {
      GdkDevice* pointer;
      // A destructor does this so that the pointer also goes back when an ASSERT leaves the test
      // early.
      ~PointerBack() {
        GdkWindow* root = gdk_get_default_root_window();
        gdk_device_warp(pointer, gdk_screen_get_default(), gdk_window_get_width(root) - 1,
                        gdk_window_get_height(root) - 1);
        gdk_display_flush(gdk_display_get_default());
      }
    } back{pointer};
    // A window an earlier case left may be mapped over ours at that point (no window manager
    // keeps ours on top), so ours is raised first.
    GdkWindow* under = nullptr;
    // GDK gives null when the window under the pointer is not one it knows. Up to 20 tries, each
    // with its settling time, give the raise and the warp time to take effect.
    for (int attempt = 0; attempt < 20 && !under; ++attempt) {
      gdk_window_raise(w.window.get_window()->gobj());
      gdk_device_warp(pointer, gdk_screen_get_default(), ox + bx, oy + by);
      bfSettle();
      under = gdk_device_get_window_at_position(pointer, nullptr, nullptr);
    }
    ASSERT_TRUE(under) << "another program's window stayed over the test window";
    gpointer owner = nullptr;
    // GTK stores the owning widget as the user data of its GDK window, so this tells which widget
    // would receive the events.
    gdk_window_get_user_data(under, &owner);
    EXPECT_EQ(owner, static_cast<gpointer>(button->gobj()))
        << (owner ? gtk_widget_get_name(GTK_WIDGET(owner)) : "nothing") << " takes the pointer";
  }
}

}  // namespace
}  // namespace pexaro
