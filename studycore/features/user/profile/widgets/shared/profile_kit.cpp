/*
 * Assembles the profile's shared building blocks from the app's Surface, labels and glyphs. Each
 * builder creates managed widgets, gives the Surface a painter for its background and returns it
 * unparented, so the container that receives it becomes the owner. Painters run on later draws and
 * therefore capture colours by value. The section headers share headerRow, and the empty states
 * reuse the card builders. The level ring is the one part with state of its own: a tween that
 * starts when the ring is mapped and scales the progress that paintRing draws.
 */
#include "features/user/profile/widgets/shared/profile_kit.h"

#include <cmath>
#include <numbers>

#include <gtkmm.h>

#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/user/user_avatar_widget.h"
#include "core/utils/level_utils.h"
#include "core/widgets/canvas.h"
#include "core/widgets/layout_blocks.h"
#include "features/user/profile/widgets/shared/frame_level_badge.h"
#include "features/user/profile/widgets/shared/profile_view_rules.h"

namespace pexaro {

using namespace profile_tokens;

namespace {

// Glib::ustring upper-cases by Unicode character, so "questão" becomes "QUESTÃO". A byte-wise
// toupper would not handle the accented letters.
std::string kitUpper(const std::string& text) {
  Glib::ustring u(text);
  return u.uppercase();
}

Gtk::Box* kitColumn(int spacing = 0) {
  return Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, spacing);
}

}  // namespace

// An omitted padding or border falls back to 16 and the edge colour. An explicit zero padding is
// kept, which profileEmptyState relies on.
Surface* profileCard(Gtk::Widget& child, std::optional<EdgeInsets> padding,
                     std::optional<Color> border) {
  auto* s = Gtk::make_managed<Surface>();
  s->setPadding(padding.value_or(EdgeInsets::all(16)));
  const Color edge = border.value_or(kEdge);
  s->setPainter([edge](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 16, kSurface, edge);
  });
  s->box().pack_start(child, Gtk::PACK_EXPAND_WIDGET);
  s->show_all();
  return s;
}

// One hover value between 0 and 1 drives the fill and the border together, so both blends stay in
// step.
Surface* profileTappableCard(Gtk::Widget& child, std::function<void()> onTap, Color accent) {
  auto* s = Gtk::make_managed<Surface>();
  s->set_name("profile-tappable-card");
  s->setPadding(EdgeInsets::all(16));
  s->setHoverable(true);
  s->setOnTap(std::move(onTap));
  // The painter and the hover handler keep this reference, so the motion has to live as long as
  // the card it is attached to.
  LookMotion& hover =
      LookMotion::attach(*s, "hover", profile_motion::kTappableCard, curves::easeOut, 0);
  s->setPainter([&hover, accent](cairo_t* cr, double w, double h) {
    const double t = hover.value();
    canvas::borderedRect(cr, w, h, 16, Color::lerp(kSurface, kEdge, t),
                         Color::lerp(kEdge, accent.withOpacity(0.5), t));
  });
  // Sets just the target. The painter reads whatever value the motion has reached, so leaving
  // halfway turns back from there.
  s->signalHover().connect([&hover](bool on) { hover.setTarget(on ? 1 : 0); });
  s->box().pack_start(child, Gtk::PACK_EXPAND_WIDGET);
  s->show_all();
  return s;
}

