/*
 * Builds the card at the top of a profile as a tree of GTK widgets. The last function,
 * showcaseHero, puts the parts together: a cover band with the avatar hanging over its lower edge,
 * then name, badges, bio, figures and, at the owner's or visitor's turn, a level card or a follow
 * button. The other functions each make one part from the profile data and hand it back
 * unparented, for showcaseHero to pack. No state is kept between calls, so a change such as a
 * finished follow shows only once the card is built again. Painters and tap handlers hold copies
 * of their values, because they run long after the build.
 */
#include "features/user/profile/widgets/showcase/showcase_hero.h"

#include <algorithm>
#include <cmath>

#include <gtkmm.h>

#include "core/theme/app_theme.h"
#include "core/user/user_name_widget.h"
#include "core/utils/level_utils.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/matched_height_row.h"
#include "features/user/profile/widgets/profile_type.h"
#include "features/user/profile/widgets/shared/profile_kit.h"
#include "features/user/profile/widgets/shared/profile_view_rules.h"
#include "features/user/profile/widgets/showcase/avatar_frame_ring.h"
#include "features/user/profile/widgets/showcase/showcase_boards.h"
#include "features/user/profile/widgets/showcase/showcase_rules.h"

namespace pexaro {

using namespace profile_tokens;
namespace sc = showcase;

namespace showcase_hero_detail {

// Code points from Unicode's private use area: they have a shape only in the font that GlyphIcon
// draws with, so a change of icon font means changing these too.
constexpr char32_t kHeroPencil = 0xE1F9, kHeroPin = 0xE111, kHeroPlus = 0xE13D,
                   kHeroTrophy = 0xE373, kHeroFlame = 0xE0D2, kHeroCrown = 0xE1D6,
                   kHeroFollow = 0xE1A2, kHeroFollowing = 0xE1A0;
constexpr Color kHeroWhite{palette::kWhite};
// The avatar on the cover: its ring 32 from the card's left in the wide layout, inside a disc
// 6 wider on every side; the band is inset 1 from the card's edge.
constexpr double kWideAvatar = 172, kNarrowAvatar = 116, kAvatarDisc = 6, kWideAvatarLeft = 32,
                 kBandInset = 1;

// Markup is switched off because names, places and titles are shown as typed: a "&" or "<" in them
// would otherwise be parsed as Pango markup. With ellipsize the label may shrink below its text;
// without it the label's minimum width is the full text, which the pills rely on to stay readable.
Gtk::Label* heroText(const std::string& s, const LabelStyle& style, bool ellipsize = true) {
  auto* l = styledLabel(s, style);
  l->set_use_markup(false);
  if (ellipsize) l->set_ellipsize(Pango::ELLIPSIZE_END);
  return l;
}

// The band until a cover view takes its place: the accent falling into the surface.
Gtk::Widget* accentBand(Color accent, double height, double radius) {
  auto* band = Gtk::make_managed<Gtk::DrawingArea>();
  band->set_name("hero-cover-band");
  // Only the height is requested; the width comes from the box the band is packed in, so the
  // painter asks for the allocated size at each draw.
  band->set_size_request(-1, static_cast<int>(height));
  band->signal_draw().connect([band, accent, radius](const Cairo::RefPtr<Cairo::Context>& c) {
    cairo_t* cr = c->cobj();
    const double w = band->get_allocated_width(), h = band->get_allocated_height();
    canvas::roundedRect(cr, 0, 0, w, h, canvas::Radii{radius, radius, 0, 0});
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    // The two ends are the accent moved 35% and 82% of the way to the page colour. A channel of
    // 100 in the accent and 20 in the page gives about 72 at the top left and 34 at the bottom
    // right.
    const Color a = Color::lerp(accent, kPage, 0.35), b = Color::lerp(accent, kPage, 0.82);
    // Cairo takes channels from 0 to 1, hence the division by 255 here and in the other gradients.
    cairo_pattern_add_color_stop_rgb(g, 0, a.red() / 255.0, a.green() / 255.0, a.blue() / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, b.red() / 255.0, b.green() / 255.0, b.blue() / 255.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context keeps its own reference to the pattern it was given, so this drops only ours;
    // left out, one pattern would leak at every draw.
    cairo_pattern_destroy(g);
    return true;
  });
  return band;
}

// The owner's edit button. It has no position of its own beyond its alignment: the overlay reads
// the alignment as the top end corner, and showcaseHero adds the margins that keep it off the
// card's edge.
Gtk::Widget* glassButton(const std::string& label, std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 7);
  b->set_name("profile-edit");
  b->setPadding(EdgeInsets::symmetric(14, 9));
  // A radius of half the height makes the ends full half circles whatever height the label gives
  // the button.
  b->setPainter([](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, h / 2, kPage.withOpacity(0.55), kHeroWhite.withOpacity(0.18));
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(kHeroPencil, 15, kHeroWhite);
  icon->set_valign(Gtk::ALIGN_CENTER);
  b->box().pack_start(*icon, Gtk::PACK_SHRINK);
  b->box().pack_start(*heroText(label, LabelStyle{13, 600, kHeroWhite}), Gtk::PACK_SHRINK);
  b->setCursorName("pointer");
  b->setOnTap(std::move(onTap));
  b->set_halign(Gtk::ALIGN_END);
  b->set_valign(Gtk::ALIGN_START);
  return b;
}

// The ring centred on a disc in the surface colour, which separates it from the cover behind. The
// disc is 12 larger than the ring, 6 a side: 184 for the wide ring of 172, 128 for the narrow one
// of 116. showcaseHero counts on these sizes in its margins, so they have to change together.
Gtk::Widget* avatarOnCover(const ProfileShowcase& d, Color accent, double size,
                           std::function<void()> onAvatar) {
  const auto& id = d.identity;
  auto* disc = Gtk::make_managed<Surface>();
  disc->set_name("hero-avatar");
  disc->set_size_request(static_cast<int>(size + 12), static_cast<int>(size + 12));
  disc->setShadowClip(32);
  disc->setPainter([accent](cairo_t* cr, double w, double h) {
    // The glow goes down first, so that the solid disc painted next covers its middle and leaves
    // it showing only around the rim.
    canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(w / 2),
                      BoxShadow{accent.withOpacity(0.35), 28, 0, 0, -4});
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    canvas::setColour(cr, kSurface);
    cairo_fill(cr);
  });
  // Only the owner's ring gets the tap action; a visitor's gets an empty function.
  auto* ring = Gtk::make_managed<AvatarFrameRing>(id.userId, id.displayName(), id.avatarConfig,
                                                  id.xp, id.level, size, accent, id.frame,
                                                  d.isOwner ? onAvatar : std::function<void()>());
  ring->set_halign(Gtk::ALIGN_CENTER);
  ring->set_valign(Gtk::ALIGN_CENTER);
  disc->box().set_center_widget(*ring);
  disc->box().set_size_request(static_cast<int>(size + 12), static_cast<int>(size + 12));
  return disc;
}

// In the wide layout the name fills its column and starts at the left; in the narrow one it keeps
// its own width and is centred under the avatar.
Gtk::Widget* nameOf(const ShowcaseIdentity& id, bool wide) {
  NameTextSettings ns;
  ns.cssClass = wide ? "headline-large" : "headline-medium";
  ns.xalign = wide ? 0.0f : 0.5f;
  auto* name = Gtk::make_managed<UserNameWidget>(id.displayName(), id.nameStyle, ns);
  name->set_name("profile-hero-name");
  name->set_halign(wide ? Gtk::ALIGN_FILL : Gtk::ALIGN_CENTER);
  return name;
}

Gtk::Widget* metaLine(const ShowcaseIdentity& id, bool wide) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_halign(wide ? Gtk::ALIGN_START : Gtk::ALIGN_CENTER);
  row->pack_start(*heroText("@" + id.username, ProfileType::body(14)), Gtk::PACK_SHRINK);
  // A missing state and an empty one are treated alike, so the pin never stands alone without a
  // place beside it.
  if (id.state && !id.state->empty()) {
    auto* place = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    auto* pin = Gtk::make_managed<GlyphIcon>(kHeroPin, 13, kMuted);
    pin->set_valign(Gtk::ALIGN_CENTER);
    place->pack_start(*pin, Gtk::PACK_SHRINK);
    place->pack_start(*heroText(*id.state, ProfileType::body(14)), Gtk::PACK_SHRINK);
    row->pack_start(*place, Gtk::PACK_SHRINK);
  }
  return row;
}

// The shared shape of the badges. It returns the Surface itself, not a plain widget, so that
// callers can fill its box and attach a tap.
Surface* pill(const std::string& name, Color fill, Color border, double radius, EdgeInsets pad) {
  auto* p = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 5);
  p->set_name(name);
  p->setPadding(pad);
  p->setPainter([fill, border, radius](cairo_t* cr, double w, double h) {
    // The radius is held to half the height, so a caller asks for round ends with any large
    // number: at a height of 28, 999 becomes 14 while 8 stays 8.
    canvas::borderedRect(cr, w, h, std::min(radius, h / 2), fill, border);
  });
  return p;
}

