#pragma once
// The cover catalogue (stored key to picture) and the painter that layers backdrop, cover and
// finish. Thumbnails and captures paint it straight onto any Cairo surface.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/user/profile/cover/cover_palette.h"
#include "features/user/profile/cover/painters/cover_painters.h"

typedef struct _cairo cairo_t;

namespace pexaro {

struct ProfileCover {
  const char* key;
  const char* title;
  const char* description;
  std::unique_ptr<CoverPainter> (*painter)(const ProfileCoverSpec&);
};

struct ProfileCovers {
  // The twelve covers in the picker's order.
  static const std::vector<ProfileCover>& all();
  // The entry whose key matches exactly; "malha" for any other, empty or outdated key.
  static const ProfileCover& resolve(const std::string& key);
};

class ProfileCoverPainter {
 public:
  ProfileCoverPainter(const ProfileCover& cover, ProfileCoverSpec input,
                      std::optional<double> avatarX = std::nullopt)
      : cover_(&cover), input_(std::move(input)), avatarX_(avatarX) {}
  // Clips to (0, 0, w, h) and paints the whole cover there.
  void paint(cairo_t* cr, double w, double h) const;
  bool shouldRepaint(const ProfileCoverPainter& old) const;

  // A picker thumbnail: the finished cover without the avatar's shadow.
  static void paintThumbnail(cairo_t* cr, double w, double h, const std::string& key, Color accent);

 private:
  const ProfileCover* cover_;
  ProfileCoverSpec input_;
  std::optional<double> avatarX_;
};

}  // namespace pexaro
