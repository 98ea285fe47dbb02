/*
 * Wraps a page in an overlay that offers visitors an account, through a pill sliding up from the
 * bottom edge and through a modal. Timing and the open state belong to the schedule, which calls
 * back through two hooks: one reveals the pill and starts its slide, the other builds a dialog or
 * a sheet and reports its closing. The pill's place is recomputed from the animation's value
 * during layout, so each animation step asks for a new layout. Both forms of the modal share the
 * same small builders and hand their account buttons' taps to navigate().
 */
#include "features/screens/olympiads/widgets/auth_promo_overlay.h"

#include <cmath>

#include <gtkmm.h>

#include <algorithm>

#include "core/motion/animation_controller.h"
#include "core/motion/curves.h"
#include "core/motion/frame_ticker.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/user/profile_backend.h"
#include "core/widgets/canvas.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/look_motion.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"

namespace pexaro {

using namespace canvas;
using namespace palette;

namespace {

constexpr char32_t kPromoCapIcon = 0xE234;     // graduation-cap
constexpr char32_t kPromoLoginIcon = 0xE10D;   // log-in
constexpr char32_t kPromoArrowIcon = 0xE049;   // arrow-right
constexpr char32_t kPromoCloseIcon = 0xE1B2;   // x
constexpr char32_t kPromoMedalIcon = 0xE36F;   // medal
constexpr char32_t kPromoTargetIcon = 0xE180;  // target
constexpr char32_t kPromoFlameIcon = 0xE0D2;   // flame
constexpr const char* kPromoHeadline = "Faça parte da\ncomunidade";
constexpr const char* kPromoText =
    "Resolva questões, acompanhe seu progresso e prepare-se para olimpíadas de verdade.";

Gtk::Label* promoLabel(const std::string& text, double size, int weight, Color colour,
                       bool wrap = true, double lineHeight = 0, double spacing = 0) {
  LabelStyle st;
  st.size = size;
  st.weight = weight;
  st.colour = colour;
  st.wrap = wrap;
  st.lineHeight = lineHeight;
  st.letterSpacing = spacing;
  return styledLabel(text, st);
}

// The cursor belongs to the GDK window, which does not exist before the widget is realized, so it
// is set from that signal. The handler captures the widget by reference, which holds because the
// connection ends with the widget.
void promoCursor(Gtk::Widget& w) {
  w.signal_realize().connect([&w] {
    if (auto win = w.get_window()) win->set_cursor(Gdk::Cursor::create(w.get_display(), "pointer"));
  });
}

// The 60 × 60 badge: a purple circle with a gold cap and two stars.
Gtk::Widget* promoDecoration(const Responsive& r) {
  auto* stack = Gtk::make_managed<Gtk::Overlay>();
  stack->set_name("promo-badge");
  auto* circle = Gtk::make_managed<Surface>();
  circle->set_size_request(60, 60);
  circle->setPainter([](cairo_t* cr, double w, double h) {
    const double rad = std::min(w, h) / 2;
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, rad);
    Color inner = kBrandPurple.withOpacity(0.22), outer = kDeepPurple;
    cairo_pattern_add_color_stop_rgba(g, 0, inner.red() / 255.0, inner.green() / 255.0,
                                      inner.blue() / 255.0, inner.alpha() / 255.0);
    cairo_pattern_add_color_stop_rgba(g, 1, outer.red() / 255.0, outer.green() / 255.0,
                                      outer.blue() / 255.0, 1);
    // Half a pixel less than the radius keeps the 1 px border inside the box: at 60 × 60 the arc
    // runs at 29.5 and the line reaches 30.
    cairo_arc(cr, w / 2, h / 2, rad - 0.5, 0, 2 * G_PI);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this one can be dropped before the
    // function ends.
    cairo_pattern_destroy(g);
    setColour(cr, kBrandPurple.withOpacity(0.28));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* cap = Gtk::make_managed<GlyphIcon>(kPromoCapIcon, r.icon(26), kAccentGold);
  cap->set_halign(Gtk::ALIGN_CENTER);
  cap->set_valign(Gtk::ALIGN_CENTER);
  circle->box().pack_start(*cap, Gtk::PACK_EXPAND_WIDGET);
  stack->add(*circle);
  auto* gold = Gtk::make_managed<StarDot>(6, kAccentGold);
  gold->set_halign(Gtk::ALIGN_END);
  gold->set_valign(Gtk::ALIGN_START);
  gold->set_margin_top(5);
  gold->set_margin_end(4);
  stack->add_overlay(*gold);
  auto* lilac = Gtk::make_managed<StarDot>(4, kLightPurple);
  lilac->set_halign(Gtk::ALIGN_START);
  lilac->set_valign(Gtk::ALIGN_END);
  lilac->set_margin_start(2);
  lilac->set_margin_bottom(6);
  stack->add_overlay(*lilac);
  stack->set_halign(Gtk::ALIGN_START);
  stack->set_valign(Gtk::ALIGN_START);
  return stack;
}

Gtk::Widget* promoBenefit(char32_t icon, Color colour, const std::string& text,
                          const Responsive& r) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* badge = Gtk::make_managed<Surface>();
  badge->set_size_request(34, 34);
  badge->set_valign(Gtk::ALIGN_CENTER);
  // The colour is captured by value because the painter runs after this function has returned.
  badge->setPainter([colour](cairo_t* cr, double w, double h) {
    borderedRect(cr, w, h, 10, colour.withOpacity(0.10), colour.withOpacity(0.25));
  });
  auto* glyph = Gtk::make_managed<GlyphIcon>(icon, r.icon(15), colour);
  glyph->set_halign(Gtk::ALIGN_CENTER);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  badge->box().pack_start(*glyph, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*badge, Gtk::PACK_SHRINK);
  auto* l = promoLabel(text, r.text(13), 400, kSecondaryText, true, 1.4);
  l->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
  return row;
}

Gtk::Widget* promoBenefits(const Responsive& r) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, r.space(10));
  box->pack_start(
      *promoBenefit(kPromoMedalIcon, kAccentGold, "Questões de olimpíadas reais com gabarito", r),
      Gtk::PACK_SHRINK);
  box->pack_start(*promoBenefit(kPromoTargetIcon, kGreen,
                                "Simulados, modo focado e progresso personalizado", r),
                  Gtk::PACK_SHRINK);
  box->pack_start(
      *promoBenefit(kPromoFlameIcon, kOrange, "Streak diário e ranking entre estudantes", r),
      Gtk::PACK_SHRINK);
  return box;
}

