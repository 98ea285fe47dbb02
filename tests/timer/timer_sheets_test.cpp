// The activity selector, the activity form and the style sheet under Xvfb, tapped with real
// pointer events: the selector's two forms, the 150 ms close, the limit of six, the hand-over
// to the form; the form's name, icons, colours and preview, and its saves and removal against
// a real pexaro-devbackend; the style sheet applying each choice at once.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <any>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "core/db/box_store.h"
#include "core/db/hive_db.h"
#include "core/motion/frame_ticker.h"
#include "core/net/soup_http_client.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_message.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "devbackend_process.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/services/timer_style_service.h"
#include "features/screens/timer/services/user_activity_service.h"
#include "features/screens/timer/widgets/activity_selector.h"
#include "features/screens/timer/widgets/custom_activity_form.h"
#include "features/screens/timer/widgets/goal_edit_sheet.h"
#include "features/screens/timer/widgets/pomodoro_config_panel.h"
#include "features/screens/timer/widgets/timer_style_sheet.h"
#include "pexaro_tree_paths.h"
#include "support/fake_clock.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "support/temp_dir.h"
#include "timer_backend_prefs.h"

namespace pexaro {
namespace {

// Until every shown window's layout has come to rest (the work of the last step done and laid
// out), not a number of loop turns.
void pump() {
  // A window that never comes to rest marks the test as failed but does not stop it, since this is
  // an EXPECT inside a helper.
  EXPECT_TRUE(test::runUntilWindowsSettled());
}

// Creates the folder on every call, which does nothing when it already exists, so a test can ask
// for the path right before each picture.
std::filesystem::path shotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "timer";
  std::filesystem::create_directories(dir);
  return dir;
}

// An offscreen window holding an overlay host over an empty page. The tests show their sheets on
// `page` and find, tap and draw them through here. A test's `result` is declared before its Stage,
// because the destructor closes open sheets and their callbacks may still write to it.
struct Stage {
  Gtk::OffscreenWindow window;
  Gtk::Box page;
  OverlayHost* host = nullptr;
  // The width decides which form of a sheet the tests expect: 600 gives the narrow one, 1280 the
  // wide one.
  Stage(int width, int height = 860) {
    host = Gtk::make_managed<OverlayHost>();
    host->setContent(page);
    host->set_size_request(width, height);
    window.set_default_size(width, height);
    window.add(*host);
    window.show_all();
    pump();
  }
  // Order matters: toasts and modals are closed first, their closing animations are finished and
  // laid out while the host still exists, and only then is the host taken out and deleted.
  ~Stage() {
    AppMessage::dismissAll();
    // closeTopModal returns true as long as it had something to close, so this also ends a stack
    // of several sheets.
    while (host->closeTopModal()) {
    }
    host->settleAnimations();
    pump();
    // A managed widget taken out of its container stays alive until deleted.
    window.remove();
    // The host goes before the `page` member it displays, because members are destroyed only after
    // this body has run.
    delete host;
  }
  Gtk::Widget* find(std::string_view name) { return test::findWidgetByName(window, name); }
  // Text shown anywhere in the window, once it has come (a toast, a form opened after a frame).
  bool showsSoon(std::string_view text) {
    // Returns as soon as the text is there and false after ten seconds, so the long limit costs
    // time only when the test is about to fail.
    return test::runUntil([&] { return shows(text); }, std::chrono::seconds(10));
  }
  bool shows(std::string_view text) {
    return test::findWidgetContainingText(window, text) != nullptr;
  }
  // Taps a named widget where it is drawn, once the open animations have settled.
  bool tap(std::string_view name) {
    // A sheet still sliding in would be clicked at a place it is about to leave, so the animations
    // are brought to their end before the position is read.
    host->settleAnimations();
    pump();
    // A new window is laid out over a few turns of the loop: wait for the widget's place.
    Gtk::Widget* w = nullptr;
    // GTK 3 reports a width of 1 for a widget that has not been laid out, hence "more than 1". The
    // outcome of the wait is not used: only a widget that was never found gives false below.
    test::runUntil([&] {
      w = find(name);
      return w && w->get_mapped() && w->get_allocated_width() > 1;
    });
    if (!w) return false;
    // True means that the click was sent, not that the widget reacted to it, so each test checks
    // the effect for itself.
    const bool sent = test::pointerClickCentre(*w);
    pump();
    return sent;
  }
  void settle() {
    host->settleAnimations();
    pump();
  }
};

// An activity in the shape the service stores for the user's own ones, with a fixed icon and
// colour. `isBuiltin` is left at its default.
ActivityItem own(std::string key, std::string label) {
  ActivityItem a;
  a.key = std::move(key);
  a.label = std::move(label);
  a.iconName = "music";
  a.color = Color(0xFFEC4899);
  return a;
}

class TimerSheets : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp here and the test body is not run, but googletest still calls
    // TearDown, which therefore has to work without this setup.
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    // The service is one instance for the whole process, so activities left by an earlier test
    // would otherwise show up in this one.
    UserActivityService::instance().reset();
  }
  void TearDown() override { UserActivityService::instance().reset(); }
};

