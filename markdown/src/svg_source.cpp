/*
 * Recognises SVG by address or by content, works out a display size for an inline svg element, and
 * rebuilds such an element as a standalone document from its HTML attributes and inner source. The
 * size and document functions both read attributes under lower-case names, while the document they
 * produce needs the XML spelling. Nothing here keeps state between calls. svgNumber is the shared
 * formatter with which the normaliser writes its coordinates.
 */
#include "markdown/svg_source.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace markdown {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Trims by narrowing the view, then requires that the whole rest is a number, so "5em" and an
// empty string give nullopt.
std::optional<double> parseNumber(std::string_view t) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return std::nullopt;
  return v;
}

std::vector<std::string> splitViewBox(std::string_view s) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
      if (!cur.empty()) parts.push_back(cur), cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// Escapes for a double-quoted attribute value, where '>' and the apostrophe may stand as they are.
void escapeInto(std::string& out, std::string_view v) {
  for (char c : v) {
    if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else if (c == '<')
      out += "&lt;";
    else
      out += c;
  }
}

}  // namespace

bool isDataUrl(std::string_view url) {
  return url.size() > 5 && lower(url.substr(0, 5)) == "data:";
}

// A data URL is judged by its media type alone. For others the query and fragment are cut first,
// so "a.SVG?v=1" counts.
bool isSvgUrl(std::string_view url) {
  std::string l = lower(url);
  if (l.rfind("data:", 0) == 0) return l.rfind("data:image/svg+xml", 0) == 0;
  size_t cut = l.find_first_of("?#");
  std::string_view rest = std::string_view(l).substr(0, cut);
  return rest.size() >= 4 && rest.substr(rest.size() - 4) == ".svg";
}

// Searches only the first 2048 bytes, so a long preamble can hide the tag.
bool looksLikeSvg(std::string_view bytes) {
  return lower(bytes.substr(0, std::min<size_t>(bytes.size(), 2048))).find("<svg") !=
         std::string::npos;
}

std::optional<double> svgLength(const U16* text) {
  if (!text) return std::nullopt;
  std::string t = toUtf8(trimView(*text));
  if (t.size() >= 2 && t.substr(t.size() - 2) == "px")
    t = toUtf8(trimView(toU16(t.substr(0, t.size() - 2))));
  auto v = parseNumber(t);
  // Zero, negative and non-finite lengths count as absent, which lets svgSize divide by the
  // results.
  if (!v || !(*v > 0) || !std::isfinite(*v)) return std::nullopt;
  return v;
}

SvgSize svgSize(const HtmlAttributes& a) {
  auto w = svgLength(findAttribute(a, u"width"));
  auto h = svgLength(findAttribute(a, u"height"));
  std::optional<std::pair<double, double>> box;
  if (const U16* vb = findAttribute(a, u"viewbox")) {
    auto parts = splitViewBox(toUtf8(*vb));
    if (parts.size() == 4) {
      auto bw = parseNumber(parts[2]), bh = parseNumber(parts[3]);
      if (bw && bh && *bw > 0 && *bh > 0) box = {{*bw, *bh}};
    }
  }
  // Explicit sizes win; a single one is completed from the viewBox ratio. With a 200 by 100 box
  // and height 50, the width is 200 * 50 / 100 = 100. Without a usable box, missing sides become
  // 300 and 150.
  if (w && h) return {*w, *h};
  if (!box) return {w.value_or(300), h.value_or(150)};
  if (!w && !h) return {box->first, box->second};
  if (h) return {box->first * *h / box->second, *h};
  return {*w, box->second * *w / box->first};
}

std::string svgDocument(const HtmlAttributes& attributes, U16View source) {
  std::string out = "<svg";
  if (!findAttribute(attributes, u"xmlns")) out += " xmlns=\"http://www.w3.org/2000/svg\"";
  for (const auto& [name, value] : attributes) {
    std::string n = toUtf8(name);
    // XML names are case-sensitive, so the lower-cased HTML names get their capitals back.
    if (n == "viewbox") n = "viewBox";
    if (n == "preserveaspectratio") n = "preserveAspectRatio";
    if (n == "baseprofile") n = "baseProfile";
    out += " " + n + "=\"";
    escapeInto(out, toUtf8(value));
    out += "\"";
  }
  out += ">";
  // The inner source is inserted as markup, without escaping.
  out += toUtf8(source);
  out += "</svg>";
  return out;
}

std::string svgNumber(double x) {
  double r = std::round(x * 10000) / 10000;
  if (r == 0) r = 0;  // no "-0"
  char buf[64];
  // Whole values go through an integer because to_chars may choose exponent form for a double,
  // such as "1e+05" for 100000. The bound keeps the cast in range.
  if (r == std::floor(r) && std::fabs(r) < 1e15) {
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(r));
    return std::string(buf, p);
  }
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, r);
  return std::string(buf, p);
}

}  // namespace markdown
