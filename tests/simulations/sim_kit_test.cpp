// The mock-exam visual kit: its rules headless, its widgets under Xvfb (the gallery page is drawn
// to test-output/simulations/sim-kit.png).
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <cstdio>
#include <filesystem>

#include "core/motion/frame_ticker.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_message.h"
#include "core/utils/study_day.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/overlay_host.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/widgets/join/join_room_sheet.h"
#include "features/screens/simulations/widgets/shared/sim_blocks.h"
#include "features/screens/simulations/widgets/shared/sim_blocks_rules.h"
#include "features/screens/simulations/widgets/shared/sim_kit.h"
#include "gallery_blocks.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/locale_guard.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

TEST(SimKitRules, ModePaletteWordsAndIcons) {
  struct Case {
    SimulationMode mode;
    std::uint32_t argb;
    char32_t icon;
    const char* word;
  };
  const Case cases[] = {
      {SimulationMode::classic, 0xFF8B45A3, 0xE085, ""},
      {SimulationMode::lightning, 0xFFECC855, 0xE1B4, "Relâmpago"},
      {SimulationMode::duel, 0xFFEF5350, 0xE2B4, "Duelo"},
      {SimulationMode::official, 0xFF29B6F6, 0xE2ED, "Prova oficial"},
      {SimulationMode::weekly, 0xFF4CAF50, 0xE2B7, "Desafio da semana"},
      {SimulationMode::practice, 0xFFFFA726, 0xE180, "Treino"},
  };
  for (const auto& c : cases) {
    const auto s = simModeStyle(c.mode);
    EXPECT_EQ(s.colour, Color(c.argb)) << c.word;
    EXPECT_EQ(s.icon, c.icon) << c.word;
    EXPECT_EQ(s.word, c.word);
  }
}

TEST(SimKitRules, RoomStyleFallsBackToTheMode) {
  // An unknown colour name is violet; a known icon wins over the mode; neither key: the mode's.
  EXPECT_EQ(simkit::roomStyleColour(std::string("magenta"), SimulationMode::duel),
            Color(0xFF8B45A3));
  EXPECT_EQ(simkit::roomStyleColour(std::string("cyan"), SimulationMode::duel), Color(0xFF4FC3E0));
  EXPECT_EQ(simkit::roomStyleColour(std::nullopt, SimulationMode::duel), Color(0xFFEF5350));
  EXPECT_EQ(simkit::roomStyleIcon(std::string("rocket"), SimulationMode::duel), char32_t{0xE286});
  EXPECT_EQ(simkit::roomStyleIcon(std::string("Rocket"), SimulationMode::duel), char32_t{0xE2B4});
  EXPECT_EQ(simkit::roomStyleIcon(std::nullopt, SimulationMode::practice), char32_t{0xE180});
}

TEST(SimKitRules, DialMedalsRingAndStagger) {
  struct DialCase {
    int percent;
    std::uint32_t argb;
    const char* text;
  };
  for (const auto& c : {DialCase{100, 0xFF4CAF50, "100%"}, DialCase{70, 0xFF4CAF50, "70%"},
                        DialCase{69, 0xFFFFA726, "69%"}, DialCase{40, 0xFFFFA726, "40%"},
                        DialCase{39, 0xFFEF5350, "39%"}, DialCase{-5, 0xFFEF5350, "-5%"}}) {
    EXPECT_EQ(simkit::scoreDialColour(c.percent), Color(c.argb)) << c.percent;
    EXPECT_EQ(simkit::scoreDialText(c.percent), c.text);
  }
  EXPECT_EQ(simkit::medalColour("bronze"), Color(0xFFCD7F32));
  EXPECT_EQ(simkit::medalColour("platina"), Color(0xFF808080));
  EXPECT_EQ(simkit::medalTooltip("gold"), "Medalha de ouro");
  EXPECT_EQ(simkit::medalTooltip("bronze"), "Medalha de bronze");
  EXPECT_EQ(simkit::medalTooltip("platina"), "Medalha de ");
  EXPECT_DOUBLE_EQ(simkit::ringTarget(140), 1.0);
  EXPECT_DOUBLE_EQ(simkit::ringTarget(-3), 0.0);
  EXPECT_DOUBLE_EQ(simkit::ringTarget(73), 0.73);
  EXPECT_EQ(simkit::entranceDelay(12), std::chrono::milliseconds(480));
  EXPECT_EQ(simkit::entranceDelay(8), std::chrono::milliseconds(480));
  EXPECT_EQ(simkit::entranceDelay(-2), std::chrono::milliseconds(0));
  EXPECT_EQ(simkit::entranceDelay(3), std::chrono::milliseconds(180));
}