// Badges in a fixed order: title if there is one, league, then the featured olympiads or the
// owner's prompt to add some. The league is added without a condition, so the line is never empty.
Gtk::Widget* badgeLine(const ProfileShowcase& d, bool wide, const ShowcaseHeroActions& a) {
  const auto& id = d.identity;
  auto* flow = Gtk::make_managed<ShowcaseWrap>(8, !wide);
  auto add = [flow](Gtk::Widget& w) { flow->append(w); };
  if (auto title = id.titleLabel()) {
    const Color c = sc::titleColour(id);
    auto* chip = pill("hero-title", c.withOpacity(0.16), c.withOpacity(0.6), 999,
                      EdgeInsets::symmetric(11, 6));
    auto* icon = Gtk::make_managed<GlyphIcon>(kHeroCrown, 13, c);
    icon->set_valign(Gtk::ALIGN_CENTER);
    chip->box().pack_start(*icon, Gtk::PACK_SHRINK);
    // The text is the title colour moved 35% towards white, which sets it off from the tinted fill
    // and border made of the same colour.
    chip->box().pack_start(
        *heroText(*title, LabelStyle{12.5, 700, Color::lerp(c, kHeroWhite, 0.35), 0.2}, false),
        Gtk::PACK_SHRINK);
    add(*chip);
  }
  const LeagueSkin& skin = LeagueSkin::of(id.league());
  auto* league = pill("hero-league", kPage.withOpacity(0.55), skin.baseColor.withOpacity(0.3), 999,
                      EdgeInsets::symmetric(11, 6));
  auto* licon = Gtk::make_managed<GlyphIcon>(skin.icon, 13, skin.baseColor);
  licon->set_valign(Gtk::ALIGN_CENTER);
  league->box().pack_start(*licon, Gtk::PACK_SHRINK);
  league->box().pack_start(
      *heroText("Liga " + skin.label, LabelStyle{12.5, 600, kHeroWhite}, false), Gtk::PACK_SHRINK);
  add(*league);
  for (const OlympiadRef& o : d.olympics.featured) {
    const Color c = AppTheme::olympiadAccent(o.shortName);
    auto* tag = pill("hero-olympiad-tag", c.withOpacity(0.14), c.withOpacity(0.45), 8,
                     EdgeInsets::symmetric(10, 4));
    tag->box().pack_start(*heroText(o.shortName, LabelStyle{12, 700, c, 0.4}, false),
                          Gtk::PACK_SHRINK);
    // Without a handler the tag stays plain, with neither pointer nor tap; calling an empty
    // std::function would throw.
    if (a.olympiad) {
      tag->setCursorName("pointer");
      // The handler and the olympiad are copied into the lambda, since the loop variable and the
      // function's arguments are only references that may be gone by the time of a tap.
      tag->setOnTap([f = a.olympiad, o] { f(o); });
    }
    add(*tag);
  }
  // The prompt stands in for the tags, so it goes away once one olympiad is featured. It opens the
  // same edit action as the button on the cover, and visitors don't get it.
  if (d.isOwner && a.edit && d.olympics.featured.empty()) {
    auto* tag = pill("hero-add-olympiads", kMuted.withOpacity(0.14), kMuted.withOpacity(0.45), 8,
                     EdgeInsets::symmetric(10, 4));
    auto* plus = Gtk::make_managed<GlyphIcon>(kHeroPlus, 12, kMuted);
    plus->set_valign(Gtk::ALIGN_CENTER);
    tag->box().pack_start(*plus, Gtk::PACK_SHRINK);
    tag->box().pack_start(*heroText("Suas olimpíadas", LabelStyle{12, 700, kMuted, 0.4}, false),
                          Gtk::PACK_SHRINK);
    tag->setCursorName("pointer");
    tag->setOnTap(a.edit);
    add(*tag);
  }
  return flow;
}