// Runs the tap against a fake clock, so the 150 ms delay can be stopped one millisecond before its
// end. The clock is declared before the stage and so outlives it.
TEST_F(TimerSheets, SelectorHighlightsTheCurrentKeyAndClosesWithTheTapped150MsLater) {
  test::FakeClock clock;
  struct Case {
    int width;
    const char* tile;  // the tapped tile
    const char* grid;
    int columns;
  };
  for (const Case& c : {Case{600, "activity-option-treino", "activity-selector-sheet", 2},
                        Case{1280, "activity-card-treino", "activity-selector-dialog", 3}}) {
    SCOPED_TRACE(c.width);
    // Two levels of emptiness: the optional is empty while the sheet is open, and the `any` inside
    // it is empty when the sheet closed without a choice.
    std::optional<std::any> result;
    Stage stage(c.width);
    ActivitySelectorSheet::show(stage.page, "estudo").then([&](const std::any& v) { result = v; });
    stage.settle();
    ASSERT_TRUE(stage.find(c.grid));
    EXPECT_TRUE(stage.shows("Qual é a sua atividade?"));
    EXPECT_TRUE(stage.shows("Isso ajuda a organizar seu histórico"));
    auto* grid = dynamic_cast<Gtk::Grid*>(stage.find("activity-selector-grid"));
    ASSERT_TRUE(grid);
    // Four built-ins and the add tile, `columns` to a row.
    EXPECT_TRUE(grid->get_child_at(c.columns - 1, 0));
    // Cells count from zero: with 2 columns, cell 1 of the first row is filled and cell 2 must be
    // empty.
    EXPECT_FALSE(grid->get_child_at(c.columns, 0));
    EXPECT_TRUE(stage.find("activity-add"));
    EXPECT_TRUE(stage.shows(c.width < 700 ? "Nova" : "Nova atividade"));
    if (c.width < 700) {
      EXPECT_TRUE(
          test::renderToPng(*stage.host, shotDir() / "activity-selector-600.png", 600, 860));
    } else {
      EXPECT_TRUE(
          test::renderToPng(*stage.host, shotDir() / "activity-selector-1280.png", 1280, 860));
    }
    ASSERT_TRUE(stage.tap(c.tile));
    clock.advance(std::chrono::milliseconds(149));
    // Settling finishes animations but does not move the fake clock, so the sheet must still be
    // open at 149 ms.
    stage.settle();
    EXPECT_FALSE(result) << "the tapped tile shows as chosen first";
    EXPECT_EQ(stage.host->modalCount(), 1);
    // 149 + 1 reaches exactly 150 ms, and the sheet closes with its key.
    clock.advance(std::chrono::milliseconds(1));
    stage.settle();
    ASSERT_TRUE(result);
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // result type fails here with a clear message.
    ASSERT_TRUE(std::any_cast<std::string>(&*result));
    EXPECT_EQ(std::any_cast<std::string>(*result), "treino");
  }
}