TEST(SimKitRules, RingPainterRepaintsOnlyOnChange) {
  SimRingPainter a{0.5, Color(0xFF4CAF50), 8};
  SimRingPainter b = a;
  EXPECT_FALSE(b.shouldRepaint(a));
  b.progress = 0.6;
  EXPECT_TRUE(b.shouldRepaint(a));
  b = a;
  b.color = Color(0xFFEF5350);
  EXPECT_TRUE(b.shouldRepaint(a));
  b = a;
  b.strokeWidth = 10;
  EXPECT_TRUE(b.shouldRepaint(a));
}

// A wall-clock time in Brasília, whatever the machine's zone.
int64_t simBlocksLocalMs(int y, int mo, int d, int h, int mi) {
  return StudyDay::instant(y, mo, d, h, mi).epochMs();
}

// Days are study days: 20:00 in Brasília is "hoje" at 22:18 there, though a machine on UTC has
// already turned to the next day.
TEST(SimBlocksRules, RelativeDatesCountStudyDays) {
  EXPECT_EQ(simRelativeDate(simBlocksLocalMs(2026, 12, 30, 20, 0),
                            simBlocksLocalMs(2026, 12, 30, 22, 18)),
            "hoje");
  EXPECT_EQ(
      simRelativeDate(simBlocksLocalMs(2026, 12, 30, 20, 0), simBlocksLocalMs(2026, 12, 31, 0, 30)),
      "ontem");
}

TEST(SimBlocksRules, RelativeDatesCountLocalCalendarDays) {
  test::ScopedStudentLocale locale;
  const int64_t now = simBlocksLocalMs(2026, 3, 14, 0, 1);
  struct Case {
    std::optional<int64_t> at;
    const char* want;
  } cases[] = {
      {std::nullopt, ""},
      {simBlocksLocalMs(2026, 3, 13, 23, 59), "ontem"},  // two minutes ago, yesterday's date
      {simBlocksLocalMs(2026, 3, 14, 18, 0), "hoje"},    // later today: a skewed clock
      {simBlocksLocalMs(2026, 3, 20, 9, 0), "hoje"},     // in the future
      {simBlocksLocalMs(2026, 3, 12, 8, 0), "há 2 dias"},
      {simBlocksLocalMs(2026, 3, 8, 8, 0), "há 6 dias"},
      {simBlocksLocalMs(2026, 3, 7, 23, 0), "7 mar"},
      {simBlocksLocalMs(2025, 12, 24, 10, 0), "24 dez 2025"},
  };
  for (const auto& c : cases) EXPECT_EQ(simRelativeDate(c.at, now), c.want) << c.want;
}

TEST(SimBlocksRules, ModeWordsAndItemSources) {
  EXPECT_EQ(simModeWord(SimulationMode::classic), "Clássico");
  EXPECT_EQ(simModeWord(SimulationMode::lightning), "Relâmpago");
  EXPECT_EQ(simModeWord(SimulationMode::official), "Prova oficial");
  EXPECT_EQ(simModeWord(SimulationMode::weekly), "Desafio da semana");
  EXPECT_EQ(simModeWord(SimulationMode::practice), "Treino");
  const std::optional<std::string> none;
  EXPECT_EQ(simItemSource("enem", none, std::string("OBF")), "ENEM");
  EXPECT_EQ(simItemSource("enem", std::string("matematica"), none), "ENEM · Matemática");
  EXPECT_EQ(simItemSource("enem", std::string("ciencias-natureza"), none), "ENEM · Natureza");
  EXPECT_EQ(simItemSource("enem", std::string("artes"), none), "ENEM · artes");
  EXPECT_EQ(simItemSource("olympiad", none, std::string("OBMEP")), "OBMEP");
  EXPECT_EQ(simItemSource("olympiad", none, none), "Olimpíada");
}

class SimKitWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    MotionPreferences::setAppReduced(true);
  }
  void TearDown() override { MotionPreferences::setAppReduced(false); }
};

