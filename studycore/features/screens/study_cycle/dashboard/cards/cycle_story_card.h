#pragma once
// The cycle's shareable picture: 400 x 711.1 logical pixels (9:16), painted with Cairo at any
// scale, so one painting fills the export preview and the 1080 x 1920 PNG. The period's time in
// one large figure, three small ones, hours per week and the three subjects with most time.

#include <optional>
#include <string>
#include <vector>

#include <gtkmm/drawingarea.h>

#include "features/exports/story_capture_service.h"
#include "features/screens/study_cycle/dashboard/cards/cycle_card_rules.h"

namespace pexaro {

class CycleStoryCard : public Gtk::DrawingArea, public CaptureBoundary {
 public:
  static constexpr double kWidth = 400;
  static constexpr double kHeight = 400.0 * 16.0 / 9.0;

  CycleStoryCard(StudyCycleDashboard dashboard, DashboardRange range,
                 std::optional<std::string> name, std::optional<std::string> username);

  const StudyCycleDashboard& dashboard() const { return dashboard_; }
  DashboardRange range() const { return range_; }

  double captureWidth() const override { return kWidth; }
  double captureHeight() const override { return kHeight; }
  void paintCapture(cairo_t* cr) const override;
  // `now` stamps the footer.
  void paintAt(cairo_t* cr, const DateTime& now) const;

  // Where the last paint put the weeks chart, its week labels and the subject list (logical
  // pixels), for the layout's checks.
  struct Box {
    double x = 0, y = 0, w = 0, h = 0;
  };
  Box chartBox() const { return chart_; }
  Box subjectsBox() const { return subjects_; }
  const std::vector<Box>& weekLabels() const { return weekLabels_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  StudyCycleDashboard dashboard_;
  DashboardRange range_;
  std::optional<std::string> name_, username_;
  mutable Box chart_, subjects_;
  mutable std::vector<Box> weekLabels_;
};

}  // namespace pexaro