Surface* promoButton(const std::string& text, bool primary, std::function<void()> onTap,
                     const Responsive& r) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL);
  b->set_name(primary ? "promo-create" : "promo-signin");
  b->setPadding({16, 14, 16, 14});
  b->setHoverable(true);
  // Painter and hover handler keep this motion by reference, so it has to last as long as the
  // button does.
  LookMotion& hover =
      LookMotion::attach(*b, "hover", std::chrono::milliseconds(180), curves::linear, 0);
  b->setPainter([&hover, primary](cairo_t* cr, double w, double h) {
    const double t = hover.value();
    // Inset by half a pixel so the 1 px stroke covers whole pixels: at a width of 200 the edges
    // lie at 0.5 and 199.5 and the line fills 0 to 200.
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 14);
    if (primary) {
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
      // One-off: the gradient's hovered foot.
      const Color a = Color::lerp(kBrandPurple, palette::kOlympiadPurpleHover, t),
                  z = Color::lerp(kDeepPurple, Color(0xFF5A2C70), t);
      cairo_pattern_add_color_stop_rgb(g, 0, a.red() / 255.0, a.green() / 255.0, a.blue() / 255.0);
      cairo_pattern_add_color_stop_rgb(g, 1, z.red() / 255.0, z.green() / 255.0, z.blue() / 255.0);
      cairo_set_source(cr, g);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(g);
      setColour(cr, Color::lerp(kBrandPurple.withOpacity(0.6), kAccentGold, t));
    } else {
      setColour(cr, Color::lerp(kSurface, kRaisedSurface, t));
      cairo_fill_preserve(cr);
      setColour(cr, Color::lerp(kRaisedSurface, kOutline.withOpacity(1), t));
    }
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  b->signalHover().connect([&hover](bool on) { hover.setTarget(on ? 1 : 0); });
  auto* l =
      promoLabel(text, r.text(14), primary ? 700 : 500, primary ? kWhite : kSecondaryText, false);
  l->set_halign(Gtk::ALIGN_CENTER);
  l->set_hexpand(true);
  b->box().pack_start(*l, Gtk::PACK_EXPAND_WIDGET);
  b->setOnTap(std::move(onTap));
  promoCursor(*b);
  return b;
}

