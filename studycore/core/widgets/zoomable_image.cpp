#include "core/widgets/zoomable_image.h"

#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "core/motion/animation_controller.h"
#include "core/motion/frame_ticker.h"
#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/responsive_widgets.h"

namespace pexaro {

using namespace palette;

namespace {

// Inline views by hero tag, so a full-screen page can find where its picture flies from.
std::unordered_map<std::string, ZoomableImage*>& zoomHeroSources() {
  static std::unordered_map<std::string, ZoomableImage*> sources;
  return sources;
}

ZoomRect fittedWhole(double pw, double ph, double w, double h) {
  const double scale = std::min(w / pw, h / ph);
  return {(w - pw * scale) / 2, (h - ph * scale) / 2, pw * scale, ph * scale};
}

ZoomRect lerpRect(const ZoomRect& a, const ZoomRect& b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.width + (b.width - a.width) * t,
          a.height + (b.height - a.height) * t};
}

}  // namespace

ZoomableImage::ZoomableImage(std::shared_ptr<FigureSource> source, std::string url,
                             std::optional<double> maxHeight, bool zoomable,
                             std::function<void(const std::string&)> onOpen)
    : source_(std::move(source)),
      url_(std::move(url)),
      maxHeight_(maxHeight),
      zoomable_(zoomable),
      onOpen_(std::move(onOpen)) {
  set_name("zoomable-image");
  set_has_window(false);
  auto* box = Gtk::make_managed<Gtk::EventBox>();
  box->set_visible_window(false);
  spinner_ = Gtk::make_managed<ArcSpinner>(22, 2, kBrandPurple);
  spinner_->set_halign(Gtk::ALIGN_CENTER);
  spinner_->set_valign(Gtk::ALIGN_CENTER);
  box->add(*spinner_);
  add(*box);
  if (zoomable_) {
    box->add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_RELEASE_MASK);
    box->signal_enter_notify_event().connect([this, box](GdkEventCrossing*) {
      setHovered(true);
      if (auto w = box->get_window()) w->set_cursor(Gdk::Cursor::create(get_display(), "pointer"));
      return false;
    });
    box->signal_leave_notify_event().connect([this, box](GdkEventCrossing* e) {
      if (e->detail == GDK_NOTIFY_INFERIOR) return false;
      setHovered(false);
      if (auto w = box->get_window()) w->set_cursor();
      return false;
    });
    box->signal_button_release_event().connect([this](GdkEventButton* e) {
      if (e->button == 1) tap();
      return true;
    });
  }
  findAspect();
}

ZoomableImage::~ZoomableImage() {
  *alive_ = false;
  if (!heroTag_.empty()) {
    auto& sources = zoomHeroSources();
    if (auto it = sources.find(heroTag_); it != sources.end() && it->second == this)
      sources.erase(it);
  }
}

void ZoomableImage::setUrl(std::string url) {
  if (url == url_) return;
  url_ = std::move(url);
  aspect_.reset();
  failed_ = false;
  picture_.reset();
  pictureFailed_ = false;
  requestedWidth_ = 0;
  findAspect();
}

void ZoomableImage::findAspect() {
  aspect_ = source_ ? source_->knownAspect(url_) : std::nullopt;
  if (!aspect_ && source_) spawn(askAspect(url_));
  queue_resize();
}

Task<void> ZoomableImage::askAspect(std::string url) {
  auto alive = alive_;
  std::optional<double> a;
  try {
    a = co_await source_->aspectOf(url);
  } catch (const std::exception&) {
    a.reset();
  }
  // Results for an old address or a view that has gone are dropped.
  if (!*alive || url != url_) co_return;
  aspect_ = a;
  failed_ = !a;
  queue_resize();
  queue_draw();
}

Task<void> ZoomableImage::loadPicture(std::string url, int width) {
  auto alive = alive_;
  try {
    auto pixbuf = co_await source_->image(url, width);
    if (!*alive || url != url_) co_return;
    picture_ = pixbuf;
  } catch (const std::exception&) {
    if (!*alive || url != url_) co_return;
    pictureFailed_ = true;
  }
  queue_draw();
}

void ZoomableImage::setHovered(bool hovered) {
  if (!zoomable_ || hovered == hovered_) return;
  hovered_ = hovered;
  queue_draw();
}

void ZoomableImage::tap() {
  if (!zoomable_) return;
  if (failed_) {
    failed_ = false;  // retry from the aspect
    queue_draw();
    findAspect();
    return;
  }
  if (auto* top = dynamic_cast<Gtk::Window*>(get_toplevel())) top->unset_focus();
  if (onOpen_) {
    onOpen_(url_);
    return;
  }
  FullScreenZoomPage::present(*this,
                              *Gtk::make_managed<FullScreenZoomImage>(source_, url_, heroTag()));
}