std::uint32_t opaque(Color c) {
  return c.argb();
}

TEST_F(SimKitWidgetTest, RingAtZeroShowsOnlyTheTrackAndFullAboveHundred) {
  SimScoreRing empty(0, Color(0xFF4CAF50), 80, 8);
  auto img = test::renderWidget(empty, 80, 80);
  ASSERT_FALSE(img.empty());
  // No green pixel anywhere; the track is drawn.
  std::size_t green = 0, track = 0;
  for (auto px : img.pixels) {
    if (px == opaque(Color(0xFF4CAF50))) ++green;
    if (px == opaque(Color(0xFF2E2E2E))) ++track;
  }
  EXPECT_EQ(green, 0u);
  EXPECT_GT(track, 100u);

  SimScoreRing full(150, Color(0xFF4CAF50), 80, 8);
  test::renderWidget(full, 80, 80);
  EXPECT_DOUBLE_EQ(full.painter().progress, 1.0);
}

TEST_F(SimKitWidgetTest, ClassicChipAndMissingMedalTakeNoSpace) {
  Gtk::OffscreenWindow window;
  Gtk::Box row(Gtk::ORIENTATION_HORIZONTAL, 0);
  auto* classic = Gtk::make_managed<SimModeChip>(SimulationMode::classic);
  auto* duel = Gtk::make_managed<SimModeChip>(SimulationMode::duel);
  auto* none = Gtk::make_managed<SimMedalBadge>(std::nullopt, 20);
  auto* bronze = Gtk::make_managed<SimMedalBadge>(std::string("bronze"), 20);
  row.pack_start(*classic, Gtk::PACK_SHRINK);
  row.pack_start(*duel, Gtk::PACK_SHRINK);
  row.pack_start(*none, Gtk::PACK_SHRINK);
  row.pack_start(*bronze, Gtk::PACK_SHRINK);
  window.add(row);
  window.show_all();
  test::processGtkEvents();
  EXPECT_FALSE(classic->get_visible());
  EXPECT_FALSE(none->get_visible());
  EXPECT_NE(test::findWidgetByText(*duel, "Duelo"), nullptr);
  auto* icon = test::findWidgetByName(*bronze, "sim-medal-icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->get_tooltip_text(), "Medalha de bronze");
  window.remove();
}

TEST_F(SimKitWidgetTest, ReducedMotionShowsEverythingAtOnce) {
  Gtk::OffscreenWindow window;
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 0);
  auto* child = Gtk::make_managed<Gtk::Label>("Painel");
  auto* entrance = Gtk::make_managed<SimEntrance>(*child, 5);
  auto* bar = Gtk::make_managed<SimStatBar>(0.8, Color(0xFF4CAF50), 8, 1.4);
  auto* tag = Gtk::make_managed<SimTag>("Ao vivo", Color(0xFF4CAF50), std::nullopt, true);
  column.pack_start(*entrance, Gtk::PACK_SHRINK);
  column.pack_start(*bar, Gtk::PACK_SHRINK);
  column.pack_start(*tag, Gtk::PACK_SHRINK);
  window.add(column);
  window.set_default_size(300, 100);
  window.show_all();
  test::processGtkEvents();
  EXPECT_TRUE(entrance->started());
  EXPECT_DOUBLE_EQ(entrance->progress(), 1.0);
  EXPECT_DOUBLE_EQ(entrance->drawOpacity(), 1.0);
  EXPECT_FALSE(entrance->rasterCached()) << "risen at once: no image kept";
  EXPECT_DOUBLE_EQ(bar->shownValue(), 0.8);
  ASSERT_TRUE(bar->markerAlignment());
  EXPECT_DOUBLE_EQ(*bar->markerAlignment(), 1.0);  // a marker at 1.4 sits at the right edge
  auto* dot = dynamic_cast<SimPulseDot*>(test::findWidgetByName(*tag, "sim-pulse-dot"));
  ASSERT_NE(dot, nullptr);
  EXPECT_FALSE(dot->animating());
  EXPECT_DOUBLE_EQ(dot->opacityNow(), 0.35);
  window.remove();
}

