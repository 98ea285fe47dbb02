#pragma once
// Painted images kept between frames, so a scroll blits what it drew before instead of laying
// out text and blurring shadows again.
//
// - `CardRaster`: one card's painted body (its painter and its children) at its size and device
//   scale. Every raster counts against one process-wide byte budget; past it the least recently
//   drawn rasters are dropped (their cards paint again when next drawn).
// - `paintcache::generation()`: bumped by `invalidateAll()` (a theme switch), which makes every
//   raster and every cached image stale at once.
// - `paintcache::image(key, ...)`: small images (badges, glyphs) shared by all widgets that draw
//   the same thing at the same size, colour and scale, least recently used with a cap.
// - `BackdropImage`: a page's still backdrop (gradients, glows) painted once per size, device
//   scale, theme and look, then blitted: a redraw of anything over it no longer evaluates its
//   gradients per pixel again. `paintcache::radialGlow` paints a glow that fades to nothing
//   within its circle's box only.
//
// Plain Cairo: no GTK here.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>

#include <cairo.h>

namespace pexaro {

class CardRaster {
 public:
  struct Key {
    int width = 0, height = 0;  // the card's size (logical pixels)
    int extent = 0;             // drawn this far outside it on each side (shadows)
    int scale = 1;              // device pixels per logical pixel
    unsigned state = 0;         // the owner's look flags (hover, press)
    std::uint64_t generation = 0;
    bool operator==(const Key&) const = default;
  };

  CardRaster() = default;
  ~CardRaster();
  CardRaster(const CardRaster&) = delete;
  CardRaster& operator=(const CardRaster&) = delete;

  bool valid(const Key& key) const { return surface_ && key == key_; }
  bool empty() const { return surface_ == nullptr; }
  // Draws the body with `draw` (origin at the card's top left, logical pixels) into a new image.
  void record(const Key& key, const std::function<void(cairo_t*)>& draw);
  // Paints the kept image with the card's top left at the current origin, at `alpha`.
  void paint(cairo_t* cr, double alpha = 1);
  void drop();
  std::size_t bytes() const;

 private:
  friend struct RasterBudget;
  cairo_surface_t* surface_ = nullptr;
  Key key_;
  bool listed_ = false;
  std::list<CardRaster*>::iterator lru_;
};

// A backdrop kept as an image. Whatever changes its pixels besides its size, the device scale
// and the theme goes into `look` (a colour, a done state). Only still layers belong here: a
// layer that moves each tick is painted over the image as before.
class BackdropImage {
 public:
  using Draw = std::function<void(cairo_t*, double width, double height)>;
  // Paints the backdrop at the current origin, drawing it with `draw` first when the kept image
  // is missing or stale.
  void paint(cairo_t* cr, int width, int height, unsigned look, const Draw& draw);
  // How many times the backdrop was drawn anew.
  int records() const { return records_; }
  void drop() { raster_.drop(); }

 private:
  CardRaster raster_;
  int records_ = 0;
};

namespace paintcache {

// A radial glow from (r, g, b, a) at the centre to transparent at `radius`, painted only within
// the circle's box: outside it the gradient adds nothing, so painting the whole target there
// only costs.
void radialGlow(cairo_t* cr, double cx, double cy, double radius, double r, double g, double b,
                double a);

std::uint64_t generation();
// Every raster and cached image is stale from now on (the theme or the palette changed).
void invalidateAll();

// The bytes all card rasters may hold together (48 MB unless set).
void setRasterBudget(std::size_t bytes);
std::size_t rasterBudget();
std::size_t rasterBytes();
int rasterCount();

// A small image kept by `key` (which must name everything that changes its pixels: text, size,
// colour); `scale` is the device scale it is drawn at. `draw` paints it at logical size
// w x h. The result belongs to the cache: use it within the current draw.
cairo_surface_t* image(const std::string& key, int w, int h, int scale,
                       const std::function<void(cairo_t*)>& draw);
// Paints a cached image with its top left at (x, y).
void paintImage(cairo_t* cr, const std::string& key, double x, double y, int w, int h, int scale,
                const std::function<void(cairo_t*)>& draw);
int imageCount();
inline constexpr int kMaxImages = 512;

// The device scale of what `cr` draws on (1 unless the target is scaled).
int deviceScaleOf(cairo_t* cr);

}  // namespace paintcache

}  // namespace pexaro
