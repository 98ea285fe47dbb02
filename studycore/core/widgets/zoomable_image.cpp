#include "core/widgets/zoomable_image.h"

#include <gtkmm.h>

#include <cmath>

#include "core/theme/app_theme.h"
#include "core/widgets/canvas.h"
#include "core/widgets/kit_widgets.h"
#include "core/widgets/layout_rules.h"
#include "core/widgets/responsive_widgets.h"

namespace pexaro {

using namespace palette;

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
  if (onOpen_) onOpen_(url_);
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
    const double scale = std::min(w / pw, h / ph);
    cairo_save(c);
    cairo_translate(c, (w - pw * scale) / 2, (h - ph * scale) / 2);
    cairo_scale(c, scale, scale);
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

}  // namespace pexaro
