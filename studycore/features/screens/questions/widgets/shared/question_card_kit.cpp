#include "features/screens/questions/widgets/shared/question_card_kit.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/flowboxchild.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/settings.h>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/palette.h"
#include "core/widgets/canvas.h"
#include "core/widgets/interaction.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/paint_cache.h"
#include "core/widgets/rich_paragraph.h"
#include "core/widgets/zoomable_image.h"
#include "features/screens/questions/models/questions_display_settings.h"

namespace pexaro::qcard {

Palette paletteOf(const QuestionsDisplayNotifier& d) {
  Palette p;
  p.dark = d.isDark();
  p.card = p.dark ? palette::kSurface : palette::kWhite;
  p.border = p.dark ? palette::kOutline : palette::kLightBorder;
  p.subtleBorder = p.dark ? palette::kRaisedSurface : palette::kLightSubtleBorder;
  p.surface = p.dark ? palette::kRaisedSurface : palette::kLightSurface;
  p.primaryText = p.dark ? palette::kWhite : palette::kInkNavy;
  p.secondaryText = p.dark ? palette::kSecondaryText : palette::kLightSecondaryText;
  p.tertiaryText = p.dark ? palette::kTertiaryText : palette::kLightTertiaryText;
  return p;
}

Gtk::Label* label(const std::string& text, const TextLook& look) {
  LabelStyle s;
  s.size = look.size;
  s.weight = look.weight;
  s.colour = look.colour;
  s.letterSpacing = look.letterSpacing;
  s.wrap = look.wrap;
  s.lineHeight = look.lineHeight;
  return styledLabel(text, s);
}

namespace {

class QcBar : public Gtk::DrawingArea {
 public:
  QcBar(Color colour, int w, int h, bool fade) : colour_(colour), fade_(fade) {
    set_has_window(false);
    set_size_request(w, h);
    set_valign(Gtk::ALIGN_CENTER);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    cairo_t* c = cr->cobj();
    const double w = get_allocated_width(), h = get_allocated_height();
    if (fade_) {
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
      cairo_pattern_add_color_stop_rgba(g, 0, colour_.redF(), colour_.greenF(), colour_.blueF(),
                                        colour_.opacity());
      cairo_pattern_add_color_stop_rgba(g, 1, colour_.redF(), colour_.greenF(), colour_.blueF(), 0);
      cairo_set_source(c, g);
      cairo_rectangle(c, 0, 0, w, h);
      cairo_fill(c);
      cairo_pattern_destroy(g);
    } else {
      canvas::roundedRect(c, 0, 0, w, h, std::min(w, h) / 2);
      canvas::setColour(c, colour_);
      cairo_fill(c);
    }
    return true;
  }

 private:
  Color colour_;
  bool fade_;
};

}  // namespace

Gtk::Widget* sectionHeading(const std::string& text, Color bar, Color colour) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name("question-section-heading");
  row->pack_start(*Gtk::make_managed<QcBar>(bar, 3, 14, false), Gtk::PACK_SHRINK);
  row->pack_start(*label(text, {12, 600, colour, 0.3}), Gtk::PACK_SHRINK);
  return row;
}

Gtk::Widget* fadeDivider(Color colour) {
  auto* bar = Gtk::make_managed<QcBar>(colour, -1, 1, true);
  bar->set_hexpand(true);
  bar->set_valign(Gtk::ALIGN_START);
  return bar;
}

Gtk::Widget* chip(const std::string& text, std::optional<char32_t> icon, Color colour,
                  double textSize, int weight) {
  auto* s = Gtk::make_managed<Surface>(Gtk::ORIENTATION_HORIZONTAL, 4);
  s->set_name("question-chip");
  s->setPadding(EdgeInsets::symmetric(8, 3));
  s->setPainter([colour](cairo_t* cr, double w, double h) {
    paintBox(cr, w, h, h / 2, colour.withOpacity(0.10), colour.withOpacity(0.30), 1);
  });
  if (icon) {
    auto* g = Gtk::make_managed<GlyphIcon>(*icon, textSize, colour);
    g->set_size_request(static_cast<int>(textSize), static_cast<int>(textSize));
    g->set_valign(Gtk::ALIGN_CENTER);
    s->box().pack_start(*g, Gtk::PACK_SHRINK);
  }
  auto* l = label(text, {textSize, weight, colour});
  l->set_tooltip_text(text);
  s->box().pack_start(*l, Gtk::PACK_SHRINK);
  s->set_halign(Gtk::ALIGN_START);
  return s;
}

ChipFlow* chipFlow(int gap) {
  auto* flow = Gtk::make_managed<ChipFlow>(gap);
  flow->set_valign(Gtk::ALIGN_START);
  return flow;
}

