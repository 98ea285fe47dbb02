#pragma once
// The building blocks of every settings page: a titled section card, a row with its icon badge,
// texts, trailing control and chevron, the switch, and the sound rows.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/switch.h>

#include "core/theme/color.h"
#include "core/theme/palette.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

class ConfigController;

namespace config_icons {
inline constexpr char32_t kMail = 0xE10F;
inline constexpr char32_t kShield = 0xE158;
inline constexpr char32_t kTrash = 0xE18E;
inline constexpr char32_t kLogOut = 0xE10E;
inline constexpr char32_t kBell = 0xE059;
inline constexpr char32_t kTimer = 0xE1E0;
inline constexpr char32_t kFlame = 0xE0D2;
inline constexpr char32_t kTarget = 0xE180;
inline constexpr char32_t kSparkles = 0xE412;
inline constexpr char32_t kWeekly = 0xE2BD;  // calendar-range
inline constexpr char32_t kSend = 0xE152;
inline constexpr char32_t kHelp = 0xE082;
inline constexpr char32_t kInfo = 0xE0F9;
inline constexpr char32_t kDocument = 0xE0CC;
inline constexpr char32_t kPrivacyDocument = 0xE531;  // lock-keyhole
inline constexpr char32_t kLicences = 0xE212;         // scale
inline constexpr char32_t kChevron = 0xE06F;
inline constexpr char32_t kSound = 0xE1AB;
inline constexpr char32_t kMuted = 0xE1AC;
inline constexpr char32_t kRightWrong = 0xE38E;
inline constexpr char32_t kLightning = 0xE1B4;
inline constexpr char32_t kTrophy = 0xE373;
inline constexpr char32_t kAccount = 0xE19F;
inline constexpr char32_t kGraduation = 0xE234;
inline constexpr char32_t kPrivacy = 0xE1FF;  // shield-check
inline constexpr char32_t kForward = 0xE049;
}  // namespace config_icons

inline constexpr Color kConfigAccent{palette::kBrandPurple};
inline constexpr Color kConfigDanger{palette::kErrorRed};
inline constexpr Color kConfigGrey{palette::kTertiaryText};
inline constexpr Color kConfigLightBlue{palette::kInfo};

// The title in small grey capitals over one card that holds the rows, a divider between each.
class ConfigSection : public Gtk::Box {
 public:
  ConfigSection(const std::string& title, std::vector<Gtk::Widget*> rows = {});
  // Replaces the rows (managed widgets).
  void setRows(std::vector<Gtk::Widget*> rows);

 private:
  Surface* card_ = nullptr;
};

struct ConfigTileRow {
  char32_t icon = 0;
  std::optional<Color> iconColor;
  std::string title;
  std::optional<std::string> subtitle;
  Gtk::Widget* trailing = nullptr;  // managed
  std::function<void()> onTap;
  bool showChevron = false;
  bool isDanger = false;
  double scale = 1;  // the window's layout scale: insets and gaps
};

// One settings row; only a row with a tap action reacts to the pointer.
class ConfigTile : public Surface {
 public:
  explicit ConfigTile(ConfigTileRow row);
  void setSubtitle(const std::string& text);
  void setIcon(char32_t icon);
  const std::string& title() const { return row_.title; }

 private:
  ConfigTileRow row_;
  Gtk::Label* subtitle_ = nullptr;
  GlyphIcon* icon_ = nullptr;
};

// The settings switch: shows `value`, reports a move by the user (never a value set here).
class ConfigSwitch : public Gtk::Switch {
 public:
  ConfigSwitch(bool value, std::function<void(bool)> onChanged);
  void setValue(bool value);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::function<void(bool)> onChanged_;
  bool quiet_ = false;
};

// The sound rows from the player's current state: the master row, then the four groups while
// sounds are on. Built again on each controller notification.
std::vector<Gtk::Widget*> buildSoundConfigTiles(ConfigController& controller, double scale = 1);

}  // namespace pexaro
