#pragma once
// The building blocks of the Today, Practice and League pages: panel, pressable surface, primary
// and ghost buttons, icon chip, section label, eyebrow, key cap and the maintenance seal.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/theme/color.h"
#include "core/utils/responsive.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

class ImplicitValue;
class WidgetTickerProvider;

// Icons by role, from the Lucide font.
namespace today_icon {
inline constexpr char32_t kStreak = 0xE0D2;      // flame
inline constexpr char32_t kChevron = 0xE06F;     // chevron-right
inline constexpr char32_t kCheck = 0xE06C;       // check
inline constexpr char32_t kDone = 0xE07C;        // check-circle
inline constexpr char32_t kArrowRight = 0xE049;  // arrow-right
inline constexpr char32_t kArrowUp = 0xE04A;     // arrow-up
inline constexpr char32_t kArrowDown = 0xE042;   // arrow-down
inline constexpr char32_t kLightning = 0xE1B4;   // zap
inline constexpr char32_t kSearch = 0xE151;      // search
inline constexpr char32_t kNews = 0xE348;        // newspaper
inline constexpr char32_t kAi = 0xE412;          // sparkles
inline constexpr char32_t kLeague = 0xE373;      // trophy (the League tab's)
inline constexpr char32_t kPractice = 0xE3A1;    // the Practice tab's
}  // namespace today_icon

// A rounded panel with a thin border; with a stripe colour a bar runs down its left edge, clipped
// with the panel to the rounded shape.
class TodayPanel : public Surface {
 public:
  struct Style {
    EdgeInsets padding = EdgeInsets::all(18);
    std::optional<Color> fill;    // default: the panel colour
    std::optional<Color> border;  // default: the panel border
    std::optional<Color> stripe;
    double radius = 16;
  };
  TodayPanel(Gtk::Widget& content, Style style);
  explicit TodayPanel(Gtk::Widget& content) : TodayPanel(content, Style{}) {}
  const Style& style() const { return style_; }

 private:
  Style style_;
};

// The one tappable surface of these pages. Enabled exactly when it has a tap callback: then it
// shows the hand cursor, a faint veil while hovered and shrinks a little while pressed, and is a
// button for assistive technologies. Hover is tracked either way.
class TodayPressable : public Surface {
 public:
  TodayPressable(Gtk::Widget& content, std::function<void()> onTap, double radius = 16,
                 std::optional<std::string> label = std::nullopt);
  ~TodayPressable() override;

  bool enabled() const { return tappable(); }
  double veil() const;   // 0..1 of the hover veil
  double scale() const;  // 1, or 0.985 while pressed
  const std::optional<std::string>& label() const { return label_; }
  // Test hook: drives the press look as a pointer would.
  void setPressedLook(bool pressed);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void syncLook();
  double radius_;
  std::optional<std::string> label_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> veil_, scale_;
  bool forcedPress_ = false;
};

struct TodayButtonLook {
  std::string label;
  std::optional<char32_t> icon;
  std::function<void()> onTap;
  bool expand = false;
  std::optional<std::string> keyHint;
};
// The accent-filled main button.
TodayPressable* todayPrimaryButton(const TodayButtonLook& look);
// The outlined secondary button; hugs its content.
TodayPressable* todayGhostButton(const std::string& label, std::optional<char32_t> icon,
                                 std::function<void()> onTap);
// A rounded square (radius 0.3 of the size) on the accent's wash with the icon in the accent.
Gtk::Widget* todayIconChip(char32_t icon, Color accent, double size);
// A bold white title across the row, ending in a small text action when one is given.
Gtk::Widget* todaySectionLabel(const std::string& title,
                               const std::optional<std::string>& actionLabel = std::nullopt,
                               std::function<void()> onAction = {});
// Small, bold, widely spaced upper-case text in a colour raised for reading on the dark page.
Gtk::Label* todayEyebrow(const std::string& text, Color colour);
// A keyboard key cap ("Ctrl K").
Gtk::Widget* todayKeyCap(const std::string& keyLabel);
// The seal of a practice tool under maintenance.
Gtk::Widget* todaySeal();

// A label of the pages' type (Poppins) in one call.
Gtk::Label* todayText(const std::string& text, double size, int weight, Color colour,
                      int maxLines = 1, bool wrap = false);

}  // namespace pexaro
