/*
 * Builds the tour screen: a tinted backdrop with a desktop or a mobile layout on top, picked by
 * the allocated width. Keys, arrows, dots and index rows ask the shared PresentationController for
 * a page; it animates the page view, which reports the new page back, and the controller's
 * notification then recolours the backdrop and updates the layout. The page view's position
 * reports move the parallax parts along the way. The exits meet in finish, which saves the seen
 * flag before it routes away. Because the layouts share one controller, a swap on resize keeps the
 * slide.
 */
#include "features/user/presentation/presentation_screen.h"

#include <gtkmm.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/app/my_app.h"
#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/prefs/preferences_store.h"
#include "core/router/auth_guard_provider.h"
#include "core/router/router.h"
#include "core/theme/palette.h"
#include "core/utils/app_assets.h"
#include "core/utils/app_message.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/page_view.h"
#include "core/widgets/paint_cache.h"
#include "core/widgets/responsive_widgets.h"
#include "core/widgets/svg_image.h"
#include "features/user/presentation/presentation_rules.h"
#include "features/user/presentation/presentation_stages.h"

namespace pexaro {

namespace {

namespace pr = presentation;
using namespace stagekit;
using std::chrono::milliseconds;

constexpr Color kPage{palette::kPageBackground};
constexpr char32_t kSkipIcon = 0xE160, kKeyboardIcon = 0xE284, kArrowLeft = 0xE048,
                   kArrowRight = 0xE049, kRocket = 0xE286, kCheckIcon = 0xE06C;
// From 900 wide the screen uses the desktop layout, and from 1080 that layout shows its index
// column in place of the footer counter. A width of 1000 therefore gives the desktop layout with
// the counter.
constexpr int kDesktopFrom = 900, kIndexFrom = 1080;

// WRAP_WORD_CHAR lets a word longer than the line break inside itself, so one long word cannot
// force a wrapping label wider than its column.
Gtk::Label* label(const std::string& text, const LabelStyle& style) {
  auto* l = styledLabel(text, style);
  l->set_line_wrap(style.wrap);
  if (style.wrap) l->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  return l;
}

// The wordmark keeps a 225 to 90 ratio: a height of 24 gives a width of 60, and 19 gives 47 after
// the cast drops the half pixel.
Gtk::Widget* brandMark(int iconH, int wordH, int gap) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, gap);
  row->pack_start(*Gtk::make_managed<SvgImage>(
                      readAsset("assets/app_icons/icon_svg/icon.svg").value_or(""), iconH, iconH),
                  Gtk::PACK_SHRINK);
  auto* word =
      Gtk::make_managed<SvgImage>(readAsset("assets/app_icons/icon_svg/text_gold.svg").value_or(""),
                                  static_cast<int>(wordH * 225.0 / 90.0), wordH);
  word->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*word, Gtk::PACK_SHRINK);
  row->set_valign(Gtk::ALIGN_CENTER);
  return row;
}

}  // namespace

// ---- Backdrop: the slide's tint and two soft orbs.

class PresentationBackdrop : public Gtk::DrawingArea {
 public:
  // The value starts at 1, which means the fade is at rest on to_; nothing animates until the
  // first setColour with another colour.
  PresentationBackdrop() : ticks_(*this), t_(ticks_, milliseconds(620), 1, curves::easeOut) {
    t_.signalValue().connect([this] { queue_draw(); });
  }
  // Starts a new fade from the colour on screen now, not from the old target, so a slide change in
  // the middle of a fade does not jump. current() reads from_, to_ and t_ together, so it has to
  // be called before those are changed. A repeated colour returns early and leaves a running fade
  // alone.
  void setColour(Color c) {
    if (c == to_) return;
    from_ = current();
    to_ = c;
    t_.jumpTo(0);
    t_.setTarget(1);
  }
  Color current() const { return Color::lerp(from_, to_, std::clamp(t_.value(), 0.0, 1.0)); }

 protected:
  ~PresentationBackdrop() override {
    if (picture_) cairo_surface_destroy(picture_);
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& context) override {
    // Painted again only when its colour or size changed: a drag over it blits the picture.
    // Soft gradients only: painted at a quarter of the size and stretched smoothly.
    const int w = get_allocated_width(), h = get_allocated_height();
    // The lower bound of 1 keeps the image valid for a tiny allocation. The quarter size is
    // rounded down, so the scale further on is worked out from the real sizes: a height of 602
    // gives 150 rows, each stretched by 602 / 150, and no strip at the edge stays unpainted.
    const int pw = std::max(1, w / 4), ph = std::max(1, h / 4);
    const Color c = current();
    // The null test has to come first because the size queries need a surface. While a fade runs
    // the colour differs from frame to frame, so the small picture is painted again for those
    // frames; once the fade rests, later draws reuse it.
    if (!picture_ || c != painted_ || cairo_image_surface_get_width(picture_) != pw ||
        cairo_image_surface_get_height(picture_) != ph) {
      if (picture_) cairo_surface_destroy(picture_);
      picture_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pw, ph);
      cairo_t* pc = cairo_create(picture_);
      paint(pc, pw, ph, c);
      cairo_destroy(pc);
      painted_ = c;
    }
    cairo_t* cr = context->cobj();
    cairo_scale(cr, double(w) / pw, double(h) / ph);
    cairo_set_source_surface(cr, picture_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // Smooth stretching samples a little past the picture's border. Padding repeats the edge
    // pixels there; without it the border would blend with transparent black.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    return true;
  }

 private:
  // All positions and radii are fractions of the given size, so the small picture looks the same
  // as a full-size one would. The slide's colour makes up 6 % of the top left corner and is gone
  // at 62 % of the diagonal gradient; after that stop the plain page colour continues.
  static void paint(cairo_t* cr, double w, double h, Color c) {
    const double side = std::min(w, h);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    const Color tint = Color::lerp(kPage, c, 0.06);
    cairo_pattern_add_color_stop_rgb(g, 0, tint.redF(), tint.greenF(), tint.blueF());
    cairo_pattern_add_color_stop_rgb(g, 0.62, kPage.redF(), kPage.greenF(), kPage.blueF());
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    orb(cr, 0.16 * w, 0.10 * h, 0.95 * side, c.withOpacity(0.13));
    orb(cr, 0.88 * w, 0.82 * h, 0.78 * side, kGold.withOpacity(0.06));
  }
  static void orb(cairo_t* cr, double x, double y, double r, Color c) {
    paintcache::radialGlow(cr, x, y, r, c.redF(), c.greenF(), c.blueF(), c.opacity());
  }
  // ticks_ has to stay declared before t_: the value is built on the ticker provider and must be
  // destroyed before it.
  WidgetTickerProvider ticks_;
  ImplicitValue t_;
  Color from_{palette::kBrandPurple}, to_{palette::kBrandPurple};
  cairo_surface_t* picture_ = nullptr;
  Color painted_{0};
};

