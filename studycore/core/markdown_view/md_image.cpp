#include "core/markdown_view/md_image.h"

#include <algorithm>
#include <list>
#include <map>
#include <vector>

#include <gdkmm/general.h>
#include <gdkmm/pixbufloader.h>
#include <glibmm/main.h>
#include <librsvg/rsvg.h>
#include <libsoup/soup.h>

#include "core/async/task.h"
#include "core/async/worker.h"
#include "core/widgets/canvas.h"
#include "core/widgets/icon_glyph.h"
#include "markdown/link_policy.h"
#include "markdown/svg_source.h"

namespace pexaro::mdview {

using canvas::roundedRect;
using canvas::setColour;

namespace {

ImageFetchLimits& limitsRef() {
  static ImageFetchLimits l;
  return l;
}

SoupSession* session() {
  static SoupSession* s = soup_session_new_with_options("user-agent", "Pexaro", "timeout", 0u,
                                                        "idle-timeout", 30u, nullptr);
  return s;
}

struct Fetch {
  std::string url;
  size_t cap = 0;
  SoupMessage* message = nullptr;
  GInputStream* stream = nullptr;
  GCancellable* cancel = g_cancellable_new();
  guint timer = 0;
  bool timedOut = false;
  std::string body;
  std::function<void(std::optional<std::string>)> done;

  ~Fetch() {
    if (timer) g_source_remove(timer);
    if (stream) g_object_unref(stream);
    if (message) g_object_unref(message);
    g_object_unref(cancel);
  }
  void arm(std::chrono::milliseconds ms) {
    if (timer) g_source_remove(timer);
    timer = g_timeout_add(static_cast<guint>(ms.count()), &Fetch::onTimeout, this);
  }
  static gboolean onTimeout(gpointer self) {
    auto* f = static_cast<Fetch*>(self);
    f->timer = 0;
    f->timedOut = true;
    g_cancellable_cancel(f->cancel);
    return G_SOURCE_REMOVE;
  }
  static void finish(Fetch* f, std::optional<std::string> result) {
    auto done = std::move(f->done);
    delete f;
    if (done) done(std::move(result));
  }
  static void onRead(GObject* source, GAsyncResult* res, gpointer self) {
    auto* f = static_cast<Fetch*>(self);
    GError* error = nullptr;
    GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), res, &error);
    if (!bytes) {
      if (error) g_error_free(error);
      return finish(f, std::nullopt);
    }
    gsize n = 0;
    const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &n));
    if (n == 0) {
      g_bytes_unref(bytes);
      return finish(f, std::move(f->body));
    }
    if (f->body.size() + n > f->cap) {  // over the cap: stop reading at once
      g_bytes_unref(bytes);
      g_cancellable_cancel(f->cancel);
      return finish(f, std::nullopt);
    }
    f->body.append(data, n);
    g_bytes_unref(bytes);
    f->read();
  }
  void read() {
    arm(limitsRef().read);
    g_input_stream_read_bytes_async(stream, 64 * 1024, G_PRIORITY_DEFAULT, cancel, &Fetch::onRead,
                                    this);
  }
  static void onSent(GObject* source, GAsyncResult* res, gpointer self) {
    auto* f = static_cast<Fetch*>(self);
    GError* error = nullptr;
    f->stream = soup_session_send_finish(SOUP_SESSION(source), res, &error);
    if (!f->stream) {
      if (error) g_error_free(error);
      return finish(f, std::nullopt);
    }
    guint status = soup_message_get_status(f->message);
    goffset declared =
        soup_message_headers_get_content_length(soup_message_get_response_headers(f->message));
    if (status < 200 || status > 299 || (declared > 0 && static_cast<size_t>(declared) > f->cap))
      return finish(f, std::nullopt);
    f->read();
  }
};

struct Kept {
  std::shared_ptr<const DecodedImage> image;  // none: failed
  std::chrono::steady_clock::time_point failedAt;
};

struct Cache {
  std::list<std::string> order;  // newest first
  std::map<std::string, std::pair<Kept, std::list<std::string>::iterator>> entries;
  std::map<std::string, std::vector<std::function<void(std::shared_ptr<const DecodedImage>)>>>
      pending;
  void put(const std::string& url, Kept kept) {
    if (auto it = entries.find(url); it != entries.end()) {
      order.erase(it->second.second);
      entries.erase(it);
    }
    order.push_front(url);
    entries.emplace(url, std::make_pair(std::move(kept), order.begin()));
    while (order.size() > 64) {
      entries.erase(order.back());
      order.pop_back();
    }
  }
};

Cache& cache() {
  static Cache c;
  return c;
}