TEST_F(SimKitWidgetTest, EntranceWaitsForItsTurnWithMotion) {
  MotionPreferences::setAppReduced(false);
  Gtk::OffscreenWindow window;
  auto* child = Gtk::make_managed<Gtk::Label>("Painel");
  auto* entrance = Gtk::make_managed<SimEntrance>(*child, 8, 16);
  window.add(*entrance);
  window.show_all();
  test::processGtkEvents();
  EXPECT_TRUE(entrance->started());
  EXPECT_LT(entrance->progress(), 1.0);
  EXPECT_LT(entrance->drawOpacity(), 1.0);
  window.remove();
}

// A section waiting for its turn is fully transparent: drawing its child then would cost the
// frame and show nothing.
TEST_F(SimKitWidgetTest, AnEntranceDrawsItsChildOnlyOnceItRises) {
  MotionPreferences::setAppReduced(false);
  Gtk::OffscreenWindow window;
  auto* child = Gtk::make_managed<Gtk::Label>("Painel");
  int draws = 0;
  child->signal_draw().connect(
      [&draws](const Cairo::RefPtr<Cairo::Context>&) {
        ++draws;
        return false;
      },
      false);
  auto* entrance = Gtk::make_managed<SimEntrance>(*child, 8, 16);
  window.add(*entrance);
  window.show_all();
  test::processGtkEvents();
  auto drawWindow = [&] {
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 200, 80);
    auto cr = Cairo::Context::create(surface);
    gtk_widget_draw(GTK_WIDGET(window.gobj()), cr->cobj());
  };
  ASSERT_TRUE(entrance->started());
  ASSERT_DOUBLE_EQ(entrance->drawOpacity(), 0.0);
  drawWindow();
  EXPECT_EQ(draws, 0);
  ASSERT_TRUE(test::runUntil([&] {
    test::processGtkEvents();
    return entrance->drawOpacity() > 0;
  }));
  drawWindow();
  EXPECT_GT(draws, 0);
  window.remove();
}

// A drawing area paints on a window of its own, outside any image of its card: an entrance
// around one fades and moves the child itself.
TEST_F(SimKitWidgetTest, AnEntranceAroundAWindowedChildFadesTheChildItself) {
  MotionPreferences::setAppReduced(false);
  Gtk::OffscreenWindow window;
  auto* field = Gtk::make_managed<Gtk::DrawingArea>();
  field->set_size_request(120, 40);
  auto* entrance = Gtk::make_managed<SimEntrance>(*field, 0, 16);
  window.add(*entrance);
  window.show_all();
  ASSERT_TRUE(test::runUntil([&] {
    test::processGtkEvents();
    return entrance->progress() > 0;
  }));
  EXPECT_FALSE(entrance->rasterCached());
  EXPECT_DOUBLE_EQ(entrance->drawOpacity(), 1.0);
  if (entrance->progress() < 1) EXPECT_LT(field->get_opacity(), 1.0);
  ASSERT_TRUE(test::runUntil([&] {
    test::processGtkEvents();
    return entrance->progress() >= 1;
  }));
  EXPECT_DOUBLE_EQ(field->get_opacity(), 1.0);
  window.remove();
}