const std::string& ZoomableImage::heroTag() {
  if (heroTag_.empty()) {
    // Unique for this view's life: its address while it lives.
    heroTag_ = "zoom_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "_" +
               std::to_string(std::hash<std::string>{}(url_));
    zoomHeroSources()[heroTag_] = this;
  }
  return heroTag_;
}

ZoomableImage* ZoomableImage::heroSource(const std::string& tag) {
  auto& sources = zoomHeroSources();
  auto it = sources.find(tag);
  return it == sources.end() ? nullptr : it->second;
}

std::optional<ZoomRect> ZoomableImage::heroRectIn(Gtk::Widget& target) const {
  auto& self = const_cast<ZoomableImage&>(*this);
  if (!picture_ || !self.get_mapped() || !target.get_realized()) return std::nullopt;
  int x = 0, y = 0;
  if (!self.translate_coordinates(target, 0, 0, x, y)) return std::nullopt;
  ZoomRect r = fittedWhole(picture_->get_width(), picture_->get_height(), get_allocated_width(),
                           get_allocated_height());
  r.x += x;
  r.y += y;
  return r;
}

void ZoomableImage::openFullScreen(Gtk::Widget& from, std::shared_ptr<FigureSource> source,
                                   const std::string& url) {
  if (auto* top = dynamic_cast<Gtk::Window*>(from.get_toplevel())) top->unset_focus();
  const std::string tag = "zoom_open_" + std::to_string(std::hash<std::string>{}(url));
  FullScreenZoomPage::present(from,
                              *Gtk::make_managed<FullScreenZoomImage>(std::move(source), url, tag));
}

Gtk::SizeRequestMode ZoomableImage::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void ZoomableImage::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 1;
  natural =
      static_cast<int>(std::max(1.0, windowMetricsOf(const_cast<ZoomableImage&>(*this)).width));
}

void ZoomableImage::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                         int& natural) const {
  const double screen = windowMetricsOf(const_cast<ZoomableImage&>(*this)).width;
  const ZoomFrame f = zoomFrameSize(width, screen > 0 ? screen : width, maxHeight_, aspect_, 1);
  minimum = natural = static_cast<int>(std::lround(f.height));
}

void ZoomableImage::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Bin::on_size_allocate(allocation);
  if (!aspect_ || failed_ || !source_) return;
  const double screen = windowMetricsOf(*this).width;
  const ZoomFrame f = zoomFrameSize(allocation.get_width(), screen > 0 ? screen : 1e9, maxHeight_,
                                    aspect_, get_scale_factor());
  if (f.decodeWidth != requestedWidth_) {
    requestedWidth_ = f.decodeWidth;
    spawn(loadPicture(url_, f.decodeWidth));
  }
}

