// The focus story card and the image export's numbers: the PNG is exactly 1080 x 1920 at 2.7
// whatever the data, the chart scales, the split, the story placement and the save names.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cairo.h>

#include <fmt/format.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/motion/frame_ticker.h"
#include "core/theme/app_fonts.h"
#include "core/utils/study_day.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "features/exports/card_share_actions.h"
#include "features/exports/export_format_sheet.h"
#include "features/exports/export_pickers.h"
#include "features/exports/image_export_screen.h"
#include "features/exports/story_capture_service.h"
#include "features/exports/text_preview_screen.h"
#include "features/pages/debug/debug_seeds.h"
#include "features/screens/timer/history/controllers/history_controller.h"
#include "features/screens/timer/history/services/history_text_export_service.h"
#include "features/screens/timer/history/widgets/export_card_rules.h"
#include "features/screens/timer/history/widgets/export_chart_widget.h"
#include "features/screens/timer/history/widgets/export_period_sheet.h"
#include "features/screens/timer/history/widgets/focus_history_export_action.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "support/overlay_stage.h"
#include "support/temp_dir.h"

namespace pexaro {
namespace {

// Decodes the PNG far enough to read its real pixel size, rather than trusting the layout numbers.
// A decode that fails gives cairo's error surface, whose width and height read as 0, so bad bytes
// show up as {0, 0} in the comparison and not as a crash.
std::pair<int, int> pngSize(const std::string& png) {
  struct R {
    const std::string* b;
    size_t at = 0;
  } r{&png};
  // Cairo takes a plain function pointer, so the lambda captures nothing and its reading position
  // travels through the void pointer to `r`. `r` only borrows the string, which lives until the
  // decode returns.
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
      [](void* c, unsigned char* d, unsigned int n) -> cairo_status_t {
        auto* rr = static_cast<R*>(c);
        // Cairo asks for exactly n bytes at a time. A PNG cut short must be refused here, because
        // the copy below would otherwise read past the end of the string.
        if (rr->at + n > rr->b->size()) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(d, rr->b->data() + rr->at, n);
        rr->at += n;
        return CAIRO_STATUS_SUCCESS;
      },
      &r);
  std::pair<int, int> out{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
  cairo_surface_destroy(s);
  return out;
}

// The folder for pictures meant to be looked at; no test compares them with a stored image.
// Creating a folder that already exists is no error, so every caller may simply ask for the path
// again.
std::filesystem::path shots() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "focus-export";
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(FocusStoryCard, ExactlyStorySizedWhateverTheData) {
  struct Case {
    const char* name;
    ExportPeriod period;
    int tiles;
    bool empty;
  };
  // The expected size follows from the scale: 1080 / 2.7 is a card 400 wide and 1920 / 2.7 is
  // 711.11 high, which is 400 x 16 / 9. The height is not a whole number before scaling, so a
  // rounding slip in the renderer would show as 1919 or 1921.
  for (const Case& c : {Case{"week", ExportPeriod::thisWeek, 2, false},
                        Case{"month", ExportPeriod::thisMonth, 3, false},
                        Case{"today-empty", ExportPeriod::today, 2, true},
                        Case{"year", ExportPeriod::thisYear, 3, false}}) {
    auto data = buildMockExportData(c.period);
    ASSERT_TRUE(data) << c.name;
    if (c.empty) {
      data->stats = HistoryStats::empty();
      data->stats.byActivity = {{"pausa", 30}};  // breaks only: the empty split
      // Only the minutes are cleared. The hour keys stay, so the chart still gets its full set of
      // bars, all of them at zero.
      for (auto& [h, m] : data->hourlyMinutes) m = 0;
    }
    ExportChartWidget card(*data);
    EXPECT_EQ(card.tileCount(), c.tiles) << c.name;
    auto png = StoryCaptureService::renderPng(card, 2.7);
    ASSERT_TRUE(png) << c.name;
    EXPECT_EQ(pngSize(*png), (std::pair<int, int>{1080, 1920})) << c.name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    std::ofstream(shots() / (std::string("story-") + c.name + ".png"), std::ios::binary) << *png;
  }
  // Fourteen months: only the last twelve, ten wide, labels across years.
  ExportData many;
  many.selection = {ExportPeriod::custom, ExportDateRange{StudyDay::instant(2025, 10, 1),
                                                          StudyDay::instant(2026, 12, 1)}};
  // Months are counted from zero, starting at 9 for October. i = 0 gives 2025 and month 10 with
  // 300 minutes; i = 3 gives 12 / 12 = 1 more year and month 1, January 2026; i = 13 gives
  // November 2026 with 820 minutes.
  for (int i = 0; i < 14; ++i)
    many.monthlyMinutes[StudyDay::instant(2025 + (9 + i) / 12, (9 + i) % 12 + 1, 1)] = 300 + 40 * i;
  many.stats.byActivity = {{"estudo", 500}, {"leitura", 200}, {"revisao", 20}};
  // Of October 2025 to November 2026 the last twelve begin in December 2025, hence "dez/25" in
  // front. The date passed in, 10 November 2026, falls in the last bar's month, which is what
  // makes that bar the current one.
  const auto bars = exportMonthBars(many.monthlyMinutes, StudyDay::instant(2026, 11, 10));
  ASSERT_EQ(bars.size(), 12u);
  EXPECT_EQ(bars.front().label, "dez/25");
  EXPECT_TRUE(bars.back().current);
  ExportChartWidget card(many);
  auto png = StoryCaptureService::renderPng(card, 2.7);
  ASSERT_TRUE(png);
  EXPECT_EQ(pngSize(*png), (std::pair<int, int>{1080, 1920}));
  std::ofstream(shots() / "story-14-months.png", std::ios::binary) << *png;
}

TEST(FocusStoryCard, ScalesSplitAndLegend) {
  struct Scale {
    ExportScaleKind kind;
    double max, top;
  };
  // The top of the axis depends on the kind as well as on the peak: a peak of 30 gives 45 for
  // daily bars but 60 for the line. The daily cases sit on both sides of a step, 29 staying at 30
  // while 30 itself already moves up. The line's two cases both end at 60, and a low monthly peak
  // of 100 still gets 180.
  for (const Scale& s :
       {Scale{ExportScaleKind::dailyBars, 29, 30}, Scale{ExportScaleKind::dailyBars, 30, 45},
        Scale{ExportScaleKind::dailyBars, 44, 60}, Scale{ExportScaleKind::hourlyBars, 45, 45},
        Scale{ExportScaleKind::lineTrend, 30, 60}, Scale{ExportScaleKind::lineTrend, 10, 60},
        Scale{ExportScaleKind::monthlyBars, 100, 180}})
    EXPECT_EQ(exportChartMaxY(s.kind, s.max), s.top) << static_cast<int>(s.kind) << " " << s.max;
  // Zero has no axis label at all, and a fraction is cut off, not rounded: 30.7 reads "30m".
  EXPECT_EQ(exportAxisMinutes(0), "");
  EXPECT_EQ(exportAxisMinutes(30.7), "30m");
  // The three cases lie around the hour: below it only minutes are written, on it the minutes are
  // left out, and past it both parts appear.
  for (auto [m, t] :
       std::vector<std::pair<int64_t, std::string>>{{59, "59min"}, {60, "1h"}, {90, "1h 30m"}})
    EXPECT_EQ(exportLegendDuration(m), t);

  HistoryStats st;
  // "pausa" has the largest value on purpose: it must neither take a slice nor count towards the
  // total. The four kept are 500, 300, 120 and 60, together 980, so a1 has 500 / 980 = 51 %. Had
  // a5 been counted too, the total would be 1030 and the share about 48.5 %. a4 has 60 / 980,
  // about 6 %, and so gets no text.
  st.byActivity = {{"a1", 500}, {"a2", 300},    {"a3", 120}, {"a4", 60},
                   {"a5", 50},  {"pausa", 900}, {"a6", 0}};
  const auto slices = exportPieSlices(st);
  ASSERT_EQ(slices.size(), 4u) << "the four largest focus activities";
  EXPECT_EQ(slices[0].key, "a1");
  EXPECT_EQ(slices[0].text, "51%") << "shares of the four kept";
  EXPECT_EQ(slices[3].text, "") << "under 8 % has no text";
}

TEST(FocusStoryCard, StoryPlacementSizeNoteAndSaveNames) {
  // The image takes 864 of the story's 1080 px, which is 80 %, and keeps its proportions: 864 x
  // 1920 / 1080 = 1536. It is centred in the height, (1920 - 1536) / 2 = 192.
  const auto story = InstagramStoryAction::storyPlacement(1080, 1920);
  EXPECT_DOUBLE_EQ(story.width, 864);
  EXPECT_DOUBLE_EQ(story.height, 1536);
  EXPECT_DOUBLE_EQ(story.y, 192);
  // A wider image keeps the same 864 px and becomes shorter: 864 x 1920 / 1200 = 1382.4, which
  // leaves (1920 - 1382.4) / 2 = 268.8 above it.
  const auto player = InstagramStoryAction::storyPlacement(1200, 1920);
  EXPECT_NEAR(player.height, 1382.4, 1e-9);
  EXPECT_NEAR(player.y, 268.8, 1e-9);
  // The composed story itself.
  auto data = buildMockExportData(ExportPeriod::thisWeek);
  ASSERT_TRUE(data);
  ExportChartWidget card(*data);
  auto png = StoryCaptureService::renderPng(card, 2.7);
  ASSERT_TRUE(png);
  auto composed = InstagramStoryAction::composeStory(*png);
  ASSERT_TRUE(composed);
  EXPECT_EQ(pngSize(*composed), (std::pair<int, int>{1080, 1920}));
  // Bytes that cannot be decoded give an empty result that the caller can test, not an exception.
  EXPECT_FALSE(InstagramStoryAction::composeStory("not a png"));

  // The smaller of the two ratios wins and the preview is never enlarged. 1000 x 1000 would allow
  // 1000 / 711.11 = 1.4 and is held at 1; at 200 wide the width decides, 200 / 400 = 0.5; at
  // 355.56 high the height does, 355.56 / 711.11 = 0.5.
  for (auto [aw, ah, s] : std::vector<std::tuple<double, double, double>>{
           {1000, 1000, 1}, {200, 711.1111111111111, 0.5}, {400, 355.55555555555554, 0.5}})
    EXPECT_NEAR(ImageExportScreen::fitScale(aw, ah, 400, 400.0 * 16 / 9), s, 1e-9);
  ImageExportConfig c;
  ImageExportScreen focus(c, {std::make_shared<SaveCardAction>("x")});
  EXPECT_EQ(focus.sizeNote(), "PNG de 1080 × 1920 px");
  // Only height and ratio change, so the note must be worked out from the configuration: 640 x 3 =
  // 1920 high, and the 400 wide card becomes 400 x 3 = 1200.
  c.cardHeight = 640;
  c.pixelRatio = 3;
  ImageExportScreen playerScreen(c, {std::make_shared<SaveCardAction>("x")});
  EXPECT_EQ(playerScreen.sizeNote(), "PNG de 1200 × 1920 px");

  SaveCardAction save("foco_thisWeek");
  // The number handed in goes into the name unchanged, between the base and the extension. Two
  // saves with different numbers therefore get different names, and the second does not suggest
  // overwriting the first.
  EXPECT_EQ(save.suggestedName(1767225600000), "pexaro_foco_thisWeek_1767225600000.png");
  EXPECT_NE(save.suggestedName(1767225600000), save.suggestedName(1767225601000));
}

// The screens drawn at the two widths, for looking at; the copy state is checked on the way.
TEST(FocusExportScreens, PreviewsAndPickersAtBothWidths) {
  auto data = buildMockExportData(ExportPeriod::thisWeek);
  ASSERT_TRUE(data);
  HistoryTextExportService text;
  for (int width : {600, 1280}) {
    for (ExportFormat f : {ExportFormat::text, ExportFormat::json}) {
      TextPreviewScreen screen(
          f == ExportFormat::json ? text.buildJson(*data) : text.buildText(*data), f, "Esta Semana",
          "pexaro_timer_thisWeek");
      screen.show_all();
      EXPECT_EQ(screen.fileName(), f == ExportFormat::json ? "pexaro_timer_thisWeek.json"
                                                           : "pexaro_timer_thisWeek.txt");
      EXPECT_TRUE(test::renderToPng(
          screen,
          shots() /
              fmt::format("preview-{}-{}.png", f == ExportFormat::json ? "json" : "txt", width),
          width, 800));
    }
    ImageExportConfig c;
    c.card = std::make_shared<ExportChartWidget>(*data);
    c.title = "Seu Modo Foco";
    c.subtitle = "Esta Semana. Seu foco em uma imagem.";
    c.fileBase = "foco_thisWeek";
    ImageExportScreen image(c);
    image.show_all();
    // The actions are worked out asynchronously, and the optional stays empty until that is done.
    // Without turning the main loop here, the picture would be taken before the buttons are known.
    test::runUntil([&] { return image.visibleActions().has_value(); });
    // This first render is needed for more than its picture: it gives the screen an allocation,
    // from which the layout is then built in the loop below. The second render writes to the same
    // file name, so the picture that remains is the finished one.
    EXPECT_TRUE(
        test::renderToPng(image, shots() / fmt::format("image-export-{}.png", width), width, 800));
    // The layout is built on the turn after the first allocation.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    EXPECT_TRUE(
        test::renderToPng(image, shots() / fmt::format("image-export-{}.png", width), width, 800));
    auto* formats = ExportFormatSheet::buildBody(ExportFormatSheet::allFormats(), width >= 700);
    Gtk::Box frame;
    frame.pack_start(*formats);
    frame.show_all();
    EXPECT_TRUE(test::renderToPng(frame, shots() / fmt::format("formats-{}.png", width),
                                  width >= 700 ? 572 : width, 420));
  }
  ExportCustomDateView custom(std::nullopt, ExportFormat::excel);
  // The preset is set on the state directly instead of by tapping a chip, and refresh() follows
  // before the view is shown and drawn.
  custom.state().selectPreset(1);
  custom.refresh();
  custom.show_all();
  EXPECT_TRUE(test::renderToPng(custom, shots() / "custom-dialog.png", 560, 900));
  // Both fields have to be escaped. A bare "&" in the body would begin a new field of the link and
  // "=" would split name from value, so they become %26 and %3D; the space becomes %20 and the
  // line feed %0A.
  EXPECT_EQ(TextPreviewScreen::mailtoUrl("a b.txt", "x&y=1\n"),
            "mailto:?subject=a%20b.txt&body=x%26y%3D1%0A");
}

// Where `w`'s box lies in `in`'s coordinates.
Gdk::Rectangle boxIn(Gtk::Widget& w, Gtk::Widget& in) {
  int x = 0, y = 0;
  // Both widgets must be realized and share a toplevel. Otherwise GTK writes nothing to x and y,
  // and the box would appear to lie at 0, 0.
  w.translate_coordinates(in, 0, 0, x, y);
  return {x, y, w.get_allocated_width(), w.get_allocated_height()};
}

// The custom-period dialog keeps to the window on short screens: its contents scroll under the
// wheel until "Cancelar" and the generate button show whole, and a chosen preset leaves its
// width as it was.
TEST(FocusExportScreens, CustomPeriodDialogReachesItsActionsOnShortWindows) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  // Set before any dialog opens, so that the sizes measured below are final ones and not a moment
  // of an entrance animation.
  MotionPreferences::setAppReduced(true);
  for (auto size : {std::pair{1280, 720}, {1280, 640}, {600, 640}}) {
    const int w = size.first, h = size.second;
    SCOPED_TRACE(fmt::format("{}x{}", w, h));
    test::OverlayStage stage(w, h);
    ASSERT_TRUE(stage.laidOut);
    OverlayHost* host = stage.host;
    Gtk::Box* page = stage.page;
    // The dialog's task runs until the user decides, so it is launched and kept in a handle while
    // the test goes on turning the main loop. `shown` gives the answer once it is done.
    auto shown =
        test::launch(ExportPeriodSheet::showCustom(*page, std::nullopt, ExportFormat::json));
    Gtk::Widget* dialog = nullptr;
    // Finding the widget is not enough, since it may exist before it is on screen; its box means
    // something only once it is mapped and the layout has settled.
    ASSERT_TRUE(test::runUntil([&] {
      dialog = test::findWidgetByName(*host, "export-custom-dialog");
      return dialog && dialog->get_mapped();
    }));
    ASSERT_TRUE(test::runUntilSettled(*host));
    const Gdk::Rectangle box = boxIn(*dialog, *host);
    EXPECT_GE(box.get_y(), 0);
    EXPECT_LE(box.get_y() + box.get_height(), h) << "the dialog keeps to the window";
    // The limit is 88 % of the window's height, with one pixel of tolerance for rounding: 720
    // gives 633.6, so at most 635, and 640 gives 563.2, so at most 564.
    EXPECT_LE(box.get_height(), std::lround(h * 0.88) + 1);
    const int width = box.get_width();
    EXPECT_EQ(width,
              std::min(ExportCustomDateView::kCustomDialogWidth, w - 2 * DialogOptions{}.insetH));
    // A preset shortens the summary: the dialog stays as wide.
    auto* chip = test::findWidgetByName(*dialog, "export-preset-1");
    ASSERT_TRUE(chip);
    ASSERT_TRUE(test::pointerClickCentre(*chip));
    ASSERT_TRUE(test::runUntilSettled(*host));
    EXPECT_EQ(dialog->get_allocated_width(), width);
    // The wheel over the dialog (its margin, clear of the calendar) scrolls to the actions.
    auto* generate = test::findWidgetByName(*dialog, "export-custom-generate");
    auto* cancel = test::findWidgetByName(*dialog, "export-custom-cancel");
    auto* scroll = test::findWidgetByName(*dialog, "export-custom-scroll");
    ASSERT_TRUE(generate && cancel && scroll);
    // A widget counts as whole when two opposite corners, each taken one pixel inside, can be
    // seen. A button cut off at the bottom passes the first check and fails the second.
    auto whole = [&](Gtk::Widget& x) {
      return test::pointOnScreen(x, 1, 1) &&
             test::pointOnScreen(x, x.get_allocated_width() - 1, x.get_allocated_height() - 1);
    };
    // Where the button shows whole from the start, nothing is scrolled. The limit of 40 turns
    // keeps a dialog that cannot scroll far enough from hanging the test: the loop ends and the
    // expectation below fails instead.
    for (int i = 0; i < 40 && !whole(*generate); ++i) {
      ASSERT_TRUE(test::pointerWheelAt(*scroll, 6, scroll->get_allocated_height() / 2.0, true));
      test::runUntilSettled(*host);
    }
    EXPECT_TRUE(whole(*generate)) << "the generate button is out of reach";
    EXPECT_TRUE(whole(*cancel));
    EXPECT_TRUE(
        test::renderToPng(*host, shots() / fmt::format("custom-dialog-{}x{}.png", w, h), w, h));
    ASSERT_TRUE(test::pointerClickCentre(*cancel));
    ASSERT_TRUE(test::runUntil([&] { return shown.done(); }));
    // Cancelling finishes the task with an empty result, which is how the caller tells it from a
    // chosen period.
    EXPECT_FALSE(shown.result().has_value());
  }
  MotionPreferences::setAppReduced(false);
}