namespace {

// ---- Title: white, with the highlight painted in the gold gradient.

class SlideTitle : public Gtk::Label {
 public:
  // start_ and end_ are byte offsets, as both std::string::find and Pango's indexes count bytes,
  // while chars_ counts characters for the gradient's length. In "Não erre" the highlight "erre"
  // starts at byte 5 although it is the fifth character, because "ã" takes two bytes. The first
  // match is used; with no match, or with withHighlight false, start_ stays -1 and the title is
  // drawn plain.
  SlideTitle(const PresentationSlide& slide, double size, bool centred, bool withHighlight)
      : size_(size) {
    set_name("slide-title");
    applyLabelStyle(*this, {size, 700, kWhite, -0.4, 1.22, true, false, centred ? 0.5f : 0.f});
    set_line_wrap(true);
    set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    set_justify(centred ? Gtk::JUSTIFY_CENTER : Gtk::JUSTIFY_LEFT);
    set_text(slide.title);
    if (withHighlight && slide.highlight) {
      const auto at = slide.title.find(*slide.highlight);
      if (at != std::string::npos) {
        start_ = static_cast<int>(at);
        end_ = static_cast<int>(at + slide.highlight->size());
        chars_ = g_utf8_strlen(slide.highlight->c_str(), -1);
      }
    }
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& context) override {
    if (start_ < 0) return Gtk::Label::on_draw(context);
    // The plain runs as usual, the highlight hidden, then the highlight's glyphs in gradient.
    PangoLayout* layout = get_layout()->gobj();
    // The work is done on a copy of the label's attributes. Changing the list in place would leave
    // the highlight hidden on later draws.
    PangoAttrList* old = pango_layout_get_attributes(layout);
    PangoAttrList* attrs = old ? pango_attr_list_copy(old) : pango_attr_list_new();
    // Pango's alpha values start at 1, and 1 out of 65535 cannot be seen. The hidden glyphs still
    // take up their room, so the line breaks and the positions of the plain words stay as they
    // were.
    PangoAttribute* hide = pango_attr_foreground_alpha_new(1);
    hide->start_index = start_;
    hide->end_index = end_;
    // The list takes ownership of the attribute here, so hide must not be destroyed afterwards.
    pango_attr_list_change(attrs, hide);
    // Setting new attributes makes the layout drop its reference to the old list. This extra
    // reference keeps the list alive until it is put back at the end.
    if (old) pango_attr_list_ref(old);
    pango_layout_set_attributes(layout, attrs);
    Gtk::Label::on_draw(context);
    cairo_t* cr = context->cobj();
    int ox = 0, oy = 0;
    get_layout_offsets(ox, oy);
    // The offsets are in the window's coordinates; the drawing is in the label's own.
    if (!get_has_window()) {
      ox -= get_allocation().get_x();
      oy -= get_allocation().get_y();
    }
    // The highlight's boxes, line by line.
    std::vector<std::array<double, 4>> boxes;
    // A highlight that wraps covers part of several lines, and mixed text direction can split it
    // within one line, so the boxes are gathered per line and per range.
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(it, nullptr, &logical);
      int* ranges = nullptr;
      int n = 0;
      // The ranges come back as pairs of left and right edges in Pango units, relative to the
      // layout, in an array the caller has to free. Empty ranges are dropped below.
      pango_layout_line_get_x_ranges(line, start_, end_, &ranges, &n);
      for (int i = 0; i < n; ++i) {
        const double x0 = ranges[2 * i] / double(PANGO_SCALE),
                     x1 = ranges[2 * i + 1] / double(PANGO_SCALE);
        if (x1 > x0)
          boxes.push_back({ox + x0, oy + logical.y / double(PANGO_SCALE), x1 - x0,
                           logical.height / double(PANGO_SCALE)});
      }
      g_free(ranges);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    if (!boxes.empty()) {
      cairo_save(cr);
      for (const auto& b : boxes) cairo_rectangle(cr, b[0], b[1], b[2], b[3]);
      // The path added next holds the glyphs of the whole title. The clip to the highlight's boxes
      // is what keeps the gradient off the plain words, which have already been drawn in white.
      cairo_clip(cr);
      cairo_move_to(cr, ox, oy);
      pango_cairo_layout_path(cr, layout);
      // The gradient starts at the first box and its length is an estimate of 0.6 of the font size
      // per character: 10 characters at size 36 give 216. Later lines share the same gradient, and
      // whatever lies beyond its end keeps the last colour.
      const double gx = boxes[0][0], gy = boxes[0][1] + (boxes[0][3] - size_) / 2;
      cairo_pattern_t* g =
          cairo_pattern_create_linear(gx, gy, gx + chars_ * size_ * 0.6, gy + size_);
      cairo_pattern_add_color_stop_rgb(g, 0, kWarmGold.redF(), kWarmGold.greenF(),
                                       kWarmGold.blueF());
      cairo_pattern_add_color_stop_rgb(g, 1, kWarmOrange.redF(), kWarmOrange.greenF(),
                                       kWarmOrange.blueF());
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
      cairo_restore(cr);
    }
    // Puts the label's own attributes back, so the hiding lasts for this draw alone. The
    // references taken above are released afterwards, since the layout holds its own again.
    pango_layout_set_attributes(layout, old);
    if (old) pango_attr_list_unref(old);
    pango_attr_list_unref(attrs);
    return true;
  }

 private:
  double size_;
  int start_ = -1, end_ = -1;
  long chars_ = 0;
};

// ---- Copy

Gtk::Widget* tagChip(const PresentationSlide& s) {
  // Reads s.tag without a test, so a caller has to check it first, as slideCopy does. The painter
  // keeps a copy of the accent and no reference to the slide.
  auto* chip = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  chip->setPadding({12, 5, 12, 5});
  const Color a = s.accent;
  chip->setPainter([a](cairo_t* cr, double w, double h) {
    // The half-pixel inset puts the centre line of the 1 px stroke inside the chip, so the outline
    // is sharp and is not cut at the edge.
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    canvas::setColour(cr, a.withOpacity(0.12));
    cairo_fill_preserve(cr);
    canvas::setColour(cr, a.withOpacity(0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  if (s.icon) {
    auto* icon = Gtk::make_managed<GlyphIcon>(s.icon, 13, a);
    icon->set_valign(Gtk::ALIGN_CENTER);
    chip->box().pack_start(*icon, Gtk::PACK_SHRINK);
  }
  chip->box().pack_start(*label(*s.tag, {11, 600, a, 0.3}), Gtk::PACK_SHRINK);
  chip->set_halign(Gtk::ALIGN_START);
  return chip;
}

// Stacks the tag, title, body, bullets, facts and note in that order. Each optional part brings
// its own margin with it, so a slide without facts or a note leaves no empty space behind. compact
// picks the mobile sizes.
Gtk::Widget* slideCopy(const PresentationSlide& s, bool compact) {
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  col->set_name("slide-copy");
  // The first number is the mobile gap and the second the desktop one: gap(10, 16, true) is 10.
  auto gap = [](double c, double r, bool compact) { return static_cast<int>(compact ? c : r); };
  if (s.tag) {
    auto* chip = tagChip(s);
    chip->set_margin_bottom(gap(10, 16, compact));
    col->pack_start(*chip, Gtk::PACK_SHRINK);
  }
  auto* title = Gtk::make_managed<SlideTitle>(s, compact ? 22 : 36, false, true);
  title->set_margin_bottom(gap(8, 16, compact));
  col->pack_start(*title, Gtk::PACK_SHRINK);
  col->pack_start(*label(s.body, {compact ? 13 : 15.5, 400, kGrey, 0, 1.55, true}),
                  Gtk::PACK_SHRINK);
  if (!s.bullets.empty()) {
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, gap(6, 9, compact));
    list->set_margin_top(gap(10, 16, compact));
    for (const auto& b : s.bullets) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 9);
      auto* check = Gtk::make_managed<GlyphIcon>(kCheckIcon, 14, kGold);
      check->set_valign(Gtk::ALIGN_START);
      check->set_margin_top(gap(3, 4, compact));
      row->pack_start(*check, Gtk::PACK_SHRINK);
      row->pack_start(*label(b, {compact ? 12.5 : 14, 400, kGrey, 0, 1.45, true}),
                      Gtk::PACK_EXPAND_WIDGET);
      list->pack_start(*row, Gtk::PACK_SHRINK);
    }
    col->pack_start(*list, Gtk::PACK_SHRINK);
  }
  if (!s.facts.empty()) {
    auto* facts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    facts->set_margin_top(gap(16, 28, compact));
    auto* rule = Gtk::make_managed<Surface>();
    rule->set_size_request(-1, 1);
    rule->setPainter([](cairo_t* cr, double w, double h) {
      canvas::setColour(cr, kLine);
      cairo_rectangle(cr, 0, 0, w, h);
      cairo_fill(cr);
    });
    facts->pack_start(*rule, Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, gap(12, 24, compact));
    // Equal columns keep the facts aligned even when one value or label is much longer than its
    // neighbours.
    row->set_homogeneous(true);
    row->set_margin_top(gap(14, 22, compact));
    for (const auto& f : s.facts) {
      auto* cell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
      cell->pack_start(*label(f.value, {compact ? 19.0 : 27.0, 700, kGold}), Gtk::PACK_SHRINK);
      cell->pack_start(*label(f.label, {compact ? 10 : 11.5, 400, kGrey, 0, 1.35, true}),
                       Gtk::PACK_SHRINK);
      row->pack_start(*cell, Gtk::PACK_EXPAND_WIDGET);
    }
    facts->pack_start(*row, Gtk::PACK_SHRINK);
    col->pack_start(*facts, Gtk::PACK_SHRINK);
  }
  if (s.note) {
    auto* note = label(*s.note, {compact ? 11 : 12.5, 400, kGrey, 0, 1.45, true});
    note->set_margin_top(gap(10, 18, compact));
    col->pack_start(*note, Gtk::PACK_SHRINK);
  }
  return col;
}

// The name "cta-signup" is fixed inside, so a second button from this function on the same page
// would share it. The gradient is made from the size passed at each draw and follows the button
// when its width changes.
Surface* gradientButton(const std::string& text, double height, double textSize,
                        std::function<void()> onTap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 8);
  b->set_name("cta-signup");
  b->set_size_request(-1, static_cast<int>(height));
  b->setShadowClip(32);
  b->setPainter([](cairo_t* cr, double w, double h) {
    canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(16),
                      BoxShadow{kPurple.withOpacity(0.45), 22, 0, 8, 0});
    canvas::roundedRect(cr, 0, 0, w, h, 16);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(g, 0, kPurple.redF(), kPurple.greenF(), kPurple.blueF());
    cairo_pattern_add_color_stop_rgb(g, 1, kLilac.redF(), kLilac.greenF(), kLilac.blueF());
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  });
  b->setOnTap(std::move(onTap));
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inner->set_halign(Gtk::ALIGN_CENTER);
  inner->set_valign(Gtk::ALIGN_CENTER);
  inner->pack_start(*label(text, {textSize, 600, kWhite}), Gtk::PACK_SHRINK);
  auto* arrow = Gtk::make_managed<GlyphIcon>(kArrowRight, textSize + 2, kWhite);
  arrow->set_valign(Gtk::ALIGN_CENTER);
  inner->pack_start(*arrow, Gtk::PACK_SHRINK);
  b->box().pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  return b;
}

