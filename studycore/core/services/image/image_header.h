#pragma once
// Image sizes and types read from the first bytes of a file, without decoding. Pure code over
// bytes from the network or the user's disk: every read is bounds-checked.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pexaro {

struct ImageSize {
  int width = 0;
  int height = 0;
  bool operator==(const ImageSize&) const = default;
};

// PNG, GIF, JPEG and WebP; none for anything else or a size that is not positive.
std::optional<ImageSize> imageSizeFromHeader(std::string_view bytes);

// The size an SVG document declares on its root element: width and height (in px or absolute
// units), else what the view box gives for the missing ones, else 300 x 150; rounded up. None
// when no <svg> root starts within the first 64 KiB. Never renders anything.
std::optional<ImageSize> svgSizeFromHeader(std::string_view bytes);

enum class ImageFormat { png, gif, jpeg, webp, svg };
struct ImageProbe {
  ImageFormat format;
  ImageSize size;
};
// The format and declared size of the images the app shows, from the first bytes only; none
// for any other kind of file.
std::optional<ImageProbe> probeImage(std::string_view bytes);

// The type of an image that is passed on unchanged: "image/png", "image/jpeg", "image/webp" or
// "image/heic" (JPEG when nothing else matches).
std::string sniffImageMimeType(std::string_view bytes);

}  // namespace pexaro
