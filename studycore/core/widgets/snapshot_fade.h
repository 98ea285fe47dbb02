#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <cairomm/surface.h>
#include <gtkmm/overlay.h>

#include "core/theme/color.h"

namespace pexaro {

class AnimationController;
class WidgetTickerProvider;

// Cross-fades content that is updated in place from a picture of how it looked: its widgets,
// their state and the keyboard focus among them stay. The picture lies over the child on a
// layer of its own (above any windows the child has) and lets the pointer through.
class SnapshotFade : public Gtk::Overlay {
 public:
  // `backdrop` is what shows behind the child (the page colour), so that what the child newly
  // draws fades in too instead of appearing under the fading picture.
  explicit SnapshotFade(std::chrono::milliseconds duration, std::optional<Color> backdrop = {});
  ~SnapshotFade() override;
  // Takes the picture now, before the change; what the child draws next shows through it as it
  // fades. Nothing moves before the child is on screen or with reduced motion.
  void fadeFromNow();
  bool fading() const;
  // How much of the old picture still shows (1 as the fade starts, 0 when none).
  double coverNow() const;
  std::chrono::milliseconds duration() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  class Cover;
  Cover* cover_ = nullptr;
  std::optional<Color> backdrop_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> fade_;
  Cairo::RefPtr<Cairo::ImageSurface> picture_;
};

}  // namespace pexaro