// Choosing the key that is already current still completes with that key, so a caller can tell it
// from a dismissal, which completes with an empty value.
TEST_F(TimerSheets, SelectorReturnsTheSameKeyAgainAndNothingWhenDismissed) {
  test::FakeClock clock;
  std::optional<std::any> result;
  Stage stage(600);
  ActivitySelectorSheet::show(stage.page, "pausa").then([&](const std::any& v) { result = v; });
  ASSERT_TRUE(stage.tap("activity-option-pausa"));
  clock.advance(std::chrono::milliseconds(150));
  stage.settle();
  ASSERT_TRUE(result && std::any_cast<std::string>(&*result));
  EXPECT_EQ(std::any_cast<std::string>(*result), "pausa");

  // Cleared so that the check after the second sheet cannot pass on the first sheet's result.
  result.reset();
  ActivitySelectorSheet::show(stage.page, "violao").then([&](const std::any& v) { result = v; });
  stage.settle();
  EXPECT_TRUE(stage.find("activity-option-estudo")) << "an unknown key highlights nothing";
  stage.host->closeTopModal();
  stage.settle();
  ASSERT_TRUE(result);
  // The future did complete, but with no key in it.
  EXPECT_FALSE(result->has_value());
}

TEST_F(TimerSheets, AddingAtSixShowsTheLimitAndAtFiveOpensTheEmptyForm) {
  auto& service = UserActivityService::instance();
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    // Four built-ins plus these two make the six that the limit allows.
    service.replaceActivities({own("violao_0001", "Violão"), own("leitura_0002", "Leitura")});
    ASSERT_EQ(service.totalCount(), 6u);
    std::optional<std::any> result;
    Stage stage(width);
    ActivitySelectorSheet::show(stage.page, "estudo").then([&](const std::any& v) { result = v; });
    stage.settle();
    // The standing note is looked for only in the wide form; at both widths the toast is what
    // answers the tap.
    if (width >= 700) {
      auto* note = stage.find("activity-limit-note");
      ASSERT_TRUE(note);
      EXPECT_TRUE(note->get_visible());
    }
    ASSERT_TRUE(stage.tap("activity-add"));
    EXPECT_TRUE(stage.showsSoon("Limite de 6 atividades atingido."));
    EXPECT_FALSE(result) << "the selector stays open";
    EXPECT_EQ(stage.host->modalCount(), 1);
    AppMessage::dismissAll();

    // One fewer: the catalogue's change reaches the open selector, and "add" hands over.
    service.replaceActivities({own("violao_0001", "Violão")});
    pump();
    if (width >= 700) EXPECT_FALSE(stage.find("activity-limit-note")->get_visible());
    ASSERT_TRUE(stage.tap("activity-add"));
    stage.settle();
    ASSERT_TRUE(result);
    // Handing over to the form completes the selector with an empty value, just as a dismissal
    // does, so the caller changes nothing.
    EXPECT_FALSE(result->has_value());
    EXPECT_TRUE(stage.showsSoon("Nova atividade"));
    // The wide selector's add tile also reads "Nova atividade", so the name field is what proves
    // that the form is open.
    EXPECT_TRUE(stage.find("activity-name"));
    EXPECT_FALSE(stage.find("activity-remove"));
  }
}

// Opens the form from the selector twice at each width, once for a built-in and once for an own
// activity. The remove button must appear only for the second.
TEST_F(TimerSheets, EditButtonsOpenTheFormInEditModeAndOnlyOwnActivitiesCanBeRemoved) {
  UserActivityService::instance().replaceActivities({own("violao_0001", "Violão")});
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    Stage stage(width);
    ActivitySelectorSheet::show(stage.page, "estudo");
    ASSERT_TRUE(stage.tap("activity-edit-estudo"));
    stage.settle();
    EXPECT_TRUE(stage.showsSoon("Editar atividade"));
    auto* name = dynamic_cast<Gtk::Entry*>(stage.find("activity-name"));
    ASSERT_TRUE(name);
    EXPECT_EQ(std::string(name->get_text()), "Estudo");
    EXPECT_FALSE(stage.find("activity-remove")) << "a built-in cannot be removed";
    // The first form is closed before the selector opens again, so the lookups by name below
    // cannot find its widgets.
    stage.host->closeTopModal();
    stage.settle();

    ActivitySelectorSheet::show(stage.page, "estudo");
    ASSERT_TRUE(stage.tap("activity-edit-violao_0001"));
    stage.settle();
    EXPECT_TRUE(stage.find("activity-remove"));
    EXPECT_TRUE(stage.showsSoon("Remover atividade"));
  }
}