// An action whose outcome the test chooses.
class ScriptedAction : public CardShareAction {
 public:
  enum class Mode { ok, fail, cancel, throws };
  explicit ScriptedAction(Mode m) : mode_(m) {}
  std::string label() const override { return "Roteiro"; }
  char shortcutKey() const override { return 'S'; }
  char32_t icon() const override { return 0xE0B2; }
  Task<bool> isAvailable() override { co_return true; }
  Task<CardShareResult> execute(std::string png) override {
    // Counted before the outcome is chosen, so that the modes that fail, cancel or throw also show
    // that the action was reached, and with how many bytes.
    ++runs;
    bytes = png.size();
    // Thrown inside a coroutine, this is caught by the task's promise and does not leave execute()
    // as an ordinary exception would.
    if (mode_ == Mode::throws) throw std::runtime_error("quebrou");
    if (mode_ == Mode::cancel) co_return CardShareResult::cancel();
    if (mode_ == Mode::fail) {
      // A result left at its defaults stands for a failure without a message of its own, so the
      // screen has to supply the general text.
      CardShareResult r;
      co_return r;
    }
    co_return CardShareResult::success();
  }
  int runs = 0;
  size_t bytes = 0;

 private:
  Mode mode_;
};

TEST(FocusExportScreens, RunTurnsEveryOutcomeIntoOneNotice) {
  auto data = buildMockExportData(ExportPeriod::thisWeek);
  ASSERT_TRUE(data);
  struct Case {
    ScriptedAction::Mode mode;
    std::optional<std::string> notice;
    bool error;
  };
  // A plain failure and an exception must look the same to the user: the exception's own "quebrou"
  // does not appear in the notice. A cancel is the user's own choice and gives no notice at all.
  for (const Case& k : {Case{ScriptedAction::Mode::ok, "Pronto!", false},
                        Case{ScriptedAction::Mode::fail, "Algo deu errado.", true},
                        Case{ScriptedAction::Mode::cancel, std::nullopt, false},
                        Case{ScriptedAction::Mode::throws, "Algo deu errado.", true}}) {
    ImageExportConfig c;
    c.card = std::make_shared<ExportChartWidget>(*data);
    auto action = std::make_shared<ScriptedAction>(k.mode);
    ImageExportScreen screen(c, {action});
    std::vector<ImageExportScreen::Notice> notices;
    screen.setNotifier([&](const ImageExportScreen::Notice& n) { notices.push_back(n); });
    // run() is called only after the availability of the actions has been answered, as it would be
    // for someone pressing a visible button.
    ASSERT_TRUE(test::runUntil([&] { return screen.visibleActions().has_value(); }));
    test::runTask(screen.run(action));
    EXPECT_EQ(action->runs, 1);
    EXPECT_GT(action->bytes, 1000u) << "a real PNG reached the action";
    // Checked for every mode, the throwing one included, since a label left behind would show the
    // screen as still busy.
    EXPECT_FALSE(screen.runningLabel()) << "idle again";
    if (!k.notice) {
      EXPECT_TRUE(notices.empty());
      continue;
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, *k.notice);
    EXPECT_EQ(notices[0].error, k.error);
  }
}

