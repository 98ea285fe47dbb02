#pragma once
// The shareable player card: one record drawn at 400 x 640 logical pixels in its league's look,
// with a staggered entrance and counting figures on screen; the capture is the finished card.

#include <gtkmm/drawingarea.h>

#include <memory>

#include "features/exports/story_capture_service.h"
#include "features/user/profile/card/models/player_card.h"

namespace pexaro {

class PlayerCardWidget : public Gtk::DrawingArea, public CaptureBoundary {
 public:
  explicit PlayerCardWidget(PlayerCardData data);
  ~PlayerCardWidget() override;

  const PlayerCardData& data() const { return data_; }
  const CardHighlight& highlight() const { return highlight_; }
  // The counting figures and the ring fill at once (reduced motion).
  void setReducedMotion(bool reduced) { reduced_ = reduced; }
  // True once the avatar picture is in (or known to be missing).
  bool avatarSettled() const;

  double captureWidth() const override;
  double captureHeight() const override;
  void paintCapture(cairo_t* cr) const override;
  void paintOnScreen(cairo_t* cr, double elapsedMs) const override;
  double onScreenMs() const override { return 1300; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  struct Art;
  void paint(cairo_t* cr, double elapsedMs) const;
  PlayerCardData data_;
  CardHighlight highlight_;
  std::unique_ptr<Art> art_;
  bool reduced_ = false;
  gint64 shownAt_ = 0;
};

}  // namespace pexaro
