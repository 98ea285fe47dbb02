/*
 * Holds the fixed tables of group icons and colours as lazily built statics, and answers lookups
 * in them by linear search.
 */
#include "features/screens/study_cycle/sheets/cycle_group_icons.h"

#include <algorithm>
#include <cctype>

namespace pexaro::cycle {

// Code points of lucide-static 1.62.0.
const std::vector<GroupIcon>& pickerGroupIcons() {
  // Built on the first call and kept until exit, so callers may hold the reference. The string
  // views point at literals and stay valid too.
  static const std::vector<GroupIcon> kIcons{
      {"target", 0xE180},      {"flame", 0xE0D2},     {"atom", 0xE3D7},       {"sigma", 0xE201},
      {"flask", 0xE0D5},       {"dna", 0xE393},       {"globe", 0xE0E8},      {"book", 0xE05F},
      {"code", 0xE093},        {"cpu", 0xE0A9},       {"brain", 0xE3C6},      {"compass", 0xE09B},
      {"rocket", 0xE286},      {"trophy", 0xE373},    {"graduation", 0xE234}, {"pen", 0xE12F},
      {"calculator", 0xE1BC},  {"landmark", 0xE23A},  {"microscope", 0xE2E4}, {"telescope", 0xE5C5},
      {"stethoscope", 0xE2F1}, {"languages", 0xE0FE}, {"scale", 0xE212},      {"lightbulb", 0xE1C2},
  };
  return kIcons;
}

const std::vector<GroupIcon>& extraGroupIcons() {
  static const std::vector<GroupIcon> kIcons{
      {"pill", 0xE3BD},   {"leaf", 0xE2DE},    {"mountain", 0xE231}, {"map", 0xE110},
      {"clock", 0xE087},  {"zap", 0xE1B4},     {"star", 0xE176},     {"scroll", 0xE2ED},
      {"hammer", 0xE0EC}, {"cog", 0xE30B},     {"calendar", 0xE063}, {"shield", 0xE158},
      {"gem", 0xE242},    {"puzzle", 0xE29C},  {"library", 0xE100},  {"bookMarked", 0xE3F1},
      {"music", 0xE122},  {"palette", 0xE1DD}, {"heart", 0xE0F2},    {"layers", 0xE529},
  };
  return kIcons;
}

// Searches the offered keys first, then the further ones; the comparison is exact, so "Flame" does
// not find "flame".
char32_t groupIconGlyph(std::string_view key) {
  for (const auto* list : {&pickerGroupIcons(), &extraGroupIcons()})
    for (const auto& [k, glyph] : *list)
      if (k == key) return glyph;
  // The glyph of "target", repeated here: change both together. An empty or unknown key ends here.
  return 0xE180;
}

// Looks only in the first list: "flame" gives true, "pill" false although it has a glyph.
bool pickerOffersIcon(std::string_view key) {
  const auto& icons = pickerGroupIcons();
  return std::any_of(icons.begin(), icons.end(),
                     [&](const GroupIcon& i) { return i.first == key; });
}

const std::vector<std::string_view>& groupColourChoices() {
  static const std::vector<std::string_view> kColours{"#8B45A3", "#AB68C4", "#ECC855", "#3B82F6",
                                                      "#29B6F6", "#4CAF50", "#26C6DA", "#FFA726",
                                                      "#EF5350", "#FF6B35", "#E9A14C", "#D66BFF"};
  return kColours;
}

// "#8b45a3" matches "#8B45A3", while "8B45A3" fails on its length. The sizes are compared first
// because std::equal would otherwise read past a shorter choice.
bool sameGroupColour(std::string_view stored, std::string_view choice) {
  return stored.size() == choice.size() &&
         std::equal(stored.begin(), stored.end(), choice.begin(), [](char a, char b) {
           // std::tolower is undefined for negative values other than EOF, which a plain char may
           // hold; hence the casts.
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace pexaro::cycle
