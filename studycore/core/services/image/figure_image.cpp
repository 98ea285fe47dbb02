#include "core/services/image/figure_image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <stdexcept>

#include "core/async/worker.h"
#include "core/services/image/figure_bytes.h"

namespace pexaro {

namespace {

struct ScaleRequest {
  int maxWidth;
  long long maxPixels;
  bool tooLarge = false;
};

}  // namespace

GdkPixbuf* decodeScaledImage(const std::string& bytes, int maxWidth, long long maxPixels) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  ScaleRequest req{maxWidth, maxPixels};
  g_signal_connect(
      loader, "size-prepared", G_CALLBACK(+[](GdkPixbufLoader* l, gint w, gint h, gpointer data) {
        auto* r = static_cast<ScaleRequest*>(data);
        if (w < 1 || h < 1 || static_cast<long long>(w) * h > r->maxPixels) {
          r->tooLarge = true;
          gdk_pixbuf_loader_set_size(l, 1, 1);
          return;
        }
        if (r->maxWidth > 0 && w > r->maxWidth) {
          int sh = std::max(1, static_cast<int>(static_cast<long long>(h) * r->maxWidth / w));
          gdk_pixbuf_loader_set_size(l, r->maxWidth, sh);
        }
      }),
      &req);
  GError* error = nullptr;
  bool ok = true;
  constexpr std::size_t kChunk = 64 * 1024;
  for (std::size_t at = 0; ok && at < bytes.size() && !req.tooLarge; at += kChunk) {
    std::size_t n = std::min(kChunk, bytes.size() - at);
    ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data() + at), n,
                                 &error);
  }
  ok = gdk_pixbuf_loader_close(loader, ok && !req.tooLarge ? &error : nullptr) && ok;
  GdkPixbuf* pixbuf = ok && !req.tooLarge ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pixbuf) g_object_ref(pixbuf);
  g_object_unref(loader);
  if (error) g_error_free(error);
  if (req.tooLarge) throw std::runtime_error("image too large");
  if (!pixbuf) throw std::runtime_error("not an image");
  return pixbuf;
}

FigureImageSource::FigureImageSource(FigureBytes& bytes) : bytes_(bytes) {}

std::shared_ptr<FigureImageSource> FigureImageSource::shared() {
  static auto source = std::make_shared<FigureImageSource>(FigureBytes::instance());
  return source;
}

std::optional<double> FigureImageSource::knownAspect(const std::string& url) {
  return bytes_.knownAspect(url);
}

Task<std::optional<double>> FigureImageSource::aspectOf(std::string url) {
  return bytes_.aspectOf(std::move(url));
}

Task<Glib::RefPtr<Gdk::Pixbuf>> FigureImageSource::image(std::string url, int width) {
  std::string loaded = co_await bytes_.load(url);
  auto bytes = std::make_shared<std::string>(std::move(loaded));
  // The decoded object is handed from the worker as a raw reference, wrapped on the main loop.
  auto decode = [bytes, width] { return decodeScaledImage(*bytes, width, kMaxPixels); };
  GdkPixbuf* raw = co_await runOnWorker(std::move(decode));
  co_return Glib::wrap(raw);
}

}  // namespace pexaro
