/*
 * Keeps painted images in two separate stores, both ordered by last use. Card rasters belong to
 * their owners; a shared budget lists them by pointer, counts their bytes and drops the oldest
 * when a new recording goes past the limit. Small images belong to a cache keyed by text, capped
 * by count. A raster is painted if its key still matches and recorded again if not, and the
 * generation number in that key lets one call make the old ones stale.
 */
#include "core/widgets/paint_cache.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace pexaro {

namespace {

// Starts at 1, so a default key, whose generation is 0, does not match a current one.
std::uint64_t gGeneration = 1;

}  // namespace

// The rasters in the order they were last drawn (most recent at the front) and their bytes.
struct RasterBudget {
  // Pointers that own nothing: a raster leaves the list in drop(), which its destructor also
  // calls, so none is left dangling.
  std::list<CardRaster*> lru;
  std::size_t bytes = 0;
  std::size_t budget = std::size_t{48} << 20;

  static RasterBudget& get() {
    static RasterBudget b;
    return b;
  }
  void touch(CardRaster& r) {
    if (r.listed_) {
      // Splicing moves the node without copying it, so the iterator stored in the raster stays
      // valid.
      if (r.lru_ != lru.begin()) lru.splice(lru.begin(), lru, r.lru_);
      return;
    }
    lru.push_front(&r);
    r.lru_ = lru.begin();
    r.listed_ = true;
  }
  void unlist(CardRaster& r) {
    if (!r.listed_) return;
    lru.erase(r.lru_);
    r.listed_ = false;
  }
  // Drops the least recently drawn rasters until the budget holds, sparing `keep`.
  void trim(const CardRaster* keep) {
    // drop() lowers `bytes` and unlists the victim, which moves the loop on. If `keep` is at the
    // back it goes to the front so that the next oldest is tried; once it is the last one left, it
    // stays even over the budget.
    while (bytes > budget && !lru.empty()) {
      CardRaster* victim = lru.back();
      if (victim == keep) {
        if (lru.size() == 1) break;
        lru.splice(lru.begin(), lru, std::prev(lru.end()));
        continue;
      }
      victim->drop();
    }
  }
};

CardRaster::~CardRaster() {
  drop();
}

std::size_t CardRaster::bytes() const {
  if (!surface_) return 0;
  return static_cast<std::size_t>(cairo_image_surface_get_stride(surface_)) *
         static_cast<std::size_t>(cairo_image_surface_get_height(surface_));
}

void CardRaster::drop() {
  auto& b = RasterBudget::get();
  if (surface_) {
    // Counted before the surface is destroyed, since bytes() reads the size from it.
    b.bytes -= bytes();
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
  }
  b.unlist(*this);
}

void CardRaster::record(const Key& key, const std::function<void(cairo_t*)>& draw) {
  drop();
  const int scale = std::max(1, key.scale);
  // The margin is added on both sides before scaling: a 100 x 50 card with extent 10 at scale 2
  // takes 240 x 140 device pixels.
  const int w = (key.width + 2 * key.extent) * scale, h = (key.height + 2 * key.extent) * scale;
  if (key.width <= 0 || key.height <= 0) return;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return;
  }
  cairo_surface_set_device_scale(s, scale, scale);
  cairo_t* cr = cairo_create(s);
  // Puts the origin at the card's corner, so a shadow drawn at negative coordinates still lands
  // inside the image.
  cairo_translate(cr, key.extent, key.extent);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  surface_ = s;
  key_ = key;
  auto& b = RasterBudget::get();
  b.bytes += bytes();
  b.touch(*this);
  b.trim(this);
}