// A null tooltip means none is attached; the sheet passes null, while the dialog's text names the
// Esc key.
Surface* promoCloseButton(const Responsive& r, const char* tooltip) {
  auto* close = Gtk::make_managed<Surface>();
  close->set_name("promo-close");
  close->set_size_request(32, 32);
  close->set_halign(Gtk::ALIGN_END);
  close->set_valign(Gtk::ALIGN_START);
  close->setHoverable(true);
  close->setPainter([close](cairo_t* cr, double w, double h) {
    borderedRect(cr, w, h, 12, close->hovered() ? kOutline : kRaisedSurface, kRaisedSurface);
  });
  close->signalHover().connect([close](bool) { close->queue_draw(); });
  auto* x = Gtk::make_managed<GlyphIcon>(kPromoCloseIcon, r.icon(14), kTertiaryText);
  x->set_halign(Gtk::ALIGN_CENTER);
  x->set_valign(Gtk::ALIGN_CENTER);
  close->box().pack_start(*x, Gtk::PACK_EXPAND_WIDGET);
  // Closes whatever modal holds the button; the schedule learns of it through the result that
  // present() waits on.
  close->setOnTap([close] { OverlayHost::closeModalOf(*close); });
  if (tooltip) OverlayHost::attachTooltip(*close, tooltip);
  promoCursor(*close);
  return close;
}

Gtk::Widget* promoHeadline(const Responsive& r, bool wide) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, r.space(8));
  box->pack_start(
      *promoLabel(kPromoHeadline, r.text(wide ? 26 : 22), 800, kWhite, true, 1.25, -0.4),
      Gtk::PACK_SHRINK);
  box->pack_start(*promoLabel(kPromoText, r.text(13), 400, kSecondaryText, true, 1.6),
                  Gtk::PACK_SHRINK);
  return box;
}