std::shared_ptr<DecodedImage> decode(const std::string& bytes, bool svg) {
  auto out = std::make_shared<DecodedImage>();
  if (svg) {
    if (!markdown::looksLikeSvg(bytes)) return nullptr;
    std::string doc = markdown::normalizeSvgText(bytes);
    GError* error = nullptr;
    // From memory and without a base file: external references cannot load.
    RsvgHandle* h =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()), doc.size(), &error);
    if (error) g_error_free(error);
    if (!h) return nullptr;
    gdouble w = 0, hgt = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt) || w <= 0 || hgt <= 0) {
      w = 300;
      hgt = 150;
    }
    out->svg = h;
    out->width = w;
    out->height = hgt;
    return out;
  }
  try {
    auto loader = Gdk::PixbufLoader::create();
    // A small file may still unpack to a huge picture: scale such pictures down while decoding.
    loader->signal_size_prepared().connect([&loader](int w, int h) {
      constexpr int kMax = 4096;
      if (w > kMax || h > kMax) {
        double s = std::min(double(kMax) / w, double(kMax) / h);
        loader->set_size(std::max(1, int(w * s)), std::max(1, int(h * s)));
      }
    });
    loader->write(reinterpret_cast<const guint8*>(bytes.data()), bytes.size());
    loader->close();
    out->pixbuf = loader->get_pixbuf();
  } catch (...) {
    return nullptr;
  }
  if (!out->pixbuf) return nullptr;
  out->width = out->pixbuf->get_width();
  out->height = out->pixbuf->get_height();
  return out;
}

Task<void> decodeAndDeliver(std::string url, std::string bytes, bool svg) {
  // Raster bytes that no decoder takes may still be SVG.
  auto job = [bytes = std::move(bytes), svg] {
    std::shared_ptr<DecodedImage> r;
    try {
      r = decode(bytes, svg);
      if (!r && !svg) r = decode(bytes, true);
    } catch (...) {
      r = nullptr;
    }
    return r;
  };
  std::shared_ptr<DecodedImage> image = co_await runOnWorker(std::move(job));
  auto& c = cache();
  c.put(url, {image, std::chrono::steady_clock::now()});
  auto waiters = std::move(c.pending[url]);
  c.pending.erase(url);
  for (auto& w : waiters) w(image);
}

}  // namespace

DecodedImage::~DecodedImage() {
  if (svg) g_object_unref(svg);
}

void setImageFetchLimits(const ImageFetchLimits& limits) {
  limitsRef() = limits;
}
const ImageFetchLimits& imageFetchLimits() {
  return limitsRef();
}

void fetchBytes(const std::string& url, size_t maxBytes,
                std::function<void(std::optional<std::string>)> done) {
  SoupMessage* message =
      markdown::isFetchableImageUrl(url) ? soup_message_new("GET", url.c_str()) : nullptr;
  if (!message) {
    Glib::signal_idle().connect_once([done = std::move(done)] { done(std::nullopt); });
    return;
  }
  auto* f = new Fetch;
  f->url = url;
  f->cap = maxBytes;
  f->message = message;
  f->done = std::move(done);
  f->arm(limitsRef().connect);
  soup_session_send_async(session(), message, G_PRIORITY_DEFAULT, f->cancel, &Fetch::onSent, f);
}

void loadImage(const std::string& url,
               std::function<void(std::shared_ptr<const DecodedImage>)> done) {
  auto& c = cache();
  if (auto it = c.entries.find(url); it != c.entries.end()) {
    const Kept& k = it->second.first;
    bool fresh = k.image || std::chrono::steady_clock::now() - k.failedAt < limitsRef().retryAfter;
    if (fresh) {
      auto image = k.image;
      Glib::signal_idle().connect_once([done = std::move(done), image] { done(image); });
      return;
    }
  }
  auto& waiters = c.pending[url];
  waiters.push_back(std::move(done));
  if (waiters.size() > 1) return;
  bool svg = markdown::isSvgUrl(url);
  size_t cap = svg ? limitsRef().svgBytes : limitsRef().rasterBytes;
  fetchBytes(url, cap, [url, svg](std::optional<std::string> bytes) {
    if (!bytes) {
      auto& cc = cache();
      cc.put(url, {nullptr, std::chrono::steady_clock::now()});
      auto waiters = std::move(cc.pending[url]);
      cc.pending.erase(url);
      for (auto& w : waiters) w(nullptr);
      return;
    }
    spawn(decodeAndDeliver(url, std::move(*bytes), svg));
  });
}

void clearImageCache() {
  auto& c = cache();
  c.entries.clear();
  c.order.clear();
}