void addToFlow(ChipFlow& flow, Gtk::Widget& child) {
  child.set_valign(Gtk::ALIGN_CENTER);
  flow.add(child);
}

ChipFlow::ChipFlow(int gap, bool alignEnd) : gap_(gap), alignEnd_(alignEnd) {
  set_has_window(false);
  set_redraw_on_allocate(false);
  set_can_focus(false);
}

Gtk::SizeRequestMode ChipFlow::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void ChipFlow::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  int shown = 0;
  for (auto* c : children_) {
    if (!c->get_visible()) continue;
    int m = 0, n = 0;
    c->get_preferred_width(m, n);
    minimum = std::max(minimum, m);
    natural += n + (shown++ ? gap_ : 0);
  }
}

int ChipFlow::layout(int width,
                     const std::function<void(Gtk::Widget&, const Gtk::Allocation&)>& place) const {
  int x = 0, y = 0, lineHeight = 0;
  bool lineEmpty = true;
  struct Placed {
    Gtk::Widget* w;
    int x, width, height;
  };
  std::vector<Placed> line;
  auto flush = [&] {
    const int shift = alignEnd_ ? std::max(0, width - x) : 0;
    for (const auto& p : line)
      if (place)
        place(*p.w,
              Gtk::Allocation(p.x + shift, y + (lineHeight - p.height) / 2, p.width, p.height));
    line.clear();
  };
  for (auto* c : children_) {
    if (!c->get_visible()) continue;
    int m = 0, n = 0;
    c->get_preferred_width(m, n);
    const int w = std::min(n, std::max(width, 1));
    if (!lineEmpty && x + gap_ + w > width) {
      flush();
      y += lineHeight + gap_;
      x = 0;
      lineHeight = 0;
      lineEmpty = true;
    }
    if (!lineEmpty) x += gap_;
    int hm = 0, hn = 0;
    c->get_preferred_height_for_width(w, hm, hn);
    line.push_back({c, x, w, hn});
    lineHeight = std::max(lineHeight, hn);
    x += w;
    lineEmpty = false;
  }
  flush();
  return lineEmpty && y == 0 ? 0 : y + lineHeight;
}

void ChipFlow::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  minimum = natural = layout(width, {});
}

void ChipFlow::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int m = 0, n = 0;
  get_preferred_width_vfunc(m, n);
  get_preferred_height_for_width_vfunc(std::max(n, 1), minimum, natural);
}

void ChipFlow::on_size_allocate(Gtk::Allocation& a) {
  set_allocation(a);
  layout(a.get_width(), [&a](Gtk::Widget& w, const Gtk::Allocation& box) {
    Gtk::Allocation c(a.get_x() + box.get_x(), a.get_y() + box.get_y(), box.get_width(),
                      box.get_height());
    w.size_allocate(c);
  });
}

void paintBox(cairo_t* cr, double w, double h, double radius, Color fill,
              std::optional<Color> border, double borderWidth, std::optional<Color> shadow,
              double shadowBlur, double shadowDy) {
  if (shadow) {
    BoxShadow s{*shadow, shadowBlur, 0, shadowDy, 0};
    canvas::boxShadow(cr, 0, 0, w, h, canvas::Radii::all(radius), s);
  }
  const double inset = border ? borderWidth / 2 : 0;
  canvas::roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset,
                      std::max(0.0, radius - inset));
  canvas::setColour(cr, fill);
  if (border) {
    cairo_fill_preserve(cr);
    canvas::setColour(cr, *border);
    cairo_set_line_width(cr, borderWidth);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
}

// ---- eased looks ----------------------------------------------------------------------------

namespace {

Color mixColour(Color a, Color b, double t) {
  // A side that draws nothing fades from (or to) the other side's colour, not from black.
  if (a.alpha() == 0) a = b.withAlpha(0);
  if (b.alpha() == 0) b = a.withAlpha(0);
  return Color::lerp(a, b, t);
}

// An eased number of a widget, owned by the widget (data of its object).
struct Ease {
  std::unique_ptr<WidgetTickerProvider> ticks;
  std::unique_ptr<ImplicitValue> t;
};

Ease& attachEase(Gtk::Widget& widget, const std::string& slot, std::chrono::milliseconds duration,
                 Curve curve) {
  auto* ease = new Ease;
  ease->ticks = std::make_unique<WidgetTickerProvider>(widget);
  ease->t = std::make_unique<ImplicitValue>(*ease->ticks, duration, 0.0, curve);
  // One per look of the widget: a later ease of the same look replaces it.
  const GQuark quark = g_quark_from_string(("pexaro-qcard-ease:" + slot).c_str());
  const bool first = g_object_get_qdata(G_OBJECT(widget.gobj()), quark) == nullptr;
  g_object_set_qdata_full(G_OBJECT(widget.gobj()), quark, ease,
                          [](void* p) { delete static_cast<Ease*>(p); });
  // The ticker ends with the widget, while the widget can still be told so. The handler finds
  // the slot's ease of the moment (an earlier one may be gone).
  if (first)
    g_signal_connect(widget.gobj(), "destroy", G_CALLBACK(+[](GtkWidget* w, gpointer data) {
                       auto q = static_cast<GQuark>(GPOINTER_TO_UINT(data));
                       if (auto* e = static_cast<Ease*>(g_object_get_qdata(G_OBJECT(w), q))) {
                         e->t.reset();
                         e->ticks.reset();
                       }
                     }),
                     GUINT_TO_POINTER(quark));
  return *ease;
}

}  // namespace