TEST_F(TimerSheets, FormOffersThirtySixIconsEighteenColoursAndALivePreview) {
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    Stage stage(width, 1100);
    CustomActivityFormSheet::show(stage.page);
    stage.settle();
    auto icons = test::findAllWidgets(stage.window, [](Gtk::Widget& w) {
      // `rfind(prefix, 0) == 0` means "starts with". The grid's own name shares the prefix with
      // its icons and would make the count 37.
      return std::string(w.get_name()).rfind("activity-icon-", 0) == 0 &&
             w.get_name() != "activity-icon-grid";
    });
    EXPECT_EQ(icons.size(), 36u);
    auto colours = test::findAllWidgets(stage.window, [](Gtk::Widget& w) {
      return std::string(w.get_name()).rfind("activity-colour-", 0) == 0 &&
             w.get_name() != "activity-colour-row";
    });
    EXPECT_EQ(colours.size(), 18u);
    auto* preview = stage.find("activity-preview-label");
    ASSERT_TRUE(preview);
    EXPECT_EQ(test::widgetText(*preview), "Atividade");
    auto* name = dynamic_cast<Gtk::Entry*>(stage.find("activity-name"));
    ASSERT_TRUE(name);
    name->set_text("  Leitura ");
    pump();
    EXPECT_EQ(test::widgetText(*preview), "Leitura");
    // The counter takes the text as typed: two spaces, seven letters and one space give 10. The
    // preview trims it to the seven letters.
    EXPECT_EQ(test::widgetText(*stage.find("activity-name-counter")), "10/12");
    // At twelve units a thirteenth character is refused.
    name->set_text("Revisão gera");
    pump();
    // "Revisão gera" is twelve characters but thirteen bytes in UTF-8, because "ã" takes two, so
    // this also shows that the limit does not count bytes.
    name->set_text("Revisão geral");
    pump();
    EXPECT_EQ(std::string(name->get_text()), "Revisão gera");
    EXPECT_EQ(test::widgetText(*stage.find("activity-name-counter")), "12/12");
    // Markup in a name is shown as typed.
    name->set_text("<b>Ler</b>");
    pump();
    EXPECT_EQ(test::widgetText(*preview), "<b>Ler</b>");
    ASSERT_TRUE(stage.tap("activity-icon-music"));
    ASSERT_TRUE(stage.tap("activity-colour-EC4899"));
    stage.settle();
    // An empty name is refused with its toast; the form stays.
    const std::string typed = name->get_text();
    // Spaces alone are not an empty entry, but they trim to nothing and must be refused in the
    // same way.
    name->set_text("   ");
    pump();
    ASSERT_TRUE(stage.tap("activity-save"));
    EXPECT_TRUE(stage.showsSoon("Dê um nome para a atividade"));
    EXPECT_EQ(stage.host->modalCount(), 1);
    AppMessage::dismissAll();
    // Puts the name back so that the picture shows a filled-in form.
    name->set_text(typed);
    stage.settle();
    const std::string file = width < 700 ? "activity-form-600.png" : "activity-form-1280.png";
    EXPECT_TRUE(test::renderToPng(*stage.host, shotDir() / file, width, 1100));
  }
}