// Builds the closing slide. The desktop version asks for a column 460 wide, while the mobile one
// takes the natural width between margins of 24. The vertical scroller keeps both buttons
// reachable when the window is too low for the column.
Gtk::Widget* slideCta(const PresentationSlide& s, bool compact, std::function<void()> signUp,
                      std::function<void()> signIn) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_propagate_natural_height(true);
  auto* col = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  col->set_name("slide-cta");
  col->set_halign(Gtk::ALIGN_CENTER);
  col->set_valign(Gtk::ALIGN_CENTER);
  col->set_size_request(compact ? -1 : 460, -1);
  col->set_margin_start(compact ? 24 : 0);
  col->set_margin_end(compact ? 24 : 0);
  const double badge = compact ? 64 : 76, icon = compact ? 27 : 32;
  auto* b = Gtk::make_managed<Gtk::DrawingArea>();
  // The area is 40 larger than the badge, which leaves 20 on each side for its shadow: a 76 badge
  // gets a 116 area and is drawn at y = 20. Without that room the shadow would be cut off.
  b->set_size_request(static_cast<int>(badge + 40), static_cast<int>(badge + 40));
  b->set_halign(Gtk::ALIGN_CENTER);
  // The raw pointer b is fine to capture because the handler is connected to b's own signal and
  // goes away with it.
  b->signal_draw().connect([badge, icon, b](const Cairo::RefPtr<Cairo::Context>& context) {
    cairo_t* cr = context->cobj();
    const double x = (b->get_allocated_width() - badge) / 2, y = 20;
    canvas::boxShadow(cr, x, y, badge, badge, canvas::Radii::all(badge / 2),
                      BoxShadow{kPurple.withOpacity(0.5), 28, 0, 8, 0});
    cairo_arc(cr, x + badge / 2, y + badge / 2, badge / 2, 0, 2 * std::numbers::pi);
    cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + badge, y + badge);
    cairo_pattern_add_color_stop_rgb(g, 0, kPurple.redF(), kPurple.greenF(), kPurple.blueF());
    cairo_pattern_add_color_stop_rgb(g, 1, kLilac.redF(), kLilac.greenF(), kLilac.blueF());
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    glyph(cr, kRocket, icon, kWhite, x + badge / 2, y + badge / 2);
    return true;
  });
  col->pack_start(*b, Gtk::PACK_SHRINK);
  auto* title = Gtk::make_managed<SlideTitle>(s, compact ? 30 : 40, true, false);
  title->set_margin_top(compact ? 2 : 10);
  col->pack_start(*title, Gtk::PACK_SHRINK);
  auto* body = label(s.body, {compact ? 13.5 : 15.5, 400, kGrey, 0, 1.55, true, false, 0.5f});
  body->set_justify(Gtk::JUSTIFY_CENTER);
  body->set_margin_top(compact ? 10 : 14);
  body->set_max_width_chars(48);
  col->pack_start(*body, Gtk::PACK_SHRINK);
  auto* primary =
      gradientButton("Criar conta grátis", compact ? 52 : 56, compact ? 15 : 16, std::move(signUp));
  primary->set_margin_top(compact ? 24 : 30);
  col->pack_start(*primary, Gtk::PACK_SHRINK);
  auto* secondary = Gtk::make_managed<Surface>();
  secondary->set_name("cta-signin");
  secondary->set_size_request(-1, compact ? 48 : 52);
  secondary->set_margin_top(10);
  secondary->setPainter([secondary](cairo_t* cr, double w, double h) {
    // The inset of 0.75 is half the 1.5 stroke, so the whole outline lies inside the button.
    canvas::roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 16);
    canvas::setColour(cr, secondary->hovered() ? kWhite.withOpacity(0.04) : Color(0));
    cairo_fill_preserve(cr);
    canvas::setColour(cr, kRim);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  });
  secondary->setHoverable(true);
  secondary->setOnTap(std::move(signIn));
  auto* t = label("Já tenho conta", {14, 500, kGrey, 0, 0, false, false, 0.5f});
  t->set_valign(Gtk::ALIGN_CENTER);
  secondary->box().pack_start(*t, Gtk::PACK_EXPAND_WIDGET);
  col->pack_start(*secondary, Gtk::PACK_SHRINK);
  scroller->add(*col);
  return scroller;
}

// ---- Parallax: a page part shifted and faded while the pages move.

class SlideParallax : public Gtk::Bin {
 public:
  SlideParallax(Gtk::Widget& child, int page, double factor) : page_(page), factor_(factor) {
    set_has_window(false);
    add(child);
  }
  // Takes the view's fractional page and sets fade and shift from the distance. With the view at
  // 1.25, a part on page 1 has an offset of 0.25: opacity 0.75 and, for a factor of 40, a shift of
  // -10. A whole page away it is fully transparent. Only a changed shift asks for a new
  // allocation, which costs more than a change of opacity.
  void follow(std::optional<double> viewPage) {
    const double d = pr::parallaxDelta(viewPage, page_);
    const double shift = pr::parallaxShift(d, factor_);
    set_opacity(pr::parallaxOpacity(d));
    if (shift != shift_) {
      shift_ = shift;
      queue_allocate();
    }
  }
  double shift() const { return shift_; }