TEST(FocusExportScreens, CopyPutsTheWholeContentOnTheClipboardForTwoSeconds) {
  TextPreviewScreen screen("linha 1\nlinha 2 — ção", ExportFormat::text, "Hoje",
                           "pexaro_timer_today");
  Gtk::Window window;
  window.add(screen);
  window.show_all();
  screen.copy();
  // Read before the clipboard is asked, because wait_for_text() turns the main loop while it waits
  // and timers may run in the meantime.
  EXPECT_TRUE(screen.copied());
  auto clipboard = Gtk::Clipboard::get_for_display(screen.get_display());
  EXPECT_EQ(clipboard->wait_for_text(), "linha 1\nlinha 2 — ção");
  EXPECT_TRUE(test::runUntil([&] { return !screen.copied(); })) << "back after 2 s";
  // The screen is a local object and not a managed child, so it is taken out while both it and the
  // window still exist.
  window.remove();
}

// A dismissed format picker ends the chain silently: never busy, no file.
TEST(FocusExportAction, DismissedFormatPickerEndsSilently) {
  Gtk::Window window;
  window.set_default_size(1280, 820);
  OverlayHost host;
  Gtk::Box page;
  host.setContent(page);
  window.add(host);
  window.show_all();
  // The page has no real size until the main loop has run. The chain starts only when the page is
  // at least 700 wide, the same limit from which the preview test asks for the wide format list.
  ASSERT_TRUE(test::runUntil([&] { return page.get_allocated_width() >= 700; }));
  HistoryController controller;
  FocusHistoryExportAction action(controller, page);
  test::TempDir downloads;
  HistoryExportService::Sources sources;
  // The sources answer from memory: the fetched page is empty, there is no dashboard, and the
  // history consists of one cached session of 1500 seconds, or 25 minutes, started at the moment
  // of asking.
  sources.fetchPage = [](SessionsPageQuery) -> Task<SessionsPage> { co_return SessionsPage{}; };
  sources.cachedSessions = [] {
    TimerSessionEntry s;
    s.id = "local-1";
    s.startedAt = DateTime::now();
    s.durationSeconds = 1500;
    return std::vector<TimerSessionEntry>{s};
  };
  sources.dashboard = [](FocusDashboardQuery) -> Task<std::optional<FocusDashboard>> {
    co_return std::nullopt;
  };
  sources.profile = []() -> Task<ExportProfileNames> { co_return ExportProfileNames{}; };
  // The spreadsheet service writes to a folder of the test's own, so that a file produced by
  // mistake would be found by the is_empty check below.
  action.setServices(HistoryExportService(sources),
                     HistoryExcelExportService(downloads.path().string()));

  auto mapped = [&](const char* name) -> Gtk::Widget* {
    Gtk::Widget* w = test::findWidgetByName(host, name);
    return w && w->get_mapped() ? w : nullptr;
  };
  {
    // The handle lives in an inner block, so it is gone before the host is taken out of the
    // window. Closing the modal is the only input given: the run must finish by itself from there.
    auto run = test::launch(action.run());
    ASSERT_TRUE(test::runUntil([&] { return mapped("export-format-1") != nullptr; }));
    host.closeTopModal();
    ASSERT_TRUE(test::runUntil([&] { return run.done(); }));
    EXPECT_FALSE(action.exporting());
    EXPECT_TRUE(std::filesystem::is_empty(downloads.path()));
  }
  window.remove();
}

