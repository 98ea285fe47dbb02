#pragma once
// What the command palette lists: its destinations, the items made from the typed text, and
// the accent- and case-insensitive prefix matching over title words and keywords. No widgets.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/theme/color.h"

namespace pexaro {

struct PaletteItem {
  std::string title;
  std::optional<std::string> subtitle;
  char32_t icon = 0;
  Color color;
  std::vector<std::string> keywords;  // lower case, without accents
  std::string route;
  bool isTab = false;  // gone to (the shell switches tab); the others are pushed
  // The AI tutor's first message (the pushed extra), only on the AI item.
  std::optional<std::string> initialMessage;
  bool operator==(const PaletteItem&) const = default;
};

// The palette's choices: whether the AI tutor may be offered, and which locations have a screen
// (a destination without one is not listed).
struct PaletteContext {
  bool aiAllowed = false;
  std::function<bool(const std::string& location)> routeExists;
};

struct CommandPalette {
  static const std::vector<PaletteItem>& catalog();
  // Lower-cased, trimmed, and the 24 accented Portuguese and Spanish letters folded.
  static std::string normalize(std::string_view text);
  // The query's search words.
  static std::vector<std::string> tokens(std::string_view query);
  static bool matches(const PaletteItem& item, const std::vector<std::string>& tokens);
  // A question for the AI: ends with "?" or has at least 4 words.
  static bool isQuestion(std::string_view query);
  static PaletteItem searchItem(const std::string& query);
  static PaletteItem aiItem(const std::string& query);
  // The rows for the typed text, in order.
  static std::vector<PaletteItem> results(std::string_view text, const PaletteContext& context);
  // The search field's hint.
  static const char* hint(bool aiOffered);
  // The AI item can be listed: allowed for the account and its screen exists.
  static bool aiOffered(const PaletteContext& context);
};

// The highlighted row as the arrows move it (wrapping at both ends).
struct PaletteSelection {
  static int down(int selected, int count) { return count > 0 ? (selected + 1) % count : 0; }
  static int up(int selected, int count) { return count > 0 ? (selected + count - 1) % count : 0; }
  // At every build a selection past the rows goes back to the first.
  static int clamp(int selected, int count) { return selected < count ? selected : 0; }
};

}  // namespace pexaro
