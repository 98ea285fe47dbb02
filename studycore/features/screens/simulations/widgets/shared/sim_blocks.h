#pragma once
// The small building blocks the mock-exam screens share: the panel surface, the section header,
// the link button and a hover-aware tappable area.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/widgets/implicit_animations.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"

namespace pexaro {

class ImplicitValue;
class SimTag;
class WidgetTickerProvider;

inline constexpr Color kSimLinkPurple{palette::kLightPurple};

// The panel surface: a dark fill, a thin border and corners of 20, `padding` around the column.
class SimPanel : public Surface {
 public:
  explicit SimPanel(int padding = 20, int spacing = 0);
  Gtk::Box& column() { return box(); }
};

struct SimSectionHeaderArgs {
  std::string title;
  std::optional<std::string> subtitle;
  std::optional<int> count;  // a pill after the title when above 0
  char32_t icon = 0;
  Color iconColour{palette::kWhite};
  std::optional<std::string> actionLabel;
  std::function<void()> onAction;  // the link shows only with both label and callback
  SimTag* trailing = nullptr;      // managed; packed before the link
};

class SimSectionHeader : public Gtk::Box {
 public:
  explicit SimSectionHeader(SimSectionHeaderArgs args);
  Gtk::Label& title() { return *title_; }
  // The count pill's label; null when no pill is shown.
  Gtk::Label* countLabel() { return count_; }
  class SimLinkButton* link() {
    return link_;
  }

 private:
  Gtk::Label* title_ = nullptr;
  Gtk::Label* count_ = nullptr;
  class SimLinkButton* link_ = nullptr;
};

// A label and a small trailing arrow in `colour` (white while hovered); the arrow slides right
// by a fifth of its width over 160 ms while hovered.
class SimLinkButton : public Surface {
 public:
  SimLinkButton(const std::string& label, std::function<void()> onTap,
                Color colour = kSimLinkPurple);
  ~SimLinkButton() override;
  Gtk::Label& label() { return *label_; }
  // 0 at rest, 1 slid fully (hovered).
  double slide() const;

 private:
  void applyHover(bool hovered);
  Color colour_;
  Gtk::Label* label_ = nullptr;
  GlyphIcon* arrow_ = nullptr;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> slide_;
};

// Builds its content once and hands it the area's hover look: 0 at rest, 1 hovered, easing
// between the two over `duration` (at once with reduced motion); the area redraws at every step
// and the content's painters read the look. Without a callback the area is disabled: no hover
// tracking, default cursor, the look stays at 0.
class SimTappable : public Surface {
 public:
  using Builder = std::function<Gtk::Widget*(LookMotion& hover)>;
  SimTappable(Builder builder, std::function<void()> onTap, std::chrono::milliseconds duration);
  ~SimTappable() override;
  bool enabled() const { return enabled_; }
  LookMotion& hoverLook() { return *hover_; }

 private:
  bool enabled_;
  LookMotion* hover_ = nullptr;  // owned by this widget
};

}  // namespace pexaro