// Rising, the child is painted into an image once and each frame blends that image where the
// entrance stands then; a redraw inside the child paints it again; risen, it is drawn as it is.
TEST_F(SimKitWidgetTest, ARisingEntranceBlendsOneImageOfItsChild) {
  MotionPreferences::setAppReduced(false);
  Gtk::OffscreenWindow window;
  auto* child = Gtk::make_managed<Gtk::Label>("Painel");
  int draws = 0;
  child->signal_draw().connect(
      [&draws](const Cairo::RefPtr<Cairo::Context>&) {
        ++draws;
        return false;
      },
      false);
  auto* entrance = Gtk::make_managed<SimEntrance>(*child, 0, 16);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 0);
  column.pack_start(*entrance, Gtk::PACK_SHRINK);
  window.add(column);
  window.set_default_size(200, 80);
  window.show_all();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 200, 80);
  auto drawWindow = [&] {
    auto cr = Cairo::Context::create(surface);
    cr->set_operator(Cairo::OPERATOR_CLEAR);
    cr->paint();
    cr->set_operator(Cairo::OPERATOR_OVER);
    gtk_widget_draw(GTK_WIDGET(entrance->gobj()), cr->cobj());
    surface->flush();
  };
  // The label's ink: the lowest row holding a painted pixel.
  auto lowestInk = [&] {
    const unsigned char* data = surface->get_data();
    for (int y = surface->get_height() - 1; y >= 0; --y)
      for (int x = 0; x < surface->get_width(); ++x)
        if (data[y * surface->get_stride() + x * 4 + 3] > 0) return y;
    return -1;
  };
  auto waitForProgress = [&](double above) {
    return test::runUntil([&] {
      test::processGtkEvents();
      return entrance->progress() > above;
    });
  };
  ASSERT_TRUE(waitForProgress(0));
  ASSERT_LT(entrance->progress(), 0.5);
  drawWindow();
  const int first = draws;
  const int lowEarly = lowestInk();
  ASSERT_GE(first, 1);
  ASSERT_GE(lowEarly, 0);
  ASSERT_TRUE(waitForProgress(0.6));
  ASSERT_LT(entrance->progress(), 1.0);
  drawWindow();
  EXPECT_EQ(draws, first) << "a later frame blends the image, the child is not painted again";
  EXPECT_LT(lowestInk(), lowEarly) << "the image moves up as the entrance rises";
  child->set_text("Painel novo");
  window.check_resize();
  drawWindow();
  EXPECT_GT(draws, first) << "a change inside the child is painted again";
  ASSERT_TRUE(test::runUntil([&] {
    test::processGtkEvents();
    return entrance->progress() >= 1.0;
  }));
  EXPECT_FALSE(entrance->rasterCached());
  EXPECT_DOUBLE_EQ(entrance->drawOpacity(), 1.0);
  const int risen = draws;
  drawWindow();
  EXPECT_GT(draws, risen) << "risen, the child is drawn as it is";
  window.remove();
}

TEST_F(SimKitWidgetTest, SectionHeaderShowsPillAndLinkOnlyWhenComplete) {
  int taps = 0;
  SimSectionHeader none({"Rolando agora", std::nullopt, 0, 0xE1E6, Color(0xFF4CAF50),
                         std::string("Ver todos"), nullptr});
  EXPECT_EQ(none.countLabel(), nullptr) << "a count of 0 shows no pill";
  EXPECT_EQ(none.link(), nullptr) << "a label without a callback shows no link";
  SimSectionHeader full({"Histórico", std::string("Seus últimos simulados"), 12, 0xE1E6,
                         Color(0xFFAB68C4), std::string("Ver todos"), [&] { ++taps; }});
  ASSERT_NE(full.countLabel(), nullptr);
  EXPECT_EQ(full.countLabel()->get_text(), "12");
  ASSERT_NE(full.link(), nullptr);
  full.link()->tap();
  EXPECT_EQ(taps, 1);
}

// The content is built once and reads the area's hover look, which eases over the area's time
// (at once with reduced motion); a disabled area never shows hover.
TEST_F(SimKitWidgetTest, TappableEasesItsHoverLookOnlyWhenEnabled) {
  int builds = 0;
  Gtk::Label* built = nullptr;
  auto build = [&](LookMotion&) {
    ++builds;
    return built = Gtk::make_managed<Gtk::Label>("Ver sala");
  };
  SimTappable disabled(build, nullptr, std::chrono::milliseconds(160));
  EXPECT_FALSE(disabled.enabled());
  disabled.signalHover().emit(true);
  EXPECT_EQ(disabled.hoverLook().target(), 0) << "not tracked";

  for (bool reduced : {true, false}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "motion");
    MotionPreferences::setAppReduced(reduced);
    builds = 0;
    int taps = 0;
    Gtk::OffscreenWindow window;
    auto* area = Gtk::make_managed<SimTappable>(
        build, [&] { ++taps; }, std::chrono::milliseconds(160));
    Gtk::Label* content = built;
    window.add(*area);
    window.show_all();
    ASSERT_TRUE(test::runUntil([&] { return area->get_allocated_width() > 1; }));
    LookMotion& look = area->hoverLook();
    EXPECT_EQ(look.duration(), std::chrono::milliseconds(160));
    EXPECT_EQ(look.value(), 0);
    area->signalHover().emit(true);
    EXPECT_EQ(look.target(), 1);
    if (reduced) {
      EXPECT_EQ(look.value(), 1) << "no frame should be needed";
    } else {
      EXPECT_LT(look.value(), 1) << "the look must not switch at once";
      EXPECT_TRUE(test::runUntil([&] { return look.value() == 1 && !look.animating(); }));
    }
    area->signalHover().emit(false);
    EXPECT_TRUE(test::runUntil([&] { return look.value() == 0; }));
    EXPECT_EQ(builds, 1) << "hover must not build the content again";
    EXPECT_EQ(test::findWidgetByText(*area, "Ver sala"), content);
    area->tap();
    EXPECT_EQ(taps, 1);
  }
  MotionPreferences::setAppReduced(true);
}

