#pragma once

#include <optional>

namespace Gtk {
class Widget;
}

namespace pexaro {

struct EdgeInsets {
  double left = 0, top = 0, right = 0, bottom = 0;
  static constexpr EdgeInsets all(double v) { return {v, v, v, v}; }
  static constexpr EdgeInsets symmetric(double h, double v) { return {h, v, h, v}; }
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// The logical size of a window, kept current by the window (see responsive_widgets.h).
struct WindowMetrics {
  double width = 0;
  double height = 0;
};

// Sizes by window width class. A throw-away value: create one per build and drop it; every getter
// reads the window width again.
class Responsive {
 public:
  explicit Responsive(const WindowMetrics& window) : window_(&window) {}

  bool isSmallPhone() const { return width() < 375; }
  bool isPhone() const { return width() < 600; }
  bool isTablet() const { return width() >= 600 && width() < 1024; }
  bool isDesktop() const { return width() >= 1024; }

  double scaleFactor() const;
  double space(double x) const { return x * scaleFactor(); }
  double text(double size) const;
  double icon(double size) const;
  EdgeInsets padding() const { return EdgeInsets::all(basePadding()); }
  EdgeInsets paddingH() const { return EdgeInsets{basePadding(), 0, basePadding(), 0}; }
  EdgeInsets paddingAll() const { return EdgeInsets::all(24 * scaleFactor()); }
  double horizontalSpaceSmall() const { return 8 * scaleFactor(); }
  double horizontalSpaceMedium() const { return 16 * scaleFactor(); }
  double verticalSpaceSmall() const { return 8 * scaleFactor(); }
  double verticalSpaceMedium() const { return 16 * scaleFactor(); }
  double maxWidth() const;
  double maxFormWidth() const;
  // The child centred both ways in a box at most maxWidth() wide (of the window the box ends up
  // in), unbounded in height. Returns a managed widget; defined with the widgets.
  Gtk::Widget& center(Gtk::Widget& child) const;

  double width() const { return window_->width; }

 private:
  double basePadding() const;
  const WindowMetrics* window_;
};

struct ResponsiveSectionRule {
  static constexpr double kCapAbove = 900;
  // The width the section's content may take when offered `offered`: capped at maxWidth only
  // when the offered width is strictly above 900.
  static std::optional<double> cap(double offered, double maxWidth) {
    if (offered > kCapAbove) return maxWidth;
    return std::nullopt;
  }
};

}  // namespace pexaro