void paintImagePlaceholder(cairo_t* c, double w, double h, const ImageColors& colors, bool failed,
                           double progress) {
  setColour(c, colors.fill);
  cairo_rectangle(c, 0, 0, w, h);
  cairo_fill(c);
  setColour(c, colors.border);
  cairo_set_line_width(c, 1);
  cairo_rectangle(c, 0.5, 0.5, w - 1, h - 1);
  cairo_stroke(c);
  // The glyph, an image or a crossed-out image, as large as the box allows up to 35 px; its
  // ink is centred, since icon fonts leave uneven room around it.
  double size = std::min({w, h, 35.0});
  if (size > 0) {
    auto layout = pango_cairo_create_layout(c);
    std::string glyph = failed ? "\xEE\x87\x80" : "\xEE\x83\xB6";  // U+E1C0, U+E0F6
    pango_layout_set_text(layout, glyph.c_str(), -1);
    auto* font = pango_font_description_new();
    pango_font_description_set_family(font, IconGlyph::kFontFamily);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    PangoRectangle ink{};
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    setColour(c, colors.foreground);
    cairo_move_to(c, (w - ink.width) / 2 - ink.x, (h - ink.height) / 2 - ink.y);
    pango_cairo_show_layout(c, layout);
    g_object_unref(layout);
  }
  if (!failed) {
    double bar = w * std::clamp(progress, 0.0, 1.0);
    if (bar > 0) {
      setColour(c, colors.foreground);
      cairo_rectangle(c, 0, h - 5, bar, 5);
      cairo_fill(c);
    }
  }
}

MdImageView::MdImageView(const std::string& url, std::optional<double> width,
                         std::optional<double> height, ImageColors colors, std::string alt)
    : width_(width), height_(height), colors_(colors) {
  set_name("md-image");
  if (!alt.empty()) set_tooltip_text(alt);
  applySize();
  if (!markdown::isFetchableImageUrl(url)) {
    state_ = State::failed;
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  loadImage(url, [this, alive](std::shared_ptr<const DecodedImage> image) {
    if (alive.expired()) return;
    image_ = std::move(image);
    state_ = image_ ? State::ready : State::failed;
    applySize();
    queue_resize();
    queue_draw();
  });
}

MdImageView::~MdImageView() = default;

void MdImageView::setProgress(double progress) {
  progress = std::clamp(progress, 0.0, 1.0);
  if (progress == progress_) return;
  progress_ = progress;
  if (state_ == State::loading) queue_draw();
}

void MdImageView::applySize() {
  double w = 80, h = 80;
  if (image_) {
    w = image_->width;
    h = image_->height;
    if (w > 480) {  // large pictures shrink to a reading width
      h = h * 480 / w;
      w = 480;
    }
  }
  if (width_ && height_) {
    w = *width_;
    h = *height_;
  } else if (width_) {
    h = image_ ? *width_ * image_->height / std::max(1.0, image_->width) : *width_;
    w = *width_;
  } else if (height_) {
    w = image_ ? *height_ * image_->width / std::max(1.0, image_->height) : *height_;
    h = *height_;
  }
  set_size_request(std::max(1, int(w + 0.5)), std::max(1, int(h + 0.5)));
}

bool MdImageView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  double w = get_allocated_width(), h = get_allocated_height();
  cairo_t* c = cr->cobj();
  if (state_ != State::ready) {
    paintImagePlaceholder(c, w, h, colors_, state_ == State::failed, progress_);
    return true;
  }
  if (image_->pixbuf) {
    cr->save();
    cr->scale(w / image_->width, h / image_->height);
    Gdk::Cairo::set_source_pixbuf(cr, image_->pixbuf, 0, 0);
    cr->paint();
    cr->restore();
  } else if (image_->svg) {
    RsvgRectangle viewport{0, 0, w, h};
    rsvg_handle_render_document(image_->svg, c, &viewport, nullptr);
  }
  return true;
}

MdSvgView::MdSvgView(const std::string& document, double width, double height, bool complete,
                     ImageColors colors)
    : complete_(complete), colors_(colors) {
  set_name("md-svg");
  set_size_request(std::max(1, int(width + 0.5)), std::max(1, int(height + 0.5)));
  if (!complete || document.size() > 200000) return;
  std::string doc = markdown::normalizeSvgText(document);
  GError* error = nullptr;
  handle_ =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()), doc.size(), &error);
  if (error) g_error_free(error);
}

MdSvgView::~MdSvgView() {
  if (handle_) g_object_unref(handle_);
}

bool MdSvgView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  double w = get_allocated_width(), h = get_allocated_height();
  if (!complete_) return true;  // reserved while the element streams in
  if (!handle_) {
    paintImagePlaceholder(cr->cobj(), w, h, colors_, true);
    return true;
  }
  RsvgRectangle viewport{0, 0, w, h};
  rsvg_handle_render_document(handle_, cr->cobj(), &viewport, nullptr);
  return true;
}

}  // namespace pexaro::mdview
