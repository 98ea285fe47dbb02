#include "zeph_latex_view/math_view.h"

#include <gtkmm.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "math_accessible.h"
#include "zeph_latex/font/math_font.h"
#include "zeph_latex/layout/engine.h"
#include "zeph_latex/parser/parse_latex.h"
#include "zeph_latex_view/math_cache.h"
#include "zeph_latex_view/math_painter.h"
#include "zeph_latex_view/render_math.h"

namespace zeph::latex {

namespace {
std::u16string utf16(const std::string& s) {
  gunichar2* u =
      g_utf8_to_utf16(s.c_str(), static_cast<glong>(s.size()), nullptr, nullptr, nullptr);
  std::u16string out = u ? reinterpret_cast<const char16_t*>(u) : u"";
  g_free(u);
  return out;
}
void heightAndBaselineThunk(GtkWidget* w, gint, gint* minimum, gint* natural, gint* minimumBaseline,
                            gint* naturalBaseline) {
  auto* self = dynamic_cast<MathView*>(Glib::wrap(w));
  int a = 0, b = 0, c = -1, d = -1;
  if (self) self->heightAndBaseline(a, b, c, d);
  if (minimum) *minimum = a;
  if (natural) *natural = b;
  if (minimumBaseline) *minimumBaseline = c;
  if (naturalBaseline) *naturalBaseline = d;
}
}  // namespace

MathView::MathView(const std::string& src, Style style)
    : Glib::ObjectBase("ZephMathView"), source_(src), style_(std::move(style)) {
  auto* klass = GTK_WIDGET_GET_CLASS(gobj());
  klass->get_preferred_height_and_baseline_for_width = heightAndBaselineThunk;
  gtk_widget_class_set_accessible_type(klass, mathAccessibleType());
  set_name("math-view");
  set_has_window(false);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::BUTTON1_MOTION_MASK);
  set_valign(Gtk::ALIGN_BASELINE);
  compute();
}

MathView::~MathView() = default;

void MathView::setSource(const std::string& src) {
  if (src == source_) return;
  source_ = src;
  compute();
}

void MathView::setStyle(const Style& s) {
  bool reparse = !(s.options == style_.options) || !(s.textFonts == style_.textFonts) ||
                 s.displayMode != style_.displayMode || !(s.theme == style_.theme) ||
                 s.mathFont != style_.mathFont;
  style_ = s;
  if (reparse) {
    compute();
    return;
  }
  if (box_) {
    box_->setFontSize(style_.fontSize);
    box_->setColor(style_.highContrast ? style_.color | 0xFF000000u : style_.color);
    box_->setBold(style_.bold);
  }
  queue_draw();
}

void MathView::compute() {
  result_ = MathCache::parse(utf16(source_), style_.options);
  prepared_.reset();
  box_.reset();
  build();
  queue_resize();
}

void MathView::build() {
  if (result_->hasErrors()) return;
  auto& painter = MathCache::painterFor(style_.textFonts);
  MathPainter::preloadFont(style_.mathFont ? *style_.mathFont : MathFont::latinModern());
  auto options = style_.theme.apply().copyWith(style_.displayMode);
  if (!prepared_)
    prepared_ = MathCache::prepared(result_, options, style_.textFonts, style_.mathFont);
  const MathLayout* layout = nullptr;
  try {
    layout = &prepared_->layoutAt();
  } catch (const std::exception&) {
    return;  // shown as source; a later draw tries again
  }
  std::shared_ptr<const MathLayout> shared(prepared_, layout);
  RenderMath::Args a;
  a.layout = shared;
  a.result = result_;
  a.fontSize = style_.fontSize;
  a.color = style_.highContrast ? style_.color | 0xFF000000u : style_.color;
  a.painter = &painter;
  a.bold = style_.bold;
  a.classStyles = style_.theme.resolvedClassStyles();
  box_ = std::make_unique<RenderMath>(std::move(a));
  box_->onRelayout = [this] { queue_resize(); };
  box_->onRepaint = [this] { queue_draw(); };
  box_->onSemantics = [this] { updateAccessible(); };
  if (get_realized()) box_->attach();
  updateAccessible();
}

std::string MathView::spokenLabel() {
  return box_ ? box_->label() : source_;
}

std::vector<std::shared_ptr<SemanticsNode>> MathView::semanticsTree() {
  if (!box_) return {};
  return box_->assembleSemantics();
}

void MathView::updateAccessible() {
  auto acc = get_accessible();
  if (!acc) return;
  acc->set_name(spokenLabel());
  acc->set_role(Atk::ROLE_TEXT);
  invalidateMathAccessible(acc->gobj());
}

double MathView::paintOffsetY() const {
  // Inline formulas are placed by their baseline; keep the ink on the allocated baseline.
  const int b = get_allocated_baseline();
  return box_ && b >= 0 ? b - std::ceil(box_->ascent()) : 0;
}

int MathView::baseline() const {
  if (!box_) return -1;
  return static_cast<int>(std::ceil(box_->ascent()));
}

Gtk::SizeRequestMode MathView::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_CONSTANT_SIZE;
}