// Needs the real local store, because each choice is read back from it as well as from the
// service. The store lives in a temporary folder, so nothing saved elsewhere is read or changed.
TEST_F(TimerSheets, StyleSheetAppliesEachChoiceAtOnceAndKeepsItOnClose) {
  BoxStore::instance().resetForTesting();
  HiveDB::instance().resetForTesting();
  test::TempDir dir;
  BoxStore::instance().init(dir.path() / "pexaro_db");
  timer_test::useOneBackendPreferencesStore();
  HiveDB::instance().init();
  auto& style = TimerStyleService::instance();
  // The style service lives for the whole process, so it is put at its defaults before the first
  // choice.
  style.update(TimerStyleConfig{});
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    Stage stage(width, 900);
    TimerStyleSheet::show(stage.page);
    stage.settle();
    EXPECT_TRUE(stage.find(width >= 700 ? "timer-style-dialog" : "timer-style-sheet"));
    EXPECT_TRUE(stage.shows("Estilo do Timer"));
    auto* preview = stage.find("timer-style-preview");
    ASSERT_TRUE(preview);
    // Placed on GTK's next layout pass, which a busy machine may put off.
    const int previewWidth = width >= 1024 ? 130 : 110;
    // The wait's outcome is left unused: if it runs out, the check below reports the width that
    // was actually found.
    test::runUntil([&] { return preview->get_allocated_width() == previewWidth; });
    EXPECT_EQ(preview->get_allocated_width(), previewWidth);
    for (const char* label : {"Automático", "Roxo", "Dourado", "Ciano", "Azul", "Verde", "Rosa"})
      EXPECT_TRUE(stage.find(std::string("timer-accent-") + label)) << label;
    ASSERT_TRUE(stage.tap("timer-face-minimal"));
    EXPECT_EQ(style.config().value().faceStyle, TimerFaceStyle::minimal);
    ASSERT_TRUE(stage.tap("timer-accent-Dourado"));
    EXPECT_EQ(style.config().value().accentPreset, TimerAccentPreset::gold);
    ASSERT_TRUE(stage.tap("timer-count-up"));
    EXPECT_EQ(style.config().value().pomodoroDirection, PomodoroCountDirection::countUp);
    // Read back while the sheet is still open, which shows that saving does not wait for the done
    // button.
    EXPECT_EQ(TimerStyleConfig::fromMap(*HiveDB::instance().config().get("display_style")),
              style.config().value())
        << "stored on the device at once";
    const std::string file = width < 700 ? "timer-style-600.png" : "timer-style-1280.png";
    EXPECT_TRUE(test::renderToPng(*stage.host, shotDir() / file, width, 900));
    // Face and accent are changed a second time and the count direction is left alone, so the
    // final check covers both a replaced choice and one that was made once.
    ASSERT_TRUE(stage.tap("timer-face-ring"));
    ASSERT_TRUE(stage.tap("timer-accent-Automático"));
    ASSERT_TRUE(stage.tap("timer-style-done"));
    stage.settle();
    EXPECT_EQ(stage.host->modalCount(), 0);
    EXPECT_EQ(style.config().value(),
              (TimerStyleConfig{TimerFaceStyle::ring, TimerAccentPreset::automatic,
                                PomodoroCountDirection::countUp}));
    // Back to the defaults, so that at the next width each tap is a real change again.
    style.update(TimerStyleConfig{});
  }
  // Both stores are closed before `dir`, which holds their files, is destroyed at the end of the
  // test.
  HiveDB::instance().resetForTesting();
  BoxStore::instance().resetForTesting();
}

