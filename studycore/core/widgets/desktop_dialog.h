#pragma once
// The centred dialog of wide windows: a header with an icon tile, title, subtitle and close
// button; a scrolling body; an optional footer of actions. Narrow windows show the same content
// in a bottom sheet; DesktopDialog::applies decides.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/bin.h>
#include <gtkmm/box.h>

#include "core/router/router.h"
#include "core/theme/color.h"
#include "core/utils/responsive.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

struct DesktopDialogPalette {
  Color background, border, divider, textPrimary, textSecondary, textMuted, optionFill, optionHover;
  static DesktopDialogPalette dark();
  static DesktopDialogPalette light();
  // The palette of the nearest enclosing dialog, else the dark one.
  static DesktopDialogPalette of(Gtk::Widget& widget);
  friend bool operator==(const DesktopDialogPalette&, const DesktopDialogPalette&) = default;
};

class DesktopDialogHeader : public Gtk::Box {
 public:
  DesktopDialogHeader(std::optional<char32_t> icon, Color accent, const std::string& title,
                      std::optional<std::string> subtitle = std::nullopt,
                      Gtk::Widget* trailing = nullptr, std::function<void()> onClose = {});
  // A new icon and accent for the tile (a form whose choices change them); nothing without one.
  void setLook(char32_t icon, Color accent);

 private:
  void restyle();
  Color accent_;
  Surface* tile_ = nullptr;
  GlyphIcon* glyph_ = nullptr;
  Gtk::Label* title_ = nullptr;
  Gtk::Label* subtitle_ = nullptr;
  GlyphIcon* close_ = nullptr;
};

class DesktopDialogSection : public Gtk::Box {
 public:
  explicit DesktopDialogSection(const std::string& title);
};

class DesktopDialogOption : public Surface {
 public:
  DesktopDialogOption(char32_t icon, Color color, const std::string& title,
                      std::optional<std::string> subtitle, bool selected, bool enabled,
                      std::function<void()> onTap, Gtk::Widget* trailing = nullptr);
  bool highlighted() const { return selected_ || (hovered() && enabled_); }

 private:
  void restyle();
  Color color_;
  bool selected_, enabled_;
  Gtk::Label* title_ = nullptr;
  Gtk::Label* subtitle_ = nullptr;
};

struct DesktopDialogConfig {
  char32_t icon = 0xE0F9;
  Color accent{0xFF8B45A3};
  std::string title;
  std::optional<std::string> subtitle;
  Gtk::Widget* headerTrailing = nullptr;
  Gtk::Widget* child = nullptr;  // the body (managed)
  std::vector<Gtk::Widget*> actions;
  Gtk::Widget* footerLeading = nullptr;
  double maxWidth = 560;
  std::optional<double> maxHeight;
  bool scrollable = true;
  EdgeInsets bodyPadding{24, 20, 24, 24};
  std::optional<Color> backgroundColor;
  DesktopDialogPalette palette = DesktopDialogPalette::dark();
  // The header's close button asks this instead of closing (a dialog with pages of its own
  // steps back first).
  std::function<void()> onClose;
};

class DesktopDialog : public Gtk::Bin {
 public:
  static constexpr int kShadowRoom = 24;
  explicit DesktopDialog(DesktopDialogConfig config);

  // True on windows at least 700 wide.
  static bool applies(Gtk::Widget& context);
  static bool appliesToWidth(double width) { return width >= 700; }
  // Opens `dialog` (managed) over a black 70 % backdrop; the result is what the body closes it
  // with (OverlayHost::closeModalOf); none for the close button, the backdrop or Esc.
  static PushResult show(Gtk::Widget& context, DesktopDialog& dialog,
                         bool barrierDismissible = true);
  // Height the dialog may take in a window of the given height.
  static double heightCap(std::optional<double> maxHeight, double windowHeight);

  const DesktopDialogConfig& config() const { return config_; }
  // The header's icon and accent, as the body's choices change them.
  void setHeaderLook(char32_t icon, Color accent);
  bool hasFooter() const { return footer_ != nullptr; }

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  DesktopDialogConfig config_;
  Surface panel_;
  DesktopDialogHeader* header_ = nullptr;
  Gtk::Widget* footer_ = nullptr;
};

}  // namespace pexaro