BoxLook mixLooks(const BoxLook& a, const BoxLook& b, double t) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  BoxLook m;
  m.fill = mixColour(a.fill, b.fill, t);
  m.border = mixColour(a.border, b.border, t);
  m.borderWidth = a.borderWidth + (b.borderWidth - a.borderWidth) * t;
  m.shadow = mixColour(a.shadow, b.shadow, t);
  m.ink = mixColour(a.ink, b.ink, t);
  return m;
}

struct LookMemory::State {
  std::unordered_map<std::string, BoxLook> boxes;
  std::unordered_map<std::string, double> values;
  bool quiet = false;
  sigc::connection wake;
  ~State() { wake.disconnect(); }
};

LookMemory::LookMemory() : state_(std::make_shared<State>()) {}

std::optional<BoxLook> LookMemory::box(const std::string& key) const {
  auto it = state_->boxes.find(key);
  if (state_->quiet || it == state_->boxes.end()) return std::nullopt;
  return it->second;
}

void LookMemory::rememberBox(const std::string& key, const BoxLook& look) const {
  state_->boxes[key] = look;
}

std::optional<double> LookMemory::value(const std::string& key) const {
  auto it = state_->values.find(key);
  if (state_->quiet || it == state_->values.end()) return std::nullopt;
  return it->second;
}

void LookMemory::rememberValue(const std::string& key, double value) const {
  state_->values[key] = value;
}

void LookMemory::forget() const {
  state_->boxes.clear();
  state_->values.clear();
}

void LookMemory::showAtOnceThisTurn() const {
  forget();
  state_->quiet = true;
  state_->wake.disconnect();
  State* state = state_.get();
  state_->wake = beforeNextFrame([state] { state->quiet = false; });
}

namespace {
// Shows the look `memory` last held under `key` (else `to`) and eases it to `to`, remembering each
// step, so that the next build takes over from wherever this one got.
template <class Look, class Mix, class Remember>
void easeFromMemory(Gtk::Widget& widget, const std::string& slot, const Look& from, const Look& to,
                    std::chrono::milliseconds duration, Curve curve, Mix mix, Remember remember,
                    std::function<void(const Look&)> step) {
  remember(from);
  step(from);
  if (from == to) return;
  Ease& ease = attachEase(widget, slot, duration, curve);
  ImplicitValue* t = ease.t.get();
  t->signalValue().connect([t, from, to, mix, remember, step] {
    const Look now = mix(from, to, t->value());
    remember(now);
    step(now);
  });
  t->setTarget(1);
}
}  // namespace

void easeRememberedBox(Gtk::Widget& widget, const LookMemory& memory, const std::string& key,
                       BoxLook look, std::chrono::milliseconds duration, Curve curve,
                       std::function<void(const BoxLook&)> step) {
  easeFromMemory<BoxLook>(
      widget, "box:" + key, memory.box(key).value_or(look), look, duration, curve, mixLooks,
      [memory, key](const BoxLook& now) { memory.rememberBox(key, now); }, std::move(step));
}

void easeRemembered(Gtk::Widget& widget, const LookMemory& memory, const std::string& key,
                    double target, std::chrono::milliseconds duration, Curve curve,
                    std::function<void(double)> step) {
  easeFromMemory<double>(
      widget, "value:" + key, memory.value(key).value_or(target), target, duration, curve,
      [](double a, double b, double t) { return a + (b - a) * t; },
      [memory, key](double now) { memory.rememberValue(key, now); },
      [step = std::move(step)](const double& now) { step(now); });
}