// A click on a picker card runs its option.
TEST(FocusExportAction, ClickOnAPickerCardChoosesIt) {
  Gtk::Window window;
  window.set_default_size(800, 600);
  int taps = 0;
  ExportPickOption o;
  o.icon = 0xE0B2;
  o.title = "T";
  o.description = "D";
  o.accent = Color(0xFF4CAF50);
  o.name = "probe-card";
  o.onTap = [&] { ++taps; };
  // Both cards carry the same name and the same callback, so one click that reached both would
  // count two taps. The click lands 8 px from the corner, showing that the card answers there and
  // not just on its texts.
  auto* cards = exportPickCards({o, o}, 148);
  window.add(*cards);
  window.show_all();
  ASSERT_TRUE(test::runUntil([&] { return cards->get_allocated_width() > 100; }));
  auto* card = test::findWidgetByName(window, "probe-card");
  ASSERT_TRUE(card);
  ASSERT_TRUE(test::pointerClickAt(*card, 8, 8));
  EXPECT_TRUE(test::runUntil([&] { return taps > 0; }));
  EXPECT_EQ(taps, 1);
  window.remove();
}

// Sets the flag for one scope, and also clears it when a failed ASSERT leaves the test early. The
// destructor sets false, not the earlier value, so an inner one would end the effect of an outer
// one.
struct ReducedMotion {
  explicit ReducedMotion(bool on) { MotionPreferences::setAppReduced(on); }
  ~ReducedMotion() { MotionPreferences::setAppReduced(false); }
};