 protected:
  // Moves the child by whole pixels and keeps its width, so the text does not wrap differently
  // during a drag. The part itself keeps the allocation its parent gave it, so the neighbours do
  // not move.
  void on_size_allocate(Gtk::Allocation& allocation) override {
    set_allocation(allocation);
    if (Gtk::Widget* c = get_child()) {
      Gtk::Allocation a = allocation;
      a.set_x(allocation.get_x() + static_cast<int>(std::lround(shift_)));
      c->size_allocate(a);
    }
  }

 private:
  int page_;
  double factor_;
  double shift_ = 0;
};

// ---- The page view's side for the controller.

class PagerAdapter : public PresentationPager {
 public:
  // Holds a reference, so the view has to outlive the adapter. TourLayout ensures that by
  // declaring view_ before pager_, which destroys the adapter first; it is also why hasView can
  // answer true without a test.
  explicit PagerAdapter(PageView& view) : view_(view) {}
  bool hasView() const override { return true; }
  void animateToPage(int page, milliseconds duration) override {
    view_.setAnimationDuration(duration);
    view_.setPage(page);
  }

 private:
  PageView& view_;
};

// A round arrow of the desktop footer.
class Arrow : public Surface {
 public:
  // The painter reads filled_, enabled_ and accent_ when it draws, so show only has to change the
  // fields and queue a redraw. The fade starts at 1, fully opaque.
  Arrow(char32_t icon, bool filled)
      : filled_(filled), ticks_(*this), fade_(ticks_, milliseconds(200), 1, curves::easeInOut) {
    fade_.signalValue().connect([this] { set_opacity(fade_.value()); });
    set_size_request(44, 44);
    setShadowClip(24);
    icon_ = Gtk::make_managed<GlyphIcon>(icon, 18, kGrey);
    icon_->set_halign(Gtk::ALIGN_CENTER);
    icon_->set_valign(Gtk::ALIGN_CENTER);
    box().pack_start(*icon_, Gtk::PACK_EXPAND_WIDGET);
    setHoverable(true);
    setPainter([this](cairo_t* cr, double w, double h) {
      if (filled_) {
        if (enabled_)
          canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(w / 2),
                            BoxShadow{accent_.withOpacity(0.35), 18, 0, 4, 0});
        cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * std::numbers::pi);
        canvas::setColour(cr, accent_);
        cairo_fill(cr);
      } else {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 0.5, 0, 2 * std::numbers::pi);
        canvas::setColour(cr, kWhite.withOpacity(hovered() && enabled_ ? 0.10 : 0.06));
        cairo_fill_preserve(cr);
        canvas::setColour(cr, kRim);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
      }
    });
  }
  // animate is false for the layout's first update, so an arrow that starts disabled is dim at
  // once and does not fade in view of the user.
  void show(bool enabled, Color accent, bool animate) {
    enabled_ = enabled;
    accent_ = accent;
    setEnabled(enabled);
    // One that cannot act is dimmed, fading over 200 ms.
    if (animate)
      fade_.setTarget(enabled ? 1 : 0.3);
    else
      fade_.jumpTo(enabled ? 1 : 0.3);
    // Only the filled arrow has the accent behind its glyph, so it alone switches between a dark
    // and a white icon. The outlined one keeps its grey.
    if (filled_) icon_->setColour(pr::darkIconOn(accent) ? kPage : kWhite);
    queue_draw();
  }

 private:
  bool filled_;
  bool enabled_ = true;
  Color accent_ = kPurple;
  GlyphIcon* icon_;
  WidgetTickerProvider ticks_;
  ImplicitValue fade_;
};

// The mobile dots: the current one long in the accent; a tap goes to its page.
class PageDots : public Gtk::DrawingArea {
 public:
  explicit PageDots(std::function<void(int)> onTap)
      : onTap_(std::move(onTap)),
        ticks_(*this),
        pos_(ticks_, milliseconds(300), 0, curves::easeOutCubic) {
    set_name("tour-dots");
    add_events(Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_MOTION_MASK);
    pos_.signalValue().connect([this] { queue_draw(); });
    set_size_request(width(), 28);
    set_valign(Gtk::ALIGN_CENTER);
  }
  void show(int index, Color accent, bool animate) {
    accent_ = accent;
    if (animate)
      pos_.setTarget(index);
    else
      pos_.jumpTo(index);
    queue_draw();
  }
  static int count() { return static_cast<int>(pr::slides().size()); }
  // One long dot of 24, the others 8 wide, a gap of 6 between neighbours and 3 free at either end.
  // Five slides would give 24 + 32 + 24 + 6 = 86. It has to agree with dotWidth and with the
  // starting x of 3 used for drawing.
  static double width() { return 24 + (count() - 1) * 8 + (count() - 1) * 6 + 6; }
  // The middle of dot i in the widget.
  double dotCentre(int i) const {
    double x = 3;
    for (int k = 0; k < count(); ++k) {
      const double w = dotWidth(k);
      if (k == i) return x + w / 2;
      x += w + 6;
    }
    return x;
  }

 protected:
  // The position is fractional while it animates, and the extra 16 is shared between the two
  // nearest dots. At 1.25, dot 1 is 8 + 12 = 20 wide and dot 2 is 8 + 4 = 12. The sum stays the
  // same, so the row keeps its length between the first and last dot.
  double dotWidth(int i) const { return 8 + 16 * std::max(0.0, 1 - std::abs(pos_.value() - i)); }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& context) override {
    cairo_t* cr = context->cobj();
    const double h = get_allocated_height();
    double x = 3;
    for (int i = 0; i < count(); ++i) {
      // t gets the dot's share of "current" back from its width, so colour and length change
      // together.
      const double w = dotWidth(i), t = (w - 8) / 16;
      canvas::roundedRect(cr, x, (h - 8) / 2, w, 8, 4);
      canvas::setColour(cr, Color::lerp(kWhite.withOpacity(0.28), accent_, t));
      cairo_fill(cr);
      x += w + 6;
    }
    return true;
  }
  // Walks the same widths as the drawing but starts at 0 instead of 3, so the areas touch with no
  // dead gap between them. With dot 0 current, it is drawn from 3 to 27 and answers from 0 to 30.
  // The height is not tested, and a release beyond the last area is passed on.
  bool on_button_release_event(GdkEventButton* e) override {
    double x = 0;
    for (int i = 0; i < count(); ++i) {
      const double w = dotWidth(i);
      // Each dot's tap area reaches 3 beyond it at the sides.
      if (e->x >= x && e->x < x + w + 6) {
        onTap_(i);
        return true;
      }
      x += w + 6;
    }
    return false;
  }

 private:
  std::function<void(int)> onTap_;
  WidgetTickerProvider ticks_;
  ImplicitValue pos_;
  Color accent_ = kPurple;
};

}  // namespace

// ---- Layouts

