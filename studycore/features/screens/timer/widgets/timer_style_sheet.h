#pragma once
// The timer's look: face, accent colour and the Pomodoro count direction, with a live preview.
// Every tap applies at once (the face behind it follows); closing keeps what was chosen.

#include <array>
#include <cstdint>

#include "core/router/router.h"
#include "core/theme/palette.h"
#include "features/screens/timer/services/timer_style_service.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

namespace timer_style {
struct AccentSwatch {
  TimerAccentPreset preset;
  const char* label;
  uint32_t colour;  // the automatic swatch shows a sweep of colours instead
};
inline constexpr std::array<AccentSwatch, 7> kAccents{{
    {TimerAccentPreset::automatic, "Automático", palette::kBrandPurple.argb()},
    {TimerAccentPreset::purple, "Roxo", palette::kBrandPurple.argb()},
    {TimerAccentPreset::gold, "Dourado", palette::kAccentGold.argb()},
    {TimerAccentPreset::cyan, "Ciano", palette::kCyan.argb()},
    {TimerAccentPreset::blue, "Azul", palette::kInfo.argb()},
    {TimerAccentPreset::green, "Verde", palette::kSuccess.argb()},
    {TimerAccentPreset::pink, "Rosa", palette::kTierMaster.argb()},
}};
// The colour the preview shows: the preset's, purple for the automatic one.
uint32_t previewAccent(TimerAccentPreset preset);
// The check mark on a selected swatch is dark on the light swatches (gold, cyan).
bool darkCheck(TimerAccentPreset preset);
// Side of the preview: 130 on windows from 1024 wide, else 110.
double previewSide(double windowWidth);
// The preview ring on a canvas of width w: stroke 0.045 w clamped to 6..14, radius (w - s)/2 - s.
struct PreviewRing {
  double stroke, radius;
};
PreviewRing previewRing(double width);
inline constexpr double kPreviewArcStart = -1.570795, kPreviewArcSweep = 3.8955716;
}  // namespace timer_style

class TimerStyleSheet {
 public:
  static PushResult show(Gtk::Widget& context);
};

}  // namespace pexaro