void paintEasedBox(Surface& surface, const LookMemory& memory, const std::string& key, BoxLook look,
                   double radius, std::chrono::milliseconds duration, Curve curve,
                   double shadowBlur, double shadowDy) {
  auto shown = std::make_shared<BoxLook>(look);
  surface.setPainter([shown, radius, shadowBlur, shadowDy](cairo_t* cr, double w, double h) {
    const BoxLook& l = *shown;
    paintBox(
        cr, w, h, radius, l.fill,
        l.border.alpha() > 0 && l.borderWidth > 0 ? std::optional<Color>(l.border) : std::nullopt,
        l.borderWidth, l.shadow.alpha() > 0 ? std::optional<Color>(l.shadow) : std::nullopt,
        shadowBlur, shadowDy);
  });
  GtkWidget* w = GTK_WIDGET(surface.gobj());
  easeRememberedBox(surface, memory, key, look, duration, curve, [shown, w](const BoxLook& now) {
    *shown = now;
    gtk_widget_queue_draw(w);
  });
}

LetterBadge::LetterBadge(std::string letter, double diameter, double letterSize)
    : letter_(std::move(letter)), diameter_(diameter), letterSize_(letterSize) {
  set_name("question-letter-badge");
  set_has_window(false);
  const int box = static_cast<int>(std::ceil(diameter_));
  set_size_request(box, box);
  set_valign(Gtk::ALIGN_CENTER);
  set_halign(Gtk::ALIGN_START);
}

void LetterBadge::setLook(bool highlighted, Color accent, Color idleFill, Color idleBorder) {
  highlighted_ = highlighted;
  accent_ = accent;
  idleFill_ = idleFill;
  idleBorder_ = idleBorder;
  shown_ = targetLook();
  queue_draw();
}

void LetterBadge::easeLook(bool highlighted, Color accent, Color idleFill, Color idleBorder,
                           const LookMemory& memory, const std::string& key,
                           std::chrono::milliseconds duration) {
  setLook(highlighted, accent, idleFill, idleBorder);
  easeRememberedBox(*this, memory, key, targetLook(), duration, curves::easeOut,
                    [this](const BoxLook& now) {
                      shown_ = now;
                      queue_draw();
                    });
}

BoxLook LetterBadge::targetLook() const {
  BoxLook l;
  if (highlighted_) {
    l.fill = accent_;
    l.ink = kWhite;
  } else {
    l.fill = idleFill_;
    l.border = idleBorder_;
    l.borderWidth = 1.5;
    l.ink = accent_;
  }
  return l;
}

void LetterBadge::paintLook(cairo_t* c, const BoxLook& look, int w, int h) {
  const double r = diameter_ / 2, cx = w / 2.0, cy = h / 2.0;
  const bool ring = look.border.alpha() > 0 && look.borderWidth > 0;
  cairo_new_path(c);
  cairo_arc(c, cx, cy, r - (ring ? look.borderWidth / 2 : 0), 0, 2 * M_PI);
  canvas::setColour(c, look.fill);
  if (ring) {
    cairo_fill_preserve(c);
    canvas::setColour(c, look.border);
    cairo_set_line_width(c, look.borderWidth);
    cairo_stroke(c);
  } else {
    cairo_fill(c);
  }
  auto layout = create_pango_layout(letter_);
  Pango::FontDescription desc("Poppins Bold");
  desc.set_weight(Pango::WEIGHT_BOLD);
  desc.set_absolute_size(letterSize_ * PANGO_SCALE);
  layout->set_font_description(desc);
  int lw = 0, lh = 0;
  layout->get_pixel_size(lw, lh);
  canvas::setColour(c, look.ink);
  cairo_move_to(c, cx - lw / 2.0, cy - lh / 2.0);
  pango_cairo_show_layout(c, layout->gobj());
}

bool LetterBadge::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const int w = get_allocated_width(), h = get_allocated_height();
  const BoxLook target = targetLook();
  // Mid-change the mix is painted directly; the settled looks are the few every card shares.
  if (!(shown_ == target)) {
    paintLook(cr->cobj(), shown_, w, h);
    return true;
  }
  // Every card shows the same few badges: each look is laid out and painted once.
  const std::string key = "letter-badge:" + letter_ + ':' + std::to_string(diameter_) + ':' +
                          std::to_string(letterSize_) + (highlighted_ ? ":on:" : ":off:") +
                          std::to_string(accent_.argb()) + ':' + std::to_string(idleFill_.argb()) +
                          ':' + std::to_string(idleBorder_.argb());
  paintcache::paintImage(cr->cobj(), key, 0, 0, w, h, get_scale_factor(),
                         [&](cairo_t* c) { paintLook(c, target, w, h); });
  return true;
}