bool ZoomableImage::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  const double w = get_allocated_width(), h = get_allocated_height();
  cairo_save(c);
  canvas::roundedRect(c, 0, 0, w, h, 12);
  cairo_clip(c);
  const bool showFailure = failed_ || (aspect_ && pictureFailed_);
  if (showFailure) {
    canvas::setColour(c, kRaisedSurface);
    cairo_paint(c);
    auto icon = create_pango_layout("\U0000E1C0");  // image-off
    Pango::FontDescription d("lucide");
    d.set_absolute_size(30 * PANGO_SCALE);
    icon->set_font_description(d);
    auto text = create_pango_layout("A figura não carregou. Toque para tentar de novo.");
    Pango::FontDescription t("Poppins");
    t.set_absolute_size(12 * PANGO_SCALE);
    text->set_font_description(t);
    text->set_alignment(Pango::ALIGN_CENTER);
    text->set_width(static_cast<int>((w - 32) * PANGO_SCALE));
    text->set_wrap(Pango::WRAP_WORD);
    int iw, ih, tw, th;
    icon->get_pixel_size(iw, ih);
    text->get_pixel_size(tw, th);
    const double top = (h - 30 - 6 - th) / 2;
    canvas::setColour(c, kTertiaryText);
    cairo_move_to(c, (w - iw) / 2, top - (ih - 30) / 2.0);
    pango_cairo_show_layout(c, icon->gobj());
    cairo_move_to(c, 16, top + 36);
    pango_cairo_show_layout(c, text->gobj());
  } else if (!aspect_ || !picture_) {
    canvas::setColour(c, kRaisedSurface.withOpacity(0.35));
    cairo_paint(c);
    Gtk::Bin::on_draw(cr);
  } else {
    // Fitted whole and centred.
    const double pw = picture_->get_width(), ph = picture_->get_height();
    const ZoomRect r = fittedWhole(pw, ph, w, h);
    cairo_save(c);
    cairo_translate(c, r.x, r.y);
    cairo_scale(c, r.width / pw, r.height / ph);
    Gdk::Cairo::set_source_pixbuf(cr, picture_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
    cairo_paint(c);
    cairo_restore(c);
  }
  if (showsBadge()) {
    // The zoom badge, 8 px from the right and bottom edges; wider with "Ampliar" on hover.
    auto icon = create_pango_layout("\U0000E1B6");
    Pango::FontDescription d("lucide");
    d.set_absolute_size(13 * PANGO_SCALE);
    icon->set_font_description(d);
    auto word = create_pango_layout("Ampliar");
    Pango::FontDescription t("Poppins Semi-Bold");
    t.set_absolute_size(10 * PANGO_SCALE);
    word->set_font_description(t);
    int ww = 0, wh = 0;
    word->get_pixel_size(ww, wh);
    const double padX = hovered_ ? 8 : 5, bh = 13 + 8;
    const double bw = 13 + 2 * padX + (hovered_ ? 4 + ww : 0);
    const double bx = w - 8 - bw, by = h - 8 - bh;
    canvas::roundedRect(c, bx, by, bw, bh, 20);
    canvas::setColour(c, kBlack.withOpacity(hovered_ ? 0.68 : 0.45));
    cairo_fill(c);
    canvas::setColour(c, kWhite);
    cairo_move_to(c, bx + padX, by + 4);
    pango_cairo_show_layout(c, icon->gobj());
    if (hovered_) {
      cairo_move_to(c, bx + padX + 13 + 4, by + (bh - wh) / 2);
      pango_cairo_show_layout(c, word->gobj());
    }
  }
  cairo_restore(c);
  canvas::roundedRect(c, 0.5, 0.5, w - 1, h - 1, 11.5);
  canvas::setColour(c, kAccentGold.withOpacity(0.15));
  cairo_set_line_width(c, 1);
  cairo_stroke(c);
  return true;
}

// ---- Full-screen page ------------------------------------------------------------------