TEST_F(TimerSheets, PomodoroValuePillsPopInWhenTheirValueChanges) {
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    Stage stage(width, 900);
    PomodoroConfigPanel::show(stage.page, PomodoroConfig{}, [](const PomodoroConfig&) {});
    stage.settle();
    // Looks the pill up anew on each call, because a preset rebuilds the panel and a kept pointer
    // would refer to the old widget. The label's parent is the animated PopIn.
    auto pop = [&](int i) -> PopIn* {
      Gtk::Widget* l = stage.find("pomodoro-value-" + std::to_string(i));
      return l ? dynamic_cast<PopIn*>(l->get_parent()) : nullptr;
    };
    // One digit per pill, so "0001" means that only the fourth is animating. A pill that is not
    // found also gives 0, which is why all four are asserted to exist first.
    auto popping = [&] {
      std::string out;
      for (int i = 0; i < 4; ++i) out += pop(i) && pop(i)->popping() ? '1' : '0';
      return out;
    };
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(pop(i)) << i;
    EXPECT_EQ(popping(), "0000") << "the first values show at once";
    // Emits the signal GTK sends when a user moves the slider; setting the value from code would
    // not emit it. A failed ASSERT in here leaves only this lambda, not the test.
    auto moveSlider = [&](int i, double to) {
      auto* slider = dynamic_cast<Gtk::Scale*>(stage.find("pomodoro-slider-" + std::to_string(i)));
      ASSERT_TRUE(slider);
      gboolean handled = FALSE;
      g_signal_emit_by_name(slider->gobj(), "change-value", GTK_SCROLL_JUMP, to, &handled);
    };

    // A moved slider's pill shows its new text at once, fading in from nothing while it grows
    // from 0.8 of its size.
    moveSlider(3, 6);
    // Nothing runs the main loop between the move and these checks, so the animation is caught at
    // its start.
    EXPECT_EQ(test::widgetText(*stage.find("pomodoro-value-3")), "6 ciclos");
    EXPECT_EQ(popping(), "0001");
    PopIn* cycles = pop(3);
    EXPECT_LT(cycles->opacity(), 1);
    EXPECT_GE(cycles->scale(), 0.8);
    EXPECT_LT(cycles->scale(), 1);
    ASSERT_TRUE(test::runUntil([&] { return !cycles->popping(); }));
    EXPECT_DOUBLE_EQ(cycles->scale(), 1);
    EXPECT_DOUBLE_EQ(cycles->opacity(), 1);
    // A drag that snaps back to the same value changes nothing.
    moveSlider(3, 6.3);
    EXPECT_EQ(popping(), "0000");

    // A preset rebuilds the panel: only the two values it changes pop in.
    auto* preset = dynamic_cast<Surface*>(stage.find("pomodoro-preset-90/20"));
    ASSERT_TRUE(preset);
    // Tapped directly and not through the stage, whose tap waits for the window to settle and
    // could miss the start of the animation.
    preset->tap();
    EXPECT_EQ(test::widgetText(*stage.find("pomodoro-value-0")), "90 min");
    EXPECT_EQ(test::widgetText(*stage.find("pomodoro-value-1")), "20 min");
    EXPECT_EQ(popping(), "1100");
    ASSERT_TRUE(test::runUntil([&] { return popping() == "0000"; }));
    stage.settle();
    EXPECT_TRUE(test::renderToPng(
        *stage.host, shotDir() / ("pomodoro-panel-" + std::to_string(width) + ".png"), width, 900));

    // With reduced motion the new value stands at once.
    MotionPreferences::setAppReduced(true);
    moveSlider(2, 30);
    EXPECT_EQ(test::widgetText(*stage.find("pomodoro-value-2")), "30 min");
    EXPECT_EQ(popping(), "0000");
    EXPECT_DOUBLE_EQ(pop(2)->opacity(), 1);
    // The setting holds for the whole app, so it is put back before the next width and the tests
    // that follow.
    MotionPreferences::setAppReduced(false);
  }
}

// ---- against the dev backend

class TimerSheetsBackend : public TimerSheets {
 protected:
  // Adds a signed-in user on a real backend process and an open local store. The order counts: the
  // stores are opened before the client, and the sign-in comes before the catalogue is loaded for
  // that user.
  void SetUp() override {
    TimerSheets::SetUp();
    // The skip in the base SetUp returns only from that function, so it has to be checked here
    // before going on.
    if (IsSkipped()) return;
    HiveDB::instance().resetForTesting();
    BoxStore::instance().resetForTesting();
    BoxStore::instance().init(dir_.path() / "pexaro_db");
    timer_test::useOneBackendPreferencesStore();
    HiveDB::instance().init();
    SupabaseClient::resetInstance();
    test::runTask(SupabaseClient::initialize(SupabaseOptions{
        server_.url(), test::DevBackendProcess::kKey, std::make_shared<SoupHttpClient>(),
        std::make_shared<MemorySessionStorage>(), nullptr}));
    auto res = test::runTask(
        SupabaseClient::instance().auth().signInWithPassword("aluno@pexaro.dev", "pexaro123"));
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a valid
    // user id.
    ASSERT_TRUE(res.user);
    userId_ = res.user->id;
    test::runTask(UserActivityService::instance().load());
  }
  // Runs before the fixture's members are destroyed, so the service and client are dropped while
  // the backend is still there, and the stores are closed before their folder goes.
  void TearDown() override {
    UserActivityService::instance().reset();
    SupabaseClient::resetInstance();
    HiveDB::instance().resetForTesting();
    BoxStore::instance().resetForTesting();
  }
  // Asks the backend directly, so that a save is judged by what arrived there and not by the
  // service's own copy. No order is requested, so the tests compare lists of one key.
  std::vector<std::string> remoteKeys() {
    auto r = test::runTask(SupabaseClient::instance()
                               .from("user_activities")
                               .select("key")
                               .eq("user_id", userId_)
                               .execute());
    std::vector<std::string> keys;
    for (const auto& row : r.data) keys.push_back(row.value("key", std::string()));
    return keys;
  }
  // Closed, and its closing played out (the result comes at its end).
  bool waitClosed(Stage& stage) {
    const bool closed = test::runUntil([&] { return stage.host->modalCount() == 0; });
    stage.settle();
    return closed;
  }