StatusIcon::StatusIcon(StatusGlyph glyph, double size, Color colour)
    : glyph_(glyph), size_(size), colour_(colour) {
  set_has_window(false);
  set_name(glyph == StatusGlyph::check   ? "question-status-check"
           : glyph == StatusGlyph::cross ? "question-status-cross"
                                         : "question-status-radio");
  const int box = static_cast<int>(std::ceil(size));
  set_size_request(box, box);
  set_valign(Gtk::ALIGN_CENTER);
}

bool StatusIcon::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  const double cx = get_allocated_width() / 2.0, cy = get_allocated_height() / 2.0;
  const double r = size_ / 2 - 1;
  cairo_new_path(c);
  canvas::setColour(c, colour_);
  if (glyph_ == StatusGlyph::radio) {
    cairo_set_line_width(c, 2);
    cairo_arc(c, cx, cy, r - 0.5, 0, 2 * M_PI);
    cairo_stroke(c);
    cairo_arc(c, cx, cy, r * 0.5, 0, 2 * M_PI);
    cairo_fill(c);
    return true;
  }
  cairo_arc(c, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(c);
  canvas::setColour(c, kWhite);
  cairo_set_line_width(c, std::max(1.6, size_ * 0.11));
  cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
  const double k = r * 0.42;
  if (glyph_ == StatusGlyph::check) {
    cairo_move_to(c, cx - k, cy + 0.05 * r);
    cairo_line_to(c, cx - 0.15 * r, cy + k * 0.85);
    cairo_line_to(c, cx + k, cy - k * 0.7);
  } else {
    cairo_move_to(c, cx - k * 0.8, cy - k * 0.8);
    cairo_line_to(c, cx + k * 0.8, cy + k * 0.8);
    cairo_move_to(c, cx + k * 0.8, cy - k * 0.8);
    cairo_line_to(c, cx - k * 0.8, cy + k * 0.8);
  }
  cairo_stroke(c);
  return true;
}

namespace {
// A frame built for a new theme eases from the one it replaces, over 280 ms.
void easeFrame(Surface& frame, const LookMemory* memory, const std::shared_ptr<BoxLook>& shown) {
  if (!memory) return;
  GtkWidget* w = GTK_WIDGET(frame.gobj());
  easeRememberedBox(frame, *memory, "card-frame", *shown, std::chrono::milliseconds(280),
                    curves::easeInOut, [shown, w](const BoxLook& now) {
                      *shown = now;
                      gtk_widget_queue_draw(w);
                    });
}
}  // namespace

Surface* cardFrame(const QuestionsDisplayNotifier& display, Color accent,
                   const LookMemory* memory) {
  const Palette p = paletteOf(display);
  // The frame's fill and border as shown now: mid-way through a theme change, the mix.
  auto shown = std::make_shared<BoxLook>(BoxLook{p.card, p.border, 1});
  auto* frame = Gtk::make_managed<Surface>(Gtk::ORIENTATION_VERTICAL, 0);
  frame->set_name("question-card-frame");
  // Long lists scroll over these cards: a scroll blits the card instead of painting it anew.
  frame->setRasterCached(true);
  if (display.isSimple()) {
    frame->setPadding(EdgeInsets::all(20));
    shown->border = p.subtleBorder;
    frame->setPainter([shown](cairo_t* cr, double w, double h) {
      canvas::setColour(cr, shown->fill);
      cairo_rectangle(cr, 0, 0, w, h);
      cairo_fill(cr);
      canvas::setColour(cr, shown->border);
      cairo_rectangle(cr, 0, h - 1, w, 1);
      cairo_fill(cr);
    });
    easeFrame(*frame, memory, shown);
    return frame;
  }
  frame->set_margin_start(16);
  frame->set_margin_end(16);
  frame->set_margin_top(8);
  frame->set_margin_bottom(8);
  frame->setPadding(EdgeInsets{18, 22, 18, 18});
  frame->setShadowClip(24);
  const auto shadows = display.cardShadow();
  frame->setPainter([shown, shadows, accent](cairo_t* cr, double w, double h) {
    const Color card = shown->fill;
    canvas::boxShadows(cr, 0, 0, w, h, canvas::Radii::all(16), shadows);
    canvas::roundedRect(cr, 0, 0, w, h, 16);
    canvas::setColour(cr, card);
    cairo_fill(cr);
    cairo_save(cr);
    canvas::roundedRect(cr, 0, 0, w, h, 16);
    cairo_clip(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    const Color end = Color::lerp(card, accent, 0.40);
    cairo_pattern_add_color_stop_rgb(g, 0, accent.redF(), accent.greenF(), accent.blueF());
    cairo_pattern_add_color_stop_rgb(g, 1, end.redF(), end.greenF(), end.blueF());
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, w, 4);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    canvas::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 15.5);
    canvas::setColour(cr, shown->border);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
  easeFrame(*frame, memory, shown);
  return frame;
}

Gtk::Widget* figuresHeading(std::size_t count) {
  return sectionHeading(
      count == 1 ? std::string("Figura") : "Figuras (" + std::to_string(count) + ")", kGold,
      palette::kSecondaryText);
}

CellGrid::CellGrid(Shaper shaper) : shaper_(std::move(shaper)) {
  set_has_window(false);
  set_redraw_on_allocate(false);
}

CellGrid::~CellGrid() {
  for (auto* c : std::vector<Gtk::Widget*>(children_)) c->unparent();
}

void CellGrid::append(Gtk::Widget& child) {
  add(child);
}

GridShape CellGrid::shapeFor(int width) const {
  GridShape s = shaper_(std::max(1, width), static_cast<int>(children_.size()));
  s.columns = std::max(1, s.columns);
  return s;
}

void CellGrid::on_add(Gtk::Widget* child) {
  children_.push_back(child);
  child->set_parent(*this);
  queue_resize();
}

void CellGrid::on_remove(Gtk::Widget* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  child->unparent();
  children_.erase(it);
  queue_resize();
}

GType CellGrid::child_type_vfunc() const {
  return Gtk::Widget::get_type();
}

void CellGrid::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
  for (auto* c : std::vector<Gtk::Widget*>(children_)) callback(c->gobj(), data);
}

