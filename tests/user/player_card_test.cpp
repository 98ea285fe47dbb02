// The player card as a student gets it: three cards saved at 1200 x 1920 whose QR codes read as
// their profile addresses, and the card page against the development backend (a failed load,
// its retry, the export screen with the card and its saved file).

#include <gtest/gtest.h>
#include <gtkmm.h>
#include <pango/pangocairo.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/build_config.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_fonts.h"
#include "core/user/user_profile_service.h"
#include "features/exports/card_share_actions.h"
#include "features/exports/image_export_screen.h"
#include "features/exports/story_capture_service.h"
#include "features/user/profile/card/controllers/player_card_controller.h"
#include "features/user/profile/card/screens/player_card_screen.h"
#include "features/user/profile/card/widgets/player_card_rules.h"
#include "features/user/profile/card/widgets/player_card_widget.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"
#include "support/main_loop.h"
#include "support/qr_read.h"
#include "support/temp_dir.h"
#include "user/profile_backend_support.h"

namespace pexaro {
namespace {

namespace pc = player_card;

std::filesystem::path cardShotDir() {
  auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "profile";
  std::filesystem::create_directories(dir);
  return dir;
}

// The card's families (Poppins, Lucide) as the app has them.
void useAppFonts() {
  static const bool once = [] {
    registerAppFonts(defaultFontsDir());
    return true;
  }();
  (void)once;
}

PlayerCardData bronzeNewcomer() {
  PlayerCardData d;
  d.userId = "u-bronze";
  d.name = "Ana Beatriz";
  d.username = "ana.bia";
  d.level = 2;
  d.xp = 340;
  d.accuracy = 0;
  d.tier = LeagueTier::bronze;
  return d;
}

PlayerCardData goldRanked() {
  PlayerCardData d;
  d.userId = "u-ouro";
  d.name = "Maria Eduarda dos Santos Albuquerque de Oliveira Figueiredo";
  d.username = "duda_olimpica";
  d.level = 12;
  d.xp = 48230;
  d.accuracy = 87.5;
  d.totalAnswered = 3456;
  d.currentStreak = 23;
  d.nationalXpRank = 7;
  d.stateXpRank = 2;
  d.stateCode = "SP";
  d.stateName = "São Paulo";
  d.achievementsUnlocked = 12;
  d.achievementsTotal = 40;
  d.tier = LeagueTier::ouro;
  return d;
}

PlayerCardData masterWithOddName() {
  PlayerCardData d;
  d.userId = "u-mestre";
  d.name = "João 🚀 Pedro";
  d.username = "joão pedro/10";  // encoded in the address
  d.level = 55;
  d.xp = 3456789;
  d.accuracy = 92.34;
  d.totalAnswered = 999999;
  d.currentStreak = 140;
  d.focusWeeklyNationalRank = 3;
  d.achievementsUnlocked = 40;
  d.achievementsTotal = 40;
  d.tier = LeagueTier::mestre;
  return d;
}

// Every highlight glyph a rule names is drawn from the bundled Font Awesome Free face of its
// style (the platina and diamante gem from the regular one), never from a stand-in.
TEST(PlayerCardImage, HighlightGlyphsComeFromTheBundledFontAwesomeFaces) {
  useAppFonts();
  std::vector<CardHighlight> all;
  for (LeagueTier tier :
       {LeagueTier::bronze, LeagueTier::platina, LeagueTier::diamante, LeagueTier::mestre}) {
    for (int64_t rank : {1, 2, 7, 20}) {
      PlayerCardData d = bronzeNewcomer();
      d.tier = tier;
      d.level = 45;
      d.nationalXpRank = rank;
      d.stateXpRank = rank;
      d.stateCode = "SP";
      d.focusWeeklyNationalRank = rank;
      d.focusWeeklyStateRank = rank;
      d.currentStreak = 120;
      d.longestStreak = 200;
      d.totalAnswered = rank == 1 ? 1500 : 300;
      d.accuracy = 95;
      d.memberSinceDays = 400;
      for (const auto& h : CardHighlight::rank(d)) all.push_back(h);
    }
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_t* cr = cairo_create(surface);
  int checked = 0;
  bool sawRegular = false;
  for (const auto& h : all) {
    if (h.icon == 0) continue;
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string("Font Awesome 6 Free 13");
    pango_font_description_set_weight(desc, h.regular ? PANGO_WEIGHT_NORMAL : PANGO_WEIGHT_HEAVY);
    pango_layout_set_font_description(layout, desc);
    char buf[8] = {};
    g_unichar_to_utf8(static_cast<gunichar>(h.icon), buf);
    pango_layout_set_text(layout, buf, -1);
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0)
        << std::hex << static_cast<uint32_t>(h.icon);
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
    ASSERT_TRUE(run) << std::hex << static_cast<uint32_t>(h.icon);
    PangoFontDescription* used = pango_font_describe(run->item->analysis.font);
    EXPECT_STREQ(pango_font_description_get_family(used), "Font Awesome 6 Free")
        << std::hex << static_cast<uint32_t>(h.icon);
    EXPECT_EQ(pango_font_description_get_weight(used) >= PANGO_WEIGHT_BOLD, !h.regular)
        << std::hex << static_cast<uint32_t>(h.icon);
    sawRegular = sawRegular || h.regular;
    pango_font_description_free(used);
    pango_layout_iter_free(it);
    pango_font_description_free(desc);
    g_object_unref(layout);
    ++checked;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  EXPECT_GT(checked, 10);
  EXPECT_TRUE(sawRegular);
}

TEST(PlayerCardImage, SavedCardsAre1200By1920AndTheirQrCodesReadAsTheProfile) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  ASSERT_EQ(std::system("command -v zbarimg >/dev/null 2>&1"), 0)
      << "zbarimg (zbar-tools) is one of the project's packages";
  useAppFonts();
  // Read back from a folder of this test's own (another run of the suite may be writing the
  // copies kept for a look at the same time).
  test::TempDir own;
  struct Fixture {
    const char* file;
    PlayerCardData data;
  };
  for (const Fixture& f : {Fixture{"player-card-bronze.png", bronzeNewcomer()},
                           Fixture{"player-card-ouro.png", goldRanked()},
                           Fixture{"player-card-mestre.png", masterWithOddName()}}) {
    PlayerCardWidget card(f.data);
    auto png = StoryCaptureService::renderPng(card, pc::kPixelRatio);
    ASSERT_TRUE(png) << f.file;
    const auto path = own.path() / f.file;
    std::ofstream(path, std::ios::binary) << *png;
    std::ofstream(cardShotDir() / f.file, std::ios::binary) << *png;
    auto image = Gdk::Pixbuf::create_from_file(path.string());
    EXPECT_EQ(image->get_width(), 1200) << f.file;
    EXPECT_EQ(image->get_height(), 1920) << f.file;
    const std::string read = test::zbarDecode(path);
    EXPECT_EQ(read, pc::qrText(f.data.username)) << f.file;
    EXPECT_EQ(read.rfind("/profile/", 0), std::string::npos);
    EXPECT_NE(read.find(std::string(build::kWebOrigin) + "/profile/"), std::string::npos);
    // The same card captured again is the same image: no entrance or count in the capture.
    EXPECT_EQ(StoryCaptureService::renderPng(card, pc::kPixelRatio), png) << f.file;
  }
}

TEST(PlayerCardImage, TheOnScreenEntranceEndsOnTheCapturedPicture) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  PlayerCardWidget card(goldRanked());
  auto paint = [&](double ms) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 640);
    cairo_t* cr = cairo_create(s);
    if (ms < 0)
      card.paintCapture(cr);
    else
      card.paintOnScreen(cr, ms);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    std::vector<unsigned char> out(d, d + cairo_image_surface_get_stride(s) * 640);
    cairo_surface_destroy(s);
    return out;
  };
  // The largest channel difference (layers and direct painting round apart by a step or two).
  auto apart = [](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
  };
  const auto finished = paint(-1);
  EXPECT_GT(apart(paint(0), finished), 100);    // parts still hidden, figures at 0
  EXPECT_GT(apart(paint(600), finished), 100);  // the stat cells on their way
  EXPECT_LE(apart(paint(card.onScreenMs()), finished), 3);
}

