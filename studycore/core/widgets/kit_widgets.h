#pragma once
// Small pieces the UI kit's components are made of: a painted, tappable surface; labels styled
// from code; a circular spinner; a delayed fade/scale/slide entrance.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/bin.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include "core/async/timer.h"
#include "core/motion/curves.h"
#include "core/theme/color.h"
#include "core/utils/responsive.h"
#include "core/widgets/card_surface.h"

namespace pexaro {

class AnimationController;
class WidgetTickerProvider;

struct LabelStyle {
  double size = 14;
  int weight = 400;
  Color colour{0xFFFFFFFF};
  double letterSpacing = 0;
  double lineHeight = 0;  // a factor of the size; 0: the font's own
  bool wrap = false;
  bool ellipsize = false;
  float xalign = 0;
  std::string family = "Poppins";
};
void applyLabelStyle(Gtk::Label& label, const LabelStyle& style);
Gtk::Label* styledLabel(const std::string& text, const LabelStyle& style);
// A styled label paints its colour as a Pango attribute, which outranks `override_color` and
// CSS: change it after the label is made only through these. `setLabelColour` also works on a
// label styled by CSS alone (its colour attribute then wins over the class's colour).
void setLabelColour(Gtk::Label& label, Color colour);
// Edits the style the label was last given by `applyLabelStyle` (the default style for a label
// that never had one) and applies it again.
void restyleLabel(Gtk::Label& label, const std::function<void(LabelStyle&)>& change);

// Takes every child out of `container` and destroys it: gtkmm keeps a managed widget taken out of
// its container alive, so a view made again would otherwise keep every old one.
void destroyChildren(Gtk::Container& container);

// A box that paints behind its children, reports hover and press, and runs a tap callback: a
// windowless card (card_surface.h) holding a box. Without a tap callback and without hover
// tracking it takes no pointer input.
class Surface : public CardSurface {
 public:
  explicit Surface(Gtk::Orientation orientation = Gtk::ORIENTATION_VERTICAL, int spacing = 0);
  Gtk::Box& box() { return box_; }
  void setPadding(EdgeInsets padding);

 private:
  Gtk::Box box_;
};

// The grabber at the top of a bottom sheet: a rounded bar of `width` x 4, centred, drawn on the
// sheet's window. Margins are the caller's. `colourOf` is read at each draw, for a sheet whose
// colours follow a theme that may change while it is open (the sheet redraws on that change).
Surface* sheetGrabber(Color colour, int width = 40);
Surface* sheetGrabber(std::function<Color()> colourOf, int width = 40);

// How a GlyphIcon passes from one glyph (or colour) to the next: at once, cross-fading, or the
// old one shrinking to nothing about the centre while the new one grows from nothing.
enum class GlyphSwitch { none, fade, scale };

// A Lucide glyph in a box of exactly size x size (a label would take the font's line height).
class GlyphIcon : public Gtk::DrawingArea {
 public:
  GlyphIcon(char32_t codePoint, double size, Color colour);
  ~GlyphIcon() override;
  void setColour(Color colour);
  void setCodePoint(char32_t codePoint);
  char32_t codePoint() const { return codePoint_; }
  Color colour() const { return colour_; }
  // Later changes of glyph or colour pass over `duration` (at once with reduced motion).
  void setSwitchMotion(GlyphSwitch kind, std::chrono::milliseconds duration,
                       Curve curve = curves::linear);
  // 1 once the last change is complete; below 1 while the old glyph still shows.
  double switchProgress() const;
  // Drawn moved right by `dx` (a hover's nudge), up to what allowDrawOffset made room for: a
  // redraw, not a new layout.
  void allowDrawOffset(double maxDx);
  void setDrawOffset(double dx);
  double drawOffset() const { return dx_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void changed(char32_t oldCodePoint, Color oldColour);
  void drawGlyph(const Cairo::RefPtr<Cairo::Context>& cr, char32_t codePoint, Color colour,
                 double scale);
  char32_t codePoint_;
  double size_;
  Color colour_;
  double dx_ = 0, maxDx_ = 0;
  GlyphSwitch switch_ = GlyphSwitch::none;
  Curve switchCurve_ = curves::linear;
  char32_t previousCodePoint_ = 0;
  Color previousColour_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> switchMotion_;
};

// A plain button of the kit: filled (brand purple), outlined (gold) or text.
enum class KitButtonKind { filled, outlined, text };
Surface* kitButton(const std::string& label, KitButtonKind kind, std::function<void()> onTap,
                   double textSize = 14);

// An indeterminate circular progress indicator.
class ArcSpinner : public Gtk::DrawingArea {
 public:
  ArcSpinner(double diameter, double stroke, Color colour);
  ~ArcSpinner() override;
  // It turns only while it is drawn: one its parent no longer paints (a picture over it, a card
  // showing its kept image) or scrolled out of the view stops asking for frames, which would
  // repaint what holds it, and turns on when it is drawn again.
  bool spinning() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  double stroke_;
  Color colour_;
  bool drawnSinceTurn_ = true;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> turn_;
};

// Shows its child after `delay`, fading in over `fade` while it scales from `scaleFrom` and
// rises from `slideFrom` of its own height, each over `move` with `curve`. Immediate with reduced
// motion. start() runs it (when mapped, unless it was started before).
struct EntranceTiming {
  std::chrono::milliseconds delay{0};
  std::chrono::milliseconds fade{300};
  std::chrono::milliseconds move{300};
  double scaleFrom = 1;
  double slideFrom = 0;  // fraction of the height, downwards
  Curve curve = curves::easeOutCubic;
};
class StagedEntrance : public Gtk::EventBox {
 public:
  StagedEntrance(Gtk::Widget& child, EntranceTiming timing);
  ~StagedEntrance() override;
  void start();
  bool finished() const;
  double opacityNow() const;

 protected:
  void on_map() override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  EntranceTiming timing_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> fade_, move_;
  Timer delay_;
  bool started_ = false;
};

// Caps its child's width and centres it; below the cap the child takes the whole width. Its
// natural width is the cap, whatever the child's content would like (a long name in a card).
class MaxWidthBox : public Gtk::Bin {
 public:
  MaxWidthBox(Gtk::Widget& child, double maxWidth);
  void setMaxWidth(double maxWidth);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  // A horizontal box asks its children's width for their height: the cap holds there too (a
  // wrapping label asked to fit a height would otherwise ask for any width).
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;

 private:
  double maxWidth_;
};

}  // namespace pexaro
