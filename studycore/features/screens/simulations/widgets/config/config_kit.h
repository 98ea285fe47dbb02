#pragma once
// Small painted pieces shared by the "Novo simulado" choosers: a chip whose look follows its
// selected, hovered and enabled states, the wrapping chip row, labels and cursors.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

struct ConfigChipLook {
  Color fill{palette::kSurface};
  Color border{palette::kOutline};
  Color text{palette::kSecondaryText};
  Color icon{palette::kSecondaryText};
  double borderWidth = 1;
  bool bold = false;
};

struct ConfigChipItem {
  std::string name;  // widget name, for tests and walks
  std::string label;
  std::optional<std::string> subtitle;
  std::optional<char32_t> icon;        // before the label
  std::optional<char32_t> secondIcon;  // after the first icon (a check box, then the area)
  std::optional<Color> secondIconColour;
  std::optional<char32_t> trailingIcon;  // after it
  bool centred = false;                  // icon, label and subtitle stacked and centred
  ConfigChipLook look;
  std::optional<ConfigChipLook> hoverLook;  // none: no hover state
  bool enabled = true;
  double opacity = 1;  // drawn content opacity (dimmed chips)
  double radius = 10;
  double textSize = 13;
  std::function<void()> onTap;
};

// A pointer-only chip: click cursor when it can be tapped, the not-allowed cursor when disabled.
class ConfigChip : public Surface {
 public:
  explicit ConfigChip(ConfigChipItem model);
  const ConfigChipItem& model() const { return model_; }
  const ConfigChipLook& lookNow() const;
  // A new look and enabled state for a chip that stays in place (a stepper).
  void restate(const ConfigChipLook& look, std::optional<ConfigChipLook> hoverLook, bool enabled);
  bool enabled() const { return model_.enabled; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void restyle();
  ConfigChipItem model_;
  Gtk::Label* label_ = nullptr;
  Gtk::Label* subtitle_ = nullptr;
  GlyphIcon* icon_ = nullptr;
  GlyphIcon* second_ = nullptr;
  GlyphIcon* trailing_ = nullptr;
};

// Wrapping row of chips (8 between chips and between rows); children take no focus.
Gtk::FlowBox* configChipWrap(int spacing = 8);
void configWrapAdd(Gtk::FlowBox& wrap, Gtk::Widget& child);

Gtk::Label* configLabel(const std::string& text, double size, int weight, Color colour,
                        bool wrap = false);
// The small grey caption above a chooser row ("Ano", "Presets").
Gtk::Label* configCaption(const std::string& text);
// Shows `cursor` ("pointer", "not-allowed", "default") while the pointer is over `widget`.
void configCursor(Gtk::Widget& widget, const char* cursor);
// Removes and destroys every child of `box` (all made with make_managed by the caller).
void configClear(Gtk::Container& box);

}  // namespace pexaro
