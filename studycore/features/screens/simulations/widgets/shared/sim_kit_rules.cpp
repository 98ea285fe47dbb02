/*
 * Turns modes, keys, percentages and positions into the colours, glyphs, texts and delays of the
 * kit. The mode table is the base: the room-style functions read it when a room has no key of its
 * own, so a mode's icon and colour are set in one place. The functions keep no state and can be
 * called in any order.
 */
#include "features/screens/simulations/widgets/shared/sim_kit_rules.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/theme/app_theme.h"
#include "features/screens/simulations/models/simulation_room_config.h"

namespace pexaro {

SimModeStyle simModeStyle(SimulationMode mode) {
  switch (mode) {
    case SimulationMode::classic:
      return {palette::kBrandPurple, 0xE085, ""};
    case SimulationMode::lightning:
      return {palette::kAccentGold, 0xE1B4, "Relâmpago"};
    case SimulationMode::duel:
      return {palette::kErrorRed, 0xE2B4, "Duelo"};
    case SimulationMode::official:
      return {palette::kInfo, 0xE2ED, "Prova oficial"};
    case SimulationMode::weekly:
      return {palette::kSuccess, 0xE2B7, "Desafio da semana"};
    case SimulationMode::practice:
      return {palette::kWarning, 0xE180, "Treino"};
  }
  // Reached only by a value outside the enumerators, such as a cast integer; it gets the classic
  // style.
  return {palette::kBrandPurple, 0xE085, ""};
}

namespace simkit {

namespace {
// The size must equal the number of rows: a larger one would leave blank rows with glyph 0, which
// an empty key would match.
constexpr std::array<std::pair<std::string_view, char32_t>, 10> kRoomStyleGlyphs{{
    {"trophy", 0xE373},
    {"zap", 0xE1B4},
    {"flame", 0xE0D2},
    {"target", 0xE180},
    {"brain", 0xE3C6},
    {"rocket", 0xE286},
    {"star", 0xE176},
    {"swords", 0xE2B4},
    {"calculator", 0xE1BC},
    {"atom", 0xE3D7},
}};
}  // namespace

char32_t roomStyleIcon(const std::optional<std::string>& key, SimulationMode mode) {
  if (key)
    for (const auto& [name, glyph] : kRoomStyleGlyphs)
      if (name == *key) return glyph;
  return simModeStyle(mode).icon;
}

Color roomStyleColour(const std::optional<std::string>& key, SimulationMode mode) {
  // Unlike the icon, an unknown name does not fall back to the mode here: roomColor decides for
  // every key present.
  return key ? AppTheme::roomColor(key) : simModeStyle(mode).colour;
}

Color scoreDialColour(int percent) {
  if (percent >= 70) return palette::kSuccess;
  if (percent >= 40) return palette::kWarning;
  return palette::kErrorRed;
}

std::string scoreDialText(int percent) {
  return std::to_string(percent) + "%";
}

Color medalColour(std::string_view medal) {
  if (medal == "gold") return palette::kAccentGold;
  if (medal == "silver") return palette::kSilver;
  if (medal == "bronze") return palette::kBronze;
  return palette::kTertiaryText;
}

std::string medalTooltip(std::string_view medal) {
  std::string word;
  if (medal == "gold") word = "ouro";
  if (medal == "silver") word = "prata";
  if (medal == "bronze") word = "bronze";
  return "Medalha de " + word;
}

double clampUnit(double v) {
  return std::clamp(v, 0.0, 1.0);
}

double ringTarget(int percent) {
  // Dividing by 100.0 keeps the fraction: 73 gives 0.73, while 130 gives 1.
  return clampUnit(percent / 100.0);
}

std::chrono::milliseconds entranceDelay(int index) {
  // Index 3 waits 180 ms; 12 is held at 8 and waits 480 ms.
  return std::chrono::milliseconds(60) * std::clamp(index, 0, 8);
}

}  // namespace simkit
}  // namespace pexaro