// The save dialog's stand-in: notes the suggested name and answers with `path`.
Task<std::optional<std::string>> chooseFor(std::string* suggested, std::string name,
                                           std::string path) {
  *suggested = std::move(name);
  co_return path;
}

class PlayerCardScreenTest : public test::ProfileBackendTest {
 protected:
  void SetUp() override {
    if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
    ProfileBackendTest::SetUp();
  }
  void TearDown() override {
    delete window_;
    SaveCardAction::setDefaultChooserForTesting({});
    ProfileBackendTest::TearDown();
  }
  Gtk::Window* window_ = nullptr;
};

TEST_F(PlayerCardScreenTest, AFailedLoadRetriesIntoTheExportScreenWhoseFileIsTheCard) {
  signIn("aluno@pexaro.dev");
  UserProfileService::instance().clearCache();
  http_->failing.push_back("GET /rest/v1/user_profiles");
  window_ = new Gtk::Window();
  window_->set_default_size(1280, 800);
  auto* screen = Gtk::make_managed<PlayerCardScreen>();
  window_->add(*screen);
  window_->show_all();
  ASSERT_TRUE(test::runUntil([&] { return !screen->controller().loading; }));
  ASSERT_TRUE(test::runUntil([&] { return test::findWidgetByName(*screen, "player-card-error"); }));
  EXPECT_TRUE(test::findWidgetByText(*screen, "Não foi possível carregar seu perfil."));
  EXPECT_EQ(screen->exportScreen(), nullptr);

  // Saved later through the save dialog's stand-in: "pexaro_carta_" + ms, the card at 1200 x 1920.
  std::string suggested;
  const auto target = dir_->path() / "carta.png";
  SaveCardAction::setDefaultChooserForTesting([&suggested, target](std::string name) {
    return chooseFor(&suggested, std::move(name), target.string());
  });
  http_->failing.clear();
  auto* retry = test::findWidgetByName(*screen, "player-card-retry");
  ASSERT_TRUE(retry);
  ASSERT_TRUE(
      test::runUntil([&] { return retry->get_mapped() && retry->get_allocated_width() > 1; }));
  ASSERT_TRUE(test::pointerClickCentre(*retry));
  ASSERT_TRUE(test::runUntil([&] { return screen->exportScreen() != nullptr; }))
      << screen->controller().loading << " " << screen->controller().error.value_or("-") << " "
      << http_->count("GET /rest/v1/user_profiles");
  ImageExportScreen& ex = *screen->exportScreen();
  EXPECT_EQ(ex.config().title, "Sua Carta Pexaro");
  EXPECT_EQ(ex.config().shareText, "Minha carta Pexaro \U0001F525");
  EXPECT_FALSE(ex.config().framed);
  EXPECT_EQ(ex.sizeNote(), "PNG de 1200 × 1920 px");
  ASSERT_TRUE(screen->card());
  EXPECT_EQ(screen->card()->data().username, "aluno");
  // The card enters turning in perspective, small and clear, and is flat at the end.
  ASSERT_TRUE(ex.config().entry);
  const ImageEntryFrame first = ex.config().entry(0);
  EXPECT_FALSE(first.done);
  EXPECT_NEAR(first.turn, -2.2 * M_PI, 1e-9);
  EXPECT_EQ(first.perspective, 0.0044);
  EXPECT_NEAR(first.scaleY, 0.08, 1e-9);
  EXPECT_EQ(first.opacity, 0);
  EXPECT_TRUE(ex.config().entry(1100).done);

  ASSERT_TRUE(test::runUntil([&] { return ex.visibleActions().has_value(); }));
  std::shared_ptr<CardShareAction> save;
  for (const auto& a : *ex.visibleActions())
    if (a->label() == "Salvar PNG") save = a;
  ASSERT_TRUE(save);
  spawn(ex.run(save));
  ASSERT_TRUE(test::runUntil([&] { return ex.runningLabel().has_value(); }));
  clock_->advance(std::chrono::milliseconds(200));  // past the busy state's first frame
  ASSERT_TRUE(
      test::runUntil([&] { return std::filesystem::exists(target) && !ex.runningLabel(); }));
  EXPECT_EQ(suggested.rfind("pexaro_carta_", 0), 0u) << suggested;
  auto image = Gdk::Pixbuf::create_from_file(target.string());
  EXPECT_EQ(image->get_width(), 1200);
  EXPECT_EQ(image->get_height(), 1920);
  EXPECT_EQ(test::zbarDecode(target), pc::qrText("aluno"));
}

TEST_F(PlayerCardScreenTest, WithReducedMotionTheCardIsAtRestFromItsFirstFrame) {
  signIn("aluno@pexaro.dev");
  MotionPreferences::setAppReduced(true);
  window_ = new Gtk::Window();
  window_->set_default_size(600, 800);
  auto* screen = Gtk::make_managed<PlayerCardScreen>();
  window_->add(*screen);
  window_->show_all();
  ASSERT_TRUE(test::runUntil([&] { return screen->exportScreen() != nullptr; }));
  const ImageEntryFrame first = screen->exportScreen()->config().entry(0);
  MotionPreferences::setAppReduced(false);
  EXPECT_TRUE(first.done);
  EXPECT_EQ(first.turn, 0);
  EXPECT_EQ(first.scaleY, 1);
  EXPECT_EQ(first.opacity, 1);
}

}  // namespace
}  // namespace pexaro