// The pointer crossing into or out of `w`, as GDK hands it to the card.
void sendCrossing(Gtk::Widget& w, GdkEventType type) {
  GdkEvent* e = gdk_event_new(type);
  // The event owns a reference to its window and gdk_event_free() releases it, hence the extra
  // ref. The widget must be realized, or there is no window to take.
  e->crossing.window = static_cast<GdkWindow*>(g_object_ref(w.get_window()->gobj()));
  // A nonlinear crossing comes from outside the widget's own tree. An inferior one would mean a
  // move to or from a child, which hover code commonly ignores.
  e->crossing.detail = GDK_NOTIFY_NONLINEAR;
  e->crossing.mode = GDK_CROSSING_NORMAL;
  // Delivered straight to the widget, without the event queue, so its handlers have run when this
  // returns and the callers can check the motion's target at once.
  gtk_widget_event(w.gobj(), e);
  gdk_event_free(e);
}

// The colour a styled label paints its text in (its foreground attribute).
std::optional<Color> labelColour(Gtk::Label& label) {
  // The list belongs to the label and must not be freed here. It holds only attributes set on the
  // label as a list, not those from markup, and is null when none were set.
  PangoAttrList* attrs = gtk_label_get_attributes(label.gobj());
  if (!attrs) return std::nullopt;
  std::optional<Color> found;
  // The iterator starts on the first range of the text and is not moved on, so this reads the
  // colour at the beginning of the label. Unlike the list, it is the caller's to destroy.
  PangoAttrIterator* it = pango_attr_list_get_iterator(attrs);
  if (auto* a = pango_attr_iterator_get(it, PANGO_ATTR_FOREGROUND)) {
    const PangoColor& c = reinterpret_cast<PangoAttrColor*>(a)->color;
    // Pango channels have 16 bits, and the upper eight are the usual ones: 0xFFFF >> 8 = 255. They
    // carry no opacity, so it is given as 1.
    found = Color::fromRgbo(c.red >> 8, c.green >> 8, c.blue >> 8, 1.0);
  }
  pango_attr_iterator_destroy(it);
  return found;
}