// The bottom sheet of narrow windows.
Gtk::Widget* promoSheet(const Responsive& r, std::function<void(Gtk::Widget&)> act) {
  const bool wide = r.isDesktop();
  auto* card = Gtk::make_managed<Surface>();
  card->set_name("promo-sheet");
  card->setPainter([wide](cairo_t* cr, double w, double h) {
    const double rad = wide ? 20 : 24;
    // Drawn taller than the card by the corner radius, so the lower border falls below the card:
    // with a height of 500 and a radius of 24 the bottom line is at 524.5, and only the top and
    // sides show.
    roundedRect(cr, 0.5, 0.5, w - 1, h + rad, Radii{rad, rad, 0, 0});
    setColour(cr, kSurface);
    cairo_fill_preserve(cr);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  auto* handle = Gtk::make_managed<Surface>();
  handle->set_size_request(-1, 28);
  handle->setPainter([](cairo_t* cr, double w, double) {
    // Centres a 36 × 4 bar: at a width of 400 it spans 182 to 218. It starts 12 down and ends at
    // 16 of the handle's 28.
    roundedRect(cr, w / 2 - 18, 12, 36, 4, 2);
    setColour(cr, kOutline);
    cairo_fill(cr);
  });
  card->box().pack_start(*handle, Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->set_margin_start(static_cast<int>(r.space(24)));
  column->set_margin_end(static_cast<int>(r.space(24)));
  column->set_margin_top(static_cast<int>(r.space(4)));
  column->set_margin_bottom(static_cast<int>(r.space(16)));
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  header->pack_start(*promoDecoration(r), Gtk::PACK_SHRINK);
  header->pack_end(*promoCloseButton(r, nullptr), Gtk::PACK_SHRINK);
  column->pack_start(*header, Gtk::PACK_SHRINK);
  auto* headline = promoHeadline(r, wide);
  headline->set_margin_top(static_cast<int>(r.space(20)));
  column->pack_start(*headline, Gtk::PACK_SHRINK);
  auto* benefits = promoBenefits(r);
  benefits->set_margin_top(static_cast<int>(r.space(20)));
  column->pack_start(*benefits, Gtk::PACK_SHRINK);
  auto* create = promoButton("Criar conta grátis", true, {}, r);
  auto* signIn = promoButton("Já tenho conta, entrar", false, {}, r);
  // Set after creation because the handler captures the button's own pointer. The button is passed
  // on so that navigate() can find the modal from a widget inside it.
  create->setOnTap([act, create] { act(*create); });
  signIn->setOnTap([act, signIn] { act(*signIn); });
  create->set_margin_top(static_cast<int>(r.space(24)));
  signIn->set_margin_top(static_cast<int>(r.space(10)));
  signIn->set_margin_bottom(static_cast<int>(r.space(4)));
  column->pack_start(*create, Gtk::PACK_SHRINK);
  column->pack_start(*signIn, Gtk::PACK_SHRINK);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Never scrolls sideways; a vertical bar appears only when the content is taller than the room
  // it gets.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The scrolled window asks for its content's height, so the sheet is as tall as its content
  // needs until the limit set in present() makes it scroll.
  scroll->set_propagate_natural_height(true);
  scroll->add(*column);
  card->box().pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  if (wide) {
    card->set_margin_start(static_cast<int>(r.space(64)));
    card->set_margin_end(static_cast<int>(r.space(64)));
  }
  // Fades in and rises by a tenth of its height over 400 ms.
  auto* entrance = Gtk::make_managed<StagedEntrance>(
      *card, EntranceTiming{std::chrono::milliseconds(0), std::chrono::milliseconds(400),
                            std::chrono::milliseconds(400), 1, 0.1, curves::easeOutCubic});
  entrance->show_all();
  return entrance;
}

// The dialog of wide windows: two panels in the ratio 5 to 6.
Gtk::Widget* promoDialog(const Responsive& r, std::function<void(Gtk::Widget&)> act) {
  auto* card = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL);
  card->set_name("promo-dialog");
  card->setPainter([](cairo_t* cr, double w, double h) {
    roundedRect(cr, 0, 0, w, h, 20);
    setColour(cr, kSurface);
    cairo_fill(cr);
  });
  // Homogeneous columns are what turn the spans 5 and 6 into the ratio: a card 780 wide has
  // columns of about 71, giving panels of about 355 and 425.
  auto* row = Gtk::make_managed<Gtk::Grid>();
  row->set_column_homogeneous(true);
  auto* left = Gtk::make_managed<Surface>();
  left->setPainter([](cairo_t* cr, double w, double h) {
    // Only the left corners are rounded, to match the card's radius of 20; the right edge meets
    // the other panel square.
    roundedRect(cr, 0, 0, w, h, Radii{20, 0, 0, 20});
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0x5A / 255.0, 0x2C / 255.0, 0x70 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 0x24 / 255.0, 0x14 / 255.0, 0x2E / 255.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  });
  auto* lcol = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, r.space(20));
  lcol->set_border_width(static_cast<guint>(r.space(32)));
  lcol->set_valign(Gtk::ALIGN_CENTER);
  lcol->set_vexpand(true);
  lcol->pack_start(*promoDecoration(r), Gtk::PACK_SHRINK);
  lcol->pack_start(*promoHeadline(r, true), Gtk::PACK_SHRINK);
  left->box().pack_start(*lcol, Gtk::PACK_EXPAND_WIDGET);
  auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  right->set_border_width(static_cast<guint>(r.space(28)));
  right->pack_start(*promoCloseButton(r, "Fechar (Esc)"), Gtk::PACK_SHRINK);
  auto* eyebrow = promoLabel("COM UMA CONTA GRÁTIS", r.text(11), 700, kAccentGold, false, 0, 1.2);
  eyebrow->set_margin_bottom(static_cast<int>(r.space(14)));
  right->pack_start(*eyebrow, Gtk::PACK_SHRINK);
  right->pack_start(*promoBenefits(r), Gtk::PACK_SHRINK);
  // Takes the spare height, which keeps the two buttons at the foot of the panel when the left one
  // is taller.
  auto* spacer = Gtk::make_managed<Gtk::Box>();
  spacer->set_vexpand(true);
  right->pack_start(*spacer, Gtk::PACK_EXPAND_WIDGET);
  auto* create = promoButton("Criar conta grátis", true, {}, r);
  auto* signIn = promoButton("Já tenho conta, entrar", false, {}, r);
  create->setOnTap([act, create] { act(*create); });
  signIn->setOnTap([act, signIn] { act(*signIn); });
  create->set_margin_top(static_cast<int>(r.space(28)));
  signIn->set_margin_top(static_cast<int>(r.space(10)));
  right->pack_start(*create, Gtk::PACK_SHRINK);
  right->pack_start(*signIn, Gtk::PACK_SHRINK);
  // 5 : 6 over eleven homogeneous columns.
  row->attach(*left, 0, 0, 5, 1);
  row->attach(*right, 5, 0, 6, 1);
  card->box().pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  card->show_all();
  return card;
}

}  // namespace

