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

#include "core/theme/app_fonts.h"
#include "core/utils/study_day.h"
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
#include "support/temp_dir.h"

namespace pexaro {
namespace {

std::pair<int, int> pngSize(const std::string& png) {
  struct R {
    const std::string* b;
    size_t at = 0;
  } r{&png};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
      [](void* c, unsigned char* d, unsigned int n) -> cairo_status_t {
        auto* rr = static_cast<R*>(c);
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
  for (const Case& c : {Case{"week", ExportPeriod::thisWeek, 2, false},
                        Case{"month", ExportPeriod::thisMonth, 3, false},
                        Case{"today-empty", ExportPeriod::today, 2, true},
                        Case{"year", ExportPeriod::thisYear, 3, false}}) {
    auto data = buildMockExportData(c.period);
    ASSERT_TRUE(data) << c.name;
    if (c.empty) {
      data->stats = HistoryStats::empty();
      data->stats.byActivity = {{"pausa", 30}};  // breaks only: the empty split
      for (auto& [h, m] : data->hourlyMinutes) m = 0;
    }
    ExportChartWidget card(*data);
    EXPECT_EQ(card.tileCount(), c.tiles) << c.name;
    auto png = StoryCaptureService::renderPng(card, 2.7);
    ASSERT_TRUE(png) << c.name;
    EXPECT_EQ(pngSize(*png), (std::pair<int, int>{1080, 1920})) << c.name;
    std::ofstream(shots() / (std::string("story-") + c.name + ".png"), std::ios::binary) << *png;
  }
  // Fourteen months: only the last twelve, ten wide, labels across years.
  ExportData many;
  many.selection = {ExportPeriod::custom, ExportDateRange{StudyDay::instant(2025, 10, 1),
                                                          StudyDay::instant(2026, 12, 1)}};
  for (int i = 0; i < 14; ++i)
    many.monthlyMinutes[StudyDay::instant(2025 + (9 + i) / 12, (9 + i) % 12 + 1, 1)] = 300 + 40 * i;
  many.stats.byActivity = {{"estudo", 500}, {"leitura", 200}, {"revisao", 20}};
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
  for (const Scale& s :
       {Scale{ExportScaleKind::dailyBars, 29, 30}, Scale{ExportScaleKind::dailyBars, 30, 45},
        Scale{ExportScaleKind::dailyBars, 44, 60}, Scale{ExportScaleKind::hourlyBars, 45, 45},
        Scale{ExportScaleKind::lineTrend, 30, 60}, Scale{ExportScaleKind::lineTrend, 10, 60},
        Scale{ExportScaleKind::monthlyBars, 100, 180}})
    EXPECT_EQ(exportChartMaxY(s.kind, s.max), s.top) << static_cast<int>(s.kind) << " " << s.max;
  EXPECT_EQ(exportAxisMinutes(0), "");
  EXPECT_EQ(exportAxisMinutes(30.7), "30m");
  for (auto [m, t] :
       std::vector<std::pair<int64_t, std::string>>{{59, "59min"}, {60, "1h"}, {90, "1h 30m"}})
    EXPECT_EQ(exportLegendDuration(m), t);

  HistoryStats st;
  st.byActivity = {{"a1", 500}, {"a2", 300},    {"a3", 120}, {"a4", 60},
                   {"a5", 50},  {"pausa", 900}, {"a6", 0}};
  const auto slices = exportPieSlices(st);
  ASSERT_EQ(slices.size(), 4u) << "the four largest focus activities";
  EXPECT_EQ(slices[0].key, "a1");
  EXPECT_EQ(slices[0].text, "51%") << "shares of the four kept";
  EXPECT_EQ(slices[3].text, "") << "under 8 % has no text";
}

TEST(FocusStoryCard, StoryPlacementSizeNoteAndSaveNames) {
  const auto story = InstagramStoryAction::storyPlacement(1080, 1920);
  EXPECT_DOUBLE_EQ(story.width, 864);
  EXPECT_DOUBLE_EQ(story.height, 1536);
  EXPECT_DOUBLE_EQ(story.y, 192);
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
  EXPECT_FALSE(InstagramStoryAction::composeStory("not a png"));

  for (auto [aw, ah, s] : std::vector<std::tuple<double, double, double>>{
           {1000, 1000, 1}, {200, 711.1111111111111, 0.5}, {400, 355.55555555555554, 0.5}})
    EXPECT_NEAR(ImageExportScreen::fitScale(aw, ah, 400, 400.0 * 16 / 9), s, 1e-9);
  ImageExportConfig c;
  ImageExportScreen focus(c, {std::make_shared<SaveCardAction>("x")});
  EXPECT_EQ(focus.sizeNote(), "PNG de 1080 × 1920 px");
  c.cardHeight = 640;
  c.pixelRatio = 3;
  ImageExportScreen playerScreen(c, {std::make_shared<SaveCardAction>("x")});
  EXPECT_EQ(playerScreen.sizeNote(), "PNG de 1200 × 1920 px");

  SaveCardAction save("foco_thisWeek");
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
    test::runUntil([&] { return image.visibleActions().has_value(); });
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
  custom.state().selectPreset(1);
  custom.refresh();
  custom.show_all();
  EXPECT_TRUE(test::renderToPng(custom, shots() / "custom-dialog.png", 560, 900));
  EXPECT_EQ(TextPreviewScreen::mailtoUrl("a b.txt", "x&y=1\n"),
            "mailto:?subject=a%20b.txt&body=x%26y%3D1%0A");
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
    ++runs;
    bytes = png.size();
    if (mode_ == Mode::throws) throw std::runtime_error("quebrou");
    if (mode_ == Mode::cancel) co_return CardShareResult::cancel();
    if (mode_ == Mode::fail) {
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
    ASSERT_TRUE(test::runUntil([&] { return screen.visibleActions().has_value(); }));
    test::runTask(screen.run(action));
    EXPECT_EQ(action->runs, 1);
    EXPECT_GT(action->bytes, 1000u) << "a real PNG reached the action";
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
  EXPECT_TRUE(screen.copied());
  auto clipboard = Gtk::Clipboard::get_for_display(screen.get_display());
  EXPECT_EQ(clipboard->wait_for_text(), "linha 1\nlinha 2 — ção");
  EXPECT_TRUE(test::runUntil([&] { return !screen.copied(); })) << "back after 2 s";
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
  ASSERT_TRUE(test::runUntil([&] { return page.get_allocated_width() >= 700; }));
  HistoryController controller;
  FocusHistoryExportAction action(controller, page);
  test::TempDir downloads;
  HistoryExportService::Sources sources;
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
  action.setServices(HistoryExportService(sources),
                     HistoryExcelExportService(downloads.path().string()));

  auto mapped = [&](const char* name) -> Gtk::Widget* {
    Gtk::Widget* w = test::findWidgetByName(host, name);
    return w && w->get_mapped() ? w : nullptr;
  };
  {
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

}  // namespace
}  // namespace pexaro
