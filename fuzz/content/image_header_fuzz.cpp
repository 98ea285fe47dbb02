// Figure bytes, answer images and picked files come from outside: sniffing their headers (SVG
// root tags included) must never read past the end or report a size that is not positive.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/services/image/image_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto s = pexaro::imageSizeFromHeader(bytes); s && (s->width < 1 || s->height < 1))
    __builtin_trap();
  if (auto s = pexaro::svgSizeFromHeader(bytes); s && (s->width < 1 || s->height < 1))
    __builtin_trap();
  if (auto p = pexaro::probeImage(bytes); p && (p->size.width < 1 || p->size.height < 1))
    __builtin_trap();
  const std::string type = pexaro::sniffImageMimeType(bytes);
  if (type != "image/png" && type != "image/jpeg" && type != "image/webp" && type != "image/heic")
    __builtin_trap();
  return 0;
}