StarDot::StarDot(double size, Color colour) : colour_(colour) {
  set_size_request(static_cast<int>(size), static_cast<int>(size));
  set_name("star-dot");
}

void StarDot::setColour(Color colour) {
  // Redrawn only when the colour changes.
  if (colour.argb() == colour_.argb()) return;
  colour_ = colour;
  queue_draw();
}

// Scales the star to the allocation: at 6 × 6 the points lie 3 from the centre and the notches
// 1.2. Returning true ends the drawing here, so no further handler paints over it.
bool StarDot::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const auto points = starPainterPoints(get_allocated_width(), get_allocated_height());
  cairo_t* c = cr->cobj();
  cairo_move_to(c, points[0].first, points[0].second);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(c, points[i].first, points[i].second);
  cairo_close_path(c);
  // Qualified because the member setColour hides the drawing function of the same name.
  canvas::setColour(c, colour_);
  cairo_fill(c);
  return true;
}

// The order matters: hooks and schedule come first, the pill is built next and for visitors only,
// and start() runs last, once the widgets the hooks touch exist. The hooks capture this object, so
// the schedule must not outlive it.
AuthPromoOverlay::AuthPromoOverlay(Gtk::Widget& page, Deps deps) : deps_(std::move(deps)) {
  set_name("auth-promo-overlay");
  add(page);
  AuthPromoSchedule::Hooks hooks;
  hooks.showPill = [this] {
    if (!pill_) return;
    // show_all() does nothing on a widget still flagged to be left out of it, so the flag goes
    // first.
    pill_->set_no_show_all(false);
    pill_->show_all();
    slide_->forward();
  };
  hooks.present = [this](std::function<void()> closed) { present(std::move(closed)); };
  schedule_ = std::make_unique<AuthPromoSchedule>(std::move(hooks), deps_.service);
  const bool loggedIn = deps_.loggedIn.value_or(profile_backend::currentUserId().has_value());
  if (!loggedIn) {
    ticks_ = std::make_unique<WidgetTickerProvider>(*this);
    slide_ = std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(500));
    // The slide changes the pill's position, which placeChild sets during layout; a redraw alone
    // would leave it where it was.
    slide_->signalValue().connect([this] {
      if (pill_) pill_->queue_resize();
    });
    auto* pill = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 10);
    pill_ = pill;
    pill->set_name("promo-pill");
    pill->setPadding({18, 12, 16, 12});
    pill->setHoverable(true);
    pill->setShadowClip(16);
    LookMotion& hover =
        LookMotion::attach(*pill, "hover", std::chrono::milliseconds(200), curves::linear, 0);
    pill->setPainter([&hover](cairo_t* cr, double w, double h) {
      const double t = hover.value();
      BoxShadow shade;
      shade.color = kBlack.withOpacity(0.45);
      shade.blurRadius = 14;
      shade.dy = 4;
      boxShadow(cr, 0, 0, w, h, Radii{h / 2, h / 2, h / 2, h / 2}, shade);
      roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2);
      // One-off: the see-through plum button.
      setColour(cr, Color::lerp(Color(0xF25A2C70), kBrandPurple, t));
      cairo_fill_preserve(cr);
      setColour(cr, Color::lerp(kBrandPurple, kAccentGold, t));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    auto* icon = Gtk::make_managed<GlyphIcon>(kPromoLoginIcon, 16, kWhite);
    icon->set_valign(Gtk::ALIGN_CENTER);
    pill->box().pack_start(*icon, Gtk::PACK_SHRINK);
    pill->box().pack_start(*promoLabel("Entrar no Pexaro", 14, 600, kWhite, false),
                           Gtk::PACK_SHRINK);
    auto* arrow = Gtk::make_managed<GlyphIcon>(kPromoArrowIcon, 15, kWhite);
    arrow->set_valign(Gtk::ALIGN_CENTER);
    // Matches the largest shift set in the step handler below, 4 px at full hover.
    arrow->allowDrawOffset(4);
    pill->box().pack_start(*arrow, Gtk::PACK_SHRINK);
    pill->signalHover().connect([&hover](bool hot) { hover.setTarget(hot ? 1 : 0); });
    // Icon colour and arrow shift are kept by the child widgets, outside the pill's painter, so
    // each step of the motion has to push them.
    hover.onStep([&hover, icon, arrow] {
      const double t = hover.value();
      icon->setColour(Color::lerp(kWhite, kAccentGold, t));
      arrow->setDrawOffset(4 * t);
    });
    pill->setOnTap([this] { schedule_->onCtaTap(); });
    promoCursor(*pill);
    // Keeps a show_all() on the page or window from revealing the pill before its time.
    pill->set_no_show_all(true);
    add_overlay(*pill);
    // Connected ahead of the default handler, which would otherwise place the pill by its
    // alignment and leave placeChild unasked.
    signal_get_child_position().connect(sigc::mem_fun(*this, &AuthPromoOverlay::placeChild), false);
  }
  schedule_->start(loggedIn);
}

