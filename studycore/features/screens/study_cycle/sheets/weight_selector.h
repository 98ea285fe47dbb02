#pragma once
// A whole number from 1 to 10 chosen on ten chips: the weight of a group or of a subject and a
// subject's difficulty. It holds no value: the form rebuilds it after each callback, and with the
// form's `looks` each chip eases from what it showed before (160 ms).

#include <cstdint>
#include <functional>
#include <string>

#include <gtkmm/box.h>

#include "core/theme/color.h"

namespace pexaro {

class LookMemory;

class WeightSelector : public Gtk::Box {
 public:
  // Chips are named `name` + "-" + the number.
  WeightSelector(const std::string& name, int64_t value, std::function<void(int64_t)> onChange,
                 const std::string& title, const std::string& description, Color colour,
                 bool enabled, const LookMemory* looks = nullptr);
};

}  // namespace pexaro