Gtk::SizeRequestMode CellGrid::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void CellGrid::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 0;
  natural = 0;
  for (auto* c : children_) {
    int m = 0, n = 0;
    c->get_preferred_width(m, n);
    natural = std::max(natural, n);
  }
  minimum = std::min(natural, 120);
}

CellGrid::Layout CellGrid::layoutFor(int width) const {
  Layout l;
  l.shape = shapeFor(width);
  const int cols = l.shape.columns;
  l.cell = l.shape.cellWidth > 0 ? std::min<double>(l.shape.cellWidth, width)
                                 : (width - (cols - 1) * l.shape.gap) / cols;
  l.cell = std::max(1.0, l.cell);
  for (size_t i = 0; i < children_.size(); i += cols) {
    int h = 0;
    for (size_t j = i; j < std::min(children_.size(), i + cols); ++j) {
      if (!children_[j]->get_visible()) continue;
      int m = 0, n = 0;
      children_[j]->get_preferred_height_for_width(static_cast<int>(l.cell), m, n);
      h = std::max(h, n);
    }
    l.rowHeights.push_back(h);
  }
  return l;
}

void CellGrid::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  Layout l = layoutFor(width);
  double h = 0;
  for (size_t r = 0; r < l.rowHeights.size(); ++r) h += l.rowHeights[r] + (r ? l.shape.gap : 0);
  minimum = natural = static_cast<int>(std::ceil(h));
}

void CellGrid::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int m = 0, n = 0;
  get_preferred_width_vfunc(m, n);
  get_preferred_height_for_width_vfunc(std::max(n, 1), minimum, natural);
}

void CellGrid::on_size_allocate(Gtk::Allocation& a) {
  set_allocation(a);
  Layout l = layoutFor(a.get_width());
  lastColumns_ = l.shape.columns;
  const int cols = l.shape.columns;
  double y = a.get_y();
  double left = a.get_x();
  if (l.shape.center && (cols == 1 || children_.size() == 1)) left += (a.get_width() - l.cell) / 2;
  for (size_t r = 0; r < l.rowHeights.size(); ++r) {
    double x = left;
    for (size_t j = r * cols; j < std::min(children_.size(), (r + 1) * cols); ++j) {
      Gtk::Allocation c(static_cast<int>(std::round(x)), static_cast<int>(std::round(y)),
                        static_cast<int>(l.cell), l.rowHeights[r]);
      children_[j]->size_allocate(c);
      x += l.cell + l.shape.gap;
    }
    y += l.rowHeights[r] + l.shape.gap;
  }
}

// ---- answer tiles ---------------------------------------------------------------------------