// The schedule goes first because its hooks capture this object and use pill_ and slide_; the
// slide goes before ticks_, which it was built on.
AuthPromoOverlay::~AuthPromoOverlay() {
  schedule_.reset();
  slide_.reset();
}

// Distance from the overlay's bottom edge up to the pill's. It runs from -80, out of sight, to a
// rest of 36 when the window is at least 1024 wide and 28 below that, as the eased value goes from
// 0 to 1.
double AuthPromoOverlay::pillOffset() const {
  if (!slide_) return -80;
  const double rest = windowMetricsOf(const_cast<AuthPromoOverlay&>(*this)).width >= 1024 ? 36 : 28;
  return -80 + (rest + 80) * curves::easeOutCubic(slide_->value());
}

// Answers only for the pill; returning false leaves any other overlay child to the default
// placement.
bool AuthPromoOverlay::placeChild(Gtk::Widget* widget, Gdk::Rectangle& rect) {
  if (widget != pill_) return false;
  int min = 0, nat = 0, minH = 0, natH = 0;
  pill_->get_preferred_width(min, nat);
  pill_->get_preferred_height(minH, natH);
  const int w = get_allocated_width(), h = get_allocated_height();
  rect.set_width(nat);
  rect.set_height(natH);
  rect.set_x((w - nat) / 2);
  // A positive offset lifts the pill. With an overlay height of 800 and a pill of 44, the start at
  // -80 gives y = 836, below the edge, and the rest at 36 gives 720.
  rect.set_y(h - static_cast<int>(pillOffset()) - natH);
  return true;
}

// The modal is closed before the route changes, while the tapped widget still sits inside it.
// Without a router the modal just closes.
void AuthPromoOverlay::navigate(Gtk::Widget& inside) {
  OverlayHost::closeModalOf(inside);
  if (deps_.router) deps_.router->go("/");
}

void AuthPromoOverlay::present(std::function<void()> closed) {
  OverlayHost* host = OverlayHost::of(*this);
  // Without a host nothing can open, so the closing is reported at once; the schedule would
  // otherwise wait for a close that cannot come.
  if (!host) {
    closed();
    return;
  }
  // Measured once per opening: both the choice between dialog and sheet and the sizes inside it
  // come from this value.
  const Responsive r = responsiveFor(*this);
  auto act = [this](Gtk::Widget& inside) { navigate(inside); };
  PushResult result;
  if (DesktopDialog::appliesToWidth(r.width())) {
    DialogOptions options;
    options.maxWidth = 780;
    options.barrier = kBlack.withOpacity(0.6);
    options.barrierLabel = "Fechar";
    result = host->showDialog(*promoDialog(r, act), options);
  } else {
    SheetOptions options;
    options.barrier = kBlack.withOpacity(0.6);
    options.maxHeightFraction = 0.85;
    result = host->showSheet(*promoSheet(r, act), options);
  }
  // One continuation serves both layouts. The result's value is ignored, since the schedule needs
  // to know only that the modal closed, not how.
  result.then([closed](const std::any&) { closed(); });
}

}  // namespace pexaro