// Everything about this button is settled when it is built: following picks name, colours, glyph
// and label, and busy picks the spinner. Leaving the busy state therefore takes a new button.
Gtk::Widget* followButton(const ShowcaseIdentity& id, Color accent, bool busy, bool fullWidth,
                          std::function<void()> onFollow) {
  const bool following = id.isFollowing;
  const Color fill = following ? kEdge : accent;
  // The accent can be light or dark, so the ink on it is worked out from it; the fill of the
  // followed state is fixed and takes white.
  const Color ink = following ? kHeroWhite : profile_view::labelOn(accent);
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->set_name(following ? "profile-unfollow" : "profile-follow");
  b->setPadding(EdgeInsets::symmetric(24, 14));
  b->setPainter([fill](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, h / 2);
    canvas::setColour(cr, fill);
    cairo_fill(cr);
  });
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  // The spinner replaces only the glyph and the label stays, so the button still says which state
  // it is in while the request runs.
  if (busy)
    inner->pack_start(*Gtk::make_managed<ArcSpinner>(15, 2, ink), Gtk::PACK_SHRINK);
  else
    inner->pack_start(
        *Gtk::make_managed<GlyphIcon>(following ? kHeroFollowing : kHeroFollow, 17, ink),
        Gtk::PACK_SHRINK);
  inner->pack_start(*heroText(following ? "Seguindo" : "Seguir", LabelStyle{14, 600, ink}),
                    Gtk::PACK_SHRINK);
  b->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  b->set_halign(fullWidth ? Gtk::ALIGN_FILL : Gtk::ALIGN_END);
  b->set_valign(Gtk::ALIGN_CENTER);
  // No tap is connected while busy, so a second press can't start another request on top of the
  // first.
  if (!busy && onFollow) {
    b->setCursorName("pointer");
    b->setOnTap(std::move(onFollow));
  }
  return b;
}