FullScreenZoomPage::FullScreenZoomPage(std::string heroTag, bool withHint, bool secondFocusRelease)
    : heroTag_(std::move(heroTag)),
      secondFocusRelease_(secondFocusRelease),
      ticks_(std::make_unique<WidgetTickerProvider>(*this)),
      flight_(std::make_unique<AnimationController>(*ticks_, std::chrono::milliseconds(300))) {
  flight_->setValue(1);
  flight_->signalValue().connect([this] { canvas_.queue_draw(); });
  set_name("zoom-fullscreen");
  set_visible_window(false);
  set_can_focus(true);
  add(overlay_);
  canvas_.set_name("zoom-canvas");
  canvas_.set_hexpand(true);
  canvas_.set_vexpand(true);
  canvas_.add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK | Gdk::BUTTON_PRESS_MASK |
                     Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK | Gdk::TOUCH_MASK);
  canvas_.signal_draw().connect(sigc::mem_fun(*this, &FullScreenZoomPage::drawPicture));
  overlay_.add(canvas_);

  drag_ = Gtk::GestureDrag::create(canvas_);
  drag_->signal_drag_begin().connect([this](double, double) { gestureStart_ = view_; });
  drag_->signal_drag_update().connect([this](double ox, double oy) {
    // A pinch moves its points too; the pinch alone handles them.
    if (pinch_->is_recognized()) return;
    view_ = zoomPanBy(gestureStart_, ox, oy, canvas_.get_allocated_width(),
                      canvas_.get_allocated_height());
    canvas_.queue_draw();
  });
  pinch_ = Gtk::GestureZoom::create(canvas_);
  pinch_->signal_begin().connect([this](GdkEventSequence*) { gestureStart_ = view_; });
  pinch_->signal_scale_changed().connect([this](double factor) {
    double fx = canvas_.get_allocated_width() / 2.0, fy = canvas_.get_allocated_height() / 2.0;
    pinch_->get_bounding_box_center(fx, fy);
    view_ = zoomAbout(gestureStart_, factor, fx, fy, canvas_.get_allocated_width(),
                      canvas_.get_allocated_height());
    canvas_.queue_draw();
  });
  canvas_.signal_scroll_event().connect([this](GdkEventScroll* e) {
    double steps = 0;
    if (e->direction == GDK_SCROLL_UP) steps = -1;
    if (e->direction == GDK_SCROLL_DOWN) steps = 1;
    if (e->direction == GDK_SCROLL_SMOOTH) steps = e->delta_y;
    if (steps != 0) zoomBy(std::pow(1.15, -steps), e->x, e->y);
    return true;
  });

  if (withHint) {
    spinner_ = Gtk::make_managed<ArcSpinner>(36, 3, kWhite);
    spinner_->set_name("zoom-fullscreen-spinner");
    spinner_->set_halign(Gtk::ALIGN_CENTER);
    spinner_->set_valign(Gtk::ALIGN_CENTER);
    spinner_->set_size_request(36, 36);
    overlay_.add_overlay(*spinner_);
    overlay_.set_overlay_pass_through(*spinner_, true);

    auto* hint = Gtk::make_managed<Surface>();
    hint->set_name("zoom-hint");
    hint->setPadding(EdgeInsets::all(8));
    hint->setPainter([](cairo_t* c, double w, double h) {
      canvas::roundedRect(c, 0, 0, w, h, 8);
      canvas::setColour(c, kBlack.withOpacity(0.54));
      cairo_fill(c);
    });
    hint->box().pack_start(*styledLabel("Arraste para mover • Pinça para zoom", {12, 400, kWhite}),
                           Gtk::PACK_SHRINK);
    hint->set_halign(Gtk::ALIGN_CENTER);
    hint->set_valign(Gtk::ALIGN_END);
    hint->set_margin_bottom(40);
    overlay_.add_overlay(*hint);
    overlay_.set_overlay_pass_through(*hint, true);
  }

  // The transparent app bar: a 56 px toolbar whose leading control closes the page.
  auto* close = Gtk::make_managed<Surface>();
  close->set_name("zoom-close");
  close->setPadding(EdgeInsets::all(10));
  close->box().set_center_widget(*Gtk::make_managed<GlyphIcon>(0xE1B2, 28, kWhite));
  close->setHoverable(true);
  close->setPainter([close](cairo_t* c, double w, double h) {
    if (!close->hovered() && !close->pressed()) return;
    cairo_arc(c, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    canvas::setColour(c, kWhite.withOpacity(close->pressed() ? 0.18 : 0.1));
    cairo_fill(c);
  });
  close->setOnTap([this] { requestClose(); });
  close->set_halign(Gtk::ALIGN_START);
  close->set_valign(Gtk::ALIGN_START);
  close->set_margin_start(4);
  close->set_margin_top(4);
  OverlayHost::attachTooltip(*close, "Fechar");
  overlay_.add_overlay(*close);
  show_all();
}

FullScreenZoomPage::~FullScreenZoomPage() = default;

void FullScreenZoomPage::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // As wide and as tall as the host allows.
  minimum = 1;
  natural = 1 << 20;
}

void FullScreenZoomPage::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = 1;
  natural = 1 << 20;
}

void FullScreenZoomPage::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::EventBox::on_size_allocate(allocation);
  if (!heroLooked_ && allocation.get_width() > 1) {
    heroLooked_ = true;
    startFlight();
  }
}

void FullScreenZoomPage::startFlight() {
  ZoomableImage* source = ZoomableImage::heroSource(heroTag_);
  if (!source) return;
  auto from = source->heroRectIn(*this);
  if (!from) return;
  // The inline picture stands in until the sharper one arrives, so the flight has something
  // to show at once.
  if (!picture_) setPicture(source->heroPicture());
  heroFrom_ = from;
  flight_->setValue(0);
  flight_->animateTo(1, std::nullopt, curves::fastOutSlowIn);
}

double FullScreenZoomPage::flight() const {
  return flight_->value();
}

void FullScreenZoomPage::present(Gtk::Widget& from, FullScreenZoomPage& page) {
  auto* host = OverlayHost::of(from);
  if (!host) {
    delete &page;  // managed but never parented
    return;
  }
  DialogOptions o;
  o.barrier = Color(0xFF000000);
  o.dismissible = false;
  o.onBlockedDismiss = [&page] { page.requestClose(); };
  o.maxWidth = 1 << 20;
  o.insetH = o.insetV = 0;
  o.maxHeightFraction = 1;
  host->showDialog(page, o);
}

void FullScreenZoomPage::setPicture(Glib::RefPtr<Gdk::Pixbuf> picture) {
  picture_ = std::move(picture);
  if (picture_ && spinner_) {
    static_cast<Gtk::Container&>(overlay_).remove(*spinner_);  // managed: freed here
    spinner_ = nullptr;
  }
  canvas_.queue_draw();
}

