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

// The type of an image that is passed on unchanged: "image/png", "image/jpeg", "image/webp" or
// "image/heic" (JPEG when nothing else matches).
std::string sniffImageMimeType(std::string_view bytes);

}  // namespace pexaro
