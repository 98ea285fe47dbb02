#pragma once
// One achievement as the backend sends it, with the signed-in user's progress: the fields the
// unlock queue needs so far.

#include <cstdint>
#include <string>

#include "core/models/json_kinds.h"

namespace pexaro {

struct Achievement {
  std::string id;
  std::string code;
  std::string name;
  std::string description;
  int64_t xpReward = 0;
  std::string triggerType;
  bool isUnlocked = false;
  bool notificationShown = false;

  // "id", "code" and "name" are required texts; a value of the wrong kind throws
  // RecordFormatError.
  static Achievement fromJson(const Json& map);
  bool operator==(const Achievement&) const = default;
};

}  // namespace pexaro