ZoomRect FullScreenZoomPage::pictureRect() const {
  if (!picture_) return {};
  const ZoomRect fit = zoomFitWhole(picture_->get_width(), picture_->get_height(),
                                    canvas_.get_allocated_width(), canvas_.get_allocated_height());
  return {view_.dx + fit.x * view_.scale, view_.dy + fit.y * view_.scale, fit.width * view_.scale,
          fit.height * view_.scale};
}

void FullScreenZoomPage::zoomBy(double factor, double focalX, double focalY) {
  view_ = zoomAbout(view_, factor, focalX, focalY, canvas_.get_allocated_width(),
                    canvas_.get_allocated_height());
  canvas_.queue_draw();
}

void FullScreenZoomPage::panBy(double byX, double byY) {
  view_ = zoomPanBy(view_, byX, byY, canvas_.get_allocated_width(), canvas_.get_allocated_height());
  canvas_.queue_draw();
}

void FullScreenZoomPage::requestClose() {
  if (closing_) return;
  closing_ = true;
  // Fly back while the page fades out, when the inline view is still there.
  if (heroFrom_ && ZoomableImage::heroSource(heroTag_))
    flight_->animateTo(0, std::nullopt, curves::fastOutSlowIn);
  if (auto* top = dynamic_cast<Gtk::Window*>(get_toplevel())) top->unset_focus();
  // The timers end with the page, so each step runs only while it is still mounted.
  popTimer_.start(std::chrono::milliseconds(10), [this] {
    if (!secondFocusRelease_) {
      OverlayHost::closeModalOf(*this);
      return;
    }
    focusTimer_.start(std::chrono::milliseconds(100), [this] {
      // Still on its way out: keep the page underneath without keyboard focus.
      if (auto* top = dynamic_cast<Gtk::Window*>(get_toplevel())) top->unset_focus();
    });
    OverlayHost::closeModalOf(*this);
  });
}

bool FullScreenZoomPage::drawPicture(const Cairo::RefPtr<Cairo::Context>& cr) {
  cairo_t* c = cr->cobj();
  // During the fly-over the backdrop darkens with it.
  const double t = heroFrom_ ? std::clamp(flight_->value(), 0.0, 1.0) : 1.0;
  canvas::setColour(c, kBlack.withOpacity(t));
  cairo_paint(c);
  if (!picture_) return true;
  const ZoomRect r = heroFrom_ && t < 1 ? lerpRect(*heroFrom_, pictureRect(), t) : pictureRect();
  if (r.width <= 0 || r.height <= 0) return true;
  cairo_save(c);
  cairo_translate(c, r.x, r.y);
  cairo_scale(c, r.width / picture_->get_width(), r.height / picture_->get_height());
  Gdk::Cairo::set_source_pixbuf(cr, picture_, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
  cairo_paint(c);
  cairo_restore(c);
  return true;
}

FullScreenZoomImage::FullScreenZoomImage(std::shared_ptr<FigureSource> source, std::string url,
                                         std::string heroTag)
    : FullScreenZoomPage(std::move(heroTag), true, true),
      source_(std::move(source)),
      url_(std::move(url)) {}

void FullScreenZoomImage::on_size_allocate(Gtk::Allocation& allocation) {
  FullScreenZoomPage::on_size_allocate(allocation);
  // The decode width is known once the page has its size; one load per opening.
  if (started_ || !source_ || allocation.get_width() <= 1) return;
  started_ = true;
  spawn(load(url_, allocation.get_width() * get_scale_factor()));
}

FullScreenZoomImage::~FullScreenZoomImage() {
  *alive_ = false;
}

Task<void> FullScreenZoomImage::load(std::string url, int pageWidth) {
  auto alive = alive_;
  // Sharp at twice the page width, in steps of 64 physical pixels.
  const int width = static_cast<int>(std::ceil(std::min(pageWidth * 2.0, 4096.0) / 64.0)) * 64;
  try {
    auto pixbuf = co_await source_->image(url, width);
    if (!*alive) co_return;
    setPicture(pixbuf);
  } catch (const std::exception&) {
    // The spinner stays; the page still closes normally.
  }
}

FullScreenZoomImageBytes::FullScreenZoomImageBytes(const std::string& bytes, std::string heroTag)
    : FullScreenZoomPage(std::move(heroTag), false, false) {
  try {
    auto loader = Gdk::PixbufLoader::create();
    loader->write(reinterpret_cast<const guint8*>(bytes.data()), bytes.size());
    loader->close();
    setPicture(loader->get_pixbuf());
  } catch (const Glib::Error&) {
    // An undecodable picture leaves the black page with its close button.
  }
}

}  // namespace pexaro
