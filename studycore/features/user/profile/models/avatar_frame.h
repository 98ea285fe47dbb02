#pragma once
// The ring drawn around a profile's avatar, stored by its key in the profile and its settings.

#include <optional>
#include <string>
#include <vector>

namespace pexaro {

enum class AvatarFrame { nivel, liga, aro, holo, cometa, aurora, brasa, laurel, orbita };

struct AvatarFrameInfo {
  AvatarFrame frame;
  const char* key;
  const char* label;
  const char* description;
};

const std::vector<AvatarFrameInfo>& avatarFrames();
const AvatarFrameInfo& avatarFrameInfo(AvatarFrame frame);
// The frame of that key; `nivel` for anything else, none included.
AvatarFrame avatarFrameFromKey(const std::optional<std::string>& key);
inline std::string avatarFrameKey(AvatarFrame f) {
  return avatarFrameInfo(f).key;
}

}  // namespace pexaro
