#pragma once
// The guardian area's small visual kit: palette, text style, buttons, the card frame, the
// emblem, the pill, the daily-limit picker, the powers list, the switch and the two-column
// frame of the pages outside the panel.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/stack.h>
#include <sigc++/connection.h>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/rebuild_region.h"

namespace pexaro {
namespace guardian_kit {
inline const Color kPage{palette::kPageBackground};
inline const Color kSurface{palette::kSurface};
inline const Color kHairline{palette::kRaisedSurface};
inline const Color kAccent{palette::kTeal};
inline const Color kText{palette::kWhite};
inline const Color kMuted{palette::kSecondaryText};
inline const Color kDim{palette::kTertiaryText};
inline const Color kWarning{palette::kWarning};
inline const Color kDestructive{palette::kErrorRed};
inline const Color kSuspension{palette::kSuspensionRed};
inline Color accentTint() {
  return kAccent.withAlpha(0x1F);
}
inline Color accentBorder() {
  return kAccent.withAlpha(0x40);
}

// Icons (Lucide).
inline constexpr char32_t kEmblem = 0xE1FF;  // shield-check
inline constexpr char32_t kLock = 0xE10B;
inline constexpr char32_t kAi = 0xE412;  // sparkles
inline constexpr char32_t kClock = 0xE087;
inline constexpr char32_t kUsers = 0xE1A4;
inline constexpr char32_t kBell = 0xE059;
inline constexpr char32_t kTrophy = 0xE373;
inline constexpr char32_t kMap = 0xE110;
inline constexpr char32_t kPencil = 0xE1F9;
inline constexpr char32_t kAlert = 0xE077;  // circle-alert
inline constexpr char32_t kWarn = 0xE193;   // triangle-alert
inline constexpr char32_t kInfo = 0xE0F9;
inline constexpr char32_t kCalendar = 0xE063;
inline constexpr char32_t kChart = 0xE2A3;
inline constexpr char32_t kDot = 0xE226;      // circle-check
inline constexpr char32_t kSignOut = 0xE10E;  // log-out
inline constexpr char32_t kUser = 0xE19F;
}  // namespace guardian_kit

// A connection dropped with its owner.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { c_.disconnect(); }
  ScopedConnection& operator=(sigc::connection c) {
    c_.disconnect();
    c_ = c;
    return *this;
  }

 private:
  sigc::connection c_;
};

// Poppins at `size`, line height `lineHeight`, wrapping unless `wrap` is false.
Gtk::Label* guardianText(const std::string& text, double size, Color colour = guardian_kit::kText,
                         int weight = 400, double lineHeight = 1.35, bool wrap = true);

enum class GuardianButtonKind { filled, outlined, text };
Surface* guardianButton(const std::string& label, GuardianButtonKind kind,
                        std::function<void()> onTap, Color colour = guardian_kit::kAccent,
                        char32_t icon = 0);
// A filled button whose label gives way to a small ring while busy.
void guardianButtonBusy(Surface& button, bool busy);

// The frame of every panel card.
Surface* guardianCard(char32_t icon, const std::string& title,
                      const std::optional<std::string>& subtitle, Gtk::Widget* body,
                      Gtk::Widget* trailing = nullptr, Color accent = guardian_kit::kAccent);
Gtk::Widget* guardianBadge(double size);
Gtk::Widget* guardianPill(char32_t icon, const std::string& text, Color colour);
Gtk::Widget* guardianPowersList();
// A switch drawn in the kit's colours; `onToggle` gets the new value.
Surface* guardianSwitch(bool value, bool enabled, std::function<void(bool)> onToggle);

// The daily-limit chips; choosing one calls `onSelect` (none: no limit).
class GuardianLimitPicker : public Gtk::FlowBox {
 public:
  GuardianLimitPicker(std::optional<int64_t> current,
                      std::function<void(std::optional<int64_t>)> onSelect, bool busy);
};

// Title, subtitle and side content beside (from 900 wide) or above the form card, over the
// animated dark backdrop.
Gtk::Widget* guardianSplitLayout(const std::string& title, const std::string& subtitle,
                                 Gtk::Widget* form, bool withPowers);

// Shows `widget` once it is built, at the next frame.
void guardianFadeIn(Gtk::Widget& widget);

// Whole-page states, each filling the page: shows the child of `key` (made on first use) and
// drops the others once it is shown.
class GuardianPages : public Gtk::Stack {
 public:
  GuardianPages();
  void showPage(const std::string& key, const std::function<Gtk::Widget*()>& make);
  const std::string& current() const { return current_; }

 private:
  std::string current_;
  ScopedConnection prune_;
};

// A region's child shown with its whole tree (a region shows only the child itself).
inline void guardianAdd(RebuildRegion::Builder& b, Gtk::Widget* w) {
  w->show_all();
  b.add(w);
}
template <typename W, typename F>
W& guardianKeyed(RebuildRegion::Builder& b, const std::string& key, F create) {
  return b.keyed<W>(key, [&]() -> W* {
    W* w = create();
    w->show_all();
    return w;
  });
}

}  // namespace pexaro
