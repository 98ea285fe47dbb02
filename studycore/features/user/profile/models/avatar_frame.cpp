/*
 * Keeps the table of avatar frames and uses it to go from an enum value to its entry by position,
 * and from a stored key to its enum value by search.
 */
#include "features/user/profile/models/avatar_frame.h"

namespace pexaro {

const std::vector<AvatarFrameInfo>& avatarFrames() {
  static const std::vector<AvatarFrameInfo> kFrames = {
      {AvatarFrame::nivel, "nivel", "Nível", "O anel que enche com seu XP."},
      {AvatarFrame::liga, "liga", "Liga", "O metal da sua liga, com o XP num fio por dentro."},
      {AvatarFrame::aro, "aro", "Aro", "Um aro liso na cor do seu perfil."},
      {AvatarFrame::holo, "holo", "Holográfica", "Foil de arco-íris com halo."},
      {AvatarFrame::cometa, "cometa", "Cometa",
       "Um rastro na cor do seu perfil contornando o avatar."},
      {AvatarFrame::aurora, "aurora", "Aurora", "Véus da cor do seu perfil e das vizinhas dela."},
      {AvatarFrame::brasa, "brasa", "Brasa", "Chama viva com faíscas."},
      {AvatarFrame::laurel, "laurel", "Laurel",
       "Coroa de folhas de campeão, na cor do seu perfil."},
      {AvatarFrame::orbita, "orbita", "Órbita", "Três luas na cor do seu perfil girando no aro."},
  };
  return kFrames;
}

const AvatarFrameInfo& avatarFrameInfo(AvatarFrame frame) {
  // The enum value is the row number, so the rows must follow the enum's order: holo is 3 and
  // takes the fourth row. A frame added to one has to be added at the same place in the other.
  return avatarFrames()[static_cast<std::size_t>(frame)];
}

AvatarFrame avatarFrameFromKey(const std::optional<std::string>& key) {
  if (key)
    for (const auto& f : avatarFrames())
      if (*key == f.key) return f.frame;
  return AvatarFrame::nivel;
}

}  // namespace pexaro