namespace {

// Lives as long as its tile (data of the tile's object).
struct TileInput {
  TileTaps taps;
  Surface* tile = nullptr;
  Glib::RefPtr<Gtk::GestureMultiPress> press;
  sigc::connection longPress, pending;
  bool held = false;
  // The press shrinks the tile to 97 % and lets it back (over the taps' press duration).
  std::unique_ptr<WidgetTickerProvider> ticks;
  std::unique_ptr<ImplicitValue> scale;
  void pressTo(double target) {
    if (scale) scale->setTarget(target);
  }
  ~TileInput() {
    longPress.disconnect();
    pending.disconnect();
  }
  // Runs `action` once the event that asked for it is over.
  void later(std::function<void()> action) {
    pending.disconnect();
    // As soon as the event is over, ahead of frames and layout.
    pending = Glib::signal_idle().connect(
        [action = std::move(action)] {
          auto run = action;  // the tile, and this, may go away inside
          run();
          return false;
        },
        Glib::PRIORITY_DEFAULT);
  }
  void release() {
    longPress.disconnect();
    if (!held) return;
    held = false;
    if (taps.pressFeedback) pressTo(1.0);
  }
};

constexpr const char* kTileInputKey = "pexaro-answer-tile-input";

bool within(Gtk::Widget& w, double x, double y) {
  return x >= 0 && y >= 0 && x < w.get_allocated_width() && y < w.get_allocated_height();
}

// Whether (x, y) of `from` falls on a control inside it that answers the pointer itself.
bool controlAt(Gtk::Widget& from, double x, double y) {
  bool found = false;
  if (!GTK_IS_CONTAINER(from.gobj())) return false;
  std::tuple<Gtk::Widget*, double, double, bool*> ctx{&from, x, y, &found};
  gtk_container_forall(
      GTK_CONTAINER(from.gobj()),
      [](GtkWidget* c, gpointer data) {
        auto* ctx = static_cast<std::tuple<Gtk::Widget*, double, double, bool*>*>(data);
        auto& [parent, px, py, hit] = *ctx;
        if (*hit || !gtk_widget_get_mapped(c) || !gtk_widget_get_child_visible(c)) return;
        int cx = 0, cy = 0;
        if (!gtk_widget_translate_coordinates(parent->gobj(), c, static_cast<int>(px),
                                              static_cast<int>(py), &cx, &cy))
          return;
        Gtk::Widget* child = Glib::wrap(c);
        if (!within(*child, cx, cy)) return;
        if (auto* s = dynamic_cast<Surface*>(child); s && s->tappable()) {
          *hit = true;
        } else if (dynamic_cast<Gtk::Button*>(child)) {
          *hit = true;
        } else if (auto* z = dynamic_cast<ZoomableImage*>(child); z && z->showsBadge()) {
          *hit = true;
        } else if (auto* para = dynamic_cast<RichParagraph*>(child);
                   para && para->linkAt(cx, cy) >= 0) {
          *hit = true;
        } else if (GTK_IS_CONTAINER(c)) {
          *hit = controlAt(*child, cx, cy);
        }
      },
      &ctx);
  return found;
}

// The tile is one Tab stop and one target: its text is read, not selected. A part drawn in a
// window of its own (the letter, a formula, a figure) would pass a press on to the window
// around the list, past the tile: it hears presses, so they reach the tile first.
void quietText(Gtk::Widget& w) {
  if (auto* para = dynamic_cast<RichParagraph*>(&w)) {
    para->setSelectable(false);
    para->set_can_focus(false);
  }
  if (!dropIdleWindow(w) && w.get_has_window())
    w.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  if (auto* c = dynamic_cast<Gtk::Container*>(&w))
    c->forall([](Gtk::Widget& child) { quietText(child); });
}

// The tile's own input window on top of the windows around it (a card's input window made
// before the tiles may lie over them), with its content's windows kept above it in their order:
// a press anywhere on the tile reaches the tile or something inside it.
void raiseTile(Gtk::Widget& tile) {
  GdkWindow* parent = gtk_widget_get_window(tile.gobj());
  if (!parent || !tile.get_realized()) return;
  // The parent window holds the windows of every row of a long list: the tile's own are looked
  // for first, and most tiles (windowless) have none.
  std::vector<GdkWindow*> own, inside;
  for (GList* l = gdk_window_peek_children(parent); l; l = l->next) {
    gpointer owner = nullptr;
    gdk_window_get_user_data(GDK_WINDOW(l->data), &owner);
    if (owner == tile.gobj()) own.push_back(GDK_WINDOW(l->data));
  }
  if (own.empty()) return;
  for (GList* l = gdk_window_peek_children(parent); l; l = l->next) {
    auto* w = GDK_WINDOW(l->data);
    gpointer owner = nullptr;
    gdk_window_get_user_data(w, &owner);
    if (owner && owner != tile.gobj() && GTK_IS_WIDGET(owner) &&
        gtk_widget_is_ancestor(GTK_WIDGET(owner), tile.gobj()))
      inside.push_back(w);
  }
  // Nothing else above it where it lies: already right (raising repaints).
  GdkRectangle mine{0, 0, gdk_window_get_width(own.front()), gdk_window_get_height(own.front())};
  gdk_window_get_position(own.front(), &mine.x, &mine.y);
  bool covered = false;
  for (GList* l = gdk_window_peek_children(parent); l && l->data != own.front(); l = l->next) {
    auto* w = GDK_WINDOW(l->data);
    if (std::find(inside.begin(), inside.end(), w) != inside.end() || !gdk_window_is_visible(w))
      continue;
    GdkRectangle r{0, 0, gdk_window_get_width(w), gdk_window_get_height(w)};
    gdk_window_get_position(w, &r.x, &r.y);
    covered = covered || gdk_rectangle_intersect(&mine, &r, nullptr);
  }
  if (!covered) return;
  // Listed topmost first: raised bottom first, so the order among them stays.
  for (auto it = own.rbegin(); it != own.rend(); ++it) gdk_window_raise(*it);
  for (auto it = inside.rbegin(); it != inside.rend(); ++it) gdk_window_raise(*it);
}

}  // namespace

