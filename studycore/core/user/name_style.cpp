/*
 * Reads and writes the name style as JSON and computes the moving gradient for a given moment. A
 * painter passes t through one cycle, whose length comes from nameCycleSeconds, and nameGradient
 * shifts the colour band by one text width over that time.
 */
#include "core/user/name_style.h"

#include <cmath>

namespace pexaro {

NameStyleConfig NameStyleConfig::fromJson(const Json& map) {
  NameStyleConfig c;
  auto style = json_kinds::optText(map, "name_style");
  auto speed = json_kinds::optText(map, "name_speed");
  // An absent value compares unequal to every name, so the defaults in c stay.
  if (style == "gold")
    c.style = NameStyle::gold;
  else if (style == "blueWater")
    c.style = NameStyle::blueWater;
  if (speed == "slow")
    c.speed = NameSpeed::slow;
  else if (speed == "fast")
    c.speed = NameSpeed::fast;
  return c;
}

Json NameStyleConfig::toJson() const {
  // Both arrays are indexed by enum value and must follow the enum order.
  static const char* styles[] = {"none", "gold", "blueWater"};
  static const char* speeds[] = {"slow", "normal", "fast"};
  Json j = Json::object();
  j["name_style"] = styles[static_cast<int>(style)];
  j["name_speed"] = speeds[static_cast<int>(speed)];
  return j;
}

double nameCycleSeconds(NameSpeed speed) {
  switch (speed) {
    case NameSpeed::slow:
      return 4.0;
    case NameSpeed::fast:
      return 1.2;
    case NameSpeed::normal:
      break;
  }
  return 2.5;
}

NameGradient nameGradient(NameStyle style, double t, double w, double h) {
  switch (style) {
    case NameStyle::gold:
      // The shine slides one text width per cycle; the repetition keeps it seamless.
      return {w * t, h / 2, w + w * t, h / 2, {0xB8860B, 0xFFD700, 0xFFE08A, 0xFFD700, 0xB8860B}};
    case NameStyle::blueWater: {
      // The band also bobs by up to 15% of the height: with h = 20 and t = 0.25, s is 3. The sine
      // is back at 0 when t reaches 1, so the loop closes without a jump.
      double s = std::sin(2 * M_PI * t) * 0.15 * h;
      return {w * t, s, w + w * t, h + s, {0x0D47A1, 0x1976D2, 0x00BCD4, 0x1976D2, 0x0D47A1}};
    }
    case NameStyle::none:
      break;
  }
  return {0, 0, w, h, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}};
}

}  // namespace pexaro