Gtk::Label* firstLabelIn(Gtk::Widget& w, const std::string& text) {
  return dynamic_cast<Gtk::Label*>(test::findWidget(w, [&](Gtk::Widget& x) {
    auto* l = dynamic_cast<Gtk::Label*>(&x);
    return l && l->get_text() == text;
  }));
}

// Off the shared display, so that no real pointer sends crossings of its own.
struct MotionStage {
  Gtk::OffscreenWindow window;
  explicit MotionStage(Gtk::Widget& content) {
    window.set_default_size(700, 900);
    window.add(content);
    window.show_all();
    // GTK reports a width of 1 for a widget that has not been allocated yet, so anything above
    // that means the layout has happened.
    test::runUntil([&] { return content.get_allocated_width() > 1; });
  }
  ~MotionStage() { window.remove(); }
};

// A picker card's hover look eases in and out over 140 ms; with reduced motion it is there at
// once.
TEST(FocusExportMotion, PickerCardHoverEasesInAndOut) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "animated");
    ReducedMotion motion(reduced);
    ExportPickOption o;
    o.icon = 0xE0B2;
    o.title = "T";
    o.description = "D";
    o.accent = Color(0xFF4CAF50);
    o.name = "probe-card";
    o.onTap = [] {};
    auto* cards = exportPickCards({o}, 148);
    MotionStage stage(*cards);
    auto* card = test::findWidgetByName(*cards, "probe-card");
    ASSERT_TRUE(card);
    LookMotion* hover = LookMotion::find(*card, "hover");
    ASSERT_TRUE(hover);
    EXPECT_EQ(hover->duration(), std::chrono::milliseconds(140));
    EXPECT_EQ(hover->value(), 0);
    sendCrossing(*card, GDK_ENTER_NOTIFY);
    EXPECT_EQ(hover->target(), 1);
    if (reduced) {
      EXPECT_EQ(hover->value(), 1) << "no frame should be needed";
      continue;
    }
    // This holds only because the main loop has not turned since the crossing; a wait in between
    // would let the motion advance.
    EXPECT_LT(hover->value(), 1) << "the hover look must not switch at once";
    // The exact comparison is meant: the motion has to end on its target itself, not merely close
    // to it.
    EXPECT_TRUE(test::runUntil([&] { return hover->value() == 1; }));
    sendCrossing(*card, GDK_LEAVE_NOTIFY);
    // Leaving must start from the full look and go down; a value of 0 here would mean that it was
    // dropped at once.
    EXPECT_GT(hover->value(), 0);
    EXPECT_TRUE(test::runUntil([&] { return hover->value() == 0; }));
  }
}