  // googletest builds a new fixture for each test, so every test has its own backend process and
  // its own folder.
  test::DevBackendProcess server_;
  test::TempDir dir_;
  std::string userId_;
};

TEST_F(TimerSheetsBackend, FormCreatesEditsABuiltInAndRemovesThroughTheBackend) {
  auto& service = UserActivityService::instance();
  Stage stage(600, 1100);
  CustomActivityFormSheet::show(stage.page);
  stage.settle();
  auto* name = dynamic_cast<Gtk::Entry*>(stage.find("activity-name"));
  ASSERT_TRUE(name);
  name->set_text("Leitura");
  pump();
  ASSERT_TRUE(stage.tap("activity-icon-music"));
  ASSERT_TRUE(stage.tap("activity-colour-14B8A6"));
  ASSERT_TRUE(stage.tap("activity-save"));
  ASSERT_TRUE(waitClosed(stage));
  ASSERT_EQ(service.storedRows().size(), 1u);
  // A copy, because the row is edited and removed further down while its key is still needed.
  const ActivityItem created = service.storedRows()[0];
  // The key is the lower-cased name, an underscore and four digits, as in leitura_0427. The digits
  // vary, so only the pattern is checked.
  EXPECT_TRUE(std::regex_match(created.key, std::regex("leitura_[0-9]{4}"))) << created.key;
  EXPECT_EQ(created.label, "Leitura");
  EXPECT_EQ(created.iconName, "music");
  EXPECT_EQ(created.colorHex(), "#14B8A6");
  EXPECT_FALSE(created.isBuiltin);
  EXPECT_EQ(remoteKeys(), std::vector<std::string>{created.key});

  // Editing a built-in keeps its key and flag.
  CustomActivityFormSheet::show(stage.page, ActivityItem::estudo);
  stage.settle();
  // Each opened form has its own entry, so the pointer from the earlier form must not be used
  // again.
  name = dynamic_cast<Gtk::Entry*>(stage.find("activity-name"));
  ASSERT_TRUE(name);
  name->set_text("Estudo ENEM");
  pump();
  ASSERT_TRUE(stage.tap("activity-save"));
  ASSERT_TRUE(waitClosed(stage));
  EXPECT_EQ(service.resolve("estudo").label, "Estudo ENEM");
  EXPECT_TRUE(service.resolve("estudo").isBuiltin);
  EXPECT_EQ(service.activities()[0].key, "estudo") << "in the built-in's place";

  // Editing one's own keeps the key however the name changes; then it is removed.
  CustomActivityFormSheet::show(stage.page, created);
  stage.settle();
  dynamic_cast<Gtk::Entry*>(stage.find("activity-name"))->set_text("Livros");
  pump();
  ASSERT_TRUE(stage.tap("activity-save"));
  ASSERT_TRUE(waitClosed(stage));
  EXPECT_EQ(service.resolve(created.key).label, "Livros");
  CustomActivityFormSheet::show(stage.page, service.resolve(created.key));
  ASSERT_TRUE(stage.tap("activity-remove"));
  ASSERT_TRUE(waitClosed(stage));
  // A key that no longer exists resolves to the built-in "estudo".
  EXPECT_EQ(service.resolve(created.key).key, "estudo");
  // The edited built-in was saved as a row under its own key, so that row remains after the user's
  // own activity is gone.
  EXPECT_EQ(remoteKeys(), std::vector<std::string>{"estudo"});
}

