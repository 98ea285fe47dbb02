/*
 * Converts text to and from its URL form byte by byte and builds whole queries on top of that.
 * Building a query encodes each key and value before joining them; parsing splits first and
 * decodes afterwards, so an encoded '&' or '=' inside a value is not taken for a separator.
 */
#include "core/net/url.h"

namespace pexaro {
namespace {
bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High four bits first: a blank, 0x20, becomes %20.
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string percentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Both digits must lie inside the text, so a trailing "%4" is copied unchanged; "%41" gives 4
    // * 16 + 1 = 65, 'A'.
    if (c == '%' && i + 2 < text.size()) {
      int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += (plusIsSpace && c == '+') ? ' ' : c;
  }
  return out;
}

std::string buildQuery(const QueryParams& params) {
  std::string out;
  for (const auto& [k, v] : params) {
    if (!out.empty()) out += '&';
    out += percentEncode(k);
    out += '=';
    out += percentEncode(v);
  }
  return out;
}

QueryParams parseQuery(std::string_view query) {
  QueryParams out;
  size_t pos = 0;
  // Empty parts are skipped: "a=1&&b" gives (a, 1) and (b, empty), and an empty query gives an
  // empty list.
  while (pos <= query.size()) {
    size_t amp = query.find('&', pos);
    if (amp == std::string_view::npos) amp = query.size();
    std::string_view part = query.substr(pos, amp - pos);
    if (!part.empty()) {
      // Only the first '=' separates, so "t=a=b" keeps "a=b" as its value.
      size_t eq = part.find('=');
      if (eq == std::string_view::npos)
        out.emplace_back(percentDecode(part, true), std::string());
      else
        out.emplace_back(percentDecode(part.substr(0, eq), true),
                         percentDecode(part.substr(eq + 1), true));
    }
    pos = amp + 1;
  }
  return out;
}

const std::string* findParam(const QueryParams& params, std::string_view key) {
  for (const auto& [k, v] : params)
    if (k == key) return &v;
  return nullptr;
}

std::string appendQuery(std::string base, const QueryParams& params) {
  if (params.empty()) return base;
  base += (base.find('?') == std::string::npos) ? '?' : '&';
  base += buildQuery(params);
  return base;
}

}  // namespace pexaro
