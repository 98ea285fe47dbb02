#pragma once
// The focus story card: 400 x 711.1 logical pixels (9:16), painted with Cairo at any scale, so
// the same painting fills the preview and the 1080 x 1920 PNG. Its header, stat tile, section
// title, footer and chart panel are shared with the other story cards.

#include <optional>
#include <string>

#include <gtkmm/drawingarea.h>

#include <functional>

#include "core/theme/color.h"
#include "features/exports/story_capture_service.h"
#include "features/screens/timer/history/models/export_data.h"

namespace pexaro {

// The shared pieces, each painted with its top left at (x, y) in logical pixels; each returns
// the height it took.
double exportPaintHeader(cairo_t* cr, double x, double y, double w, const std::string& title,
                         const std::optional<std::string>& username, char32_t badgeIcon,
                         const std::string& badgeLabel);
double exportPaintStatCard(cairo_t* cr, double x, double y, double w, char32_t icon,
                           const std::string& label, const std::string& value, Color colour);
double exportPaintSectionTitle(cairo_t* cr, double x, double y, const std::string& title);
double exportPaintFooter(cairo_t* cr, double x, double y, double w, const DateTime& now);
// The chart panel; `accent` adds the coloured glow.
void chartBoxDecoration(cairo_t* cr, double x, double y, double w, double h,
                        std::optional<Color> accent);
// A horizontal dashed grid line.
void chartGridLine(cairo_t* cr, double x1, double x2, double y);
// The story cards' night backdrop with its two glows, over the whole w x h card.
void exportPaintBackdrop(cairo_t* cr, double w, double h);
// Paints a cardW x cardH card through `paint`, scaled to fit and centred in a w x h area.
void exportPaintFitted(cairo_t* cr, double w, double h, double cardW, double cardH,
                       const std::function<void(cairo_t*)>& paint);

class ExportChartWidget : public Gtk::DrawingArea, public CaptureBoundary {
 public:
  static constexpr double kWidth = 400;
  static constexpr double kHeight = 400.0 * 16.0 / 9.0;

  explicit ExportChartWidget(ExportData data);
  const ExportData& data() const { return data_; }
  // The tiles shown: two, and a third for periods over seven days.
  int tileCount() const;

  double captureWidth() const override { return kWidth; }
  double captureHeight() const override { return kHeight; }
  void paintCapture(cairo_t* cr) const override;
  void paintAt(cairo_t* cr, const DateTime& now) const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  ExportData data_;
};

}  // namespace pexaro