// The accent decides the whole look: with one, a diagonal gradient and a tinted border; without
// one, the flat surface and the edge colour.
Surface* profileSurface(Gtk::Widget& child, EdgeInsets padding, std::optional<Color> accent,
                        std::function<void()> onTap) {
  auto* s = Gtk::make_managed<Surface>();
  s->setPadding(padding);
  s->setPainter([accent](cairo_t* cr, double w, double h) {
    canvas::roundedRect(cr, 0, 0, w, h, 20);
    if (accent) {
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
      // A tenth of the accent mixed into the surface at the top left, fading to the plain surface
      // at the bottom right corner.
      const Color top = Color::lerp(kSurface, *accent, 0.10);
      cairo_pattern_add_color_stop_rgb(g, 0, top.redF(), top.greenF(), top.blueF());
      cairo_pattern_add_color_stop_rgb(g, 1, kSurface.redF(), kSurface.greenF(), kSurface.blueF());
      cairo_set_source(cr, g);
      cairo_fill(cr);
      // The context keeps its own reference to the gradient, so dropping this one right after the
      // fill is correct and prevents a leak.
      cairo_pattern_destroy(g);
    } else {
      canvas::setColour(cr, kSurface);
      cairo_fill(cr);
    }
    // A 1 px stroke is centred on its path. Insetting by half a pixel keeps it inside the card and
    // on whole pixels, and the radius drops from 20 to 19.5 to follow the same corner.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 19.5);
    canvas::setColour(cr, accent ? accent->withOpacity(0.32) : kEdge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  // An empty callback is not installed, so a surface without an action gets no tap handler.
  if (onTap) s->setOnTap(std::move(onTap));
  s->box().pack_start(child, Gtk::PACK_EXPAND_WIDGET);
  s->show_all();
  return s;
}

namespace {

// Puts the eyebrow over a wrapping title and lets that column take the spare width. The trailing
// view may be null; otherwise it sits at the right, level with the bottom of the title.
Gtk::Widget* headerRow(Gtk::Widget& eyebrowLine, const std::string& title, double titleSize,
                       Gtk::Widget* trailing) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* left = kitColumn(4);
  left->pack_start(eyebrowLine, Gtk::PACK_SHRINK);
  auto* t = styledLabel(title, ProfileType::title(titleSize));
  t->set_line_wrap(true);
  t->set_xalign(0);
  left->pack_start(*t, Gtk::PACK_SHRINK);
  row->pack_start(*left, Gtk::PACK_EXPAND_WIDGET);
  if (trailing) {
    trailing->set_valign(Gtk::ALIGN_END);
    row->pack_end(*trailing, Gtk::PACK_SHRINK);
  }
  row->show_all();
  return row;
}

}  // namespace

Gtk::Widget* profileSectionTitle(const std::string& eyebrow, const std::string& title, Color accent,
                                 Gtk::Widget* trailing) {
  auto* e = styledLabel(kitUpper(eyebrow), ProfileType::eyebrow(accent));
  e->set_xalign(0);
  return headerRow(*e, title, 20, trailing);
}

// The eyebrow and the badge go into a row of their own, which headerRow then treats as its eyebrow
// line.
Gtk::Widget* showcaseHeader(const std::string& eyebrow, const std::string& title, Color colour,
                            bool onlyYou, Gtk::Widget* trailing) {
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // Never cut: an ellipsised eyebrow beside the badge showed as "VITRI…".
  auto* e = styledLabel(kitUpper(eyebrow), ProfileType::eyebrow(colour));
  e->set_xalign(0);
  line->pack_start(*e, Gtk::PACK_SHRINK);
  if (onlyYou) line->pack_start(*Gtk::make_managed<OnlyYouBadge>(), Gtk::PACK_SHRINK);
  return headerRow(*line, title, 19, trailing);
}

Gtk::Widget* profileEmptyState(char32_t icon, const std::string& message, Color colour) {
  // The empty state brings its own padding, so the card around it gets zero; the card's default of
  // 16 would add to it.
  auto* state = Gtk::make_managed<AppEmptyState>(message, std::nullopt, icon, colour, nullptr,
                                                 EdgeInsets::symmetric(16, 24));
  return profileCard(*state, EdgeInsets::all(0));
}

Gtk::Widget* profileEmptyPath(Color accent) {
  struct Step {
    char32_t icon;
    const char* title;
    const char* line;
  };
  // The rows appear in this order. The loop below finds the last step by its title, so changing
  // that title or the order means changing the comparison too.
  static const Step kSteps[] = {
      {0xE05F, "Responda uma questão", "Qualquer olimpíada serve. O primeiro emblema sai aí."},
      {0xE1E0, "Rode 25 minutos", "O cronômetro conta como estudo."},
      {0xE0D2, "Volte amanhã", "Dois dias seguidos já é ofensiva."},
  };
  auto* col = kitColumn();
  col->set_name("profile-empty-path");
  auto* e = styledLabel("COMECE POR AQUI", ProfileType::eyebrow(accent));
  e->set_xalign(0);
  col->pack_start(*e, Gtk::PACK_SHRINK);
  auto* t = styledLabel("Três passos e a sua vitrine ganha vida", ProfileType::title(19));
  t->set_xalign(0);
  t->set_line_wrap(true);
  t->set_margin_top(6);
  t->set_margin_bottom(18);
  col->pack_start(*t, Gtk::PACK_SHRINK);
  for (const Step& s : kSteps) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* box = Gtk::make_managed<Surface>();
    box->set_size_request(36, 36);
    box->set_valign(Gtk::ALIGN_CENTER);
    // A faint square of the accent behind the glyph, which is drawn in the full accent.
    box->setPainter([accent](cairo_t* cr, double w, double h) {
      canvas::roundedRect(cr, 0, 0, w, h, 11);
      canvas::setColour(cr, accent.withOpacity(0.14));
      cairo_fill(cr);
    });
    auto* glyph = Gtk::make_managed<GlyphIcon>(s.icon, 18, accent);
    glyph->set_halign(Gtk::ALIGN_CENTER);
    glyph->set_valign(Gtk::ALIGN_CENTER);
    box->box().pack_start(*glyph, Gtk::PACK_EXPAND_WIDGET);
    row->pack_start(*box, Gtk::PACK_SHRINK);
    auto* text = kitColumn(2);
    LabelStyle ts;
    ts.size = 14.5;
    ts.weight = 600;
    auto* title = styledLabel(s.title, ts);
    title->set_xalign(0);
    auto* line = styledLabel(s.line, ProfileType::caption());
    line->set_xalign(0);
    line->set_line_wrap(true);
    text->pack_start(*title, Gtk::PACK_SHRINK);
    text->pack_start(*line, Gtk::PACK_SHRINK);
    row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    // No gap after the last step.
    if (std::string(s.title) != "Volte amanhã") row->set_margin_bottom(14);
    col->pack_start(*row, Gtk::PACK_SHRINK);
  }
  return profileSurface(*col, EdgeInsets::all(20), accent);
}

// Mimics the page's blocks while it loads. The scale k applies to margins and gaps but not to the
// boxes, and fractions are cut: 16 at a scale of 0.8 is 12.8 and becomes 12.
Gtk::Widget* profileSkeleton(bool wide, double k) {
  auto* col = kitColumn();
  col->set_name(wide ? "profile-skeleton-wide" : "profile-skeleton");
  col->set_margin_start(static_cast<int>(16 * k));
  col->set_margin_end(static_cast<int>(16 * k));
  col->set_margin_top(static_cast<int>(8 * k));
  col->set_margin_bottom(static_cast<int>(8 * k));
  auto add = [&](Gtk::Widget* w, double gap) {
    w->set_margin_bottom(static_cast<int>(gap * k));
    col->pack_start(*w, Gtk::PACK_SHRINK);
  };
  // A box with a width is aligned to the start, or the column would stretch it. One without a
  // width fills the row.
  auto box = [](std::optional<double> width, double h, double r) -> Gtk::Widget* {
    auto* b = Gtk::make_managed<SkeletonBox>(width, h, r);
    if (width) b->set_halign(Gtk::ALIGN_START);
    return b;
  };
  add(box(std::nullopt, wide ? 220 : 320, 24), 16);
  add(box(std::nullopt, 96, 16), 24);
  add(box(160, 20, 12), 12);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  // Equal shares for the placeholder cards, three when wide and two otherwise.
  row->set_homogeneous(true);
  for (int i = 0; i < (wide ? 3 : 2); ++i) row->pack_start(*box(std::nullopt, 168, 16));
  add(row, 24);
  add(box(140, 20, 12), 12);
  add(box(std::nullopt, 180, 16), 0);
  auto* page = Gtk::make_managed<Surface>();
  page->setPainter([](cairo_t* cr, double w, double h) {
    canvas::setColour(cr, kPage);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  });
  page->box().pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
  // It never scrolls; a short window cuts it at the bottom.
  auto* clip = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Horizontally the content must fit. Vertically the external policy shows no scrollbar and keeps
  // the page's height from becoming the window's minimum.
  clip->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_EXTERNAL);
  clip->add(*page);
  clip->set_vexpand(true);
  clip->set_hexpand(true);
  clip->show_all();
  return clip;
}