class TourLayout : public Gtk::Box {
 public:
  // Wires the page view to the controller but adds no pages and does not attach. The derived
  // constructor adds the pages through page() and then calls start().
  TourLayout(PresentationController& c, std::function<void(bool)> finish)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), c_(c), finish_(std::move(finish)) {
    pager_ = std::make_unique<PagerAdapter>(view_);
    view_.set_name("tour-pages");
    view_.setReportsPassingPages(true);
    view_.set_hexpand(true);
    view_.set_vexpand(true);
    view_.signalPageChanged().connect([this](int p) { c_.onPageChanged(p); });
    view_.signalPosition().connect([this](double p) {
      for (auto* part : parts_) part->follow(p);
    });
  }
  // During a swap the new layout has already attached its own pager, so this detach changes
  // nothing then. When the last layout goes, it clears the controller's pointer before the adapter
  // is freed. The controller therefore has to outlive its layouts.
  ~TourLayout() override { c_.detach(pager_.get()); }
  PageView& view() { return view_; }
  // Returns null for a page out of range and also for the closing slide, whose entry is a null
  // placeholder.
  Gtk::Widget* stage(int page) const {
    return page >= 0 && page < static_cast<int>(stages_.size()) ? stages_[page] : nullptr;
  }
  // Called once its pages are in: starts at the controller's page and takes over the controller.
  void start() {
    view_.setPage(c_.index(), false);
    c_.attach(pager_.get());
    for (auto* part : parts_) part->follow(c_.index());
  }
  // stages_ is indexed by page number, so page() has to add exactly one entry per slide, in slide
  // order. Overrides call this version first, which leaves one stage active and switches the
  // others off.
  virtual void update(bool /*animate*/) {
    for (int i = 0; i < static_cast<int>(stages_.size()); ++i)
      setStageActive(stages_[i], i == c_.index());
  }
  virtual bool wide() const { return false; }

 protected:
  // Wraps the child and remembers the wrapper, so that the view's position reports reach it.
  // parts_ does not own the wrappers; the widget tree does.
  SlideParallax* parallax(Gtk::Widget& child, int page, double factor) {
    auto* p = Gtk::make_managed<SlideParallax>(child, page, factor);
    parts_.push_back(p);
    return p;
  }
  PresentationController& c_;
  std::function<void(bool)> finish_;
  PageView view_;
  std::unique_ptr<PagerAdapter> pager_;
  std::vector<SlideParallax*> parts_;
  std::vector<Gtk::Widget*> stages_;
};

namespace {

Surface* skipButton(const std::string& text, bool icon, double size, std::function<void()> tap) {
  auto* b = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 6);
  b->set_name("tour-skip");
  b->setPadding({10, 8, 10, 8});
  b->setHoverable(true);
  b->setPainter([b](cairo_t* cr, double w, double h) {
    if (!b->hovered()) return;
    canvas::roundedRect(cr, 0, 0, w, h, 10);
    canvas::setColour(cr, kWhite.withOpacity(0.06));
    cairo_fill(cr);
  });
  if (icon) {
    auto* g = Gtk::make_managed<GlyphIcon>(kSkipIcon, 15, kGrey);
    g->set_valign(Gtk::ALIGN_CENTER);
    b->box().pack_start(*g, Gtk::PACK_SHRINK);
  }
  b->box().pack_start(*label(text, {size, 500, kGrey}), Gtk::PACK_SHRINK);
  b->setOnTap(std::move(tap));
  b->set_valign(Gtk::ALIGN_CENTER);
  return b;
}

// The layout for wide windows: a top bar, the index beside the pages and a footer with the arrows.
// The index and the counter tell the same thing, so they take turns: the counter shows below 1080,
// the index from there on.
class DesktopLayout : public TourLayout {
 public:
  DesktopLayout(PresentationController& c, std::function<void(bool)> finish)
      : TourLayout(c, std::move(finish)) {
    set_name("tour-desktop");
    auto* frame = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    frame->set_margin_start(40);
    frame->set_margin_end(40);
    frame->set_margin_top(24);
    frame->set_margin_bottom(28);
    frame->set_hexpand(true);
    frame->set_vexpand(true);
    // At most 1560 wide between its margins, centred.
    pack_start(*Gtk::make_managed<ResponsiveSection>(*frame, 1560 + 80), Gtk::PACK_EXPAND_WIDGET);
    // Top bar.
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    top->set_size_request(-1, 44);
    top->pack_start(*brandMark(30, 24, 10), Gtk::PACK_SHRINK);
    skip_ = skipButton("Pular apresentação", true, 13, [this] { finish_(false); });
    top->pack_end(*skip_, Gtk::PACK_SHRINK);
    frame->pack_start(*top, Gtk::PACK_SHRINK);
    // Main row: the index when wide, then the pages.
    row_.set_margin_top(20);
    row_.set_vexpand(true);
    index_.set_size_request(208, -1);
    index_.set_valign(Gtk::ALIGN_CENTER);
    index_.set_margin_end(44);
    for (int i = 0; i < static_cast<int>(pr::slides().size()); ++i)
      index_.pack_start(*indexRow(i), Gtk::PACK_SHRINK);
    row_.pack_start(index_, Gtk::PACK_SHRINK);
    row_.pack_start(view_, Gtk::PACK_EXPAND_WIDGET);
    frame->pack_start(row_, Gtk::PACK_EXPAND_WIDGET);
    for (int i = 0; i < static_cast<int>(pr::slides().size()); ++i) view_.addPage(*page(i));
    // Footer.
    auto* foot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    foot->set_margin_top(18);
    auto* hint = Gtk::make_managed<GlyphIcon>(kKeyboardIcon, 14, kHint);
    hint->set_valign(Gtk::ALIGN_CENTER);
    foot->pack_start(*hint, Gtk::PACK_SHRINK);
    auto* hintText = label("Use ← e → pra navegar", {11.5, 400, kHint});
    hintText->set_margin_start(8);
    foot->pack_start(*hintText, Gtk::PACK_SHRINK);
    next_ = Gtk::make_managed<Arrow>(kArrowRight, true);
    next_->set_name("tour-next");
    next_->setOnTap([this] { c_.nextPage(); });
    prev_ = Gtk::make_managed<Arrow>(kArrowLeft, false);
    prev_->set_name("tour-previous");
    prev_->setOnTap([this] { c_.previousPage(); });
    next_->set_margin_start(10);
    // Widgets packed at the end fill from the right edge inwards, so this order shows the counter,
    // then the previous arrow, then the next arrow.
    foot->pack_end(*next_, Gtk::PACK_SHRINK);
    foot->pack_end(*prev_, Gtk::PACK_SHRINK);
    counter_ = label("", {12, 600, kGrey});
    counter_->set_name("tour-counter");
    counter_->set_margin_end(16);
    foot->pack_end(*counter_, Gtk::PACK_SHRINK);
    frame->pack_start(*foot, Gtk::PACK_SHRINK);
    show_all();
    // show_all has just made the index visible, while wide_ still says narrow. Hiding it brings
    // the two in line, and the first allocation of at least 1080 turns it on.
    index_.hide();
    start();
    update(false);
  }
  // The queued width change captures this, so it must not run once the layout is gone.
  ~DesktopLayout() override { widthChange_.disconnect(); }
  bool wide() const override { return wide_; }
  void update(bool animate) override {
    TourLayout::update(animate);
    const auto& s = c_.current();
    const int i = c_.index(), n = static_cast<int>(pr::slides().size());
    // The closing slide has its own two exits, so the skip button is hidden there.
    skip_->set_visible(!c_.isLastPage());
    prev_->show(i > 0, s.accent, animate);
    next_->show(!c_.isLastPage(), s.accent, animate);
    counter_->set_text(std::to_string(i + 1) + " / " + std::to_string(n));
    for (int k = 0; k < n; ++k) {
      const bool active = k == i, visited = k < i;
      // Styling a label costs a style pass: only the rows whose state changed.
      const int state = active ? 2 : visited ? 1 : 0;
      // The states start at -1, which matches no real state, so the first update styles all the
      // rows.
      if (static_cast<int>(rowStates_.size()) < n) rowStates_.assign(n, -1);
      // The current row is done again even when its state is the same, as its number and bar use
      // the slide's accent. On a move from slide 1 to slide 2, row 1 goes from 2 to 1 and row 2
      // from 0 to 2; the other rows are skipped.
      if (rowStates_[k] == state && !active) continue;
      rowStates_[k] = state;
      if (animate)
        rowOn_[k]->setTarget(active ? 1 : 0);
      else
        rowOn_[k]->jumpTo(active ? 1 : 0);
      rows_[k]->queue_draw();
      applyLabelStyle(*rowLabels_[k], {13, active ? 600 : 400,
                                       active    ? kWhite
                                       : visited ? kGrey
                                                 : kGrey.withOpacity(0.8),
                                       0, 0, false, true});
      applyLabelStyle(*rowNumbers_[k], {10, 600, active ? s.accent : kGrey});
    }
  }

