#pragma once
// The top bar of every screen pushed over the main shell: a compact toolbar on narrow and medium
// windows; on desktop windows (1024 or more) a screen with a feature icon gets the taller
// feature bar with labelled buttons.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/bin.h>

#include "core/theme/app_theme.h"
#include "core/utils/responsive.h"
#include "core/widgets/custom_app_bar_rules.h"

namespace pexaro {

class Router;

struct DesktopAppBarAction {
  char32_t icon = 0;
  std::string label;
  std::function<void()> onTap;  // none: disabled
  bool destructive = false;
  bool busy = false;
};

struct CustomAppBarConfig {
  std::string title;
  std::function<Gtk::Widget*()> titleWidget;  // builds a view in place of the title text
  std::optional<EdgeInsets> titlePadding;
  bool showBackButton = true;
  std::function<Gtk::Widget*()> leading;
  std::function<void()> onBack;
  std::vector<std::function<Gtk::Widget*()>> actions;  // icon actions
  std::function<Gtk::Widget*()> bottom;
  double bottomHeight = 0;  // the bottom strip's preferred height
  bool showBottomBorder = true;
  bool showAiButton = false;
  // Recolouring for screens with a light reading mode; none falls back to the default.
  std::function<std::optional<Color>()> backgroundColorOf;
  std::function<std::optional<TextStyle>()> titleStyleOf;
  std::function<std::optional<Color>()> foregroundColorOf;
  std::optional<char32_t> featureIcon;
  std::optional<Color> featureColor;
  std::optional<std::vector<DesktopAppBarAction>> desktopActions;
  std::function<Gtk::Widget*()> desktopTrailing;
  std::function<void()> onDesktopBack;
  Router* router = nullptr;  // for the default back action and the AI button
};

class CustomAppBar : public Gtk::Bin {
 public:
  explicit CustomAppBar(CustomAppBarConfig config);
  double preferredHeight() const {
    return appBarPreferredHeight(config_.featureIcon.has_value(), config_.bottomHeight);
  }
  const AppBarLayout& layout() const { return layout_; }
  // Rebuilds for the current window width (also done on every change of form).
  void rebuild();
  // New contents for the bar where it stands: one build, for the width it already has.
  void setConfig(CustomAppBarConfig config);
  // One rebuild ahead of the next frame, when `stillNeeded` holds by then.
  void queueRebuild(std::function<bool()> stillNeeded);
  // When the router can go back, back; else "/hoje".
  static void defaultBack(Router* router);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  Gtk::Widget* buildCompact(const Responsive& r);
  Gtk::Widget* buildFeature(const Responsive& r, double width);
  Gtk::Widget* aiButton(const Responsive& r);
  CustomAppBarConfig config_;
  AppBarLayout layout_;
  double builtFor_ = -1;
  bool rebuildQueued_ = false;
};

}  // namespace pexaro
