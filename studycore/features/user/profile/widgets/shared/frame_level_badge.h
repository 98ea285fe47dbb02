#pragma once
// Two small pills that the profile's rings and headers share: the level under an avatar and
// the owner's "Só você vê" mark on blocks hidden from visitors.

#include "core/theme/color.h"
#include "core/widgets/kit_widgets.h"

namespace pexaro {

// "Nv. " + the level in the accent, sized for the avatar it sits under.
class FrameLevelBadge : public Surface {
 public:
  FrameLevelBadge(int64_t level, Color accent, double avatarSize);
  // The pill's height for an avatar of `avatarSize`.
  static double heightFor(double avatarSize);
};

// "Só você vê" with an eye-off glyph and the tooltip "Escondido de quem visita o seu perfil".
class OnlyYouBadge : public Surface {
 public:
  OnlyYouBadge();
};

}  // namespace pexaro
