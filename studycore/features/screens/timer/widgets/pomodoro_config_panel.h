#pragma once
// The Pomodoro settings: three ready-made pairs, four snapping sliders, "Restaurar" and
// "Salvar". Edits a private copy; only "Salvar" hands a configuration back.

#include <array>
#include <functional>

#include "core/router/router.h"
#include "features/screens/timer/models/pomodoro_config.h"

namespace Gtk {
class Widget;
}

namespace pexaro {

namespace pomodoro_panel {
struct SliderRange {
  const char* label;
  int min, max, step;
  const char* suffix;
};
// Foco, Pausa Curta, Pausa Longa, Ciclos até Pausa Longa.
inline constexpr std::array<SliderRange, 4> kSliders{
    {{"Foco", 5, 120, 5, "min"},
     {"Pausa Curta", 1, 30, 1, "min"},
     {"Pausa Longa", 5, 30, 5, "min"},
     {"Ciclos até Pausa Longa", 2, 8, 1, "ciclos"}}};
struct Preset {
  const char* label;
  int work, brk;
};
inline constexpr std::array<Preset, 3> kPresets{
    {{"25/5", 25, 5}, {"50/10", 50, 10}, {"90/20", 90, 20}}};
// The nearest value the slider offers.
int snap(const SliderRange& range, double value);
bool presetSelected(const Preset& p, const PomodoroConfig& c);
}  // namespace pomodoro_panel

class PomodoroConfigPanel {
 public:
  // A plain dialog closed by a tap outside; `onSave` runs once, after "Salvar" closed it.
  static PushResult show(Gtk::Widget& context, const PomodoroConfig& current,
                         std::function<void(const PomodoroConfig&)> onSave);
};

}  // namespace pexaro
