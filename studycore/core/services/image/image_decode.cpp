/*
 * Turns encoded image bytes into a pixbuf no larger than the size asked for. checkImage supplies
 * the probe, fitImageSize the target, and decodeImageAt sends both to the raster or the SVG path.
 * Rasters go through a gdk-pixbuf loader that is held to the probed size, while SVGs are drawn by
 * librsvg on a Cairo surface and converted. The one piece of shared state is the decode observer,
 * kept behind a mutex.
 */
#include "core/services/image/image_decode.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

namespace pexaro {

namespace {

std::mutex& decodeObserverMutex() {
  static std::mutex m;
  return m;
}
ImageDecodeObserver& decodeObserver() {
  static ImageDecodeObserver o;
  return o;
}

// Copies the observer under the lock and calls it after the lock is gone, so an observer that
// calls setImageDecodeObserver does not deadlock.
void noteDecode(ImageFormat format, ImageSize asked) {
  ImageDecodeObserver observer;
  {
    std::lock_guard lock(decodeObserverMutex());
    observer = decodeObserver();
  }
  if (observer) observer(format, asked);
}

// SVG has no loader here; the null result makes decodeRasterAt refuse it.
const char* loaderType(ImageFormat f) {
  switch (f) {
    case ImageFormat::png:
      return "png";
    case ImageFormat::gif:
      return "gif";
    case ImageFormat::jpeg:
      return "jpeg";
    case ImageFormat::webp:
      return "webp";
    case ImageFormat::svg:
      break;
  }
  return nullptr;
}

// Passed to the size-prepared callback, which reads the two sizes and reports back through
// refused.
struct RasterRequest {
  ImageSize declared;
  ImageSize target;
  bool refused = false;
};

}  // namespace

// The scale starts at 1 and only goes down, and the tighter bound wins: 4000 x 3000 within 800 x
// 300 gives min(0.2, 0.1), so 400 x 300.
ImageSize fitImageSize(ImageSize natural, int maxWidth, int maxHeight) {
  double w = std::max(1, natural.width), h = std::max(1, natural.height);
  double s = 1.0;
  if (maxWidth > 0) s = std::min(s, maxWidth / w);
  if (maxHeight > 0) s = std::min(s, maxHeight / h);
  return ImageSize{std::max(1, static_cast<int>(std::lround(w * s))),
                   std::max(1, static_cast<int>(std::lround(h * s)))};
}

ImageProbe checkImage(std::string_view bytes, long long maxPixels) {
  auto probe = probeImage(bytes);
  if (!probe) throw ImageRefused("not an image");
  // Widened before multiplying, since 50000 x 50000 already overflows an int. A size equal to
  // maxPixels is accepted.
  if (static_cast<long long>(probe->size.width) * probe->size.height > maxPixels)
    throw ImageRefused("image too large");
  return *probe;
}

GdkPixbuf* decodeRasterAt(std::string_view bytes, const ImageProbe& probe, ImageSize target) {
  const char* type = loaderType(probe.format);
  if (!type) throw ImageRefused("not a raster image");
  GError* error = nullptr;
  // The loader of the format the header names, not whichever one the bytes please.
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(type, &error);
  if (!loader) {
    if (error) g_error_free(error);
    throw ImageRefused("no decoder for the format");
  }
  noteDecode(probe.format, target);
  RasterRequest req{probe.size, target};
  g_signal_connect(loader, "size-prepared",
                   G_CALLBACK(+[](GdkPixbufLoader* l, gint w, gint h, gpointer data) {
                     auto* r = static_cast<RasterRequest*>(data);
                     // The check compares areas, so swapped sides pass.
                     if (w < 1 || h < 1 ||
                         static_cast<long long>(w) * h >
                             static_cast<long long>(r->declared.width) * r->declared.height) {
                       // A zero size tells the decoder to allocate nothing more.
                       r->refused = true;
                       gdk_pixbuf_loader_set_size(l, 0, 0);
                       return;
                     }
                     // A size other than the declared one is fitted into the target again, to keep
                     // its own aspect. With 100 x 50 declared, a target of 50 x 25 and 50 x 100
                     // reported, the result is 13 x 25.
                     ImageSize fit = w == r->declared.width && h == r->declared.height
                                         ? r->target
                                         : fitImageSize({w, h}, r->target.width, r->target.height);
                     if (fit.width != w || fit.height != h)
                       gdk_pixbuf_loader_set_size(l, fit.width, fit.height);
                   }),
                   &req);
  bool ok = true;
  constexpr std::size_t kChunk = 64 * 1024;
  for (std::size_t at = 0; ok && at < bytes.size() && !req.refused; at += kChunk) {
    std::size_t n = std::min(kChunk, bytes.size() - at);
    ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data() + at), n,
                                 &error);
  }
  // A failed write has already filled error, and a GError that is set must not be passed in again,
  // so close then gets null.
  ok = gdk_pixbuf_loader_close(loader, ok && !req.refused ? &error : nullptr) && ok;
  GdkPixbuf* pixbuf = ok && !req.refused ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  // The loader owns its pixbuf; this reference keeps it alive when the loader is released below.
  if (pixbuf) g_object_ref(pixbuf);
  g_object_unref(loader);
  if (error) g_error_free(error);
  if (req.refused) throw ImageRefused("image size differs from its header");
  if (!pixbuf) throw ImageRefused("not an image");
  // Some decoders ignore the size asked; the result is never bigger than asked either way.
  int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
  if (w > target.width || h > target.height) {
    ImageSize fit = fitImageSize({w, h}, target.width, target.height);
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(pixbuf, fit.width, fit.height, GDK_INTERP_BILINEAR);
    g_object_unref(pixbuf);
    if (!scaled) throw ImageRefused("out of memory");
    pixbuf = scaled;
  }
  return pixbuf;
}

