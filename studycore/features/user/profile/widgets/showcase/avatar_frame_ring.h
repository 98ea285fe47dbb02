#pragma once
// A user's avatar inside the frame chosen for the profile, with the level badge under it. The
// ornate frames spin in once (2.2 s, ease-out cubic) the first time a user's frame is shown; the
// default frame is the level ring.

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/drawingarea.h>
#include <gtkmm/overlay.h>

#include "core/models/json_kinds.h"
#include "core/theme/color.h"
#include "features/user/profile/models/avatar_frame.h"

namespace pexaro {

class AnimationController;
class WidgetTickerProvider;

class AvatarFrameRing : public Gtk::Overlay {
 public:
  AvatarFrameRing(std::string userId, std::string name, Json avatarConfig, int64_t xp,
                  int64_t level, double size, Color accent, AvatarFrame frame,
                  std::function<void()> onTap = {});
  ~AvatarFrameRing() override;
  AvatarFrame frame() const { return frame_; }
  // Turns of rotation shown now: -1 at the start of the spin, 0 at rest.
  double turns() const;
  bool spinning() const;
  // Whether this ring started its spin (a frame gap may carry it past every tick at once).
  bool spinStarted() const { return spinStarted_; }
  // Forgets which frames have spun (tests).
  static void resetSpinsForTesting();
  // Spins started in this process since the last reset (a ring rebuilt before any frame showed
  // it spinning still counts).
  static int spinsStartedForTesting();

 private:
  void play();
  std::string userId_;
  AvatarFrame frame_;
  Gtk::DrawingArea ring_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<AnimationController> spin_;
  bool played_ = false;
  bool spinStarted_ = false;
};

}  // namespace pexaro
