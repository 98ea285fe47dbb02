#include "core/widgets/kept_layer.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/widgets/invalidate_handlers.h"
#include "core/widgets/paint_cache.h"

namespace pexaro {

// The layers drawn on one window. GDK hands a window's invalidate handler the redraws queued on
// that window and on every window inside it, in the window's own coordinates; it never sees a
// sibling's (a backdrop's drawing area beside the layer).
struct LayerWatch {
  using On = invalidate::Watchers<KeptLayer>;

  static bool add(GdkWindow* window, KeptLayer* layer) {
    return On::add(window, layer, &LayerWatch::onInvalidate, &LayerWatch::gone);
  }

  static void remove(GdkWindow* window, KeptLayer* layer) { On::remove(window, layer); }

  static void gone(KeptLayer* layer) {
    layer->watched_ = nullptr;
    layer->drop();
  }

  static void onInvalidate(GdkWindow* window, cairo_region_t* region) {
    for (auto* layer : On::on(window)) layer->damaged(region);
  }
};

KeptLayer::KeptLayer() {
  set_has_window(false);
}

KeptLayer::~KeptLayer() {
  unwatch();
  drop();
}

void KeptLayer::drop() {
  content_ = {0, 0, 0, 0};
  if (image_) cairo_surface_destroy(image_);
  image_ = nullptr;
  if (stale_) cairo_region_destroy(stale_);
  stale_ = nullptr;
}

void KeptLayer::watch() {
  unwatch();
  GdkWindow* window = gtk_widget_get_window(Gtk::Widget::gobj());
  if (window && LayerWatch::add(window, this)) watched_ = window;
}

void KeptLayer::unwatch() {
  if (watched_) LayerWatch::remove(watched_, this);
  watched_ = nullptr;
}

void KeptLayer::on_map() {
  Gtk::Bin::on_map();
  watch();
}

void KeptLayer::on_unmap() {
  unwatch();
  drop();
  Gtk::Bin::on_unmap();
}

void KeptLayer::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  if (auto* c = get_child(); c && c->get_visible()) c->size_allocate(allocation);
}

void KeptLayer::damaged(const cairo_region_t* region) {
  if (!image_) return;
  GtkAllocation a;
  gtk_widget_get_allocation(Gtk::Widget::gobj(), &a);
  cairo_region_t* mine = cairo_region_copy(region);
  cairo_region_translate(mine, -a.x, -a.y);
  const cairo_rectangle_int_t bounds{0, 0, a.width, a.height};
  cairo_region_intersect_rectangle(mine, &bounds);
  if (cairo_region_is_empty(mine)) {
    cairo_region_destroy(mine);
    return;
  }
  if (stale_) {
    cairo_region_union(stale_, mine);
    cairo_region_destroy(mine);
  } else {
    stale_ = mine;
  }
}

void KeptLayer::record(const cairo_region_t* clip) {
  cairo_t* rc = cairo_create(image_);
  if (clip) {
    gdk_cairo_region(rc, clip);
    cairo_clip(rc);
  }
  cairo_save(rc);
  cairo_set_operator(rc, CAIRO_OPERATOR_CLEAR);
  cairo_paint(rc);
  cairo_restore(rc);
  // What a child queues while it paints (its next frame) is painted on the next draw.
  if (stale_) cairo_region_destroy(stale_);
  stale_ = nullptr;
  recording_ = true;
  {
    auto wrapped = Cairo::RefPtr<Cairo::Context>(new Cairo::Context(rc));
    Gtk::Bin::on_draw(wrapped);
  }
  recording_ = false;
  cairo_destroy(rc);
  cairo_surface_flush(image_);
}

bool KeptLayer::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // Drawn into another layer's image, or on a window it cannot watch: painted as usual.
  if (!watched_ || recording_) return Gtk::Bin::on_draw(cr);
  const int w = get_allocated_width(), h = get_allocated_height();
  if (w <= 0 || h <= 0) return true;
  cairo_t* c = cr->cobj();
  cairo_surface_t* target = cairo_get_target(c);
  const int scale = paintcache::deviceScaleOf(c);
  if (image_ &&
      (imageW_ != w || imageH_ != h || imageScale_ != scale ||
       generation_ != paintcache::generation() || imageType_ != cairo_surface_get_type(target)))
    drop();
  if (!image_) {
    // Beside the target (on X a pixmap of the server's): the image is painted where it is
    // shown, and no picture crosses to the server at each blit.
    image_ = cairo_surface_create_similar(target, CAIRO_CONTENT_COLOR_ALPHA, w, h);
    if (cairo_surface_status(image_) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(image_);
      image_ = nullptr;
      return Gtk::Bin::on_draw(cr);
    }
    imageW_ = w;
    imageH_ = h;
    imageScale_ = scale;
    imageType_ = cairo_surface_get_type(target);
    generation_ = paintcache::generation();
    record(nullptr);
    measureContent();
    ++wholeRecords_;
  } else if (stale_) {
    cairo_region_t* clip = cairo_region_copy(stale_);
    record(clip);
    // What was painted there may reach past the content measured before.
    cairo_region_union_rectangle(clip, &content_);
    cairo_region_get_extents(clip, &content_);
    cairo_region_destroy(clip);
    ++partRecords_;
  }
  if (content_.width <= 0 || content_.height <= 0) return true;
  cairo_save(c);
  cairo_set_source_surface(c, image_, 0, 0);
  cairo_rectangle(c, content_.x, content_.y, content_.width, content_.height);
  cairo_fill(c);
  cairo_restore(c);
  return true;
}

void KeptLayer::measureContent() {
  content_ = {0, 0, 0, 0};
  cairo_surface_t* pixels = cairo_surface_map_to_image(image_, nullptr);
  if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS ||
      cairo_image_surface_get_format(pixels) != CAIRO_FORMAT_ARGB32) {
    // Unreadable: blend all of it.
    content_ = {0, 0, imageW_, imageH_};
    cairo_surface_unmap_image(image_, pixels);
    return;
  }
  cairo_surface_flush(pixels);
  const int pw = cairo_image_surface_get_width(pixels), ph = cairo_image_surface_get_height(pixels);
  const int stride = cairo_image_surface_get_stride(pixels);
  const unsigned char* data = cairo_image_surface_get_data(pixels);
  int x0 = pw, y0 = ph, x1 = -1, y1 = -1;
  for (int y = 0; y < ph; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < pw; ++x)
      if (row[x] >> 24) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  }
  cairo_surface_unmap_image(image_, pixels);
  if (x1 < 0) return;
  // The mapped pixels to the layer's own (device pixels at a device scale), rounded outwards.
  const int s = std::max(1, pw / std::max(1, imageW_));
  content_ = {x0 / s, y0 / s, (x1 + s) / s - x0 / s, (y1 + s) / s - y0 / s};
}

cairo_surface_t* KeptLayer::copyImage() const {
  if (!image_) return nullptr;
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, imageW_, imageH_);
  cairo_t* c = cairo_create(copy);
  cairo_set_source_surface(c, image_, 0, 0);
  cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
  cairo_paint(c);
  cairo_destroy(c);
  cairo_surface_flush(copy);
  return copy;
}

}  // namespace pexaro