GdkPixbuf* renderSvgAt(std::string_view bytes, ImageSize target) {
  noteDecode(ImageFormat::svg, target);
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()),
                                                 bytes.size(), &error);
  if (error) g_error_free(error);
  if (!handle) throw ImageRefused("not an SVG document");
  int w = std::max(1, target.width), h = std::max(1, target.height);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  // librsvg scales the document to fit this rectangle and keeps its proportions; parts it leaves
  // uncovered stay transparent.
  RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
  bool drawn = rsvg_handle_render_document(handle, cr, &viewport, nullptr);
  cairo_destroy(cr);
  g_object_unref(handle);
  // Cairo requires a flush before its pixel memory is read directly.
  cairo_surface_flush(surface);
  GdkPixbuf* pixbuf = drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS
                          ? gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, w, h)
                          : nullptr;
  if (pixbuf) {
    // Cairo keeps premultiplied native-endian ARGB; pixbufs hold straight RGBA bytes.
    const unsigned char* src = cairo_image_surface_get_data(surface);
    int srcStride = cairo_image_surface_get_stride(surface);
    guchar* dst = gdk_pixbuf_get_pixels(pixbuf);
    int dstStride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < h; ++y) {
      // Rows can be padded and the two strides can differ, so each row is found through its own
      // stride.
      const auto* row = reinterpret_cast<const uint32_t*>(src + y * srcStride);
      guchar* out = dst + y * dstStride;
      for (int x = 0; x < w; ++x) {
        uint32_t p = row[x];
        unsigned a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Undoes the premultiplication: alpha 128 with a stored red of 64 gives 64 * 255 / 128 =
        // 127. Alpha 0 would divide by zero, and at 255 the values are already straight.
        if (a && a < 255) {
          r = r * 255 / a;
          g = g * 255 / a;
          b = b * 255 / a;
        }
        out[4 * x] = static_cast<guchar>(r);
        out[4 * x + 1] = static_cast<guchar>(g);
        out[4 * x + 2] = static_cast<guchar>(b);
        out[4 * x + 3] = static_cast<guchar>(a);
      }
    }
  }
  cairo_surface_destroy(surface);
  if (!pixbuf) throw ImageRefused("SVG did not render");
  return pixbuf;
}

// Errs towards true: a "<text" inside a comment also counts, which only costs a render on the main
// thread.
bool svgMayDrawText(std::string_view bytes) {
  if (bytes.find('\0') != std::string_view::npos) return true;
  if (bytes.find("<!ENTITY") != std::string_view::npos) return true;
  auto nameChar = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  };
  // Whole names are compared, so "<textual>" does not match. In "</text>" the slash ends the name
  // at once, leaving it empty.
  for (std::size_t at = bytes.find('<'); at != std::string_view::npos;
       at = bytes.find('<', at + 1)) {
    // The element name, past a namespace prefix ("svg:text").
    std::size_t start = at + 1, end = start;
    while (end < bytes.size() && (nameChar(bytes[end]) || bytes[end] == ':')) ++end;
    std::string_view name = bytes.substr(start, end - start);
    if (auto colon = name.rfind(':'); colon != std::string_view::npos)
      name.remove_prefix(colon + 1);
    if (name == "text" || name == "tspan" || name == "textPath" || name == "tref") return true;
  }
  return false;
}

// The probe must come from these same bytes, because the raster path measures the decoder's size
// against it.
GdkPixbuf* decodeImageAt(std::string_view bytes, const ImageProbe& probe, ImageSize target) {
  if (probe.format == ImageFormat::svg) return renderSvgAt(bytes, target);
  return decodeRasterAt(bytes, probe, target);
}

// A decode that has already copied the previous observer may still call it after this returns. An
// empty function turns observing off.
void setImageDecodeObserver(ImageDecodeObserver observer) {
  std::lock_guard lock(decodeObserverMutex());
  decodeObserver() = std::move(observer);
}

}  // namespace pexaro
