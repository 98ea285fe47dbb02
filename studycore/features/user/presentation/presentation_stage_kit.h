#pragma once
// The building blocks of the tour's stages: a canvas that lays its panel out at the design width
// and scales it down to the space it gets, and the painted card, chips, labels, bar, live dot and
// phone frame the stages are made of.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <cairo.h>
#include <gtkmm/drawingarea.h>

#include "core/motion/curves.h"
#include "core/theme/color.h"
#include "core/theme/palette.h"

typedef struct _PangoLayout PangoLayout;

namespace pexaro {

class ImplicitValue;
class WidgetTickerProvider;

namespace stagekit {

inline constexpr Color kWhite{palette::kWhite}, kGrey{palette::kSecondaryText},
    kHint{palette::kTertiaryText}, kRim{palette::kOutline}, kLine{palette::kRaisedSurface},
    kInk{palette::kPageBackground}, kSurface{palette::kSurface}, kPurple{palette::kBrandPurple},
    // One-off: warm gold and orange of the stage glow.
    kLilac{palette::kLightPurple}, kGold{palette::kAccentGold}, kWarmGold{0xFFE9C46A},
    kWarmOrange{0xFFF4A261}, kGreen{palette::kSuccess}, kRed{palette::kErrorRed},
    kLightBlue{palette::kInfo}, kOrange{palette::kStreakOrange};

struct Ink {
  double size = 12;
  int weight = 400;
  Color colour = kWhite;
  double spacing = 0;
  double lineHeight = 0;  // a factor of the size; 0: the font's own
  const char* family = "Poppins";
};

// A laid-out text: one line cut with an ellipsis, or wrapped at `wrapWidth`.
class Text {
 public:
  Text(cairo_t* cr, const std::string& text, const Ink& ink, double width = 0, bool wrap = false);
  ~Text();
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  double width() const { return width_; }
  double height() const { return height_; }
  void show(cairo_t* cr, double x, double y) const;
  void show(cairo_t* cr, double x, double y, Color colour) const;
  PangoLayout* layout() const { return layout_; }

 private:
  Ink ink_;
  PangoLayout* layout_ = nullptr;
  double width_ = 0, height_ = 0;
};

std::string glyphText(char32_t codePoint);
// A Lucide glyph centred on (cx, cy).
void glyph(cairo_t* cr, char32_t codePoint, double size, Color colour, double cx, double cy);

// The stage's card: rim, diagonal gradient, a drop shadow and a glow (brand purple without one).
void paintPanel(cairo_t* cr, double w, double h, std::optional<Color> glow);
// A pill; returns its width. Solid: filled, white text; else a tinted outline in the colour.
double chipWidth(cairo_t* cr, const std::string& label, char32_t icon = 0);
inline constexpr double kChipHeight = 23;
double paintChip(cairo_t* cr, double x, double y, const std::string& label, Color colour,
                 bool solid, char32_t icon = 0);
// A small caption in capitals; returns its height.
double paintLabel(cairo_t* cr, double x, double y, const std::string& text, double maxWidth = 0);
// A track with a gold fill of `fraction` (already clamped: stageBarFraction).
void paintBar(cairo_t* cr, double x, double y, double w, double h, double fraction);
// A dot with its glow at pulse t in 0..1.
void paintPulseDot(cairo_t* cr, double cx, double cy, double size, Color colour, double t);
// A phone w wide (w / 0.45 high) at (x, y) showing `screen` (may be null).
void paintPhoneFrame(cairo_t* cr, double x, double y, double w, cairo_surface_t* screen, Color glow,
                     double opacity);

}  // namespace stagekit

// One stage: a panel laid out at the design width (372) and drawn scaled to fit, never up. Taps
// reach the stage in design coordinates. Animations run on the widget's frame clock through the
// motion rule (none under reduced motion).
class StageCanvas : public Gtk::DrawingArea {
 public:
  // `margin`: the panel's inner margin; `panel` false for a stage that paints itself whole.
  StageCanvas(std::optional<Color> glow, double margin = 16, bool panel = true);
  ~StageCanvas() override;

  bool active() const { return active_; }
  void setActive(bool active);
  // The scale the panel is drawn at in the current allocation.
  double fitScale() const;
  double designWidth() const;
  double designHeight() const;
  // Runs a tap at a point of the panel (design coordinates), as a click there does.
  void tapDesign(double x, double y);
  // Paints the stage again on the next frame (between changes it shows its kept picture).
  void redraw();
  // Where a point of the panel (design coordinates) is drawn in the widget.
  std::pair<double, double> widgetPoint(double x, double y) const;

 protected:
  // Paints the content at (0, 0), `width` wide; returns its height.
  virtual double paintContent(cairo_t* cr, double width) = 0;
  virtual void onActiveChanged() {}
  virtual void onTap(double, double) {}
  // A stage that is not a panel gives its own size.
  virtual double ownWidth() const { return 0; }
  virtual double ownHeight() const { return 0; }
  // Measures the content once (after the subclass is built).
  void measure();
  bool reduced() const;
  WidgetTickerProvider& ticks() { return *ticks_; }
  // An animated value that redraws the stage as it moves.
  std::unique_ptr<ImplicitValue> tween(std::chrono::milliseconds duration, double initial,
                                       Curve curve = curves::easeOutCubic);

  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void paintStage(cairo_t* cr, double width, double height);
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  static constexpr double kShadowRoom = 22;

 private:
  std::optional<Color> glow_;
  double margin_;
  bool panel_;
  bool active_ = false;
  double contentHeight_ = 100;
  // The stage as last painted: a drag of the pages or a redraw of what lies over it blits it.
  cairo_surface_t* picture_ = nullptr;
  bool dirty_ = true;
  // The card under the content (its shadows are blurred), kept for the current size.
  cairo_surface_t* panelPicture_ = nullptr;
  // Where the button went down: a release far from it ends a drag of the pages, not a tap.
  double pressX_ = -1e9, pressY_ = -1e9;
  std::unique_ptr<WidgetTickerProvider> ticks_;
};

}  // namespace pexaro
