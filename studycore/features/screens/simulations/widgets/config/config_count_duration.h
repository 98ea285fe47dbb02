#pragma once
// How many questions and how long: the count chips with their steppers, the availability
// badge, the duration chips with the custom-time dialog. Values and bounds come from the
// configuration controller; the controller clamps whatever the handlers receive.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>

#include "core/router/router.h"

namespace pexaro {

class ConfigChip;

// Preset chips within the bounds (or a single chip), "Ou ajuste:" and the − count + steppers.
Gtk::Widget* configQuestionCountPicker(int64_t count, int64_t upper, int64_t lower,
                                       std::function<void(int64_t)> onChange);

// Red with an error icon when none is available, amber when fewer than asked, else green; a
// spinner in place of the icon while counting.
Gtk::Widget* configCountBadge(const std::string& label, bool fewer, bool none, bool checking);

struct ConfigDurationInput {
  int64_t seconds = 0;
  std::vector<int64_t> presets;
  int64_t lower = 0;
  int64_t upper = 0;
  bool customAllowed = true;
  std::optional<int64_t> suggested;
};

// Duration chips, the custom chip (the dialog, or a lock in lightning), the floor line and the
// suggestion line.
Gtk::Widget* configDurationPicker(const ConfigDurationInput& input,
                                  std::function<void(int64_t)> onChange);

// The body of "Tempo da prova": − time +, a slider over whole minutes, the range line and the
// actions. Closes its modal with the chosen seconds (int64_t), or with nothing on "Cancelar".
class ConfigCustomDurationDialog : public Gtk::Box {
 public:
  ConfigCustomDurationDialog(int64_t initialSeconds, int64_t lowerSeconds, int64_t upperSeconds);
  int64_t minutes() const { return minutes_; }
  int64_t minMinutes() const { return min_; }
  int64_t maxMinutes() const { return max_; }
  void step(int direction);
  void setFromSlider(double value);
  bool canStep(int direction) const;
  Gtk::Scale& slider() { return slider_; }

 private:
  void refresh();
  int64_t minutes_, min_, max_;
  Gtk::Label* time_ = nullptr;
  ConfigChip* minus_ = nullptr;
  ConfigChip* plus_ = nullptr;
  Gtk::Scale slider_{Gtk::ORIENTATION_HORIZONTAL};
  sigc::connection moved_;
};

// Opens the custom-time dialog (a dialog from 700 of width, else a bottom sheet); the result is
// the chosen seconds, or nothing when it was cancelled or dismissed.
PushResult configPickCustomDuration(Gtk::Widget& context, int64_t current, int64_t lower,
                                    int64_t upper);

}  // namespace pexaro