 protected:
  void on_size_allocate(Gtk::Allocation& a) override {
    // wide_ changes at once but the widgets follow later, and the queued call reads wide_ when it
    // runs. Index and counter thus end up on opposite settings for the latest width.
    const bool wide = a.get_width() >= kIndexFrom;
    if (wide != wide_) {
      wide_ = wide;
      // Not inside the allocation: the index and the counter change before the next frame.
      widthChange_ = beforeNextFrame([this] {
        index_.set_visible(wide_);
        counter_->set_visible(!wide_);
      });
    }
    TourLayout::on_size_allocate(a);
  }

 private:
  // Adds entry k to rowOn_, rows_, rowNumbers_ and rowLabels_, so the rows have to be built in
  // order from 0 for the indexes to match. The painter and update look entries up by k.
  Gtk::Widget* indexRow(int k) {
    auto* r = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 12);
    r->set_name("tour-index-" + std::to_string(k));
    r->setPadding({0, 9, 6, 9});
    r->setHoverable(true);
    // The bar grows and takes the accent over 280 ms as its row becomes the current one.
    auto on = std::make_unique<ImplicitValue>(ticks_, milliseconds(280), k == c_.index() ? 1 : 0,
                                              curves::easeInOut);
    on->signalValue().connect([r] { r->queue_draw(); });
    rowOn_.push_back(std::move(on));
    r->setPainter([this, k](cairo_t* cr, double, double h) {
      const double t = std::clamp(rowOn_[k]->value(), 0.0, 1.0);
      // The bar grows from 12 to 22: halfway through the change it is 17 high, still centred in
      // the row.
      const double bh = 12 + 10 * t;
      canvas::roundedRect(cr, 0, (h - bh) / 2, 3, bh, 1.5);
      canvas::setColour(cr, Color::lerp(kWhite.withOpacity(0.14), c_.current().accent, t));
      cairo_fill(cr);
    });
    r->setOnTap([this, k] { c_.goToPage(k); });
    auto* num = label(pr::indexNumber(k), {10, 600, kGrey});
    num->set_margin_start(15);
    num->set_valign(Gtk::ALIGN_CENTER);
    auto* text = label(pr::indexLabel(k), {13, 400, kGrey, 0, 0, false, true});
    text->set_valign(Gtk::ALIGN_CENTER);
    r->box().pack_start(*num, Gtk::PACK_SHRINK);
    r->box().pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    rows_.push_back(r);
    rowNumbers_.push_back(num);
    rowLabels_.push_back(text);
    return r;
  }
  // Each call adds one entry to stages_, null for the closing slide, so the order of calls has to
  // be the order of the slides. The stage moves with a factor of 90 and the copy with 40, so the
  // stage travels further during a page change and the two seem to lie at different depths.
  Gtk::Widget* page(int k) {
    const auto& s = pr::slides()[k];
    if (s.isCta) {
      stages_.push_back(nullptr);
      return slideCta(
          s, false, [this] { finish_(true); }, [this] { finish_(false); });
    }
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_column_homogeneous(false);
    grid->set_column_spacing(56);
    grid->set_valign(Gtk::ALIGN_FILL);
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_propagate_natural_height(true);
    auto* copy = slideCopy(s, false);
    copy->set_valign(Gtk::ALIGN_CENTER);
    scroller->add(*copy);
    scroller->set_hexpand(true);
    auto* left = parallax(*scroller, k, 40);
    auto* stage = buildStage(s.stage);
    stages_.push_back(stage);
    auto* right = parallax(*stage, k, 90);
    // Copy and stage share the width 5 to 6.
    auto* row = Gtk::make_managed<RatioRow>(*left, *right);
    (void)grid;
    return row;
  }

  // Two children side by side at 5 : 6 with a gap of 56, each the full height.
  class RatioRow : public Gtk::Container {
   public:
    // The children are parented directly and not through add(), so this container has to list,
    // place and unparent them itself.
    RatioRow(Gtk::Widget& a, Gtk::Widget& b) : a_(&a), b_(&b) {
      set_has_window(false);
      a.set_parent(*this);
      b.set_parent(*this);
    }
    ~RatioRow() override {
      if (a_) a_->unparent();
      if (b_) b_->unparent();
    }

   protected:
    // GTK reaches the children through this call when it draws, shows or destroys them; a child
    // left out here would not appear.
    void forall_vfunc(gboolean, GtkCallback cb, gpointer data) override {
      if (a_) cb(a_->gobj(), data);
      if (b_) cb(b_->gobj(), data);
    }
    // The pointer is cleared before the child is released, so a later allocation or the destructor
    // does not touch it again.
    void on_remove(Gtk::Widget* child) override {
      if (child == a_) a_ = nullptr;
      if (child == b_) b_ = nullptr;
      if (child) child->unparent();
    }
    void on_size_allocate(Gtk::Allocation& al) override {
      set_allocation(al);
      if (!a_ || !b_) return;
      const int w = std::max(0, al.get_width() - 56);
      // For a row 1156 wide, 1100 are left after the gap: the copy gets 500 and the stage 600,
      // starting 556 from the left. The stage takes w - wa, so the pixel lost in the integer
      // division goes to it and the row is filled exactly.
      const int wa = w * 5 / 11;
      Gtk::Allocation x = al;
      x.set_width(wa);
      a_->size_allocate(x);
      Gtk::Allocation y = al;
      y.set_x(al.get_x() + wa + 56);
      y.set_width(w - wa);
      b_->size_allocate(y);
    }
    // A fixed request, whatever the children would like, so long copy or a wide stage cannot push
    // the window's width up.
    void get_preferred_width_vfunc(int& m, int& n) const override {
      m = 200;
      n = 800;
    }
    void get_preferred_height_vfunc(int& m, int& n) const override {
      int am = 0, an = 0, bm = 0, bn = 0;
      if (a_) a_->get_preferred_height(am, an);
      if (b_) b_->get_preferred_height(bm, bn);
      // The minimum is capped at 200 so that a tall slide does not stop the window from being made
      // lower; the copy scrolls in that case. The natural height still follows the taller child.
      m = std::min(std::max(am, bm), 200);
      n = std::max(an, bn);
    }
    // Tells GTK that no further child can be added, as there are just the two fixed places.
    GType child_type_vfunc() const override { return G_TYPE_NONE; }

   private:
    Gtk::Widget* a_;
    Gtk::Widget* b_;
  };

  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Box index_{Gtk::ORIENTATION_VERTICAL, 2};
  Surface* skip_ = nullptr;
  Arrow* next_ = nullptr;
  Arrow* prev_ = nullptr;
  Gtk::Label* counter_ = nullptr;
  std::vector<Surface*> rows_;
  std::vector<Gtk::Label*> rowNumbers_, rowLabels_;
  std::vector<int> rowStates_;
  // Declared before rowOn_, so the animated values are destroyed while their ticker provider still
  // exists.
  WidgetTickerProvider ticks_{*this};
  std::vector<std::unique_ptr<ImplicitValue>> rowOn_;
  bool wide_ = false;
  sigc::connection widthChange_;
};