// A dialog option's fill and border ease with the hover over 140 ms as well (the booklet,
// cycle, timer and calendar dialogs); with reduced motion they are there at once.
TEST(FocusExportMotion, DesktopDialogOptionHoverEasesInAndOut) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "animated");
    ReducedMotion motion(reduced);
    auto* option = Gtk::make_managed<DesktopDialogOption>(
        0xE0B2, Color(0xFF4CAF50), "PDF", std::string("Apostila"), false, true, [] {});
    MotionStage stage(*option);
    LookMotion* hover = LookMotion::find(*option, "hover");
    ASSERT_TRUE(hover);
    EXPECT_EQ(hover->duration(), std::chrono::milliseconds(140));
    EXPECT_EQ(hover->value(), 0);
    sendCrossing(*option, GDK_ENTER_NOTIFY);
    EXPECT_EQ(hover->target(), 1);
    if (reduced) {
      EXPECT_EQ(hover->value(), 1);
      continue;
    }
    EXPECT_LT(hover->value(), 1) << "the option must not repaint at once";
    EXPECT_TRUE(test::runUntil([&] { return hover->value() == 1; }));
    sendCrossing(*option, GDK_LEAVE_NOTIFY);
    EXPECT_TRUE(test::runUntil([&] { return hover->value() == 0; }));
  }
}

