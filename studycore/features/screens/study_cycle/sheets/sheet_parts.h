#pragma once
// Small pieces the cycle's editing sheets share: styled labels, the filled and outlined buttons
// whose text and state follow a save, and the rounded sheet panel.

#include <functional>
#include <string>
#include <vector>

#include "core/theme/color.h"
#include "core/widgets/kit_widgets.h"

namespace Gtk {
class Label;
class Widget;
}  // namespace Gtk

namespace pexaro::cycle {

inline const Color kCycleAccent{0xFF8B45A3};
inline const Color kCycleGold{0xFFECC855};
inline const Color kSheetGrey{0xFFB0B0B0};
inline const Color kSheetMuted{0xFF8A8A8A};
inline const Color kSheetWhite{0xFFFFFFFF};

Gtk::Label* sheetLabel(const std::string& text, double size, int weight, Color colour,
                       bool wrap = false);

// A button of the sheets: filled with `fill` (dark text when the fill is light) or outlined.
// Its label and icon are replaced with setText; disabled it keeps its place and ignores taps.
class SheetButton : public Surface {
 public:
  SheetButton(const std::string& name, const std::string& text, char32_t icon, Color fill,
              bool filled, std::function<void()> onTap);
  void setText(const std::string& text);
  void setBusy(bool busy);

 private:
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

// The rounded dark panel that holds a sheet's content in a bottom sheet.
Surface* sheetPanel(const std::string& name, Gtk::Widget& content, double radius = 24,
                    int padding = 20);

}  // namespace pexaro::cycle
