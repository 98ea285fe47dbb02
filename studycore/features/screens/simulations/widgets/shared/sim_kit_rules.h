#pragma once
// What the mock-exam visual kit draws, without a display: the mode palette, the room-style icons,
// the score dial's colours, the medals and the clamps of the animated pieces.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/theme/color.h"

namespace pexaro {

enum class SimulationMode;

struct SimModeStyle {
  Color colour;
  char32_t icon;
  std::string_view word;  // empty for the classic mode (its chip is not shown)
};
SimModeStyle simModeStyle(SimulationMode mode);

namespace simkit {

// Lucide code points of the kit's glyphs.
inline constexpr char32_t kMedalIcon = 0xE36F;

// The room-style glyph named `key`; the mode's own glyph for none or an unknown name.
char32_t roomStyleIcon(const std::optional<std::string>& key, SimulationMode mode);
// The mode colour without a colour key, otherwise the room colour of that name.
Color roomStyleColour(const std::optional<std::string>& key, SimulationMode mode);

// Green from 70, orange from 40, red below.
Color scoreDialColour(int percent);
// "73%": the number as given, even outside 0..100.
std::string scoreDialText(int percent);

// Gold, silver and bronze tones; grey for any other text.
Color medalColour(std::string_view medal);
// "Medalha de ouro"; "Medalha de " for an unknown medal.
std::string medalTooltip(std::string_view medal);

// percent / 100 clamped to 0..1.
double ringTarget(int percent);
// 60 ms per position, positions clamped to 0..8.
std::chrono::milliseconds entranceDelay(int index);
inline constexpr std::chrono::milliseconds kEntranceDuration{420};
inline constexpr std::chrono::milliseconds kFillDuration{900};
inline constexpr std::chrono::milliseconds kPulseDuration{1100};
inline constexpr double kPulseLow = 0.35;

double clampUnit(double v);

}  // namespace simkit
}  // namespace pexaro