Gtk::Widget* xpBar(double progress, Color accent) {
  auto* bar = Gtk::make_managed<Gtk::DrawingArea>();
  bar->set_name("hero-xp-bar");
  bar->set_size_request(-1, 10);
  // Progress outside 0 to 1 is pulled into the range, so the fill never runs past the track.
  const double p = std::clamp(progress, 0.0, 1.0);
  bar->signal_draw().connect([bar, p, accent](const Cairo::RefPtr<Cairo::Context>& c) {
    cairo_t* cr = c->cobj();
    const double w = bar->get_allocated_width(), h = bar->get_allocated_height();
    canvas::roundedRect(cr, 0, 0, w, h, 6);
    canvas::setColour(cr, kPage.withOpacity(0.85));
    cairo_fill(cr);
    // Zero progress leaves the bare track. This has to be settled before the fill's width is
    // taken, because that has a floor of 10 to keep its rounded ends: on a track 300 wide, 2%
    // would be 6 and is drawn as 10, and 50% is drawn as 150.
    if (p <= 0) return true;
    const double fw = std::clamp(p * w, 10.0, w);
    // The gradient runs over the fill and not the whole track, so its brightest point is at the
    // tip at any progress.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, fw, 0);
    const Color a = accent.withOpacity(0.75), b = Color::lerp(accent, kHeroWhite, 0.25);
    cairo_pattern_add_color_stop_rgba(g, 0, a.red() / 255.0, a.green() / 255.0, a.blue() / 255.0,
                                      0.75);
    cairo_pattern_add_color_stop_rgb(g, 1, b.red() / 255.0, b.green() / 255.0, b.blue() / 255.0);
    canvas::roundedRect(cr, 0, 0, fw, h, 6);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return true;
  });
  return bar;
}

