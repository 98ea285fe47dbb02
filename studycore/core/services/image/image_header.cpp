#include "core/services/image/image_header.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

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

char svgLowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool svgEqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (svgLowerAscii(a[i]) != svgLowerAscii(b[i])) return false;
  return true;
}

bool isXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimXml(std::string_view t) {
  while (!t.empty() && isXmlSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && isXmlSpace(t.back())) t.remove_suffix(1);
  return t;
}

std::optional<double> svgHeaderNumber(std::string_view t) {
  t = trimXml(t);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

// A length in CSS pixels; relative units (%, em) say nothing about the intrinsic size.
std::optional<double> svgHeaderLength(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::string_view t = trimXml(*text);
  static const std::pair<std::string_view, double> kUnits[] = {
      {"px", 1.0},  {"pt", 96.0 / 72},   {"pc", 16.0},
      {"in", 96.0}, {"cm", 96.0 / 2.54}, {"mm", 96.0 / 25.4}};
  double factor = 1.0;
  for (const auto& [unit, f] : kUnits) {
    if (t.size() > unit.size() && svgEqualsNoCase(t.substr(t.size() - unit.size()), unit)) {
      t.remove_suffix(unit.size());
      factor = f;
      break;
    }
  }
  auto v = svgHeaderNumber(t);
  if (!v || !(*v > 0)) return std::nullopt;
  double px = *v * factor;
  if (!std::isfinite(px)) return std::nullopt;
  return px;
}

struct SvgRootAttributes {
  std::optional<std::string_view> width, height, viewBox;
};

// The attributes of the first <svg> start tag; none when there is no complete one.
std::optional<SvgRootAttributes> svgRootAttributes(Bytes b) {
  b = b.substr(0, std::min<size_t>(b.size(), 64 * 1024));
  size_t at = 0;
  for (;; ++at) {
    at = b.find('<', at);
    if (at == Bytes::npos || !has(b, at, 5)) return std::nullopt;
    if (svgEqualsNoCase(b.substr(at + 1, 3), "svg") &&
        (isXmlSpace(b[at + 4]) || b[at + 4] == '>' || b[at + 4] == '/'))
      break;
  }
  SvgRootAttributes out;
  size_t i = at + 4;
  while (true) {
    while (i < b.size() && isXmlSpace(b[i])) ++i;
    if (i >= b.size()) return std::nullopt;
    if (b[i] == '>' || b[i] == '/') return out;
    size_t nameStart = i;
    while (i < b.size() && !isXmlSpace(b[i]) && b[i] != '=' && b[i] != '>' && b[i] != '/') ++i;
    std::string_view name = b.substr(nameStart, i - nameStart);
    while (i < b.size() && isXmlSpace(b[i])) ++i;
    if (i >= b.size() || b[i] != '=' || name.empty()) return std::nullopt;
    ++i;
    while (i < b.size() && isXmlSpace(b[i])) ++i;
    if (i >= b.size() || (b[i] != '"' && b[i] != '\'')) return std::nullopt;
    char quote = b[i++];
    size_t close = b.find(quote, i);
    if (close == Bytes::npos) return std::nullopt;
    std::string_view value = b.substr(i, close - i);
    i = close + 1;
    if (name == "width" && !out.width) out.width = value;
    if (name == "height" && !out.height) out.height = value;
    if (svgEqualsNoCase(name, "viewBox") && !out.viewBox) out.viewBox = value;
  }
}

int svgPixels(double v) {
  double up = std::ceil(v);
  if (up < 1) return 1;
  if (up > 0x7FFFFFFF) return 0x7FFFFFFF;
  return static_cast<int>(up);
}

}  // namespace

std::optional<ImageSize> svgSizeFromHeader(std::string_view bytes) {
  auto root = svgRootAttributes(bytes);
  if (!root) return std::nullopt;
  std::optional<double> w = svgHeaderLength(root->width), h = svgHeaderLength(root->height);
  std::optional<std::pair<double, double>> box;
  if (root->viewBox) {
    std::vector<std::string_view> parts;
    std::string_view v = *root->viewBox;
    size_t i = 0;
    while (i < v.size()) {
      while (i < v.size() && (isXmlSpace(v[i]) || v[i] == ',')) ++i;
      size_t start = i;
      while (i < v.size() && !isXmlSpace(v[i]) && v[i] != ',') ++i;
      if (i > start) parts.push_back(v.substr(start, i - start));
    }
    if (parts.size() == 4) {
      auto bw = svgHeaderNumber(parts[2]), bh = svgHeaderNumber(parts[3]);
      if (bw && bh && *bw > 0 && *bh > 0) box = std::make_pair(*bw, *bh);
    }
  }
  double width = 300, height = 150;
  if (w && h) {
    width = *w;
    height = *h;
  } else if (box) {
    width = w ? *w : h ? box->first * *h / box->second : box->first;
    height = h ? *h : w ? box->second * *w / box->first : box->second;
  } else {
    width = w.value_or(300);
    height = h.value_or(150);
  }
  return ImageSize{svgPixels(width), svgPixels(height)};
}

std::optional<ImageProbe> probeImage(std::string_view b) {
  ImageFormat format;
  if (b.size() >= 3 && at(b, 0) == 0x89 && at(b, 1) == 0x50 && at(b, 2) == 0x4E)
    format = ImageFormat::png;
  else if (textAt(b, 0, "GIF"))
    format = ImageFormat::gif;
  else if (b.size() >= 2 && at(b, 0) == 0xFF && at(b, 1) == 0xD8)
    format = ImageFormat::jpeg;
  else if (textAt(b, 0, "RIFF") && textAt(b, 8, "WEBP"))
    format = ImageFormat::webp;
  else
    format = ImageFormat::svg;
  std::optional<ImageSize> size =
      format == ImageFormat::svg ? svgSizeFromHeader(b) : imageSizeFromHeader(b);
  if (!size) return std::nullopt;
  return ImageProbe{format, *size};
}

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
