// The settings rows drawn off screen, with the app's own style sheet installed as at start-up.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/theme/app_fonts.h"
#include "features/user/settings/widgets/config_rows.h"
#include "pexaro_tree_paths.h"
#include "support/gtk_helpers.h"

namespace pexaro {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb unpremultiplied(std::uint32_t argb) {
  const int a = static_cast<int>(argb >> 24);
  if (a == 0) return {0, 0, 0};
  auto c = [&](int shift) { return static_cast<int>(((argb >> shift) & 0xFF) * 255 / a); };
  return {c(16), c(8), c(0)};
}

bool near(Rgb x, Rgb y, int tolerance = 8) {
  return std::abs(x.r - y.r) <= tolerance && std::abs(x.g - y.g) <= tolerance &&
         std::abs(x.b - y.b) <= tolerance;
}

Rgb rgbOf(Color c) {
  return {c.red(), c.green(), c.blue()};
}

// How many pixels of the switch's image come near `colour` at `alpha`: the switch is drawn on
// its own, over nothing, so a translucent track keeps its alpha.
int countNear(const test::RenderedImage& image, Rgb colour, int alpha = 255) {
  int n = 0;
  for (std::uint32_t p : image.pixels)
    if (std::abs(static_cast<int>(p >> 24) - alpha) <= 4 && near(unpremultiplied(p), colour)) ++n;
  return n;
}

TEST(ConfigSwitchLook, OnIsAnAccentKnobOnTheAccentAtFortyPercentOffIsGrey) {
  if (!test::gtkAvailable()) GTEST_SKIP() << "no display";
  installAppTheme();  // its app-wide switch has a gold knob: the settings' own must win
  const auto dir = std::filesystem::path(PEXARO_BINARY_DIR) / "test-output" / "settings";
  std::filesystem::create_directories(dir);
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    Gtk::Window window;
    auto* box = Gtk::make_managed<Gtk::Box>();
    auto* sw = Gtk::make_managed<ConfigSwitch>(on, [](bool) {});
    box->pack_start(*sw, Gtk::PACK_SHRINK);
    window.add(*box);
    const auto image = test::renderWidget(*sw, 120, 60);
    ASSERT_FALSE(image.empty());
    test::renderToPng(*sw, dir / (std::string("config-switch-") + (on ? "on" : "off") + ".png"),
                      120, 60);
    const int area = image.width * image.height;
    const Rgb knob = rgbOf(on ? palette::kBrandPurple : palette::kTertiaryText);
    const Rgb track = rgbOf(on ? palette::kBrandPurple : palette::kRaisedSurface);
    const int trackAlpha = on ? 102 : 255;  // the accent at 40 %, or the opaque hairline
    EXPECT_GT(countNear(image, knob), area / 8) << "no knob colour";
    EXPECT_GT(countNear(image, track, trackAlpha), area / 10) << "no track colour";
    EXPECT_EQ(countNear(image, rgbOf(palette::kAccentGold)), 0) << "the app-wide gold knob shows";
  }
}

}  // namespace
}  // namespace pexaro
