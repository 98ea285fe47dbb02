#pragma once
// Figures for the zoomable image: bytes from FigureBytes, decoded on a worker at the width the
// view asks for. Images that claim more than kMaxPixels are refused before any pixel is decoded.

#include <memory>
#include <optional>
#include <string>

#include "core/widgets/zoomable_image.h"

namespace pexaro {

class FigureBytes;

class FigureImageSource : public FigureSource {
 public:
  static constexpr long long kMaxPixels = 100'000'000;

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
// std::runtime_error for bytes that are not an image or claim too many pixels.
GdkPixbuf* decodeScaledImage(const std::string& bytes, int maxWidth, long long maxPixels);

}  // namespace pexaro