// The layout for narrow windows: a top bar, the pages with the stage above the copy, and a bottom
// bar with the dots and a round button for the next slide. Previous slides are reached through the
// dots or the page view.
class MobileLayout : public TourLayout {
 public:
  MobileLayout(PresentationController& c, std::function<void(bool)> finish)
      : TourLayout(c, std::move(finish)) {
    set_name("tour-mobile");
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    top->set_size_request(-1, 46);
    top->set_margin_start(20);
    top->set_margin_end(8);
    top->pack_start(*brandMark(24, 19, 8), Gtk::PACK_SHRINK);
    skip_ = skipButton("Pular", false, 13, [this] { finish_(false); });
    top->pack_end(*skip_, Gtk::PACK_SHRINK);
    pack_start(*top, Gtk::PACK_SHRINK);
    // Pages go in by slide order, because the page number is also the index into stages_.
    for (int i = 0; i < static_cast<int>(pr::slides().size()); ++i) view_.addPage(*page(i));
    pack_start(view_, Gtk::PACK_EXPAND_WIDGET);
    auto* bottom = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    bottom->set_size_request(-1, 68);
    bottom->set_margin_start(24);
    bottom->set_margin_end(24);
    bottom->set_margin_bottom(16);
    dots_ = Gtk::make_managed<PageDots>([this](int p) { c_.goToPage(p); });
    bottom->pack_start(*dots_, Gtk::PACK_EXPAND_WIDGET);
    advance_ = Gtk::make_managed<Surface>();
    advance_->set_name("tour-advance");
    advance_->set_size_request(52, 52);
    advance_->setShadowClip(24);
    advance_->set_valign(Gtk::ALIGN_CENTER);
    advanceColour_.signalValue().connect([this] { advance_->queue_draw(); });
    advance_->setPainter([this](cairo_t* cr, double w, double h) {
      // Its colour moves to the slide's accent over 300 ms.
      const Color a = Color::lerp(advanceFrom_, advanceTo_, advanceColour_.value());
      canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(w / 2),
                        BoxShadow{a.withOpacity(0.40), 18, 0, 4, 0});
      cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * std::numbers::pi);
      canvas::setColour(cr, a);
      cairo_fill(cr);
      glyph(cr, kArrowRight, 20, kWhite, w / 2, h / 2);
    });
    advance_->setOnTap([this] { c_.nextPage(); });
    bottom->pack_end(*advance_, Gtk::PACK_SHRINK);
    pack_start(*bottom, Gtk::PACK_SHRINK);
    show_all();
    start();
    update(false);
  }
  void update(bool animate) override {
    TourLayout::update(animate);
    const bool last = c_.isLastPage();
    // The closing slide has its own buttons and nothing after it, so both skip and advance
    // disappear there.
    skip_->set_visible(!last);
    advance_->set_visible(!last);
    // On the closing slide the dots stand alone, centred.
    dots_->set_halign(last ? Gtk::ALIGN_CENTER : Gtk::ALIGN_START);
    dots_->show(c_.index(), c_.current().accent, animate);
    const Color accent = c_.current().accent;
    // The button restarts its fade from the colour it shows now, so quick moves do not make it
    // jump. Without animation both ends are set to the new accent: the value still runs from 0 to
    // 1, but the mix of two equal colours shows no change. An unchanged accent leaves a running
    // fade as it is.
    if (accent != advanceTo_) {
      advanceFrom_ =
          animate ? Color::lerp(advanceFrom_, advanceTo_, advanceColour_.value()) : accent;
      advanceTo_ = accent;
      advanceColour_.jumpTo(0);
      advanceColour_.setTarget(1);
    }
    advance_->queue_draw();
  }

 private:
  Gtk::Widget* page(int k) {
    const auto& s = pr::slides()[k];
    if (s.isCta) {
      stages_.push_back(nullptr);
      return slideCta(
          s, true, [this] { finish_(true); }, [this] { finish_(false); });
    }
    auto* col = Gtk::make_managed<MobilePage>();
    auto* stage = buildStage(s.stage);
    stages_.push_back(stage);
    stage->set_margin_start(20);
    stage->set_margin_end(20);
    stage->set_margin_top(8);
    // The stage moves by 72 and the copy below by 32, so here too the picture travels further than
    // the text.
    auto* top = parallax(*stage, k, 72);
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_propagate_natural_height(true);
    auto* copy = slideCopy(s, true);
    copy->set_margin_start(24);
    copy->set_margin_end(24);
    scroller->add(*copy);
    auto* bottom = parallax(*scroller, k, 32);
    // The copy is passed as well as its scroller wrapper, so that the page can ask the text itself
    // how high it wants to be.
    col->set(*top, *bottom, *copy);
    return col;
  }

  // The stage over the copy; the copy at most 56 % of the height, 18 below the stage.
  class MobilePage : public Gtk::Container {
   public:
    MobilePage() { set_has_window(false); }
    ~MobilePage() override {
      if (a_) a_->unparent();
      if (b_) b_->unparent();
    }
    // Takes the parentage of a and b only. copy already lives inside b and is kept just for
    // measuring. Meant for one call on a fresh page, as it does not release earlier children.
    void set(Gtk::Widget& a, Gtk::Widget& b, Gtk::Widget& copy) {
      a_ = &a;
      b_ = &b;
      copy_ = &copy;
      a.set_parent(*this);
      b.set_parent(*this);
    }

   protected:
    void forall_vfunc(gboolean, GtkCallback cb, gpointer data) override {
      if (a_) cb(a_->gobj(), data);
      if (b_) cb(b_->gobj(), data);
    }
    void on_remove(Gtk::Widget* child) override {
      if (child == a_) a_ = nullptr;
      // copy_ points into b's subtree, so it must be forgotten together with b.
      if (child == b_) b_ = nullptr, copy_ = nullptr;
      if (child) child->unparent();
    }
    void on_size_allocate(Gtk::Allocation& al) override {
      set_allocation(al);
      if (!a_ || !b_ || !copy_) return;
      // The copy's own height at this width (its margins included), at most 56 % of the page.
      int m = 0, n = 0;
      copy_->get_preferred_height_for_width(
          std::max(1, al.get_width() - copy_->get_margin_start() - copy_->get_margin_end()), m, n);
      n += copy_->get_margin_top() + copy_->get_margin_bottom();
      // In a page 600 high, copy that wants 400 is held at 336 and scrolls, which leaves 600 - 336
      // - 18 = 246 for the stage. Copy that wants 200 gets it, and the stage grows to 382.
      const int copyH = std::min(n, static_cast<int>(al.get_height() * 0.56));
      Gtk::Allocation bottom = al;
      bottom.set_y(al.get_y() + al.get_height() - copyH);
      bottom.set_height(copyH);
      Gtk::Allocation top = al;
      // On a very low page the subtraction can go below zero, and GTK does not accept a negative
      // height, so at least 1 is kept.
      top.set_height(std::max(1, al.get_height() - copyH - 18));
      a_->size_allocate(top);
      b_->size_allocate(bottom);
    }
    void get_preferred_width_vfunc(int& m, int& n) const override {
      m = 200;
      n = 400;
    }
    // Fixed numbers again: the real split is made in on_size_allocate, so the page does not ask
    // for the height of its whole text.
    void get_preferred_height_vfunc(int& m, int& n) const override {
      m = 200;
      n = 600;
    }
    GType child_type_vfunc() const override { return G_TYPE_NONE; }

   private:
    Gtk::Widget* a_ = nullptr;
    Gtk::Widget* b_ = nullptr;
    Gtk::Widget* copy_ = nullptr;
  };

  Surface* skip_ = nullptr;
  Surface* advance_ = nullptr;
  PageDots* dots_ = nullptr;
  WidgetTickerProvider ticks_{*this};
  // Starts at 1, where the mix yields advanceTo_, so the button rests on its colour until the
  // accent changes.
  ImplicitValue advanceColour_{ticks_, milliseconds(300), 1, curves::easeInOut};
  Color advanceFrom_{palette::kBrandPurple}, advanceTo_{palette::kBrandPurple};
};

}  // namespace

// ---- Screen

