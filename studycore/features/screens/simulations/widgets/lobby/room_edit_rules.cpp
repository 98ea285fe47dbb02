/*
 * Works out the limits of the room edit form and the JSON that saving sends. The constructor
 * copies the room into the editable fields and keeps room_ as the baseline: the limits follow its
 * mode and type, and patch() compares the fields against it. setCount and setMembers clamp what
 * they are given, while patch() sends the fields as they stand.
 */
#include "features/screens/simulations/widgets/lobby/room_edit_rules.h"

#include <algorithm>

namespace pexaro {

std::string roomEditTrim(const std::string& text) {
  const char* blanks = " \t\r\n";
  auto b = text.find_first_not_of(blanks);
  if (b == std::string::npos) return {};
  // The search from the end must succeed here, because a character that is not blank was already
  // found.
  return text.substr(b, text.find_last_not_of(blanks) - b + 1);
}

RoomEditForm::RoomEditForm(const SimulationRoom& room, int64_t memberCount)
    : title(room.title),
      count(room.questionCount()),
      duration(room.durationSecs()),
      members(room.maxMembers),
      showProgress(room.showProgress()),
      shuffle(room.shuffleAlternatives()),
      progressive(room.order() == "progressive"),
      color(room.color()),
      icon(room.icon()),
      message(room.message().value_or("")),
      room_(room),
      memberCount_(memberCount) {}

int64_t RoomEditForm::maxCount() const {
  if (isLightning()) return 10;
  return isEnem() ? 90 : 50;
}

int64_t RoomEditForm::minDuration() const {
  // One minute per question with a floor of five: 3 questions need 300 seconds, 20 need 1200.
  return std::max<int64_t>(count * 60, 300);
}

int64_t RoomEditForm::maxDuration() const {
  return isEnem() ? 19800 : 14400;
}

const std::vector<int64_t>& RoomEditForm::presets() const {
  static const std::vector<int64_t> lightning{600, 900};
  static const std::vector<int64_t> enem{600,  900,   1200,  1800,  2700,  3600, 5400,
                                         7200, 10800, 14400, 16200, 18000, 19800};
  static const std::vector<int64_t> others{600,  900,  1200, 1800,  2700,
                                           3600, 5400, 7200, 10800, 14400};
  if (isLightning()) return lightning;
  return isEnem() ? enem : others;
}

int64_t RoomEditForm::minMembers() const {
  // Seats cannot drop below the people already in the room, nor below two.
  return std::max<int64_t>(memberCount_, 2);
}

int64_t RoomEditForm::maxMembers() const {
  // Follows the minimum upwards: with 12 people inside both bounds are 12, which keeps the range
  // valid for std::clamp.
  return std::max<int64_t>(10, minMembers());
}

void RoomEditForm::setCount(int64_t n) {
  // Set before the duration is checked, because minDuration() depends on count. Outside ENEM and
  // lightning, 25 questions with 900 seconds need 1500, so the time moves to the 1800 preset.
  // Lowering the count leaves the time alone.
  count = std::clamp(n, minCount(), maxCount());
  if (duration < minDuration()) {
    const auto& list = presets();
    auto it = std::find_if(list.begin(), list.end(), [&](int64_t p) { return p >= minDuration(); });
    duration = it != list.end() ? *it : list.back();
  }
}

void RoomEditForm::setMembers(int64_t n) {
  members = std::clamp(n, minMembers(), maxMembers());
}

bool RoomEditForm::titleEmpty() const {
  return roomEditTrim(title).empty();
}

Json RoomEditForm::patch() const {
  Json p = Json::object();
  const std::string t = roomEditTrim(title);
  if (t != room_.title) p["title"] = t;
  if (count != room_.questionCount()) p["question_count"] = count;
  if (duration != room_.durationSecs()) p["duration_seconds"] = duration;
  // Here and below, settings that do not apply to a solo or official room are left out even if
  // their field differs.
  if (!isSolo() && members != room_.maxMembers) p["max_members"] = members;
  if (!isSolo() && showProgress != room_.showProgress()) p["show_progress"] = showProgress;
  if (!isSolo() && !isOfficial() && shuffle != room_.shuffleAlternatives())
    p["shuffle_alternatives"] = shuffle;
  if (!isOfficial() && !isLightning() && progressive != (room_.order() == "progressive"))
    p["order"] = progressive ? "progressive" : "random";
  // A cleared colour is sent as an explicit null, since a missing key stands for no change.
  if (!isSolo() && color != room_.color()) p["color"] = color ? Json(*color) : Json(nullptr);
  if (!isSolo() && icon != room_.icon()) p["icon"] = icon ? Json(*icon) : Json(nullptr);
  const std::string m = roomEditTrim(message);
  // A message that was emptied goes out as an empty string, and a room without one counts as
  // empty, so leaving it blank sends nothing.
  if (!isSolo() && m != room_.message().value_or("")) p["message"] = m;
  return p;
}

}  // namespace pexaro
