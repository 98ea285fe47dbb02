#include "core/text/utf16.h"

#include <algorithm>

namespace pexaro {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
  char32_t codePoint;
  std::size_t length;  // bytes consumed, at least 1
  bool valid;
};

// Decodes one character at `i` (i < text.size()). Invalid input consumes its maximal subpart, as
// Unicode recommends for U+FFFD substitution.
Decoded decodeAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t need;
  char32_t cp;
  unsigned char lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;  // overlong
    if (lead == 0xED) hi = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;  // overlong
    if (lead == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return {kReplacement, 1, false};
  }
  std::size_t k = i + 1;
  for (std::size_t n = 0; n < need; ++n, ++k) {
    if (k >= text.size()) return {kReplacement, k - i, false};
    const unsigned char c = byte(k);
    const unsigned char min = n == 0 ? lo : 0x80;
    const unsigned char max = n == 0 ? hi : 0xBF;
    if (c < min || c > max) return {kReplacement, k - i, false};
    cp = (cp << 6) | (c & 0x3F);
  }
  return {cp, need + 1, true};
}

std::size_t unitsOf(char32_t cp) {
  return cp >= 0x10000 ? 2 : 1;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Decoded d = decodeAt(utf8, i);
    i += d.length;
    if (d.codePoint >= 0x10000) {
      const char32_t v = d.codePoint - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(d.codePoint));
    }
  }
  return out;
}

std::string toUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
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
      appendUtf8(out, kReplacement);
    }
    i += d.length;
  }
  return out;
}

}  // namespace pexaro
