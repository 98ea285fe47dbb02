#pragma once
// The cosmetic style of a displayed name: a moving gold or blue-water gradient at one of three
// speeds, travelling with the user's data as {"name_style", "name_speed"}.

#include <optional>

#include "core/models/json_kinds.h"

namespace pexaro {

enum class NameStyle { none, gold, blueWater };
enum class NameSpeed { slow, normal, fast };

struct NameStyleConfig {
  NameStyle style = NameStyle::none;
  NameSpeed speed = NameSpeed::normal;

  // Exact value names only; anything else reads as none / normal. A non-text value throws.
  static NameStyleConfig fromJson(const Json& map);
  Json toJson() const;
  bool isAnimated() const { return style != NameStyle::none; }
  NameStyleConfig copyWith(std::optional<NameStyle> s, std::optional<NameSpeed> v) const {
    return {s.value_or(style), v.value_or(speed)};
  }
  bool operator==(const NameStyleConfig&) const = default;
};

// Length of one gradient cycle: 4 s, 2.5 s, 1.2 s.
double nameCycleSeconds(NameSpeed speed);

// The repeating gradient painted through a name's glyphs at animation value t (0..1) over a text
// box of w x h: from (x0, y0) to (x1, y1), colours as 0xRRGGBB at the stops 0, .25, .5, .75, 1.
struct NameGradient {
  double x0, y0, x1, y1;
  unsigned colours[5];
};
NameGradient nameGradient(NameStyle style, double t, double w, double h);

}  // namespace pexaro