namespace {
// The error form: the source as plain text.
Glib::RefPtr<Pango::Layout> errorLayout(const Gtk::Widget& w, const std::string& src, double size) {
  auto l = const_cast<Gtk::Widget&>(w).create_pango_layout(src);
  Pango::FontDescription d;
  d.set_family("monospace");
  d.set_absolute_size(size * 0.9 * PANGO_SCALE);
  l->set_font_description(d);
  return l;
}
}  // namespace

void MathView::get_preferred_width_vfunc(int& minimum, int& natural) const {
  if (box_) {
    minimum = natural = static_cast<int>(std::ceil(box_->naturalWidth()));
  } else {
    int w, h;
    errorLayout(*this, source_, style_.fontSize)->get_pixel_size(w, h);
    minimum = natural = w;
  }
}

void MathView::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int mb, nb;
  heightAndBaseline(minimum, natural, mb, nb);
}

void MathView::heightAndBaseline(int& minimum, int& natural, int& minimumBaseline,
                                 int& naturalBaseline) const {
  if (box_) {
    int a = static_cast<int>(std::ceil(box_->ascent()));
    int d = static_cast<int>(std::ceil(box_->descent()));
    minimum = natural = a + d;
    minimumBaseline = naturalBaseline = a;
  } else {
    auto l = errorLayout(*this, source_, style_.fontSize);
    int w, h;
    l->get_pixel_size(w, h);
    minimum = natural = h;
    minimumBaseline = naturalBaseline = PANGO_PIXELS(l->get_baseline());
  }
}

void MathView::on_size_allocate(Gtk::Allocation& a) {
  Gtk::DrawingArea::on_size_allocate(a);
  if (eventWindow_)
    gdk_window_move_resize(eventWindow_, a.get_x(), a.get_y(), a.get_width(), a.get_height());
  if (box_) box_->performLayout(a.get_width(), a.get_height());
}

bool MathView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!box_ && !result_->hasErrors()) {
    build();  // the last layout failed: try again
    if (box_) queue_resize();
  }
  if (box_) {
    box_->setDevicePixelRatio(get_scale_factor());
    const double dy = paintOffsetY();
    if (box_->width() != get_allocated_width())
      box_->performLayout(get_allocated_width(), get_allocated_height());
    box_->paint(cr->cobj(), 0, dy);
    return true;
  }
  auto c = style_.errorColor;
  cr->set_source_rgba(((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0,
                      ((c >> 24) & 255) / 255.0);
  auto l = errorLayout(*this, source_, style_.fontSize);
  cr->move_to(0, 0);
  l->show_in_cairo_context(cr);
  return true;
}

void MathView::on_realize() {
  Gtk::DrawingArea::on_realize();
  GdkWindowAttr attr{};
  const Gtk::Allocation a = get_allocation();
  attr.x = a.get_x();
  attr.y = a.get_y();
  attr.width = a.get_width();
  attr.height = a.get_height();
  attr.window_type = GDK_WINDOW_CHILD;
  attr.wclass = GDK_INPUT_ONLY;
  attr.event_mask = gtk_widget_get_events(GTK_WIDGET(gobj())) | GDK_BUTTON_PRESS_MASK |
                    GDK_BUTTON_RELEASE_MASK | GDK_BUTTON1_MOTION_MASK;
  eventWindow_ =
      gdk_window_new(gtk_widget_get_parent_window(GTK_WIDGET(gobj())), &attr, GDK_WA_X | GDK_WA_Y);
  gtk_widget_register_window(GTK_WIDGET(gobj()), eventWindow_);
  if (box_) box_->attach();
}

void MathView::on_unrealize() {
  if (box_) box_->detach();
  if (eventWindow_) {
    gtk_widget_unregister_window(GTK_WIDGET(gobj()), eventWindow_);
    gdk_window_destroy(eventWindow_);
    eventWindow_ = nullptr;
  }
  Gtk::DrawingArea::on_unrealize();
}

void MathView::on_map() {
  Gtk::DrawingArea::on_map();
  if (eventWindow_) gdk_window_show(eventWindow_);
}

void MathView::on_unmap() {
  if (eventWindow_) gdk_window_hide(eventWindow_);
  Gtk::DrawingArea::on_unmap();
}

bool MathView::on_button_press_event(GdkEventButton* e) {
  if (!box_ || e->button != 1) return false;
  if (e->type == GDK_2BUTTON_PRESS) {
    box_->dispatchSelectionEvent({SelectionEvent::Kind::selectWord, e->x, e->y});
    return true;
  }
  box_->dispatchSelectionEvent({SelectionEvent::Kind::clear});
  box_->dispatchSelectionEvent({SelectionEvent::Kind::startEdge, e->x, e->y});
  dragging_ = true;
  return false;  // an enclosing paragraph selection may also start here
}

bool MathView::on_motion_notify_event(GdkEventMotion* e) {
  if (!box_ || !dragging_) return false;
  box_->dispatchSelectionEvent({SelectionEvent::Kind::endEdge, e->x, e->y});
  return false;
}

void MathView::selectAll() {
  if (box_) box_->dispatchSelectionEvent({SelectionEvent::Kind::selectAll});
}
void MathView::clearSelection() {
  if (box_) box_->dispatchSelectionEvent({SelectionEvent::Kind::clear});
}
std::optional<std::string> MathView::selectedContent() {
  return box_ ? box_->getSelectedContent() : std::nullopt;
}

}  // namespace zeph::latex
