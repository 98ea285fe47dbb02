#pragma once
// The mock-exam visual kit: a staggered entrance, an animated score ring and statistics bar, the
// mode chip, medal badge, static score dial, room-style badge and a pill tag with a pulsing dot.
// Every animation goes through the motion rule: with reduced motion each piece shows its final
// state at once.

#include <memory>
#include <optional>
#include <string>

#include <gtkmm/bin.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/overlay.h>

#include "core/async/timer.h"
#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/widgets/card_surface.h"
#include "features/screens/simulations/widgets/shared/sim_kit_rules.h"

typedef struct _cairo cairo_t;

namespace pexaro {

class AnimationController;
class ImplicitValue;
class WidgetTickerProvider;

// Fades its child in while it moves from (dx, dy) to its place, after 60 ms per position (at most
// 480 ms). Plays once per widget; immediately with reduced motion. While it plays, the child is
// painted once into an image (again only when something in it is redrawn) and each frame blends
// that image where it stands then; the child keeps its place for the pointer. A child holding a
// widget with a window of its own (a scrolled list) is faded and moved itself instead.
class SimEntrance : public CardSurface {
 public:
  SimEntrance(Gtk::Widget& child, int index = 0, double dy = 16, double dx = 0);
  ~SimEntrance() override;
  // Eased progress 0..1 of the entrance.
  double progress() const;
  bool started() const { return started_; }

 protected:
  void on_map() override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void applyFrame();
  double dy_, dx_;
  int index_;
  bool started_ = false;
  bool movesChild_ = false;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> controller_;
  Timer delay_;
};

// The ring's painter: the track, a glow, the gradient arc and its end dot. Only a change of
// progress, colour or stroke width needs a repaint.
struct SimRingPainter {
  double progress = 0;
  Color color{palette::kBrandPurple};
  double strokeWidth = 8;
  void paint(cairo_t* cr, double w, double h) const;
  bool shouldRepaint(const SimRingPainter& old) const;
};

// A size x size ring filled to percent (animated from the shown value over 900 ms), child centred.
class SimScoreRing : public Gtk::Overlay {
 public:
  SimScoreRing(int percent, Color color, double size, double strokeWidth,
               Gtk::Widget* child = nullptr);
  ~SimScoreRing() override;
  void setPercent(int percent);
  const SimRingPainter& painter() const { return painter_; }

 private:
  Gtk::DrawingArea area_;
  SimRingPainter painter_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> value_;
};

// A rounded bar filled to value (animated from the shown width), with an optional marker line.
class SimStatBar : public Gtk::DrawingArea {
 public:
  SimStatBar(double value, Color color, double height = 8, std::optional<double> marker = {},
             std::optional<Color> markerColor = {});
  ~SimStatBar() override;
  void setValue(double value);
  double shownValue() const;
  // Horizontal alignment of the marker, -1 (left edge) to 1 (right edge); none without a marker.
  std::optional<double> markerAlignment() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Color color_;
  double height_;
  std::optional<double> marker_;
  Color markerColor_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> value_;
};

// The mode's icon and word in a small tinted chip; nothing at all for the classic mode.
class SimModeChip : public Gtk::Box {
 public:
  explicit SimModeChip(SimulationMode mode);
};

// A medal glyph in its tone with a "Medalha de ..." tooltip; nothing without a medal.
class SimMedalBadge : public Gtk::Box {
 public:
  SimMedalBadge(std::optional<std::string> medal, double size = 18);
};

// A static circular dial of percent with the number in the middle.
class SimScoreDial : public Gtk::DrawingArea {
 public:
  SimScoreDial(int percent, double size);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  int percent_;
  double size_;
};

// The room's colour and icon in a rounded square (the mode's when the room has none).
class RoomStyleBadge : public Gtk::DrawingArea {
 public:
  RoomStyleBadge(std::optional<std::string> colorKey, std::optional<std::string> iconKey,
                 SimulationMode mode, double size);
  void setStyle(std::optional<std::string> colorKey, std::optional<std::string> iconKey,
                SimulationMode mode);
  Color colour() const { return colour_; }
  char32_t icon() const { return icon_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  double size_;
  Color colour_;
  char32_t icon_;
};

// A 7 px dot whose opacity breathes between 0.35 and 1; still at 0.35 with reduced motion.
class SimPulseDot : public Gtk::DrawingArea {
 public:
  explicit SimPulseDot(Color color);
  ~SimPulseDot() override;
  double opacityNow() const;
  bool animating() const;

 protected:
  void on_map() override;
  void on_unmap() override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Color color_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> controller_;
};

// A tinted pill with a pulsing dot (pulse) or an icon, then the label on one line.
class SimTag : public Gtk::Box {
 public:
  SimTag(const std::string& label, Color color, std::optional<char32_t> icon = {},
         bool pulse = false);
  void setLabel(const std::string& label);

 private:
  Color color_;
  Gtk::Label* label_ = nullptr;
};

}  // namespace pexaro