void CardRaster::paint(cairo_t* cr, double alpha) {
  if (!surface_) return;
  RasterBudget::get().touch(*this);
  const double e = key_.extent;
  cairo_save(cr);
  cairo_set_source_surface(cr, surface_, -e, -e);
  cairo_rectangle(cr, -e, -e, key_.width + 2 * e, key_.height + 2 * e);
  if (alpha >= 1) {
    cairo_fill(cr);
  } else {
    // A fill has no alpha argument, so the rectangle becomes a clip for the paint; the restore
    // below removes it.
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
  cairo_restore(cr);
}

void BackdropImage::paint(cairo_t* cr, int width, int height, unsigned look, const Draw& draw) {
  if (width <= 0 || height <= 0) return;
  const CardRaster::Key key{
      width, height, 0, paintcache::deviceScaleOf(cr), look, paintcache::generation()};
  // record() leaves the raster empty if the surface cannot be created, so validity is checked
  // again below and the backdrop is then drawn straight to the target.
  if (!raster_.valid(key)) {
    raster_.record(key, [&](cairo_t* c) { draw(c, width, height); });
    ++records_;
  }
  // A raster larger than the whole budget is not kept: paint directly then.
  if (raster_.valid(key))
    raster_.paint(cr);
  else
    draw(cr, width, height);
}

namespace paintcache {

void radialGlow(cairo_t* cr, double cx, double cy, double radius, double r, double g, double b,
                double a) {
  // The box is rounded outwards: centre 10.5 with radius 4 spans 6.5 to 14.5, so it covers 6 to
  // 15.
  if (radius <= 0) return;
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgba(p, 0, r, g, b, a);
  cairo_pattern_add_color_stop_rgba(p, 1, r, g, b, 0);
  cairo_save(cr);
  // Whole pixels, so the box's edge is not blended on its own.
  cairo_rectangle(cr, std::floor(cx - radius), std::floor(cy - radius),
                  std::ceil(cx + radius) - std::floor(cx - radius),
                  std::ceil(cy + radius) - std::floor(cy - radius));
  cairo_clip(cr);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(p);
}

std::uint64_t generation() {
  return gGeneration;
}

namespace {

struct ImageEntry {
  cairo_surface_t* surface = nullptr;
  std::list<std::string>::iterator lru;
};

struct ImageCache {
  std::unordered_map<std::string, ImageEntry> entries;
  std::list<std::string> lru;
  std::uint64_t generation = 0;

  ~ImageCache() { clear(); }
  void clear() {
    for (auto& [k, e] : entries) cairo_surface_destroy(e.surface);
    entries.clear();
    lru.clear();
  }
  static ImageCache& get() {
    static ImageCache c;
    return c;
  }
};

}  // namespace

void invalidateAll() {
  // Stale rasters keep their memory until they are recorded again, trimmed or destroyed, while the
  // shared images are freed here, so a surface obtained from image() earlier must not be used
  // afterwards.
  ++gGeneration;
  ImageCache::get().clear();
}

void setRasterBudget(std::size_t bytes) {
  auto& b = RasterBudget::get();
  b.budget = bytes;
  // Spares no raster, so a budget of 0 drops them all.
  b.trim(nullptr);
}

std::size_t rasterBudget() {
  return RasterBudget::get().budget;
}

std::size_t rasterBytes() {
  return RasterBudget::get().bytes;
}

int rasterCount() {
  return static_cast<int>(RasterBudget::get().lru.size());
}

cairo_surface_t* image(const std::string& key, int w, int h, int scale,
                       const std::function<void(cairo_t*)>& draw) {
  auto& c = ImageCache::get();
  scale = std::max(1, scale);
  // Size and scale join the key, as in "badge@24x16*2", so one name can have several images.
  std::string full = key;
  full += '@';
  full += std::to_string(w);
  full += 'x';
  full += std::to_string(h);
  full += '*';
  full += std::to_string(scale);
  if (auto it = c.entries.find(full); it != c.entries.end()) {
    c.lru.splice(c.lru.begin(), c.lru, it->second.lru);
    return it->second.surface;
  }
  if (static_cast<int>(c.entries.size()) >= kMaxImages) {
    // The list's back names the entry used longest ago. Its surface is destroyed here, so a
    // pointer from an earlier call may not outlive a later miss.
    auto victim = c.entries.find(c.lru.back());
    cairo_surface_destroy(victim->second.surface);
    c.entries.erase(victim);
    c.lru.pop_back();
  }
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, w * scale),
                                                  std::max(1, h * scale));
  cairo_surface_set_device_scale(s, scale, scale);
  cairo_t* cr = cairo_create(s);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  c.lru.push_front(full);
  // The list took its own copy of the key above, so the string can be moved into the map.
  c.entries.emplace(std::move(full), ImageEntry{s, c.lru.begin()});
  return s;
}

void paintImage(cairo_t* cr, const std::string& key, double x, double y, int w, int h, int scale,
                const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* s = image(key, w, h, scale, draw);
  cairo_save(cr);
  cairo_set_source_surface(cr, s, x, y);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_restore(cr);
}

int imageCount() {
  return static_cast<int>(ImageCache::get().entries.size());
}

int deviceScaleOf(cairo_t* cr) {
  double sx = 1, sy = 1;
  cairo_surface_get_device_scale(cairo_get_target(cr), &sx, &sy);
  // Uses the horizontal scale rounded to a whole number, at least 1: 1.5 gives 2 and 0.4 gives 1.
  return std::max(1, static_cast<int>(std::lround(sx)));
}

}  // namespace paintcache

}  // namespace pexaro
