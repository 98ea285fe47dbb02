#pragma once
// The head block of every profile page: the cover with the framed avatar on it, name, handle and
// state, title, league and featured olympiads, the bio, the headline numbers, and the level card
// (owner) or the follow button (visitor). Wide from 700: a cover band with the avatar at the left;
// narrow: one centred column.

#include <functional>

#include <gtkmm/widget.h>

#include "core/theme/color.h"
#include "features/user/profile/models/profile_showcase.h"

namespace pexaro {

struct ShowcaseHeroActions {
  std::function<void()> follow;  // visitors only
  std::function<void()> followers, following, avatar, ranking;
  std::function<void()> edit;  // owner only
  std::function<void(const OlympiadRef&)> olympiad;
};

// Where the avatar's centre falls on the cover band, as a share of the band's width (the cover's
// `avatarX`, under which it draws the avatar's shadow): 118 px from the card's left edge in the
// wide layout, the middle in the narrow one.
double showcaseHeroAvatarX(bool wide, double bandWidth);

// `cover`: the view painted in the band (managed or kept by the caller); without one the band is
// the accent's own gradient.
Gtk::Widget* showcaseHero(const ProfileShowcase& doc, Color accent, bool wide, bool followBusy,
                          ShowcaseHeroActions actions, Gtk::Widget* cover = nullptr);

}  // namespace pexaro