TEST_F(SimKitWidgetTest, GalleryPageDraws) {
  auto root = gallery::buildBlock("sim-kit");
  ASSERT_TRUE(root);
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "simulations";
  std::filesystem::create_directories(dir);
  for (int w : {600, 1280}) {
    auto img = test::renderWidget(*root, w, 720);
    EXPECT_FALSE(img.isUniform());
    EXPECT_TRUE(test::renderToPng(*root, dir / ("sim-kit-" + std::to_string(w) + ".png"), w, 720));
  }
  EXPECT_NE(test::findWidgetByText(*root, "Relâmpago"), nullptr);
  EXPECT_NE(test::findWidgetByText(*root, "Ao vivo"), nullptr);
}

// The join-by-code sheet on a page of the given width, its join answered by the test.
struct JoinSheetPage {
  Gtk::OffscreenWindow window;
  OverlayHost host;
  Gtk::Box page{Gtk::ORIENTATION_VERTICAL};
  JoinRoomBottomSheet* sheet = nullptr;
  JoinSheetPage(int width, JoinRoomBottomSheet::JoinCall join,
                JoinRoomBottomSheet::OnJoined joined) {
    window.set_default_size(width, 720);
    host.set_size_request(width, 720);
    host.setContent(page);
    window.add(host);
    window.show_all();
    test::processGtkEvents();
    sheet = Gtk::make_managed<JoinRoomBottomSheet>(false, std::move(join), std::move(joined));
    host.showSheet(*sheet);
    host.settleAnimations();
    test::processGtkEvents();
  }
  ~JoinSheetPage() {
    AppMessage::dismissAll();
    host.settleAnimations();
    test::processGtkEvents();
    window.remove();
  }
};

TEST_F(SimKitWidgetTest, JoinSheetSubmitsAPastedCodeOnceAndKeepsItAfterAFailure) {
  std::vector<std::string> sent;
  bool answer = false;
  auto join = [&](std::string code) -> Task<SimulationResult<JoinRoomData>> {
    sent.push_back(code);
    while (!answer) co_await delay(std::chrono::milliseconds(10));
    co_return SimulationResult<JoinRoomData>::failure("room_full");
  };
  int joined = 0;
  JoinSheetPage p(600, join, [&](const std::string&) { ++joined; });
  p.sheet->field().set_text("ab3");
  test::processGtkEvents();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(p.sheet->field().get_text(), "AB3");
  p.sheet->field().set_text("ab3-x7kq9");
  test::processGtkEvents();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], "AB3X7K");
  EXPECT_EQ(p.sheet->field().get_text(), "AB3X7K");
  EXPECT_EQ(p.sheet->submitLabel(), "Entrando...");
  p.sheet->submitButton().tap();
  p.sheet->field().set_text("AB3X7KZ");
  test::processGtkEvents();
  EXPECT_EQ(sent.size(), 1u);
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "simulations";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(test::renderToPng(p.host, dir / "sim-join-sheet-600.png", 600, 720));
  answer = true;
  ASSERT_TRUE(test::runUntil([&] { return p.sheet->submitLabel() == "Entrar na Sala"; }));
  EXPECT_EQ(joined, 0);
  EXPECT_EQ(p.sheet->entry().code(), "AB3X7K");
  EXPECT_NE(test::findWidgetByText(p.host, "Sala cheia. Não tem mais vaga."), nullptr);
  // The enabled button sends the same code again.
  p.sheet->submitButton().tap();
  test::processGtkEvents();
  EXPECT_EQ(sent.size(), 2u);
}

