/*
 * Builds one tappable card from a step record: a tinted icon tile, a column of three texts and a
 * trailing control that depends on `busy` and `pillFits`. Two motions attached to the card drive
 * its look: the hover and press signals set their targets, and the painters and the draw transform
 * read their current values. Everything else is fixed at build time, so a new step, width class or
 * busy state needs a new card from the caller.
 */
#include <gtkmm.h>

#include "core/motion/curves.h"
#include "core/widgets/canvas.h"
#include "features/user/profile/models/profile_next_step.h"
#include "features/user/profile/widgets/profile_boards.h"
#include "features/user/profile/widgets/shared/profile_kit.h"
#include "features/user/profile/widgets/shared/profile_view_rules.h"

namespace pexaro {

using namespace profile_tokens;

Gtk::Widget* nextStepCard(const ProfileNextStep& step, bool wide, std::function<void()> onAct,
                          bool busy, bool pillFits) {
  const Color c = step.color;
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, wide ? 18 : 14);
  card->set_name("next-step-card");
  card->setPadding(EdgeInsets::all(wide ? 22 : 18));
  card->setHoverable(true);
  // The painters and signal handlers below, the pill's included, hold these motions by reference,
  // so a motion must live as long as the card that uses it.
  LookMotion& hover =
      LookMotion::attach(*card, "hover", profile_motion::kNextStepHover, curves::linear, 0);
  LookMotion& press =
      LookMotion::attach(*card, "press", profile_motion::kNextStepPress, curves::linear, 0);
  card->setPainter([&hover, c](cairo_t* cr, double w, double h) {
    const double t = hover.value();
    canvas::roundedRect(cr, 0, 0, w, h, 20);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    // The left edge mixes 14% of the step's colour into the surface at rest and 20% at full hover;
    // halfway, t = 0.5 gives 17%. The right stop stays plain surface.
    const Color left = Color::lerp(kSurface, c, 0.14 + 0.06 * t);
    cairo_pattern_add_color_stop_rgb(g, 0, left.redF(), left.greenF(), left.blueF());
    cairo_pattern_add_color_stop_rgb(g, 1, kSurface.redF(), kSurface.greenF(), kSurface.blueF());
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this drops only the one from the create call.
    cairo_pattern_destroy(g);
    // Half a pixel in, the 1px stroke covers whole pixels and stays inside the card; the radius
    // shrinks by the same half, from 20 to 19.5.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 19.5);
    canvas::setColour(cr, c.withOpacity(0.34 + 0.21 * t));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  card->signalHover().connect([&hover](bool on) { hover.setTarget(on ? 1 : 0); });
  card->signalPress().connect([&press](bool down) { press.setTarget(down ? 1 : 0); });
  // The press scale follows its look: 0.985 fully pressed.
  press.onStep([card, &press] { card->setDrawTransform(1.0 - 0.015 * press.value()); });
  // While the claim runs the card keeps its press feedback but runs nothing.
  card->setOnTap([onAct, busy] {
    // `busy` is the value from build time, and an empty `onAct` makes the tap do nothing.
    if (!busy && onAct) onAct();
  });

  auto* glyph = Gtk::make_managed<Surface>();
  glyph->set_size_request(46, 46);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  glyph->setPainter([c](cairo_t* cr, double w, double h) {
    canvas::borderedRect(cr, w, h, 14, c.withOpacity(0.16), c.withOpacity(0.30));
  });
  auto* icon = Gtk::make_managed<GlyphIcon>(step.icon, 22, c);
  icon->set_halign(Gtk::ALIGN_CENTER);
  icon->set_valign(Gtk::ALIGN_CENTER);
  glyph->box().pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
  card->box().pack_start(*glyph, Gtk::PACK_SHRINK);

  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  col->set_valign(Gtk::ALIGN_CENTER);
  auto* eyebrow = styledLabel(step.eyebrow, ProfileType::eyebrow(c));
  eyebrow->set_xalign(0);
  col->pack_start(*eyebrow, Gtk::PACK_SHRINK);
  auto* title = styledLabel(step.title, ProfileType::title(wide ? 19 : 17));
  title->set_line_wrap(true);
  // The line limit works only together with wrapping and ellipsizing: longer text ends in an
  // ellipsis on the second line.
  title->set_lines(2);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  title->set_xalign(0);
  title->set_margin_top(5);
  col->pack_start(*title, Gtk::PACK_SHRINK);
  auto* body = styledLabel(step.body, ProfileType::body(13.5));
  body->set_line_wrap(true);
  body->set_lines(2);
  body->set_ellipsize(Pango::ELLIPSIZE_END);
  body->set_xalign(0);
  body->set_margin_top(3);
  col->pack_start(*body, Gtk::PACK_SHRINK);
  card->box().pack_start(*col, Gtk::PACK_EXPAND_WIDGET);

  Gtk::Widget* cta = nullptr;
  if (busy) {
    // The spinner wins over `pillFits`, so a running claim looks the same at any width.
    cta = Gtk::make_managed<ArcSpinner>(22, 2, c);
  } else if (pillFits) {
    auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
    pill->set_name("next-step-cta");
    pill->setPadding(EdgeInsets::symmetric(16, 11));
    // The pill eases with the card's hover, over the same time.
    pill->setPainter([&hover, c](cairo_t* cr, double w, double h) {
      // Half the height as radius gives round ends: a pill 40 high gets 20.
      canvas::roundedRect(cr, 0, 0, w, h, h / 2);
      canvas::setColour(cr, c.withOpacity(0.92 + 0.08 * hover.value()));
      cairo_fill(cr);
    });
    const Color ink = profile_view::labelOn(c);
    LabelStyle ls;
    ls.size = 13.5;
    ls.weight = 700;
    ls.colour = ink;
    pill->box().pack_start(*styledLabel(step.actionLabel, ls), Gtk::PACK_SHRINK);
    pill->box().pack_start(*Gtk::make_managed<GlyphIcon>(0xE049, 15, ink), Gtk::PACK_SHRINK);
    cta = pill;
  } else {
    cta = Gtk::make_managed<GlyphIcon>(0xE06F, 22, c);
  }
  cta->set_valign(Gtk::ALIGN_CENTER);
  cta->set_margin_start(12);
  card->box().pack_end(*cta, Gtk::PACK_SHRINK);
  card->show_all();
  return card;
}

}  // namespace pexaro
