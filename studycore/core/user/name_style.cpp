#include "core/user/name_style.h"

namespace pexaro {

NameStyleConfig NameStyleConfig::fromJson(const Json& map) {
  NameStyleConfig c;
  auto style = json_kinds::optText(map, "name_style");
  auto speed = json_kinds::optText(map, "name_speed");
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

}  // namespace pexaro
