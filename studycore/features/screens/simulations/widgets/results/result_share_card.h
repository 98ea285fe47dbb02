#pragma once
// The story-format card of a finished exam, painted at 360 x 640 logical pixels and scaled to
// whatever box it is given (keeping its 9:16 shape). The same painting renders the shared PNG.

#include <gtkmm/drawingarea.h>

#include "features/exports/story_capture_service.h"
#include "features/screens/simulations/models/simulation_result_model.h"
#include "features/screens/simulations/widgets/results/result_share_card_rules.h"

namespace pexaro {

class ResultShareCard : public Gtk::DrawingArea, public CaptureBoundary {
 public:
  explicit ResultShareCard(SimulationResultModel result);
  ~ResultShareCard() override;

  const ShareCardModel& model() const { return model_; }
  // The preview's rounded clip, in screen pixels (the captured image is never rounded).
  void setCornerRadius(double radius);

  double captureWidth() const override { return ShareCardModel::kWidth; }
  double captureHeight() const override { return ShareCardModel::kHeight; }
  // The whole card in logical pixels, origin at its top left.
  void paintCapture(cairo_t* cr) const override;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  struct Art;
  ShareCardModel model_;
  std::unique_ptr<Art> art_;
  double cornerRadius_ = 0;
};

}  // namespace pexaro
