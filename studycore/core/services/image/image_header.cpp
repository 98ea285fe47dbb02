#include "core/services/image/image_header.h"

#include <cstdint>

namespace pexaro {
namespace {

using Bytes = std::string_view;

uint8_t at(Bytes b, size_t i) {
  return static_cast<uint8_t>(b[i]);
}

bool has(Bytes b, size_t offset, size_t count) {
  return offset <= b.size() && count <= b.size() - offset;
}

std::optional<uint32_t> be16(Bytes b, size_t i) {
  if (!has(b, i, 2)) return std::nullopt;
  return (uint32_t(at(b, i)) << 8) | at(b, i + 1);
}
std::optional<uint32_t> be32(Bytes b, size_t i) {
  if (!has(b, i, 4)) return std::nullopt;
  return (uint32_t(at(b, i)) << 24) | (uint32_t(at(b, i + 1)) << 16) |
         (uint32_t(at(b, i + 2)) << 8) | at(b, i + 3);
}
std::optional<uint32_t> le16(Bytes b, size_t i) {
  if (!has(b, i, 2)) return std::nullopt;
  return uint32_t(at(b, i)) | (uint32_t(at(b, i + 1)) << 8);
}
std::optional<uint32_t> le24(Bytes b, size_t i) {
  if (!has(b, i, 3)) return std::nullopt;
  return uint32_t(at(b, i)) | (uint32_t(at(b, i + 1)) << 8) | (uint32_t(at(b, i + 2)) << 16);
}

bool textAt(Bytes b, size_t i, std::string_view text) {
  return has(b, i, text.size()) && b.substr(i, text.size()) == text;
}

// Widths above INT_MAX (a 32-bit PNG field) cannot be shown; treat them as unusable.
std::optional<ImageSize> sized(std::optional<uint32_t> w, std::optional<uint32_t> h,
                               uint32_t minimum) {
  if (!w || !h || *w < minimum || *h < minimum) return std::nullopt;
  if (*w > 0x7FFFFFFFu || *h > 0x7FFFFFFFu) return std::nullopt;
  return ImageSize{static_cast<int>(*w), static_cast<int>(*h)};
}

bool isStartOfFrame(uint8_t m) {
  return (m >= 0xC0 && m <= 0xC3) || (m >= 0xC5 && m <= 0xC7) || (m >= 0xC9 && m <= 0xCB) ||
         (m >= 0xCD && m <= 0xCF);
}

std::optional<ImageSize> jpegSize(Bytes b) {
  size_t offset = 2;
  while (has(b, offset, 10)) {
    if (at(b, offset) != 0xFF) return std::nullopt;
    uint8_t marker = at(b, offset + 1);
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
      offset += 2;
    } else if (isStartOfFrame(marker)) {
      return sized(be16(b, offset + 7), be16(b, offset + 5), 1);
    } else if (marker == 0xFF) {
      offset += 1;
    } else {
      auto length = be16(b, offset + 2);
      if (!length) return std::nullopt;
      offset += *length + 2;
    }
  }
  return std::nullopt;
}

std::optional<ImageSize> webpSize(Bytes b) {
  if (textAt(b, 12, "VP8 ")) {
    auto w = le16(b, 26), h = le16(b, 28);
    if (!w || !h) return std::nullopt;
    return sized(*w & 0x3FFF, *h & 0x3FFF, 1);
  }
  if (textAt(b, 12, "VP8L")) {
    if (!has(b, 21, 4)) return std::nullopt;
    uint32_t b21 = at(b, 21), b22 = at(b, 22), b23 = at(b, 23), b24 = at(b, 24);
    return sized(1 + (b21 + 256 * (b22 & 0x3F)), 1 + ((b22 >> 6) + 4 * b23 + 1024 * (b24 & 0x0F)),
                 1);
  }
  if (textAt(b, 12, "VP8X")) {
    auto w = le24(b, 24), h = le24(b, 27);
    if (!w || !h) return std::nullopt;
    return sized(1 + *w, 1 + *h, 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageSize> imageSizeFromHeader(std::string_view b) {
  if (b.size() >= 24 && at(b, 0) == 0x89 && at(b, 1) == 0x50 && at(b, 2) == 0x4E)
    return sized(be32(b, 16), be32(b, 20), 1);
  if (b.size() >= 10 && textAt(b, 0, "GIF")) return sized(le16(b, 6), le16(b, 8), 1);
  if (b.size() >= 4 && at(b, 0) == 0xFF && at(b, 1) == 0xD8) return jpegSize(b);
  if (b.size() >= 30 && textAt(b, 0, "RIFF") && textAt(b, 8, "WEBP")) return webpSize(b);
  return std::nullopt;
}

std::string sniffImageMimeType(std::string_view b) {
  if (b.size() < 4) return "image/jpeg";
  if (at(b, 0) == 0x89 && textAt(b, 1, "PNG")) return "image/png";
  if (at(b, 0) == 0xFF && at(b, 1) == 0xD8 && at(b, 2) == 0xFF) return "image/jpeg";
  if (b.size() >= 12 && textAt(b, 0, "RIFF") && textAt(b, 8, "WEBP")) return "image/webp";
  if (b.size() >= 12 && textAt(b, 4, "ftyp")) return "image/heic";
  return "image/jpeg";
}

}  // namespace pexaro
