#include "core/services/image/figure_image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "core/async/worker.h"
#include "core/services/image/figure_bytes.h"

namespace pexaro {

GdkPixbuf* decodeScaledImage(std::string_view bytes, int maxWidth, long long maxPixels) {
  ImageProbe probe = checkImage(bytes, maxPixels);
  return decodeImageAt(bytes, probe, fitImageSize(probe.size, maxWidth, 0));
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
  FigureData bytes = co_await bytes_.load(url);
  const auto probe = probeImage(*bytes);
  if (probe && probe->format == ImageFormat::svg && svgMayDrawText(*bytes)) {
    // Drawn where GTK draws its own text, on a main-loop turn of its own (a figure is small).
    co_await yieldToLoop();
    co_return Glib::wrap(decodeScaledImage(*bytes, width, kMaxPixels));
  }
  // The decoded object is handed from the worker as a raw reference, wrapped on the main loop.
  auto decode = [bytes, width] { return decodeScaledImage(*bytes, width, kMaxPixels); };
  GdkPixbuf* raw = co_await runOnWorker(std::move(decode));
  co_return Glib::wrap(raw);
}

}  // namespace pexaro
