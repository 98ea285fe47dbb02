#pragma once
// The user's permissions in the public cycle library, as the backend grants them, and what the
// install flow chooses for one library cycle.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pexaro {

struct LibraryAccess {
  bool uploadsEnabled = false;  // "uploads_enabled"
  bool canPublish = false;      // "can_publish"

  // Both flags off: no access.
  static constexpr LibraryAccess none() { return LibraryAccess{}; }
  bool operator==(const LibraryAccess&) const = default;
};

struct LibraryInstallChoices {
  // None keeps the item's own title.
  std::optional<std::string> label;
  // One per subject of the item, in its order; none keeps the author's.
  std::optional<std::vector<int64_t>> difficulties;
  // (subject position, topic position), both from 0: topics the student already knows.
  std::vector<std::pair<int64_t, int64_t>> knownTopics;
  bool applyRoutine = false;
};

}  // namespace pexaro