// The league's icon beside the level, a caption and the bar. The level shown is id.level while the
// bar is worked out from id.xp alone, so the two agree only when the identity carries a matching
// pair.
Gtk::Widget* levelCard(const ShowcaseIdentity& id, Color accent) {
  const LeagueSkin& skin = LeagueSkin::of(id.league());
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
  card->set_name("profile-level-card");
  card->setPadding({14, 12, 16, 12});
  card->setPainter([accent](cairo_t* cr, double w, double h) {
    // The outline is moved in by half a unit so that the stroke of width 1 covers whole pixels and
    // stays inside the widget; on the edge itself half of it would be cut off.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 16);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    const Color a = accent, b = kPage;
    cairo_pattern_add_color_stop_rgba(g, 0, a.red() / 255.0, a.green() / 255.0, a.blue() / 255.0,
                                      0.16);
    cairo_pattern_add_color_stop_rgba(g, 1, b.red() / 255.0, b.green() / 255.0, b.blue() / 255.0,
                                      0.55);
    cairo_set_source(cr, g);
    // The path is kept after the fill because the same outline is stroked below; a plain
    // cairo_fill would clear it and the border would be missing.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1);
    canvas::setColour(cr, accent.withOpacity(0.3));
    cairo_stroke(cr);
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(skin.icon, 40, skin.baseColor);
  icon->set_valign(Gtk::ALIGN_CENTER);
  card->box().pack_start(*icon, Gtk::PACK_SHRINK);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 9);
  col->set_valign(Gtk::ALIGN_CENTER);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* level = heroText("Nível " + std::to_string(id.level),
                         ProfileType::display(18, AppTheme::readableOnDark(accent)));
  // Level and caption differ in size, so they are aligned on the baseline; centring them would
  // leave the smaller text floating.
  level->set_valign(Gtk::ALIGN_BASELINE);
  top->pack_start(*level, Gtk::PACK_SHRINK);
  auto* caption = heroText(sc::levelCardCaption(id.level, id.xp), ProfileType::caption());
  // The caption takes all the space left in the row, and this pushes its text to the far end of
  // it.
  caption->set_xalign(1);
  caption->set_valign(Gtk::ALIGN_BASELINE);
  top->pack_start(*caption, Gtk::PACK_EXPAND_WIDGET);
  col->pack_start(*top, Gtk::PACK_SHRINK);
  col->pack_start(*xpBar(LevelUtils::progressInLevel(id.xp), accent), Gtk::PACK_SHRINK);
  card->box().pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
  return card;
}

Gtk::Widget* statStrip(const ProfileShowcase& d, const ShowcaseHeroActions& a) {
  auto* strip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 0);
  strip->set_name("hero-stats");
  strip->setPadding(EdgeInsets::symmetric(0, 14));
  strip->box().set_homogeneous(false);
  const auto cells = sc::heroStats(d);
  const int n = static_cast<int>(cells.size());
  // The dividers are painted, not packed as widgets, so they must agree with the cells below:
  // those share the width equally, and the strip has no side padding. With 4 cells on a width of
  // 400 the lines fall at 100.5, 200.5 and 300.5, the half placing each on one column of pixels.
  // One cell or none gives no lines.
  strip->setPainter([n](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 16, kPage.withOpacity(0.55), kEdge);
    canvas::setColour(cr, kEdge);
    for (int i = 1; i < n; ++i) {
      const double x = std::round(w * i / n) + 0.5;
      cairo_move_to(cr, x, 18);
      cairo_line_to(cr, x, h - 18);
    }
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  // Equal cells are what the painted dividers assume; with cells sized by their content the lines
  // would cut through the figures.
  row->set_homogeneous(true);
  for (const auto& c : cells) {
    auto* cell = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 6);
    cell->setPadding(EdgeInsets::symmetric(6, 0));
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 5);
    top->set_halign(Gtk::ALIGN_CENTER);
    if (c.kind == sc::HeroStat::rank || c.kind == sc::HeroStat::streak) {
      auto* icon = Gtk::make_managed<GlyphIcon>(
          c.kind == sc::HeroStat::rank ? kHeroTrophy : kHeroFlame, 17, c.colour);
      icon->set_valign(Gtk::ALIGN_CENTER);
      top->pack_start(*icon, Gtk::PACK_SHRINK);
    }
    top->pack_start(*heroText(c.value, ProfileType::display(24, c.colour)), Gtk::PACK_SHRINK);
    cell->box().pack_start(*top, Gtk::PACK_SHRINK);
    auto* label = heroText(c.label, ProfileType::caption());
    label->set_xalign(0.5);
    cell->box().pack_start(*label, Gtk::PACK_SHRINK);
    // Stays empty for the streak, which has no action, and for any figure whose action the caller
    // left out; such a cell gets no pointer and no tap.
    std::function<void()> tap;
    // There is no default case: a new kind of figure needs its own entry here, or its cell will
    // have neither a name nor a tap.
    switch (c.kind) {
      case sc::HeroStat::rank:
        cell->set_name("hero-rank");
        tap = a.ranking;
        break;
      case sc::HeroStat::streak:
        cell->set_name("hero-streak");
        break;
      case sc::HeroStat::followers:
        cell->set_name("profile-followers");
        tap = a.followers;
        break;
      case sc::HeroStat::following:
        cell->set_name("profile-following");
        tap = a.following;
        break;
    }
    if (tap) {
      cell->setCursorName("pointer");
      cell->setOnTap(tap);
    }
    row->pack_start(*cell, Gtk::PACK_EXPAND_WIDGET);
  }
  strip->box().pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  return strip;
}

