#pragma once
// The views the onboarding steps are built from: selectable tiles, step headers, marks, icon
// plates, intensity bars, the search box, notes, load/error status and the step padding.

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/utils/responsive.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {
class ImplicitValue;
class IntensityBarsMotion;
class MarkPop;
class TypingAnimation;
class WidgetTickerProvider;
}  // namespace pexaro

namespace pexaro::onboarding_kit {

inline constexpr Color kGold{palette::kAccentGold};
inline constexpr Color kPurple{palette::kBrandPurple};
inline constexpr Color kLightPurple{palette::kLightPurple};
inline constexpr Color kDim{palette::kPlumDim};
inline constexpr Color kRest{palette::kSurface};
inline constexpr Color kHover{palette::kRaisedSurface};
inline constexpr Color kGrey{palette::kTertiaryText};
inline constexpr Color kLightGrey{palette::kSecondaryText};
inline constexpr Color kRed{palette::kErrorRed};
inline constexpr Color kOrange{palette::kStreakOrange};
inline constexpr Color kPage{0xFF141216};  // One-off: the onboarding page.

// Layout thresholds of the wizard (logical pixels).
inline constexpr int kDesktopWidth = 820;
inline constexpr int kCardPanelWidth = 1080;
inline constexpr int kWideStepWidth = 620;

// Priority of the idles that choose a layout or fill a page: ahead of GTK's redraw, so the next
// frame already shows the result and busy animation frames cannot hold them back.
inline constexpr int kBeforeNextFrame = G_PRIORITY_HIGH_IDLE;

EdgeInsets stepPadding(double windowWidth);

// The tappable tile of every option.
class ChoiceSurface : public Surface {
 public:
  ChoiceSurface(Color accent, double radius, std::function<void()> onTap);
  ~ChoiceSurface() override;
  void setSelected(bool selected);
  // A choice made anew for a new answer: it starts from the look shown before (`before`) and
  // eases to `selected` once on screen.
  void showSelected(bool selected, bool before);
  bool selected() const { return selected_; }
  // 0 to 1: how selected it looks now.
  double selectedLook() const;
  void setAccent(Color accent);
  // What assistive technology reads for the tile; none: the texts shown inside it.
  void setSemanticLabel(std::string label);
  std::string accessibleName() const;

 private:
  void updateAccessible();
  std::string semanticLabel_;
  Color accent_;
  double radius_;
  bool selected_ = false;
  // Border, fill and glow change over 200 ms (ease-out cubic); a press shrinks it to 98 % over
  // 110 ms.
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<ImplicitValue> look_, hover_, press_;
  sigc::connection easeOnMap_;
};

// `popIn`: the mark was just selected, so its check scales in.
class SelectMark : public Gtk::DrawingArea {
 public:
  SelectMark(bool selected, bool square, double size, bool popIn = false);
  ~SelectMark() override;
  void setSelected(bool selected);
  const MarkPop& motion() const { return *pop_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  bool square_;
  double size_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<MarkPop> pop_;
};

class IconPlate : public Gtk::DrawingArea {
 public:
  IconPlate(char32_t icon, Color colour, double size, bool highlighted);
  void setHighlighted(bool highlighted);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  char32_t icon_;
  Color colour_;
  double size_;
  bool highlighted_;
};

// `fromLevel` (when not negative): the level shown before, from which the bars light or dim one
// after the other.
class IntensityBars : public Gtk::DrawingArea {
 public:
  IntensityBars(int level, double size, int fromLevel = -1);
  ~IntensityBars() override;
  int level() const { return level_; }
  const IntensityBarsMotion& motion() const { return *motion_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  int level_;
  double size_;
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<IntensityBarsMotion> motion_;
};

// Eyebrow, title and subtitle; `trailing` sits at the right of the eyebrow's row.
Gtk::Box* stepHeader(const std::string& eyebrow, const std::string& title,
                     const std::string& subtitle, double windowWidth,
                     Gtk::Widget* trailing = nullptr);

class OnboardingSearchBox : public Surface {
 public:
  explicit OnboardingSearchBox(const std::string& hint);
  Gtk::Entry& entry() { return entry_; }
  bool clearVisible() const;

 private:
  Gtk::Entry entry_;
  Surface* clear_ = nullptr;
  bool focused_ = false;
};

Surface* onboardingNote(char32_t icon, const std::string& text, Color colour);

// Spinner or icon, a centred text and an optional retry button.
Gtk::Box* stepStatus(char32_t icon, const std::string& text, std::function<void()> retry,
                     bool loading);

// Types its text out once, from the first character, when first shown (34 ms a character).
class TypingText : public Gtk::Label {
 public:
  TypingText(const std::string& text, const LabelStyle& style,
             std::chrono::milliseconds characterDelay = std::chrono::milliseconds(34));
  ~TypingText() override;
  void setText(const std::string& text);
  const TypingAnimation& animation() const { return *typing_; }

 protected:
  void on_map() override;

 private:
  std::unique_ptr<WidgetTickerProvider> ticks_;
  std::unique_ptr<TypingAnimation> typing_;
};

// A pill-shaped text tag.
Surface* pill(const std::string& text, Color fg, Color bg, Color border, double size = 12);

// The stylesheet the wizard's own entries and menus use (installed once per screen).
void installOnboardingCss();

}  // namespace pexaro::onboarding_kit