TEST_F(TimerSheetsBackend, ARefusedSaveShowsItsToastAndKeepsTheInput) {
  // Another device filled the catalogue: the backend holds two activities of her own that this
  // one has not seen, so a third is refused.
  for (const char* key : {"violao_0001", "xadrez_0002"}) {
    // Inserted past the service, which therefore goes on counting only the four built-ins.
    test::runTask(SupabaseClient::instance()
                      .from("user_activities")
                      .insert(nlohmann::json{{"user_id", userId_},
                                             {"key", key},
                                             {"label", key},
                                             {"icon_name", "music"},
                                             {"color_hex", "#EC4899"}})
                      .execute());
  }
  // The local check still allows one more, so the refusal below can come only from the backend.
  ASSERT_TRUE(UserActivityService::instance().canAddMore());
  Stage stage(1280, 900);
  CustomActivityFormSheet::show(stage.page);
  stage.settle();
  auto* name = dynamic_cast<Gtk::Entry*>(stage.find("activity-name"));
  ASSERT_TRUE(name);
  name->set_text("Leitura");
  pump();
  ASSERT_TRUE(stage.tap("activity-icon-calculator"));
  ASSERT_TRUE(stage.tap("activity-save"));
  ASSERT_TRUE(test::runUntil([&] { return stage.shows("Erro ao salvar. Tente novamente."); }));
  EXPECT_EQ(stage.host->modalCount(), 1);
  EXPECT_EQ(std::string(name->get_text()), "Leitura");
  auto* save = dynamic_cast<CardSurface*>(stage.find("activity-save"));
  ASSERT_TRUE(save);
  EXPECT_TRUE(save->tappable()) << "Salvar is enabled again";
  // The refused activity must not stay behind in the local list either.
  EXPECT_TRUE(UserActivityService::instance().storedRows().empty());
}

TEST_F(TimerSheetsBackend, GoalEditorRemovesTheGoalAsZeroInBothForms) {
  auto& cockpit = FocusCockpitService::instance();
  cockpit.reset();
  // The -1 stands for a missing field, so a removed goal, stored as 0, cannot be confused with an
  // answer that has no goal in it.
  auto goalOnBackend = [] {
    auto r = test::runTask(SupabaseClient::instance().rpc("get_focus_cockpit"));
    return r["week"].value("goal_minutes", int64_t{-1});
  };
  for (int width : {600, 1280}) {
    SCOPED_TRACE(width);
    // Set again for each width, because the round before removed it.
    ASSERT_TRUE(test::runTask(cockpit.setGoal(600)));
    ASSERT_EQ(goalOnBackend(), 600);
    std::optional<std::any> result;
    Stage stage(width, 900);
    GoalEditSheet::show(stage.page, 600).then([&](const std::any& v) { result = v; });
    ASSERT_TRUE(stage.tap("goal-remove"));
    ASSERT_TRUE(waitClosed(stage));
    // Checks only that a bool came back; the removal itself is read from the backend and the
    // cockpit below.
    ASSERT_TRUE(result && std::any_cast<bool>(&*result));
    EXPECT_EQ(goalOnBackend(), 0);
    ASSERT_TRUE(cockpit.value());
    EXPECT_EQ(cockpit.value()->week.goalMinutes, 0) << "the cockpit follows at once";
  }
  // The cockpit service outlives the test and the fixture does not reset it, so the test does so
  // itself.
  cockpit.reset();
}

TEST_F(TimerSheetsBackend, GoalSaveFailureShowsItsToastAndKeepsTheEditorOpen) {
  auto& cockpit = FocusCockpitService::instance();
  cockpit.reset();
  // Stopped only now, because the fixture's sign-in and load needed the server.
  server_.stop();
  std::optional<std::any> result;
  Stage stage(600, 900);
  GoalEditSheet::show(stage.page, 0).then([&](const std::any& v) { result = v; });
  EXPECT_FALSE(stage.find("goal-remove")) << "nothing to remove without a goal";
  ASSERT_TRUE(stage.tap("goal-save"));
  ASSERT_TRUE(test::runUntil(
      [&] { return stage.shows("Não foi possível salvar a meta. Tente novamente."); }));
  // A failed save must not complete the sheet, or the caller would take the goal as dealt with.
  EXPECT_FALSE(result);
  EXPECT_EQ(stage.host->modalCount(), 1);
  auto* save = dynamic_cast<CardSurface*>(stage.find("goal-save"));
  ASSERT_TRUE(save);
  EXPECT_TRUE(save->tappable()) << "saving again is possible";
  cockpit.reset();
}

}  // namespace
}  // namespace pexaro