// Returns null when there is no bio, and both layouts test for that before packing, so no empty
// label takes up space or spacing.
Gtk::Widget* bioOf(const ShowcaseIdentity& id, bool wide) {
  if (!id.bio || id.bio->empty()) return nullptr;
  auto* bio = styledLabel(*id.bio, ProfileType::body(wide ? 15 : 14));
  bio->set_name("hero-bio");
  bio->set_use_markup(false);
  bio->set_line_wrap(true);
  // Breaks between words where it can and inside a word where it must, so that one long unbroken
  // word can't force the card wider.
  bio->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  if (wide) {
    // GTK honours the line limit only on a label that both wraps and ellipsizes, so these settings
    // belong together. The narrow layout sets no limit and shows the whole bio.
    bio->set_lines(3);
    bio->set_ellipsize(Pango::ELLIPSIZE_END);
    bio->set_xalign(0);
  } else {
    bio->set_xalign(0.5);
    // xalign centres the block of text as a whole; the lines inside it are centred only by the
    // justification.
    bio->set_justify(Gtk::JUSTIFY_CENTER);
  }
  return bio;
}

Surface* heroCard(Color accent, Gtk::Widget& content) {
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  card->set_name("profile-hero");
  card->setPainter([accent](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 28);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    // The top is the surface colour with a tenth of the accent, fading to the plain surface at the
    // foot.
    const Color top = Color::lerp(kSurface, accent, 0.10);
    cairo_pattern_add_color_stop_rgb(g, 0, top.red() / 255.0, top.green() / 255.0,
                                     top.blue() / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, kSurface.red() / 255.0, kSurface.green() / 255.0,
                                     kSurface.blue() / 255.0);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1);
    canvas::setColour(cr, accent.withOpacity(0.28));
    cairo_stroke(cr);
  });
  card->box().pack_start(content, Gtk::PACK_SHRINK);
  return card;
}

}  // namespace showcase_hero_detail

