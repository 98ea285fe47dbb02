#include "core/text/utf16.h"

#include <algorithm>

#include "textconv/utf.h"

namespace pexaro {
namespace {

using textconv::kReplacement;
using Decoded = textconv::Utf8Char;

Decoded decodeAt(std::string_view text, std::size_t i) {
  return textconv::decodeUtf8(text, i);
}

std::size_t unitsOf(char32_t cp) {
  return cp >= 0x10000 ? 2 : 1;
}

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
  return textconv::utf8ToUtf16(utf8);
}

std::string toUtf8(std::u16string_view utf16) {
  return textconv::utf16ToUtf8(utf16);
}

std::size_t utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const Decoded d = decodeAt(utf8, i);
    i += d.length;
    units += unitsOf(d.codePoint);
  }
  return units;
}

std::size_t utf8OffsetFromUtf16(std::string_view utf8, std::size_t unitOffset) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const Decoded d = decodeAt(utf8, i);
    if (units + unitsOf(d.codePoint) > unitOffset) break;
    units += unitsOf(d.codePoint);
    i += d.length;
  }
  return i;
}

std::size_t utf16OffsetFromUtf8(std::string_view utf8, std::size_t byteOffset) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const Decoded d = decodeAt(utf8, i);
    if (i + d.length > byteOffset) break;
    units += unitsOf(d.codePoint);
    i += d.length;
  }
  return units;
}

std::string truncateUtf16(std::string_view utf8, std::size_t units) {
  return std::string(utf8.substr(0, utf8OffsetFromUtf16(utf8, units)));
}

std::u16string_view truncateUtf16(std::u16string_view utf16, std::size_t units) {
  if (units >= utf16.size()) return utf16;
  // Keep a high surrogate only together with its low half.
  if (units > 0 && utf16[units - 1] >= 0xD800 && utf16[units - 1] <= 0xDBFF &&
      utf16[units] >= 0xDC00 && utf16[units] <= 0xDFFF) {
    --units;
  }
  return utf16.substr(0, units);
}

std::string substrUtf16(std::string_view utf8, std::size_t start, std::size_t length) {
  const std::size_t from = utf8OffsetFromUtf16(utf8, start);
  if (length == std::string_view::npos) return std::string(utf8.substr(from));
  const std::size_t startUnits = utf16OffsetFromUtf8(utf8, from);
  const std::size_t endUnits =
      length > std::string_view::npos - start ? std::string_view::npos : start + length;
  const std::size_t to = utf8OffsetFromUtf16(utf8, std::max(endUnits, startUnits));
  return std::string(utf8.substr(from, to - from));
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Decoded d = decodeAt(text, i);
    if (!d.valid) return false;
    i += d.length;
  }
  return true;
}

std::string sanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Decoded d = decodeAt(text, i);
    if (d.valid) {
      out.append(text.substr(i, d.length));
    } else {
      textconv::appendUtf8(out, kReplacement);
    }
    i += d.length;
  }
  return out;
}

}  // namespace pexaro
