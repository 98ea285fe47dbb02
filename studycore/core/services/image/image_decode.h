#pragma once
// Decoding images that come from outside (figures, images in answers). The declared size is
// read from the file header and checked against a pixel budget before any decoder sees the
// bytes, only the formats the app shows reach a decoder, and rasters are decoded straight to
// the size they are shown at. Safe on any thread.

#include <functional>
#include <stdexcept>
#include <string_view>

#include "core/services/image/image_header.h"

struct _GdkPixbuf;

namespace pexaro {

// Figures and images in answers above this many pixels are refused.
inline constexpr long long kContentImagePixels = 25'000'000;

// Bytes that are not an image the app shows, declare too many pixels, or do not decode.
class ImageRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `natural` shrunk to fit `maxWidth` x `maxHeight` (0: that side unbounded), keeping its aspect
// and never growing; at least 1 x 1.
ImageSize fitImageSize(ImageSize natural, int maxWidth, int maxHeight);

// The format and declared size of bytes that may be decoded; throws ImageRefused for any other
// kind of file or a size above `maxPixels`.
ImageProbe checkImage(std::string_view bytes, long long maxPixels);

// A raster (PNG, GIF, JPEG, WebP) decoded at `target` (the first frame of an animation); the
// caller owns the result. Throws ImageRefused when the decoder reads a larger size than the
// header declared or the bytes do not decode.
_GdkPixbuf* decodeRasterAt(std::string_view bytes, const ImageProbe& probe, ImageSize target);
// An SVG document rendered at `target` from memory (no external reference loads).
_GdkPixbuf* renderSvgAt(std::string_view bytes, ImageSize target);
// Either of the two, by the probe's format.
_GdkPixbuf* decodeImageAt(std::string_view bytes, const ImageProbe& probe, ImageSize target);

// Whether rendering this SVG document may lay out text (a text element, or a document type whose
// entities could make one, or bytes not in an ASCII-compatible encoding). Text goes through
// Cairo's and FreeType's font objects, which the process shares between threads without making
// them safe for it: such documents are rendered on the main thread, where GTK draws its text.
bool svgMayDrawText(std::string_view bytes);

// Sees every decode as it starts, with the format and the size asked (tests).
using ImageDecodeObserver = std::function<void(ImageFormat, ImageSize asked)>;
void setImageDecodeObserver(ImageDecodeObserver observer);

}  // namespace pexaro