// Centres an icon, the message and a retry button on a page-coloured surface that expands to fill
// its parent.
Gtk::Widget* profileErrorState(const std::string& message, std::function<void()> retry) {
  auto* col = kitColumn();
  col->set_name("profile-error-state");
  col->set_halign(Gtk::ALIGN_CENTER);
  col->set_valign(Gtk::ALIGN_CENTER);
  col->set_margin_start(24);
  col->set_margin_end(24);
  auto* icon = Gtk::make_managed<GlyphIcon>(0xE1A3, 64, kMuted);
  icon->set_halign(Gtk::ALIGN_CENTER);
  col->pack_start(*icon, Gtk::PACK_SHRINK);
  LabelStyle ms;
  ms.size = 16;
  ms.colour = kSoft;
  ms.xalign = 0.5;
  ms.wrap = true;
  auto* msg = styledLabel(message, ms);
  // Justification centres the wrapped lines against each other, while the style's xalign places
  // the text block as a whole.
  msg->set_justify(Gtk::JUSTIFY_CENTER);
  msg->set_margin_top(16);
  msg->set_margin_bottom(24);
  col->pack_start(*msg, Gtk::PACK_SHRINK);
  auto* button = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  button->set_name("profile-retry");
  button->setPadding(EdgeInsets::symmetric(14, 8));
  button->set_halign(Gtk::ALIGN_CENTER);
  button->setHoverable(true);
  button->setOnTap(std::move(retry));
  // The button has no background at rest; the tint is painted just while the pointer is over it.
  button->setPainter([button](cairo_t* cr, double w, double h) {
    if (!button->hovered()) return;
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    canvas::setColour(cr, kBrand.withOpacity(0.12));
    cairo_fill(cr);
  });
  // The painter reads the hover state at the moment it draws, so a change has to ask for a new
  // draw.
  button->signalHover().connect([button](bool) { button->queue_draw(); });
  button->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE145, 16, palette::kLightPurple),
                           Gtk::PACK_SHRINK);
  LabelStyle bs;
  bs.size = 14;
  bs.weight = 600;
  bs.colour = palette::kLightPurple;
  button->box().pack_start(*styledLabel("Tentar novamente", bs), Gtk::PACK_SHRINK);
  col->pack_start(*button, Gtk::PACK_SHRINK);
  auto* page = Gtk::make_managed<Surface>();
  page->setPainter([](cairo_t* cr, double w, double h) {
    canvas::setColour(cr, kPage);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
  });
  page->box().pack_start(*col, Gtk::PACK_EXPAND_WIDGET);
  page->set_vexpand(true);
  page->set_hexpand(true);
  page->show_all();
  return page;
}

