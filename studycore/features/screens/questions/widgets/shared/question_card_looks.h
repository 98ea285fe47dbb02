#pragma once
// Looks of the question cards' painted boxes, and what a card rebuilt from state last showed of
// them (no GTK here).

#include <memory>
#include <optional>
#include <string>

#include "core/theme/color.h"

namespace pexaro::qcard {

// The look of a painted box (a border or shadow of alpha 0 is not drawn).
struct BoxLook {
  Color fill;
  Color border{0x00000000};
  double borderWidth = 0;
  Color shadow{0x00000000};
  // What is drawn on it (a letter).
  Color ink{0x00000000};
  bool operator==(const BoxLook&) const = default;
};
BoxLook mixLooks(const BoxLook& a, const BoxLook& b, double t);

// What views rebuilt from state last showed of each keyed look, so that a look changed between
// two builds (a tile picked, the answer confirmed, the theme switched) eases from what was on
// screen instead of switching. Copies share one record.
class LookMemory {
 public:
  LookMemory();
  std::optional<BoxLook> box(const std::string& key) const;
  void rememberBox(const std::string& key, const BoxLook& look) const;
  std::optional<double> value(const std::string& key) const;
  void rememberValue(const std::string& key, double value) const;
  void forget() const;
  // Drops what it holds, and looks shown before the next frame show at once: for views made, or
  // handed another question, this turn (a row bound anew gets its question and then its state).
  void showAtOnceThisTurn() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace pexaro::qcard
