/*
 * Decides, from one fixed table of five tabs, which tab a location, a selection or a key press
 * leads to, and which layout a window width gets. ShellTabs narrows the table to the tabs that are
 * built and unlocked, and its clamp turns a request into an index that ShellTabState can take;
 * select and follow then report whether anything changed. Nothing here touches a widget.
 */
#include "features/pages/home/app_tabs.h"

#include <gdk/gdk.h>

#include <algorithm>

namespace pexaro {

const std::array<AppTab, 5>& AppTabs::all() {
  // The entries must stay in index order, because at() uses the index as a position in this array.
  static const std::array<AppTab, 5> kTabs{{
      {kToday, "/hoje", "Hoje", 0xE178},
      {kPractice, "/praticar", "Praticar", 0xE3A1},
      {kLeague, "/liga", "Liga", 0xE373},
      {kMe, "/eu", "Você", 0xE19F},
      {kDebug, "/debug", "Debug", 0xE20C},
  }};
  return kTabs;
}

const AppTab& AppTabs::at(int index) {
  return all().at(static_cast<size_t>(std::clamp(index, 0, 4)));
}

std::optional<int> AppTabs::indexOf(std::string_view location) {
  // Without a ? or # the cut is npos and the whole text stays; "/hoje/?x=1" becomes "/hoje/" and
  // then "/hoje".
  const auto cut = location.find_first_of("?#");
  std::string_view path = location.substr(0, cut);
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  for (const AppTab& tab : all())
    if (path == tab.location) return tab.index;
  return std::nullopt;
}

bool ShellTabs::available(int index) const {
  if (index == AppTabs::kDebug && !debugUnlocked_) return false;
  return built_.count(index) > 0;
}

std::vector<int> ShellTabs::items() const {
  std::vector<int> out;
  for (const AppTab& tab : AppTabs::all())
    if (available(tab.index)) out.push_back(tab.index);
  return out;
}

int ShellTabs::clamp(int index) const {
  const std::vector<int> present = items();
  if (present.empty()) return AppTabs::kToday;
  // With tabs 0 and 2 built and Debug locked, a request for 4 is cut to 3, which is missing, so
  // the walk down stops at 2.
  int wanted = std::clamp(index, 0, debugUnlocked_ ? 4 : 3);
  for (int i = wanted; i >= 0; --i)
    if (available(i)) return i;
  return present.front();
}

bool ShellTabState::select(int index) {
  if (index == current_) return false;
  current_ = index;
  mounted_.insert(index);
  return true;
}

bool ShellTabState::follow(int clampedIndex) {
  return select(clampedIndex);
}

KeyChord KeyChord::fromGdk(unsigned keyval, unsigned state) {
  KeyChord c;
  c.keyval = keyval;
  c.ctrl = (state & GDK_CONTROL_MASK) != 0;
  c.alt = (state & GDK_MOD1_MASK) != 0;
  c.shift = (state & GDK_SHIFT_MASK) != 0;
  c.meta = (state & (GDK_META_MASK | GDK_SUPER_MASK | GDK_HYPER_MASK)) != 0;
  return c;
}

ShellShortcut shellShortcutFor(const KeyChord& c, const ShellTabs& tabs) {
  const int held = int(c.ctrl) + int(c.alt) + int(c.shift) + int(c.meta);
  if (held != 1) return {};
  // Caps Lock is not counted as a modifier, so the upper-case K has to be accepted too.
  const bool k = c.keyval == GDK_KEY_k || c.keyval == GDK_KEY_K;
  if (k && (c.ctrl || c.meta)) return {ShellShortcut::Kind::palette, -1};
  if (c.alt && c.keyval >= GDK_KEY_1 && c.keyval <= GDK_KEY_4) {
    const int tab = static_cast<int>(c.keyval - GDK_KEY_1);
    if (tabs.available(tab)) return {ShellShortcut::Kind::tab, tab};
  }
  return {};
}

NavForm navFormFor(double width) {
  if (width <= 0) return NavForm::extendedRail;
  if (width < kDesktopNavWidth) return NavForm::bottomBar;
  return width >= kExtendedRailWidth ? NavForm::extendedRail : NavForm::compactRail;
}

double BottomBarGeometry::height(double screenHeight) {
  return screenHeight >= 420 ? 62 : 52;
}

double BottomBarGeometry::indicatorX(std::optional<int> position, int count, double barWidth) {
  if (!position || count <= 0) return 0;
  // Four items over 360 give slots of 90, so position 1 puts the indicator at 90 + 27 = 117.
  const double slot = barWidth / count;
  return *position * slot + (slot - kIndicatorWidth) / 2;
}

std::optional<int> positionOf(const std::vector<int>& items, int selected) {
  auto it = std::find(items.begin(), items.end(), selected);
  if (it == items.end()) return std::nullopt;
  return static_cast<int>(it - items.begin());
}

}  // namespace pexaro