// ---- Level ring ------------------------------------------------------------------------------

void ProfileLevelRing::paintRing(cairo_t* cr, double size, double progress, Color colour,
                                 double stroke) {
  // The radius runs to the middle of the stroke, so the track's outer edge touches the square: a
  // size of 100 with a stroke of 10 gives 45, painted from 40 to 50.
  const double c = size / 2, r = (size - stroke) / 2;
  cairo_set_line_width(cr, stroke);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // cairo_arc joins itself to an existing current point with a straight line, so each shape starts
  // from an empty path.
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r, 0, 2 * std::numbers::pi);
  canvas::setColour(cr, kEdge);
  cairo_stroke(cr);
  // No progress leaves the bare track, without an arc or a knob.
  if (progress <= 0) return;
  // The arc starts at twelve o'clock and runs clockwise. A progress of 0.25 sweeps a quarter turn
  // and ends at three o'clock; anything above 1 is one full turn.
  const double a0 = -std::numbers::pi / 2, sweep = 2 * std::numbers::pi * std::min(progress, 1.0);
  // The gradient's first stop sits at nine o'clock, a quarter turn before the arc's start.
  cairo_pattern_t* g =
      canvas::sweepGradient(c, c, r + stroke, {{0, colour.withOpacity(0.55)}, {1, colour}},
                            -std::numbers::pi, std::numbers::pi);
  cairo_new_path(cr);
  cairo_arc(cr, c, c, r, a0, a0 + sweep);
  cairo_set_source(cr, g);
  cairo_stroke(cr);
  cairo_pattern_destroy(g);
  const double ka = a0 + sweep;
  // The knob's centre lies on the ring's radius at the angle where the arc ends.
  const double kx = c + r * std::cos(ka), ky = c + r * std::sin(ka);
  cairo_new_path(cr);
  cairo_arc(cr, kx, ky, 0.9 * stroke, 0, 2 * std::numbers::pi);
  canvas::setColour(cr, colour);
  // Preserving the path lets the stroke below outline the same circle in the page colour, which
  // sets the knob apart from the arc.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  canvas::setColour(cr, kPage);
  cairo_stroke(cr);
}

