#pragma once
// The slowly moving dark backdrop of the sign-in screens (also used by the suspension,
// maintenance and time-up screens): a drifting base gradient under three soft orbs, repainted
// about 15 times a second while shown and motion is allowed.

#include <chrono>
#include <memory>
#include <vector>

#include <gtkmm/drawingarea.h>
#include <gtkmm/overlay.h>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/widgets/kept_layer.h"
#include "core/widgets/paint_cache.h"

namespace pexaro {

class BackdropMotion;
class SightWait;

class AnimatedGradientBackground : public Gtk::Overlay {
 public:
  static std::vector<Color> defaultColors() {
    // One-off: navy end of the sign-in backdrop.
    return {palette::kPageBackground, Color(0xFF1A1A2E)};
  }

  AnimatedGradientBackground(Gtk::Widget& child,
                             std::chrono::milliseconds duration = std::chrono::seconds(14),
                             std::vector<Color> colors = defaultColors());
  ~AnimatedGradientBackground() override;

  bool animating() const;
  double progress() const;
  // How many times a standing frame was painted anew (a drifting one is never kept).
  int stillRecords() const { return still_.records(); }
  // What holds the child: its picture is kept while nothing in it changes, so a drifting frame
  // blits it instead of painting the child's widgets again.
  KeptLayer& layer() { return layer_; }
  // Re-reads whether motion is allowed here (shown, animations enabled) and starts or stops.
  void updateMotion();

 protected:
  void on_map() override;
  void on_unmap() override;

 private:
  bool paint(const Cairo::RefPtr<Cairo::Context>& cr);
  void onFrame();
  void paintFrame(cairo_t* cr, double progress, double w, double h) const;
  // A drifting frame: drawn into `drift_` at a fraction of the size, then scaled up.
  void paintDrift(cairo_t* cr, double progress, int w, int h);

  Gtk::DrawingArea canvas_;
  KeptLayer layer_;
  std::vector<Color> colors_;
  // The standing frame (reduced motion, a stopped drift), kept while nothing moves.
  BackdropImage still_;
  // The drifting frame at reduced size, drawn here in the app: the gradients are smooth, so a
  // bilinear scale-up looks the same, and the X server only stretches an image instead of
  // evaluating the gradients at every pixel of the window each tick.
  cairo_surface_t* drift_ = nullptr;
  int drift_w_ = 0, drift_h_ = 0;
  std::unique_ptr<BackdropMotion> motion_;
  // While shown but out of sight (its page covered, the window minimised or covered): what
  // starts the drift again.
  std::unique_ptr<SightWait> sight_;
  sigc::connection settingsChanged_;
};

}  // namespace pexaro
