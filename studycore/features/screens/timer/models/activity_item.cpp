/*
 * Holds the four fixed activities and the icon table, and turns stored rows into activities and
 * back. fromJson throws on a bad required text but lets colour and icon degrade: parseColor falls
 * back at once, while the icon name is kept as read and looked up in the table when icon() is
 * called. An unknown icon name therefore survives a read and a write, whereas an unreadable colour
 * is written back as the fallback.
 */
#include "features/screens/timer/models/activity_item.h"

#include "core/theme/palette.h"

namespace pexaro {

using namespace json_kinds;

namespace {
ActivityItem builtin(const char* key, const char* label, const char* icon, uint32_t rgb) {
  // Sets the alpha byte, so 0x4CAF50 becomes the opaque 0xFF4CAF50; rgb must stay within its low
  // 24 bits.
  return ActivityItem{key, label, icon, Color(0xFF000000u | rgb), true};
}

std::string requiredText(const Json& row, const char* key) {
  const Json* v = present(row, key);
  if (v == nullptr) throw RecordFormatError(std::string("missing \"") + key + "\"");
  return text(*v, key);
}
}  // namespace

const ActivityItem ActivityItem::estudo = builtin("estudo", "Estudo", "bookOpen", 0x9D6EAD);
const ActivityItem ActivityItem::treino = builtin("treino", "Treino", "dumbbell", 0xF97316);
const ActivityItem ActivityItem::descanso = builtin("descanso", "Descanso", "moon", 0x4CAF50);
const ActivityItem ActivityItem::pausa = builtin("pausa", "Pausa", "coffee", 0x29B6F6);

std::vector<ActivityItem> ActivityItem::defaults() {
  return {estudo, treino, descanso, pausa};
}

const std::set<std::string>& ActivityItem::builtinKeys() {
  // Must list the same keys as the four constants above, because neither is derived from the
  // other.
  static const std::set<std::string> keys{"estudo", "treino", "descanso", "pausa"};
  return keys;
}

const std::vector<std::string_view>& ActivityItem::iconNames() {
  static const std::vector<std::string_view> names{
      "bookOpen",  "graduationCap", "pencil",  "brain",       "microscope", "calculator",
      "languages", "fileText",      "library", "lightbulb",   "dumbbell",   "heart",
      "leaf",      "moon",          "coffee",  "sun",         "bike",       "footprints",
      "code",      "music",         "palette", "headphones",  "camera",     "gamepad2",
      "penTool",   "film",          "target",  "star",        "zap",        "trophy",
      "flame",     "rocket",        "clock",   "checkCircle", "compass",    "flag"};
  return names;
}

std::string_view ActivityItem::iconFromName(std::string_view name) {
  for (auto n : iconNames()) {
    // Returns the table's own view, not the argument, so the result stays valid after the caller's
    // text is gone.
    if (n == name) return n;
  }
  return "star";
}

Color ActivityItem::parseColor(std::string_view text) {
  const Color fallback = palette::kDustyPurple;
  std::string s(text);
  if (auto p = s.find('#'); p != std::string::npos) s.erase(p, 1);
  if (s.size() != 6) return fallback;
  uint32_t v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return fallback;
    }
    // Moves the earlier digits up one hexadecimal place: for "4C" v is 4, then 4 * 16 + 12 = 76.
    // Six digits reach 0xFFFFFF at most, so the alpha byte stays free.
    v = v * 16 + static_cast<uint32_t>(d);
  }
  return Color(0xFF000000u | v);
}

ActivityItem ActivityItem::fromJson(const Json& row) {
  if (!row.is_object()) throw RecordFormatError("activity is not a map");
  ActivityItem item;
  item.key = requiredText(row, "key");
  item.label = requiredText(row, "label");
  item.iconName = requiredText(row, "icon_name");
  auto hex = optText(row, "color_hex");
  item.color = hex ? parseColor(*hex) : palette::kDustyPurple;
  // Taken from the row as it stands, not checked against builtinKeys().
  item.isBuiltin = optBool(row, "is_builtin").value_or(false);
  return item;
}

Json ActivityItem::toSupabaseJson(int64_t position) const {
  Json j = Json::object();
  j["key"] = key;
  j["label"] = label;
  j["icon_name"] = iconName;
  j["color_hex"] = colorHex();
  j["is_builtin"] = isBuiltin;
  // Comes from the caller, since an item does not hold its own place; fromJson does not read this
  // key back.
  j["display_order"] = position;
  return j;
}

}  // namespace pexaro