using namespace showcase_hero_detail;

// The centre of the avatar as a fraction of the band's width, measured from the band's own left
// edge. Wide, it is 32 + 86 - 1 = 117 from that edge, so a band of 1000 gives 0.117. The narrow
// avatar is centred, hence 0.5 at any width. A width of zero or less, as before the first layout,
// gives 0 instead of a division by zero.
double showcaseHeroAvatarX(bool wide, double bandWidth) {
  if (!wide) return 0.5;
  if (bandWidth <= 0) return 0;
  return (kWideAvatarLeft + kWideAvatar / 2 - kBandInset) / bandWidth;
}

// Packs the given cover, or the accent band when it is null, and adds the rest around it. A cover
// must have no parent yet, has its margins overwritten, and isn't resized here: the offsets below
// count on a band 220 high when wide and 156 when narrow, so the cover has to bring that height
// itself.
Gtk::Widget* showcaseHero(const ProfileShowcase& d, Color accent, bool wide, bool followBusy,
                          ShowcaseHeroActions a, Gtk::Widget* cover) {
  const auto& id = d.identity;
  const double coverHeight = wide ? 220 : 156;
  // The band's radius of 27 is the card's 28 less the inset of 1, so that the two curves run side
  // by side.
  Gtk::Widget* band = cover ? cover : accentBand(accent, coverHeight, 27);
  band->set_margin_start(kBandInset);
  band->set_margin_end(kBandInset);
  band->set_margin_top(kBandInset);
  // The avatar sits over the band's lower edge: the overlay holds the band and what follows it
  // down to the avatar's foot, so nothing of the avatar is cut.
  auto* head = Gtk::make_managed<Gtk::Overlay>();
  // This box is the overlay's main child and alone sets the overlay's size. Children laid over it
  // don't add to that size, so whatever makes room for the avatar has to be packed in here.
  auto* under = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  under->pack_start(*band, Gtk::PACK_SHRINK);
  head->add(*under);
  auto* avatar = avatarOnCover(d, accent, wide ? kWideAvatar : kNarrowAvatar, a.avatar);
  avatar->set_valign(Gtk::ALIGN_START);
  head->add_overlay(*avatar);
  if (d.isOwner && a.edit) {
    auto* glass = glassButton(wide ? "Editar perfil" : "Editar", a.edit);
    glass->set_margin_top(wide ? 16 : 12);
    glass->set_margin_end(wide ? 16 : 12);
    head->add_overlay(*glass);
  }
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  col->pack_start(*head, Gtk::PACK_SHRINK);
  if (wide) {
    avatar->set_halign(Gtk::ALIGN_START);
    // The margin places the disc, not the ring: 32 - 6 = 26, which puts the ring itself at 32.
    avatar->set_margin_start(static_cast<int>(kWideAvatarLeft - kAvatarDisc));
    // The disc starts at 128 and the ring at 134, so the ring's centre is at 134 + 86 = 220, the
    // height of the band: half of it lies on the cover and half below.
    avatar->set_margin_top(134 - 6);
    auto* nameRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    // The disc ends at 26 + 184 = 210, so the names start 22 clear of it. The overlay doesn't keep
    // them apart, so a larger avatar needs a larger margin here.
    nameRow->set_margin_start(232);
    nameRow->set_margin_top(18);
    nameRow->set_margin_end(32);
    // At least down to the avatar's foot (134 + 172 + 6 from the card's top).
    nameRow->set_size_request(-1, 134 + 172 + 6 - 220 - 18);
    auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    names->pack_start(*nameOf(id, true), Gtk::PACK_SHRINK);
    auto* meta = metaLine(id, true);
    meta->set_margin_top(6);
    names->pack_start(*meta, Gtk::PACK_SHRINK);
    auto* badges = badgeLine(d, true, a);
    badges->set_margin_top(12);
    names->pack_start(*badges, Gtk::PACK_SHRINK);
    nameRow->pack_start(*names, Gtk::PACK_EXPAND_WIDGET);
    // The follow button is for visitors; the owner has the edit button on the cover in its place.
    if (!d.isOwner)
      nameRow->pack_start(*followButton(id, accent, followBusy, false, a.follow), Gtk::PACK_SHRINK);
    under->pack_start(*nameRow, Gtk::PACK_SHRINK);
    auto* lower = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 20);
    lower->set_margin_start(32);
    lower->set_margin_top(20);
    lower->set_margin_end(32);
    lower->set_margin_bottom(28);
    if (auto* bio = bioOf(id, true)) lower->pack_start(*bio, Gtk::PACK_SHRINK);
    // The level card is for the owner in both layouts. For a visitor the strip has the full width.
    if (d.isOwner) {
      auto* numbers = Gtk::make_managed<MatchedHeightRow>(std::vector<int>{5, 4}, 16);
      numbers->append(*statStrip(d, a));
      numbers->append(*levelCard(id, accent));
      lower->pack_start(*numbers, Gtk::PACK_SHRINK);
    } else {
      lower->pack_start(*statStrip(d, a), Gtk::PACK_SHRINK);
    }
    col->pack_start(*lower, Gtk::PACK_SHRINK);
  } else {
    avatar->set_halign(Gtk::ALIGN_CENTER);
    avatar->set_margin_top(107 - 6);
    auto* foot = Gtk::make_managed<Gtk::Box>();
    // An empty box that only reserves height, as the name comes below the avatar here and not
    // beside it. The disc's foot is at 107 + 116 + 6 = 229, which is 73 below a band of 156.
    foot->set_size_request(-1, 107 + 116 + 6 - 156);
    under->pack_start(*foot, Gtk::PACK_SHRINK);
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    body->set_margin_start(16);
    body->set_margin_end(16);
    body->set_margin_top(10);
    body->set_margin_bottom(16);
    body->pack_start(*nameOf(id, false), Gtk::PACK_SHRINK);
    auto* meta = metaLine(id, false);
    meta->set_margin_top(6);
    body->pack_start(*meta, Gtk::PACK_SHRINK);
    auto* badges = badgeLine(d, false, a);
    badges->set_margin_top(12);
    body->pack_start(*badges, Gtk::PACK_SHRINK);
    if (auto* bio = bioOf(id, false)) {
      bio->set_margin_top(12);
      body->pack_start(*bio, Gtk::PACK_SHRINK);
    }
    auto* strip = statStrip(d, a);
    strip->set_margin_top(16);
    body->pack_start(*strip, Gtk::PACK_SHRINK);
    // The last row is the level card for the owner and the follow button, at full width, for a
    // visitor.
    Gtk::Widget* last =
        d.isOwner ? levelCard(id, accent) : followButton(id, accent, followBusy, true, a.follow);
    last->set_margin_top(12);
    body->pack_start(*last, Gtk::PACK_SHRINK);
    col->pack_start(*body, Gtk::PACK_SHRINK);
  }
  auto* card = heroCard(accent, *col);
  // GTK 3 widgets start hidden, and this one call shows the whole tree. It reaches into a given
  // cover too, so a part the cover means to keep hidden must be marked no-show-all.
  card->show_all();
  return card;
}

}  // namespace pexaro
