#pragma once
// One activity a session is tagged with: the four built-ins or one of the user's own.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/json_kinds.h"
#include "core/theme/color.h"
#include "core/theme/palette.h"

namespace pexaro {

struct ActivityItem {
  std::string key;
  std::string label;
  std::string iconName;
  Color color = palette::kDustyPurple;
  bool isBuiltin = false;

  static const ActivityItem estudo;
  static const ActivityItem treino;
  static const ActivityItem descanso;
  static const ActivityItem pausa;
  static std::vector<ActivityItem> defaults();
  static const std::set<std::string>& builtinKeys();

  // The 36 icon names in the order the activity form shows them.
  static const std::vector<std::string_view>& iconNames();
  // The icon name from the table for `name`, or "star" for any other text.
  static std::string_view iconFromName(std::string_view name);
  std::string_view icon() const { return iconFromName(iconName); }

  Color borderColor() const { return color.withOpacity(0.35); }
  Color backgroundColor() const { return color.withOpacity(0.15); }
  std::string colorHex() const { return color.hexRgb(); }

  // Required "key", "label", "icon_name"; "color_hex" and "is_builtin" optional. Throws
  // RecordFormatError on a missing required key or a wrong kind.
  static ActivityItem fromJson(const Json& row);
  Json toSupabaseJson(int64_t position) const;
  // "#" optional; anything but six hexadecimal digits gives #9D6EAD.
  static Color parseColor(std::string_view text);

  std::string toString() const { return "ActivityItem(key: " + key + ", label: " + label + ")"; }

  // Items are the same activity when their keys are equal.
  bool operator==(const ActivityItem& o) const { return key == o.key; }
};

}  // namespace pexaro
