#pragma once
// Figures for the zoomable image: bytes from FigureBytes, decoded on a worker at the width the
// view asks for. Images whose header declares more than kMaxPixels are refused before any
// decoder sees them.

#include <memory>
#include <optional>
#include <string>

#include "core/services/image/image_decode.h"
#include "core/widgets/zoomable_image.h"

namespace pexaro {

class FigureBytes;

class FigureImageSource : public FigureSource {
 public:
  static constexpr long long kMaxPixels = kContentImagePixels;

  explicit FigureImageSource(FigureBytes& bytes);
  static std::shared_ptr<FigureImageSource> shared();

  std::optional<double> knownAspect(const std::string& url) override;
  Task<std::optional<double>> aspectOf(std::string url) override;
  Task<Glib::RefPtr<Gdk::Pixbuf>> image(std::string url, int width) override;

 private:
  FigureBytes& bytes_;
};

// Decodes encoded bytes scaled down to at most `maxWidth` pixels wide (0: natural size); any
// thread (no C++ wrapper is made). The caller owns the returned reference. Throws
// ImageRefused for bytes that are not an image or declare too many pixels.
GdkPixbuf* decodeScaledImage(std::string_view bytes, int maxWidth, long long maxPixels);

}  // namespace pexaro
