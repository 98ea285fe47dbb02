#pragma once
// The home shell's tabs and the rules of its navigation, without any widget: which tabs exist,
// which one a location asks for, how the shown tab follows selections and the location, the
// keyboard shortcuts, the layout form by window width and the bottom bar's geometry.

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pexaro {

struct AppTab {
  int index;
  const char* location;
  const char* label;
  char32_t icon;
};

struct AppTabs {
  static constexpr int kToday = 0, kPractice = 1, kLeague = 2, kMe = 3, kDebug = 4;
  static const std::array<AppTab, 5>& all();
  static const AppTab& at(int index);
  // The tab whose location is the path ("/hoje?x=1" counts as "/hoje"); none for other paths.
  static std::optional<int> indexOf(std::string_view location);
};

// The tabs the shell can show: those whose screen is built, Debug only while unlocked.
class ShellTabs {
 public:
  ShellTabs(std::set<int> built, bool debugUnlocked)
      : built_(std::move(built)), debugUnlocked_(debugUnlocked) {}

  bool available(int index) const;
  // Available indexes in tab order (the navigation's items).
  std::vector<int> items() const;
  // The tab a request for `index` shows: the request clamped to the highest available tab, and
  // a missing tab falls back to the nearest available one below it (then the first one).
  int clamp(int index) const;
  bool debugUnlocked() const { return debugUnlocked_; }

 private:
  std::set<int> built_;
  bool debugUnlocked_;
};

// The shown tab and the tabs mounted so far, as selections and the router's location move them.
class ShellTabState {
 public:
  explicit ShellTabState(int initial) : current_(initial), mounted_{initial} {}

  int current() const { return current_; }
  const std::set<int>& mounted() const { return mounted_; }

  // A tap or shortcut chose `index` (already one of the items). True when the tab changed: the
  // shell then fades, ticks and replaces the location with the tab's.
  bool select(int index);
  // The router asked for `clampedIndex`. True when the tab changed (fade, no navigation).
  bool follow(int clampedIndex);

 private:
  int current_;
  std::set<int> mounted_;
};

// A key press as the shell reads it: the key and which modifiers are held (lock keys ignored).
struct KeyChord {
  unsigned keyval = 0;
  bool ctrl = false, alt = false, shift = false, meta = false;
  // From GDK's keyval and state bits.
  static KeyChord fromGdk(unsigned keyval, unsigned state);
};

struct ShellShortcut {
  enum class Kind { none, palette, tab } kind = Kind::none;
  int tab = -1;
  bool operator==(const ShellShortcut&) const = default;
};

// Ctrl+K and Meta+K open the palette; Alt+1..Alt+4 choose the first four tabs when they are
// available. Each needs exactly its modifier.
ShellShortcut shellShortcutFor(const KeyChord& chord, const ShellTabs& tabs);

enum class NavForm { bottomBar, compactRail, extendedRail };
// 700 and wider get the rail, extended from 1100; an unreadable width (0 or less) counts as wide.
NavForm navFormFor(double width);
inline constexpr double kDesktopNavWidth = 700;
inline constexpr double kExtendedRailWidth = 1100;

struct BottomBarGeometry {
  static constexpr double kIndicatorWidth = 36, kIndicatorHeight = 3;
  // 62 on screens at least 420 tall, else 52.
  static double height(double screenHeight);
  // Left edge of the indicator for the item at `position` of `count` over `barWidth`; none when
  // no item is selected (the indicator then rests at 0 and fades out).
  static double indicatorX(std::optional<int> position, int count, double barWidth);
};

// The position of the selected tab among the items; none when it is not one of them.
std::optional<int> positionOf(const std::vector<int>& items, int selected);

}  // namespace pexaro