PresentationScreen::PresentationScreen(PresentationHooks hooks)
    : hooks_(std::move(hooks)), controller_(std::make_unique<PresentationController>()) {
  // No layout is made here, because the choice depends on a width that is known only at the first
  // allocation. The backdrop is the overlay's main child, so a layout added later lies above it.
  set_name("presentation-screen");
  set_can_focus(true);
  passFocusInside(*this);
  set_visible_window(false);
  add_events(Gdk::KEY_PRESS_MASK | Gdk::KEY_RELEASE_MASK);
  backdrop_ = Gtk::make_managed<PresentationBackdrop>();
  overlay_.add(*backdrop_);
  add(overlay_);
  overlay_.show_all();
  subscription_ = controller_->addListener([this] { onChanged(); });
}

// The order matters: the queued switch and the listener both use this object, so they are dropped
// first. The layout is then deleted while controller_ still exists, since its destructor calls
// detach on it.
PresentationScreen::~PresentationScreen() {
  pendingLayout_.disconnect();
  subscription_.reset();
  if (layout_) {
    static_cast<Gtk::Container&>(overlay_).remove(*layout_);
    delete layout_;
    layout_ = nullptr;
  }
}

// Before the first allocation layout_ is null; the cast then yields null and the answer is false.
bool PresentationScreen::desktop() const {
  return dynamic_cast<DesktopLayout*>(layout_);
}
bool PresentationScreen::wide() const {
  return layout_ && layout_->wide();
}
PageView* PresentationScreen::pageView() const {
  return layout_ ? &layout_->view() : nullptr;
}
Gtk::Widget* PresentationScreen::stageOf(int page) const {
  return layout_ ? layout_->stage(page) : nullptr;
}

// Does nothing when the right kind of layout is already in place, so it can be called with the
// current width at any time. The constructor of the new layout reads the controller's index, opens
// that page and attaches its pager.
void PresentationScreen::useLayout(bool desktopLayout) {
  if (layout_ && desktop() == desktopLayout) return;
  auto finish = [this](bool signup) { spawn(this->finish(signup)); };
  // The new layout takes the controller before the old one goes, so the slide stays.
  TourLayout* next = desktopLayout
                         ? static_cast<TourLayout*>(new DesktopLayout(*controller_, finish))
                         : static_cast<TourLayout*>(new MobileLayout(*controller_, finish));
  // The new layout is in the overlay before the old one is taken out, so the backdrop is not left
  // bare in between.
  overlay_.add_overlay(*next);
  next->show();
  if (layout_) {
    static_cast<Gtk::Container&>(overlay_).remove(*layout_);
    delete layout_;
  }
  layout_ = next;
}

void PresentationScreen::on_size_allocate(Gtk::Allocation& allocation) {
  // The first allocation builds the layout on the spot so that it is there for the first draw.
  // Later, crossing 900 only queues a switch, and at most one is pending. The queued call measures
  // the width again, so a window that went from 950 to 850 and back to 950 before the frame keeps
  // its layout.
  const bool wantDesktop = allocation.get_width() >= kDesktopFrom;
  if (!layout_) {
    useLayout(wantDesktop);
  } else if (wantDesktop != desktop() && !pendingLayout_.connected()) {
    // Not inside the allocation: the switch runs before the next frame.
    pendingLayout_ = beforeNextFrame([this] { useLayout(get_allocated_width() >= kDesktopFrom); });
  }
  // Called last, so a layout made just above gets its place in this same pass.
  Gtk::EventBox::on_size_allocate(allocation);
}

void PresentationScreen::on_map() {
  Gtk::EventBox::on_map();
  // Focus is taken one frame after mapping. The destructor does not cancel this call, so the
  // lifetime check has to come before any use of this. Without focus the arrow keys would not
  // arrive here.
  beforeNextFrame([alive = widgetLifetime(*this), this] {
    if (alive) grab_focus();
  });
}

// Runs on the controller's notification, after index() has changed, so current() is already the
// new slide. The layout can still be missing if a change comes before the first allocation.
void PresentationScreen::onChanged() {
  backdrop_->setColour(controller_->current().accent);
  if (layout_) layout_->update(true);
}

// True means that the key did something. Releases and repeats come back as ignored and give false,
// so the press handler needs its own test for swallowing a repeat.
bool PresentationScreen::handleKey(unsigned keyval, bool press) {
  switch (keys_.onKey(keyval, press)) {
    case TourKey::next:
      controller_->nextPage();
      return true;
    case TourKey::previous:
      controller_->previousPage();
      return true;
    case TourKey::finish:
      spawn(finish(false));
      return true;
    case TourKey::ignored:
      break;
  }
  return false;
}

bool PresentationScreen::on_key_press_event(GdkEventKey* event) {
  // A held key's repeats count as handled too, so they move nothing else.
  const bool tourKey = event->keyval == GDK_KEY_Right || event->keyval == GDK_KEY_Left ||
                       event->keyval == GDK_KEY_Page_Down || event->keyval == GDK_KEY_Page_Up ||
                       event->keyval == GDK_KEY_space || event->keyval == GDK_KEY_Escape;
  // handleKey has to stand first in the condition so that it runs for each press and records the
  // key as down. For a held Right arrow it returns false, and tourKey then keeps the event from
  // moving the focus.
  if (handleKey(event->keyval, true) || tourKey) return true;
  return Gtk::EventBox::on_key_press_event(event);
}

bool PresentationScreen::on_key_release_event(GdkEventKey* event) {
  // The release has to reach the key set: a key that stayed in it would have its next press taken
  // for a repeat. The result is not needed, and the event goes on to the base class.
  handleKey(event->keyval, false);
  return Gtk::EventBox::on_key_release_event(event);
}

namespace {

// The hooks are taken by value because the screen may be destroyed while the write is awaited.
// screen and finishing point into that screen, so they are used only after a test of alive.
Task<void> finishTour(PresentationHooks hooks, bool goToSignup, LifetimeObserver alive,
                      PresentationScreen* screen, bool* finishing) {
  // A missing markSeen hook counts as a failed write, so the tour is not left without the flag
  // having been saved.
  const bool ok = hooks.markSeen ? co_await hooks.markSeen() : false;
  // The flag is cleared on success and failure alike, before the result is looked at; otherwise a
  // failed write would block later exits.
  if (alive) *finishing = false;
  if (!ok) {
    // Stays on the slide: any exit can try again.
    if (alive) AppMessage::error(*screen, "Não deu para salvar agora. Tente de novo.");
    co_return;
  }
  // Runs even if the screen has gone in the meantime, because the flag was saved. It comes before
  // go, so the rest of the program knows the tour was seen when the route changes. Navigation
  // itself is skipped without a screen.
  if (hooks.seen) hooks.seen();
  if (!alive) co_return;
  if (hooks.go) hooks.go(goToSignup ? "/auth/signup" : "/auth");
}

// An already finished piece of work, so that finish can hand back a task when there is nothing to
// do.
Task<void> nothing() {
  co_return;
}

}  // namespace

// This is an ordinary function and not a coroutine, so the flag is tested and set during the call
// itself, whenever the returned task starts to run. Two quick taps on an exit therefore give one
// write.
Task<void> PresentationScreen::finish(bool goToSignup) {
  // One write at a time: a second exit while the first writes does nothing.
  if (finishing_) return nothing();
  finishing_ = true;
  return finishTour(hooks_, goToSignup, lifetime_.observer(), this, &finishing_);
}

// Connects the hooks to the preferences store, the auth guard and the router, which the screen
// itself does not name. The returned widget is managed, so the container it is added to owns it.
Gtk::Widget* makePresentationScreen() {
  PresentationHooks hooks;
  hooks.markSeen = []() -> Task<bool> { co_return pr::markSeen(PreferencesStore::instance()); };
  hooks.seen = [] { AuthGuardProvider::instance().markPresentationSeen(); };
  hooks.go = [](const std::string& location) { appRouter().go(location); };
  return Gtk::make_managed<PresentationScreen>(std::move(hooks));
}

}  // namespace pexaro