// A preset chip fills in while the one before empties, and the active boundary's card takes the
// amber border, caption and icon, each over 180 ms; the captions end in the chosen colours.
TEST(FocusExportMotion, PresetChipsAndBoundaryCardsEaseToTheirChosenLook) {
  ExportCustomDateView view(std::nullopt, ExportFormat::excel);
  MotionStage stage(view);
  // The cast gives access to tap() and is not checked at run time, so whatever carries this name
  // has to be a Surface. A missing widget stays null through it and is caught by the ASSERT.
  auto* chip = static_cast<Surface*>(test::findWidgetByName(view, "export-preset-1"));
  auto* start = test::findWidgetByName(view, "export-custom-start");
  auto* end = test::findWidgetByName(view, "export-custom-end");
  ASSERT_TRUE(chip && start && end);
  LookMotion* chosen = LookMotion::find(*chip, "chosen");
  LookMotion* startLook = LookMotion::find(*start, "chosen");
  LookMotion* endLook = LookMotion::find(*end, "chosen");
  ASSERT_TRUE(chosen && startLook && endLook);
  EXPECT_EQ(chosen->duration(), std::chrono::milliseconds(180));
  EXPECT_EQ(chosen->value(), 0);
  EXPECT_EQ(startLook->value(), 1) << "the start boundary is active at first, with no motion";
  Gtk::Label* chipText = firstLabelIn(*chip, "7 dias");
  Gtk::Label* startCaption = firstLabelIn(*start, "Data inicial");
  Gtk::Label* endCaption = firstLabelIn(*end, "Data final");
  ASSERT_TRUE(chipText && startCaption && endCaption);
  EXPECT_EQ(labelColour(*startCaption), Color(palette::kAccentGold));
  EXPECT_EQ(labelColour(*chipText), Color(palette::kGrey9E));

  // One tap starts three motions: the chip and the end card go from 0 to 1 while the start card
  // goes from 1 to 0. The two checks that follow come before the main loop turns and so see their
  // beginning.
  chip->tap();  // "7 dias": the end boundary becomes active
  EXPECT_LT(chosen->value(), 1) << "the chip must not fill at once";
  EXPECT_GT(startLook->value(), 0);
  EXPECT_TRUE(test::runUntil(
      [&] { return chosen->value() == 1 && startLook->value() == 0 && endLook->value() == 1; }));
  EXPECT_EQ(labelColour(*chipText), Color(palette::kWhite));
  EXPECT_EQ(labelColour(*endCaption), Color(palette::kAccentGold));
  EXPECT_EQ(labelColour(*startCaption), Color(palette::kGrey9E));

  // Reduced motion: the next choice is there at once.
  ReducedMotion motion(true);
  auto* other = static_cast<Surface*>(test::findWidgetByName(view, "export-preset-0"));
  ASSERT_TRUE(other);
  other->tap();
  EXPECT_EQ(LookMotion::find(*other, "chosen")->value(), 1);
  EXPECT_EQ(chosen->value(), 0);
}

// Copying cross-fades the chip over 250 ms and the copy button's label and both icons over
// 200 ms, there and back; with reduced motion every one switches at once.
TEST(FocusExportMotion, CopyCrossFadesTheChipTheButtonAndTheIcons) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "animated");
    ReducedMotion motion(reduced);
    TextPreviewScreen screen("linha 1", ExportFormat::text, "Hoje", "pexaro_timer_today");
    MotionStage stage(screen);
    FadeSwap& chip = screen.chipFade();
    FadeSwap& label = screen.copyLabelFade();
    EXPECT_EQ(chip.duration(), std::chrono::milliseconds(250));
    EXPECT_EQ(label.duration(), std::chrono::milliseconds(200));
    // The icon has no name of its own, so it is recognized by its grandparent, the copy button.
    // Each parent is checked first, since the search also passes glyphs that sit elsewhere.
    auto* icon = dynamic_cast<GlyphIcon*>(test::findWidget(screen, [](Gtk::Widget& w) {
      auto* g = dynamic_cast<GlyphIcon*>(&w);
      return g && g->get_parent() && g->get_parent()->get_parent() &&
             g->get_parent()->get_parent()->get_name() == "text-preview-copy";
    }));
    ASSERT_TRUE(icon);
    ASSERT_TRUE(chip.shownChild() && label.shownChild());
    EXPECT_EQ(chip.shownChild()->get_name(), "text-preview-chip");
    // Both states exist in the swap from the start and the one not shown is hidden, which is why
    // the copied chip can be found before anything was copied.
    auto* copiedChip = test::findWidgetByName(chip, "text-preview-chip-copied");
    ASSERT_TRUE(copiedChip);
    EXPECT_FALSE(copiedChip->get_visible()) << "only one state shows at rest";
    screen.copy();
    EXPECT_EQ(chip.shownChild()->get_name(), "text-preview-chip-copied");
    EXPECT_EQ(dynamic_cast<Gtk::Label*>(label.shownChild())->get_text(), "Copiado!");
    if (reduced) {
      EXPECT_FALSE(chip.fading());
      EXPECT_FALSE(label.fading());
      EXPECT_EQ(icon->switchProgress(), 1);
      EXPECT_EQ(copiedChip->get_opacity(), 1);
      continue;
    }
    EXPECT_TRUE(chip.fading()) << "the chip must not switch at once";
    EXPECT_TRUE(label.fading());
    EXPECT_LT(copiedChip->get_opacity(), 1);
    EXPECT_LT(icon->switchProgress(), 1) << "the check mark must not replace the copy icon at once";
    // The label and the icon take 200 ms and the chip 250, so the shorter ones are waited for
    // first.
    EXPECT_TRUE(test::runUntil([&] { return !label.fading() && icon->switchProgress() == 1; }));
    EXPECT_TRUE(test::runUntil([&] { return !chip.fading(); }));
    EXPECT_EQ(copiedChip->get_opacity(), 1);
    EXPECT_FALSE(test::findWidgetByName(chip, "text-preview-chip")->get_visible())
        << "the state that faded out is hidden";
    EXPECT_TRUE(test::runUntil([&] { return !screen.copied(); })) << "back after 2 s";
    EXPECT_EQ(chip.shownChild()->get_name(), "text-preview-chip");
    // The way back has just begun when the wait above ends, so the chip still has its 250 ms to
    // run and must be found fading, although the shown child is already the ordinary one.
    EXPECT_TRUE(chip.fading()) << "and fades back";
  }
}

}  // namespace
}  // namespace pexaro
