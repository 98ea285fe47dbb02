#pragma once
// Pieces shared by the pages that close the app (maintenance, suspension, time-up) and their
// dialogs: cards, the gold action button, the round badge and a quiet backdrop.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/stack.h>

#include <memory>
#include <vector>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/paint_cache.h"

namespace pexaro {

// Where a page goes next; the shell hands these in.
struct PageNavigation {
  std::function<void(const std::string& location)> go;
  std::function<bool()> canPop;
  std::function<void()> pop;
  // Pops when there is something under the page, else goes to `fallback`.
  void leave(const std::string& fallback) const;
};

class AnimatedGradientBackground;

namespace status_kit {

inline constexpr Color kSuspensionRed{palette::kSuspensionRed};
inline constexpr Color kTeal{palette::kTeal};
inline constexpr Color kCardBorder{palette::kRaisedSurface};

namespace icon {
inline constexpr char32_t wrench = 0xE1B1, refresh = 0xE145, calendar = 0xE063, mail = 0xE10F,
                          logOut = 0xE10E, copy = 0xE09E, check = 0xE06C, download = 0xE0B2,
                          back = 0xE048, hourglass = 0xE296, send = 0xE152, warning = 0xE193,
                          info = 0xE0F9, ban = 0xE051, shieldAlert = 0xE1FE, timer = 0xE1E0,
                          circleCheck = 0xE226, lock = 0xE10B, scale = 0xE212, trash = 0xE18e,
                          circleX = 0xE084, construction = 0xE3B4, heartHandshake = 0xE2D7,
                          userCheck = 0xE469;
}

Gtk::Label* text(const std::string& s, double size, Color colour, int weight = 400,
                 float xalign = 0, double lineHeight = 0);
// A #242424 card with a 1 px border, radius 12, headed by an icon and a title when given.
Surface* card(char32_t headIcon, Color accent, const std::string& title, double padding = 16);
// The filled gold button of these pages (dark text); `busy` shows a spinner in place of the icon.
Surface* primaryButton(const std::string& label, char32_t glyph, std::function<void()> onTap,
                       double height = 48, bool busy = false);
// A text link in `colour` with an optional leading icon.
Surface* linkButton(const std::string& label, char32_t glyph, Color colour, double size,
                    std::function<void()> onTap);
// A circle tinted with `colour` at alpha 31 and ringed at alpha 64, holding a glyph.
Gtk::Widget* badge(char32_t glyph, double diameter, Color colour, double ring = 1.5,
                   double glyphFraction = 0.46);
// Paints the page colour with two soft colour washes behind the page's content.
class Backdrop : public Gtk::DrawingArea {
 public:
  Backdrop(Color base, Color washA, Color washB);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Color base_, washA_, washB_;
  BackdropImage image_;
};

// The page's base: the slowly moving gradient of the sign-in pages where the page asks for it
// (wide layouts, the time-up page), the quiet backdrop otherwise.
class StatusBackdrop : public Gtk::Stack {
 public:
  StatusBackdrop(Backdrop* quiet, std::vector<Color> gradient);
  void setMoving(bool moving);
  bool moving() const { return moving_; }
  AnimatedGradientBackground& gradient() { return *gradient_; }

 private:
  AnimatedGradientBackground* gradient_ = nullptr;
  bool moving_ = false;
};

}  // namespace status_kit
}  // namespace pexaro