// Opened over a page already on screen, as the hub's "Entrar em sala" does: the narrow sheet
// shows its six boxes and its button (nothing in it was ever shown: the student met an empty
// barrier).
TEST_F(SimKitWidgetTest, TheNarrowJoinSheetShowsItsBoxesOverAPageOnScreen) {
  auto join = [](std::string) -> Task<SimulationResult<JoinRoomData>> {
    co_return SimulationResult<JoinRoomData>::failure("room_full");
  };
  JoinSheetPage p(600, join, [](const std::string&) {});
  auto boxesPlaced = [&] {
    auto boxes = test::findAllWidgets(
        *p.sheet, [](Gtk::Widget& w) { return w.get_name() == "join-code-box"; });
    if (boxes.size() != 6) return false;
    for (auto* b : boxes)
      if (!b->get_mapped() || b->get_allocated_width() <= 1) return false;
    return true;
  };
  EXPECT_TRUE(test::runUntil(boxesPlaced)) << "the code boxes never came on screen";
  EXPECT_TRUE(test::runUntil([&] {
    auto* title = test::findWidgetByText(*p.sheet, "Entrar em Sala");
    return title && title->get_mapped() && p.sheet->submitButton().get_mapped();
  }));
}

TEST_F(SimKitWidgetTest, JoinSucceedingAfterTheSheetClosedStillOpensTheRoom) {
  bool answer = false;
  auto join = [&](std::string) -> Task<SimulationResult<JoinRoomData>> {
    while (!answer) co_await delay(std::chrono::milliseconds(10));
    co_return SimulationResult<JoinRoomData>::success(
        JoinRoomData{"11111111-2222-4333-8444-555555555555"});
  };
  std::string opened;
  JoinSheetPage p(600, join, [&](const std::string& id) { opened = id; });
  p.sheet->field().set_text("TURMA9");
  test::processGtkEvents();
  p.host.closeTopModal();
  p.host.settleAnimations();
  test::processGtkEvents();
  answer = true;
  ASSERT_TRUE(test::runUntil([&] { return !opened.empty(); }));
  EXPECT_EQ(opened, "11111111-2222-4333-8444-555555555555");
}

TEST_F(SimKitWidgetTest, JoinSheetGalleryFormsDraw) {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "simulations";
  std::filesystem::create_directories(dir);
  for (int w : {600, 1280}) {
    auto root = gallery::buildBlock("sim-join-sheet");
    ASSERT_TRUE(root);
    Gtk::OffscreenWindow window;
    window.set_default_size(w, 720);
    root->set_size_request(w, 720);
    window.add(*root);
    window.show_all();
    static_cast<OverlayHost&>(*root).settleAnimations();
    ASSERT_TRUE(test::runUntilSettled(window));
    EXPECT_NE(test::findWidgetByText(*root, "Entrar em Sala"), nullptr);
    if (w >= 700) EXPECT_NE(test::findWidgetByText(*root, "Cancelar"), nullptr);
    EXPECT_TRUE(
        test::renderToPng(*root, dir / ("sim-join-form-" + std::to_string(w) + ".png"), w, 720));
    window.remove();
  }
}

TEST_F(SimKitWidgetTest, JoinScreenPreviewActionsAndErrorView) {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "simulations";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* block;
    const char* expect;
    const char* absent;
  };
  const Case cases[] = {
      {"sim-join-screen", "Entrar na Sala", "Criar conta / Entrar"},
      {"sim-join-screen:signed-out", "Criar conta / Entrar", "Entrar na Sala"},
      {"sim-join-screen:missing", "Sala não encontrada", "Entrar na Sala"},
  };
  for (const auto& c : cases) {
    for (int w : {600, 1280}) {
      auto root = gallery::buildBlock(c.block);
      ASSERT_TRUE(root) << c.block;
      Gtk::OffscreenWindow window;
      window.set_default_size(w, 720);
      root->set_size_request(w, 720);
      window.add(*root);
      window.show_all();
      ASSERT_TRUE(test::runUntil([&] {
        return test::findWidgetByText(*root, c.expect) != nullptr;
      })) << c.block;
      EXPECT_EQ(test::findWidgetByText(*root, c.absent), nullptr) << c.block;
      std::string file = std::string(c.block);
      for (auto& ch : file)
        if (ch == ':') ch = '-';
      EXPECT_TRUE(
          test::renderToPng(*root, dir / (file + "-" + std::to_string(w) + ".png"), w, 720));
      window.remove();
    }
  }
}

}  // namespace
}  // namespace pexaro
