/*
 * Turns an activity's icon name into the code point that draws it: the name first goes through
 * ActivityItem::iconFromName, then a linear search of a fixed table finds its glyph.
 */
#include "features/screens/timer/widgets/activity_icons.h"

#include <array>
#include <utility>

#include "features/screens/timer/models/activity_item.h"

namespace pexaro {

namespace {
// Code points of lucide-static 1.62.0.
constexpr std::array<std::pair<std::string_view, char32_t>, 36> kGlyphs{{
    {"bookOpen", 0xE05F},   {"graduationCap", 0xE234}, {"pencil", 0xE1F9},    {"brain", 0xE3C6},
    {"microscope", 0xE2E4}, {"calculator", 0xE1BC},    {"languages", 0xE0FE}, {"fileText", 0xE0CC},
    {"library", 0xE100},    {"lightbulb", 0xE1C2},     {"dumbbell", 0xE3A1},  {"heart", 0xE0F2},
    {"leaf", 0xE2DE},       {"moon", 0xE11E},          {"coffee", 0xE096},    {"sun", 0xE178},
    {"bike", 0xE1D2},       {"footprints", 0xE3B9},    {"code", 0xE093},      {"music", 0xE122},
    {"palette", 0xE1DD},    {"headphones", 0xE0F1},    {"camera", 0xE064},    {"gamepad2", 0xE0DF},
    {"penTool", 0xE131},    {"film", 0xE0D0},          {"target", 0xE180},    {"star", 0xE176},
    {"zap", 0xE1B4},        {"trophy", 0xE373},        {"flame", 0xE0D2},     {"rocket", 0xE286},
    {"clock", 0xE087},      {"checkCircle", 0xE07C},   {"compass", 0xE09B},   {"flag", 0xE0D1},
}};
}  // namespace

// The search runs on the name iconFromName returns, not on the argument, so a table key has to be
// spelled as that function spells it.
char32_t activityIconGlyph(std::string_view iconName) {
  const std::string_view name = ActivityItem::iconFromName(iconName);
  for (const auto& [n, glyph] : kGlyphs)
    if (n == name) return glyph;
  // This is the table's own code for "star", so a name without an entry still draws an icon.
  return 0xE176;
}

}  // namespace pexaro