// The initialisers depend on the declaration order: the ticker provider needs ring_, and the
// controller needs the provider. Destruction runs in reverse, so the controller goes before what
// it uses.
ProfileLevelRing::ProfileLevelRing(std::string userId, std::string name, Json avatarConfig,
                                   int64_t xp, int64_t level, double size, Color accent,
                                   std::function<void()> onTap)
    : ticks_(std::make_unique<WidgetTickerProvider>(ring_)),
      tween_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(900))),
      progress_(LevelUtils::progressInLevel(xp)),
      stroke_(profile_view::levelRingStroke(size)),
      avatar_(profile_view::levelRingAvatar(size)),
      accent_(accent) {
  set_name("profile-level-ring");
  const int px = static_cast<int>(std::ceil(size));
  const double badge = FrameLevelBadge::heightFor(size);
  // Half the badge's height is added so that the pill can hang over the ring's lower edge. A size
  // of 120 has a badge of about 23.7 and asks for 131 px of height.
  set_size_request(px, px + static_cast<int>(badge / 2));
  set_halign(Gtk::ALIGN_CENTER);
  ring_.set_size_request(px, px);
  ring_.set_halign(Gtk::ALIGN_CENTER);
  ring_.set_valign(Gtk::ALIGN_START);
  ring_.signal_draw().connect([this, size](const Cairo::RefPtr<Cairo::Context>& cr) {
    paintRing(cr->cobj(), size, shownProgress(), accent_, stroke_);
    return false;
  });
  // Each step of the tween repaints the ring area and leaves the avatar's own contents unchanged.
  tween_->signalValue().connect([this] { ring_.queue_draw(); });
  add(ring_);
  UserAvatarOptions options;
  options.avatarConfig = std::move(avatarConfig);
  // This must be read before the next line moves onTap away, since a moved-from function no longer
  // tells whether a callback was given.
  options.showEditBadge = static_cast<bool>(onTap);
  options.onTap = std::move(onTap);
  auto* avatar = Gtk::make_managed<UserAvatarWidget>(std::move(userId), std::move(name), avatar_,
                                                     std::move(options));
  avatar->set_halign(Gtk::ALIGN_CENTER);
  avatar->set_valign(Gtk::ALIGN_START);
  // Centres the avatar in the ring's square and not in the taller overlay: with size 120 and
  // avatar 95.6 the margin is 12.
  avatar->set_margin_top(static_cast<int>((size - avatar_) / 2));
  add_overlay(*avatar);
  auto* pill = Gtk::make_managed<FrameLevelBadge>(level, accent, size);
  add_overlay(*pill);
  // The animation waits until the ring is mapped. The zero test keeps a ring that is hidden and
  // mapped again from replaying it.
  ring_.signal_map().connect([this] {
    if (tween_->value() == 0) tween_->forward(0.0);
  });
  show_all_children();
}

// Defined here because the header just forward-declares the ticker and controller types, and
// unique_ptr needs them complete to delete them.
ProfileLevelRing::~ProfileLevelRing() = default;

// The eased value on screen at this moment, while progress() gives the final one from the start.
double ProfileLevelRing::shownProgress() const {
  return progress_ * curves::easeOutQuart(tween_->value());
}

}  // namespace pexaro
