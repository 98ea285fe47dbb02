#pragma once
// Small pieces the cycle's editing sheets share: styled labels, the filled and outlined buttons
// whose text and state follow a save, and the rounded sheet panel.

#include <cairo.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/router/router.h"
#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/widgets/kit_widgets.h"

namespace Gtk {
class Box;
class Entry;
class Label;
class ScrolledWindow;
class Widget;
}  // namespace Gtk

namespace pexaro::cycle {

inline const Color kCycleAccent{palette::kBrandPurple};
inline const Color kCycleGold{palette::kAccentGold};
inline const Color kSheetGrey{palette::kSecondaryText};
inline const Color kSheetMuted{palette::kGrey8A};
inline const Color kSheetWhite{palette::kWhite};

Gtk::Label* sheetLabel(const std::string& text, double size, int weight, Color colour,
                       bool wrap = false);

// The cycle's views and cards: a label on one line cut with an ellipsis (`lines` 1), wrapped
// at will (kWrapped; long words break too), or wrapped and cut after `lines` lines.
inline constexpr int kWrapped = 0;
Gtk::Label* viewLabel(const std::string& text, double size, int weight, Color colour,
                      int lines = 1);

// The cycle's screens: a wrapped label that also breaks long words (names, topics); an icon
// button with its tooltip whose tap hands over the button (a menu's anchor); a frameless
// vertical scroller whose content goes into its viewport.
Gtk::Label* screenLabel(const std::string& text, double size, int weight, Color colour);
Surface* screenIconButton(const std::string& name, char32_t icon, const std::string& tooltip,
                          std::function<void(Gtk::Widget&)> onTap);
Gtk::ScrolledWindow* screenScroller(const std::string& name);

// A button of the sheets: filled with `fill` (dark text when the fill is light) or outlined.
// Its label and icon are replaced with setText; disabled it keeps its place and ignores taps.
class SheetButton : public Surface {
 public:
  SheetButton(const std::string& name, const std::string& text, char32_t icon, Color fill,
              bool filled, std::function<void()> onTap);
  void setText(const std::string& text);
  void setBusy(bool busy);
  // A form whose accent follows the student's choice repaints its button with it.
  void setFill(Color fill);
  void setIcon(char32_t icon);

 private:
  Color foreground() const;
  Gtk::Label* text_ = nullptr;
  Gtk::Widget* icon_ = nullptr;
  Gtk::Widget* spinner_ = nullptr;
  Color fill_;
  bool filled_;
};

// A single-choice chip: tinted with `accent` when selected, neutral otherwise; no check mark.
Surface* choiceChip(const std::string& name, const std::string& label, bool selected, Color accent,
                    bool enabled, std::function<void()> onTap);
// Chips flowing into as many lines as the width needs, 8 apart.
Gtk::Widget* chipWrap(const std::vector<Gtk::Widget*>& chips);
// A title and subtitle beside a switch; `onToggle` gets the new position.
Gtk::Widget* switchRow(const std::string& name, const std::string& title,
                       const std::string& subtitle, bool on, bool enabled,
                       std::function<void(bool)> onToggle);

// A rounded box filled with `fill` and outlined `width` wide in `border` (the border inside the
// box).
void ringedRect(cairo_t* cr, double w, double h, double radius, Color fill, Color border,
                double width);

// The text without blanks around it.
std::string trimmedText(std::string_view text);
// A one-line field of at most `maxChars` characters (GTK counts characters, never bytes).
Gtk::Entry* sheetEntry(const std::string& name, const std::string& hint, int maxChars,
                       bool capitalise);
// A section title: white, 13, semibold, 8 above its control.
Gtk::Label* sectionTitle(const std::string& text, int marginTop = 0);
// A tile that shows `content` below its title when open; tapping the head flips `open` and
// calls `onToggle` (the form rebuilds with the new state).
Gtk::Widget* collapsibleTile(const std::string& name, char32_t icon, Color accent,
                             const std::string& title, const std::string& subtitle, bool open,
                             Gtk::Widget* content, std::function<void()> onToggle);

// The rounded dark panel that holds a sheet's content in a bottom sheet.
Surface* sheetPanel(const std::string& name, Gtk::Widget& content, double radius = 24,
                    int padding = 20);
// The same panel for a centred dialog: every corner rounded.
Surface* dialogPanel(const std::string& name, Gtk::Widget& content, double radius = 24,
                     int padding = 20);

// `body` in a scroller on its panel: a dialog `dialogWidth` wide from the desktop width, a
// bottom sheet below it.
PushResult showScrolledPanel(Gtk::Widget& context, Gtk::Widget& body, const std::string& name,
                             int dialogWidth = 500);

}  // namespace pexaro::cycle