bool dropIdleWindow(Gtk::Widget& widget) {
  constexpr int kInput = GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                         GDK_BUTTON_MOTION_MASK | GDK_BUTTON1_MOTION_MASK | GDK_ENTER_NOTIFY_MASK |
                         GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK |
                         GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_TOUCH_MASK;
  GtkWidget* w = widget.gobj();
  if (!GTK_IS_DRAWING_AREA(w) || gtk_widget_get_realized(w) || !gtk_widget_get_has_window(w) ||
      (gtk_widget_get_events(w) & kInput) != 0)
    return false;
  gtk_widget_set_has_window(w, FALSE);
  return true;
}

void dropIdleWindows(Gtk::Widget& root) {
  dropIdleWindow(root);
  if (auto* c = dynamic_cast<Gtk::Container*>(&root))
    c->forall([](Gtk::Widget& child) { dropIdleWindows(child); });
}

void wireAnswerTile(Surface& tile, TileTaps taps) {
  auto* input = new TileInput;
  input->taps = std::move(taps);
  input->tile = &tile;
  // Keys (Enter, Space) still press the tile through the surface itself.
  if (input->taps.onTap) tile.setOnTap(input->taps.onTap);
  tile.set_data(kTileInputKey, input, [](void* p) { delete static_cast<TileInput*>(p); });
  if (input->taps.pressFeedback) {
    input->ticks = std::make_unique<WidgetTickerProvider>(tile);
    input->scale = std::make_unique<ImplicitValue>(*input->ticks, input->taps.pressDuration, 1.0,
                                                   curves::easeInOut);
    input->scale->signalValue().connect(
        [input] { input->tile->setDrawTransform(input->scale->value()); });
    // The animation ends with the tile, while the tile can still be told so.
    g_signal_connect(tile.gobj(), "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                       auto* in = static_cast<TileInput*>(data);
                       in->scale.reset();
                       in->ticks.reset();
                     }),
                     input);
  }
  input->press = Gtk::GestureMultiPress::create(tile);
  input->press->set_button(0);
  // Ahead of the text's own handlers, which would take the press for a selection.
  input->press->set_propagation_phase(Gtk::PHASE_CAPTURE);
  input->press->signal_pressed().connect([input](int, double x, double y) {
    Surface& t = *input->tile;
    const unsigned button = input->press->get_current_button();
    if ((button != 1 && button != 3) || controlAt(t, x, y)) {
      input->press->set_state(Gtk::EVENT_SEQUENCE_DENIED);
      return;
    }
    input->press->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
    if (button == 3) {
      if (input->taps.onStrike) input->later(input->taps.onStrike);
      return;
    }
    if (!input->taps.onTap && !input->taps.onStrike) return;
    input->held = true;
    if (input->taps.pressFeedback) input->pressTo(0.97);
    if (input->taps.onStrike) {
      int ms = 500;
      if (auto settings = Gtk::Settings::get_for_screen(t.get_screen()))
        settings->get_property("gtk-long-press-time", ms);
      input->longPress = Glib::signal_timeout().connect(
          [input] {
            input->release();
            input->later(input->taps.onStrike);
            return false;
          },
          static_cast<unsigned>(std::max(ms, 1)));
    }
  });
  input->press->signal_released().connect([input](int, double x, double y) {
    const bool tapped = input->held && within(*input->tile, x, y);
    input->release();
    if (tapped && input->taps.onTap) input->later(input->taps.onTap);
  });
  input->press->signal_cancel().connect([input](GdkEventSequence*) { input->release(); });
  // Again whenever the content may have grown (figures and formulas come in later).
  tile.signal_map().connect([&tile] {
    quietText(tile);
    raiseTile(tile);
  });
  tile.signal_size_allocate().connect([&tile](Gtk::Allocation&) {
    quietText(tile);
    raiseTile(tile);
  });
  quietText(tile);
}

}  // namespace pexaro::qcard
